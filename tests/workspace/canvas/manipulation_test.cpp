/*
 * Checks the geometry of hit testing, dragging, resizing, rotating and stacking through direct
 * calls on hand-built records, without a widget. A stored pixel counts 0.3 canvas units, so many
 * expected values are a distance divided by 0.3 with the fraction dropped. The handle points are
 * tested first and then serve as the yardstick for whether an anchor or centre stayed in place.
 * Move tests carry the accumulator and the last mouse point from call to call, so the order of the
 * steps within them matters.
 */
#include "workspace/canvas/manipulation.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zv;
using namespace zv::ws;

namespace {

doc::TObj object(int x, int y, int w, int h, int obrot = 0, const QString &typ = "KLIPART", int id = 1)
{
    doc::TObj o;
    o.ID = id;
    // With the default ID of 1 this gives 1001, the hit code that the mouse mode test uses for the
    // object's own body.
    o.ListId = id + 1000;
    o.TYP = typ;
    o.POZX = x;
    o.POZY = y;
    o.SZER = w;
    o.WYS = h;
    o.OBROT = obrot;
    // The share of the width in width plus height, so 1000 x 500 gives 2/3 and not 2.
    o.Aspect = doc::TObj::aspectOf(w, h);
    return o;
}

CanvasView view()
{
    CanvasView v;
    v.PageWidth = 1800;
    v.PageHeight = 900;
    v.ClientWidth = 800;
    v.ClientHeight = 600;
    // Comes after the four sizes, since the viewport and scales that windowPoint() reads are
    // fitted to them.
    v.FitViewport(0, 0);
    return v;
}

// The window point of a point in canvas units (the middle of its window pixel).
QPoint windowPoint(const CanvasView &v, double cx, double cy)
{
    return {int(v.Viewport.x() + cx * v.ScaleX + 0.5), int(v.ViewportTop() + cy * v.ScaleY + 0.5)};
}

void expectNear(doc::PointF a, doc::PointF b, float tol = 0.01f)
{
    EXPECT_NEAR(a.X, b.X, tol);
    EXPECT_NEAR(a.Y, b.Y, tol);
}

} // namespace

TEST(HandlePointsTest, PointsOfAnUnturnedAndATurnedObject)
{
    // Stored (100, 200) is canvas (30, 60), and 1000 x 500 becomes 300 x 150, which puts the
    // centre at (180, 135). Point 0 is the centre, 1 to 8 run clockwise from the top-left corner,
    // and 9 is the rotate handle, 30 units inside the right edge.
    const HandlePoints hp = ComputeHandlePoints(object(100, 200, 1000, 500), 1, 1);
    expectNear(hp.P[0], {180, 135});
    expectNear(hp.P[1], {30, 60});
    expectNear(hp.P[2], {180, 60});
    expectNear(hp.P[3], {330, 60});
    expectNear(hp.P[4], {330, 135});
    expectNear(hp.P[5], {330, 210});
    expectNear(hp.P[6], {180, 210});
    expectNear(hp.P[7], {30, 210});
    expectNear(hp.P[8], {30, 135});
    expectNear(hp.P[9], {300, 135});
    expectNear(hp.Swap, {51, 81});

    // Turned by 90 degrees clockwise on screen about the centre; the centre stays.
    const HandlePoints t = ComputeHandlePoints(object(100, 200, 1000, 500, 90), 1, 1);
    expectNear(t.P[0], {180, 135});
    expectNear(t.P[1], {255, -15}, 0.05f);
    expectNear(t.P[9], {180, 255}, 0.05f);
}

