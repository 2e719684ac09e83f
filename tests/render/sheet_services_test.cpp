/*
 * Runs the sheet services, and the operations built on them, against an album file on disk. A
 * two-sheet album is written, opened in SetUp and closed in TearDown. The services work on the
 * album's current row, so a test selects its sheet with goToSheet before the call it checks. What
 * an operation stored is then read back through a second connection, after a commit, and compared
 * as keys or as texture colours.
 */
#include "document/background_operations.h"
#include "document/ini_strings.h"
#include "document/params_text.h"
#include "document/sheet_thumbnails.h"
#include "render/bgcolor_file.h"
#include "render/gen_arkusz_render.h"
#include "render/sheet_services.h"
#include "tests/render/sheet_render_album.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

using namespace zv;
using zv::test::near;
using zv::test::pixelAt;

namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kGrey = 0xFF808080;

// The context takes a reference to page layouts, so it gets one that does nothing: no layout takes
// part in these tests.
struct NoLayouts : doc::PageLayouts {
    void ApplyPageLayout(const doc::TIniStrings &, bool) override {}
};

// The cover (10) and a spread (11) whose stored textures are red on the left and blue on the
// right, while its PARAMS say one grey colour across the sheet.
QString buildAlbum()
{
    test::RenderAlbumBuilder b;
    b.sheet({10, 0, "CC", "SZYK=CC\r\nTyp1=KOLOR\r\nKolorA1=808080", test::textureOf(kGrey), test::textureOf(kGrey)});
    // Because the textures and PARAMS disagree here, a pixel tells where it came from: red or blue
    // was read from the stored textures, grey was drawn from the keys.
    b.sheet({11, 1, "LR", "SZYK=CC\r\nTyp1=KOLOR\r\nKolorA1=808080", test::textureOf(kRed), test::textureOf(kBlue)});
    return b.finish();
}

// The album opened with the program's geometry as its geometry service, and the operations'
// context as the main window builds it.
struct SheetServicesTest : ::testing::Test {
    // Members are built in the order they are declared, and the later ones are given the earlier
    // ones. Moving services above renderers, for example, would call background() and sheets() on
    // an object not yet built. Destruction runs in reverse, so the context goes before what it
    // refers to.
    doc::AlbumView view;
    render::TGenArkusz geometry{test::programDir() + QStringLiteral("Images/")};
    doc::Album album{view, geometry, test::kRenderCredentials};
    render::GenArkuszRender renderers{album, geometry, test::programDir() + QStringLiteral("Images/")};
    render::AlbumSheetServices services{album, geometry, renderers.background(), renderers.sheets()};
    NoLayouts layouts;
    doc::OperationContext ctx{album, renderers.objects(), services, layouts};
    QString path;

    void SetUp() override
    {
        path = buildAlbum();
        album.OpenAlbum(path);
        ASSERT_TRUE(album.AlbumOpen);
        ASSERT_NE(geometry.Spread(), nullptr);
    }
    void TearDown() override { album.CloseAlbum(); }

    void goToSheet(int id) { album.sqlArkusze().locate(QStringLiteral("ID"), id); }

    // What another connection reads of a sheet after a commit.
    QVariant committed(const QString &sql, int id)
    {
        // The second connection sees committed data only, so without this it would read the values
        // from before the operation.
        album.CommitAlbum();
        db::Database db;
        db.connect({path, test::kRenderCredentials.user, test::kRenderCredentials.password});
        db::Transaction tr(db);
        db::Query q(tr);
        q.setSql(sql);
        q.bind(QStringLiteral("id"), id);
        q.exec();
        // Only the first column of the first row is returned. No row gives a null QVariant, the
        // same as a stored NULL, so a check for not null covers both.
        const QVariant v = q.next() ? q.value(q.columnNames().value(0)) : QVariant();
        q.close();
        tr.rollback();
        db.disconnect();
        return v;
    }
    QRgb textureCentre(const QVariant &blob) const
    {
        // (256, 256) is the middle of a 512 x 512 texture. Bytes that do not decode give 0, fully
        // transparent black, which none of the expected opaque colours equals.
        const QImage t = imaging::textureFromBytes(blob.toByteArray());
        return t.isNull() ? 0 : pixelAt(t, 256, 256);
    }
};

} // namespace

