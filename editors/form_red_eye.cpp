/*
 * Shows a photo in a view that zooms and pans, where the user marks an eye and corrects it by one
 * of two methods. CorrectPicture copies the photo into Image, runs the dialog modally and hands
 * the result back only on OK. Events of the child widgets pass through eventFilter, which drives
 * m_selection (in panel coordinates) and m_view (the photo's place in the panel). runMethod maps
 * the selection to photo pixels, keeps the old ones for a single undo step and repaints just that
 * area. Rescaling the whole photo after a zoom or resize waits for timerPokaz.
 */
#include "editors/form_red_eye.h"

#include "document/lang_text.h"
#include "document/log.h"
#include "document/object_operations.h"
#include "document/swatch.h"
#include "editors/color_filter_model.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/drawing.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace zv::ed {

namespace {
// A view no larger than this many times the panel keeps a scaled copy of the photo; a larger
// one (zoomed in) draws the part that shows straight from the photo.
constexpr qint64 kCachedViewFactor = 4;
} // namespace

// The stretching picture of the working photo over the checkerboard.
class RedEyePhotoView : public QWidget {
public:
    explicit RedEyePhotoView(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Image1"));
        setAttribute(Qt::WA_OpaquePaintEvent); // every exposed pixel is painted: checkerboard or photo
    }

    // Only the pointer is kept. Changes to the photo show at the next redraw without another call,
    // and the image must live as long as the view may paint it.
    void setPhoto(const QImage *photo) { m_photo = photo; }
    // A scaled copy at the current size when it is small enough, else none; then repaints.
    void redraw(QSize panel)
    {
        m_cache = QImage();
        // With a panel of 1000 by 800 the limit is 4 * 800000 = 3200000 pixels: a view of 2000 by
        // 1600 is just cached, one of 2400 by 1920 is not. The 64-bit products keep a strongly
        // zoomed view from overflowing int.
        if (m_photo && !m_photo->isNull() && !size().isEmpty() &&
            qint64(width()) * height() <= kCachedViewFactor * qint64(panel.width()) * panel.height())
            m_cache = imaging::smoothScaled(*m_photo, size());
        // Tested once here, so that paintEvent need not look at the pixels on each repaint.
        m_cacheOpaque = !m_cache.isNull() && isOpaque(m_cache);
        update();
    }
    // After a correction of the photo rectangle area: only that part of the scaled copy is made
    // again (a reduction of the area's pixels), so a correction never rescales the whole photo.
    void redrawArea(const QRect &area)
    {
        // A missing copy, or one of an old size, cannot be patched; paintEvent then draws from the
        // photo or stretches the old copy.
        if (m_cache.isNull() || m_cache.size() != size() || !m_photo) {
            update();
            return;
        }
        const double sx = double(width()) / m_photo->width(), sy = double(height()) / m_photo->height();
        // Rounded outward with a margin, because smooth scaling lets the area touch neighbouring
        // pixels. At scale 0.5 an area at left 25, 101 wide, covers 12.5 to 63 in the view; the
        // target starts at 12 - 1 = 11 and is 51 + 3 = 54 wide, so it reaches 65.
        QRect target(int(std::floor(area.left() * sx)) - 1, int(std::floor(area.top() * sy)) - 1,
                     int(std::ceil(area.width() * sx)) + 3, int(std::ceil(area.height() * sy)) + 3);
        target &= rect();
        if (target.isEmpty())
            return;
        // The widened target is mapped back to the photo, so the margin is filled from real
        // neighbouring pixels. toAlignedRect rounds outward, and the intersection keeps the direct
        // memory access below inside the image.
        const QRectF source(target.left() / sx, target.top() / sy, target.width() / sx, target.height() / sy);
        const QRect pixels = source.toAlignedRect() & m_photo->rect();
        if (pixels.isEmpty())
            return;
        // The area's pixels read in place, without a copy of them.
        const QImage inPlace(m_photo->constScanLine(pixels.top()) + qsizetype(pixels.left()) * 4, pixels.width(),
                          pixels.height(), m_photo->bytesPerLine(), m_photo->format());
        // inPlace borrows the photo's memory and is used only within this call. Its offset counts
        // 4 bytes a pixel, so the photo must be in a 32-bit format.
        const QImage part = imaging::smoothScaled(inPlace, target.size());
        QPainter p(&m_cache);
        // Replaces the old pixels; the default mode would blend transparent parts of the new piece
        // over what was there.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(target.topLeft(), part);
        p.end();
        update(target);
    }
    const QImage &cache() const { return m_cache; }
    void clear()
    {
        // Frees the scaled copy only; the photo pointer stays for the next time the dialog is
        // shown.
        m_cache = QImage();
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        const QRect exposed = event->rect();
        // After a zoom the copy still has the old size until redraw runs, and then it may only be
        // stretched, not drawn one to one.
        const bool cached = !m_cache.isNull() && m_cache.size() == size();
        // An opaque photo hides the checkerboard everywhere.
        if (!(cached && m_cacheOpaque))
            doc::FillCheckerboardRect(p, exposed);
        if (!m_photo || m_photo->isNull() || width() <= 0 || height() <= 0)
            return;
        if (cached) {
            p.drawImage(exposed.topLeft(), m_cache, exposed);
            return;
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!m_cache.isNull()) {
            // Until the redraw after a zoom, the old picture stretched.
            p.drawImage(rect(), m_cache);
            return;
        }
        // Photo pixels per view pixel, the inverse of the factors in redrawArea. A photo 3000 wide
        // in a view 12000 wide gives 0.25, so an exposed strip of 400 reads just 100 photo pixels.
        const double sx = double(m_photo->width()) / width(), sy = double(m_photo->height()) / height();
        const QRectF source(exposed.left() * sx, exposed.top() * sy, exposed.width() * sx, exposed.height() * sy);
        p.drawImage(QRectF(exposed), *m_photo, source);
    }

private:
    const QImage *m_photo = nullptr;
    QImage m_cache;
    bool m_cacheOpaque = false;
};

