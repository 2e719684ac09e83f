// The demo edition's sample album, as the build makes it, opened in the main window on a copy of
// the edition.

#include "app/form_app_zr8.h"
#include "document/log.h"
#include "document/params.h"
#include "document/params_text.h"
#include "document/sheet_thumbnails.h"
#include "editors/frame_tabela.h"
#include "order/album_price.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/texture.h"
#include "render/arkusz.h"
#include "render/gen_arkusz_render.h"
#include "tests/app/window_fixture.h"
#include "workspace/strip/thumb_bar.h"
#include "workspace/strip/thumb_bar_layout.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace zv;

namespace {

constexpr int kTextureBytes = 512 * 512 * 4;

struct DemoAlbumTest : test::MainWindowTest {
    std::unique_ptr<app::TFormAppZR8> window;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(QFile::exists(QStringLiteral(ZV_BUILD_DIR "/edition/Albums/Demo.kdv2")));
        window = std::make_unique<app::TFormAppZR8>();
        ASSERT_NO_FATAL_FAILURE(test::startWindow(*window));
        // The copy the edition's installation puts into the data folder.
        window->OpenAlbum(demoAlbum());
    }
    void TearDown() override
    {
        if (window) {
            window->close();
            window.reset();
        }
        MainWindowTest::TearDown();
    }

    doc::Album &album() { return window->album(); }

    // The record of the first photo of the current sheet, its image row current.
    doc::TObj firstPhoto()
    {
        db::DataSet &objects = album().sqlObiekty();
        for (objects.first(); !objects.isEmpty() && !objects.eof(); objects.next())
            if (objects.asString(QStringLiteral("TYP")) == u"FOTKA")
                return doc::TObj(objects, album().sqlObiektyBin(), window->sheetServices().qualityThresholds());
        ADD_FAILURE() << "no photo on the sheet";
        return {};
    }

    // Every row of a query in the album's own transaction, its columns by name.
    QList<QVariantMap> rows(const QString &sql)
    {
        db::Query q(album().IBTransactionAlbum());
        q.setSql(sql);
        q.exec();
        QList<QVariantMap> result;
        while (q.next()) {
            QVariantMap row;
            for (const QString &c : q.columnNames())
                row[c] = q.value(c);
            result << row;
        }
        q.close();
        return result;
    }
};

} // namespace

TEST_F(DemoAlbumTest, OpensOnTheCoverWithTheDemoProductAndNothingLogged)
{
    ASSERT_TRUE(album().AlbumOpen);
    EXPECT_EQ(test::readFile(dataDir + "Zorvintelle.log"), "");
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(album().sqlArkusze().asInt(QStringLiteral("KOLEJ")), 0);
    EXPECT_EQ(album().params().AlbumParam(QStringLiteral("album"), QStringLiteral("szablonid"), QString()), "1");
    EXPECT_EQ(album().params().AlbumParam(QStringLiteral("strona"), QStringLiteral("szer"), QString()), "300");
    EXPECT_EQ(album().params().AlbumParam(QStringLiteral("okladka"), QStringLiteral("rodzaj"), QString()), "FOTO");
    EXPECT_EQ(window->sheetServices().qualityThresholds().Dpi, 300);
}

TEST_F(DemoAlbumTest, HasACoverAndElevenSpreadsWithBackgroundsAndThumbnails)
{
    ASSERT_TRUE(album().AlbumOpen);
    const QList<QVariantMap> sheets = rows(QStringLiteral(
        "select a.ID, a.KOLEJ, a.PARAMS, a.MINIATURA, b.TEXTURA1, b.TEXTURA2 from ARKUSZE a "
        "join ARKUSZEBIN b on b.ARKUSZID = a.ID order by a.KOLEJ"));
    ASSERT_EQ(sheets.size(), 12);
    for (int i = 0; i < sheets.size(); ++i) {
        const QVariantMap &s = sheets[i];
        SCOPED_TRACE(QStringLiteral("sheet KOLEJ %1").arg(s["KOLEJ"].toInt()).toStdString());
        EXPECT_EQ(s["KOLEJ"].toInt(), i);
        // Colour or gradient backgrounds, each half's texture stored.
        const doc::ParamsText params(s["PARAMS"].toString());
        EXPECT_EQ(params.value("Typ1"), "KOLOR");
        EXPECT_FALSE(params.value("KolorA1").isEmpty());
        EXPECT_EQ(s["TEXTURA1"].toByteArray().size(), kTextureBytes);
        EXPECT_EQ(s["TEXTURA2"].toByteArray().size(), kTextureBytes);
        // The thumbnail: a 200 x 200 BMP file image of the sheet, not one flat colour.
        QByteArray bmp = s["MINIATURA"].toByteArray();
        ASSERT_TRUE(bmp.startsWith("BM"));
        QBuffer buffer(&bmp);
        const QImage thumbnail = QImageReader(&buffer, "bmp").read();
        ASSERT_EQ(thumbnail.size(), QSize(doc::kThumbnailSize, doc::kThumbnailSize));
        EXPECT_NE(thumbnail.pixel(10, 10), thumbnail.pixel(100, 100));
    }
    // One spread has a gradient, one a colour on each page.
    EXPECT_FALSE(doc::ParamsText(sheets[0]["PARAMS"].toString()).value("KolorB1").isEmpty());
    EXPECT_EQ(doc::ParamsText(sheets[1]["PARAMS"].toString()).value("SZYK"), "LR");
}

