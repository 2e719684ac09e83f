/*
 * Paints the wizard's photo list as a grid of thumbnails and turns mouse, key and drag events into
 * calls of the std::function members, each of which may be left unset. The order and selection of
 * photos live in the PhotoPanels object held by reference, which must outlive the widget; here
 * only thumbnails, geometry and the state of the current gesture are kept. A press records the
 * point and the photo under it, and the following moves decide from these between dragging a photo
 * and drawing a band. Code that changes the photo list has to call panelsChanged so that height,
 * thumbnails and drop target match it again.
 */
#include "workspace/album_wizard/photo_flow_panel.h"

#include "document/drag_objects.h"
#include "workspace/skin/skin_engine.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragMoveEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

namespace zv::ws {

namespace {

// Height of the strip at the bottom of each tile that holds the file name; the picture gets the
// rest.
constexpr int kLabelHeight = 18;

// Gives no value for a drag without this program's format, which the drag handlers answer by
// ignoring the event.
std::optional<doc::TDCObject2> dragOf(const QMimeData *mime)
{
    if (!mime || !mime->hasFormat(QLatin1String(doc::kDragMimeType)))
        return std::nullopt;
    return doc::ParseDragMimeText(mime->data(QLatin1String(doc::kDragMimeType)));
}

} // namespace

PhotoFlowPanel::PhotoFlowPanel(wizard::PhotoPanels &panels, QWidget *parent) : QWidget(parent), m_panels(panels)
{
    setObjectName(QStringLiteral("FlowPanel3"));
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAutoFillBackground(false);
    execDrag = [](QDrag &drag) { return drag.exec(Qt::MoveAction | Qt::CopyAction); };
}

void PhotoFlowPanel::setThumbSize(int size)
{
    if (size == m_geometry.size)
        return;
    m_geometry.size = size;
    fitHeight();
    update();
}

void PhotoFlowPanel::setThumbnail(const QString &path, const QImage &thumb)
{
    m_thumbs.insert(path, thumb);
    update();
}

void PhotoFlowPanel::panelsChanged()
{
    // erase returns the next valid iterator, so the loop advances by itself only when the entry is
    // kept.
    for (auto it = m_thumbs.begin(); it != m_thumbs.end();)
        it = m_panels.contains(it.key()) ? std::next(it) : m_thumbs.erase(it);
    if (!m_panels.contains(m_dropTarget))
        m_dropTarget.clear();
    fitHeight();
    update();
}

void PhotoFlowPanel::setInactive(bool grey)
{
    m_grey = grey;
    update();
}

// An empty string stands for the bare area between or below the tiles, and the mouse and drop
// handlers rely on that.
QString PhotoFlowPanel::pathAt(QPoint p) const
{
    const int i = m_geometry.indexAt(p, m_panels.count());
    return i < 0 ? QString() : m_panels.paths()[i];
}

void PhotoFlowPanel::fitHeight()
{
    // The width must be stored before contentHeight is asked, since the layout is computed from
    // it.
    m_geometry.width = width();
    // At least the scroll box's height, so the bare area below the photos takes drops and bands.
    const int viewport = parentWidget() ? parentWidget()->height() : 0;
    setMinimumHeight(std::max(m_geometry.contentHeight(m_panels.count()), viewport));
}

void PhotoFlowPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitHeight();
}