// The selection's outline: circle, ellipse or rectangle.
class RedEyeSelectionShape : public QWidget {
public:
    explicit RedEyeSelectionShape(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Shape2"));
        setCursor(Qt::SizeAllCursor);
    }
    void setShape(RedEyeShape shape)
    {
        m_shape = shape;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // A one pixel pen draws the right and bottom lines one pixel past the rectangle's size, so
        // it is shrunk to keep them inside the widget.
        const QRect r = rect().adjusted(0, 0, -1, -1);
        // Black under a white dash, visible on any photo.
        for (int pass = 0; pass < 2; ++pass) {
            QPen pen(pass ? Qt::white : Qt::black, 1, pass ? Qt::DashLine : Qt::SolidLine);
            p.setPen(pen);
            if (m_shape == RedEyeShape::Rectangle)
                p.drawRect(r);
            else
                p.drawEllipse(r);
        }
    }

private:
    RedEyeShape m_shape = RedEyeShape::Circle;
};

TForm_RedEyeCorrection::TForm_RedEyeCorrection(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_RedEyeCorrection"));
    setProperty("Tag", 10000);
    setWindowTitle(doc::LangTextOr(10000, "Red Eye Correction"));
    setModal(true);

    aOK = new QAction(QStringLiteral("OK"), this);
    aCancel = new QAction(QStringLiteral("Cancel"), this);
    aMethod1 = new QAction(QStringLiteral("Method 1"), this);
    aMethod2 = new QAction(QStringLiteral("Method 2"), this);
    aReloadFromFile = new QAction(QStringLiteral("Reload from file"), this);
    aUndo = new QAction(QStringLiteral("Undo"), this);
    aUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // The shortcut works only for an action added to a widget; the Undo button merely triggers the
    // action.
    addAction(aUndo);

    auto *outer = new QVBoxLayout(this);
    AdvPanel2 = new QWidget(this);
    AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
    AdvPanel2->setMinimumSize(200, 200);
    outer->addWidget(AdvPanel2, 1);

    Shape1 = new QFrame(AdvPanel2);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Image1 = new RedEyePhotoView(AdvPanel2);
    // The view keeps this address, so a new photo is always assigned to Image and the view needs
    // no telling.
    Image1->setPhoto(&Image);
    Image1->setMouseTracking(true);
    Shape2 = new RedEyeSelectionShape(AdvPanel2);
    Shape2->hide();
    // The cursors repeat after four handles because opposite handles pull along the same line.
    // Their order has to agree with HandlePlaces and with the numbers 1 to 8 that handleMouse
    // passes to ResizeSelection.
    static const Qt::CursorShape cursors[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                               Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                               Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    for (int i = 0; i < 8; ++i) {
        auto *h = new QFrame(AdvPanel2);
        h->setObjectName(QStringLiteral("Shape0%1").arg(i + 1));
        h->setFixedSize(5, 5);
        h->setStyleSheet(QStringLiteral("background: white; border: 1px solid black;"));
        h->setCursor(cursors[i]);
        h->hide();
        h->installEventFilter(this);
        m_handles[size_t(i)] = h;
    }

    AdvSmoothPanel2 = new QFrame(AdvPanel2);
    AdvSmoothPanel2->setObjectName(QStringLiteral("AdvSmoothPanel2"));
    AdvSmoothPanel2->setFrameShape(QFrame::StyledPanel);
    AdvSmoothPanel2->setAutoFillBackground(true);
    auto *tools = new QVBoxLayout(AdvSmoothPanel2);
    tools->addWidget(new QLabel(QStringLiteral("Shapes selection:"), AdvSmoothPanel2));
    ComboBox1 = new QComboBox(AdvSmoothPanel2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Circle"), QStringLiteral("Ellipse"), QStringLiteral("Rectangle")});
    tools->addWidget(ComboBox1);
    auto *methods = new QHBoxLayout;
    btnMethod1 = new QPushButton(aMethod1->text(), AdvSmoothPanel2);
    btnMethod2 = new QPushButton(aMethod2->text(), AdvSmoothPanel2);
    methods->addWidget(btnMethod1);
    methods->addWidget(btnMethod2);
    tools->addLayout(methods);
    AdvSmoothPanel2->adjustSize();
    AdvSmoothPanel2->hide();
    AdvSmoothPanel2->installEventFilter(this);

    auto *bottom = new QHBoxLayout;
    auto *btnReload = new QPushButton(aReloadFromFile->text(), this);
    auto *btnUndo = new QPushButton(aUndo->text(), this);
    auto *btnOK = new QPushButton(QStringLiteral("OK"), this);
    auto *btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bottom->addWidget(btnReload);
    bottom->addWidget(btnUndo);
    bottom->addStretch();
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    outer->addLayout(bottom);

    connect(aOK, &QAction::triggered, this, [this] { aOKExecute(); });
    connect(aCancel, &QAction::triggered, this, [this] { aCancelExecute(); });
    connect(aMethod1, &QAction::triggered, this, [this] { aMethod1Execute(); });
    connect(aMethod2, &QAction::triggered, this, [this] { aMethod2Execute(); });
    connect(aUndo, &QAction::triggered, this, [this] { aUndoExecute(); });
    connect(aReloadFromFile, &QAction::triggered, this, [this] { aReloadFromFileExecute(); });
    connect(btnOK, &QPushButton::clicked, aOK, &QAction::trigger);
    connect(btnCancel, &QPushButton::clicked, aCancel, &QAction::trigger);
    connect(btnMethod1, &QPushButton::clicked, aMethod1, &QAction::trigger);
    connect(btnMethod2, &QPushButton::clicked, aMethod2, &QAction::trigger);
    connect(btnReload, &QPushButton::clicked, aReloadFromFile, &QAction::trigger);
    connect(btnUndo, &QPushButton::clicked, aUndo, &QAction::trigger);
    // The buttons copy the enabled state of their actions, so UpdateRedEyeActions sets the actions
    // alone. The lambda holds its own copies of the two pointers, as the loop's pair is gone when
    // the signal fires.
    for (auto [action, button] : {std::pair{aMethod1, btnMethod1}, std::pair{aMethod2, btnMethod2},
                                  std::pair{aReloadFromFile, btnReload}, std::pair{aUndo, btnUndo}})
        connect(action, &QAction::changed, button, [a = action, b = button] { b->setEnabled(a->isEnabled()); });
    // The shape also decides whether method 2 is available, so the actions are refreshed with the
    // outline.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] {
        Shape2->setShape(shape());
        UpdateRedEyeActions();
    });

    // Each wheel step or resize starts it again, so the costly rescale runs once, 500 ms after the
    // last of them.
    timerPokaz.setSingleShot(true);
    timerPokaz.setInterval(500);
    connect(&timerPokaz, &QTimer::timeout, this, [this] { timerPokazTimer(); });
    // Started only while idle, so a pan moves the view at most once in 20 ms, using the newest
    // mouse position.
    timerPrzesunPodglad.setSingleShot(true);
    timerPrzesunPodglad.setInterval(20);
    connect(&timerPrzesunPodglad, &QTimer::timeout, this, [this] { timerPrzesunPodgladTimer(); });

    Image1->installEventFilter(this);
    Shape2->installEventFilter(this);
    AdvPanel2->installEventFilter(this);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        resize(work.width() - 50, work.height() - 50);
        move(work.left() + 25, work.top() + 25);
    }
}

