// The photo editor's crop arithmetic: Kadr into the view and back, the handle drags, the frame
// proportions and the stripes over the view.
#include "editors/crop_math.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zv;
using namespace zv::ed::crop;

namespace {

// Gives the width's share of width plus height, the form in which these tests handle proportions:
// 280 by 210 is 280 / 490, about 0.571, the same as 4 / 7 for 4:3. Taller crops go towards 0,
// wider ones towards 1.
float ratioOf(const PhotoCrop &c)
{
    return c.Width / (c.Width + c.Height);
}

} // namespace

TEST(PhotoCropMath, KadrIntoTheViewAndBackGivesTheSameIntegers)
{
    const struct {
        doc::Rect kadr;
        QSize photo;
        QSize view;
    } cases[] = {
        {{0, 0, 4000, 3000}, {4000, 3000}, {624, 468}},
        {{153, 47, 2611, 1958}, {4000, 3000}, {624, 468}},
        {{1, 1, 17, 29}, {30, 40}, {351, 468}},
        {{999, 0, 1001, 2000}, {2000, 2000}, {464, 464}},
        {{7, 301, 1201, 899}, {1280, 1707}, {349, 466}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kadr.X);
        // The view's sides are whole pixels, so the two scales can differ slightly: 349 / 1280
        // against 466 / 1707 in the last case. Each axis must go out and back by its own scale,
        // and at 624 to 4000 one view pixel spans over six photo pixels, so the crop between the
        // two calls has to keep its fractions.
        const float sx = float(c.view.width()) / float(c.photo.width());
        const float sy = float(c.view.height()) / float(c.photo.height());
        EXPECT_EQ(PhotoKadrFromCrop(PhotoCropFromKadr(c.kadr, sx, sy), sx, sy, c.photo), c.kadr);
    }
}

TEST(PhotoCropMath, TheStoredCropIsRoundedHalvesUpAndKeptInsideThePhoto)
{
    const QSize photo(1000, 800);
    const struct {
        PhotoCrop crop;
        doc::Rect kadr;
    } cases[] = {
        {{10.5f, 20.49f, 100.5f, 80.5f}, {11, 20, 101, 81}},
        {{0.f, 0.f, 99.5f, 99.49f}, {0, 0, 100, 99}},
        // Half a view pixel past the right and bottom edges after a corner drag: moved back in.
        {{900.5f, 700.f, 100.f, 100.5f}, {900, 699, 100, 101}},
        {{-0.5f, -0.4f, 1000.5f, 800.5f}, {0, 0, 1000, 800}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.crop.X);
        // With both scales at 1 only the rounding and the fitting show. In the third case 900.5
        // becomes 901, and 901 + 100 would end past 1000, so X goes back to 900 and the width
        // stays; a side longer than the photo, 1001, is cut to 1000 instead.
        EXPECT_EQ(PhotoKadrFromCrop(c.crop, 1.f, 1.f, photo), c.kadr);
    }
    EXPECT_EQ(PhotoCropPixels({10.5f, 20.49f, 63.5f, 64.4f}), QRect(11, 20, 64, 64));
}

TEST(PhotoCropMath, CornerDragsKeepTheRatioAndTheOppositeCorner)
{
    const QSize view(600, 450);
    const PhotoCrop start{100, 80, 280, 210};
    const float ratio = ratioOf(start);
    // Handles are numbered clockwise from the top left, so the odd ones are corners. The start
    // covers 100..380 by 80..290, and each corner is pulled once outwards and once inwards.
    const struct {
        int handle;
        doc::PointF to;
        bool grows;
    } cases[] = {
        {1, {60, 50}, true},    {1, {200, 170}, false}, {3, {450, 20}, true},  {3, {300, 200}, false},
        {5, {500, 400}, true},  {5, {200, 150}, false}, {7, {40, 330}, true},  {7, {200, 200}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.handle);
        PhotoCrop crop = start;
        PhotoDragCorner(crop, c.handle, c.to, view, ratio);
        EXPECT_FLOAT_EQ(ratioOf(crop), ratio);
        // With the ratio fixed, width + height alone tells the size, so the sum is enough to see
        // growth.
        EXPECT_EQ(crop.Width + crop.Height > start.Width + start.Height, c.grows);
        // The fixed corner, as the opposite of the dragged one.
        const bool left = c.handle == 3 || c.handle == 5, top = c.handle == 5 || c.handle == 7;
        // Dragging a right-hand corner must leave X alone, dragging a left-hand one must leave
        // right() alone, and likewise for top and bottom. For handle 3, the top right, the fixed
        // point is X = 100 and bottom = 290.
        EXPECT_FLOAT_EQ(left ? crop.X : crop.right(), left ? start.X : start.right());
        EXPECT_FLOAT_EQ(top ? crop.Y : crop.bottom(), top ? start.Y : start.bottom());
    }
}

