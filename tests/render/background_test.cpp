#include "render/background.h"

#include "document/log.h"
#include "document/params_text.h"
#include "platform/imaging/texture.h"
#include "render/gen_arkusz.h"
#include "tests/render/fake_params.h"
#include "tests/render/fake_sheet_row.h"
#include "tests/support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

using zv::doc::ParamsText;
using zv::render::BackgroundService;
using zv::render::TGenArkusz;
using zv::test::FakeSheetRow;
using zv::test::png;
using zv::test::twoColourPicture;

namespace {

// A small album at 100 dpi: pages 100 × 80 mm (393 × 314), a bound spread of 786 × 314 with a
// 3 mm bind (11) and 2 mm bleed (7); a cover of 10 + 2 × 100 mm (826 × 314) with 2 mm bleed (7),
// 3 mm wrap (11) and a grey inside.
zv::test::FakeGeometryParams smallAlbum()
{
    zv::test::FakeGeometryParams p;
    p.album("album", "dpi", "100").album("album", "dubel", "T").album("album", "DefBgColor", "FFFFFF");
    p.album("strona", "szer", "100").album("strona", "wys", "80");
    p.album("rozkladowka", "bind", "T").album("rozkladowka", "bind_mm", "3");
    p.album("rozkladowka", "mbzew", "5").album("rozkladowka", "mbwew", "5").album("rozkladowka", "spad", "2");
    p.album("okladka", "okladka", "T").album("okladka", "szer", "100").album("okladka", "wys", "80");
    p.album("okladka", "grzbietszer", "10").album("okladka", "CovInsColor", "808080");
    p.album("okladka", "mbzew", "5").album("okladka", "mbwew", "5");
    p.album("okladka", "spad", "2").album("okladka", "obwyk", "3");
    return p;
}

ParamsText params(const QStringList &lines)
{
    ParamsText p;
    p.setLines(lines);
    return p;
}

QColor at(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y); // straight colour of a premultiplied pixel
}

// Channel values within a tolerance (smooth scaling and gradients round).
::testing::AssertionResult near(const QColor &actual, const QColor &expected, int tolerance = 2)
{
    const int d = std::max({std::abs(actual.red() - expected.red()), std::abs(actual.green() - expected.green()),
                            std::abs(actual.blue() - expected.blue()), std::abs(actual.alpha() - expected.alpha())});
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << actual.name(QColor::HexArgb).toStdString() << ", expected "
                                         << expected.name(QColor::HexArgb).toStdString();
}

QColor grey(int v)
{
    return QColor(v, v, v);
}

const QColor kTransparent(0, 0, 0, 0);

class BackgroundRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = zv::test::newTempFolder("background");
        zv::doc::ErrorLog::open(m_folder + "test.log");
        m_geometry.SetupAlbumGeometry(smallAlbum());
    }
    void TearDown() override { zv::doc::ErrorLog::close(); }

    // Selects the sheet and renders a side of it.
    QImage render(const ParamsText &p, int side, int mode, int kolej = 1, const QString &uklad = "LR")
    {
        m_geometry.SelectGeometry(p, kolej, uklad);
        return m_service.RenderBackgroundHalf(p, side, mode, m_row);
    }
    QByteArray log() const
    {
        QFile f(zv::doc::ErrorLog::path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString m_folder;
    TGenArkusz m_geometry{zv::test::newTempFolder("no-images")};
    BackgroundService m_service{m_geometry, zv::test::newTempFolder("no-images")};
    FakeSheetRow m_row;
};

} // namespace