TForm_RedEyeCorrection::~TForm_RedEyeCorrection() = default;

QWidget *TForm_RedEyeCorrection::view() const
{
    return Image1;
}

QWidget *TForm_RedEyeCorrection::selectionShape() const
{
    return Shape2;
}

// A null picture when the view is too large for a scaled copy and draws straight from the photo.
QImage TForm_RedEyeCorrection::viewPicture() const
{
    return Image1->cache();
}

// Returns true and replaces the picture only on OK; after Cancel the caller's picture is
// untouched.
bool TForm_RedEyeCorrection::CorrectPicture(QImage &picture, const QString &sourceFile, const QString &orientation)
{
    // The deep copy separates the working photo from the caller's pixels.
    setImage(imaging::toPremultiplied(picture).copy());
    setSourceFile(sourceFile);
    setSourceOrientation(orientation);
    const bool ok = exec() == QDialog::Accepted;
    if (ok)
        picture = takeImage();
    // The dialog can outlive this call, as the shared one does, so the photo's memory is given
    // back now.
    Image = QImage();
    return ok;
}

RedEyeShape TForm_RedEyeCorrection::shape() const
{
    // An index of -1, when nothing is chosen, becomes 0 and so the first shape. The enum values
    // have to follow the order of the items in ComboBox1.
    return RedEyeShape(std::clamp(ComboBox1->currentIndex(), 0, 2));
}