TEST_F(DemoAlbumTest, ObjectsCarryTheirPicturesAndTextures)
{
    ASSERT_TRUE(album().AlbumOpen);
    const QList<QVariantMap> objects = rows(QStringLiteral(
        "select o.ID, o.TYP, a.KOLEJ, o.SZER, o.WYS, b.FULLBIN, b.VIEWBIN, b.TEXTURA, b.TRESC from OBIEKTY o "
        "join ARKUSZE a on a.ID = o.ARKUSZ_ID join OBIEKTYBIN b on b.OBIEKTID = o.ID order by a.KOLEJ, o.KOLEJ"));
    QMap<int, int> photosPerSheet;
    int texts = 0, calendars = 0;
    for (const QVariantMap &o : objects) {
        SCOPED_TRACE(QStringLiteral("object %1 (%2)").arg(o["ID"].toInt()).arg(o["TYP"].toString()).toStdString());
        EXPECT_EQ(o["TEXTURA"].toByteArray().size(), kTextureBytes);
        EXPECT_GT(o["SZER"].toInt(), 0);
        EXPECT_GT(o["WYS"].toInt(), 0);
        if (o["TYP"].toString() == u"FOTKA") {
            // The album keeps its own pictures: the files it was made from are gone.
            const QImage full = QImage::fromData(o["FULLBIN"].toByteArray());
            EXPECT_EQ(full.width() * full.height(), 2000 * 1500);
            EXPECT_FALSE(QImage::fromData(o["VIEWBIN"].toByteArray()).isNull());
            ++photosPerSheet[o["KOLEJ"].toInt()];
        } else if (o["TYP"].toString() == u"KALENDARZ") {
            // The edition's month calendar on the last spread, drawn as a calendar: the
            // headline's blue band at the top of its texture, white paper below.
            EXPECT_EQ(o["KOLEJ"].toInt(), 4);
            EXPECT_TRUE(QString::fromUtf8(o["TRESC"].toByteArray()).contains(QStringLiteral("<CalendarType")));
            const QImage texture = imaging::textureFromBytes(o["TEXTURA"].toByteArray());
            const QRgb band = qUnpremultiply(texture.pixel(256, 50));
            EXPECT_GT(qBlue(band), qRed(band) + 40);
            EXPECT_EQ(qUnpremultiply(texture.pixel(256, 400)) | 0x0F0F0F, 0xFFFFFFFFu);
            ++calendars;
        } else {
            EXPECT_EQ(o["TYP"].toString(), "TEKST");
            EXPECT_EQ(o["KOLEJ"].toInt(), 0);
            EXPECT_EQ(QString::fromUtf8(o["TRESC"].toByteArray()).trimmed(), "A year outdoors");
            ++texts;
        }
    }
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(calendars, 1);
    // The cover's photo, two on the first spread, the layout's three, two, one beside the calendar.
    QMap<int, int> expected{{0, 1}, {1, 2}, {2, 3}, {3, 2}, {4, 1}};
    for (int kolej = 5; kolej < 12; ++kolej)
        expected[kolej] = 2; // the plainer spreads up to the product's page count
    EXPECT_EQ(photosPerSheet, expected);
}

// A valid album of its product: its page count stands in the lab's price list, with a count
// below and one above it, so it can be priced and a sheet can be added, inserted and deleted.
TEST_F(DemoAlbumTest, IsAValidAlbumOfItsProductWithRoomToAddAndDeleteASheet)
{
    ASSERT_TRUE(album().AlbumOpen);
    ws::TFrame_ThumbBar *strip = window->thumbBar();
    const order::PriceList &prices = strip->PriceList();
    ASSERT_FALSE(prices.lines().isEmpty());
    const int sheets = album().sqlArkusze().recordCount();
    const int pages = order::PageCount(sheets, true);
    EXPECT_FALSE(prices.value(pages).isEmpty()) << pages << " pages";
    EXPECT_TRUE(prices.CanAddSheet(pages));
    EXPECT_TRUE(prices.CanRemoveSheet(pages));
    const ws::ThumbMenuState menu = ws::ThumbMenuEnabling(prices, sheets, true, 2, QStringLiteral("LR"), true);
    EXPECT_TRUE(menu.SheetAdd);
    EXPECT_TRUE(menu.SheetIns);
    EXPECT_TRUE(menu.SheetDel);
}

