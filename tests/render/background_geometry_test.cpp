#include "render/background_geometry.h"

#include "document/geometry.h"

#include <gtest/gtest.h>

namespace r = zv::render;
using zv::doc::Rect;

namespace {

// A bound spread 6000 × 3000 with 40 px bleed and a 30 px bind strip.
r::BackgroundTarget spread()
{
    r::BackgroundTarget t;
    t.Sheet.Width = 6000;
    t.Sheet.Height = 3000;
    t.Sheet.Bind = 30;
    t.Sheet.Bleed = 40;
    return t;
}

r::BackgroundTarget cover()
{
    r::BackgroundTarget t = spread();
    t.Sheet.Bind = 0;
    t.IsCover = true;
    return t;
}

r::BackgroundTarget pouch()
{
    r::BackgroundTarget t = cover();
    t.Sheet.Typ1 = "OPouchFOTO";
    t.PouchWindow = {100, 200, 1000, 800};
    return t;
}

} // namespace

TEST(BackgroundGeometry, Suffix)
{
    EXPECT_EQ(r::BackgroundSuffix("CC", 2), "1");
    EXPECT_EQ(r::BackgroundSuffix("LR", 2), "2");
    EXPECT_EQ(r::BackgroundSuffix("LR", 1), "1");
    EXPECT_EQ(r::BackgroundSuffix("LR", 0), "1");
    EXPECT_EQ(r::BackgroundSuffix("", 2), "2");
    EXPECT_EQ(r::BackgroundSuffix("cc", 2), "2"); // only exactly "CC" is whole-sheet
}

TEST(BackgroundGeometry, MarginsAndContentRects)
{
    struct Case {
        const char *name;
        r::BackgroundTarget target;
        int iw, ih, half;
        r::BleedMargins margins;
        Rect content;
        float aspect;
    };
    // Spread half: f = 40, g = 70, total 3110 × 3080, m = min(1.286, 0.974026) → 38 and 68.
    // Whole spread: total 6080 × 3080, m = 0.657895 → 26 and 46.
    // Cover half: g = 0, total 3040 × 3080 → 38 and 0.
    // Pouch window 1000 × 800 on the cover: total 1040 × 880, m = 1.704545 → 68 and 0.
    const Case cases[] = {
        {"spread left", spread(), 4000, 3000, 1, {38, 68}, {38, 38, 3856, 2924}, 0.5f},
        {"spread right", spread(), 4000, 3000, 2, {38, 68}, {106, 38, 3856, 2924}, 0.5f},
        {"spread whole", spread(), 4000, 3000, 0, {26, 46}, {26, 26, 3948, 2948}, 6000.0f / 9000.0f},
        {"cover half loses only the outer margin", cover(), 4000, 3000, 2, {38, 0}, {38, 38, 3924, 2924}, 0.5f},
        {"pouch window", pouch(), 2000, 1500, 2, {68, 0}, {68, 68, 1864, 1364}, float(1000.0 / 1800.0)},
        {"empty picture", spread(), 0, 0, 1, {0, 0}, {0, 0, 0, 0}, 0.5f},
        {"no geometry", r::BackgroundTarget{}, 4000, 3000, 1, {0, 0}, {0, 0, 4000, 3000}, 0.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r::ImageBleedMargins(c.target, c.iw, c.ih, c.half), c.margins);
        EXPECT_EQ(r::BackgroundContentRect(c.target, c.iw, c.ih, c.half), c.content);
        EXPECT_EQ(r::BackgroundTargetAspect(c.target, c.half), c.aspect);
    }
}

// The default crops rest on this fit.
TEST(BackgroundGeometry, FitRectWithRatio)
{
    struct Case {
        Rect in;
        float r;
        Rect out;
    };
    const Case cases[] = {
        // Too wide for a square: the height decides, centred horizontally.
        {{38, 38, 3856, 2924}, 0.5f, {504, 38, 2924, 2924}},
        // Too tall for 4:3: the width decides.
        {{0, 0, 300, 400}, 0.5714285714285714f, {0, 87, 300, 225}},
        // Already of the ratio.
        {{5, 5, 400, 300}, 0.5714285714285714f, {5, 5, 400, 300}},
        {{0, 0, 0, 0}, 0.5f, {0, 0, 0, 0}},
        {{10, 10, 100, 100}, 0.0f, {60, 10, 0, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.in.X).arg(c.in.Y).arg(c.in.Width).arg(c.in.Height).toStdString());
        EXPECT_EQ(zv::doc::FitRectWithRatio(c.in.X, c.in.Y, c.in.Width, c.in.Height, c.r), c.out);
    }
}

TEST(BackgroundGeometry, DefaultCrop)
{
    EXPECT_EQ(r::DefaultBackgroundCrop(spread(), 4000, 3000, 1), "504;38;2924;2924");
    EXPECT_EQ(r::DefaultBackgroundCrop(spread(), 4000, 3000, 2), "572;38;2924;2924");
    // Whole spread, aspect 2/3: content 3948 × 2948, f = trunc(6896 × 0.6666667) = 4597 > 3948, so
    // the width decides: l = 3948, n = 2299 × 3948 / 4597 = 1974, centred at 26 + 974 / 2.
    EXPECT_EQ(r::DefaultBackgroundCrop(spread(), 4000, 3000, 0), "26;513;3948;1974");
    EXPECT_EQ(r::DefaultBackgroundCrop(spread(), 0, 0, 1), "0;0;0;0");
}
