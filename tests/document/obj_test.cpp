/*
 * Checks the calculations of TObj on records filled in memory, without a database. The object()
 * helper sets the kind, size and parameters, and UpdateQuality then derives Dpi and Quality from
 * them. The results are stored in the record, so a changed crop counts only after another call.
 */
#include "document/obj.h"

#include <gtest/gtest.h>

using zv::doc::QualityThresholds;
using zv::doc::TObj;

namespace {

// 300 dpi with the default thresholds of 80 % and 40 %.
constexpr QualityThresholds k300{300, 240, 120};

// The record it returns has not been graded: Dpi and Quality mean nothing until the test calls
// UpdateQuality.
TObj object(const QString &kind, int w, int h, const QString &params)
{
    TObj o;
    o.TYP = kind;
    o.SZER = w;
    o.WYS = h;
    o.PARAMS.setText(params);
    return o;
}

} // namespace

TEST(TObj, NewRecordIsEmpty)
{
    const TObj o;
    EXPECT_EQ(o.ID, 0);
    EXPECT_TRUE(o.TYP.isEmpty());
    EXPECT_TRUE(o.PARAMS.isEmpty());
    EXPECT_TRUE(o.TRESC.isEmpty());
    EXPECT_EQ(o.ListId, 0);
    EXPECT_EQ(o.Texture, 0u);
    EXPECT_EQ(o.ShadowTexture, 0u);
    EXPECT_FALSE(o.BlobTexture);
}

TEST(TObj, AspectIsWidthOverTheSumOfTheSides)
{
    EXPECT_FLOAT_EQ(TObj::aspectOf(1771, 355), 1771.f / 2126.f);
    EXPECT_FLOAT_EQ(TObj::aspectOf(100, 100), 0.5f);
    EXPECT_FLOAT_EQ(TObj::aspectOf(300, 0), 1.f);
    EXPECT_FLOAT_EQ(TObj::aspectOf(0, 300), 0.f);
    // Dividing 0 by 0 would give NaN, so this case needs an answer of its own.
    EXPECT_FLOAT_EQ(TObj::aspectOf(0, 0), 0.5f) << "no size: taken as a square";
}

TEST(TObj, UpdateQualityGradesTheImage)
{
    // w and h are the size on the page in pixels at the album's resolution, not the size of the
    // image; the image's pixels come from params.
    struct Case {
        const char *name;
        QString kind;
        int w, h;
        QString params;
        QualityThresholds album;
        int dpi, quality;
    };
    // Dpi is the sum of the image's sides over the sum of the frame's sides in whole millimetres,
    // times 25.4, cut to an integer. A crop of 590 + 590 on 199 mm gives 1180 * 25.4 / 199 =
    // 150.6, so 150 and grade 1. A side of 3000 px is exactly 254 mm, which makes dpi a tenth of
    // the crop and lets the cases hit 240 and 120 exactly.
    const Case cases[] = {
        {"photo of 1181 px a side with a crop as large: 199 mm, 301 dpi", "FOTKA", 1181, 1181,
         "Kadr=0;0;1181;1181", k300, 301, 0},
        {"a fixed photo window is rated like a photo", "XFOTKA", 1181, 1181, "Kadr=0;0;1181;1181", k300, 301, 0},
        {"half the pixels: low", "FOTKA", 1181, 1181, "Kadr=10;10;590;590", k300, 150, 1},
        {"a third: very low", "FOTKA", 1181, 1181, "Kadr=0;0;390;390", k300, 99, 2},
        {"just at the first threshold is good", "FOTKA", 3000, 0, "Kadr=0;0;2400;0", k300, 240, 0},
        {"just below it is low", "FOTKA", 3000, 0, "Kadr=0;0;2399;0", k300, 239, 1},
        {"just at the second threshold is low", "FOTKA", 3000, 0, "Kadr=0;0;1200;0", k300, 120, 1},
        {"the sum of the sides, not the area", "FOTKA", 2000, 362, "Kadr=0;0;2362;0", k300, 301, 0},
        {"four zeros", "FOTKA", 1181, 1181, "Kadr=0;0;0;0", k300, 0, 2},
        {"no crop", "FOTKA", 1181, 1181, "", k300, 0, 2},
        {"malformed crop", "FOTKA", 1181, 1181, "Kadr=0;0;1181", k300, 0, 2},
        {"clipart from its pixel size", "KLIPART", 1181, 1181, "PngSzer=1181\r\nPngWys=1181", k300, 301, 0},
        {"clipart with a bad height counts 0 for it", "KLIPART", 1181, 1181, "PngSzer=1181\r\nPngWys=x", k300, 150, 1},
        {"clipart kind must match exactly", "XKLIPART", 1181, 1181, "PngSzer=1181\r\nPngWys=1181", k300, 0, 2},
        {"clipart kind in lower case is no clipart", "klipart", 1181, 1181, "PngSzer=1181\r\nPngWys=1181", k300, 0, 2},
        {"text has no image", "TEKST", 1181, 1181, "Kadr=0;0;1181;1181", k300, 0, 2},
        {"calendar has no image", "KALENDARZ", 1181, 1181, "", k300, 0, 2},
        {"photo under one millimetre cannot be graded", "FOTKA", 5, 5, "Kadr=0;0;100;100", k300, 0, 2},
        {"no album resolution yet", "FOTKA", 1181, 1181, "Kadr=0;0;1181;1181", QualityThresholds{}, 0, 0},
        {"at 600 dpi the same photo is low", "FOTKA", 2362, 2362, "Kadr=0;0;1181;1181", {600, 480, 240}, 301, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case, so no grade is left over from the one before.
        TObj o = object(c.kind, c.w, c.h, c.params);
        o.UpdateQuality(c.album);
        EXPECT_EQ(o.Dpi, c.dpi);
        EXPECT_EQ(o.Quality, c.quality);
    }
}

TEST(TObj, UpdateQualityFollowsAChangedCrop)
{
    TObj o = object("FOTKA", 1181, 1181, "Kadr=0;0;1181;1181");
    o.UpdateQuality(k300);
    EXPECT_EQ(o.Quality, 0);
    o.PARAMS.setValue("Kadr", "0;0;300;300");
    o.UpdateQuality(k300);
    // 600 * 25.4 / 199 = 76.6, cut to 76; that is under 120, hence grade 2.
    EXPECT_EQ(o.Dpi, 76);
    EXPECT_EQ(o.Quality, 2);
}
