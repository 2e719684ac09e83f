#include "document/lang_text.h"
#include "order/export_container.h"
#include "order/page_grid_model.h"
#include "order/print_files.h"
#include "platform/core/folders.h"
#include "platform/imaging/codec.h"
#include "tests/order/print_files_fixture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cmath>

using namespace zv;
using namespace zv::order;
using test::ObjectRow;
using test::PrintRig;

namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlack = 0xFF000000;

// The builder's album at 200 dpi: pages 1181 x 787, bleed 23 + wrap 15 = 38 on the outer sides
// of a print image and a bind strip of 39 at the fold of each half.
constexpr int kPage = 1181;
constexpr int kPageH = 787;
constexpr int kE = 38;
constexpr int kBind = 39;

QString colours(const char *szyk, const char *left, const char *right)
{
    return QStringLiteral("SZYK=%1\r\nTyp1=KOLOR\r\nKolorA1=%2\r\nTyp2=KOLOR\r\nKolorA2=%3")
        .arg(QString::fromLatin1(szyk), QString::fromLatin1(left), QString::fromLatin1(right));
}

ObjectRow solidPhoto(int id, int sheet, int kolej, QRect r, QRgb c)
{
    ObjectRow o;
    o.id = id;
    o.sheet = sheet;
    o.kolej = kolej;
    o.x = r.x();
    o.y = r.y();
    o.w = r.width();
    o.h = r.height();
    o.params = QStringLiteral("Kadr=0;0;10;10\r\nFotoSzer=10\r\nFotoWys=10");
    o.full = test::pngBytes(test::solidImage(10, 10, c));
    o.view = o.full;
    o.texture = test::textureOf(c);
    return o;
}

struct Decoded {
    QString name;
    QByteArray format;
    QImage image;
};

// Every record of a row's export file, decoded, with the encoder's format.
std::vector<Decoded> readBack(const PrintRig &rig, int row, int *count = nullptr)
{
    std::vector<Decoded> out;
    const auto contents = ReadExportFile(rig.grid.row(row).FilePath, test::kCompany);
    if (!contents)
        return out;
    EXPECT_EQ(contents->CompanyId, test::kCompany);
    if (count)
        *count = contents->ImageCount;
    for (const ExportRecord &r : contents->Records) {
        QBuffer buffer;
        buffer.setData(r.Bytes);
        QImageReader reader(&buffer);
        Decoded d{r.Name, reader.format(), {}};
        d.image = reader.read();
        out.push_back(d);
    }
    return out;
}

void setTexts(const QStringList &lines)
{
    doc::TIniStrings table;
    table.setLines(lines);
    doc::setLanguageTable(table);
}

int dpiOf(const QImage &image)
{
    return int(std::lround(image.dotsPerMeterX() * 0.0254));
}

bool near(QRgb a, QRgb b, int tol = 12)
{
    return test::near(a, b, tol);
}

} // namespace

TEST(PrintFilesRules, ExpectedStepsFollowTheRulesInOrder)
{
    struct Case {
        int n;
        bool bound;
        const char *szyk, *typ1;
        int steps;
    };
    const Case cases[] = {
        {4, true, "LR", "KOLOR", 14},     {4, false, "LR", "KOLOR", 7},  {0, false, "", "", 3},
        {4, true, "XR", "KOLOR", 8},      {4, false, "LX", "KOLOR", 7},  {4, true, "CC", "FOTO", 9},
        {4, false, "CC", "KOLOR", 7},     {2, true, "LR", "OPouchFOTO", 9}, {2, false, "XR", "OPouchFOTO", 9},
        {2, false, "XR", "OPouchNULL", 5}, {3, false, "CC", "SKORA+FOTKA", 10}, {3, true, "CC", "SKORA+FOTKAX", 8},
        {4, true, "xr", "KOLOR", 14},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << c.bound << c.szyk << c.typ1);
        EXPECT_EQ(ExportProgressMax(c.n, c.bound, c.szyk, c.typ1), c.steps);
    }
}

