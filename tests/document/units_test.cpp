/*
 * Pins the integer results of the unit conversions: millimetres at a resolution to pixels, canvas
 * units to pixels, and pixels back to canvas units. Both tables lean on values next to a whole
 * number, where cutting the fraction, rounding and a reordered formula give different pixels.
 */
#include "document/units.h"

#include <gtest/gtest.h>

using namespace zv::doc;

TEST(Units, MillimetresToPixels)
{
    struct Case {
        int mm, dpi, expected;
    };
    const Case cases[] = {
        {254, 300, 2999},  // a multiple of 127: one pixel short of 3000
        {127, 300, 1499},  // exactly 1500 by the quotient
        {127, 2, 9},       // exactly 10 by the quotient
        {210, 300, 2480},  // 2480.31
        {297, 300, 3507},  // 3507.87
        {100, 254, 999},   // exactly 1000 by the quotient
        {10, 300, 118},    // 118.11
        {1, 300, 11},
        {0, 300, 0},
        {305, 0, 0},
        {-254, 300, -2999}, // toward zero
        {-10, 300, -118},
        {1000, 1200, 47244}, // 47244.09
        {20000, 2400, 1889763}, // 1889763.78
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mm << " mm at " << c.dpi << " dpi");
        EXPECT_EQ(mmToPixels(c.mm, c.dpi), c.expected);
    }
}

TEST(Units, CanvasUnits)
{
    // One pixel is 0.3 canvas units: 7087 × 0.3 = 2126.1.
    EXPECT_DOUBLE_EQ(pixelsToCanvas(1000), 300.0);
    EXPECT_DOUBLE_EQ(pixelsToCanvas(7087), 2126.1);
    struct Case {
        double canvas;
        int expected;
    };
    // The product with 10/3 is cut toward zero: 2.0999999 gives 6.9999997 and so 6, -0.5 gives
    // -1.67 and so -1, where a floor would give -2.
    const Case cases[] = {
        {30.0, 100},
        {300.0, 1000},
        {0.29, 0},
        {0.3, 1},       // 0.3 × 3.3333333333333335 is just above 1
        {2.0999999, 6}, // truncation, not rounding
        {-30.0, -100},
        {-0.5, -1},
        {-0.1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.canvas);
        EXPECT_EQ(canvasToPixels(c.canvas), c.expected);
    }
}