TEST_F(SheetServicesTest, GeometryAndThresholdsComeFromTheSelectedSheet)
{
    goToSheet(11);
    const std::optional<doc::PageGeometry> g = services.currentGeometry();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Width, 2362);
    EXPECT_EQ(g->Height, 787);
    EXPECT_EQ(g->SZYK, "CC");
    EXPECT_TRUE(services.hasCover());
    EXPECT_TRUE(services.doublePages());
    EXPECT_EQ(services.qualityThresholds().Dpi, 200);
    EXPECT_EQ(services.sheetContentRect(false), geometry.SheetContentRect(false));

    goToSheet(10);
    ASSERT_TRUE(services.currentGeometry());
    // The cover is wider than the spread by its spine: 2362 + 78 = 2440.
    EXPECT_EQ(services.currentGeometry()->Width, 2440);
    // The album stays open with sheet 10 selected, yet no geometry is reported: the services rely
    // on what the geometry object holds, not on the selection alone.
    geometry.ClearCurrentGeometry();
    EXPECT_FALSE(services.currentGeometry());
}

TEST_F(SheetServicesTest, ColourFileOnTheRightHalfSplitsTheSheetAndStoresBothTextures)
{
    goToSheet(11);
    const QString file = test::newTempFolder(QStringLiteral("bg")) + QStringLiteral("blue.bgcolor");
    render::WriteBgColorFile(file, {QStringLiteral("0000FF"), std::nullopt, QStringLiteral("0")});

    // 2 addresses the right half; the photo test passes 0 for the whole sheet.
    doc::BackgroundOperations(ctx).ApplyBackgroundFile(file, 2);

    const doc::ParamsText params(committed(QStringLiteral("select PARAMS from ARKUSZE where ID = :id"), 11).toString());
    EXPECT_EQ(params.value("SZYK"), "LR");
    EXPECT_EQ(params.value("Typ2"), "KOLOR");
    EXPECT_EQ(params.value("KolorA2"), "0000FF");
    // The split gave the left half the grey the whole sheet had; both halves were rendered
    // again from the keys, replacing the stored red and blue.
    EXPECT_EQ(params.value("KolorA1"), "808080");
    EXPECT_TRUE(near(textureCentre(committed(QStringLiteral("select TEXTURA1 from ARKUSZEBIN where ARKUSZID = :id"), 11)),
                     kGrey));
    EXPECT_TRUE(near(textureCentre(committed(QStringLiteral("select TEXTURA2 from ARKUSZEBIN where ARKUSZID = :id"), 11)),
                     kBlue));
}

TEST_F(SheetServicesTest, PhotoOnTheWholeSheetStoresItsPicturesAndTexture)
{
    goToSheet(11);
    const QString file = test::newTempFolder(QStringLiteral("bg")) + QStringLiteral("photo.jpg");
    ASSERT_TRUE(test::solidImage(400, 150, 0xFF20C020).save(file, "JPEG", 95));

    doc::BackgroundOperations(ctx).ApplyBackgroundFile(file, 0);

    const doc::ParamsText params(committed(QStringLiteral("select PARAMS from ARKUSZE where ID = :id"), 11).toString());
    EXPECT_EQ(params.value("SZYK"), "CC");
    EXPECT_EQ(params.value("Typ1"), "FOTKA");
    EXPECT_EQ(params.value("Plik1"), file);
    EXPECT_EQ(params.value("FotoSzer1"), "400");
    // The default crop of the whole spread (3:1 with its bleed) inside the 400 x 150 picture.
    EXPECT_FALSE(params.value("Kadr1").isEmpty());
    EXPECT_FALSE(committed(QStringLiteral("select FULLBIN1 from ARKUSZEBIN where ARKUSZID = :id"), 11).isNull());
    EXPECT_FALSE(committed(QStringLiteral("select VIEWBIN1 from ARKUSZEBIN where ARKUSZID = :id"), 11).isNull());
    // JPEG does not keep colours exactly, so the check allows a difference of 8.
    EXPECT_TRUE(near(textureCentre(committed(QStringLiteral("select TEXTURA1 from ARKUSZEBIN where ARKUSZID = :id"), 11)),
                     0xFF20C020, 8));
}

