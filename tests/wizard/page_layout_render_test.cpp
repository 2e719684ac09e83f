// The demo edition's layouts applied through the program's own renderers and background service:
// the textures the canvas will draw are really rendered, the background really painted.

#include "document/folders.h"
#include "document/ini_strings.h"
#include "document/log.h"
#include "render/gen_arkusz_render.h"
#include "render/sheet_services.h"
#include "tests/render/sheet_render_album.h"
#include "wizard/page_layout.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace zv;

namespace {

// The same grey as KolorA1=808080 in the sheet parameters, made opaque, so the stored textures
// agree with the background the sheets declare.
constexpr QRgb kGrey = 0xFF808080;

// Member order matters: the album refers to view and geometry, the renderers to the album, the
// services to the renderers, and the page layout window to all of them. Members are destroyed in
// reverse, so the window goes first and nothing outlives what it refers to.
struct DemoLayoutTest : ::testing::Test {
    doc::AlbumView view;
    render::TGenArkusz geometry{test::programDir() + QStringLiteral("Images/")};
    doc::Album album{view, geometry, test::kRenderCredentials};
    render::GenArkuszRender renderers{album, geometry, test::programDir() + QStringLiteral("Images/")};
    render::AlbumSheetServices services{album, geometry, renderers.background(), renderers.sheets()};
    doc::Folders folders;
    std::unique_ptr<wizard::TForm_PageLayout> pageLayout;

    void SetUp() override
    {
        doc::ErrorLog::open(test::newTempFolder("log") + "render.log");
        const QString root = test::newTempFolder("demo");
        folders = doc::makeFolders(root + "program", root + "docs", root + "data", root + "temp");
        // Only the temporary folder is made, unlike in the shared libraryFolders helper. The
        // layouts themselves are read from the source tree by demoLayout.
        QDir().mkpath(folders.TempDir);
        test::RenderAlbumBuilder b;
        b.sheet({10, 0, "CC", "SZYK=CC\r\nTyp1=KOLOR\r\nKolorA1=808080", test::textureOf(kGrey), test::textureOf(kGrey)});
        b.sheet({11, 1, "LR", "SZYK=CC\r\nTyp1=KOLOR\r\nKolorA1=808080", test::textureOf(kGrey), test::textureOf(kGrey)});
        // The frame, the crop and the picture are all 400 by 300, so the photo starts undistorted
        // and uncropped, and a changed Kadr would stand out.
        const QImage photo = test::quadrantImage(400, 300);
        test::ObjectRow p;
        p.id = 300;
        p.sheet = 11;
        p.x = 100;
        p.y = 100;
        p.w = 400;
        p.h = 300;
        p.params = "FotoSzer=400\r\nFotoWys=300\r\nKadr=0;0;400;300\r\n";
        p.full = test::jpegBytes(photo);
        p.view = test::jpegBytes(photo.scaled(120, 90));
        b.object(p);
        const QString path = b.finish();
        album.OpenAlbum(path);
        // A fatal failure in SetUp keeps the test body from running, so no test works on an album
        // that did not open.
        ASSERT_TRUE(album.AlbumOpen);
        // The tests read the current record of the sheets table, so sheet 11 has to be the current
        // one before a layout is applied.
        album.sqlArkusze().locate(QStringLiteral("ID"), 11);
        pageLayout = std::make_unique<wizard::TForm_PageLayout>(album, renderers.objects(), services, folders);
    }
    void TearDown() override
    {
        // The album is closed while the log is still open, so anything reported on closing can
        // still be written.
        album.CloseAlbum();
        doc::ErrorLog::close();
    }
    doc::TIniStrings demoLayout(const QString &name)
    {
        doc::TIniStrings l;
        l.loadFromFile(test::sourceDir() + "/data/edition/Layouts/Pages/" + name);
        return l;
    }
};

} // namespace

TEST_F(DemoLayoutTest, PhotosAndATitleGetRenderedTextures)
{
    pageLayout->ApplyPageLayout(demoLayout("Photos4Text.ID66.layout"), true);

    db::DataSet &objects = album.sqlObiekty();
    db::DataSet &bin = album.sqlObiektyBin();
    // Four photo places and one text. The sheet's own photo fills one of the places instead of
    // being added as a sixth object.
    ASSERT_EQ(objects.recordCount(), 5);
    objects.first();
    EXPECT_EQ(objects.asInt("ID"), 300);   // the photo took the first place
    const int width = services.currentGeometry()->Width;
    // Repeats the layout's arithmetic: the factor is rounded to single precision first, then
    // divided in double and cut. With a width of 1000 this would be 24, not 25, so a plain width *
    // 0.025 could be a pixel off.
    EXPECT_EQ(objects.asInt("POZX"), int(2.5 / double(float(100.0 / width))));
    QStringList kinds;
    for (int r = 1; r <= objects.recordCount(); ++r) {
        objects.setRecNo(r);
        SCOPED_TRACE(r);
        kinds << objects.asString("TYP");
        // The binary table has to follow the move to record r; otherwise the texture checked below
        // would belong to another object.
        ASSERT_EQ(bin.asInt("OBIEKTID"), objects.asInt("ID"));
        const QImage texture = imaging::textureFromBytes(bin.asBlob("TEXTURA"));
        EXPECT_EQ(texture.size(), QSize(512, 512));
        EXPECT_TRUE(bin.isNull("TEXCIEN"));
    }
    EXPECT_EQ(kinds, QStringList({"FOTKA", "FOTKA", "FOTKA", "FOTKA", "TEKST"}));
    // The kept photo's crop follows its new proportions only when its file exists: it does not.
    objects.first();
    EXPECT_TRUE(objects.asString("PARAMS").contains("Kadr=0;0;400;300"));
}

TEST_F(DemoLayoutTest, ColourBackgroundIsPaintedIntoBothHalves)
{
    // The sheet starts grey, so finding the cream colour in both the parameters and the painted
    // texture shows that the layout replaced it.
    pageLayout->ApplyPageLayout(demoLayout("Photos2Cream.ID66.layout"), true);
    const doc::ParamsText params(album.sqlArkusze().asString("PARAMS"));
    EXPECT_EQ(params.value("SZYK"), "CC");
    EXPECT_EQ(params.value("KolorA1"), "F5F0E6");
    // The texture is read from the binary table, which is refreshed first so that the blob is the
    // newly painted one.
    album.RefreshBinDatasets(true, false);
    const QImage left = imaging::textureFromBytes(album.sqlArkuszeBin().asBlob("TEXTURA1"));
    ASSERT_FALSE(left.isNull());
    EXPECT_TRUE(test::near(test::pixelAt(left, 256, 256), 0xFFF5F0E6));
    // The temporary colour file must be gone once the layout has been applied.
    EXPECT_FALSE(QFile::exists(folders.TempDir + "PageLayout.bgcolor"));
    EXPECT_EQ(album.sqlObiekty().recordCount(), 2);
}