void TForm_RedEyeCorrection::setShape(RedEyeShape s)
{
    ComboBox1->setCurrentIndex(int(s));
}

bool TForm_RedEyeCorrection::selectionVisible() const
{
    return Shape2->isVisible();
}

// Takes panel coordinates, the same as a selection drawn by mouse, and shows outline and handles
// but not the tool panel.
void TForm_RedEyeCorrection::setSelection(const Selection &s)
{
    m_selection = s;
    ShowSelection(true, true);
}

void TForm_RedEyeCorrection::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimized window is
    // restored; it must not reset the zoom, the selection and the undo step.
    if (!event->spontaneous())
        FormShow();
}

void TForm_RedEyeCorrection::FormShow()
{
    // Runs the pending layout now, since FitView measures AdvPanel2 and could otherwise get a size
    // from before the layout.
    if (layout())
        layout()->activate();
    clearUndo();
    m_view.setPhoto(Image.size());
    hideSelection();
    // Needs the photo size set above, and must come before DrawView, which scales the photo to the
    // geometry that PlaceView gives the view.
    FitView();
    DrawView();
    Shape2->setShape(shape());
    UpdateRedEyeActions();
}

void TForm_RedEyeCorrection::FitView()
{
    m_view.setPanel(AdvPanel2->size());
    m_view.FitView();
    PlaceView();
}

void TForm_RedEyeCorrection::PlaceView()
{
    Image1->setGeometry(m_view.view());
    Shape1->setGeometry(m_view.view().adjusted(-2, -2, 2, 2));
}

void TForm_RedEyeCorrection::DrawView()
{
    Image1->redraw(AdvPanel2->size());
}

void TForm_RedEyeCorrection::UpdateRedEyeActions()
{
    // Method 2 takes no shape and is offered for circles only; aMethod2Execute checks the same
    // condition again.
    aMethod2->setEnabled(shape() == RedEyeShape::Circle);
    aReloadFromFile->setEnabled(!SourceFile.isEmpty() && imaging::pictureFileExists(SourceFile));
    aUndo->setEnabled(hasUndo());
}

void TForm_RedEyeCorrection::hideSelection()
{
    ShowSelection(false, false);
    ShowToolPanel(false);
}

