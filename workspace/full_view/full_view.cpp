/*
 * Shows one album sheet at a time in a frameless, screen-filling modal dialog with zoom, drag and
 * paging. The host renders the sheet into m_bitmap, m_model works out where and how large it
 * appears, and PaintSheet scales it into m_painted for display. Page commands only move the record
 * of the sheet data set; the hook installed in showEvent then loads and draws the sheet. Zoom
 * steps move and stretch the old picture at once and leave the costly rescaling to a timer. The
 * view actions are enabled again from the record position and the model after each such change.
 */
#include "workspace/full_view/full_view.h"

#include "document/album.h"
#include "document/lang_text.h"
#include "document/log.h"
#include "platform/core/error.h"
#include "platform/db/database.h"
#include "platform/imaging/drawing.h"
#include "workspace/common/busy_cursor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

namespace zv::ws {

namespace {

// Used both as the bar's height and as the depth of the strip at the top edge where the pointer
// brings the bar up.
constexpr int kToolbarHeight = 33;

} // namespace

TForm_FullView::TForm_FullView(FullViewHost &host, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Window), m_host(host)
{
    setObjectName(QStringLiteral("Form_FullView"));
    setModal(true);
    setWindowTitle(doc::LangTextOr(5000, "Full view"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    AdvPanel2 = new QWidget(this);
    AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
    // Without tracking, move events arrive only while a button is held, and hovering at the top
    // edge would not bring up the toolbar.
    AdvPanel2->setMouseTracking(true);
    AdvPanel2->installEventFilter(this);
    outer->addWidget(AdvPanel2);

    // Created before Image1, so it lies beneath the picture in the stacking order. Neither is in a
    // layout; placeImage positions both.
    Shape1 = new QWidget(AdvPanel2);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("background: #808080;"));
    Shape1->hide();
    Image1 = new QLabel(AdvPanel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);   // between a zoom step and the repaint the old picture stretches
    Image1->setMouseTracking(true);
    Image1->installEventFilter(this);

    // The toolbar and the progress bar are children of the dialog but stay out of its layout, so
    // they float over the panel and take no room from the sheet.
    AdvSmoothPanel1 = new QWidget(this);
    AdvSmoothPanel1->setObjectName(QStringLiteral("AdvSmoothPanel1"));
    AdvSmoothPanel1->setAutoFillBackground(true);
    AdvSmoothPanel1->setFixedHeight(kToolbarHeight);
    auto *bar = new QHBoxLayout(AdvSmoothPanel1);
    bar->setContentsMargins(4, 2, 4, 2);
    // A tool button follows its default action's text, shortcut and enabled state, so
    // UpdateViewActions needs to touch the actions only.
    const auto button = [&](QAction *a) {
        auto *b = new QToolButton(AdvSmoothPanel1);
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        bar->addWidget(b);
    };
    button(defineAction("aPageFirst", QStringLiteral("First page"), Qt::Key_Home, &TForm_FullView::aPageFirstExecute));
    button(defineAction("aPagePrevious", QStringLiteral("Previous page"), Qt::Key_PageUp,
                        &TForm_FullView::aPagePreviousExecute));
    button(defineAction("aPageNext", QStringLiteral("Next page"), Qt::Key_PageDown, &TForm_FullView::aPageNextExecute));
    button(defineAction("aPageLast", QStringLiteral("Last page"), Qt::Key_End, &TForm_FullView::aPageLastExecute));
    // The keypad modifier ties the zoom shortcuts to the numeric keypad's keys.
    button(defineAction("aZoomIn", QStringLiteral("Zoom in"), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus),
                        &TForm_FullView::aZoomInExecute));
    button(defineAction("aZoomOut", QStringLiteral("Zoom out"), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus),
                        &TForm_FullView::aZoomOutExecute));
    button(defineAction("aZoomFit", QStringLiteral("Zoom fit"), QKeySequence(Qt::KeypadModifier | Qt::Key_Slash),
                        &TForm_FullView::aZoomFitExecute));
    button(defineAction("aZoom100Proc", QStringLiteral("100%"), QKeySequence(Qt::KeypadModifier | Qt::Key_Asterisk),
                        &TForm_FullView::aZoom100ProcExecute));
    CurvyCombo1 = new QComboBox(AdvSmoothPanel1);
    CurvyCombo1->setObjectName(QStringLiteral("CurvyCombo1"));
    bar->addWidget(CurvyCombo1);
    // activated reports only a user's choice, so setting the index from code does not come back
    // here. List indexes start at 0 and record numbers at 1: the first entry selects record 1.
    connect(CurvyCombo1, &QComboBox::activated, this, [this](int index) {
        m_host.album().sqlArkusze().setRecNo(index + 1);
        UpdateViewActions();
        CurvyCombo1->clearFocus();   // the keys page the view again
        setFocus();
    });
    CheckBox1 = new QCheckBox(QStringLiteral("Show spine/indentation"), AdvSmoothPanel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    // Without focus, a click on the box does not take the keyboard away from the view.
    CheckBox1->setFocusPolicy(Qt::NoFocus);
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { PaintSheet(); });
    bar->addWidget(CheckBox1);
    bar->addStretch();
    // No slot is passed, so defineAction makes no connection and the action is wired to reject
    // below. setShortcuts then replaces the single key with Escape and F11.
    QAction *close = defineAction("aZamknij", QStringLiteral("Close preview"), Qt::Key_Escape, nullptr);
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_F11)});
    connect(close, &QAction::triggered, this, &QDialog::reject);
    button(close);
    AdvSmoothPanel1->hide();

    AdvSmoothProgressBar1 = new QProgressBar(this);
    AdvSmoothProgressBar1->setObjectName(QStringLiteral("AdvSmoothProgressBar1"));
    AdvSmoothProgressBar1->setFixedSize(300, 20);
    AdvSmoothProgressBar1->hide();

    // Each zoom step restarts this timer, so a run of quick steps ends in one smooth repaint, a
    // second after the last step.
    timerPokazArkusz.setSingleShot(true);
    timerPokazArkusz.setInterval(1000);
    connect(&timerPokazArkusz, &QTimer::timeout, this, [this] {
        const doc::BusyCursor busy(applicationBusyCursor());
        PaintSheet();
    });
    // Limits dragging to about 50 moves a second: mouse moves that arrive while the timer runs
    // only update m_currentPoint.
    timerPrzesunPodglad.setSingleShot(true);
    timerPrzesunPodglad.setInterval(20);
    connect(&timerPrzesunPodglad, &QTimer::timeout, this, [this] {
        // Both points are in Image1's own coordinates. Pressed at x = 100 and dragged to 130, the
        // pan is 30; once the picture has followed by 30, the same pointer reads 100 again, so
        // m_pressPoint needs no update.
        m_model.Pan(m_currentPoint - m_pressPoint);
        placeImage();
    });
}