TEST(PrintFilesRules, ExportSettingsFromTheMasterParameters)
{
    test::FakeMaster master;
    EXPECT_EQ(ReadExportSettings(master), (ExportSettings{"JPG", 85}));
    EXPECT_TRUE(ReadExportSettings(master).isJpeg());
    master.values["album/export_format"] = "jpg";
    master.values["album/quality_jpg"] = "abc";
    EXPECT_EQ(ReadExportSettings(master), (ExportSettings{"jpg", 85}));
    EXPECT_FALSE(ReadExportSettings(master).isJpeg());
    master.values["album/export_format"] = "PNG";
    master.values["album/quality_jpg"] = "60";
    EXPECT_EQ(ReadExportSettings(master), (ExportSettings{"PNG", 60}));
}

TEST(PageGrid, RowsDisplayClicksAndCounts)
{
    setTexts({"19016=Cover", "19017=Page %s"});
    PageGridModel grid;
    grid.Fill({{0, 10}, {1, 11}, {2, 12}}, false);
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.DisplayText(0, 1), "Spread");
    EXPECT_EQ(grid.DisplayText(0, 2), "Generate");
    EXPECT_EQ(grid.DisplayText(0, 3), "Sending");
    EXPECT_EQ(grid.DisplayText(1, colKolej), "Cover");
    EXPECT_EQ(grid.DisplayText(2, colKolej), "Page 1");
    grid.row(3).Kolej = "DataInfo.txt";
    EXPECT_EQ(grid.DisplayText(3, colKolej), "DataInfo.txt");
    grid.row(3).Kolej = "2";
    for (int r = 1; r <= 3; ++r) {
        EXPECT_TRUE(grid.row(r).Checked);
        EXPECT_EQ(grid.row(r).State, "0");
    }
    EXPECT_EQ(grid.row(2).id(), 11);

    // A click in column 0 flips the box and is swallowed; elsewhere it is allowed.
    grid.row(1).State = "1";
    grid.row(2).State = "2";
    grid.GeneratedCount = grid.CountGeneratedRows();
    EXPECT_EQ(grid.GeneratedCount, 2);
    EXPECT_FALSE(grid.CanClickCell(1, colCheck));
    EXPECT_FALSE(grid.row(1).Checked);
    EXPECT_FALSE(grid.row(1).FontBlack);
    EXPECT_EQ(grid.GeneratedCount, 1);
    EXPECT_TRUE(grid.CanClickCell(1, colKolej));
    EXPECT_FALSE(grid.row(1).Checked);
    EXPECT_FALSE(grid.CanClickCell(1, colCheck));
    EXPECT_TRUE(grid.row(1).FontBlack);

    // Resetting a row clears its bars, file and state; the header row is never touched.
    grid.row(2).Generate = {true, 5, 9};
    grid.row(2).FilePath = "/tmp/x";
    grid.row(2).Expected = 9;
    grid.ResetPageRow(2, false);
    EXPECT_FALSE(grid.row(2).Generate.Shown);
    EXPECT_EQ(grid.row(2).FilePath, "");
    EXPECT_EQ(grid.row(2).State, "0");
    EXPECT_EQ(grid.row(2).Expected, 0);
    EXPECT_TRUE(grid.row(2).HasCheckBox);
    grid.ResetPageRow(0, true);
    EXPECT_EQ(grid.DisplayText(0, 2), "Generate");
    grid.ResetPageGrid(true);
    EXPECT_FALSE(grid.row(1).HasCheckBox);
    EXPECT_EQ(grid.GeneratedCount, 0);

    // A plain material cover has no row.
    grid.Fill({{0, 10}, {1, 11}}, true);
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.row(1).Kolej, "1");
    doc::setLanguageTable(doc::TIniStrings());
}