TEST(HandleHitTest, HitBoxesReachEightPixelsBeforeAndTwoAfterAHandle)
{
    doc::TObj o = object(100, 200, 1000, 500);
    const HandlePoints hp = ComputeHandlePoints(o, 1, 1);
    struct Row {
        float x, y;
        int hit;
    };
    // The limits themselves are outside: for the handle at x = 30, both 22 and 32 miss, while 22.5
    // and 31.9 hit. A hit returns 400 plus the handle's index; the centre, index 0, is no handle.
    const Row rows[] = {
        {30, 60, 401},   {22.5f, 52.5f, 401}, {22, 60, 0},   {32, 60, 0},     {31.9f, 61.9f, 401},
        {330, 210, 405}, {300, 135, 409},     {180, 60, 402}, {30, 135, 408}, {180, 135, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        EXPECT_EQ(HitTestHandles(o, hp, {r.x, r.y}, true, false), r.hit);
    }
    // Handles off: none; a fixed kind: none.
    EXPECT_EQ(HitTestHandles(o, hp, {30, 60}, false, false), 0);
    doc::TObj fixed = object(100, 200, 1000, 500, 0, "XFOTKA");
    EXPECT_EQ(HitTestHandles(fixed, hp, {30, 60}, true, false), 0);

    // The low-resolution icon in the middle, the swap icon near the top-left corner.
    o.Quality = 2;
    EXPECT_EQ(HitTestHandles(o, hp, {185, 140}, true, false), hitLowRes2);
    o.Quality = 0;
    // The same point is asked twice, so only the last argument decides whether the swap icon
    // answers.
    EXPECT_EQ(HitTestHandles(o, hp, {45, 75}, true, true), hitSwapIcon);
    EXPECT_EQ(HitTestHandles(o, hp, {45, 75}, true, false), 0);
}

TEST(MouseModeTest, ModesAnchorsAndCursors)
{
    doc::TObj o = object(0, 0, 100, 100);
    struct Row {
        int obrot, hit, mode, anchor, cursor;
    };
    // Handle codes give the mode as code minus 400, and the anchor is the handle four places
    // round: 1 with 5, 4 with 8. The cursor follows the turn, so handle 1 shows the diagonal arrow
    // at 0 degrees, the vertical one at 45 and the other diagonal at 90. Code 1002 belongs to
    // another record and selects no mode.
    const Row rows[] = {
        {0, 1001, 10, 0, curMove}, {0, 411, 11, 0, curDefault}, {0, 409, 9, 0, curRotate},
        {0, 401, 1, 5, curSizeNWSE}, {0, 402, 2, 6, curSizeNS},  {0, 403, 3, 7, curSizeNESW},
        {0, 404, 4, 8, curSizeWE},   {0, 405, 5, 1, curSizeNWSE}, {0, 408, 8, 4, curSizeWE},
        {45, 401, 1, 5, curSizeNS},  {90, 401, 1, 5, curSizeNESW}, {0, 0, 0, 0, curDefault},
        {0, 1002, 0, 0, curDefault},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << "obrot " << r.obrot << " hit " << r.hit);
        o.OBROT = r.obrot;
        const MouseModeChoice c = ChooseMouseMode(&o, r.hit);
        EXPECT_EQ(c.Mode, r.mode);
        EXPECT_EQ(c.Anchor, r.anchor);
        EXPECT_EQ(c.Cursor, r.cursor);
    }
    // A fixed photo window is selected but never moved; no selection, no mode.
    const doc::TObj fixed = object(0, 0, 100, 100, 0, "XFOTKA");
    EXPECT_EQ(ChooseMouseMode(&fixed, 1001).Mode, mmNone);
    EXPECT_EQ(ChooseMouseMode(nullptr, 1001).Mode, mmNone);
    // A record without area gets no mode either.
    const doc::TObj empty = object(0, 0, 0, 100);
    EXPECT_EQ(ChooseMouseMode(&empty, 1001).Mode, mmNone);
}