void PhotoFlowPanel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), m_grey ? QColor(0xDD, 0xDD, 0xDD) : QColor(Qt::white));
    const QStringList &paths = m_panels.paths();
    for (int i = 0; i < paths.size(); ++i) {
        const QRect r = m_geometry.tileRect(i);
        // Tiles outside the area to repaint are skipped, which keeps scrolling through a long list
        // cheap.
        if (!r.intersects(event->rect()))
            continue;
        const QString &path = paths[i];
        const bool sel = m_panels.isSelected(path);
        // The lab's fills of the thumbnail panels: hover under a photo being moved, selected.
        const TGUI &gui = GUI();
        // The drop target's fill wins over the selected one, so a selected photo still shows that
        // it is being hovered.
        PaintSkinFill(p, r, path == m_dropTarget ? gui.FillHot : sel ? gui.FillSelected : gui.FillNormal);
        // A tile of 100 by 100 leaves 94 by 79 for the picture. A thumbnail of 400 by 200 is then
        // drawn as 94 by 47, placed 16 pixels below the top of that area.
        const QRect picture = r.adjusted(3, 3, -3, -kLabelHeight);
        const QImage thumb = m_thumbs.value(path);
        if (!thumb.isNull() && picture.width() > 0 && picture.height() > 0) {
            const QSize s = thumb.size().scaled(picture.size(), Qt::KeepAspectRatio);
            const QRect place(picture.left() + (picture.width() - s.width()) / 2,
                              picture.top() + (picture.height() - s.height()) / 2, s.width(), s.height());
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(place, thumb);
        }
        p.setPen(Qt::black);
        const QRect label(r.left() + 3, r.bottom() - kLabelHeight + 2, r.width() - 6, kLabelHeight - 2);
        p.drawText(label, Qt::AlignCenter,
                   p.fontMetrics().elidedText(QFileInfo(path).fileName(), Qt::ElideRight, label.width()));
    }
}

void PhotoFlowPanel::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    // The press point and photo stay valid for the whole gesture: the move handler measures from
    // them, the band starts there and the drag's hot spot is taken from them.
    m_press = event->position().toPoint();
    m_pressed = pathAt(m_press);
    m_buttonHeld = event->button() == Qt::LeftButton;
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    if (!m_pressed.isEmpty()) {
        // A right click on a selected photo keeps the selection for the menu.
        if (event->button() == Qt::LeftButton || !m_panels.isSelected(m_pressed))
            if (clicked)
                clicked(m_pressed, event->modifiers());
    } else if (event->button() == Qt::LeftButton && emptyClicked) {
        emptyClicked();
    }
}

void PhotoFlowPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_buttonHeld || !event->buttons().testFlag(Qt::LeftButton))
        return;
    const QPoint now = event->position().toPoint();
    const int threshold = QApplication::startDragDistance();
    // Each axis is measured on its own and must exceed the threshold: with a threshold of 10, a
    // move of 10 is still a click and 11 starts a drag or a band.
    const bool far = std::abs(now.x() - m_press.x()) > threshold || std::abs(now.y() - m_press.y()) > threshold;
    if (!m_pressed.isEmpty()) {
        if (far) {
            const QString path = m_pressed;
            // Cleared before the drag starts, so further move events cannot start a second one
            // from the same press.
            m_buttonHeld = false;
            startMove(path);
        }
        return;
    }
    // The threshold counts only until the band exists; after that it follows the pointer even back
    // close to the press point.
    if (!m_band) {
        if (!far)
            return;
        m_band = new QRubberBand(QRubberBand::Rectangle, this);
        m_band->setObjectName(QStringLiteral("MouseSelect"));
    }
    // normalized allows the band to be drawn up or to the left, where width or height would be
    // negative.
    m_band->setGeometry(QRect(m_press, now).normalized());
    m_band->show();
}

void PhotoFlowPanel::mouseReleaseEvent(QMouseEvent *event)
{
    m_buttonHeld = false;
    if (m_band) {
        const QRect band = QRect(m_press, event->position().toPoint()).normalized();
        // m_band is a QPointer and becomes null here, so the next press on the bare area starts a
        // new band.
        delete m_band;
        finishBand(band);
    }
}

void PhotoFlowPanel::finishBand(const QRect &band)
{
    // PhotoPanels knows nothing of the layout, so it gets pathAt to find the photo at a point,
    // along with half the thumbnail size.
    m_panels.selectInBand(band, m_geometry.size / 2, [this](QPoint p) { return pathAt(p); });
    update();
    if (selectionChanged)
        selectionChanged();
}

void PhotoFlowPanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QString path = pathAt(event->position().toPoint());
    if (!path.isEmpty() && doubleClicked)
        doubleClicked(path);
}