// Only a normalized copy is shown. m_selection itself may keep a negative width or height during a
// drag, so the corner where the drag began stays fixed.
void TForm_RedEyeCorrection::ShowSelection(bool visible, bool handles)
{
    const Selection n = NormalizeSelection(m_selection);
    Shape2->setGeometry(n.rect());
    Shape2->setVisible(visible);
    if (visible)
        Shape2->raise();
    // Placed and raised after the outline, so that the handles lie above it and receive the mouse.
    const auto places = HandlePlaces(n);
    for (int i = 0; i < 8; ++i) {
        m_handles[size_t(i)]->move(places[size_t(i)]);
        m_handles[size_t(i)]->setVisible(visible && handles);
        if (visible && handles)
            m_handles[size_t(i)]->raise();
    }
}

void TForm_RedEyeCorrection::ShowToolPanel(bool visible)
{
    if (visible) {
        // Placed anew from the current selection at each showing, so a position the user dragged
        // it to is not kept.
        AdvSmoothPanel2->move(ToolPanelPlace(m_selection, AdvSmoothPanel2->size(), AdvPanel2->size()));
        AdvSmoothPanel2->raise();
    }
    AdvSmoothPanel2->setVisible(visible);
}

bool TForm_RedEyeCorrection::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    // Before the dialog is visible FormShow does the fitting. Returning false lets the panel
    // handle the event as usual.
    if (watched == AdvPanel2 && t == QEvent::Resize) {
        if (isVisible())
            FormResize();
        return false;
    }
    const bool mouse = t == QEvent::MouseButtonPress || t == QEvent::MouseMove || t == QEvent::MouseButtonRelease;
    if (watched == Image1) {
        if (t == QEvent::Wheel) {
            wheelOverView(static_cast<QWheelEvent *>(event));
            return true;
        }
        if (mouse) {
            viewMouse(event);
            return true;
        }
    } else if (watched == Shape2) {
        if (t == QEvent::Wheel) {
            hideSelection(); // the selection is lost; only the view itself zooms
            return true;
        }
        if (mouse) {
            shapeMouse(event);
            return true;
        }
    } else if (watched == AdvSmoothPanel2 && mouse) {
        // The user may drag the tool panel out of the way.
        auto *m = static_cast<QMouseEvent *>(event);
        // Positions are relative to the tool panel, which moves along, so the distance from the
        // press point is always the step still to make.
        if (t == QEvent::MouseButtonPress)
            m_pressPoint = m->position().toPoint();
        else if (t == QEvent::MouseMove && (m->buttons() & Qt::LeftButton))
            AdvSmoothPanel2->move(AdvSmoothPanel2->pos() + m->position().toPoint() - m_pressPoint);
        return true;
    } else if (mouse) {
        for (int i = 0; i < 8; ++i) {
            if (watched == m_handles[size_t(i)]) {
                // Handles are numbered from 1, while their array starts at 0.
                handleMouse(i + 1, event);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_RedEyeCorrection::viewMouse(QEvent *event)
{
    auto *m = static_cast<QMouseEvent *>(event);
    // Relative to the photo view, not to the panel; view.left() and view.top() are added wherever
    // a selection is made from it.
    const QPoint pos = m->position().toPoint();
    const QRect view = m_view.view();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        ShowToolPanel(false);
        m_pressPoint = pos;
        if (m->button() == Qt::LeftButton) {
            ShowSelection(false, false);
            // With the view starting at panel x 40, a press at 10 inside it gives a selection at
            // left 50.
            m_selection = {view.left() + pos.x(), view.top() + pos.y(), 0, 0};
            m_selecting = true;
        }
        break;
    case QEvent::MouseMove:
        if ((m->buttons() & Qt::LeftButton) && m_selecting) {
            // Negative when the mouse goes left of the start: a press at panel x 300 and a move to
            // 250 give -50. The release normalizes it.
            m_selection.width = pos.x() + view.left() - m_selection.left;
            m_selection.height = pos.y() + view.top() - m_selection.top;
            ShowSelection(true, true);
        } else if (m->buttons() & Qt::RightButton) {
            // Only the newest position is noted; timerPrzesunPodgladTimer does the move, however
            // many mouse events arrive in between.
            m_panPoint = pos;
            if (!timerPrzesunPodglad.isActive())
                timerPrzesunPodglad.start();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m->button() == Qt::LeftButton && m_selecting) {
            m_selecting = false;
            m_selection = NormalizeSelection(m_selection);
            // If the selection is turned down, outline, handles and tool panel are hidden
            // together, and runMethod then has nothing to work on.
            const bool stays = SelectionStays(m_selection);
            ShowSelection(stays, stays);
            ShowToolPanel(stays);
        }
        break;
    default:
        break;
    }
}

void TForm_RedEyeCorrection::shapeMouse(QEvent *event)
{
    auto *m = static_cast<QMouseEvent *>(event);
    const QPoint pos = m->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        ShowToolPanel(false);
        m_pressPoint = pos;
        break;
    case QEvent::MouseMove:
        if (m->buttons() & (Qt::LeftButton | Qt::RightButton)) {
            // The position is relative to the outline, which moves with the selection, so
            // m_pressPoint is not updated. Pressed at 10 and now at 14, the selection moves by 4,
            // after which the same mouse spot reads 10 again.
            m_selection.left += pos.x() - m_pressPoint.x();
            m_selection.top += pos.y() - m_pressPoint.y();
            m_selection = ClampMovedSelection(m_selection, m_view.view());
            ShowSelection(true, true);
        }
        break;
    case QEvent::MouseButtonRelease:
        ShowToolPanel(true);
        break;
    default:
        break;
    }
}

void TForm_RedEyeCorrection::handleMouse(int number, QEvent *event)
{
    auto *m = static_cast<QMouseEvent *>(event);
    const QPoint pos = m->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        ShowToolPanel(false);
        m_pressPoint = pos;
        break;
    case QEvent::MouseMove:
        if (m->buttons() & (Qt::LeftButton | Qt::RightButton)) {
            // As in shapeMouse, the handle is moved by ShowSelection, so the offset from the press
            // point is the step still to make.
            m_selection = ResizeSelection(m_selection, number, pos - m_pressPoint, m_view.view());
            ShowSelection(true, true);
        }
        break;
    case QEvent::MouseButtonRelease: {
        m_selection = NormalizeSelection(m_selection);
        const bool stays = SelectionStays(m_selection);
        ShowSelection(stays, stays);
        ShowToolPanel(stays);
        break;
    }
    default:
        break;
    }
}