TEST(ObjectHitTest, TheTopMostTurnedRectangleWins)
{
    // List order is drawing order. In canvas units the first object covers 0 to 300 both ways and
    // the second 180 to 480, so they share (250, 250). The third, 900 x 90 about (750, 645),
    // stands upright after its turn and covers x 705 to 795 and y 195 to 1095.
    CanvasScene scene;
    scene.SceneObjects.push_back(std::make_unique<doc::TObj>(object(0, 0, 1000, 1000, 0, "FOTKA", 1)));
    scene.SceneObjects.push_back(std::make_unique<doc::TObj>(object(600, 600, 1000, 1000, 0, "TEKST", 2)));
    scene.SceneObjects.push_back(std::make_unique<doc::TObj>(object(1000, 2000, 3000, 300, 90, "KLIPART", 3)));
    scene.SceneObjects.push_back(std::make_unique<doc::TObj>(object(2000, 2000, 0, 0, 0, "KLIPART", 4)));
    const CanvasView v = view();
    auto hit = [&](double cx, double cy, const QString &kind = QString(), bool contains = false) {
        const QPoint w = windowPoint(v, cx, cy);
        const doc::TObj *o = HitTestObjects(scene, v, w.x(), w.y(), kind, contains);
        return o ? o->ID : 0;
    };
    EXPECT_EQ(hit(100, 100), 1);
    EXPECT_EQ(hit(250, 250), 2);          // both hold it: the one drawn last
    EXPECT_EQ(hit(250, 250, "FOTKA"), 1); // only photos take part
    // With contains set, part of the kind's name is enough; without it the whole name must match.
    EXPECT_EQ(hit(250, 250, "OTK", true), 1);
    EXPECT_EQ(hit(250, 250, "OTK", false), 0);
    // The thin strip turned upright: its unturned ends are empty, its turned body is not.
    EXPECT_EQ(hit(400, 645), 0);
    EXPECT_EQ(hit(750, 300), 3);
    EXPECT_EQ(hit(600, 600), 0); // the record without area never answers
}

TEST(MoveTest, CtrlLocksToTheLongerAxisOfTheWholeTravel)
{
    doc::TObj o = object(1000, 1000, 500, 500);
    DragRect acc{1000, 1000, 500, 500};
    const QPoint press(100, 100);
    QPoint last = press;
    const GridLayout noGrid;
    // Travel is 10 across and 3 down, so x wins: 10 / 0.3 adds 33 stored pixels. The last point
    // keeps the press point's y, so that the suppressed 3 units are not lost or counted twice
    // later.
    MoveSelected(o, acc, {110, 103}, press, last, {true, false}, false, noGrid);
    EXPECT_EQ(o.POZX, 1033);
    EXPECT_EQ(o.POZY, 1000);
    EXPECT_EQ(last, QPoint(110, 100));
    // Back past the diagonal: vertical only, the x travel undone.
    MoveSelected(o, acc, {112, 120}, press, last, {true, false}, false, noGrid);
    EXPECT_EQ(o.POZX, 999);
    EXPECT_EQ(o.POZY, 1066);
    // Without Ctrl both axes follow.
    MoveSelected(o, acc, {130, 125}, press, last, {}, false, noGrid);
    EXPECT_EQ(o.POZX, 1099);
    EXPECT_EQ(o.POZY, 1082);
}

TEST(MoveTest, ShiftSuspendsTheSnapAndTheAccumulatorCarriesOn)
{
    GridSettings s;
    s.DensityX = 10;
    s.DensityY = 10;
    const GridLayout grid = BuildGridLayout(s, 300, 300, 0); // cells of 30 canvas units
    doc::TObj o = object(0, 0, 300, 300);
    DragRect acc{0, 0, 300, 300};
    QPoint last(0, 0);
    // The object gets the snapped position and the accumulator the free one, 44 / 0.3 = 146.
    // Without this split, small mouse steps would be swallowed by the snap and the object would
    // stick to its line.
    MoveSelected(o, acc, {44, 70}, {0, 0}, last, {}, true, grid);
    EXPECT_EQ(o.POZX, 100); // 44 canvas units snap to 30, stored 100
    EXPECT_EQ(o.POZY, 200);
    EXPECT_EQ(acc.X, 146);
    MoveSelected(o, acc, {50, 70}, {0, 0}, last, {false, true}, true, grid);
    EXPECT_EQ(o.POZX, 166); // Shift: the unsnapped position
    // The accumulator's 169 is 50.7 canvas units, nearer to 60 than to 30, yet the result is 30:
    // the snap goes down to the line before, not to the nearest.
    MoveSelected(o, acc, {51, 70}, {0, 0}, last, {}, true, grid);
    EXPECT_EQ(o.POZX, 100); // snapping again from the accumulator
    EXPECT_EQ(acc.X, 169);
}

