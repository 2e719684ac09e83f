/*
 * Covers two mouse gestures of the library panels: dragging files out and pulling a selection
 * rectangle. A drag packs kind and files into mime data, runs until the drop and tells an observer
 * before and after. The selection is a translucent top-level window that follows the cursor by
 * timer and, on release, passes its rectangle as text to a callback. The observer and the exec
 * hook are shared by all drags.
 */
#include "workspace/library/mouse_drag.h"

#include "document/drag_objects.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

#include <climits>
#include <cstdlib>

namespace zv::library {

namespace {
DragObserver *g_observer = nullptr;
TMouseDragAndDrop::ExecHook g_exec;
} // namespace

bool PastDragDistance(QPoint press, QPoint now, int threshold)
{
    // Each axis is tested alone and must exceed the threshold: with 4, a move of 4,4 is not yet a
    // drag, but 5,0 is.
    return std::abs(now.x() - press.x()) > threshold || std::abs(now.y() - press.y()) > threshold;
}

QMimeData *TMouseDragAndDrop::MakeMimeData(const QString &kind, const QStringList &files)
{
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(doc::kDragMimeType), doc::DragMimeText(kind, files));
    return mime;
}

QImage TMouseDragAndDrop::DragPicture(const QImage &picture, bool elliptic)
{
    if (picture.isNull() || !elliptic)
        return picture;
    QImage out(picture.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(out.rect()));
    p.setClipPath(ellipse);
    p.drawImage(0, 0, picture);
    return out;
}

Qt::DropAction TMouseDragAndDrop::StartDragImage(const QString &kind, const QStringList &files,
                                                 const QImage &picture, QWidget *source, bool elliptic)
{
    auto *drag = new QDrag(source);
    // The drag takes ownership of the mime data.
    drag->setMimeData(MakeMimeData(kind, files));
    const QImage shown = DragPicture(picture, elliptic);
    if (!shown.isNull()) {
        drag->setPixmap(QPixmap::fromImage(shown));
        // A negative hot spot sets the picture two pixels right of and below the cursor.
        drag->setHotSpot(QPoint(-2, -2));
    }
    if (g_observer)
        g_observer->libraryDragStarted(kind);
    const Qt::DropAction result = g_exec ? g_exec(*drag) : drag->exec(Qt::CopyAction);
    // Tested again because exec runs an event loop, during which setObserver may have been called.
    if (g_observer)
        g_observer->libraryDragEnded(kind);
    drag->deleteLater();
    return result;
}

void TMouseDragAndDrop::setObserver(DragObserver *observer)
{
    g_observer = observer;
}

void TMouseDragAndDrop::setExecHook(ExecHook hook)
{
    g_exec = std::move(hook);
}

QRect RubberBandRect(QPoint press, QPoint cursor, const QRect &allowed)
{
    // Sorting the corners allows pulling in any direction. QRect includes both corners, so press
    // 10,10 and cursor 30,20 give 9,9 to 31,21, which is 23 x 13; without movement the band is 3 x
    // 3.
    const QRect band(QPoint(std::min(press.x(), cursor.x()) - 1, std::min(press.y(), cursor.y()) - 1),
                     QPoint(std::max(press.x(), cursor.x()) + 1, std::max(press.y(), cursor.y()) + 1));
    return band.intersected(allowed);
}

QString RubberBandText(const QRect &band, QPoint controlOrigin)
{
    return QStringLiteral("%1;%2;%3;%4")
        .arg(band.left() - controlOrigin.x())
        .arg(band.top() - controlOrigin.y())
        .arg(band.width())
        .arg(band.height());
}

TMouseSelect::TMouseSelect() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setObjectName(QStringLiteral("MouseSelect"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowOpacity(96 / 255.0);
    CursorPos = [] { return QCursor::pos(); };
    LeftButtonDown = [] { return QApplication::mouseButtons().testFlag(Qt::LeftButton); };
    Timer1.setInterval(10);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        // Updating before the button test lets the band take in the cursor's position at the tick
        // that ends it.
        UpdateRubberBand();
        if (!LeftButtonDown())
            finish();
    });
}

void TMouseSelect::StartMouseSelect(QWidget *control, int x, int y, Callback callback, int userData)
{
    if (running() || !control)
        return;
    m_control = control;
    m_press = control->mapToGlobal(QPoint(x, y));
    m_allowed = QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
    m_callback = std::move(callback);
    m_userData = userData;
    // A position the cursor cannot have, so the first update sets the geometry before the window
    // is shown.
    m_last = QPoint(INT_MIN, INT_MIN);
    UpdateRubberBand();
    show();
    Timer1.start();
}

void TMouseSelect::UpdateRubberBand()
{
    const QPoint cursor = CursorPos();
    if (cursor == m_last)
        return;
    m_last = cursor;
    setGeometry(RubberBandRect(m_press, cursor, m_allowed));
}

void TMouseSelect::finish()
{
    // Stopped before the callback, so a callback that runs its own event loop does not bring a
    // second finish.
    Timer1.stop();
    const QRect band = geometry();
    hide();
    if (m_callback)
        m_callback(m_userData, RubberBandText(band, m_allowed.topLeft()));
}

void TMouseSelect::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QColor(0, 0, 128));
    p.setBrush(QColor(111, 111, 255));
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so it is
    // shrunk to keep the right and bottom edges visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace zv::library