namespace {

// Bound spreads and a pouch cover (the builder's product): the pouch's back page is absent, an
// "LR" spread numbered 5 with a photo, a "CC" spread and an "XR" spread.
QString boundAlbum()
{
    test::RenderAlbumBuilder b;
    b.setParam("rozkladowka", "spad_rysuj", "2");
    b.setParam("okladka", "obwyk_rysuj", "1");
    b.sheet({10, 0, "XR", "SZYK=XR\r\nTyp1=OPouchNULL\r\nTyp2=OPouchFOTO\r\nOPOkno2=1700;100;500;500\r\nOPKolor=204080"});
    b.sheet({11, 5, "LR", colours("LR", "FF0000", "0000FF")});
    b.object(solidPhoto(111, 11, 1, QRect(100, 100, 400, 300), kGreen));
    b.object(solidPhoto(112, 11, 2, QRect(kPage + 100, 100, 400, 300), kBlack));
    b.sheet({12, 6, "CC", "SZYK=CC\r\nTyp1=KOLOR\r\nKolorA1=00FF00"});
    b.sheet({13, 7, "XR", colours("XR", "FF0000", "0000FF")});
    b.object(solidPhoto(131, 13, 1, QRect(kPage + 100, 100, 50, 50), kBlack));
    return b.finish();
}

} // namespace

TEST(PrintFiles, BoundSpreadsAndAPouchCoverGiveTheirRecords)
{
    test::LogCapture log;
    PrintRig rig(boundAlbum());
    rig.master.values["album/quality_jpg"] = "90";
    rig.fill();
    ASSERT_EQ(rig.grid.rowCount(), 5);
    EXPECT_EQ(rig.files->settings(), (ExportSettings{"JPG", 90}));
    rig.files->aGenAllPagesExecute();
    EXPECT_FALSE(rig.files->running());
    EXPECT_EQ(rig.grid.GeneratedCount, 4);
    EXPECT_EQ(rig.host.runSteps.front(), std::make_pair(0, 4));
    EXPECT_EQ(rig.host.runSteps.back(), std::make_pair(4, 4));

    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        const PageRow &row = rig.grid.row(r);
        EXPECT_EQ(row.State, "1");
        EXPECT_TRUE(row.Checked);
        EXPECT_EQ(row.Generate.Position, row.Expected);
        EXPECT_EQ(row.Generate.Maximum, row.Expected);
        EXPECT_EQ(row.FilePath, ExportFileName(rig.tempDir, row.sheetNumber()));
        EXPECT_TRUE(QFile::exists(row.FilePath));
    }

    // Pouch cover without its back page: count 1, one record "R".
    int count = -1;
    auto cover = readBack(rig, rig.rowOf(0), &count);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(cover.size(), 1u);
    EXPECT_EQ(cover[0].name, "Page000R.jpg");
    EXPECT_EQ(cover[0].format, "jpeg");

    // "LR" numbered 5: left and right halves, each page + bind strip + edge on both sides wide.
    auto lr = readBack(rig, rig.rowOf(5), &count);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(lr.size(), 2u);
    EXPECT_EQ(lr[0].name, "Page005L.jpg");
    EXPECT_EQ(lr[1].name, "Page005R.jpg");
    for (const Decoded &d : lr) {
        EXPECT_EQ(d.image.size(), QSize(kE + kPage + kBind + kE, kPageH + 2 * kE));
        EXPECT_EQ(dpiOf(d.image), 200);
        EXPECT_EQ(d.format, "jpeg");
    }
    // Each half is its own sheet's: red with the green photo on the left, blue with the black
    // one on the right.
    EXPECT_TRUE(near(lr[0].image.pixel(kE + 600, 600), kRed));
    EXPECT_TRUE(near(lr[0].image.pixel(kE + 300, kE + 250), kGreen));
    EXPECT_TRUE(near(lr[1].image.pixel(kBind + 900, 600), kBlue));
    EXPECT_TRUE(near(lr[1].image.pixel(kBind + 300, kE + 250), kBlack));

    // "CC": the whole sheet cut into two halves of h = b + R / 2 + s + w that overlap.
    auto cc = readBack(rig, rig.rowOf(6), &count);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(cc.size(), 2u);
    EXPECT_EQ(cc[0].name, "Page006L.jpg");
    EXPECT_EQ(cc[1].name, "Page006R.jpg");
    const int R = 2 * (kE + kPage);
    const int h = kBind + R / 2 + kE;
    EXPECT_EQ(cc[0].image.width(), h);
    EXPECT_EQ(cc[1].image.width(), h);
    EXPECT_EQ(2 * h - R, 2 * (kBind + kE));
    EXPECT_TRUE(near(cc[1].image.pixel(h / 2, 400), kGreen));

    // "XR": count 1 and only the right page.
    auto xr = readBack(rig, rig.rowOf(7), &count);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(xr.size(), 1u);
    EXPECT_EQ(xr[0].name, "Page007R.jpg");
    EXPECT_TRUE(near(xr[0].image.pixel(kBind + 600, 600), kBlue));
    EXPECT_FALSE(log.text().contains("USO.GEN"));
}

