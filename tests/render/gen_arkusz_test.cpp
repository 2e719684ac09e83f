/*
 * Checks how TGenArkusz turns album parameters, held in memory, into pixel geometry for a cover
 * and an inner spread. Builder functions give whole parameter sets for three products, and the
 * edge-case tests overwrite single values in them. SetupAlbumGeometry has to run first, because it
 * computes the page, the cover and the spread; SelectGeometry then makes one of the two sheets
 * current. SheetOutputSize and SheetContentRect are asked about that current sheet, and
 * ClearCurrentGeometry drops it again.
 */
#include "render/gen_arkusz.h"

#include "document/params_text.h"
#include "tests/render/fake_params.h"
#include "tests/support/test_env.h"

#include <QImage>

#include <gtest/gtest.h>

using zv::doc::ParamsText;
using zv::doc::Rect;
using zv::render::TArkusz;
using zv::render::TGenArkusz;
using zv::test::FakeGeometryParams;

namespace {

// The album parameters the album wizard writes for the demo edition's products.
FakeGeometryParams photoBook30()
{
    // Lengths are texts in millimetres. A later album() call with the same section and name
    // replaces the earlier value, which the tests that change one setting rely on.
    FakeGeometryParams p;
    p.album("album", "szablonid", "1").album("album", "dpi", "300").album("album", "dubel", "T");
    p.album("album", "DefBgColor", "FFFFFF");
    p.album("strona", "szer", "300").album("strona", "wys", "300");
    // In a double album wciecie T makes the spread's Spine a tenth of its width: 7086 / 10 is cut
    // to 708.
    p.album("rozkladowka", "bind", "N").album("rozkladowka", "bind_mm", "0").album("rozkladowka", "wciecie", "T");
    p.album("rozkladowka", "mbzew", "10").album("rozkladowka", "mbwew", "10");
    p.album("rozkladowka", "spad", "3").album("rozkladowka", "obwyk", "0");
    // szer is one face of the cover. Both faces and the spine are added in millimetres and
    // converted once; converting them apart would give 118 + 2 × 3578 = 7274, not the expected
    // 7275.
    p.album("okladka", "okladka", "T").album("okladka", "szer", "303").album("okladka", "wys", "306");
    p.album("okladka", "grzbietszer", "10").album("okladka", "rodzaj", "FOTO");
    p.album("okladka", "wewstrona", "COLOR").album("okladka", "CovInsColor", "FFFFFF");
    p.album("okladka", "mbzew", "15").album("okladka", "mbwew", "10");
    p.album("okladka", "spad", "3").album("okladka", "obwyk", "15");
    return p;
}

// A book with a material cover. CovInsColor differs from DefBgColor here, so a cover that took the
// album background instead of its own colour would fail the comparison.
FakeGeometryParams leatherBook25()
{
    FakeGeometryParams p;
    p.album("album", "szablonid", "2").album("album", "dpi", "300").album("album", "dubel", "T");
    p.album("album", "DefBgColor", "FFFFFF");
    p.album("strona", "szer", "250").album("strona", "wys", "250");
    p.album("rozkladowka", "bind", "N").album("rozkladowka", "bind_mm", "0").album("rozkladowka", "wciecie", "T");
    p.album("rozkladowka", "mbzew", "10").album("rozkladowka", "mbwew", "10");
    p.album("rozkladowka", "spad", "3").album("rozkladowka", "obwyk", "0");
    p.album("okladka", "okladka", "T").album("okladka", "szer", "256").album("okladka", "wys", "262");
    p.album("okladka", "grzbietszer", "12").album("okladka", "rodzaj", "SKORA+FOTKA");
    p.album("okladka", "wewstrona", "COLOR").album("okladka", "CovInsColor", "F2EEE6");
    // A material cover is written without margins, bleed or wrap.
    p.album("okladka", "mbzew", "0").album("okladka", "mbwew", "0");
    p.album("okladka", "spad", "0").album("okladka", "obwyk", "0");
    return p;
}

// A product with binding and no cover. The outer and inner margins differ (94 and 141 pixels), so
// mixing them up shows in the expected spread.
FakeGeometryParams booklet20x15()
{
    FakeGeometryParams p;
    p.album("album", "szablonid", "3").album("album", "dpi", "300").album("album", "dubel", "T");
    p.album("album", "DefBgColor", "FFFFFF");
    p.album("strona", "szer", "200").album("strona", "wys", "150");
    // wciecie N leaves the spread's Spine at 0 although the album is double.
    p.album("rozkladowka", "bind", "T").album("rozkladowka", "bind_mm", "8").album("rozkladowka", "wciecie", "N");
    p.album("rozkladowka", "mbzew", "8").album("rozkladowka", "mbwew", "12");
    p.album("rozkladowka", "spad", "2").album("rozkladowka", "obwyk", "0");
    p.album("okladka", "okladka", "N");
    return p;
}

// Builds an expected sheet. Apart from aspect the arguments are all ints, so two swapped ones
// still compile; keep to the order of the names. The texts that SelectGeometry copies in stay as
// constructed, which matches a sheet nobody has selected yet.
TArkusz arkusz(int w, int h, float aspect, int bind, int outer, int inner, int bleed, int wrap, int spine)
{
    TArkusz a;
    a.Width = w;
    a.Height = h;
    a.Aspect = aspect;
    a.Bind = bind;
    a.OuterMargin = outer;
    a.InnerMargin = inner;
    a.Bleed = bleed;
    a.Wrap = wrap;
    a.Spine = spine;
    return a;
}

// Each line is one "key=value" pair, and the order matters when a key occurs twice.
ParamsText sheetParams(const QStringList &lines)
{
    ParamsText p;
    p.setLines(lines);
    return p;
}

} // namespace