TEST(MoveTest, ATurnedObjectSnapsItsDisplayedCorner)
{
    GridSettings s;
    s.DensityX = 10;
    s.DensityY = 10;
    const GridLayout grid = BuildGridLayout(s, 300, 300, 0);
    // The stored corner, canvas (300, 300), is already on grid lines, but the turned corner is at
    // (525, 225), half a cell off both ways. Snapping the stored corner would therefore move
    // nothing and fail here.
    doc::TObj o = object(1000, 1000, 1000, 500, 90);
    SnapToGrid(o, grid, true, true);
    // The displayed top-left corner (turned with the object) lies on a grid line.
    const HandlePoints hp = ComputeHandlePoints(o, 1, 1);
    // The added 0.5 keeps a corner just short of a line from reading as nearly a whole cell: 29.6
    // becomes 0.1 after the remainder.
    EXPECT_NEAR(std::fmod(hp.P[1].X + 0.5, 30.0), 0.5, 1.0);
    EXPECT_NEAR(std::fmod(hp.P[1].Y + 0.5, 30.0), 0.5, 1.0);
}

TEST(RotateTest, TheRotateHandleFollowsTheMouse)
{
    struct Row {
        int x, y;
        bool ctrl;
        int obrot;
    };
    // The centre is at (150, 150). Mouse (250, 160) lies at 5.7 degrees, which is cut to 5, or
    // rounded to 0 with Ctrl. Mouse (250, 140) lies at 354.3, where rounding reaches 360 and must
    // wrap to 0.
    const Row rows[] = {
        {250, 150, false, 0}, {150, 250, false, 90}, {50, 150, false, 180}, {150, 50, false, 270},
        {250, 160, false, 5}, {250, 160, true, 0},   {250, 200, true, 30},  {250, 140, true, 0},
        {250, 120, true, 345},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y << (r.ctrl ? " ctrl" : ""));
        doc::TObj o = object(0, 0, 1000, 1000);
        RotateSelected(o, {r.x, r.y}, r.ctrl);
        EXPECT_EQ(o.OBROT, r.obrot);
    }
    // With Ctrl every direction gives a multiple of 15 in 0 .. 345.
    for (int a = 0; a < 360; a += 7) {
        doc::TObj o = object(0, 0, 1000, 1000);
        const double rad = a * 3.14159265358979 / 180;
        RotateSelected(o, {int(150 + 100 * std::cos(rad)), int(150 + 100 * std::sin(rad))}, true);
        EXPECT_EQ(o.OBROT % 15, 0) << a;
        EXPECT_GE(o.OBROT, 0);
        EXPECT_LE(o.OBROT, 345);
    }
}

// An object of 1000 x 500 at (1000, 1000) at one window pixel per canvas unit: handles from
// (300, 300) to (600, 450).
class ResizeTest : public ::testing::Test {
protected:
    doc::TObj o = object(1000, 1000, 1000, 500);
    // Builds the points as they are at the press, when the anchor and the fixed anchor still
    // coincide. It reads the current object, so set that first.
    DragPoints press(int mode, int anchor)
    {
        const HandlePoints hp = ComputeHandlePoints(o, 1, 1);
        return {hp.P[size_t(mode)], hp.P[size_t(anchor)], hp.P[size_t(anchor)], hp.P[0]};
    }
    GridLayout noGrid;
};

TEST_F(ResizeTest, EachHandleKeepsItsOppositeHandleInPlace)
{
    struct Row {
        int mode, anchor;
        QPoint mouse;
        int w, h;
    };
    // Corners keep the proportions: handle 5 dragged from (600, 450) to (660, 480) gives 360 x 180
    // canvas units, stored 1200 x 600. Edges follow one axis only: handle 2 at y = 250 gives a
    // height of 200, stored 666, and its x of 470 is ignored.
    const Row rows[] = {
        {1, 5, {240, 270}, 1200, 600}, {2, 6, {470, 250}, 1000, 666}, {3, 7, {660, 270}, 1200, 600},
        {4, 8, {700, 400}, 1333, 500}, {5, 1, {660, 480}, 1200, 600}, {6, 2, {450, 500}, 1000, 666},
        {7, 3, {240, 480}, 1200, 600}, {8, 4, {200, 375}, 1333, 500},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << "handle " << r.mode);
        o = object(1000, 1000, 1000, 500);
        const DragPoints d = press(r.mode, r.anchor);
        ResizeSelected(o, r.mode, r.anchor, d, r.mouse, 1, 1, {}, false, noGrid);
        EXPECT_EQ(o.SZER, r.w);
        EXPECT_EQ(o.WYS, r.h);
        const HandlePoints after = ComputeHandlePoints(o, 1, 1);
        // The tolerance is just over two stored pixels (0.6 units), which leaves room for sizes
        // and positions being whole numbers.
        expectNear(after.P[size_t(r.anchor)], d.FixedAnchor, 0.65f);
        if (r.mode % 2 == 1)
            EXPECT_NEAR(double(o.SZER) / (o.SZER + o.WYS), 2.0 / 3.0, 0.001);
    }
}

