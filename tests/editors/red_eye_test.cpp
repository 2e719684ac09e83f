/*
 * Checks red-eye correction in two layers: first the zoom, selection and colour rules on plain
 * values, then the dialog itself, driven by mouse and wheel events sent straight to its widgets.
 * The dialog tests share a fixture that writes a JPEG with two red disks as eyes, loads it, and
 * collects warning texts in a list. A correction needs a selection first, so the tests drag a
 * square around an eye and then run a method. Results are judged by how far red exceeds the other
 * channels, and untouched places are compared pixel by pixel.
 */
#include "editors/form_red_eye.h"
#include "document/object_operations.h"
#include "editors/red_eye_model.h"
#include "document/log.h"
#include "platform/imaging/drawing.h"
#include "tests/editors/photo_fixtures.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using namespace zv;
using namespace zv::ed;

TEST(RedEyeModel, FitAndZoomStayWithinTheFittedViewAndTwoToOne)
{
    RedEyeView v;
    v.setPanel(QSize(808, 608));
    v.setPhoto(QSize(4000, 2000));
    v.FitView();
    // The fit leaves 4 pixels at each edge, so 800 by 600 remain: 800 / 4000 = 0.2 is less than
    // 600 / 2000 = 0.3 and wins. The resulting 800 by 400 is centred, which puts the top at (608 -
    // 400) / 2 = 104.
    EXPECT_FLOAT_EQ(v.zoom(), 0.2f);
    EXPECT_FLOAT_EQ(v.minZoom(), 0.2f);
    EXPECT_EQ(v.view(), QRect(4, 104, 800, 400));

    v.Zoom(false, false, QPoint(400, 200)); // out: stops at the fit
    EXPECT_FLOAT_EQ(v.zoom(), 0.2f);
    EXPECT_EQ(v.view(), QRect(4, 104, 800, 400));
    v.Zoom(true, false, QPoint(400, 200));
    EXPECT_FLOAT_EQ(v.zoom(), 0.22f);
    v.Zoom(true, true, QPoint(0, 0)); // Ctrl: 20 %
    EXPECT_FLOAT_EQ(v.zoom(), 0.22f * 1.2f);
    // About a dozen steps of 20 % lead from 0.264 to 2, so sixty run well into the upper limit.
    for (int i = 0; i < 60; ++i)
        v.Zoom(true, true, QPoint(10, 10));
    EXPECT_FLOAT_EQ(v.zoom(), 2.0f);
    EXPECT_EQ(v.view().size(), QSize(8000, 4000));
    // Larger than the panel: no gap wider than the margin at any edge.
    EXPECT_LE(v.view().left(), 8);
    // QRect::right() is left + width - 1, hence the + 1 to get the real edge.
    EXPECT_GE(v.view().right() + 1, 808 - 8);

    // The photo point under the mouse stays there.
    v.FitView();
    v.Zoom(true, true, QPoint(200, 100)); // photo point (1000, 500)
    const QRect r = v.view();
    // The mouse position is relative to the view, which began at x = 4, so the mouse is at 204 in
    // the panel. Only x is checked, since the view is still lower than the panel and its vertical
    // place comes from centring.
    EXPECT_NEAR((4 + 200 - r.left()) / v.zoom(), 1000, 6);

    // Panning moves the view by the drag and reports how far it actually went.
    // 960 x 480 now: wider than the panel, lower than it, so centred vertically.
    const QPoint moved = v.Pan(QPoint(-30, 5000));
    // The return value is the movement that took place, not the one asked for: the centred axis
    // does not move at all.
    EXPECT_EQ(moved, QPoint(-30, 0));
    EXPECT_EQ(v.view().top(), (608 - 480) / 2);
    v.Pan(QPoint(5000, 0)); // the left edge pulled back to the margin
    EXPECT_EQ(v.view().left(), 8);
}

