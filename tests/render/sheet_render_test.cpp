#include "document/obj.h"
#include "document/params_text.h"
#include "render/object_services.h"
#include "tests/render/sheet_render_album.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace zv;
using zv::render::rmCached;
using zv::render::rmFullSize;
using zv::render::rmPrint;
using zv::render::rmTexture;
using zv::test::near;
using zv::test::ObjectRow;
using zv::test::pixelAt;

namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kLime = 0xFF00FF00;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kPouch = 0xFF204080;

// Sheet pixels: pages 1181 x 787, the spread 2362 x 787; in print e = bleed 23 + wrap 15 = 38 on
// every outer side and a bind strip of 39 on each page's fold side.
constexpr int kPage = 1181;
constexpr int kE = 38;
constexpr int kBind = 39;

const QString kTwoColours = QStringLiteral("SZYK=LR\r\nTyp1=KOLOR\r\nKolorA1=FF0000\r\nTyp2=KOLOR\r\nKolorA2=0000FF");

ObjectRow solidPhoto(int id, int sheet, int kolej, int x, int y, int w, int h, QRgb c)
{
    ObjectRow o;
    o.id = id;
    o.sheet = sheet;
    o.kolej = kolej;
    o.x = x;
    o.y = y;
    o.w = w;
    o.h = h;
    o.params = QStringLiteral("Kadr=0;0;10;10\r\nFotoSzer=10\r\nFotoWys=10");
    o.full = test::pngBytes(test::solidImage(10, 10, c));
    o.view = o.full;
    o.texture = test::textureOf(c);
    return o;
}

// Black text centred in its box.
ObjectRow textObject(int id, int sheet, int kolej, QRect r, const QString &font, const QString &text)
{
    ObjectRow o;
    o.id = id;
    o.sheet = sheet;
    o.kolej = kolej;
    o.typ = "TEKST";
    o.x = r.x();
    o.y = r.y();
    o.w = r.width();
    o.h = r.height();
    o.plik.clear();
    o.params = QStringLiteral("Font=%1\r\nAlign=CC\r\nFontKolorA=000000FF").arg(font);
    o.tresc = text;
    return o;
}

// The album of these tests, built once per test.
QString buildAlbum()
{
    test::RenderAlbumBuilder b;
    // The photo-pouch cover: one window on the left page.
    b.sheet({10, 0, "LR",
             "SZYK=LR\r\nTyp1=OPouchFOTO\r\nTyp2=OPouchNULL\r\nOPOkno1=500;100;800;500\r\nOPOkno2=1700;100;500;500\r\n"
             "OPKolor=204080"});
    b.object(solidPhoto(110, 10, 1, 500, 100, 50, 50, kBlack));

    // A two-page spread with every kind of object.
    b.sheet({11, 1, "LR", kTwoColours, test::textureOf(kRed), test::textureOf(kBlue)});
    ObjectRow photo = solidPhoto(201, 11, 1, 100, 100, 400, 300, 0);
    photo.params = "Kadr=0;0;800;600\r\nFotoSzer=800\r\nFotoWys=600";
    photo.full = test::pngBytes(test::quadrantImage(800, 600));
    photo.view = test::pngBytes(test::quadrantImage(240, 180));
    photo.texture = test::textureOf(test::kGreen);
    b.object(photo);
    ObjectRow clipart = solidPhoto(202, 11, 2, 300, 200, 200, 200, kWhite);
    clipart.typ = "KLIPART";
    clipart.params = "PngSzer=10\r\nPngWys=10";
    clipart.texture.clear();
    b.object(clipart);
    ObjectRow faint = solidPhoto(203, 11, 3, 1300, 100, 200, 200, kBlack);
    faint.krycie = 50;
    faint.texture = test::textureOf(kWhite);
    b.object(faint);
    ObjectRow unknown = solidPhoto(204, 11, 4, 10, 10, 10, 10, kBlack);
    unknown.typ = "DZIWNY";
    b.object(unknown);
    b.object(solidPhoto(205, 11, 5, kPage + 100, 400, 50, 50, kBlack));
    b.object(solidPhoto(206, 11, 6, 700, 700, 0, 50, kBlack));
    ObjectRow broken = solidPhoto(208, 11, 7, 2000, 600, 50, 50, kBlack);
    broken.full = "not a picture";
    b.object(broken);
    const ObjectRow text = textObject(209, 11, 8, QRect(600, 450, 350, 150), QStringLiteral("Tahoma;20;0"),
                                      QStringLiteral("Hello"));
    b.object(text);
    ObjectRow calendar = text;
    calendar.id = 210;
    calendar.kolej = 9;
    calendar.typ = "KALENDARZ";
    calendar.x = 1600;
    calendar.y = 450;
    calendar.w = 300;
    calendar.h = 300;
    calendar.params.clear();
    calendar.tresc.clear();
    b.object(calendar);
    ObjectRow shadowed = solidPhoto(211, 11, 10, 1000, 500, 300, 200, kWhite);
    shadowed.params += "\r\nCien=000000FF;0;10;10";
    shadowed.shadow = test::textureOf(kBlack);
    b.object(shadowed);

    // Left page only, right page only.
    b.sheet({12, 2, "LX", "SZYK=LR\r\nTyp1=KOLOR\r\nKolorA1=FF0000\r\nTyp2=KOLOR\r\nKolorA2=00FF00"});
    b.object(solidPhoto(301, 12, 1, 1100, 100, 200, 100, kBlack));
    b.sheet({13, 3, "XR", kTwoColours});
    b.object(solidPhoto(401, 13, 1, kPage + 100, 100, 50, 50, kBlack));
    b.object(solidPhoto(402, 13, 2, 100, 100, 50, 50, kBlack));
    ObjectRow orphan = solidPhoto(403, 13, 3, 1500, 100, 50, 50, kBlack);
    orphan.imageRow = false; // its image row is missing: it must not take 402's picture
    b.object(orphan);
    return b.finish();
}

