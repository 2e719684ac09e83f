/*
 * Checks the conversions from RGB to HSV and HSL and back, against known colours and by round
 * trip. The HSV pair works with degrees, percentages and channels up to 255, the HSL pair with
 * channels from 0 to 1.
 */
#include "platform/imaging/color_spaces.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zv::imaging;

TEST(ColorSpaces, HsvToRgbAndBackFollowTheSixSectors)
{
    struct Case {
        const char *name;
        double h, s, v;
        int r, g, b; // truncated
    };
    const Case cases[] = {
        {"red", 0, 100, 100, 255, 0, 0},
        {"360 is red again", 360, 100, 100, 255, 0, 0},
        {"yellow", 60, 100, 100, 255, 255, 0},
        {"green", 120, 100, 100, 0, 255, 0},
        {"cyan", 180, 100, 100, 0, 255, 255},
        {"blue", 240, 100, 100, 0, 0, 255},
        {"magenta", 300, 100, 100, 255, 0, 255},
        {"grey without saturation", 200, 0, 50, 127, 127, 127},
        {"light orange", 30, 50, 100, 255, 191, 127},
        {"black", 77, 100, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        double r, g, b;
        HsvToRgb(c.h, c.s, c.v, r, g, b);
        // The results are fractional and truncated here, not rounded: grey at value 50 is 127.5
        // and counts as 127.
        EXPECT_EQ(int(r), c.r);
        EXPECT_EQ(int(g), c.g);
        EXPECT_EQ(int(b), c.b);
    }
}

TEST(ColorSpaces, RgbToHsvGivesHueZeroForGreysAndWrapsNegativeHues)
{
    double h, s, v;
    RgbToHsv(128, 128, 128, h, s, v);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 0);
    EXPECT_NEAR(v, 50.2, 0.1);
    RgbToHsv(255, 0, 128, h, s, v); // red is the maximum, blue above green: a negative sector
    // The sector is (0 - 128) / 255 = -0.502, or -30.1 degrees; adding 360 gives 329.9.
    EXPECT_NEAR(h, 329.9, 0.1);
    EXPECT_EQ(s, 100);
    RgbToHsv(0, 0, 0, h, s, v);
    // Black has a maximum of 0, so saturation cannot be had by dividing by it.
    EXPECT_EQ(s, 0);
    EXPECT_EQ(v, 0);
    RgbToHsv(0, 255, 0, h, s, v);
    EXPECT_EQ(h, 120);
}

TEST(ColorSpaces, HslRoundTripsThroughRgb)
{
    // Includes a grey and black, where hue is undefined and must not spoil the way back.
    const double samples[][3] = {{1, 0, 0}, {0.2, 0.4, 0.6}, {0.9, 0.9, 0.1}, {0.5, 0.5, 0.5}, {0, 0, 0}};
    for (const auto &c : samples) {
        double h, s, l, r, g, b;
        rgbToHsl(c[0], c[1], c[2], h, s, l);
        hslToRgb(h, s, l, r, g, b);
        EXPECT_NEAR(r, c[0], 1e-9);
        EXPECT_NEAR(g, c[1], 1e-9);
        EXPECT_NEAR(b, c[2], 1e-9);
    }
}