TEST_F(SheetServicesTest, ThumbnailSourceIsTheStoredTexturesAtTheSheetsSize)
{
    goToSheet(11);
    const QImage spread = services.RenderCurrentSheetThumbnailSource();
    ASSERT_EQ(spread.size(), QSize(1024, 512));
    // The two 512 pixel textures stand side by side, so x = 100 falls in the left one and x = 900
    // in the right one. Grey would mean the sheet had been drawn from PARAMS.
    EXPECT_TRUE(near(pixelAt(spread, 100, 256), kRed));
    EXPECT_TRUE(near(pixelAt(spread, 900, 256), kBlue));

    // Stored as the sheet's 200 x 200 thumbnail: red on the left, blue on the right.
    doc::SheetThumbnails(ctx).RenderSheetThumbnail();
    QByteArray bmp = committed(QStringLiteral("select MINIATURA from ARKUSZE where ID = :id"), 11).toByteArray();
    QBuffer buffer(&bmp);
    const QImage thumbnail = QImageReader(&buffer, "bmp").read();
    ASSERT_EQ(thumbnail.size(), QSize(200, 200));
    EXPECT_TRUE(near(thumbnail.pixel(20, 100), kRed));
    EXPECT_TRUE(near(thumbnail.pixel(180, 100), kBlue));
}

TEST_F(SheetServicesTest, ThumbnailSourceOfTheCoverCarriesTheSpineStrip)
{
    goToSheet(10);
    const QImage withSpine = services.RenderCurrentSheetThumbnailSource();
    const QImage plain = renderers.RenderCurrentSheet(render::rmCached, render::sideWhole);
    ASSERT_EQ(withSpine.size(), plain.size());
    if (geometry.SpinePicture().isNull())
        GTEST_SKIP() << "the program folder has no spine picture";
    // Spine 78 of 2440 on 1024: the strip (495, 0, 32, 512); nothing else differs.
    int inside = 0, outside = 0;
    // The strip's numbers, with fractions dropped: 78 x 1024 / 2440 = 32.7 gives the width 32, and
    // (2440 - 78) / 2 x 1024 / 2440 = 495.6 gives the left edge 495, so its columns are 495 to
    // 526. Sampling one row in eight is enough, as the strip runs the full height.
    for (int y = 0; y < plain.height(); y += 8)
        for (int x = 0; x < plain.width(); ++x)
            if (withSpine.pixel(x, y) != plain.pixel(x, y))
                (x >= 495 && x < 527 ? inside : outside)++;
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

TEST_F(SheetServicesTest, RenderDoorsReadTheCurrentRows)
{
    goToSheet(11);
    // The sheet's own PARAMS (grey across) against PARAMS handed in (two colours), full size.
    const QImage own = renderers.RenderCurrentSheet(render::rmFullSize, render::sideWhole);
    ASSERT_EQ(own.size(), QSize(2362, 787));
    // x = 2000 is right of the middle at 1181, where the stored texture is blue, so grey shows
    // that the full size render uses the keys.
    EXPECT_TRUE(near(pixelAt(own, 2000, 400), kGrey));
    const QImage given = renderers.RenderSheet(
        render::rmFullSize, render::sideWhole,
        doc::ParamsText(QStringLiteral("SZYK=LR\r\nTyp1=KOLOR\r\nKolorA1=FF0000\r\nTyp2=KOLOR\r\nKolorA2=0000FF")));
    ASSERT_EQ(given.size(), QSize(2362, 787));
    EXPECT_TRUE(near(pixelAt(given, 100, 400), kRed));
    EXPECT_TRUE(near(pixelAt(given, 2000, 400), kBlue));
}

TEST_F(SheetServicesTest, ClosedAlbumGivesNoThumbnailSource)
{
    // TearDown closes the album once more after this, so CloseAlbum has to accept an album that is
    // already closed.
    album.CloseAlbum();
    EXPECT_TRUE(services.RenderCurrentSheetThumbnailSource().isNull());
}