TEST(PhotoCropMath, ACornerDragStopsAtTheMinimumAndAtTheViewsEdge)
{
    const QSize view(600, 450);
    for (float ratio : {kPhotoRatio4x3, kPhotoRatio3x4, 0.2f, 0.8f}) {
        SCOPED_TRACE(ratio);
        // Solves width / (width + height) = ratio for the width at a height of 200. The ratio 0.2
        // gives a width of 50, under the 64-pixel minimum from the start, so there the drag has to
        // enlarge the crop.
        const PhotoCrop start{200, 100, 200 * ratio / (1 - ratio), 200};
        PhotoCrop crop = start;
        // Dragged across the fixed corner and beyond.
        PhotoDragCorner(crop, 5, {0, 0}, view, ratio);
        // Which side meets the minimum first depends on the ratio: at 0.2 it is the width, at 0.8
        // the height. Hence both are checked, with a little room for float rounding.
        EXPECT_GE(crop.Width, float(kPhotoMinCrop) - 0.01f);
        EXPECT_GE(crop.Height, float(kPhotoMinCrop) - 0.01f);
        EXPECT_EQ(crop.X, start.X);
        EXPECT_EQ(crop.Y, start.Y);
    }
    // Pulled far outside: the corner stops on the view's edge (within the half pixel the clip allows).
    PhotoCrop crop{100, 100, 200, 150};
    PhotoDragCorner(crop, 5, {5000, 5000}, view, ratioOf(crop));
    EXPECT_LE(crop.right(), 600.5f + 0.01f);
    EXPECT_LE(crop.bottom(), 450.5f + 0.01f);
    // One edge is enough, because the ratio rarely lets both be met. Here the bottom comes first:
    // 350 high allows about 467 wide, which ends near x = 567.
    EXPECT_TRUE(crop.right() > 599.f || crop.bottom() > 449.f);
}

TEST(PhotoCropMath, SideDragsMoveOneSideWithinTheViewAndChangeTheRatio)
{
    const QSize view(600, 450);
    const PhotoCrop start{100, 80, 280, 210};
    const struct {
        // Even handles are the sides, 2 top, 4 right, 6 bottom, 8 left, and each uses one
        // coordinate of the mouse; the other is left at 0. The opposite side stays put, so moving
        // the top to 30 from a bottom of 290 gives a height of 260.
        int handle;
        QPoint to;
        PhotoCrop expected;
    } cases[] = {
        {2, {0, 30}, {100, 30, 280, 260}},
        {2, {0, -40}, {100, 0, 280, 290}},     // above the view: to its top
        {2, {0, 280}, {100, 226, 280, 64}},    // past the bottom: the minimum
        {4, {500, 0}, {100, 80, 400, 210}},
        {4, {900, 0}, {100, 80, 500, 210}},    // to the view's right edge
        {4, {120, 0}, {100, 80, 64, 210}},
        {6, {0, 400}, {100, 80, 280, 320}},
        {6, {0, 999}, {100, 80, 280, 370}},
        {8, {-5, 0}, {0, 80, 380, 210}},
        {8, {370, 0}, {316, 80, 64, 210}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.handle << " to " << c.to.x() << "," << c.to.y());
        PhotoCrop crop = start;
        // The returned ratio is that of the crop after limiting, not of the mouse position.
        const float ratio = PhotoDragSide(crop, c.handle, c.to, view);
        EXPECT_EQ(crop, c.expected);
        EXPECT_FLOAT_EQ(ratio, ratioOf(c.expected));
    }
}