TEST_F(ResizeTest, CtrlKeepsTheCentreAndGrowsTwiceAsFast)
{
    const DragPoints d = press(5, 1);
    // The mouse is 210 x 105 units from the centre, and that is half the new size: 420 x 210,
    // stored 1400 x 700. Without Ctrl the same drag gives 1200 x 600.
    ResizeSelected(o, 5, 1, d, {660, 480}, 1, 1, {true, false}, false, noGrid);
    EXPECT_EQ(o.SZER, 1400);
    EXPECT_EQ(o.WYS, 700);
    expectNear(ComputeHandlePoints(o, 1, 1).P[0], d.Centre, 0.65f);
}

TEST_F(ResizeTest, AnEdgeResizeOfATurnedObjectKeepsTheOppositeEdgeMiddle)
{
    o = object(1000, 1000, 1000, 500, 90);
    const DragPoints d = press(4, 8);
    // Along the turned drag line, 100 window pixels beyond the dragged handle.
    const float len = doc::PointDistance(d.Dragged, d.Anchor);
    const float ux = (d.Dragged.X - d.Anchor.X) / len;
    const float uy = (d.Dragged.Y - d.Anchor.Y) / len;
    const QPoint mouse(int(std::lround(d.Dragged.X + 100 * ux)), int(std::lround(d.Dragged.Y + 100 * uy)));
    // The turned width runs down the screen from (450, 225) to (450, 525). A further 100 units
    // make it 400, stored 1333, while the height keeps its 500.
    ResizeSelected(o, 4, 8, d, mouse, 1, 1, {}, false, noGrid);
    EXPECT_NEAR(o.SZER, 1333, 2);
    EXPECT_EQ(o.WYS, 500);
    expectNear(ComputeHandlePoints(o, 1, 1).P[8], d.FixedAnchor, 0.65f);
}

TEST_F(ResizeTest, ASizeNeverFallsBelowOneStoredPixel)
{
    DragPoints d = press(4, 8);
    // The width would come out as 0, and a record without area can no longer be hit or given a
    // mouse mode.
    ResizeSelected(o, 4, 8, d, {300, 375}, 1, 1, {}, false, noGrid); // onto the anchor
    EXPECT_EQ(o.SZER, 1);
    o = object(1000, 1000, 1000, 500);
    d = press(5, 1);
    ResizeSelected(o, 5, 1, d, {300, 300}, 1, 1, {}, false, noGrid);
    EXPECT_GE(o.SZER, 1);
    EXPECT_GE(o.WYS, 1);
}

TEST(ClampTest, TheCentreStaysOnTheUsablePage)
{
    struct Row {
        const char *layout;
        int x, y, wantX, wantY;
    };
    // The centre is limited, not the edges, so half the object may hang over: x = -800 puts the
    // centre at -300, which is raised to 0, giving -500. An X in the layout marks the absent half,
    // so with XR the centre may not go left of 3000 and x becomes 2500.
    const Row rows[] = {
        {"LR", -800, -400, -500, -250}, {"LR", 5800, 2900, 5500, 2750}, {"XR", 100, 0, 2500, 0},
        {"LX", 5000, 0, 2500, 0},       {"LR", 100, 100, 100, 100},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.layout << " " << r.x);
        doc::TObj o = object(r.x, r.y, 1000, 500);
        ClampCentreToPage(o, 6000, 3000, r.layout);
        EXPECT_EQ(o.POZX, r.wantX);
        EXPECT_EQ(o.POZY, r.wantY);
    }
}

