#include "workspace/library/photo_view.h"

#include "document/geometry.h"
#include "document/lang_text.h"
#include "document/log.h"
#include "document/swatch.h"
#include "platform/core/error.h"
#include "platform/imaging/codec.h"
#include "render/arkusz.h"
#include "workspace/library/library_resources.h"

#include <QAction>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

namespace zv::library {

namespace {
// A top-level window: the application deletes it with the others when it ends.
QPointer<TForm_PhotoView> g_instance;
}

TForm_PhotoView &TForm_PhotoView::instance()
{
    if (!g_instance)
        g_instance = new TForm_PhotoView;
    return *g_instance;
}

TForm_PhotoView *TForm_PhotoView::existing()
{
    return g_instance.data();
}

TForm_PhotoView::TForm_PhotoView()
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("Form_PhotoView"));
    const QString caption = doc::LangText(2000);
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Photo View") : caption);
    setMinimumSize(160, 120);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    AdvPanel2 = new QFrame(this);
    AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
    AdvPanel2->setFrameShape(QFrame::StyledPanel);
    AdvPanel2->setFrameShadow(QFrame::Sunken);
    layout->addWidget(AdvPanel2);
    Shape1 = new QFrame(AdvPanel2);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("#Shape1 { border: 1px solid grey; }"));
    Image1 = new QLabel(AdvPanel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->installEventFilter(this);

    timerPokaz.setInterval(100);
    timerPokaz.setSingleShot(true);
    connect(&timerPokaz, &QTimer::timeout, this, [this] {
        if (!m_image.isNull())
            DrawImage();
        else
            close();
    });
    auto *closeAction = new QAction(this);
    closeAction->setObjectName(QStringLiteral("aCloseWindow"));
    closeAction->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_Return),
                               QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Space)});
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
}

TForm_PhotoView::~TForm_PhotoView() = default;

void TForm_PhotoView::ShowImagePreview(const QString &path, QWidget *anchor, bool closeOnDeactivate)
{
    if (isVisible() && path == m_path)
        return;
    m_image = QImage();
    m_path = path;
    m_anchor = anchor;
    m_closeOnDeactivate = closeOnDeactivate;
    Image1->clear();
    LoadPreviewImage();
    if (m_image.isNull())
        return;
    const bool wasVisible = isVisible();
    if (!wasVisible)
        placeOverAnchor();
    LayoutImage();
    timerPokaz.stop();
    DrawImage();
    show();
    raise();
    activateWindow();
}

void TForm_PhotoView::LoadPreviewImage()
{
    m_error = false;
    const QString suffix = QFileInfo(m_path).suffix().toLower();
    try {
        if (suffix == u"calendar") {
            // A template shows as a calendar of today at its design size.
            m_image = calendarPicture(m_path, render::rmFullSize, 0);
            if (!m_image.isNull())
                return;
        }
        // Decoded no larger than the screen: the window never shows more.
        const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableSize()
                                                              : QSize(1920, 1080);
        const QSize full = imaging::imageFileSize(m_path);
        imaging::DecodeOptions options;
        if (full.width() > screen.width() || full.height() > screen.height())
            options.scaledSize = full.scaled(screen, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        m_image = imaging::loadImageFile(m_path, options);
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UPV.FS.29"), m_path + u'\n' + e.message());
        m_image = errorPicture();
        m_error = true;
    }
}

void TForm_PhotoView::placeOverAnchor()
{
    if (!m_anchor)
        return;
    const QPoint origin = m_anchor->mapToGlobal(QPoint(0, 0));
    setGeometry(origin.x() + 10, origin.y() + 10, std::max(160, m_anchor->width() - 20),
                std::max(120, m_anchor->height() - 20));
}

void TForm_PhotoView::LayoutImage()
{
    if (m_image.isNull())
        return;
    const float r = float(m_image.width()) / float(m_image.width() + m_image.height());
    const QRect place = doc::FitControlInParent(AdvPanel2->contentsRect().size(), r, 8);
    Image1->setGeometry(place);
    Shape1->setGeometry(place.adjusted(-2, -2, 2, 2));
}

void TForm_PhotoView::DrawImage()
{
    if (m_image.isNull() || Image1->width() <= 0 || Image1->height() <= 0)
        return;
    QImage bitmap(Image1->size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&bitmap);
    doc::FillCheckerboardSize(p, bitmap.width(), bitmap.height());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(bitmap.rect(), m_image);
    p.end();
    Image1->setPixmap(QPixmap::fromImage(bitmap));
}

void TForm_PhotoView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    LayoutImage();
}

void TForm_PhotoView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_image.isNull())
        return;
    LayoutImage();
    timerPokaz.start();
}

void TForm_PhotoView::closeEvent(QCloseEvent *event)
{
    timerPokaz.stop();
    m_image = QImage();
    Image1->clear();
    QWidget::closeEvent(event);
}

void TForm_PhotoView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_closeOnDeactivate && isVisible())
        close();
}

void TForm_PhotoView::mousePressEvent(QMouseEvent *)
{
    close();
}

bool TForm_PhotoView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zv::library