namespace {

// Unbound spreads and a photo cover: the cover "LR" renders whole, a spread without SZYK its
// right page only.
QString unboundAlbum(bool brokenPhoto = false)
{
    test::RenderAlbumBuilder b;
    b.setParam("rozkladowka", "bind", "N");
    b.setParam("rozkladowka", "bind_mm", "0");
    b.setParam("rozkladowka", "spad_rysuj", "2");
    b.setParam("okladka", "rodzaj", "FOTO");
    b.sheet({10, 0, "LR", colours("LR", "FF0000", "0000FF")});
    b.sheet({11, 1, "LR", "Typ1=KOLOR\r\nKolorA1=FF0000\r\nTyp2=KOLOR\r\nKolorA2=00FF00"});
    b.object(solidPhoto(111, 11, 1, QRect(kPage + 100, 100, 400, 300), kBlue));
    b.sheet({12, 2, "LR", colours("LR", "0000FF", "0000FF")});
    ObjectRow broken = solidPhoto(121, 12, 1, QRect(100, 100, 400, 300), kGreen);
    if (brokenPhoto)
        broken.full = "not a picture";
    b.object(broken);
    return b.finish();
}

} // namespace

TEST(PrintFiles, UnboundSheetsInPngWithTheirSectionsMarks)
{
    PrintRig rig(unboundAlbum());
    rig.master.values["album/export_format"] = "PNG";
    rig.fill();
    rig.files->aGenAllPagesExecute();

    int count = -1;
    auto cover = readBack(rig, rig.rowOf(0), &count);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(cover.size(), 1u);
    EXPECT_EQ(cover[0].name, "Page000.png");
    EXPECT_EQ(cover[0].format, "png");
    EXPECT_EQ(dpiOf(cover[0].image), 200);
    // The cover: red left, blue right, no trim line (its section asks for none).
    const QImage &c = cover[0].image;
    EXPECT_EQ(test::pixelAt(c, 200, 400), kRed);
    EXPECT_EQ(test::pixelAt(c, c.width() - 200, 400), kBlue);
    EXPECT_EQ(test::pixelAt(c, 207, 23), kRed);

    // No SZYK: the right page only, with the spread section's dashed lines at the bleed.
    auto spread = readBack(rig, rig.rowOf(1), &count);
    ASSERT_EQ(spread.size(), 1u);
    EXPECT_EQ(spread[0].name, "Page001.png");
    const QImage &s = spread[0].image;
    EXPECT_EQ(test::pixelAt(s, 600, 600), 0xFF00FF00);
    EXPECT_EQ(test::pixelAt(s, 300 + 7, 23), kBlack);
    EXPECT_EQ(test::pixelAt(s, 300 + 22, 23), 0xFFFFFFFF);
    EXPECT_EQ(test::pixelAt(s, 23, 300 + 7), kBlack);
    EXPECT_EQ(rig.grid.row(rig.rowOf(1)).State, "1");

    // "jpg" in lower case is not "JPG": PNG data named ".jpg".
    rig.files->setSettings({"jpg", 85});
    rig.files->aGenPageExecute(rig.rowOf(2));
    auto lower = readBack(rig, rig.rowOf(2));
    ASSERT_EQ(lower.size(), 1u);
    EXPECT_EQ(lower[0].name, "Page002.jpg");
    EXPECT_EQ(lower[0].format, "png");
}