void TForm_RedEyeCorrection::wheelOverView(QWheelEvent *event)
{
    // The selection is held in panel coordinates and would lie over another part of the photo
    // after the zoom. It is dropped even when the wheel turned only sideways and no zoom follows.
    hideSelection();
    const int dy = event->angleDelta().y();
    if (dy == 0)
        return;
    m_view.Zoom(dy > 0, event->modifiers() & Qt::ControlModifier, event->position().toPoint());
    PlaceView();
    // Until it fires, paintEvent stretches the old scaled copy, if there is one, so the zoom shows
    // at once.
    timerPokaz.start();
}

void TForm_RedEyeCorrection::FormResize()
{
    // Hidden for the same reason as in wheelOverView: refitting moves the photo under the
    // selection.
    hideSelection();
    FitView();
    timerPokaz.start();
}

void TForm_RedEyeCorrection::timerPokazTimer()
{
    timerPokaz.stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DrawView();
    QApplication::restoreOverrideCursor();
}

void TForm_RedEyeCorrection::timerPrzesunPodgladTimer()
{
    // Both points are relative to the view, which moves with each pan, so the press point stays as
    // it was.
    const QPoint moved = m_view.Pan(m_panPoint - m_pressPoint);
    PlaceView();
    if (Shape2->isVisible()) {
        // The selection follows the move that Pan reports, not the mouse step, so the outline
        // keeps its place over the photo.
        m_selection.left += moved.x();
        m_selection.top += moved.y();
        ShowSelection(true, true);
    }
}

void TForm_RedEyeCorrection::runMethod(int method)
{
    if (Image.isNull() || !Shape2->isVisible())
        return;
    // Photo pixels, with right and bottom just past the area: left 10 and right 60 make a width of
    // 50.
    const imaging::RedEyeArea a = m_view.SelectionToPhoto(NormalizeSelection(m_selection).rect());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Clipped, because QImage::copy fills whatever lies outside the image with blank pixels, which
    // do not belong in the undo piece.
    const QRect area = QRect(a.left, a.top, a.right - a.left, a.bottom - a.top) & Image.rect();
    // There is one undo step, so each correction drops the previous one. The old pixels have to be
    // copied before the method changes Image.
    clearUndo();
    m_undoArea = Image.copy(area);
    m_undoAt = area.topLeft();
    if (method == 1)
        RedEyeColorBalance(Image, a.left, a.top, a.right, a.bottom, shape());
    else
        RedEyeEffect(Image, a.left, a.top, a.right, a.bottom);
    Image1->redrawArea(QRect(a.left, a.top, a.right - a.left, a.bottom - a.top));
    UpdateRedEyeActions();
    QApplication::restoreOverrideCursor();
}

