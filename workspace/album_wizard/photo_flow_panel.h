#pragma once

// The photo step's panel of selected photos: one square thumbnail a photo, in the order they
// fill the album, painted from the wizard's PhotoPanels. It turns the mouse into the wizard's
// calls: a click selects (Ctrl, Shift), a band drawn from an empty spot selects what it
// touches, a thumbnail dragged onto another takes its place, photo files and folders dropped
// from the photo source are handed on. The rules live in PhotoPanels; this only wires them.

#include "wizard/photo_selection.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class QDrag;
class QRubberBand;

namespace zv::ws {

class PhotoFlowPanel : public QWidget {
    Q_OBJECT
public:
    // The kinds of the drags this panel takes: photo files of the photo list, a folder of the
    // folder tree and a photo of this panel being moved.
    static inline const QString kFilesKind = QStringLiteral("PLIKG");
    static inline const QString kFolderKind = QStringLiteral("FOLDER");
    static inline const QString kMoveKind = QStringLiteral("PRZESUNFOTKE");

    PhotoFlowPanel(wizard::PhotoPanels &panels, QWidget *parent = nullptr);

    void setThumbSize(int size);
    int thumbSize() const { return m_geometry.size; }
    void setThumbnail(const QString &path, const QImage &thumb);
    bool hasThumbnail(const QString &path) const { return m_thumbs.contains(path); }
    QImage thumbnail(const QString &path) const { return m_thumbs.value(path); }
    // Thumbnails of photos no longer in the panels are dropped; the height follows the rows.
    void panelsChanged();
    void setInactive(bool grey); // no scenario: the area is light grey

    QRect tileRect(int index) const { return m_geometry.tileRect(index); }
    QString pathAt(QPoint p) const;
    const QString &dropTarget() const { return m_dropTarget; }

    // What the wizard does with the input.
    std::function<void(const QString &path, Qt::KeyboardModifiers)> clicked;
    std::function<void(const QString &path)> doubleClicked;
    std::function<void()> emptyClicked;                   // "Unselect all"
    std::function<void()> selectionChanged;                // after a band
    std::function<void(const QString &path)> dragStarted;  // the panel becomes the only selected
    std::function<void(const QString &target)> movedOnto;
    std::function<void(const QStringList &files)> filesDropped;
    std::function<void(const QString &folder)> folderDropped;
    std::function<void(QPoint globalPos)> menuRequested;
    std::function<bool(QKeyEvent *)> keyPressed; // true when taken
    // The platform's drag loop; tests replace it, as it waits for the real mouse.
    std::function<Qt::DropAction(QDrag &)> execDrag;

    // Ends a band (also on the button's release) and selects what it touches.
    void finishBand(const QRect &band);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void fitHeight();
    void setDropTarget(const QString &path);
    void startMove(const QString &path);

    wizard::PhotoPanels &m_panels;
    wizard::PhotoFlowGeometry m_geometry;
    QHash<QString, QImage> m_thumbs;
    QString m_dropTarget;
    bool m_grey = true;
    QPoint m_press;
    QString m_pressed; // the photo under the press, empty for the bare area
    bool m_buttonHeld = false;
    QPointer<QRubberBand> m_band;
};

} // namespace zv::ws
