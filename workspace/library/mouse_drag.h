#pragma once

// The drag of a library item and the rubber band.
//
// TMouseDragAndDrop starts the platform's drag for an item of a library panel, the photo picker
// or the wizard: a QDrag with our own MIME type carrying the kind and the files, the item's
// picture under the cursor (elliptic when asked for). The system drag image is always there, so
// the floating window of older systems is not needed.
//
// TMouseSelect draws a translucent band from the press point to the cursor while the left
// button is held and reports the rectangle, in the control's client coordinates, as
// "left;top;width;height".

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class QDrag;
class QMimeData;

namespace zv::library {

// Whether the mouse has moved far enough from the press point to start a drag.
bool PastDragDistance(QPoint press, QPoint now, int threshold);

// Told when a library drag starts and ends (the canvas shows its drop miniature for photos and
// themes while one runs).
class DragObserver {
public:
    virtual ~DragObserver() = default;
    virtual void libraryDragStarted(const QString &kind) = 0;
    virtual void libraryDragEnded(const QString &kind) = 0;
};

class TMouseDragAndDrop {
public:
    // The MIME data of a drag of these files.
    static QMimeData *MakeMimeData(const QString &kind, const QStringList &files);
    // The drag picture; an ellipse cut out of it when elliptic.
    static QImage DragPicture(const QImage &picture, bool elliptic);

    // Starts the drag at once from source (one of our widgets) and returns when it ends.
    static Qt::DropAction StartDragImage(const QString &kind, const QStringList &files, const QImage &picture,
                                         QWidget *source, bool elliptic);

    static void setObserver(DragObserver *observer);
    // Tests replace the platform's drag loop, which waits for the real mouse.
    using ExecHook = std::function<Qt::DropAction(QDrag &)>;
    static void setExecHook(ExecHook hook);
};

// The band's rectangle for a press point and the cursor (screen coordinates): from the smaller
// corner - 1 to the larger + 2, clipped to the allowed rectangle.
QRect RubberBandRect(QPoint press, QPoint cursor, const QRect &allowed);
// The result text of a band: its left and top in the control's client coordinates, its width
// and height.
QString RubberBandText(const QRect &band, QPoint controlOrigin);

class TMouseSelect : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void(int userData, const QString &rect)>;

    TMouseSelect();

    // Begins a selection at (x, y) of the control; ignored while one runs.
    void StartMouseSelect(QWidget *control, int x, int y, Callback callback, int userData);
    bool running() const { return Timer1.isActive(); }

    // Where the cursor is and whether the left button is down; tests replace them.
    std::function<QPoint()> CursorPos;
    std::function<bool()> LeftButtonDown;

    void UpdateRubberBand();
    // Ends the band (as when the button is released) and reports it.
    void finish();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer Timer1;
    QPoint m_press, m_last;
    QRect m_allowed;
    QPointer<QWidget> m_control;
    Callback m_callback;
    int m_userData = 0;
};

} // namespace zv::library