TEST(PrintFiles, APhotoThatCannotBeDrawnLeavesTheSheetIncomplete)
{
    test::LogCapture log;
    PrintRig rig(unboundAlbum(true));
    rig.fill();
    const int row = rig.rowOf(2);
    rig.files->aGenPageExecute(row);
    const PageRow &r = rig.grid.row(row);
    EXPECT_EQ(r.State, "0");
    EXPECT_TRUE(r.Checked);
    EXPECT_EQ(r.Generate.Position, r.Expected - 1);
    // The file is still written, with the sheet less the photo.
    auto records = readBack(rig, row);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(near(records[0].image.pixel(kE + 300, kE + 250), kBlue));
    EXPECT_EQ(rig.grid.GeneratedCount, 0);
    EXPECT_FALSE(log.text().isEmpty());
}

TEST(PrintFiles, StopEndsTheRunAfterTheSheetInHand)
{
    PrintRig rig(unboundAlbum());
    rig.fill();
    // Stop pressed during the first sheet; an unticked row is never touched.
    rig.grid.CheckBoxChange(2, false);
    rig.host.onRowChanged = [&](int) { rig.files->Stop(); };
    rig.files->aGenAllPagesExecute();
    EXPECT_FALSE(rig.files->running());
    EXPECT_EQ(rig.grid.row(1).State, "1");
    EXPECT_FALSE(rig.grid.row(1).FilePath.isEmpty());
    for (int r : {2, 3}) {
        EXPECT_TRUE(rig.grid.row(r).FilePath.isEmpty());
        EXPECT_FALSE(QFile::exists(ExportFileName(rig.tempDir, rig.grid.row(r).sheetNumber())));
    }
    EXPECT_FALSE(rig.grid.row(2).Checked);
    EXPECT_EQ(rig.grid.GeneratedCount, 1);

    // With no ticked row nothing is written.
    rig.host.onRowChanged = nullptr;
    for (int r = 1; r < rig.grid.rowCount(); ++r)
        rig.grid.CheckBoxChange(r, false);
    rig.files->aGenAllPagesExecute();
    EXPECT_EQ(rig.grid.GeneratedCount, 0);
    EXPECT_TRUE(rig.grid.row(3).FilePath.isEmpty());
}

TEST(PrintFiles, ASheetIsWrittenWithItsOwnObjects)
{
    PrintRig rig(unboundAlbum());
    rig.fill();
    // The cursor on sheet 1 while the object rows are another sheet's: generating sheet 1 must
    // reload its own.
    ASSERT_TRUE(rig.album->sqlArkusze().locate("ID", 11));
    rig.album->SelectSheetObjects(12);
    const int row = rig.rowOf(1);
    rig.files->aGenPageExecute(row);
    EXPECT_EQ(rig.grid.row(row).State, "1");
    auto records = readBack(rig, row);
    ASSERT_EQ(records.size(), 1u);
    // Sheet 1's blue photo on its right page; none of sheet 2's green.
    EXPECT_TRUE(near(records[0].image.pixel(kE + 300, kE + 250), kBlue));
    EXPECT_EQ(rig.album->sqlObiekty().recordCount(), 1);
    EXPECT_EQ(rig.album->sqlObiekty().asInt("ARKUSZ_ID"), 11);
}