TEST_F(BackgroundRender, DispatchAndCachedTextures)
{
    // Mode 0 is the stored texture of the side's half.
    QImage t1(512, 512, QImage::Format_ARGB32_Premultiplied);
    t1.fill(qRgb(10, 20, 30));
    QImage t2 = t1;
    t2.fill(qRgb(40, 50, 60));
    m_row.setBlob("TEXTURA1", *zv::imaging::textureBytes(t1));
    m_row.setBlob("TEXTURA2", *zv::imaging::textureBytes(t2));
    const ParamsText lr = params({"SZYK=LR", "Typ1=KOLOR", "Typ2=KOLOR"});
    EXPECT_EQ(at(render(lr, 1, 0), 5, 5), QColor(10, 20, 30));
    EXPECT_EQ(at(render(lr, 2, 0), 5, 5), QColor(40, 50, 60));
    m_row.m_columns.remove("TEXTURA2");
    EXPECT_EQ(at(render(lr, 2, 0), 5, 5), kTransparent); // nothing stored yet

    struct Case {
        const char *typ;
        bool image;
    };
    const Case kinds[] = {{"KOLOR", true}, {"FOTKA", true},       {"NULL", true},  {"SKORA+FOTKA", true},
                          {"OPouchFOTO", true}, {"kolor", false}, {"", false},     {"PHOTO", false}};
    for (const Case &c : kinds) {
        SCOPED_TRACE(c.typ);
        const QImage image = render(params({"SZYK=LR", QStringLiteral("Typ2=") + c.typ}), 2, 2);
        EXPECT_EQ(!image.isNull(), c.image);
    }
    // A whole-sheet background reads the suffix-1 keys for either side.
    EXPECT_FALSE(render(params({"SZYK=CC", "Typ1=KOLOR"}), 2, 2).isNull());
    EXPECT_TRUE(render(params({"SZYK=LR", "Typ1=KOLOR"}), 2, 2).isNull());
}