struct SheetRender : ::testing::Test {
    test::LogCapture log;
    std::unique_ptr<test::RenderRig> rig;
    void SetUp() override { rig = std::make_unique<test::RenderRig>(buildAlbum()); }
    void TearDown() override { rig.reset(); }
    QImage render(int sheet, int mode, int side)
    {
        rig->goToSheet(sheet);
        return rig->render(mode, side);
    }
    int ticks() const { return rig->progress.ticks; }
};

// The bounding box of the pixels darker than the threshold in an area.
QRect darkBox(const QImage &image, const QRect &area, int threshold = 100)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(pixelAt(image, x, y)) < threshold)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST_F(SheetRender, FullSizeDrawsEveryObjectInZOrderOverTheBackground)
{
    const QImage image = render(11, rmFullSize, 0);
    ASSERT_EQ(image.size(), QSize(2 * kPage, 787));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(near(pixelAt(image, 50, 700), kRed));
    EXPECT_TRUE(near(pixelAt(image, 2300, 50), kBlue));
    // The photo's quadrants, and the clipart after it on top.
    EXPECT_TRUE(near(pixelAt(image, 150, 150), test::kGreen));
    EXPECT_TRUE(near(pixelAt(image, 450, 150), test::kYellow));
    EXPECT_TRUE(near(pixelAt(image, 150, 350), test::kCyan));
    EXPECT_TRUE(near(pixelAt(image, 400, 300), kWhite));
    // Half-opaque black over blue.
    EXPECT_TRUE(near(pixelAt(image, 1400, 200), 0xFF000080, 2));
    EXPECT_TRUE(near(pixelAt(image, kPage + 120, 420), kBlack));
    // The calendar's placeholder stands in its rectangle.
    int notBlue = 0;
    for (int y = 460; y < 740; y += 10)
        for (int x = 1610; x < 1890; x += 10)
            notBlue += near(pixelAt(image, x, y), kBlue, 10) ? 0 : 1;
    EXPECT_GT(notBlue, 300);
    // The text, centred in its box.
    const QRect text = darkBox(image, QRect(600, 450, 350, 150));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_NEAR(text.center().x(), 775, 12);
    EXPECT_NEAR(text.center().y(), 525, 12);
    EXPECT_GT(text.width(), 100);

    // Background, then seven drawn objects; the unknown kind, the one without a size and the
    // undecodable photo are skipped and logged.
    EXPECT_EQ(ticks(), 8);
    const QString logged = log.text();
    EXPECT_TRUE(logged.contains("unknown kind 'DZIWNY'"));
    EXPECT_TRUE(logged.contains("Object 206 has no size"));
    EXPECT_TRUE(logged.contains("Object 208"));
    EXPECT_TRUE(near(pixelAt(image, 2010, 610), kBlue));
}