TEST(PhotoCropMath, FrameProportionsKeepTheCentreAndShrinkToFitTheView)
{
    const struct {
        const char *name;
        QSize view;
        PhotoCrop crop;
        float ratio;
    } cases[] = {
        {"1:1 in the middle", {600, 450}, {100, 100, 300, 100}, kPhotoRatio1x1},
        {"4:3 that fits", {600, 450}, {50, 50, 200, 200}, kPhotoRatio4x3},
        {"3:4 too tall for the view", {400, 200}, {100, 0, 300, 200}, kPhotoRatio3x4},
        {"4:3 too wide, pushed back in", {300, 400}, {0, 0, 200, 300}, kPhotoRatio4x3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PhotoCrop crop = c.crop;
        PhotoSetFrameRatio(crop, c.ratio, c.view);
        EXPECT_NEAR(ratioOf(crop), c.ratio, 1e-5);
        EXPECT_LE(crop.Width, float(c.view.width()));
        EXPECT_LE(crop.Height, float(c.view.height()));
        EXPECT_GE(crop.X, 0.f);
        EXPECT_GE(crop.Y, 0.f);
        EXPECT_LE(crop.right(), float(c.view.width()) + 1e-3f);
        EXPECT_LE(crop.bottom(), float(c.view.height()) + 1e-3f);
        // Width + height drops only as far as the view needs.
        const float s = crop.Width + crop.Height;
        EXPECT_LE(s, c.crop.Width + c.crop.Height + 1e-3f);
    }
    // The tall case in numbers: width + height from 500 down to 350 one pixel at a time, centred.
    PhotoCrop crop{100, 0, 300, 200};
    PhotoSetFrameRatio(crop, kPhotoRatio3x4, {400, 200});
    // The sum falls in whole steps, so it may end up to a pixel off. At 350 the crop is 150 by
    // 200, just as high as the view.
    EXPECT_NEAR(crop.Width + crop.Height, 350.f, 1.f);
    EXPECT_NEAR(crop.X + crop.Width / 2, 250.f, 1e-3);
    EXPECT_NEAR(crop.Y, 0.f, 1.f);
    // When the centre would leave part of it outside, it is moved back inside.
    PhotoCrop edge{0, 0, 200, 300};
    PhotoSetFrameRatio(edge, kPhotoRatio4x3, {300, 400});
    // At a sum of 500, 4:3 is about 286 wide; around the old centre x = 100 it would start near
    // -43, so X is held at 0.
    EXPECT_EQ(edge.X, 0.f);
}

TEST(PhotoCropMath, MovingKeepsTheCropInsideTheView)
{
    const QSize view(600, 450);
    const struct {
        QPoint mouse;
        float x, y;
    } cases[] = {{{300, 200}, 290, 190}, {{5, 5}, 0, 0}, {{590, 440}, 400, 300}, {{-50, 300}, 0, 290}};
    for (const auto &c : cases) {
        PhotoCrop crop{0, 0, 200, 150};
        // The third argument is where inside the crop the mouse took hold, so 300 - 10 gives X =
        // 290. The largest X is 600 - 200 = 400 and the largest Y 450 - 150 = 300.
        PhotoMoveCrop(crop, c.mouse, {10, 10}, view);
        EXPECT_EQ(crop, (PhotoCrop{c.x, c.y, 200, 150})) << c.mouse.x();
    }
    const PhotoCrop c{10, 20, 100, 50};
    EXPECT_TRUE(PhotoPointInCrop(c, {10, 20}));
    // The right and bottom edges are exclusive: 10 + 100 = 110 is already outside.
    EXPECT_FALSE(PhotoPointInCrop(c, {110, 20}));
    EXPECT_FALSE(PhotoPointInCrop(c, {10, 70}));
}

TEST(PhotoCropMath, HandlesSitOnTheCornersAndTheMiddlesOfTheSides)
{
    const QRect c(10, 20, 101, 51);
    // The far handles sit at x + width = 111, one more than QRect::right(). The middles use
    // integer division: 10 + 101 / 2 = 60 and 20 + 51 / 2 = 45.
    const QPoint expected[] = {{10, 20}, {60, 20}, {111, 20}, {111, 45}, {111, 71}, {60, 71}, {10, 71}, {10, 45}};
    for (int h = 1; h <= 8; ++h)
        EXPECT_EQ(PhotoHandlePoint(c, h), expected[h - 1]) << h;
}

TEST(PhotoCropMath, StripesFollowTheDiagonalAndVanishOnATinyView)
{
    // A 600 by 400 view has a diagonal of about 721: twice that is 1442, a twentieth is 36. At 15
    // by 15 the diagonal of 21 still gives 1, while at 14 by 14 it is 19.8 and the twentieth drops
    // to 0.
    const struct {
        QSize view;
        std::optional<PhotoStripes> stripes;
    } cases[] = {
        {{600, 400}, PhotoStripes{1442, 36, 50, 40}},
        {{15, 15}, PhotoStripes{42, 1, 1, 42}},
        // Under a 20-pixel diagonal there is no pen width (and no step to divide by).
        {{14, 14}, std::nullopt},
        {{1, 1}, std::nullopt},
        {{0, 0}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.view.width());
        EXPECT_EQ(PhotoStripeSet(c.view), c.stripes);
    }
}