TEST_F(BackgroundRender, ColourSizesAndPixels)
{
    struct Case {
        const char *name;
        QStringList keys;
        int kolej, side, mode;
        QSize size;
        QColor colour;
    };
    const Case cases[] = {
        {"texture", {"SZYK=LR", "Typ1=KOLOR", "KolorA1=FF0000"}, 1, 1, 1, {512, 512}, QColor(255, 0, 0)},
        {"full-size left page", {"SZYK=LR", "Typ1=KOLOR", "KolorA1=FF0000"}, 1, 1, 2, {393, 314}, QColor(255, 0, 0)},
        {"full-size CC half", {"SZYK=CC", "Typ1=KOLOR", "KolorA1=0000FF"}, 1, 2, 2, {786, 314}, QColor(0, 0, 255)},
        {"full-size whole", {"SZYK=CC", "Typ1=KOLOR", "KolorA1=0000FF"}, 1, 0, 2, {786, 314}, QColor(0, 0, 255)},
        // Half + bind + twice the bleed.
        {"print right page", {"SZYK=LR", "Typ2=KOLOR", "KolorA2=00FF0080"}, 1, 2, 3, {418, 328}, QColor(0, 255, 0, 128)},
        {"print whole spread", {"SZYK=CC", "Typ1=KOLOR", "KolorA1=123456"}, 1, 0, 3, {800, 328}, QColor(0x12, 0x34, 0x56)},
        // The cover: bleed and wrap on every side.
        {"print cover", {"SZYK=CC", "Typ1=KOLOR", "KolorA1=123456"}, 0, 0, 3, {862, 350}, QColor(0x12, 0x34, 0x56)},
        {"missing colour is black", {"SZYK=LR", "Typ1=KOLOR"}, 1, 1, 2, {393, 314}, QColor(0, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = render(params(c.keys), c.side, c.mode, c.kolej);
        ASSERT_EQ(image.size(), c.size);
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_TRUE(near(at(image, 0, 0), c.colour, 1));
        EXPECT_TRUE(near(at(image, c.size.width() - 1, c.size.height() - 1), c.colour, 1));
    }
}

TEST_F(BackgroundRender, GradientRunsOverThePrintArea)
{
    struct Probe {
        int x, y, value;
    };
    struct Case {
        const char *name;
        QStringList keys;
        int side, mode;
        QList<Probe> probes; // grey levels of a black-to-white gradient
    };
    const QStringList lr = {"SZYK=LR", "Typ1=KOLOR", "KolorA1=000000", "KolorB1=FFFFFF"};
    const QStringList cc = {"SZYK=CC", "Typ1=KOLOR", "KolorA1=000000", "KolorB1=FFFFFF"};
    const Case cases[] = {
        // Print: the brush is the bitmap, 418 wide.
        {"print, angle 0", lr, 1, 3, {{0, 10, 0}, {209, 10, 128}, {417, 10, 255}}},
        // Full size: margins (6, 16) of a 393 × 314 half, brush (−6, −6, 415, 326).
        {"full size, angle 0", lr, 1, 2, {{0, 0, 4}, {392, 300, 245}}},
        // Vertical, print of the whole spread: 328 high.
        {"print, angle 90", lr + QStringList{"GradKat1=90"}, 0, 3, {{0, 0, 0}, {700, 163, 127}, {5, 327, 255}}},
        // 45 degrees across 800 × 328: t = (x + y + 1) / 1128.
        {"print, angle 45", lr + QStringList{"GradKat1=45"}, 0, 3, {{0, 327, 74}, {400, 164, 128}, {799, 327, 255}}},
        {"unreadable angle is 0", lr + QStringList{"GradKat1=steep"}, 1, 3, {{209, 0, 128}, {209, 327, 128}}},
        // A whole-sheet texture pair: margins (8, 22) of a half on 512 × 512; side 1's brush is
        // (−8, −8, 1084, 528), side 2's starts at −512 − 8 − 44 = −564: they meet across the fold
        // less the inner margins.
        {"CC texture, left", cc, 1, 1, {{0, 0, 2}, {511, 0, 122}}},
        {"CC texture, right", cc, 2, 1, {{0, 0, 133}, {511, 0, 253}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = render(params(c.keys), c.side, c.mode);
        ASSERT_FALSE(image.isNull());
        for (const Probe &p : c.probes) {
            SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y);
            EXPECT_TRUE(near(at(image, p.x, p.y), grey(p.value), 3));
        }
    }
}

TEST_F(BackgroundRender, PhotoCrops)
{
    // 400 × 300, red left of x = 200 and blue right of it; the view is the same at 0.3.
    m_row.setBlob("FULLBIN1", png(twoColourPicture(400, 300, 200, Qt::red, Qt::blue)));
    m_row.setBlob("VIEWBIN1", png(twoColourPicture(120, 90, 60, Qt::red, Qt::blue)));
    const QColor red(255, 0, 0), blue(0, 0, 255), white(255, 255, 255);

    const ParamsText cc = params({"SZYK=CC", "Typ1=FOTKA", "Kadr1=0;0;400;300"});
    // Each texture of a whole-sheet photo shows its half of the crop; side 0 the left half.
    for (int side : {0, 1, 2}) {
        SCOPED_TRACE(side);
        const QImage t = render(cc, side, 1);
        ASSERT_EQ(t.size(), QSize(512, 512));
        const QColor expected = side == 2 ? blue : red;
        EXPECT_TRUE(near(at(t, 10, 10), expected));
        EXPECT_TRUE(near(at(t, 500, 500), expected));
    }
    // Full size: a half of a whole-sheet background has the sheet's width.
    const QImage full = render(cc, 1, 2);
    ASSERT_EQ(full.size(), QSize(786, 314));
    EXPECT_TRUE(near(at(full, 10, 150), red));
    EXPECT_TRUE(near(at(full, 780, 150), blue));

    // Print of the left page: margins (6, 16) of the 400 × 300 picture widen the crop
    // (100, 50, 200, 150) to (94, 44, 222, 162) over 418 × 328.
    const ParamsText lr = params({"SZYK=LR", "Typ1=FOTKA", "Kadr1=100;50;200;150"});
    const QImage print = render(lr, 1, 3);
    ASSERT_EQ(print.size(), QSize(418, 328));
    EXPECT_TRUE(near(at(print, 0, 0), red));
    EXPECT_TRUE(near(at(print, 190, 160), red));  // source x 94 + 190 × 222 / 418 = 195
    EXPECT_TRUE(near(at(print, 206, 160), blue)); // source 205.3
    EXPECT_TRUE(near(at(print, 417, 327), blue));

    // A crop reaching outside the picture leaves that part empty: transparent, white in print.
    const ParamsText outside = params({"SZYK=LR", "Typ1=FOTKA", "Kadr1=-200;0;400;300"});
    const QImage shifted = render(outside, 1, 2);
    EXPECT_EQ(at(shifted, 10, 150), kTransparent);
    EXPECT_TRUE(near(at(shifted, 380, 150), red));
    EXPECT_TRUE(near(at(render(outside, 1, 3), 10, 150), white));
}

TEST_F(BackgroundRender, PhotoWithoutPictureOrCrop)
{
    m_row.setBlob("FULLBIN1", png(twoColourPicture(400, 300, 200, Qt::red, Qt::blue)));
    m_row.setBlob("VIEWBIN1", png(twoColourPicture(120, 90, 60, Qt::red, Qt::blue)));
    // An empty or malformed crop draws nothing in any mode (not the whole picture, and in print
    // not a corner of it widened by the margins): every pixel is the empty side's.
    const auto untouched = [](const QImage &image, const QColor &empty) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != empty)
                    return false;
        return true;
    };
    for (const char *kadr : {"Kadr1=0;0;0;0", "Kadr1=10;20;30", ""}) {
        for (int mode : {1, 2, 3}) {
            SCOPED_TRACE(std::string(kadr) + " mode " + std::to_string(mode));
            const QImage image = render(params({"SZYK=LR", "Typ1=FOTKA", kadr}), 1, mode);
            ASSERT_FALSE(image.isNull());
            if (mode == 2)
                ASSERT_EQ(image.size(), QSize(393, 314));
            EXPECT_TRUE(untouched(image, mode == 3 ? QColor(255, 255, 255) : kTransparent));
        }
    }
    EXPECT_TRUE(log().contains("[UBG.RPB.5]"));

    // A missing or undecodable picture: the side at its size, transparent, white in print.
    m_row.m_columns.clear();
    const ParamsText p = params({"SZYK=LR", "Typ1=FOTKA", "Kadr1=0;0;400;300"});
    EXPECT_EQ(at(render(p, 1, 2), 5, 5), kTransparent);
    EXPECT_EQ(render(p, 1, 3).size(), QSize(418, 328));
    EXPECT_EQ(at(render(p, 1, 3), 5, 5), QColor(255, 255, 255));
    EXPECT_TRUE(log().contains("[UBG.RPB.3]"));
    m_row.setBlob("FULLBIN1", "not a picture");
    EXPECT_EQ(at(render(p, 1, 2), 5, 5), kTransparent);
}

TEST_F(BackgroundRender, AbsentPageOfOneSidedSheets)
{
    // Stripe width 36 on 512 × 512 (diagonal 724, L = 1448), step 50: (0, 0) lies on the odd,
    // white stripe through the corner, (25, 25) on the next, black one; both alpha 15 over grey 128.
    const ParamsText xr = params({"SZYK=XR", "Typ1=NULL", "Typ2=KOLOR", "KolorA2=FFFFFF"});
    const QImage t = render(xr, 1, 1, 1, "XR");
    ASSERT_EQ(t.size(), QSize(512, 512));
    EXPECT_TRUE(near(at(t, 0, 0), grey(135)));
    EXPECT_TRUE(near(at(t, 25, 25), grey(120)));
    EXPECT_EQ(render(xr, 1, 2, 1, "XR").size(), QSize(393, 314));
    EXPECT_TRUE(render(xr, 1, 3, 1, "XR").isNull()); // no image in print
    EXPECT_EQ(render(xr, 2, 3, 1, "XR").size(), QSize(418, 328));

    const ParamsText lx = params({"SZYK=LX", "Typ1=KOLOR", "Typ2=NULL"});
    EXPECT_EQ(render(lx, 2, 2, 1, "LX").size(), QSize(393, 314));
    EXPECT_TRUE(render(lx, 2, 3, 1, "LX").isNull());
}

TEST_F(BackgroundRender, MaterialTiledAndStretched)
{
    // A 10 × 10 tile whose first column is red, the rest green.
    QImage tile = twoColourPicture(10, 10, 1, Qt::red, Qt::green);
    m_row.setBlob("FULLBIN1", png(tile));
    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    const ParamsText k = params({"SZYK=LR", "Typ1=SKORA", "Typ2=SKORA", "SkoraUklad=K"});

    // The cover is 826 × 314; a half 413 wide in every mode but the texture, with no bleed or wrap.
    for (int mode : {2, 3}) {
        SCOPED_TRACE(mode);
        const QImage left = render(k, 1, mode, 0);
        ASSERT_EQ(left.size(), QSize(413, 314));
        EXPECT_EQ(at(left, 0, 0), red);
        EXPECT_EQ(at(left, 10, 55), red);
        EXPECT_EQ(at(left, 5, 5), green);
        // The right page continues the tiling: it starts 413 pixels left of the bitmap.
        const QImage right = render(k, 2, mode, 0);
        EXPECT_EQ(at(right, 0, 0), green);
        EXPECT_EQ(at(right, 7, 0), red);
        EXPECT_EQ(at(right, 17, 300), red);
    }
    // The texture takes the 0.3 view at 0.3 of the sheet: trunc(826 × 0.3) / 2 × trunc(314 × 0.3).
    m_row.setBlob("VIEWBIN1", png(tile));
    EXPECT_EQ(render(k, 1, 1, 0).size(), QSize(123, 94));
    EXPECT_EQ(render(params({"SZYK=CC", "Typ1=SKORA", "SkoraUklad=K"}), 0, 1, 0).size(), QSize(247, 94));

    // Stretched: the right page draws the right half of the picture.
    m_row.setBlob("FULLBIN1", png(twoColourPicture(20, 10, 10, Qt::red, Qt::blue)));
    const ParamsText r = params({"SZYK=LR", "Typ1=SKORA+FOTKA", "Typ2=SKORA+FOTKA", "SkoraUklad=R"});
    const QImage left = render(r, 1, 2, 0);
    EXPECT_TRUE(near(at(left, 400, 300), red));
    const QImage right = render(r, 2, 2, 0);
    EXPECT_TRUE(near(at(right, 5, 5), blue));
    EXPECT_TRUE(near(at(right, 200, 150), blue));
    const QImage whole = render(params({"SZYK=CC", "Typ1=SKORA", "SkoraUklad=R"}), 0, 2, 0);
    EXPECT_EQ(whole.size(), QSize(826, 314));
    EXPECT_TRUE(near(at(whole, 100, 100), red));
    EXPECT_TRUE(near(at(whole, 700, 100), blue));

    // Another layout leaves the side empty; a given picture is used instead of the row's.
    EXPECT_EQ(at(render(params({"SZYK=LR", "Typ1=SKORA", "SkoraUklad=X"}), 1, 2, 0), 0, 0), kTransparent);
    m_geometry.SelectGeometry(k, 0, "LR");
    const QImage given = twoColourPicture(5, 5, 5, Qt::blue, Qt::blue);
    EXPECT_EQ(at(m_service.RenderMaterialBackground(k, 1, 2, m_row, &given), 0, 0), blue);
}

TEST_F(BackgroundRender, PouchWindow)
{
    // A pouch cover: the back has no window, the front's window is 200 × 150 at x 500 of the
    // 826-wide cover, 87 pixels into its right half.
    const ParamsText p = params({"SZYK=LR", "Typ1=OPouchNULL", "Typ2=OPouchFOTO", "OPOkno2=500;50;200;150",
                                 "Kadr2=0;0;400;300"});
    m_row.setBlob("FULLBIN2", png(twoColourPicture(400, 300, 400, Qt::red, Qt::red)));
    m_row.setBlob("VIEWBIN2", png(twoColourPicture(120, 90, 120, Qt::red, Qt::red)));
    const QColor red(255, 0, 0), white(255, 255, 255);

    const QImage full = render(p, 2, 2, 0);
    ASSERT_EQ(full.size(), QSize(413, 314));
    EXPECT_EQ(m_service.PouchWindow(), (zv::doc::Rect{500, 50, 200, 150}));
    EXPECT_TRUE(near(at(full, 88, 51), red));
    EXPECT_TRUE(near(at(full, 285, 198), red));
    EXPECT_EQ(at(full, 86, 51), kTransparent);
    EXPECT_EQ(at(full, 288, 198), kTransparent);

    // Texture: the window scaled by 512 / 413 and 512 / 314: (107.9, 81.5) to (355.8, 326.1).
    const QImage texture = render(p, 2, 1, 0);
    ASSERT_EQ(texture.size(), QSize(512, 512));
    EXPECT_TRUE(near(at(texture, 110, 85), red));
    EXPECT_TRUE(near(at(texture, 353, 323), red));
    EXPECT_EQ(at(texture, 104, 85), kTransparent);
    EXPECT_EQ(at(texture, 200, 330), kTransparent);

    // Print: the window's photo with its bleed and wrap, 200 + 36 by 150 + 36, on white; the
    // source grows by the margin 29 of the picture, which lies outside it.
    const QImage print = render(p, 2, 3, 0);
    ASSERT_EQ(print.size(), QSize(236, 186));
    EXPECT_TRUE(near(at(print, 5, 5), white));
    EXPECT_TRUE(near(at(print, 118, 93), red));
    // The back without a window gives no image in print, and nothing in its window elsewhere.
    EXPECT_TRUE(render(p, 1, 3, 0).isNull());
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        const QImage back = render(p, 1, mode, 0);
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(at(back, back.width() / 2, back.height() / 2), kTransparent);
    }
    EXPECT_EQ(m_service.PouchWindow(), zv::doc::Rect{}); // the back's missing window read as zero

    // A window photo whose crop reads all zero: the print shows only the white.
    const QImage blank = render(params({"SZYK=LR", "Typ1=OPouchNULL", "Typ2=OPouchFOTO", "OPOkno2=500;50;200;150",
                                        "Kadr2=0;0;0;0"}),
                                2, 3, 0);
    ASSERT_EQ(blank.size(), QSize(236, 186));
    for (int y = 0; y < blank.height(); y += 5)
        for (int x = 0; x < blank.width(); x += 5)
            ASSERT_EQ(blank.pixelColor(x, y), white) << x << "," << y;
}

