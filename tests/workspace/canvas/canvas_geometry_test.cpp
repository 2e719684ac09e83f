/*
 * Checks the canvas arithmetic on plain values, without a window or an album file. The view tests
 * fit a page into a client area and convert points both ways across zoom and pan. The setting
 * tests feed text values into GridSettings, which the grid tests then turn into line segments and
 * use for snapping. The margin tests work out frames and the bind zone from stored pixels, at 0.3
 * canvas units per pixel.
 */
#include "workspace/canvas/canvas_geometry.h"

#include "tests/workspace/canvas/canvas_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zv;
using namespace zv::ws;

namespace {

// A spread of 6000 x 3000 stored pixels (1800 x 900 canvas units) in an 800 x 600 window.
CanvasView spreadView(int clientW = 800, int clientH = 600)
{
    CanvasView v;
    v.PageWidth = 1800;
    v.PageHeight = 900;
    v.ClientWidth = clientW;
    v.ClientHeight = clientH;
    // The fit reads the page and client sizes, so it has to come last. Zoom keeps its default,
    // which fits the whole page.
    v.FitViewport(0, 0);
    return v;
}

} // namespace

TEST(CanvasViewTest, ZeroZoomFitsThePageWithEightPixelsOnTheLimitingSide)
{
    const CanvasView wide = spreadView(800, 600);
    // Width limits: 800 - 16 = 784 pixels, the height follows the page's proportions.
    EXPECT_EQ(wide.Viewport.x(), 8);
    // The scale is 784 / 1800, about 0.4356, so the height is 900 x 0.4356 = 392 and the top lies
    // near (600 - 392) / 2 = 104. The tolerances leave room for rounding to whole pixels.
    EXPECT_NEAR(wide.Viewport.width(), 784, 1);
    EXPECT_NEAR(wide.Viewport.height(), 392, 1);
    EXPECT_EQ(wide.Viewport.y(), (600 - wide.Viewport.height()) / 2);
    EXPECT_NEAR(wide.ScaleX, wide.ScaleY, 0.01);

    // Here the height limits: 300 - 16 = 284 pixels, although the width would allow far more.
    const CanvasView tall = spreadView(2000, 300);
    EXPECT_EQ(tall.ViewportTop(), 8);
    EXPECT_NEAR(tall.Viewport.height(), 284, 1);
}

TEST(CanvasViewTest, ZoomAtTheMouseKeepsThePagePointUnderIt)
{
    CanvasView v = spreadView();
    const QPoint mouse(600, 250);
    const QPoint before = v.CanvasToPage(mouse.x(), mouse.y());
    v.Zoom = 1000;
    // The anchor is the mouse's distance from the window centre, less the pan, with y counted
    // upwards from the bottom edge. With no pan, (600, 250) gives x = 600 - 400 = 200 and y = 600
    // - 250 - 300 = 50. Zoom is set first because the fit uses it.
    v.FitViewport(mouse.x() - v.PanX - v.ClientWidth / 2, v.ClientHeight - mouse.y() - v.PanY - v.ClientHeight / 2);
    const QPoint after = v.CanvasToPage(mouse.x(), mouse.y());
    EXPECT_NEAR(after.x(), before.x(), 2);
    EXPECT_NEAR(after.y(), before.y(), 2);
    // Without this the test would also pass if the zoom did nothing, since the point would then
    // trivially stay put. The fitted page is about 784 pixels wide.
    EXPECT_GT(v.Viewport.width(), 1700);
}

TEST(CanvasViewTest, PanNeverExceedsHalfTheOverflowPlusTheBorder)
{
    CanvasView v = spreadView();
    v.Zoom = 400;
    // Both values lie far beyond the limit, one in each direction, so the refit has to clamp them.
    // A viewport 1000 pixels wide, for example, would allow (1000 - 800 + 16) / 2 = 108.
    v.PanX = 100000;
    v.PanY = -100000;
    v.RefitViewport();
    EXPECT_EQ(v.PanX, int((v.Viewport.width() - 800 + 16) * 0.5));
    // The height does not overflow the window: no vertical pan at all.
    if (v.Viewport.height() <= 600)
        EXPECT_EQ(v.PanY, 0);
    // At zoom 0 nothing overflows.
    v.Zoom = 0;
    v.PanX = 50;
    v.RefitViewport();
    EXPECT_EQ(v.PanX, 0);
}