TEST_F(DemoAlbumTest, OptionsPanelShowsTheAlbumsEditorOptionsAndWritesAnEdit)
{
    auto *grid = window->findChild<ed::TFrame_Tabela *>(QStringLiteral("FOpcje"));
    ASSERT_NE(grid, nullptr);
    const ed::PropertyGridModel &m = grid->model();
    // The album's twelve rows and the two kept in code (the test program's folder has no
    // translation file, so the names stand as the table has them).
    ASSERT_EQ(m.rowCount(), 14);
    EXPECT_EQ(m.row(0).name, "Grid");
    EXPECT_EQ(m.row(1).name, "Enabled");
    EXPECT_EQ(m.row(12).symbol, "NewPhoto");
    EXPECT_EQ(m.row(13).value, "Yes"); // the photo editor's 4:3 default is on
    EXPECT_TRUE(grid->grid()->isEnabled());
    EXPECT_EQ(grid->grid()->item(1, 1)->checkState(), Qt::Unchecked);

    // Ticking the check box in the table stores the option in the album's transaction.
    grid->grid()->item(1, 1)->setCheckState(Qt::Checked);
    EXPECT_EQ(rows("select WARTOSC from OPCJE where ID = 2").value(0).value("WARTOSC").toString(), "1");
    EXPECT_EQ(m.row(1).value, "Yes");

    window->CloseAlbum();
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_FALSE(grid->grid()->isEnabled());
}

// Each mask of the edition dropped on a photo of the sample album cuts the photo to its shape,
// in the canvas texture and in print: the photo stays in the middle and goes in the corners
// and at a point outside each shape. And each frame's companion mask keeps the photo exactly
// where the frame picture lets it show.
TEST_F(DemoAlbumTest, EveryMaskCutsAPhotoToItsShapeAndEveryFrameHasItsWindowsMask)
{
    ASSERT_TRUE(album().AlbumOpen);
    const struct {
        const char *mask;
        QPointF outside; // a point of the photo, in parts of its size, outside the shape
    } masks[] = {
        {"Heart.png", {0.5, 0.25}},  // the notch at the top
        {"Oval.png", {0.5, 0.05}},   // above the ellipse
        {"Rounded.png", {0.5, 0.04}}, // above the rounded rectangle
        {"Star.png", {0.5, 0.85}},   // between the two lower points
    };
    QStringList found;
    for (QDirIterator it(dataDir + "Masks", {"*.png"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        found << QFileInfo(it.next()).fileName();
    found.sort();
    ASSERT_EQ(found, QStringList({"Heart.png", "Oval.png", "Rounded.png", "Star.png"}));

    for (const auto &m : masks) {
        SCOPED_TRACE(m.mask);
        doc::TObj obj = firstPhoto();
        ASSERT_FALSE(obj.PLIK.isEmpty());
        window->ApplyLibraryItem(obj, QStringLiteral("MASKA"), dataDir + "Masks/Shapes/" + m.mask);
        const doc::TObj stored = firstPhoto();
        ASSERT_EQ(stored.PARAMS.value("Maska"), dataDir + "Masks/Shapes/" + m.mask);
        const QImage texture = imaging::textureFromBytes(album().sqlObiektyBin().asBlob(QStringLiteral("TEXTURA")));
        const QImage print = window->renderers().RenderObjectBitmap(stored, render::rmPrint);
        ASSERT_EQ(print.size(), QSize(stored.SZER, stored.WYS));
        // The texture holds the photo in (1, 1, 510, 510).
        auto alphaAt = [](const QImage &image, QPointF at, int border) {
            const int w = image.width() - 2 * border, h = image.height() - 2 * border;
            return qAlpha(image.pixel(border + int(at.x() * (w - 1)), border + int(at.y() * (h - 1))));
        };
        for (const auto &[image, border] : {std::pair{texture, 1}, std::pair{print, 0}}) {
            SCOPED_TRACE(border ? "texture" : "print");
            EXPECT_EQ(alphaAt(image, {0.5, 0.55}, border), 255);
            EXPECT_EQ(alphaAt(image, {0.02, 0.02}, border), 0);
            EXPECT_EQ(alphaAt(image, {0.98, 0.98}, border), 0);
            EXPECT_EQ(alphaAt(image, m.outside, border), 0);
        }
    }

    int frames = 0;
    for (QDirIterator it(dataDir + "Frames", {"*.png"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); ++frames) {
        const QString frame = it.next();
        SCOPED_TRACE(frame.toStdString());
        doc::TObj obj = firstPhoto();
        window->ApplyLibraryItem(obj, QStringLiteral("RAMKA"), frame);
        EXPECT_EQ(firstPhoto().PARAMS.value("Maska"), frame + ".mask");
        const QImage picture = imaging::loadImageFile(frame).convertToFormat(QImage::Format_ARGB32);
        const QImage mask = imaging::loadImageFile(frame + ".mask").convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(mask.size(), picture.size());
        // Away from the window's soft edge: the mask keeps the photo where the frame is open.
        int disagree = 0;
        for (int y = 0; y < picture.height(); y += 7)
            for (int x = 0; x < picture.width(); x += 7) {
                const int open = 255 - qAlpha(picture.pixel(x, y));
                const int keep = qAlpha(mask.pixel(x, y)) & ~qBlue(mask.pixel(x, y)) & 0xFF;
                if (std::abs(open - keep) > 128)
                    ++disagree;
            }
        EXPECT_EQ(disagree, 0);
        EXPECT_EQ(qAlpha(mask.pixel(0, 0)), 255); // opaque white, not transparency
    }
    EXPECT_EQ(frames, 3);
}