void PhotoFlowPanel::contextMenuEvent(QContextMenuEvent *event)
{
    if (menuRequested)
        menuRequested(event->globalPos());
}

void PhotoFlowPanel::keyPressEvent(QKeyEvent *event)
{
    // Keys the callback does not take go on to QWidget, which can pass them to the parent.
    if (keyPressed && keyPressed(event))
        return;
    QWidget::keyPressEvent(event);
}

void PhotoFlowPanel::startMove(const QString &path)
{
    if (dragStarted)
        dragStarted(path);
    update();
    // Looked up only after dragStarted, which may have changed the panels; a photo that is gone
    // ends the move here.
    const int i = m_panels.indexOf(path);
    if (i < 0)
        return;
    // Grabbed after the callback, so the drag picture shows the tile with its new selection.
    QPixmap picture = grab(m_geometry.tileRect(i));
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(doc::kDragMimeType), doc::DragMimeText(kMoveKind, {path}));
    drag->setMimeData(mime);
    drag->setPixmap(picture);
    // Keeps the picture under the pointer where it was gripped: a press at (130, 45) on a tile
    // starting at (110, 10) gives (20, 35).
    drag->setHotSpot(m_press - m_geometry.tileRect(i).topLeft());
    m_dropTarget.clear();
    // With the default function this blocks until the drag ends, and dropEvent of this same panel
    // can run inside it.
    execDrag(*drag);
    drag->deleteLater();
    setDropTarget({});
}

void PhotoFlowPanel::setDropTarget(const QString &path)
{
    if (path == m_dropTarget)
        return;
    m_dropTarget = path;
    update();
}

void PhotoFlowPanel::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void PhotoFlowPanel::dragMoveEvent(QDragMoveEvent *event)
{
    const auto drag = dragOf(event->mimeData());
    if (!drag) {
        event->ignore();
        return;
    }
    // Files and folders are accepted over the whole panel, as they are added and need no photo
    // under them.
    if (drag->Kind == kFilesKind || drag->Kind == kFolderKind) {
        event->acceptProposedAction();
        return;
    }
    if (drag->Kind == kMoveKind) {
        // A photo being moved lands only on another photo.
        const QString target = pathAt(event->position().toPoint());
        setDropTarget(target);
        if (!target.isEmpty()) {
            event->setDropAction(Qt::MoveAction);
            // The rectangle tells Qt that the answer holds for the whole tile, so it may leave out
            // move events within it.
            event->accept(m_geometry.tileRect(m_panels.indexOf(target)));
        } else {
            event->ignore();
        }
        return;
    }
    event->ignore();
}

void PhotoFlowPanel::dragLeaveEvent(QDragLeaveEvent *event)
{
    QWidget::dragLeaveEvent(event);
    setDropTarget({});
}

void PhotoFlowPanel::dropEvent(QDropEvent *event)
{
    const auto drag = dragOf(event->mimeData());
    // Cleared before any of the returns below, so no outcome of the drop leaves a tile
    // highlighted.
    setDropTarget({});
    if (!drag) {
        event->ignore();
        return;
    }
    if (drag->Kind == kMoveKind) {
        const QString target = pathAt(event->position().toPoint());
        if (target.isEmpty()) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
        if (movedOnto)
            movedOnto(target);
        return;
    }
    if (drag->Kind != kFilesKind && drag->Kind != kFolderKind) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The drag's own loop is still running: the adding (which may ask a question) runs after it.
    const doc::TDCObject2 dropped = *drag;
    QMetaObject::invokeMethod(
        this,
        [this, dropped] {
            if (dropped.Kind == kFolderKind) {
                // A folder drop hands on just the first entry of the list, and an empty list does
                // nothing.
                if (folderDropped && !dropped.Files.isEmpty())
                    folderDropped(dropped.Files.first());
            } else if (filesDropped) {
                filesDropped(dropped.Files);
            }
        },
        Qt::QueuedConnection);
}

} // namespace zv::ws