TEST(RedEyeModel, SelectionRules)
{
    // A drag up or to the left gives negative sizes; the corner moves by them and the sizes turn
    // positive, 100 - 20 = 80.
    EXPECT_EQ(NormalizeSelection({100, 80, -20, -10}), (Selection{80, 70, 20, 10}));
    EXPECT_FALSE(SelectionStays({0, 0, 5, 40}));
    EXPECT_FALSE(SelectionStays({0, 0, 40, 5}));
    EXPECT_TRUE(SelectionStays({0, 0, 6, 6}));

    const QRect view(10, 20, 300, 200);
    // The view ends at x = 310 and y = 220, so a 40 by 30 selection can start at 270, 190 at the
    // latest.
    EXPECT_EQ(ClampMovedSelection({290, 210, 40, 30}, view), (Selection{270, 190, 40, 30}));
    EXPECT_EQ(ClampMovedSelection({0, 0, 40, 30}, view), (Selection{10, 20, 40, 30}));
    // A handle past the left or top edge: that edge on the view's, with the size before the move.
    EXPECT_EQ(ResizeSelection({30, 40, 50, 60}, 1, QPoint(-40, -30), view), (Selection{10, 20, 50, 60}));
    // A far edge is limited through the size: from x = 30 to the view's end at 310 there is room
    // for 280. Side handles ignore the other axis, so the 99 in each of the next two cases has no
    // effect.
    EXPECT_EQ(ResizeSelection({30, 40, 50, 60}, 5, QPoint(500, 10), view), (Selection{30, 40, 280, 70}));
    EXPECT_EQ(ResizeSelection({30, 40, 50, 60}, 8, QPoint(5, 99), view), (Selection{35, 40, 45, 60}));
    EXPECT_EQ(ResizeSelection({30, 40, 50, 60}, 6, QPoint(99, 7), view), (Selection{30, 40, 50, 67}));

    // Places run clockwise from the top left, in the order of the handle numbers but counted from
    // 0. The middles lie halfway between the corner places: (97 + 119) / 2 = 108 and (47 + 59) / 2
    // = 53.
    const auto h = HandlePlaces({100, 50, 21, 11});
    EXPECT_EQ(h[0], QPoint(97, 47));
    EXPECT_EQ(h[1], QPoint(108, 47));
    EXPECT_EQ(h[2], QPoint(119, 47));
    EXPECT_EQ(h[3], QPoint(119, 53));
    EXPECT_EQ(h[4], QPoint(119, 59));
    EXPECT_EQ(h[5], QPoint(108, 59));
    EXPECT_EQ(h[6], QPoint(97, 59));
    EXPECT_EQ(h[7], QPoint(97, 53));

    const QSize panel(800, 600), tool(150, 80);
    // The tool panel goes 8 pixels below the selection, 100 + 50 + 8 = 158. Near the right edge it
    // is held 4 pixels inside, 800 - 150 - 4 = 646, and without room below it goes above, 480 - 80
    // - 8 = 392.
    EXPECT_EQ(ToolPanelPlace({100, 100, 50, 50}, tool, panel), QPoint(100, 158));
    EXPECT_EQ(ToolPanelPlace({700, 100, 50, 50}, tool, panel), QPoint(646, 158));
    EXPECT_EQ(ToolPanelPlace({100, 480, 50, 50}, tool, panel), QPoint(100, 392));
    EXPECT_EQ(ToolPanelPlace({0, 0, 50, 580}, tool, panel), QPoint(4, 4)); // above it, held at 4

    RedEyeView v;
    v.setPanel(QSize(408, 408));
    v.setPhoto(QSize(800, 800));
    v.FitView(); // zoom 0.5 at (4, 4)
    const imaging::RedEyeArea a = v.SelectionToPhoto(QRect(14, 24, 20, 10));
    // Less the view's offset of 4, the rectangle ends at (30, 30), which is (60, 60) in the photo
    // at zoom 0.5. The start is taken one view pixel further in: (14 + 1 - 4) / 0.5 = 22, and 42
    // in the same way.
    EXPECT_EQ(a, (imaging::RedEyeArea{22, 42, 60, 60}));
}

TEST(RedEyeModel, MethodOneWithACircleChangesOnlyTheCentredCircle)
{
    QImage photo(200, 100, QImage::Format_ARGB32_Premultiplied);
    photo.fill(qRgb(200, 50, 50));
    RedEyeColorBalance(photo, 20, 10, 180, 90, RedEyeShape::Circle); // 160 x 80: circle of 80 at x 60..140
    EXPECT_LT(qRed(photo.pixel(100, 50)), 200);
    EXPECT_EQ(qGreen(photo.pixel(100, 50)), 50);
    EXPECT_EQ(photo.pixel(30, 50), qRgb(200, 50, 50)); // inside the area, outside the circle
    EXPECT_EQ(photo.pixel(100, 5), qRgb(200, 50, 50));
    QImage rect(200, 100, QImage::Format_ARGB32_Premultiplied);
    rect.fill(qRgb(200, 50, 50));
    RedEyeColorBalance(rect, 20, 10, 180, 90, RedEyeShape::Rectangle);
    // One pixel inside the corner, where a circle would not reach; the next check is one pixel
    // outside the left edge.
    EXPECT_LT(qRed(rect.pixel(21, 11)), 200);
    EXPECT_EQ(rect.pixel(19, 50), qRgb(200, 50, 50));
}