TEST_F(BackgroundRender, PouchPlaceholder)
{
    const QString images = zv::test::newTempFolder("pouch-images");
    ASSERT_TRUE(twoColourPicture(10, 10, 10, Qt::green, Qt::green).save(images + "InsertBgPhoto.png"));
    BackgroundService service(m_geometry, images);
    const ParamsText p = params({"SZYK=LR", "Typ1=OPouchNULL", "Typ2=OPouchFOTO", "OPOkno2=500;50;200;150"});
    m_geometry.SelectGeometry(p, 0, "LR");
    const QImage full = service.RenderBackgroundHalf(p, 2, 2, m_row);
    EXPECT_TRUE(near(at(full, 187, 125), QColor(0, 255, 0)));
    EXPECT_EQ(at(full, 10, 10), kTransparent);
}

TEST_F(BackgroundRender, StoredTextures)
{
    QImage halfRed(100, 50, QImage::Format_ARGB32);
    halfRed.fill(QColor(255, 0, 0, 128));
    m_service.StoreBackgroundTexture(halfRed, 2, m_row);
    ASSERT_EQ(m_row.blob("TEXTURA2").size(), 512 * 512 * 4);
    EXPECT_FALSE(m_row.m_columns.contains("TEXTURA1"));
    const QImage back = zv::imaging::textureFromBytes(m_row.blob("TEXTURA2"));
    // Over white, stretched over the whole square.
    EXPECT_TRUE(near(at(back, 0, 0), QColor(255, 127, 127)));
    EXPECT_TRUE(near(at(back, 511, 511), QColor(255, 127, 127)));
    // Blue, green, red, alpha bytes.
    EXPECT_EQ(m_row.blob("TEXTURA2").left(4), QByteArray("\x7f\x7f\xff\xff", 4));

    m_service.StoreBackgroundTexture(QImage(), 1, m_row);
    EXPECT_EQ(at(zv::imaging::textureFromBytes(m_row.blob("TEXTURA1")), 300, 300), QColor(255, 255, 255));
    m_service.StoreBackgroundTexture(halfRed, 0, m_row);
    EXPECT_TRUE(near(at(zv::imaging::textureFromBytes(m_row.blob("TEXTURA1")), 300, 300), QColor(255, 127, 127)));
}