TEST(CanvasViewTest, PointsOnThePageAreExactlyTheDrawnPixels)
{
    CanvasView v = spreadView();
    // Zoomed in and panned down as far as it goes: the page's top edge shows the border.
    v.Zoom = 800;
    // The refit cuts this down to the largest allowed pan, which leaves the page's top exactly 8
    // pixels below the window's.
    v.PanY = -1000;
    v.RefitViewport();
    const int left = v.Viewport.x();
    const int top = v.ViewportTop();
    EXPECT_EQ(top, 8);
    const int midY = top + v.Viewport.height() / 2;
    // A zoomed page can start left of the window, so the probe column is kept within the client
    // area.
    const int midX = std::clamp(left + v.Viewport.width() / 2, 0, 799);
    // The vertical range is half open: the row at top belongs to the page and the row at top +
    // height does not. An error of one pixel at either end fails here.
    EXPECT_TRUE(v.PointOnPage(midX, top, "LR"));
    EXPECT_FALSE(v.PointOnPage(midX, top - 1, "LR"));
    EXPECT_TRUE(v.PointOnPage(midX, top + v.Viewport.height() - 1, "LR"));
    EXPECT_FALSE(v.PointOnPage(midX, top + v.Viewport.height(), "LR"));
    // One-sided sheets count only their own half.
    const int middle = left + v.Viewport.width() / 2;
    EXPECT_FALSE(v.PointOnPage(middle - 5, midY, "XR"));
    EXPECT_TRUE(v.PointOnPage(middle + 5, midY, "XR"));
    EXPECT_TRUE(v.PointOnPage(middle - 5, midY, "LX"));
    EXPECT_FALSE(v.PointOnPage(middle + 5, midY, "LX"));
}

TEST(CanvasViewTest, CanvasToPageTruncatesTowardZero)
{
    const CanvasView v = spreadView();
    EXPECT_EQ(v.CanvasToPage(v.Viewport.x(), v.ViewportTop()), QPoint(0, 0));
    // The last drawn pixel is width - 1, so it does not reach the page's full size. At 784 pixels,
    // 783 / 0.4356 is about 1797.7 and becomes 1797, not 1800.
    const QPoint far = v.CanvasToPage(v.Viewport.x() + v.Viewport.width() - 1, v.ViewportTop() + v.Viewport.height() - 1);
    EXPECT_EQ(far.x(), int((v.Viewport.width() - 1) / v.ScaleX));
    EXPECT_EQ(far.y(), int((v.Viewport.height() - 1) / v.ScaleY));
}

TEST(CanvasSettingTest, TableOfSettings)
{
    struct Row {
        const char *section, *key, *value;
        bool enabled;
        int densityX, line2Every, showMargins;
        SettingEffect effect;
    };
    // The unaffected columns show the defaults: grid off, densities and line interval 10, margins
    // 0. Only "1" switches the grid on, and "true" does not. Text that is no number leaves the
    // default. An unknown key still reports its section's effect, while "grid" in lower case
    // matches no section.
    const Row rows[] = {
        {"Grid", "Enabled", "1", true, 10, 10, 0, SettingEffect::Grid},
        {"Grid", "Enabled", "true", false, 10, 10, 0, SettingEffect::Grid},
        {"Grid", "Enabled", "0", false, 10, 10, 0, SettingEffect::Grid},
        {"Grid", "DensityX", "25", false, 25, 10, 0, SettingEffect::Grid},
        {"Grid", "DensityX", "abc", false, 10, 10, 0, SettingEffect::Grid},
        {"Grid", "Line2Every", "5", false, 10, 5, 0, SettingEffect::Grid},
        {"Grid", "Unknown", "5", false, 10, 10, 0, SettingEffect::Grid},
        {"Show", "Margins", "2", false, 10, 10, 2, SettingEffect::Show},
        {"Show", "Margins", "x", false, 10, 10, 0, SettingEffect::Show},
        {"grid", "Enabled", "1", false, 10, 10, 0, SettingEffect::None},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(QStringLiteral("%1/%2=%3").arg(r.section, r.key, r.value).toStdString());
        // Fresh settings for each row, so one row's change cannot hide another's result.
        GridSettings s;
        EXPECT_EQ(ApplyCanvasSetting(s, r.section, r.key, r.value), r.effect);
        EXPECT_EQ(s.Enabled, r.enabled);
        EXPECT_EQ(s.DensityX, r.densityX);
        EXPECT_EQ(s.Line2Every, r.line2Every);
        EXPECT_EQ(s.ShowMargins, r.showMargins);
    }
    GridSettings s;
    // The text puts alpha last and the stored value puts it first: FF0000 with alpha 80 becomes
    // 0x80FF0000. Six digits mean an opaque colour, so 00FF00 becomes 0xFF00FF00.
    ApplyCanvasSetting(s, "Grid", "Color1", "FF000080");
    EXPECT_EQ(s.Color1, 0x80FF0000u);
    ApplyCanvasSetting(s, "Grid", "Color2", "00FF00");
    EXPECT_EQ(s.Color2, 0xFF00FF00u);
}