void TForm_RedEyeCorrection::aMethod1Execute()
{
    runMethod(1);
}

void TForm_RedEyeCorrection::aMethod2Execute()
{
    if (shape() == RedEyeShape::Circle)
        runMethod(2);
}

// The undo step has two forms: m_undoArea with m_undoAt for the pixels under the last correction,
// and UndoImage for a whole photo from before a reload. No more than one of them is filled at a
// time.
void TForm_RedEyeCorrection::clearUndo()
{
    UndoImage = QImage();
    m_undoArea = QImage();
}

void TForm_RedEyeCorrection::aUndoExecute()
{
    if (!m_undoArea.isNull()) {
        {
            // The inner block ends the painter before redrawArea reads the photo's pixels.
            QPainter p(&Image);
            // Puts the old pixels back exactly, transparency included, instead of blending them
            // over the corrected ones.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(m_undoAt, m_undoArea);
        }
        Image1->redrawArea(QRect(m_undoAt, m_undoArea.size()));
        clearUndo();
        UpdateRedEyeActions();
        return;
    }
    if (UndoImage.isNull())
        return;
    // Undoes a reload together with the correction before it, as this copy was made without that
    // correction.
    Image = UndoImage;
    clearUndo();
    DrawView();
    UpdateRedEyeActions();
}

void TForm_RedEyeCorrection::aReloadFromFileExecute()
{
    if (SourceFile.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QImage loaded;
    // Override cursors are stacked, so the wait cursor has to be taken off before the exception
    // goes on, or it would stay after the failure.
    try {
        loaded = imaging::loadImageFile(SourceFile);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // The photo may have been turned or mirrored since its file was placed.
    loaded = doc::ApplyOrientation(loaded, m_sourceOrientation);
    // Every correction and the view work in the coordinates of the photo handed over; a file of
    // another size (edited elsewhere since) would be stretched into them, so it is refused.
    if (loaded.size() != Image.size()) {
        // The built-in sentence is used when the language texts have none for this number. Image
        // and the undo step are unchanged after the refusal.
        QString text = doc::LangText(10001, SourceFile);
        if (text.isEmpty())
            text = QStringLiteral("The file \"%1\" no longer has the size of the photo being edited; it was not "
                                  "reloaded.")
                       .arg(SourceFile);
        doc::LogError(QStringLiteral("URE.RFF.1"), text, true);
        return;
    }
    // A reload with no correction before it makes no undo step of its own and leaves an earlier
    // UndoImage in place.
    if (!m_undoArea.isNull()) {
        // The undo step keeps the whole photo as it was before the last correction.
        UndoImage = Image;
        {
            QPainter p(&UndoImage);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(m_undoAt, m_undoArea);
        }
        // aUndoExecute tries the small piece first, so leaving it here would paste old pixels into
        // the reloaded photo.
        m_undoArea = QImage();
    }
    // Converted as in CorrectPicture, so the view and the corrections go on with the same kind of
    // image.
    Image = imaging::toPremultiplied(loaded);
    DrawView();
    UpdateRedEyeActions();
}

void TForm_RedEyeCorrection::aOKExecute()
{
    accept();
}

void TForm_RedEyeCorrection::aCancelExecute()
{
    reject();
}

// OK, Cancel and closing the window all end here, so the cleanup runs for each. FormClose leaves
// Image alone, because CorrectPicture takes it after exec returns.
void TForm_RedEyeCorrection::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TForm_RedEyeCorrection::FormClose()
{
    // A timer still running would otherwise fire after closing and redraw or move a view that is
    // no longer shown.
    timerPokaz.stop();
    timerPrzesunPodglad.stop();
    clearUndo();
    hideSelection();
    Image1->clear();
}

// One dialog shared by all callers and built at the first call, which needs a running
// QApplication. It is never deleted, so no widget is destroyed after the application object at
// program end.
TForm_RedEyeCorrection &Form_RedEyeCorrection()
{
    static TForm_RedEyeCorrection *form = new TForm_RedEyeCorrection;
    return *form;
}

} // namespace zv::ed
