#include "app/placeholder_canvas.h"

#include "document/album.h"

#include <QAction>
#include <QPainter>

namespace zv::app {

PlaceholderCanvas::PlaceholderCanvas(doc::Album &album, QWidget *parent) : QWidget(parent), m_album(album)
{
    setObjectName(QStringLiteral("Form_WorkSpace"));
    setFocusPolicy(Qt::StrongFocus);
    auto make = [this](const char *name, const char *hint) {
        auto *a = new QAction(QString::fromLatin1(hint), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(false);
        return a;
    };
    m_pagePrevious = make("aPagePrevious", "Previous page");
    m_pageNext = make("aPageNext", "Next page");
    m_zoomIn = make("aZoomIn", "Zoom in");
    m_zoomOut = make("aZoomOut", "Zoom out");
    m_zoomFit = make("aZoomFit", "Zoom fit");
    // Moving the sheet cursor runs the sheet-change hook, which loads the sheet.
    connect(m_pagePrevious, &QAction::triggered, this, [this] {
        m_album.sqlArkusze().prior();
        UpdateCanvasActions();
    });
    connect(m_pageNext, &QAction::triggered, this, [this] {
        m_album.sqlArkusze().next();
        UpdateCanvasActions();
    });
    connect(m_zoomIn, &QAction::triggered, this, [this] { setZoom(m_zoom + 1); });
    connect(m_zoomOut, &QAction::triggered, this, [this] { setZoom(m_zoom - 1); });
    connect(m_zoomFit, &QAction::triggered, this, [this] { setZoom(0); });
}

void PlaceholderCanvas::HandleCanvasWheel(bool forward, Qt::KeyboardModifiers)
{
    setFocus();
    setZoom(m_zoom + (forward ? 1 : -1));
}

void PlaceholderCanvas::setZoom(int zoom)
{
    m_zoom = std::clamp(zoom, 0, ZoomLimit);
    update();
    UpdateCanvasActions();
}

void PlaceholderCanvas::UpdateCanvasActions()
{
    const bool open = m_album.AlbumOpen && m_album.sqlArkusze().isOpen();
    const int recNo = open ? m_album.sqlArkusze().recNo() : 0;
    const int count = open ? m_album.sqlArkusze().recordCount() : 0;
    m_pagePrevious->setEnabled(recNo > 1);
    m_pageNext->setEnabled(recNo < count);
    m_zoomIn->setEnabled(m_zoom < ZoomLimit);
    m_zoomOut->setEnabled(m_zoom != 0);
    m_zoomFit->setEnabled(m_zoom != 0);
}

void PlaceholderCanvas::dropSelection()
{
    m_selected.reset();
    update();
}

void PlaceholderCanvas::loadSheetIntoScene()
{
    m_selected.reset();
    m_sceneCount = m_album.sqlObiekty().isOpen() ? m_album.sqlObiekty().recordCount() : 0;
    update();
}

void PlaceholderCanvas::clearScene()
{
    m_selected.reset();
    m_sceneCount = 0;
    update();
}

void PlaceholderCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x5a, 0x5f, 0x66));
    if (!m_album.AlbumOpen || !m_album.sqlArkusze().isOpen() || m_album.sqlArkusze().isEmpty())
        return;
    // A page-shaped card with the sheet's place in the album, so paging is visible.
    const QRect page = rect().adjusted(width() / 8, height() / 8, -width() / 8, -height() / 8);
    const int grow = m_zoom * std::min(width(), height()) / 40;
    const QRect card = page.adjusted(-grow, -grow, grow, grow);
    p.fillRect(card, Qt::white);
    p.setPen(QColor(0x90, 0x90, 0x90));
    p.drawLine(card.center().x(), card.top(), card.center().x(), card.bottom());
    p.setPen(Qt::black);
    QFont f = font();
    f.setPointSize(18);
    p.setFont(f);
    const int kolej = m_album.sqlArkusze().asInt(QStringLiteral("KOLEJ"));
    p.drawText(card, Qt::AlignCenter,
               QStringLiteral("Sheet %1 (%2 of %3)\nobjects: %4   zoom: %5")
                   .arg(kolej)
                   .arg(m_album.sqlArkusze().recNo())
                   .arg(m_album.sqlArkusze().recordCount())
                   .arg(m_sceneCount)
                   .arg(m_zoom));
}

} // namespace zv::app
