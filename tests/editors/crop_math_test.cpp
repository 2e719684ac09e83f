// The crop arithmetic of the background editor over the shared crop moves: keeping the crop in
// the preview, the ratio-locked corner resize with its minimum, the angle from the preview
// centre and the conversion of the preview crop to picture pixels and back.
#include "editors/crop_math.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::ed;

namespace {

struct KeepInCase {
    const char *name;
    doc::RectF crop;
    doc::RectF expected;
};

void expectRect(const doc::RectF &r, const doc::RectF &e, float tolerance = 1e-3f)
{
    EXPECT_NEAR(r.X, e.X, tolerance);
    EXPECT_NEAR(r.Y, e.Y, tolerance);
    EXPECT_NEAR(r.Width, e.Width, tolerance);
    EXPECT_NEAR(r.Height, e.Height, tolerance);
}

} // namespace

TEST(CropMathTest, KeepInPutsTheCropBackOnTheEdgeItPassed)
{
    // A 400 x 300 preview.
    const KeepInCase cases[] = {
        {"inside stays", {10, 20, 100, 50}, {10, 20, 100, 50}},
        {"past the left and top", {-5, -7, 100, 50}, {0, 0, 100, 50}},
        {"past the right edge", {350, 20, 100, 50}, {300, 20, 100, 50}},
        {"past the bottom edge", {10, 280, 100, 50}, {10, 250, 100, 50}},
        {"wider than the preview", {0, 0, 500, 50}, {-100, 0, 500, 50}},
        {"taller than the preview, dragged up", {10, -40, 100, 320}, {10, -20, 100, 320}},
    };
    for (const KeepInCase &c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(crop::KeepIn(c.crop, 400, 300), c.expected);
    }
}

TEST(CropMathTest, MoveToPlacesTheCornerUnderThePointerLessTheOffset)
{
    expectRect(crop::MoveTo({10, 10, 100, 50}, {80, 60}, {30, 20}, 400, 300), {50, 40, 100, 50});
    // Dragged past the right edge: the right edge stops on the preview's.
    expectRect(crop::MoveTo({10, 10, 100, 50}, {390, 60}, {30, 20}, 400, 300), {300, 40, 100, 50});
}

TEST(CropMathTest, ContainsCountsTheLeftAndTopEdgesOnly)
{
    const doc::RectF c{10, 20, 100, 50};
    EXPECT_TRUE(crop::Contains(c, 10, 20));
    EXPECT_TRUE(crop::Contains(c, 109.9f, 69.9f));
    EXPECT_FALSE(crop::Contains(c, 110, 30));
    EXPECT_FALSE(crop::Contains(c, 30, 70));
    EXPECT_FALSE(crop::Contains(c, 9.9f, 30));
}

TEST(CropMathTest, CornerResizeKeepsTheOppositeCornerAndStopsAtTheMinimum)
{
    // A 2:1 crop in a 400 x 300 preview; every handle dragged to the crop's centre, along the
    // diagonal toward the fixed corner: the smaller side stops at 64, the ratio stays 2:1.
    const doc::RectF c{10, 10, 200, 100};
    const float aspect = 200.0f / 300.0f;
    const struct {
        int handle;
        doc::RectF expected;
    } cases[] = {
        {1, {82, 46, 128, 64}},  // bottom-right stays
        {2, {10, 46, 128, 64}},  // bottom-left stays
        {3, {10, 10, 128, 64}},  // top-left stays
        {4, {82, 10, 128, 64}},  // top-right stays
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.handle);
        expectRect(crop::ResizeFromCorner(c, k.handle, {110, 60}, aspect, 64, 400, 300), k.expected);
    }
}

TEST(CropMathTest, CornerResizeFollowsThePointerProjectedOntoTheDiagonal)
{
    const doc::RectF c{10, 10, 200, 100};
    const float aspect = 200.0f / 300.0f;
    // Off the diagonal: only the pointer's foot on it counts.
    const doc::RectF grown = crop::ResizeFromCorner(c, 3, {250, 110}, aspect, 64, 400, 300);
    expectRect(grown, {10, 10, 232, 116});
    // Far beyond the preview: the corner slides back along the diagonal to half a pixel past the
    // right edge, the crop itself is not clamped.
    const doc::RectF big = crop::ResizeFromCorner(c, 3, {1000, 1000}, aspect, 64, 400, 300);
    EXPECT_NEAR(big.X + big.Width, 400.5f, 1e-3f);
    EXPECT_NEAR(big.Width / big.Height, 2.0f, 1e-3f);
    EXPECT_EQ(big.X, 10);
    EXPECT_EQ(big.Y, 10);
}

TEST(CropMathTest, MinimumOfAnUprightCropAppliesToItsWidth)
{
    // 1:2: a drag toward the fixed corner stops with the width at 64.
    const doc::RectF c{10, 10, 100, 200};
    const doc::RectF r = crop::ResizeFromCorner(c, 3, {20, 30}, 100.0f / 300.0f, 64, 400, 300);
    EXPECT_NEAR(r.Width, 64, 1e-3f);
    EXPECT_NEAR(r.Height, 128, 1e-3f);
}

TEST(CropMathTest, GradientAngleRunsClockwiseFromTheRight)
{
    const struct {
        int x, y, angle;
    } cases[] = {
        {150, 50, 0},  {50, 100, 90}, {0, 50, 180}, {50, 0, 270},
        {100, 100, 45}, {51, 0, 272}, // -88.9 truncated toward zero to -88 before the turn is added
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // A 101 x 101 preview: its halves are 50 in whole pixels.
        EXPECT_EQ(crop::GradientAngleAt(c.x, c.y, 101, 101), c.angle);
    }
}

TEST(CropMathTest, PreviewCropBackToPicturePixelsRoundsHalvesUp)
{
    const doc::Rect content{100, 40, 1000, 500};
    const doc::Rect r = crop::BackgroundCropToPicture({12.25f, 5.125f, 30.25f, 10.1f}, content, 0.5f, 0.25f);
    EXPECT_EQ(r.X, 125);   // 24.5 up
    EXPECT_EQ(r.Y, 61);    // 20.5 up
    EXPECT_EQ(r.Width, 61); // 60.5 up
    EXPECT_EQ(r.Height, 40); // 40.4 down
    EXPECT_EQ(crop::BackgroundCropToPicture({12.2f, 0, 0, 0}, content, 0.5f, 0.25f).X, 124);
}

TEST(CropMathTest, AStoredCropSurvivesTheRoundTripWithinAPixel)
{
    const doc::Rect content{0, 0, 3000, 2000};
    const float sx = 437.0f / 3000.0f;
    const float sy = 291.0f / 2000.0f;
    for (const doc::Rect &stored : {doc::Rect{0, 0, 3000, 2000}, doc::Rect{101, 77, 1333, 889},
                                    doc::Rect{1999, 1, 1001, 1999}}) {
        SCOPED_TRACE(stored.X);
        const doc::Rect back =
            crop::BackgroundCropToPicture(crop::BackgroundCropToPreview(stored, content, sx, sy), content, sx, sy);
        EXPECT_LE(std::abs(back.X - stored.X), 1);
        EXPECT_LE(std::abs(back.Y - stored.Y), 1);
        EXPECT_LE(std::abs(back.Width - stored.Width), 1);
        EXPECT_LE(std::abs(back.Height - stored.Height), 1);
    }
    EXPECT_EQ(crop::CropAspect({0, 0, 0, 0}), 0.0f);
    EXPECT_FLOAT_EQ(crop::CropAspect({5, 5, 300, 100}), 0.75f);
}