TEST_F(BackgroundRender, BadGeometryGivesNoBackground)
{
    const ParamsText p = params({"SZYK=LR", "Typ1=KOLOR", "KolorA1=FF0000"});
    // Nothing selected.
    m_geometry.ClearCurrentGeometry();
    EXPECT_TRUE(m_service.RenderBackgroundHalf(p, 1, 2, m_row).isNull());
    EXPECT_TRUE(log().contains("[UBG.RCB.1]"));

    // Zero sizes (no resolution) and sizes beyond the bitmap limits.
    struct Case {
        const char *name;
        const char *dpi, *width;
    };
    const Case cases[] = {{"no resolution", "0", "100"}, {"negative page", "300", "-100"}, {"10 m page", "300", "10000"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        zv::test::FakeGeometryParams a = smallAlbum();
        a.album("album", "dpi", c.dpi).album("strona", "szer", c.width);
        m_geometry.SetupAlbumGeometry(a);
        for (int mode : {2, 3}) {
            EXPECT_TRUE(render(p, 1, mode).isNull());
            EXPECT_TRUE(render(params({"SZYK=LR", "Typ1=FOTKA", "Kadr1=0;0;10;10"}), 1, mode).isNull());
            EXPECT_TRUE(render(params({"SZYK=LR", "Typ1=SKORA", "SkoraUklad=K"}), 1, mode).isNull());
        }
        EXPECT_TRUE(log().contains("[UBG.RCB.2]"));
    }
}

TEST_F(BackgroundRender, KeyEditsUseTheSelectedGeometry)
{
    // The left page of the spread: half 393 × 314, so a 4000 × 3000 picture loses margins
    // (6 × 9.57 …) and gets a crop of the page's aspect 393 / 707.
    const ParamsText lr = params({"SZYK=LR"});
    m_geometry.SelectGeometry(lr, 1, "LR");
    ParamsText p = lr;
    m_service.SetPhotoBackground("a.jpg", 4000, 3000, 1, p, QString());
    EXPECT_EQ(p.value("Kadr1"), m_service.DefaultBackgroundCrop(4000, 3000, 1));
    EXPECT_EQ(p.value("Kadr1"), zv::render::DefaultBackgroundCrop(m_service.Target(), 4000, 3000, 1));
    const zv::doc::Rect crop = zv::doc::TextToRect(p.value("Kadr1"));
    EXPECT_NEAR(double(crop.Width) / (crop.Width + crop.Height), 393.0 / 707.0, 0.002);
    m_service.SetPhotoBackground("a.jpg", 4000, 3000, 2, p, "1;2;3;4");
    EXPECT_EQ(p.value("Kadr2"), "1;2;3;4");

    m_service.SetColorBackground(p, 2);
    EXPECT_EQ(p.value("KolorA2"), "FFFFFF");
    ParamsText fresh;
    m_service.SetDefaultColorBackground(fresh);
    EXPECT_EQ(fresh.lines(), (QStringList{"SZYK=CC", "Typ1=KOLOR", "KolorA1=FFFFFF"}));

    // A pouch photo fits the window read from the keys first.
    m_geometry.SelectGeometry(params({"SZYK=LR", "Typ1=OPouchNULL", "Typ2=OPouchFOTO"}), 0, "LR");
    ParamsText pouch = params({"Typ2=OPouchFOTO", "OPOkno2=500;50;200;150"});
    m_service.SetPouchWindowPhoto("w.jpg", 400, 300, 2, pouch, QString());
    EXPECT_EQ(m_service.PouchWindow(), (zv::doc::Rect{500, 50, 200, 150}));
    EXPECT_EQ(pouch.value("Kadr2"), m_service.DefaultBackgroundCrop(400, 300, 2));
    EXPECT_EQ(pouch.value("Typ2"), "OPouchFOTO");
}

TEST_F(BackgroundRender, SplitCopiesPicturesForTheLeftHalf)
{
    m_row.setBlob("FULLBIN1", png(twoColourPicture(800, 300, 400, Qt::red, Qt::blue)));
    m_row.setBlob("VIEWBIN1", "view");
    const ParamsText cc = params({"SZYK=CC", "Typ1=FOTKA", "Kadr1=0;0;800;300", "FotoSzer1=800", "FotoWys1=300"});
    m_geometry.SelectGeometry(cc, 1, "LR");

    ParamsText p = cc;
    m_service.SplitSpreadBackground(p, 1, m_row);
    EXPECT_EQ(p.value("SZYK"), "LR");
    EXPECT_EQ(p.value("Kadr2"), m_service.DefaultBackgroundCrop(800, 300, 2));
    EXPECT_EQ(p.value("Kadr1"), "0;0;800;300");
    EXPECT_EQ(m_row.blob("FULLBIN2"), m_row.blob("FULLBIN1"));
    EXPECT_EQ(m_row.blob("VIEWBIN2"), "view");

    FakeSheetRow other;
    other.setBlob("FULLBIN1", m_row.blob("FULLBIN1"));
    p = cc;
    m_service.SplitSpreadBackground(p, 2, other);
    EXPECT_EQ(p.value("Kadr1"), m_service.DefaultBackgroundCrop(800, 300, 1));
    EXPECT_FALSE(other.m_columns.contains("FULLBIN2"));

    // No readable picture: a crop of all zeros.
    FakeSheetRow empty;
    p = cc;
    m_service.SplitSpreadBackground(p, 2, empty);
    EXPECT_EQ(p.value("Kadr1"), "0;0;0;0");

    QByteArray full1 = "f1", view1 = "v1";
    ParamsText xr = params({"SZYK=XR", "Typ1=NULL", "Typ2=FOTKA"});
    EXPECT_TRUE(m_service.MergeToWholeSpread(xr, full1, "f2", view1, "v2"));
    EXPECT_EQ(full1, "f2");
    EXPECT_EQ(view1, "v2");
    ParamsText lx = params({"SZYK=LX", "Typ1=FOTKA", "Typ2=NULL"});
    EXPECT_FALSE(m_service.MergeToWholeSpread(lx, full1, "f3", view1, "v3"));
    EXPECT_EQ(full1, "f2");
}