TEST_F(SheetRender, EveryModeAndSideHasItsSize)
{
    struct Case {
        int mode, side;
        QSize size;
        int ticks;
    };
    const QSize print(2 * kPage + 2 * kE, 787 + 2 * kE), printPage(kPage + 2 * kE + kBind, 787 + 2 * kE);
    const Case cases[] = {
        // Mode 0 counts the unknown kind and the undecodable photo too: their stored textures.
        {rmCached, 0, QSize(1024, 512), 10},   {rmCached, 1, QSize(512, 512), 10},
        // Mode 1 draws from the views, and the photo whose full picture is broken has a sound one.
        {rmCached, 2, QSize(512, 512), 10},    {rmTexture, 0, QSize(1024, 512), 9},
        {rmTexture, 1, QSize(512, 512), 9},    {rmTexture, 2, QSize(512, 512), 9},
        {rmFullSize, 0, QSize(2 * kPage, 787), 8}, {rmFullSize, 1, QSize(kPage, 787), 8},
        {rmFullSize, 2, QSize(kPage, 787), 8}, {rmPrint, 0, print, 8},
        {rmPrint, 1, printPage, 8},            {rmPrint, 2, printPage, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " side " << c.side);
        const QImage image = render(11, c.mode, c.side);
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(ticks(), c.ticks);
    }
}

TEST_F(SheetRender, ShadowIsTheObjectGrownByAnEighthAndMovedByTheCanvasOffset)
{
    const QImage image = render(11, rmFullSize, 0);
    // (1000, 500) 300 x 200 with the offset (10, 10): (995.83, 508.33) 375 x 250.
    EXPECT_TRUE(near(pixelAt(image, 1100, 600), kWhite));      // the object over its shadow
    EXPECT_TRUE(near(pixelAt(image, 997, 600), kBlack, 8));
    EXPECT_TRUE(near(pixelAt(image, 994, 600), kRed));
    EXPECT_TRUE(near(pixelAt(image, 1369, 600), kBlack, 8));
    EXPECT_TRUE(near(pixelAt(image, 1372, 600), kBlue));
    EXPECT_TRUE(near(pixelAt(image, 1340, 509), kBlack, 8));
    EXPECT_TRUE(near(pixelAt(image, 1200, 757), kBlack, 8));
    EXPECT_TRUE(near(pixelAt(image, 1200, 760), kBlue));
    EXPECT_TRUE(near(pixelAt(image, 1340, 506), kBlue));
}