TEST(CanvasSettingTest, DivisorsOutOfRangeAreRefusedWithALogEntry)
{
    test::TestLog log;
    GridSettings s;
    // The densities divide the page into cells and Line2Every picks every n-th line, so zero or a
    // negative number cannot be used. A refused value leaves the field at its default.
    ApplyCanvasSetting(s, "Grid", "DensityX", "0");
    ApplyCanvasSetting(s, "Grid", "DensityY", "-4");
    ApplyCanvasSetting(s, "Grid", "Line2Every", "0");
    ApplyCanvasSetting(s, "Grid", "DensityX", "1000000");
    ApplyCanvasSetting(s, "Show", "Margins", "7");
    EXPECT_EQ(s.DensityX, 10);
    EXPECT_EQ(s.DensityY, 20);
    EXPECT_EQ(s.Line2Every, 10);
    EXPECT_EQ(s.ShowMargins, 0);
    // One entry for each of the five refused calls.
    EXPECT_EQ(log.text().count("UWS.ACS."), 5);
}

TEST(GridLayoutTest, TenColumnsDrawElevenLinesWithTheEdgesInTheSecondColour)
{
    GridSettings s;
    s.DensityX = 10;
    s.DensityY = 5;
    s.Color1 = 0xFF111111;
    s.Color2 = 0xFF222222;
    // The page size is in canvas units, the margin in stored pixels. Ten columns on 300 units give
    // cells of 30 and lines at 0, 30 and so on up to 300; five rows give six lines.
    const GridLayout g = BuildGridLayout(s, 300, 150, 100);
    std::vector<GridSegment> vertical;
    std::vector<GridSegment> horizontal;
    // Depth tells the directions apart: vertical lines lie at 91 and horizontal ones at 92.
    for (const GridSegment &seg : g.Segments)
        (seg.Depth == 91 ? vertical : horizontal).push_back(seg);
    // Stops the test here if the count is wrong, because front(), back() and [1] need those
    // elements.
    ASSERT_EQ(vertical.size(), 11u);
    EXPECT_EQ(horizontal.size(), 6u);
    EXPECT_EQ(vertical.front().Color, 0xFF222222u);
    EXPECT_EQ(vertical.back().Color, 0xFF222222u);
    EXPECT_EQ(vertical[1].Color, 0xFF111111u);
    EXPECT_FLOAT_EQ(g.CellWidth, 30);
    EXPECT_EQ(horizontal.front().Depth, 92);

    // Inside the margins: inset by trunc(100 x 0.3) = 30.
    s.InMargins = true;
    const GridLayout inset = BuildGridLayout(s, 300, 150, 100);
    // The inset applies on all four sides: 300 - 2 x 30 = 240 wide and 150 - 2 x 30 = 90 high.
    EXPECT_EQ(inset.GridRect, QRectF(30, 30, 240, 90));
}

TEST(GridLayoutTest, CrossesOfEveryTenthColumnAndRowTakeTheSecondColour)
{
    GridSettings s;
    s.Cross = true;
    s.DensityX = 20;
    s.DensityY = 20;
    s.Line2Every = 10;
    s.Color1 = 1;
    s.Color2 = 2;
    const GridLayout g = BuildGridLayout(s, 200, 200, 0);
    // 20 cells have 21 lines each way, and each crossing is made of two segments, 882 in all.
    ASSERT_EQ(g.Segments.size(), 21u * 21u * 2u);
    int second = 0;
    for (const GridSegment &seg : g.Segments)
        second += seg.Color == 2;
    EXPECT_EQ(second, 3 * 3 * 2); // columns and rows 0, 10 and 20
    // Segments 0 and 1 form the first crossing, where both indices are 0. Segment 2 starts the
    // next crossing, where one index is 1, so it takes the first colour: both column and row must
    // be multiples of ten for the second.
    EXPECT_EQ(g.Segments[0].Color, 2u);
    EXPECT_EQ(g.Segments[2].Color, 1u);
    // Arms of a tenth of the cell.
    EXPECT_FLOAT_EQ(float(g.Segments[0].To.x() - g.Segments[0].From.x()), 2.0f);
}

TEST(GridLayoutTest, AZeroDensityOrTinyCellDrawsNothingAndSnapsNothing)
{
    GridSettings s;
    // Set directly, past the range check of ApplyCanvasSetting, so BuildGridLayout itself has to
    // cope with a zero divisor.
    s.DensityX = 0;
    const GridLayout none = BuildGridLayout(s, 300, 150, 0);
    EXPECT_TRUE(none.Segments.empty());
    EXPECT_EQ(SnapCanvasPoint(none, {123.7, 45.2}, true, true), QPointF(123.7, 45.2));

    // A page of 5 canvas units with 10 cells: half a unit per cell, no snapping on that axis.
    s.DensityX = 10;
    s.DensityY = 1;
    const GridLayout tiny = BuildGridLayout(s, 5, 100, 0);
    const QPointF p = SnapCanvasPoint(tiny, {3.7, 45.2}, true, true);
    EXPECT_DOUBLE_EQ(p.x(), 3.7);
    // The axes are judged separately: y has one cell of 100 units, so 45.2 still snaps to 0 while
    // x stays as it was.
    EXPECT_DOUBLE_EQ(p.y(), 0);
}