namespace {

// Sends the event synchronously, so the widget has handled it by the time this returns. The
// position is local to the widget, and the global one is worked out at each call, which matters
// when the widget moves during a drag.
void mouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void drag(QWidget *w, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
{
    mouse(w, QEvent::MouseButtonPress, from, button, button);
    // Qt reports a move with no causing button but with the held ones in the button set; on
    // release the set is empty. The halfway step gives the widget a move before the final one.
    mouse(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
    mouse(w, QEvent::MouseMove, to, Qt::NoButton, button);
    mouse(w, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

// Red above the mean of green and blue. The painted eyes have 216 - (24 + 32) / 2 = 188 and the
// skin 64, so a threshold of 100 tells them apart even after JPEG compression.
int redExcess(QRgb c)
{
    return qRed(c) - (qGreen(c) + qBlue(c)) / 2;
}

struct RedEyeDialog : ::testing::Test {
    static constexpr int kRadius = 40;
    RedEyeDialog()
        : dir(test::newTempFolder("redeye")),
          source(test::writeRedEyePhoto(dir, "face.jpg", QSize(1200, 900), eye1, eye2, kRadius)),
          photo(test::loadPhoto(source))
    {
        doc::ErrorLog::setWarningBox([this](const QString &, const QString &text) { warnings << text; });
    }
    ~RedEyeDialog() override
    {
        // The box set in the constructor captures this fixture and is not owned by it, so it has
        // to be replaced before the fixture goes away.
        doc::ErrorLog::setWarningBox({});
        if (form.isVisible())
            form.aCancelExecute();
    }
    void show()
    {
        // The copy gives the form pixels of its own, so the photo kept here stays the uncorrected
        // reference.
        form.setImage(imaging::toPremultiplied(photo).copy());
        form.setSourceFile(source);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // The view point of a photo point.
    QPoint inView(QPoint p) const
    {
        const float z = form.viewState().zoom();
        return QPoint(int(p.x() * z), int(p.y() * z));
    }
    // Marks a square around an eye by dragging on the view.
    void selectAround(QPoint eye, int half)
    {
        drag(form.view(), inView(eye - QPoint(half, half)), inView(eye + QPoint(half, half)));
    }

    // Members are initialised in this order, whatever the constructor's list says: the eyes and
    // the folder must come before the source file that uses them, and the source before the photo
    // read from it.
    const QPoint eye1{400, 400};
    const QPoint eye2{800, 400};
    QString dir;
    QString source;
    QImage photo;
    QStringList warnings;
    TForm_RedEyeCorrection form;
};

} // namespace

TEST_F(RedEyeDialog, ASelectionAndMethodTwoTakeTheRedOutOfOneEyeOnly)
{
    show();
    EXPECT_FLOAT_EQ(form.viewState().zoom(), form.viewState().minZoom());
    EXPECT_FALSE(form.undoAction()->isEnabled());
    EXPECT_TRUE(form.reloadAction()->isEnabled());
    selectAround(eye1, kRadius + 10);
    ASSERT_TRUE(form.selectionVisible());
    EXPECT_TRUE(form.toolPanel()->isVisible());
    EXPECT_TRUE(form.method2Action()->isEnabled());

    form.aMethod2Execute();
    const QImage &out = form.image();
    // Makes sure the eye was red to begin with; otherwise the next check would prove nothing.
    EXPECT_GT(redExcess(photo.pixel(eye1)), 100);
    EXPECT_LT(redExcess(out.pixel(eye1)), 10);
    // The form holds premultiplied pixels, so the reference is converted the same way before an
    // exact comparison.
    EXPECT_EQ(out.pixel(eye2), imaging::toPremultiplied(photo).pixel(eye2));
    EXPECT_EQ(out.pixel(100, 100), imaging::toPremultiplied(photo).pixel(100, 100));
    EXPECT_TRUE(form.undoAction()->isEnabled());

    // The view shows the corrected eye: its scaled copy was made again over the area only.
    const QImage view = form.viewPicture();
    ASSERT_FALSE(view.isNull());
    // The whole corrected photo scaled in one go serves as the reference. Scaling only a part may
    // differ slightly from it, hence the tolerance of 6 below.
    const QImage fresh = imaging::smoothScaled(out, view.size());
    const QPoint eyeInView = inView(eye1);
    EXPECT_LT(redExcess(view.pixel(eyeInView)), 15);
    for (const QPoint &p : {eyeInView, inView(eye2), QPoint(5, 5)})
        EXPECT_NEAR(qRed(view.pixel(p)), qRed(fresh.pixel(p)), 6) << p.x() << "," << p.y();
}

TEST_F(RedEyeDialog, TinySelectionsVanishAndOnlyTheCircleEnablesMethodTwo)
{
    show();
    // The height of 30 does not help: both sides need at least 6 pixels, as the 6 by 6 drag below
    // shows.
    drag(form.view(), QPoint(50, 50), QPoint(55, 80)); // 5 wide
    EXPECT_FALSE(form.selectionVisible());
    EXPECT_FALSE(form.toolPanel()->isVisible());
    drag(form.view(), QPoint(50, 50), QPoint(56, 56));
    EXPECT_TRUE(form.selectionVisible());
    form.setShape(RedEyeShape::Ellipse);
    EXPECT_FALSE(form.method2Action()->isEnabled());
    form.setShape(RedEyeShape::Rectangle);
    EXPECT_FALSE(form.method2Action()->isEnabled());
    form.setShape(RedEyeShape::Circle);
    EXPECT_TRUE(form.method2Action()->isEnabled());
}

TEST_F(RedEyeDialog, TwoCorrectionsThenUndoReturnToTheFirstAndOnlyOnce)
{
    show();
    selectAround(eye1, kRadius + 10);
    form.aMethod1Execute();
    // QImage shares its pixels until one side writes, so this keeps the state after the first
    // correction while the form goes on editing.
    const QImage afterFirst = form.image();
    EXPECT_LT(redExcess(afterFirst.pixel(eye1)), redExcess(photo.pixel(eye1)));
    form.setShape(RedEyeShape::Rectangle);
    selectAround(eye2, kRadius + 10);
    form.aMethod1Execute();
    EXPECT_LT(redExcess(form.image().pixel(eye2)), redExcess(photo.pixel(eye2)));

    form.aUndoExecute();
    EXPECT_EQ(form.image(), afterFirst);
    EXPECT_FALSE(form.undoAction()->isEnabled());
    // There is a single undo step and it is used up, so another call must leave the picture as it
    // is.
    form.aUndoExecute();
    EXPECT_EQ(form.image(), afterFirst);
}

TEST_F(RedEyeDialog, MovingTheSelectionStopsAtTheViewsEdge)
{
    show();
    drag(form.view(), QPoint(20, 20), QPoint(80, 70));
    ASSERT_TRUE(form.selectionVisible());
    const Selection before = form.selection();
    // The points are local to the selection's own widget. Even the halfway move lies far beyond
    // the view's corner, so the selection must stop there with its size unchanged.
    drag(form.selectionShape(), QPoint(10, 10), QPoint(-500, -500));
    const QRect view = form.viewState().view();
    EXPECT_EQ(form.selection(), (Selection{view.left(), view.top(), before.width, before.height}));
}

TEST_F(RedEyeDialog, TheWheelZoomsAboutTheMouseAndDropsTheSelection)
{
    show();
    drag(form.view(), QPoint(20, 20), QPoint(80, 70));
    const float fitted = form.viewState().zoom();
    const QRect before = form.viewState().view();
    const QPoint at = inView(eye1);
    // An angle delta of 120 is one notch of an ordinary wheel; without Ctrl it zooms by 10 %.
    QWheelEvent wheel(QPointF(at), form.view()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.view(), &wheel);
    EXPECT_FALSE(form.selectionVisible());
    EXPECT_FLOAT_EQ(form.viewState().zoom(), fitted * 1.1f);
    EXPECT_TRUE(form.redrawTimer().isActive());
    EXPECT_EQ(form.view()->geometry(), form.viewState().view());
    // The photo now overflows the panel vertically only: the eye's row stays under the mouse,
    // while the narrower width is centred.
    const QRect v = form.viewState().view();
    ASSERT_GT(v.height(), form.viewPanel()->height());
    // before.top() + at.y() is the mouse's row in the panel. Less the new top and divided by the
    // new zoom, it must again give the eye's row in the photo.
    EXPECT_NEAR((before.top() + at.y() - v.top()) / form.viewState().zoom(), eye1.y(), 2);
    EXPECT_EQ(v.left(), (form.viewPanel()->width() - v.width()) / 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.redrawTimer().isActive(); }, 5000));
}

TEST_F(RedEyeDialog, ReloadIsRefusedForAFileOfAnotherSizeAndRestoresOneOfTheSame)
{
    show();
    selectAround(eye1, kRadius + 10);
    form.aMethod2Execute();
    const QImage afterFirst = form.image();
    selectAround(eye2, kRadius + 10);
    form.aMethod1Execute();
    const QImage corrected = form.image();
    // The two states have to differ, or the undo check at the end could not tell which one came
    // back.
    ASSERT_NE(corrected, afterFirst);

    // The file changed elsewhere to another size: refused with a message, the edits kept.
    const QString other = test::writeRedEyePhoto(dir, "face.jpg", QSize(600, 450), QPoint(200, 200),
                                                 QPoint(400, 200), 20);
    // The same folder and name give the same path, so the file the form remembers has been
    // overwritten.
    ASSERT_EQ(other, source);
    form.aReloadFromFileExecute();
    EXPECT_EQ(form.image(), corrected);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(source));

    // The same size: the photo as the file holds it; the undo step is kept and still returns to
    // the whole photo before the last correction.
    test::writeRedEyePhoto(dir, "face.jpg", QSize(1200, 900), eye1, eye2, kRadius);
    form.aReloadFromFileExecute();
    EXPECT_EQ(form.image(), imaging::toPremultiplied(test::loadPhoto(source)));
    EXPECT_GT(redExcess(form.image().pixel(eye1)), 100);
    ASSERT_TRUE(form.undoAction()->isEnabled());
    // With the file gone, the undo can only come from what the form holds in memory.
    QFile::remove(source);
    form.aUndoExecute();
    EXPECT_EQ(form.image(), afterFirst);
    EXPECT_FALSE(form.reloadAction()->isEnabled()); // the file is gone
}

TEST_F(RedEyeDialog, AReloadTurnsTheFileAsThePhotoWasTurned)
{
    // The editor's photo was turned right since its file was placed.
    const QImage turned = doc::RotateFlipImage(photo, QStringLiteral("PRAWO"));
    form.setImage(imaging::toPremultiplied(turned).copy());
    form.setSourceFile(source);
    form.setSourceOrientation(QStringLiteral("PRAWO"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // A turn to the right takes (x, y) to (height - y, x), so the eye at (400, 400) is now at
    // (500, 400) in a photo of 900 by 1200.
    selectAround(QPoint(900 - eye1.y(), eye1.x()), kRadius + 10);
    form.aMethod2Execute();
    ASSERT_NE(form.image(), imaging::toPremultiplied(turned));
    form.aReloadFromFileExecute();
    // The file is still 1200 by 900. It has to be turned before its size is compared, or the
    // reload would be refused with a warning.
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(form.image(), imaging::toPremultiplied(turned));
}

TEST_F(RedEyeDialog, TheEntryPointHandsTheCorrectedCopyBackOnOkAndNothingOnCancel)
{
    QImage picture = photo;
    // CorrectPicture returns only after the dialog is closed, so the user's steps are queued
    // beforehand and run from its event loop, when the form is already shown and can take the
    // mouse.
    QTimer::singleShot(0, &form, [this] {
        selectAround(eye1, kRadius + 10);
        form.aMethod2Execute();
        form.aCancelExecute();
    });
    EXPECT_FALSE(form.CorrectPicture(picture, source));
    EXPECT_EQ(picture, photo);

    QTimer::singleShot(0, &form, [this] {
        selectAround(eye1, kRadius + 10);
        form.aMethod2Execute();
        form.aOKExecute();
    });
    EXPECT_TRUE(form.CorrectPicture(picture, source));
    EXPECT_LT(redExcess(picture.pixel(eye1)), 10);
    // The second eye was not selected and stays red, so the picture handed back carries just the
    // one correction.
    EXPECT_GT(redExcess(picture.pixel(eye2)), 100);
}