TEST(CropPanTest, TheCropMovesAgainstTheMouseInThePhotosAxes)
{
    // The mouse went 10 right and 5 up, so the crop goes 33.3 left and 16.7 down, with fractions
    // dropped.
    const doc::Rect c = PanCropRect({100, 100, 1000, 800}, {110, 95}, {100, 100}, 0);
    EXPECT_EQ(c, (doc::Rect{66, 116, 1000, 800}));
    // In a photo turned by 90 degrees the same travel reads as (-5, -10) along its own axes, so
    // both crop coordinates grow.
    const doc::Rect t = PanCropRect({100, 100, 1000, 800}, {110, 95}, {100, 100}, 90);
    EXPECT_NEAR(t.X, 116, 4);
    EXPECT_NEAR(t.Y, 133, 4);
    EXPECT_EQ(t.Width, 1000);
}

TEST(SceneListTest, MovingARecordRenumbersTheList)
{
    CanvasScene scene;
    for (int i = 1; i <= 4; ++i)
        scene.SceneObjects.push_back(std::make_unique<doc::TObj>(object(0, 0, 10, 10, 0, "KLIPART", i)));
    scene.RenumberSceneObjects();
    // Positions count from 1, as KOLEJ does, and the move must renumber the whole list, not just
    // the moved record.
    scene.MoveObjectInList(scene.FindSceneObject(3), 1);
    ASSERT_EQ(scene.SceneObjects.front()->ID, 3);
    for (size_t i = 0; i < scene.SceneObjects.size(); ++i)
        EXPECT_EQ(scene.SceneObjects[i]->KOLEJ, int(i) + 1);
    scene.MoveObjectInList(scene.FindSceneObject(3), 99); // clamped to the top
    EXPECT_EQ(scene.SceneObjects.back()->ID, 3);
    EXPECT_EQ(scene.FindSceneObject(42), nullptr);
    EXPECT_EQ(scene.takeSceneObject(42), nullptr);
}

TEST(SceneDepthTest, ObjectsStayBetweenTheBackgroundAndTheFixedLayers)
{
    // The usual depths: position + 1, shadows 0.2 below.
    EXPECT_FLOAT_EQ(ObjectDepth(0, 3), 1);
    EXPECT_FLOAT_EQ(ObjectDepth(2, 3), 3);
    EXPECT_FLOAT_EQ(ShadowDepthOffset(3), 0.2f);
    // Long lists must squeeze their depths to fit under the hidden-half layer. Each object's
    // shadow must still lie above the object before it, and the first one's above the background,
    // or the stacking would break.
    for (int count : {1, 74, 75, 100, 150, 1000}) {
        SCOPED_TRACE(count);
        float previous = depth::Background;
        for (int i = 0; i < count; ++i) {
            const float z = ObjectDepth(i, count);
            EXPECT_GT(z - ShadowDepthOffset(count), previous);
            EXPECT_LT(z, depth::HiddenHalf);
            previous = z;
        }
    }
}

TEST(SwapIconTest, OnlyPhotosWithAFileLargerThanFortyPixelsShowIt)
{
    struct Row {
        const char *typ;
        const char *plik;
        int w, h;
        bool shown;
    };
    // At one window pixel per canvas unit, 134 stored pixels are 40.2 window pixels.
    const Row rows[] = {{"FOTKA", "/a.jpg", 134, 134, true},  {"FOTKA", "/a.jpg", 133, 500, false},
                        {"FOTKA", "/a.jpg", 500, 133, false}, {"FOTKA", "", 500, 500, false},
                        {"XFOTKA", "/a.jpg", 500, 500, true}, {"KLIPART", "/a.png", 500, 500, false}};
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.typ << " " << r.w << "x" << r.h);
        doc::TObj o = object(0, 0, r.w, r.h, 0, r.typ);
        o.PLIK = r.plik;
        EXPECT_EQ(SwapIconRule(o, 1, 1), r.shown);
    }
}