TEST(GridLayoutTest, SnapTruncatesToTheLineAtOrBefore)
{
    GridSettings s;
    s.DensityX = 10;
    s.DensityY = 10;
    s.InMargins = true;
    // Grid rectangle from 3 (trunc of 10 x 0.3), cell 29.4.
    const GridLayout g = BuildGridLayout(s, 300, 300, 10);
    const QPointF p = SnapCanvasPoint(g, {100, 58}, true, false);
    EXPECT_NEAR(p.x(), 3 * 29.4 + (3 % 29), 1e-4);
    EXPECT_EQ(p.y(), 58);
    // Window pixels at two pixels per canvas unit.
    const QPointF w = SnapWindowPoint(g, {200, 116}, true, true, 2, 2);
    // The window point is divided by the scale, snapped and multiplied back: 200 becomes 100, then
    // 91.2, then 182.4. In y, 116 becomes 58, then 32.4, then 64.8.
    EXPECT_NEAR(w.x(), (3 * 29.4 + 3) * 2, 1e-3);
    EXPECT_NEAR(w.y(), (29.4 + 3) * 2, 1e-3);
}

TEST(GridLayoutTest, ResizePointSnapsAlongItsDragLine)
{
    // The expected points all lie on their drag line. Snapping both axes freely would give (30,
    // 40) each time and pull the point off it.
    GridSettings s;
    s.DensityX = 10;
    s.DensityY = 10;
    const GridLayout g = BuildGridLayout(s, 100, 100, 0); // cells of 10
    // A horizontal drag line snaps x only.
    EXPECT_EQ(SnapResizePoint(g, {37, 44}, {10, 44}, {90, 44}, 1, 1), QPointF(30, 44));
    // A vertical one y only.
    EXPECT_EQ(SnapResizePoint(g, {37, 44}, {37, 10}, {37, 90}, 1, 1), QPointF(37, 40));
    // The diagonal y = x: the snapped point (30, 40) gives (40, 40) and (30, 30), equally far; B wins.
    EXPECT_EQ(SnapResizePoint(g, {37, 44}, {0, 0}, {100, 100}, 1, 1), QPointF(30, 30));
}

TEST(MarginLayoutTest, SpreadWithDoublePagesHasTwoFramesAndABindZone)
{
    MarginInputs in;
    in.PageWidth = 600;
    in.PageHeight = 300;
    in.OuterMargin = 100; // 30 canvas units
    in.InnerMargin = 50;  // 15
    in.DoublePages = true;
    in.LayoutCode = "LR";
    const MarginLayout m = BuildMarginLayout(in);
    // One unit larger on each side than the 30-unit margin: 30 - 1 = 29, and 600 - 60 + 2 = 542.
    EXPECT_EQ(m.MarginRect, QRectF(29, 29, 542, 242));
    ASSERT_TRUE(m.HasBindZone);
    // The inner margin counts once on each side of the middle at 300, so the zone runs from 285 to
    // 315 over the full height. The left frame ends and the right one begins at those edges.
    EXPECT_EQ(m.BindZoneRect, QRectF(285, 0, 30, 300));
    ASSERT_EQ(m.Outlines.size(), 2u);
    EXPECT_EQ(m.Outlines[0], QRectF(30, 30, 255, 240));
    EXPECT_EQ(m.Outlines[1], QRectF(315, 30, 255, 240));

    in.LayoutCode = "XR";
    const MarginLayout xr = BuildMarginLayout(in);
    ASSERT_EQ(xr.Outlines.size(), 1u);
    EXPECT_EQ(xr.Outlines[0].x(), 315);

    // Without double pages (or without an inner margin) one frame and no bind zone.
    in.DoublePages = false;
    // The inputs are reused and still carry "XR", yet the single frame is the whole margin
    // rectangle and not a right half.
    const MarginLayout single = BuildMarginLayout(in);
    EXPECT_FALSE(single.HasBindZone);
    ASSERT_EQ(single.Outlines.size(), 1u);
    EXPECT_EQ(single.Outlines[0], single.MarginRect);

    // The cover's spine widens the bind zone.
    in.DoublePages = true;
    in.IsCover = true;
    in.Spine = 100;
    in.LayoutCode = "CC";
    const MarginLayout cover = BuildMarginLayout(in);
    // The spine adds 100 x 0.3 = 30 to the two inner margins of 15, giving 60 units centred on
    // 300.
    EXPECT_EQ(cover.BindZoneRect, QRectF(270, 0, 60, 300));
}