TEST_F(SheetRender, PrintSidesCarryBleedWrapAndTheBindStrip)
{
    struct Case {
        int side;
        QSize size;
        QPoint rightObject; // object 205 (sheet x 1281, y 400)
        QPoint photo;       // the photo's green quadrant (sheet 150, 150)
    };
    const Case cases[] = {
        {0, QSize(2 * kPage + 2 * kE, 787 + 2 * kE), QPoint(kPage + 100 + kE, 400 + kE), QPoint(150 + kE, 150 + kE)},
        {1, QSize(kPage / 2 * 0 + kPage + 2 * kE + kBind, 787 + 2 * kE), QPoint(-1, -1), QPoint(150 + kE, 150 + kE)},
        {2, QSize(kPage + 2 * kE + kBind, 787 + 2 * kE), QPoint(100 + kE + kBind, 400 + kE), QPoint(-1, -1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side);
        const QImage image = render(11, rmPrint, c.side);
        ASSERT_EQ(image.size(), c.size);
        if (c.rightObject.x() >= 0) {
            EXPECT_TRUE(near(pixelAt(image, c.rightObject.x() + 5, c.rightObject.y() + 5), kBlack));
            EXPECT_TRUE(near(pixelAt(image, c.rightObject.x() - 5, c.rightObject.y() + 5), kBlue));
        }
        if (c.photo.x() >= 0)
            EXPECT_TRUE(near(pixelAt(image, c.photo.x(), c.photo.y()), test::kGreen));
        EXPECT_EQ(ticks(), 8);
    }
    // The right page starts after its bleed, wrap and bind strip: Origin.x = e - (1181 - 39).
    EXPECT_EQ(rig->geometry.Origin(), QPoint(kE - (kPage - kBind), kE));
}

TEST_F(SheetRender, AbsentPageGivesNoPrintImageAndIsPaintedOverElsewhere)
{
    // Right page only: no left page in print, and nothing counted for it.
    EXPECT_TRUE(render(13, rmPrint, 1).isNull());
    EXPECT_EQ(ticks(), 0);
    const QImage right = render(13, rmPrint, 2);
    ASSERT_EQ(right.size(), QSize(kPage + 2 * kE + kBind, 787 + 2 * kE));
    EXPECT_TRUE(near(pixelAt(right, 100 + kE + kBind + 5, 100 + kE + 5), kBlack));
    EXPECT_EQ(ticks(), 3); // background, 401 and 402; 403 has no picture
    // The object without an image row did not take another object's picture.
    EXPECT_TRUE(near(pixelAt(right, 1500 - kPage + kE + kBind + 5, 100 + kE + 5), kBlue));
    EXPECT_TRUE(log.text().contains("Object 403"));

    // In full size the absent left page is covered with its own background after the objects.
    const QImage whole = render(13, rmFullSize, 0);
    EXPECT_TRUE(near(pixelAt(whole, 110, 110), kRed));
    EXPECT_TRUE(near(pixelAt(whole, kPage + 110, 110), kBlack));

    // Left page only: an object crossing the fold is cut there.
    const QImage lx = render(12, rmFullSize, 0);
    EXPECT_TRUE(near(pixelAt(lx, 1150, 150), kBlack));
    EXPECT_TRUE(near(pixelAt(lx, kPage + 20, 150), kLime));
    EXPECT_TRUE(render(12, rmPrint, 2).isNull());
    EXPECT_FALSE(render(12, rmPrint, 1).isNull());
}

TEST_F(SheetRender, CachedModeComposesTheStoredTexturesWithOpacity)
{
    const QImage image = render(11, rmCached, 0);
    ASSERT_EQ(image.size(), QSize(1024, 512));
    EXPECT_TRUE(near(pixelAt(image, 20, 500), kRed));
    EXPECT_TRUE(near(pixelAt(image, 1000, 20), kBlue));
    // The photo's texture at (100, 100) x 1024 / 2362: from (43, 65).
    EXPECT_TRUE(near(pixelAt(image, 60, 80), test::kGreen));
    // The white texture at opacity 50 over blue.
    EXPECT_TRUE(near(pixelAt(image, 600, 100), 0xFF8080FF, 2));
    // Every object with a size counts: in this mode the stored texture is drawn whatever the kind.
    EXPECT_EQ(ticks(), 10);
}

TEST_F(SheetRender, PagesOfTheOtherModesShowTheirOwnObjects)
{
    const QImage left = render(11, rmFullSize, 1);
    ASSERT_EQ(left.size(), QSize(kPage, 787));
    EXPECT_TRUE(near(pixelAt(left, 150, 150), test::kGreen));
    const QImage right = render(11, rmFullSize, 2);
    ASSERT_EQ(right.size(), QSize(kPage, 787));
    EXPECT_TRUE(near(pixelAt(right, 110, 410), kBlack));
    EXPECT_TRUE(near(pixelAt(right, 1400 - kPage, 200), 0xFF000080, 2));

    const QImage texture = render(11, rmTexture, 1);
    ASSERT_EQ(texture.size(), QSize(512, 512));
    // (150, 150) of the left page, scaled by 512 / 1181 and 512 / 787.
    EXPECT_TRUE(near(pixelAt(texture, 65, 97), test::kGreen, 6));
    const QImage cachedRight = render(11, rmCached, 2);
    ASSERT_EQ(cachedRight.size(), QSize(512, 512));
    EXPECT_TRUE(near(pixelAt(cachedRight, int(120 * 512.0 / kPage), int(420 * 512.0 / 787)), kBlack));
}

TEST_F(SheetRender, PouchCoverIsDrawnInTheWindowsCoordinatesAndOverlaid)
{
    // Print: the window with its bleed and wrap; an object at the window's corner lands at (e, e).
    const QImage print = render(10, rmPrint, 1);
    ASSERT_EQ(print.size(), QSize(800 + 2 * kE, 500 + 2 * kE));
    EXPECT_TRUE(near(pixelAt(print, kE + 5, kE + 5), kBlack));
    EXPECT_FALSE(near(pixelAt(print, kE - 5, kE + 5), kBlack));
    // The window holds no photo yet: the placeholder that asks for one is the editor's, and
    // the print shows blank paper round the object.
    for (const QPoint p : {QPoint(kE + 400, kE + 250), QPoint(kE + 200, kE + 150), QPoint(kE - 5, kE + 5)})
        EXPECT_EQ(pixelAt(print, p.x(), p.y()), kWhite) << p.x() << "," << p.y();

    // Full size: the cover colour everywhere but the window.
    const QImage full = render(10, rmFullSize, 0);
    ASSERT_EQ(full.size(), QSize(2440, 787));
    EXPECT_TRUE(near(pixelAt(full, 100, 50), kPouch));
    EXPECT_TRUE(near(pixelAt(full, 2000, 700), kPouch));
    EXPECT_TRUE(near(pixelAt(full, 510, 110), kBlack));
    // On screen the empty window shows the placeholder.
    EXPECT_FALSE(near(pixelAt(full, 900, 450), kWhite, 8));
    EXPECT_FALSE(near(pixelAt(full, 900, 450), kPouch, 8));

    const QImage overlay = rig->renderer.RenderPouchCover(doc::ParamsText(rig->source->paramsText()), rmCached);
    ASSERT_EQ(overlay.size(), QSize(1024, 512));
    EXPECT_EQ(qAlpha(pixelAt(overlay, int(600 * 1024.0 / 2440), int(300 * 512.0 / 787))), 0);
    EXPECT_TRUE(near(pixelAt(overlay, 10, 10), kPouch));
}

TEST_F(SheetRender, ObjectBitmapsComeFromTheCursorsImageRow)
{
    rig->goToSheet(11);
    render::SheetObjectCursor &cursor = rig->source->objects();
    ASSERT_TRUE(cursor.first());
    ASSERT_TRUE(cursor.next());
    ASSERT_TRUE(cursor.next()); // object 203: black, opacity 50, a white texture
    const doc::TObj obj = cursor.object();
    ASSERT_EQ(obj.ID, 203);
    const QImage cached = rig->renderer.RenderObjectBitmap(obj, rmCached, nullptr, cursor.images());
    ASSERT_EQ(cached.size(), QSize(512, 512));
    EXPECT_NEAR(qAlpha(pixelAt(cached, 100, 100)), 128, 1);
    const QImage texture = rig->renderer.RenderObjectBitmap(obj, rmTexture, nullptr, cursor.images());
    ASSERT_EQ(texture.size(), QSize(512, 512));
    EXPECT_EQ(qAlpha(pixelAt(texture, 0, 0)), 0);
    EXPECT_NEAR(qAlpha(pixelAt(texture, 256, 256)), 128, 1);
    const QImage full = rig->renderer.RenderObjectBitmap(obj, rmFullSize, nullptr, cursor.images());
    EXPECT_EQ(full.size(), QSize(200, 200));
    // A source handed in replaces the stored picture.
    const QImage given = test::solidImage(10, 10, kLime);
    const QImage fromSource = rig->renderer.RenderObjectBitmap(obj, rmFullSize, &given, cursor.images());
    EXPECT_TRUE(near(qUnpremultiply(fromSource.pixel(100, 100)) | 0xFF000000, kLime));
}

TEST_F(SheetRender, SpineStripIsCentredAtItsShareOfTheWidth)
{
    QImage image = render(10, rmCached, 0);
    ASSERT_FALSE(image.isNull());
    image.fill(0xFF808080);
    const QImage before = image.copy();
    rig->renderer.DrawSpineOverlay(image, 0);
    // Spine 78 of 2440: p = 3.1967 %, x = 32.73 on 1024: the strip (495, 0, 32, 512).
    int inside = 0, outside = 0;
    for (int y = 0; y < 512; y += 4)
        for (int x = 0; x < 1024; ++x)
            if (image.pixel(x, y) != before.pixel(x, y))
                (x >= 495 && x < 527 ? inside : outside)++;
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

TEST_F(SheetRender, PrintSheetSnapshot)
{
    const QImage image = render(11, rmPrint, 0);
    ASSERT_FALSE(image.isNull());
    // Set to look at the print output.
    const QString snapshot = qEnvironmentVariable("ZV_RENDER_SNAPSHOT");
    if (!snapshot.isEmpty())
        image.save(snapshot, "PNG");
    EXPECT_TRUE(near(pixelAt(image, 5, 5), kRed));
    EXPECT_TRUE(near(pixelAt(image, image.width() - 5, image.height() - 5), kBlue));
}

TEST(SheetJoin, HalvesLoseTheirEdgeAndBindAtTheFold)
{
    QImage left = test::solidImage(20, 4, kRed);
    QImage right = test::solidImage(20, 4, kBlue);
    QPainter(&left).fillRect(17, 0, 3, 4, kBlack);  // the left half's fold side: bind and edge
    QPainter(&right).fillRect(0, 0, 3, 4, kBlack);
    const QImage joined = render::SheetRenderer::JoinSheetHalves(left, right, 1, 2, "LR");
    ASSERT_EQ(joined.size(), QSize(34, 4));
    for (int x = 0; x < 34; ++x)
        EXPECT_EQ(pixelAt(joined, x, 1), x < 17 ? kRed : kBlue) << x;
    // One half: a copy, without the bind strip of a one-sided sheet.
    EXPECT_EQ(render::SheetRenderer::JoinSheetHalves(QImage(), right, 1, 2, "XR").width(), 18);
    EXPECT_EQ(render::SheetRenderer::JoinSheetHalves(left, QImage(), 1, 2, "LX").width(), 18);
    EXPECT_EQ(render::SheetRenderer::JoinSheetHalves(left, QImage(), 1, 2, "LR").width(), 20);
    EXPECT_TRUE(render::SheetRenderer::JoinSheetHalves(QImage(), QImage(), 1, 2, "LR").isNull());
    EXPECT_TRUE(render::SheetRenderer::JoinSheetHalves(left, right, 10, 10, "LR").isNull());

    const QImage pages = render::SheetRenderer::JoinPageImages(left, test::solidImage(5, 2, kLime), 3);
    ASSERT_EQ(pages.size(), QSize(43, 4));
    EXPECT_EQ(pixelAt(pages, 21, 1), 0u); // the gap
    EXPECT_EQ(pixelAt(pages, 30, 3), kLime); // the right page at the left one's size
    EXPECT_EQ(render::SheetRenderer::JoinPageImages(QImage(), right, 3).size(), right.size());
    EXPECT_TRUE(render::SheetRenderer::JoinPageImages(QImage(), QImage(), 3).isNull());
}

TEST(RenderProgress, TicksGoToTheFullViewElseTheOrderWizard)
{
    struct Target : render::ProgressTarget {
        bool visible = false;
        int steps = 0;
        bool isVisible() const override { return visible; }
        void step() override { ++steps; }
    } fullView, order;
    render::RenderProgressRoute route(&fullView, &order);
    route.TickRenderProgress();
    EXPECT_EQ(fullView.steps + order.steps, 0);
    order.visible = true;
    route.TickRenderProgress();
    EXPECT_EQ(order.steps, 1);
    fullView.visible = true;
    route.TickRenderProgress();
    EXPECT_EQ(fullView.steps, 1);
    EXPECT_EQ(order.steps, 1);
    render::RenderProgressRoute none(nullptr, nullptr);
    none.TickRenderProgress();
}

TEST(SheetRenderPhotos, PhotosDecodedTogetherGiveTheSameSheetEveryTime)
{
    test::LogCapture log;
    test::RenderAlbumBuilder b;
    b.sheet({20, 1, "LR", kTwoColours});
    const QRgb colours[] = {0xFFE01010, 0xFF10E010, 0xFF1010E0, 0xFFE0E010, 0xFF10E0E0, 0xFFE010E0};
    for (int i = 0; i < 6; ++i) {
        ObjectRow o = solidPhoto(500 + i, 20, i + 1, 50 + i * 380, 100, 300, 400, 0);
        // Each photo shows its middle: the colour of the centre, the corners another.
        QImage picture = test::solidImage(2400, 3200, 0xFF808080);
        QPainter(&picture).fillRect(600, 800, 1200, 1600, QColor::fromRgba(colours[i]));
        o.full = test::jpegBytes(picture);
        o.view = test::jpegBytes(picture.scaled(720, 960));
        o.params = "Kadr=600;800;1200;1600\r\nFotoSzer=2400\r\nFotoWys=3200";
        b.object(o);
    }
    test::RenderRig rig(b.finish());
    rig.goToSheet(20);
    const QImage first = rig.render(rmPrint, 0);
    EXPECT_EQ(rig.progress.ticks, 7);
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(rig.render(rmPrint, 0), first) << "run " << run;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // The crop fills the object: no grey anywhere in it.
        EXPECT_TRUE(near(pixelAt(first, 50 + i * 380 + kE + 5, 100 + kE + 5), colours[i], 12));
        EXPECT_TRUE(near(pixelAt(first, 50 + i * 380 + kE + 294, 100 + kE + 394), colours[i], 12));
    }
    EXPECT_TRUE(log.text().isEmpty()) << log.text().toStdString();

    // The album operations' door: the current object's row, and new objects on the geometry.
    render::AlbumObjectRenderer services(*rig.album, rig.geometry, rig.renderer, rig.photos, rig.calendars);
    rig.album->sqlObiekty().first();
    const doc::TObj obj(rig.album->sqlObiekty(), rig.album->sqlObiektyBin(), {});
    const QImage texture = services.RenderObjectBitmap(obj, rmTexture, nullptr);
    ASSERT_EQ(texture.size(), QSize(512, 512));
    EXPECT_TRUE(near(pixelAt(texture, 256, 256), colours[0], 12));
    doc::TObj added;
    services.InitPhotoObject(added, test::solidImage(4000, 2000, 0));
    EXPECT_EQ(added.SZER + added.WYS, (2 * kPage + 787) * 40 / 100);
    doc::TObj calendar;
    services.InitCalendarObject(calendar);
    EXPECT_EQ(calendar.TYP, "KALENDARZ");
    EXPECT_EQ(calendar.SZER + calendar.WYS, (kPage + 787) * 40 / 200);
}

// A JPEG photo of one colour, the whole stored picture shown (at half scale while decoding).
ObjectRow jpegPhoto(int id, int kolej, QRect r, QRgb c)
{
    ObjectRow o = solidPhoto(id, 21, kolej, r.x(), r.y(), r.width(), r.height(), c);
    o.full = test::jpegBytes(test::solidImage(800, 600, c));
    o.view = test::jpegBytes(test::solidImage(240, 180, c));
    o.params = "Kadr=0;0;800;600\r\nFotoSzer=800\r\nFotoWys=600";
    return o;
}

TEST(SheetRenderPhotos, PhotosDecodedOntoTheSheetKeepTheDrawingOrder)
{
    test::LogCapture log;
    test::RenderAlbumBuilder b;
    b.sheet({21, 1, "LR", kTwoColours});
    constexpr QRgb kA = 0xFF10E010, kB = 0xFFE0E010, kC = 0xFFE010E0, kD = 0xFF101010, kE2 = 0xFF10E0E0, kF = 0xFFF0F0F0;
    // B lies over A; C over the PNG photo D drawn before it; the PNG photo F over E, drawn after it.
    b.object(jpegPhoto(600, 1, QRect(100, 100, 300, 200), kA));
    b.object(solidPhoto(601, 21, 2, 650, 50, 300, 300, kD));
    b.object(jpegPhoto(602, 3, QRect(300, 200, 300, 200), kB));
    b.object(jpegPhoto(603, 4, QRect(700, 100, 200, 200), kC));
    b.object(jpegPhoto(604, 5, QRect(1000, 100, 300, 200), kE2));
    b.object(solidPhoto(605, 21, 6, 1100, 150, 300, 300, kF));
    test::RenderRig rig(b.finish());
    rig.goToSheet(21);
    const QImage sheet = rig.render(rmPrint, 0);
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(rig.progress.ticks, 7);
    struct Probe {
        int x, y;
        QRgb colour;
    } probes[] = {
        {150, 150, kA}, {350, 250, kB}, {550, 350, kB}, // A, and B over A
        {660, 60, kD},  {800, 200, kC},                 // D, and C over D
        {1050, 150, kE2}, {1150, 200, kF}, {1350, 400, kF}, // E, and F over E
        {200, 500, kRed},                               // the background round them
    };
    for (const Probe &p : probes)
        EXPECT_TRUE(near(pixelAt(sheet, p.x + kE, p.y + kE), p.colour, 12)) << p.x << "," << p.y;
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(rig.render(rmPrint, 0), sheet) << "run " << run;
    EXPECT_TRUE(log.text().isEmpty()) << log.text().toStdString();
}

// An empty photo place: the placeholder asks for a photo on the canvas, the strip and the full
// view, but is no part of the customer's book: in print nothing of it is drawn, neither the
// placeholder nor its frame nor its shadow, and the place still counts as drawn.
TEST(SheetRenderPhotos, AnEmptyPhotoPlacePrintsNothingAndShowsItsPlaceholderOnScreen)
{
    test::LogCapture log;
    test::RenderAlbumBuilder b;
    b.sheet({22, 1, "LR", kTwoColours});
    ObjectRow empty = solidPhoto(700, 22, 1, 100, 100, 400, 300, 0);
    empty.plik.clear();
    empty.full.clear();
    empty.view.clear();
    empty.params = "Ramka=Standard:Rectangle;40;000000FF;;0\r\nCien=000000FF;0;10;10";
    empty.shadow = test::textureOf(kBlack);
    b.object(empty);
    ObjectRow window = empty;
    window.id = 701;
    window.kolej = 2;
    window.typ = "XFOTKA";
    window.x = 1400;
    window.params.clear();
    window.shadow.clear();
    b.object(window);
    test::RenderRig rig(b.finish());
    rig.goToSheet(22);

    const QImage print = rig.render(rmPrint, 0);
    ASSERT_FALSE(print.isNull());
    EXPECT_EQ(rig.progress.ticks, 3);
    // The frame's band, the middle, the shadow beyond the place; the window's middle.
    for (const QPoint p : {QPoint(102, 102), QPoint(300, 250), QPoint(520, 420), QPoint(1600, 250)})
        EXPECT_TRUE(near(pixelAt(print, p.x() + kE, p.y() + kE), p.x() < kPage ? kRed : kBlue)) << p.x() << "," << p.y();

    const QImage full = rig.render(rmFullSize, 0);
    EXPECT_TRUE(near(pixelAt(full, 102, 102), kBlack, 8));
    EXPECT_FALSE(near(pixelAt(full, 300, 150), kRed, 8));
    EXPECT_FALSE(near(pixelAt(full, 1600, 150), kBlue, 8));

    // A material cover's photo window, exported on its own, prints as its white paper.
    rig.album->sqlObiekty().last();
    const doc::TObj obj(rig.album->sqlObiekty(), rig.album->sqlObiektyBin(), {});
    ASSERT_EQ(obj.TYP, "XFOTKA");
    const QImage alone = rig.photos.RenderPhotoObject(obj, rmPrint, nullptr, render::EmptyObjectImageRow());
    ASSERT_EQ(alone.size(), QSize(400, 300));
    EXPECT_EQ(pixelAt(alone, 200, 150), kWhite);
    EXPECT_TRUE(log.text().isEmpty()) << log.text().toStdString();
}

// A photo decoded straight onto the sheet whose file fails part way (it ends early) draws as an
// unreadable photo does: not at all, the rows it had written taken back, the background there.
TEST(SheetRenderPhotos, APhotoWhoseDecodeFailsPartWayLeavesOnlyTheBackground)
{
    test::LogCapture log;
    test::RenderAlbumBuilder b;
    b.sheet({23, 1, "LR", kTwoColours});
    constexpr QRgb kA = 0xFF10E010, kB = 0xFFE0E010;
    ObjectRow broken = jpegPhoto(800, 1, QRect(100, 100, 600, 400), kA);
    broken.sheet = 23;
    const QByteArray whole = test::jpegBytes(test::solidImage(1600, 1200, kA));
    broken.full = whole.left(whole.size() * 2 / 5);
    broken.params = "Kadr=0;0;1600;1200\r\nFotoSzer=1600\r\nFotoWys=1200";
    b.object(broken);
    ObjectRow sound = jpegPhoto(801, 2, QRect(800, 100, 300, 200), kB);
    sound.sheet = 23;
    b.object(sound);
    test::RenderRig rig(b.finish());
    rig.goToSheet(23);
    for (const int mode : {rmPrint, rmFullSize}) {
        SCOPED_TRACE(mode);
        const int e = mode == rmPrint ? kE : 0;
        const QImage sheet = rig.render(mode, 0);
        ASSERT_FALSE(sheet.isNull());
        EXPECT_EQ(rig.progress.ticks, 2); // the background and the sound photo
        for (const QPoint p : {QPoint(105, 105), QPoint(400, 150), QPoint(400, 300), QPoint(695, 495)})
            EXPECT_TRUE(near(pixelAt(sheet, p.x() + e, p.y() + e), kRed)) << p.x() << "," << p.y();
        EXPECT_TRUE(near(pixelAt(sheet, 900 + e, 200 + e), kB, 12));
    }
    EXPECT_TRUE(log.text().contains("Object 800")) << log.text().toStdString();
    EXPECT_TRUE(log.text().contains("Premature end")) << log.text().toStdString();
}

// A text after a photo is made while the photo decodes, yet drawn in its place: over the photo
// before it, under the photo after it, the same sheet on every run.
TEST(SheetRenderPhotos, TextsMadeWhilePhotosDecodeKeepTheirPlaceInTheOrder)
{
    test::LogCapture log;
    test::RenderAlbumBuilder b;
    b.sheet({22, 1, "LR", kTwoColours});
    constexpr QRgb kUnder = 0xFFE0E0E0, kOver = 0xFFF0F080;
    ObjectRow under = solidPhoto(700, 22, 1, 100, 100, 600, 400, kUnder);
    under.full = test::jpegBytes(test::solidImage(2400, 1600, kUnder));
    under.view = test::jpegBytes(test::solidImage(240, 160, kUnder));
    under.params = "Kadr=0;0;2400;1600\r\nFotoSzer=2400\r\nFotoWys=1600";
    b.object(under);
    b.object(textObject(701, 22, 2, QRect(150, 150, 500, 300), QStringLiteral("Tahoma;40;1"), QStringLiteral("Hello")));
    ObjectRow over = jpegPhoto(702, 3, QRect(400, 100, 300, 400), kOver);
    over.sheet = 22;
    b.object(over);
    test::RenderRig rig(b.finish());
    rig.goToSheet(22);
    const QImage sheet = rig.render(rmPrint, 0);
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(rig.progress.ticks, 4);
    const QRect left = darkBox(sheet, QRect(100 + kE, 100 + kE, 300, 400));
    EXPECT_FALSE(left.isEmpty()) << "the text over the photo before it";
    EXPECT_EQ(left.right(), 399 + kE) << "cut where the photo after it starts";
    EXPECT_TRUE(darkBox(sheet, QRect(400 + kE, 100 + kE, 300, 400)).isEmpty()) << "the photo after it covers it";
    EXPECT_TRUE(near(pixelAt(sheet, 120 + kE, 120 + kE), kUnder, 12));
    EXPECT_TRUE(near(pixelAt(sheet, 680 + kE, 480 + kE), kOver, 12));
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(rig.render(rmPrint, 0), sheet) << "run " << run;
    EXPECT_TRUE(log.text().isEmpty()) << log.text().toStdString();
}