// The temporary folder was taken away under the running program: the export file still lands in
// it, made again.
TEST(PrintFiles, TheExportFileIsWrittenWhenTheTemporaryFolderHasGone)
{
    PrintRig rig(unboundAlbum());
    rig.fill();
    ASSERT_TRUE(removeTree(rig.tempDir));
    const int row = rig.rowOf(1);
    rig.files->aGenPageExecute(row);
    EXPECT_EQ(rig.grid.row(row).State, "1");
    EXPECT_TRUE(QFile::exists(ExportFileName(rig.tempDir, 1)));
    EXPECT_EQ(readBack(rig, row).size(), 1u);
}

TEST(PrintFiles, PreviewReadsTheFileBackAndResetsARowWithout)
{
    setTexts({"19020=No print file"});
    PrintRig rig(boundAlbum());
    rig.fill();
    const int row = rig.rowOf(5);
    rig.files->aGenPageExecute(row);
    rig.host.lastImage = {};
    rig.files->PreviewExport(row, 1);
    ASSERT_FALSE(rig.host.lastImage.isNull());
    // The two halves joined at the fold, their bind strips dropped; trimmed by bleed + wrap.
    EXPECT_EQ(rig.host.lastImage.size(), QSize(2 * (kE + kPage), kPageH + 2 * kE));
    EXPECT_EQ(rig.host.lastTrim, kE);
    EXPECT_EQ(rig.host.buttons, std::make_pair(0, 0));
    EXPECT_EQ(rig.grid.row(row).State, "1");

    // The header row: nothing happens, its cells stay.
    rig.files->PreviewExport(0, 1);
    EXPECT_EQ(rig.grid.DisplayText(0, 2), "Generate");
    EXPECT_EQ(rig.grid.DisplayText(0, 3), "Sending");

    // A row without a file: the text, reset and unticked.
    const int other = rig.rowOf(6);
    rig.files->PreviewExport(other, 1);
    EXPECT_TRUE(rig.host.lastImage.isNull());
    EXPECT_EQ(rig.host.lastText, "<P align=\"center\">No print file</P>");
    EXPECT_FALSE(rig.grid.row(other).Checked);

    // A file cut short: no image, the row reset.
    QFile f(rig.grid.row(row).FilePath);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.resize(200);
    f.close();
    test::LogCapture log;
    rig.files->PreviewExport(row, 1);
    EXPECT_TRUE(rig.host.lastImage.isNull());
    EXPECT_FALSE(rig.grid.row(row).Checked);
    EXPECT_EQ(rig.grid.row(row).State, "0");
    EXPECT_TRUE(log.text().contains("[USO.OBMP.1027]"));
    doc::setLanguageTable(doc::TIniStrings());
}

namespace {

// A material cover with photo windows: FotkaIlosc windows wanted, photos objects there.
QString materialAlbum(const char *kind, int wanted, int photos)
{
    test::RenderAlbumBuilder b;
    b.setParam("okladka", "rodzaj", kind);
    b.setParam("okladka", "FotkaIlosc", QString::number(wanted));
    b.setParam("okladka", "obwyk_rysuj", "1");
    b.sheet({10, 0, "CC", QStringLiteral("SZYK=CC\r\nTyp1=%1\r\nKolorA1=808080").arg(QString::fromLatin1(kind))});
    const QRgb c[] = {kRed, kGreen, kBlue, kBlack};
    for (int i = 0; i < photos; ++i)
        b.object(solidPhoto(101 + i, 10, i + 1, QRect(200 + 500 * i, 200, 300, 200), c[i]));
    b.sheet({11, 1, "LR", colours("LR", "FF0000", "0000FF")});
    return b.finish();
}

} // namespace