// Runs complete products through the setup. The expected Aspect is width / (width + height), not
// width / height: 7275 / (7275 + 3614) for the first cover.
TEST(SheetGeometry, DemoProducts)
{
    struct Case {
        const char *name;
        FakeGeometryParams params;
        int pageWidth, pageHeight;
        // nullopt means that Cover() has to be null, not that the cover goes unchecked.
        std::optional<TArkusz> cover;
        TArkusz spread;
        QString covInsColor, coverKind;
    };
    // 300 mm at 300 dpi: 90000 × 0.0393700787 = 3543.3; 10 mm 118.1; 3 mm 35.4; 15 mm 177.2.
    // Cover 30 × 30: 10 + 2 × 303 = 616 mm → 7275 × 3614 (306 mm), spine 118.
    // Cover 25 × 25: 12 + 2 × 256 = 524 mm → 6188 × 3094 (262 mm), spine 141.
    // Booklet: 200 × 150 mm → 2362 × 1771, bind 8 mm 94, margins 8 / 12 mm 94 / 141, bleed 2 mm 23.
    const Case cases[] = {
        {"photo book 30x30", photoBook30(), 3543, 3543,
         arkusz(7275, 3614, float(7275.0L / 10889.0L), 0, 177, 118, 35, 177, 118),
         arkusz(7086, 3543, float(7086.0L / 10629.0L), 0, 118, 118, 35, 0, 708), "FFFFFF", "FOTO"},
        {"leather book 25x25", leatherBook25(), 2952, 2952,
         arkusz(6188, 3094, float(6188.0L / 9282.0L), 0, 0, 0, 0, 0, 141),
         arkusz(5904, 2952, float(5904.0L / 8856.0L), 0, 118, 118, 35, 0, 590), "F2EEE6", "SKORA+FOTKA"},
        {"stapled booklet 20x15", booklet20x15(), 2362, 1771, std::nullopt,
         arkusz(4724, 1771, float(4724.0L / 6495.0L), 94, 94, 141, 23, 0, 0), "FFFFFF", "FOTO"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TGenArkusz g(zv::test::newTempFolder("noimages"));
        g.SetupAlbumGeometry(c.params);
        EXPECT_EQ(g.Dpi(), 300);
        EXPECT_TRUE(g.Dubel());
        EXPECT_EQ(g.PageWidth(), c.pageWidth);
        EXPECT_EQ(g.PageHeight(), c.pageHeight);
        // An ASSERT because the next lines dereference the cover; a mismatch ends the whole test,
        // including the products still to come.
        ASSERT_EQ(g.Cover() != nullptr, c.cover.has_value());
        if (c.cover) {
            EXPECT_EQ(*g.Cover(), *c.cover);
        }
        ASSERT_NE(g.Spread(), nullptr);
        EXPECT_EQ(*g.Spread(), c.spread);
        // The booklet sets neither value: its colour comes from DefBgColor and FOTO is the default
        // kind.
        EXPECT_EQ(g.CovInsColor(), c.covInsColor);
        EXPECT_EQ(g.CoverKind(), c.coverKind);
        // No thresholds are given, so they fall back to 80 % and 40 % of the 300 dpi.
        EXPECT_EQ(g.LowRes1(), 240);
        EXPECT_EQ(g.LowRes2(), 120);
        // Setup computes both sheets but selects neither.
        EXPECT_EQ(g.Current(), nullptr);
    }
}

// A length is mm × dpi × 0.0393700787, cut to an integer. The factor lies just below 1 / 25.4, so
// 254 × 300 = 76200 gives 2999.99 and loses a pixel, while 210 × 300 = 63000 gives 2480.3 and
// loses only the fraction. Zero length or zero dpi gives 0.
TEST(SheetGeometry, MillimetreRule)
{
    struct Case {
        int mm, dpi, px;
    };
    // A product that is a multiple of 127 comes out one pixel short.
    const Case cases[] = {{254, 300, 2999}, {210, 300, 2480}, {100, 254, 999}, {0, 300, 0}, {300, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mm << " mm at " << c.dpi << " dpi");
        FakeGeometryParams p;
        p.album("album", "dpi", QString::number(c.dpi)).album("strona", "szer", QString::number(c.mm));
        TGenArkusz g;
        g.SetupAlbumGeometry(p);
        EXPECT_EQ(g.PageWidth(), c.px);
    }
}

// The spine is cut to whole millimetres before it enters the cover width. With 7.8 kept, 613.8 mm
// would give 7249 pixels; with 7 it is 613 mm and 7240.
TEST(SheetGeometry, SpineTakesWholeMillimetres)
{
    FakeGeometryParams p = photoBook30();
    p.album("okladka", "grzbietszer", "7.8");
    TGenArkusz g;
    g.SetupAlbumGeometry(p);
    ASSERT_NE(g.Cover(), nullptr);
    EXPECT_EQ(g.Cover()->Spine, 82);   // 7 mm
    EXPECT_EQ(g.Cover()->Width, 7240); // 7 + 606 mm
}

// With dubel N the spread is one page wide and the cover has one face, so neither width may be
// doubled.
TEST(SheetGeometry, SinglePageAlbum)
{
    FakeGeometryParams p = photoBook30();
    p.album("album", "dubel", "N");
    TGenArkusz g;
    g.SetupAlbumGeometry(p);
    EXPECT_FALSE(g.Dubel());
    EXPECT_EQ(g.Spread()->Width, g.PageWidth());
    EXPECT_EQ(g.Spread()->Spine, 0);                     // whatever wciecie says
    EXPECT_FALSE(p.reads.contains("rozkladowka/wciecie")); // and it is not read
    EXPECT_EQ(g.Cover()->Width, 3696);                    // 10 + 303 mm: one page and the spine
}

TEST(SheetGeometry, DefaultsAndThresholds)
{
    FakeGeometryParams p;
    // The thresholds are percentages of the dpi: 50 gives 150. A text that is no number falls back
    // to its default instead of failing the setup, unlike the spine width.
    p.album("album", "dpi", "300").master("inne_warning", "low_resolution1", "abc");
    p.master("inne_warning", "low_resolution2", "50");
    TGenArkusz g;
    g.SetupAlbumGeometry(p);
    EXPECT_EQ(g.LowRes1(), 240); // not a number: 80 %
    EXPECT_EQ(g.LowRes2(), 150);
    EXPECT_TRUE(g.Dubel());
    EXPECT_EQ(g.DefBgColor(), "FFFFFF");
    EXPECT_EQ(g.Cover(), nullptr);
    // Without a cover nothing of its section is read but the flag.
    EXPECT_EQ(p.reads.filter("okladka/"), QStringList{"okladka/okladka"});
    // Margins default to 10 mm.
    EXPECT_EQ(g.Spread()->OuterMargin, 118);
    EXPECT_EQ(g.Spread()->InnerMargin, 118);
    EXPECT_EQ(g.Spread()->Aspect, 0.0f); // an empty sheet, no division by zero
}

// One generator serves several albums in turn, so a second setup must not leave the cover, the
// selection, the colours or the spine picture of the first.
TEST(SheetGeometry, NextAlbumStartsAfresh)
{
    const QString images = zv::test::newTempFolder("spines");
    // The two spine pictures differ in width, 4 against 6, so the width alone tells which file was
    // loaded.
    QImage normal(4, 10, QImage::Format_ARGB32);
    normal.fill(Qt::red);
    ASSERT_TRUE(normal.save(images + "SpineNormal.png"));
    QImage metal(6, 10, QImage::Format_ARGB32);
    metal.fill(Qt::gray);
    ASSERT_TRUE(metal.save(images + "SpineMetalBind.png"));

    // The kind OPOUCH picks the metal spine picture.
    FakeGeometryParams pouch = photoBook30();
    pouch.album("okladka", "rodzaj", "OPOUCH").album("okladka", "CovInsColor", "112233");
    TGenArkusz g(images);
    g.SetupAlbumGeometry(pouch);
    EXPECT_EQ(g.CoverKind(), "OPOUCH");
    EXPECT_EQ(g.SpinePicture().width(), 6);
    EXPECT_TRUE(g.IndentationPicture().isNull()); // missing file: draws nothing
    g.SelectGeometry(sheetParams({"SZYK=CC"}), 0, "CC");
    ASSERT_NE(g.Current(), nullptr);

    FakeGeometryParams booklet = booklet20x15();
    booklet.album("album", "DefBgColor", "EEEEEE");
    // The booklet has no cover section to overwrite the old values, so the kind and inside colour
    // seen below must come from a reset: FOTO and the new DefBgColor.
    g.SetupAlbumGeometry(booklet);
    EXPECT_EQ(g.Current(), nullptr);
    EXPECT_EQ(g.Cover(), nullptr);
    EXPECT_EQ(g.CoverKind(), "FOTO");
    EXPECT_EQ(g.CovInsColor(), "EEEEEE");
    EXPECT_EQ(g.SpinePicture().width(), 4);
}

// A setup that throws must not leave a mix of old and new geometry.
TEST(SheetGeometry, FailedSetupLeavesDefaults)
{
    TGenArkusz g;
    g.SetupAlbumGeometry(photoBook30());
    // The good setup before this one matters: without it, zeros and nulls afterwards would not
    // show that the old values were cleared.
    FakeGeometryParams bad = photoBook30();
    bad.album("okladka", "grzbietszer", "ten");
    EXPECT_THROW(g.SetupAlbumGeometry(bad), zv::Exception);
    EXPECT_EQ(g.Dpi(), 0);
    EXPECT_EQ(g.PageWidth(), 0);
    EXPECT_EQ(g.Cover(), nullptr);
    EXPECT_EQ(g.Spread(), nullptr);
    // Selecting after a failed setup is allowed and leaves nothing current.
    g.SelectGeometry(sheetParams({}), 1, "LR");
    EXPECT_EQ(g.Current(), nullptr);
}

// Sheet 0 is the cover and the later numbers tried here take the spread. The pointer comparisons
// check that Current() is that very sheet and not a copy.
TEST(SheetGeometry, SelectGeometry)
{
    TGenArkusz g;
    g.SetupAlbumGeometry(photoBook30());

    // Keys match in any letter case: szyk and typ2 fill SZYK and Typ2.
    g.SelectGeometry(sheetParams({"Typ1=OPouchFOTO", "szyk=LR", "typ2=NULL", "Typ1=KOLOR"}), 0, "LR");
    ASSERT_EQ(g.Current(), g.Cover());
    EXPECT_TRUE(g.CurrentIsCover());
    EXPECT_EQ(g.Current()->SZYK, "LR");
    EXPECT_EQ(g.Current()->Typ1, "OPouchFOTO"); // first match wins
    EXPECT_EQ(g.Current()->Typ2, "NULL");
    EXPECT_EQ(g.Uklad(), "LR");

    g.SelectGeometry(sheetParams({"SZYK=XR"}), 5, "XR");
    ASSERT_EQ(g.Current(), g.Spread());
    EXPECT_FALSE(g.CurrentIsCover());
    EXPECT_EQ(g.Current()->SZYK, "XR");
    EXPECT_EQ(g.Current()->Typ1, ""); // missing keys are empty
    EXPECT_EQ(g.Current()->Typ2, "");
    EXPECT_EQ(g.Uklad(), "XR");
    // The cover keeps what was copied into it.
    EXPECT_EQ(g.Cover()->SZYK, "LR");

    g.ClearCurrentGeometry();
    EXPECT_EQ(g.Current(), nullptr);

    // Sheet 0 of an album without a cover selects nothing; it does not fall back to the spread.
    TGenArkusz noCover;
    noCover.SetupAlbumGeometry(booklet20x15());
    noCover.SelectGeometry(sheetParams({"SZYK=CC"}), 0, "CC");
    EXPECT_EQ(noCover.Current(), nullptr);
}

// Mode 1 gives a fixed 512 × 512, mode 2 the sheet's own size, mode 3 adds bleed and wrap, and
// modes 0 and 4 leave the arguments alone.
TEST(SheetGeometry, OutputSize)
{
    TGenArkusz g;
    g.SetupAlbumGeometry(booklet20x15()); // spread 4724 × 1771, bind 94, bleed 23
    g.SelectGeometry(sheetParams({"SZYK=LR"}), 1, "LR");
    struct Case {
        const char *code;
        // Side 0 is the whole sheet, 1 and 2 a half. For LR in mode 3 the whole is 4724 + 2 × 23 =
        // 4770 and a half is 2362 + 94 + 46 = 2502.
        int side, mode, width, height;
    };
    const Case cases[] = {
        {"LR", 0, 0, -7, -9}, // untouched
        {"LR", 2, 1, 512, 512},
        {"CC", 0, 1, 512, 512},
        {"LR", 0, 2, 4724, 1771},
        {"LR", 1, 2, 2362, 1771},
        {"XR", 2, 2, 2362, 1771},
        {"CC", 1, 2, 4724, 1771}, // a half of a whole-sheet background is the sheet's width
        {"LR", 0, 3, 4770, 1817},
        {"LR", 1, 3, 2502, 1817}, // half + bind + twice the bleed
        {"CC", 2, 3, 2502, 1817}, // the division code does not matter in print
        {"LX", 1, 4, -7, -9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " side " << c.side << " mode " << c.mode);
        // Negative start values cannot be mistaken for a computed size, so they show whether the
        // call wrote anything.
        int w = -7, h = -9;
        g.SheetOutputSize(c.code, c.side, c.mode, w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }

    // The cover with wrap: 7275 + 2 × 177 + 2 × 35 by 3614 + 424; a half carries no bind.
    TGenArkusz book;
    book.SetupAlbumGeometry(photoBook30());
    book.SelectGeometry(sheetParams({"SZYK=CC"}), 0, "CC");
    int w = 0, h = 0;
    book.SheetOutputSize("CC", 0, 3, w, h);
    EXPECT_EQ(QSize(w, h), QSize(7699, 4038));
    // The odd width is halved downwards: 7275 / 2 = 3637, plus 2 × 177 and 2 × 35 makes 4061.
    book.SheetOutputSize("CC", 2, 3, w, h);
    EXPECT_EQ(QSize(w, h), QSize(4061, 4038));

    book.ClearCurrentGeometry();
    // Starting from 5 shows that without a current sheet the size is set to 0 × 0, not left as it
    // was.
    w = h = 5;
    book.SheetOutputSize("CC", 0, 2, w, h);
    EXPECT_EQ(QSize(w, h), QSize(0, 0));
}

// The layout code passed to SelectGeometry decides the area: XR the right page, LX the left, LR
// and CC the whole sheet. With margins XR starts at 3543 + 118 = 3661 and is 3543 - 2 × 118 = 3307
// wide.
TEST(SheetGeometry, ContentRect)
{
    TGenArkusz g;
    g.SetupAlbumGeometry(photoBook30()); // spread 7086 × 3543, margins 118
    struct Case {
        const char *uklad;
        bool margins;
        Rect rect;
    };
    const Case cases[] = {
        {"XR", true, {3661, 118, 3307, 3307}},
        {"LX", true, {118, 118, 3307, 3307}},
        {"LR", true, {118, 118, 6850, 3307}},
        {"CC", true, {118, 118, 6850, 3307}},
        {"XR", false, {3543, 0, 3543, 3543}},
        {"LX", false, {0, 0, 3543, 3543}},
        {"LR", false, {0, 0, 7086, 3543}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.uklad << (c.margins ? " with" : " without") << " margins");
        // The sheet has no parameters, so the area can only follow from the third argument.
        g.SelectGeometry(sheetParams({}), 3, c.uklad);
        EXPECT_EQ(g.SheetContentRect(c.margins), c.rect);
    }
    g.ClearCurrentGeometry();
    EXPECT_EQ(g.SheetContentRect(true), Rect{});
}