TForm_FullView::~TForm_FullView() = default;

// The object name is the key that action() searches for. Adding the action to the dialog itself
// keeps its shortcut working while the toolbar, and the buttons on it, are hidden.
QAction *TForm_FullView::defineAction(const char *name, const QString &hint, QKeySequence key,
                                      void (TForm_FullView::*slot)())
{
    auto *a = new QAction(hint, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(hint);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    if (slot)
        connect(a, &QAction::triggered, this, slot);
    m_actions << a;
    return a;
}

// Returns null for an unknown name. UpdateViewActions uses the result unchecked, so the names
// there must match those given in the constructor.
QAction *TForm_FullView::action(const QString &name) const
{
    for (QAction *a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void TForm_FullView::showEvent(QShowEvent *event)
{
    // Maximised by hand: without a window manager the state alone does not size the window.
    if (QScreen *s = screen())
        setGeometry(s->availableGeometry());
    QDialog::showEvent(event);
    try {
        const doc::BusyCursor busy(applicationBusyCursor());
        m_bitmap = QImage();
        m_firstActivation = true;
        showToolbar(true);
        m_model.setUpperLimit(1.0f);
        // Set before the first sheet is drawn, so that later record moves lead to
        // sqlArkuszeAfterScroll.
        m_host.album().setSheetHook([this] { sqlArkuszeAfterScroll(); });
        FillPageList();
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UFV.FS.55"), e.message());
    }
    // The first sheet is drawn once the window stands at its final size.
    QTimer::singleShot(0, this, [this] { firstActivation(); });
}

void TForm_FullView::firstActivation()
{
    // The call is queued by showEvent, so the dialog may be closed by the time it runs. The flag,
    // cleared before the work starts, allows one run per showing.
    if (!m_firstActivation || !isVisible())
        return;
    try {
        m_firstActivation = false;
        AdvSmoothProgressBar1->move((width() - AdvSmoothProgressBar1->width()) / 2,
                                    (height() - AdvSmoothProgressBar1->height()) / 2);
        AdvSmoothProgressBar1->setValue(0);
        UpdateViewActions();
        sqlArkuszeAfterScroll();
        showToolbar(false);
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UFV.FA.74"), e.message());
    }
    UpdateViewActions();
}

// The entries must stay in record order, because the combo box handler turns index n into record n
// + 1. The list is cleared first since addItems appends.
void TForm_FullView::FillPageList()
{
    const int sheets = m_host.album().sqlArkusze().recordCount();
    CurvyCombo1->clear();
    CurvyCombo1->addItems(FullViewPageList(sheets, m_host.hasCover(), doc::LangTextOr(5001, "Cover"), doc::LangTextOr(5002, "Page %d of %d")));
}

// Loads and draws the current record's sheet. The order matters: rendering gives the model the
// sheet size, setPanel gives it the room, ZoomToFit derives the picture's rectangle from both, and
// PaintSheet scales to that rectangle.
void TForm_FullView::sqlArkuszeAfterScroll()
{
    doc::Album &album = m_host.album();
    db::DataSet &sheets = album.sqlArkusze();
    const int id = sheets.asInt(QStringLiteral("ID"));
    const doc::BusyCursor busy(applicationBusyCursor());
    const QSignalBlocker quiet(CurvyCombo1);
    CurvyCombo1->setCurrentIndex(sheets.recNo() - 1);
    Image1->clear();
    Shape1->hide();
    album.SelectSheetObjects(id);
    AdvSmoothProgressBar1->setValue(0);
    // Read after the sheet's objects are selected, so the count belongs to this sheet. With 10
    // objects the bar has 12 steps, one of which is taken below after the picture is placed.
    AdvSmoothProgressBar1->setMaximum(album.sqlObiekty().recordCount() + 2);
    AdvSmoothProgressBar1->show();
    AdvSmoothProgressBar1->raise();
    // Painted at once, because no ordinary paint event is handled while the rendering keeps this
    // thread busy.
    AdvSmoothProgressBar1->repaint();
    m_rendering = true;
    RenderSheetImage();
    m_rendering = false;
    // Keeps each side at two margins or more, so taking the margins off cannot leave a negative
    // size.
    m_model.setPanel(AdvPanel2->size().expandedTo(QSize(2 * FullViewModel::kMargin, 2 * FullViewModel::kMargin)));
    m_model.ZoomToFit();
    placeImage();
    StepProgress();
    PaintSheet();
    Shape1->setVisible(!m_bitmap.isNull());
    AdvSmoothProgressBar1->hide();
    AdvSmoothProgressBar1->setValue(0);
    album.RefreshBinDatasets(true, true);
    UpdateViewActions();
}

// Stops at the maximum, so surplus steps do no harm. The host receives this dialog in
// renderCurrentSheet, and repaint makes a step visible during that long call.
void TForm_FullView::StepProgress()
{
    AdvSmoothProgressBar1->setValue(std::min(AdvSmoothProgressBar1->value() + 1, AdvSmoothProgressBar1->maximum()));
    AdvSmoothProgressBar1->repaint();
}

void TForm_FullView::RenderSheetImage()
{
    // Lets go of the old picture before the new one is made, so the dialog does not hold two
    // full-size bitmaps at once.
    m_bitmap = QImage();
    m_bitmap = m_host.renderCurrentSheet(*this);
    const QSize sheet = m_host.currentSheetSize();
    m_model.setSheet(float(sheet.width()), float(sheet.height()));
    if (!m_bitmap.isNull() && m_host.dpi() > 0) {
        // QImage stores dots per metre, and an inch is 0.0254 m: 300 dpi gives 11811.02, rounded
        // to 11811.
        const int dpm = int(std::lround(m_host.dpi() / 0.0254));
        m_bitmap.setDotsPerMeterX(dpm);
        m_bitmap.setDotsPerMeterY(dpm);
    }
}

// Scales from the full m_bitmap each time, not from the last painted picture, so repeated zooming
// does not add up losses. The timer is stopped because this paint also serves any repaint still
// waiting.
void TForm_FullView::PaintSheet()
{
    timerPokazArkusz.stop();
    Image1->clear();
    m_painted = QImage();
    if (m_bitmap.isNull())
        return;
    // A failed paint (a picture too large for the machine) lowers the zoom and tries again,
    // down to the fit zoom, where it gives up.
    for (;;) {
        try {
            // Read again on each pass, since a lowered zoom limit changes the rectangle.
            const QRect r = m_model.image();
            if (r.width() <= 0 || r.height() <= 0)
                return;
            QImage painted = imaging::smoothScaled(m_bitmap, r.size());
            if (painted.isNull())
                throw Exception(QStringLiteral("Cannot paint the sheet at %1 x %2").arg(r.width()).arg(r.height()));
            // The overlay goes onto the scaled copy, so m_bitmap stays clean and toggling the
            // check box needs no new rendering. The painter lives only in this block and has
            // finished before the image is shared with m_painted.
            if (CheckBox1->isChecked()) {
                QPainter p(&painted);
                m_host.drawSpineOverlay(p, painted.width(), painted.height() + 20,
                                        m_host.album().sqlArkusze().asInt(QStringLiteral("KOLEJ")));
            }
            m_painted = painted;
            Image1->setPixmap(QPixmap::fromImage(m_painted));
            return;
        } catch (const Exception &e) {
            doc::LogError(QStringLiteral("UFV.PA.362"), e.message());
            // False means that the zoom cannot go lower, which ends the loop. Otherwise the
            // widgets take the smaller rectangle before the next attempt.
            if (!m_model.ReduceZoomLimit()) {
                doc::LogError(QStringLiteral("UFV.PA.363"), QStringLiteral("The sheet cannot be painted even at the fit zoom"));
                return;
            }
            placeImage();
        }
    }
}

// Copies the model's rectangles to the widgets without rescaling, so it is cheap enough for each
// drag or zoom step. Call it after any change to the model's zoom, pan or panel.
void TForm_FullView::placeImage()
{
    Image1->setGeometry(m_model.image());
    Shape1->setGeometry(m_model.frame());
    UpdateImageCursor();
}

void TForm_FullView::UpdateImageCursor()
{
    Image1->setCursor(m_model.moveCursor() ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

// Panel point (250, 130) with the picture's corner at (200, 100) gives (50, 30). Points left of or
// above the picture come out negative.
QPointF TForm_FullView::imagePoint(QPointF panelPoint) const
{
    return panelPoint - QPointF(m_model.image().topLeft());
}

void TForm_FullView::aZoomInExecute()
{
    const QRect r = m_model.image();
    if (r.isEmpty())
        return;
    // The buttons zoom about the panel's centre, expressed in picture coordinates. With a panel
    // 1000 wide and a picture 600 wide at left 200, x is 500 - 200 = 300, and the relative
    // position is 300 / 600 = 0.5.
    const QPointF anchor(m_model.panel().width() / 2.0 - r.left(), m_model.panel().height() / 2.0 - r.top());
    m_relative = QPointF(anchor.x() / r.width(), anchor.y() / r.height());
    m_model.ZoomBy(10, anchor, m_relative, QApplication::keyboardModifiers() & Qt::ControlModifier);
    placeImage();
    timerPokazArkusz.start();
    UpdateViewActions();
}

// Mirrors aZoomInExecute with a step of -10; the empty test guards the same divisions.
void TForm_FullView::aZoomOutExecute()
{
    const QRect r = m_model.image();
    if (r.isEmpty())
        return;
    const QPointF anchor(m_model.panel().width() / 2.0 - r.left(), m_model.panel().height() / 2.0 - r.top());
    m_relative = QPointF(anchor.x() / r.width(), anchor.y() / r.height());
    m_model.ZoomBy(-10, anchor, m_relative, QApplication::keyboardModifiers() & Qt::ControlModifier);
    placeImage();
    timerPokazArkusz.start();
    UpdateViewActions();
}

// Paints at once instead of waiting for the timer, as a single jump has no further steps to wait
// for.
void TForm_FullView::aZoomFitExecute()
{
    const doc::BusyCursor busy(applicationBusyCursor());
    m_model.ZoomToFit();
    placeImage();
    PaintSheet();
    UpdateViewActions();
}

void TForm_FullView::aZoom100ProcExecute()
{
    const doc::BusyCursor busy(applicationBusyCursor());
    // m_relative is the point last set by a mouse move over the picture or by a zoom button, as a
    // fraction of the picture's size.
    m_model.ZoomTo100(m_relative);
    placeImage();
    PaintSheet();
    UpdateViewActions();
}

// Does the waiting repaint now; with no zoom step pending it does nothing.
void TForm_FullView::flushRepaint()
{
    if (timerPokazArkusz.isActive())
        PaintSheet();
}

void TForm_FullView::aPageFirstExecute()
{
    m_host.album().sqlArkusze().first();
    UpdateViewActions();
}

void TForm_FullView::aPageLastExecute()
{
    m_host.album().sqlArkusze().last();
    UpdateViewActions();
}

void TForm_FullView::aPagePreviousExecute()
{
    m_host.album().sqlArkusze().prior();
    UpdateViewActions();
}

void TForm_FullView::aPageNextExecute()
{
    m_host.album().sqlArkusze().next();
    UpdateViewActions();
}

void TForm_FullView::UpdateViewActions()
{
    const db::DataSet &sheets = m_host.album().sqlArkusze();
    const int recNo = sheets.recNo();
    const int count = sheets.recordCount();
    // Record numbers start at 1: on record 1 of 5 only the forward actions are on, and with a
    // single sheet all four are off. 100% follows the zoom-in test, and fit the zoom-out test.
    action(QStringLiteral("aPageFirst"))->setEnabled(recNo > 1);
    action(QStringLiteral("aPagePrevious"))->setEnabled(recNo > 1);
    action(QStringLiteral("aPageLast"))->setEnabled(recNo < count);
    action(QStringLiteral("aPageNext"))->setEnabled(recNo < count);
    action(QStringLiteral("aZoomIn"))->setEnabled(m_model.canZoomIn());
    action(QStringLiteral("aZoom100Proc"))->setEnabled(m_model.canZoomIn());
    action(QStringLiteral("aZoomOut"))->setEnabled(m_model.canZoomOut());
    action(QStringLiteral("aZoomFit"))->setEnabled(m_model.canZoomOut());
}

void TForm_FullView::showToolbar(bool show)
{
    // The width is set by hand since no layout manages the bar.
    AdvSmoothPanel1->setGeometry(0, 0, width(), kToolbarHeight);
    AdvSmoothPanel1->setVisible(show);
    if (show)
        AdvSmoothPanel1->raise();
}

bool TForm_FullView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *me = static_cast<QMouseEvent *>(event);
            m_pressPoint = me->position().toPoint();
            m_currentPoint = m_pressPoint;
            return true;
        }
        case QEvent::MouseMove: {
            auto *me = static_cast<QMouseEvent *>(event);
            const QPointF p = me->position();
            const QRect r = m_model.image();
            // Remembers the pointer as a fraction of the picture, for the wheel and the 100% zoom:
            // (200, 150) on an 800 x 600 picture gives (0.25, 0.25).
            if (r.width() > 0 && r.height() > 0)
                m_relative = QPointF(p.x() / r.width(), p.y() / r.height());
            if (me->buttons() & (Qt::LeftButton | Qt::RightButton)) {
                m_currentPoint = p.toPoint();
                if (!timerPrzesunPodglad.isActive())
                    timerPrzesunPodglad.start();
            } else {
                // The bar stays up while no sheet is visible. The point is mapped to the dialog
                // because the picture's top may lie anywhere, even above the window's edge. During
                // a drag the bar is left as it is.
                showToolbar(!Shape1->isVisible() || int(Image1->mapTo(this, p).y()) <= kToolbarHeight);
            }
            return true;
        }
        case QEvent::Wheel: {
            auto *we = static_cast<QWheelEvent *>(event);
            const QPoint delta = we->angleDelta();
            // A horizontal wheel reports its turn in x only. Just the sign is used, so a turn of
            // 240 zooms by the same single step as one of 120.
            const int d = delta.y() != 0 ? delta.y() : delta.x();
            if (d == 0)
                return true;
            m_model.ZoomBy(d > 0 ? 10 : -10, we->position(), m_relative, we->modifiers() & Qt::ControlModifier);
            placeImage();
            timerPokazArkusz.start();
            UpdateViewActions();
            return true;
        }
        default:
            break;
        }
    } else if (watched == AdvPanel2 && event->type() == QEvent::MouseMove) {
        auto *me = static_cast<QMouseEvent *>(event);
        // No mapping is needed here: the panel fills the dialog without margins, so both have the
        // same y.
        showToolbar(!Shape1->isVisible() || int(me->position().y()) <= kToolbarHeight);
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_FullView::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    AdvSmoothPanel1->setGeometry(0, 0, width(), kToolbarHeight);
    // Before the first sheet is rendered there is nothing to fit. Comparing with the model's panel
    // skips events that leave the size unchanged; a real change drops the current zoom and fits
    // the sheet again.
    if (!m_bitmap.isNull() && AdvPanel2->size() != m_model.panel()) {
        m_model.setPanel(AdvPanel2->size());
        m_model.ZoomToFit();
        placeImage();
        PaintSheet();
        UpdateViewActions();
    }
}

// Escape, F11 and the close button come through here by way of reject. The timers stop first so
// that none fires on a closed view, and the pictures are released because the dialog object can
// outlive its closing.
void TForm_FullView::done(int result)
{
    try {
        timerPokazArkusz.stop();
        timerPrzesunPodglad.stop();
        Image1->clear();
        m_bitmap = QImage();
        m_painted = QImage();
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UFV.FC.89"), e.message());
    }
    QDialog::done(result);
}

} // namespace zv::ws