TEST(PrintFiles, CoverPhotosOfAMaterialCoverGetARecordEach)
{
    PrintRig rig(materialAlbum("SKORA+FOTKA", 3, 3));
    rig.fill();
    ASSERT_EQ(rig.grid.rowCount(), 3);
    const int row = rig.rowOf(0);
    rig.files->aGenPageExecute(row);
    EXPECT_EQ(rig.grid.row(row).Expected, 3 * 3 + 1);
    EXPECT_EQ(rig.grid.row(row).State, "1");
    int count = -1;
    auto records = readBack(rig, row, &count);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(records.size(), 3u);
    const QRgb c[] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[size_t(i)].name, QStringLiteral("Page000-%1.jpg").arg(i + 1));
        const QImage &im = records[size_t(i)].image;
        EXPECT_TRUE(near(im.pixel(im.width() / 2, im.height() / 2), c[i]));
        EXPECT_EQ(dpiOf(im), 200);
    }
    // The preview shows the photo asked for, with its buttons.
    rig.files->PreviewExport(row, 2);
    ASSERT_FALSE(rig.host.lastImage.isNull());
    EXPECT_TRUE(near(rig.host.lastImage.pixel(rig.host.lastImage.width() / 2, rig.host.lastImage.height() / 2), kGreen));
    EXPECT_EQ(rig.host.buttons, std::make_pair(3, 2));
}

TEST(PrintFiles, FewerCoverPhotosThanWindowsStopAtTheLastObject)
{
    test::LogCapture log;
    PrintRig rig(materialAlbum("SKORA+FOTKA", 3, 2));
    rig.fill();
    const int row = rig.rowOf(0);
    rig.files->aGenPageExecute(row);
    int count = -1;
    auto records = readBack(rig, row, &count);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].name, "Page000-2.jpg");
    EXPECT_TRUE(near(records[1].image.pixel(records[1].image.width() / 2, records[1].image.height() / 2), kGreen));
    EXPECT_EQ(rig.grid.row(row).State, "0");
    EXPECT_TRUE(log.text().contains("photo windows"));
}

TEST(PrintFiles, APlainMaterialCoverHasNoRow)
{
    PrintRig rig(materialAlbum("SKORA", 0, 0));
    rig.fill();
    ASSERT_EQ(rig.grid.rowCount(), 2);
    EXPECT_EQ(rig.grid.row(1).Kolej, "1");
}

TEST(PrintFiles, APouchWithBothPagesGivesTwoRecordsAndAJoinedPreview)
{
    test::RenderAlbumBuilder b;
    b.sheet({10, 0, "LR",
             "SZYK=LR\r\nTyp1=OPouchFOTO\r\nTyp2=OPouchFOTO\r\nOPOkno1=300;100;500;500\r\nOPOkno2=1500;100;500;500\r\n"
             "OPKolor=204080"});
    b.object(solidPhoto(101, 10, 1, QRect(300, 100, 500, 500), kRed));
    b.sheet({11, 1, "LR", colours("LR", "FF0000", "0000FF")});
    PrintRig rig(b.finish());
    rig.fill();
    const int row = rig.rowOf(0);
    rig.files->aGenPageExecute(row);
    EXPECT_EQ(rig.grid.row(row).Expected, 2 * 1 + 5);
    EXPECT_EQ(rig.grid.row(row).State, "1");
    int count = -1;
    auto records = readBack(rig, row, &count);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "Page000L.jpg");
    EXPECT_EQ(records[1].name, "Page000R.jpg");
    // The preview: the two pages side by side with a gap of 50.
    rig.files->PreviewExport(row, 1);
    ASSERT_FALSE(rig.host.lastImage.isNull());
    EXPECT_EQ(rig.host.lastImage.width(), 2 * records[0].image.width() + 50);
    EXPECT_EQ(rig.host.lastImage.height(), records[0].image.height());
}
