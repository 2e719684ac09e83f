// Layouts applied to the sheets of a real album file: objects reused by kind in their order,
// missing ones added, the rest deleted, the background set, textures rebuilt, nothing committed.

#include "document/folders.h"
#include "document/geometry.h"
#include "document/ini_strings.h"
#include "document/lang_text.h"
#include "document/log.h"
#include "platform/imaging/codec.h"
#include "tests/wizard/page_layout_fixture.h"
#include "wizard/page_layout.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>

using namespace zv;
using namespace zv::wizard;
using zv::test::dumpAlbumFile;
using zv::test::fileScalar;

namespace {

struct ObjectRow {
    int id = 0;
    int kolej = 0;
    QString typ;
    int x = 0, y = 0, w = 0, h = 0, obrot = 0, krycie = 0;
    QString plik;
    QString params;
};

doc::TIniStrings layoutOf(const QString &text)
{
    doc::TIniStrings l;
    l.setText(text);
    return l;
}

struct LayoutFixture : test::PageLayoutFixture {

    // The current sheet's rows in the object cursor's order.
    std::vector<ObjectRow> rows()
    {
        std::vector<ObjectRow> out;
        db::DataSet &o = album->sqlObiekty();
        db::ScrollHookPause pause(o);
        for (int r = 1; r <= o.recordCount(); ++r) {
            o.setRecNoSilently(r);
            out.push_back({o.asInt("ID"), o.asInt("KOLEJ"), o.asString("TYP"), o.asInt("POZX"), o.asInt("POZY"),
                           o.asInt("SZER"), o.asInt("WYS"), o.asInt("OBROT"), o.asInt("KRYCIE"), o.asString("PLIK"),
                           o.asString("PARAMS")});
        }
        return out;
    }
    QString writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
};

} // namespace

TEST_F(LayoutFixture, ReusesObjectsByKindInOrderAddsMissingAndDeletesTheRest)
{
    const QString before = dumpAlbumFile(path);
    // Sheet 11: photo 200 (KOLEJ 1), text 201, clipart 202, empty photo 203. Three photo places
    // and a text: both photos move into the first two places, a third is added, the clipart goes.
    pageLayout->ApplyPageLayout(layoutOf("[Object5]\r\nType=FOTKA\r\nRect=30;10;20;25\r\nRotare=15\r\nOpacity=70\r\n"
                                         "Ramka=\r\nCien=NoShadow\r\n"
                                         "[Object2]\r\nType=FOTKA\r\nRect=0;0;50;50\r\n"
                                         "[Object3]\r\nType=FOTKA\r\nRect=50;50;50;50\r\nRotare=x\r\n"
                                         "[Object1]\r\nType=TEKST\r\nRect=10;80;80;10\r\nFont=\r\nAlign=CC\r\n"),
                                false);

    const std::vector<ObjectRow> r = rows();
    ASSERT_EQ(r.size(), 4u);
    // Rows keep the dataset's order; new rows come last.
    EXPECT_EQ(r[0].id, 200);
    EXPECT_EQ(r[0].kolej, 5);
    EXPECT_EQ(r[0].x, 299);   // 30 % of 1000 pixels in single precision
    EXPECT_EQ(r[0].y, 80);
    EXPECT_EQ(r[0].w, 199);
    EXPECT_EQ(r[0].h, 200);
    EXPECT_EQ(r[0].obrot, 15);
    EXPECT_EQ(r[0].krycie, 70);
    EXPECT_EQ(r[0].plik, "/photos/a.jpg");
    // Its file is gone: the old crop stays; the empty Ramka leaves the frame; Cien is replaced.
    EXPECT_TRUE(r[0].params.contains("Kadr=0;0;300;200"));
    EXPECT_TRUE(r[0].params.contains("Ramka=Standard:Rectangle;10;FFFFFFFF;;0"));
    EXPECT_TRUE(r[0].params.contains("Cien=NoShadow"));

    EXPECT_EQ(r[1].id, 201);
    EXPECT_EQ(r[1].typ, "TEKST");
    EXPECT_EQ(r[1].kolej, 1);
    EXPECT_FALSE(r[1].params.contains("Font="));   // an empty Font removes the parameter
    EXPECT_TRUE(r[1].params.contains("Align=CC"));

    EXPECT_EQ(r[2].id, 203);
    EXPECT_EQ(r[2].kolej, 2);
    EXPECT_EQ(r[2].w, 499);
    EXPECT_EQ(r[2].krycie, 100);   // absent Opacity

    EXPECT_TRUE(r[3].id != 0 && !QList<int>({200, 201, 202, 203, 210}).contains(r[3].id));
    EXPECT_EQ(r[3].typ, "FOTKA");
    EXPECT_EQ(r[3].kolej, 3);
    EXPECT_EQ(r[3].x, 499);
    EXPECT_EQ(r[3].obrot, 0);      // a Rotare that is no number
    EXPECT_EQ(ownScalar("select count(*) from OBIEKTYBIN where OBIEKTID = :id", {{"id", r[3].id}}).toInt(), 1);
    EXPECT_EQ(ownScalar("select count(*) from OBIEKTY where ID = 202").toInt(), 0);

    // The object cursor's hook is attached again: moving it moves the image row.
    album->sqlObiekty().first();
    EXPECT_EQ(album->sqlObiektyBin().asInt("OBIEKTID"), 200);
    // Posted, not committed.
    EXPECT_EQ(dumpAlbumFile(path), before);
    EXPECT_EQ(renderer.renders, 0);
}

TEST_F(LayoutFixture, FewerPlacesDeleteTheLaterObjectsOfEveryKind)
{
    pageLayout->ApplyPageLayout(layoutOf("[Object1]\r\nType=FOTKA\r\nRect=0;0;10;10\r\n"), false);
    const std::vector<ObjectRow> r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].id, 200);
    album->CommitAlbum();
    EXPECT_EQ(fileScalar(path, "select count(*) from OBIEKTY where ARKUSZ_ID = 11").toInt(), 1);
    EXPECT_EQ(fileScalar(path, "select count(*) from OBIEKTYBIN where OBIEKTID in (201, 202, 203)").toInt(), 0);
}

TEST_F(LayoutFixture, AReusedPhotoWhoseFileExistsGetsACropFittedToItsNewShape)
{
    const QString photo = writeFile(test::newTempFolder("photos") + "wide.jpg", test::jpegOf(400, 200, Qt::red));
    {
        db::DataSet &o = album->sqlObiekty();
        o.locate("ID", 200);
        o.edit();
        o.setValue("PLIK", photo);
        o.post();
    }
    // A nearly square place: the largest centred crop of the 400 x 200 picture for its new size.
    pageLayout->ApplyPageLayout(layoutOf("[Object1]\r\nType=FOTKA\r\nRect=0;0;40;50\r\n"), false);
    const ObjectRow row = rows()[0];
    ASSERT_EQ(row.w, 399);
    ASSERT_EQ(row.h, 400);
    const doc::Rect crop = doc::FitRectWithRatio(0, 0, 400, 200, doc::TObj::aspectOf(399, 400));
    EXPECT_EQ(crop.Height, 200);
    EXPECT_TRUE(row.params.contains("Kadr=" + doc::RectToText(crop.X, crop.Y, crop.Width, crop.Height)))
        << row.params.toStdString();
}

TEST_F(LayoutFixture, LibraryPathsArePutInFrontAndPathsOutsideAreRefused)
{
    writeFile(folders.ClipartsDir() + "star.png",
              imaging::encodeImage(QImage(40, 20, QImage::Format_ARGB32), QStringLiteral("image/png")));
    pageLayout->ApplyPageLayout(
        layoutOf("[Object1]\r\nType=FOTKA\r\nRect=0;0;10;10\r\nRamka=../../secret.png\r\nMaska=wood/oak.png.mask\r\n"
                 "Efekt=glow.png\r\n"
                 "[Object2]\r\nType=FOTKA\r\nRect=0;0;10;10\r\nRamka=Standard:Rectangle;5;000000FF;;0\r\n"
                 "Maska=round.png\r\n"
                 "[Object3]\r\nType=KLIPART\r\nRect=0;0;10;10\r\nFile=/etc/passwd\r\n"
                 "[Object4]\r\nType=KLIPART\r\nRect=0;0;10;10\r\nFile=star.png\r\n"
                 "[Object5]\r\nType=KALENDARZ\r\nRect=0;0;10;10\r\nFile=year.calendar\r\nCalendarType=Month\r\n"
                 "[Object6]\r\nType=PUDELKO\r\nRect=1;1;1;1\r\n"),
        false);
    const std::vector<ObjectRow> r = rows();
    ASSERT_EQ(r.size(), 6u);
    // 200: the frame path leaving the library is refused, so its frame stays as it was.
    EXPECT_TRUE(r[0].params.contains("Ramka=Standard:Rectangle;10;FFFFFFFF;;0"));
    EXPECT_TRUE(r[0].params.contains("Maska=" + folders.FramesDir() + "wood/oak.png.mask"));
    EXPECT_TRUE(r[0].params.contains("Efekt=" + folders.EffectsDir() + "glow.png"));
    // 202, the old clipart, is claimed by the refused path and keeps its picture file.
    EXPECT_EQ(r[1].id, 202);
    EXPECT_EQ(r[1].plik, "/cliparts/star.png");
    EXPECT_EQ(r[2].id, 203);
    EXPECT_TRUE(r[2].params.contains("Ramka=Standard:Rectangle;5;000000FF;;0"));
    EXPECT_TRUE(r[2].params.contains("Maska=" + folders.MasksDir() + "round.png"));
    EXPECT_EQ(r[3].plik, folders.ClipartsDir() + "star.png");
    EXPECT_EQ(r[4].typ, "KALENDARZ");
    EXPECT_EQ(r[4].plik, folders.CalendarsDir() + "year.calendar");
    EXPECT_TRUE(r[4].params.contains("Data=" + doc::DateToText(QDate::currentDate())));
    EXPECT_TRUE(r[4].params.contains("CalendarType=Month"));
    // An unknown kind is logged and still placed.
    EXPECT_EQ(r[5].typ, "PUDELKO");
    EXPECT_EQ(r[5].w, 9);
    const QString log = logText();
    EXPECT_TRUE(log.contains("[UPL.ZDO2.744]\n         'PUDELKO'?"));
    EXPECT_EQ(log.count("Path outside its library"), 2);
}

TEST_F(LayoutFixture, BackgroundSectionsByDivisionCode)
{
    const auto sheetParams = [&] { return doc::ParamsText(album->sqlArkusze().asString("PARAMS")); };
    const QString tempFile = folders.TempDir + "PageLayout.bgcolor";

    // No SZYK on a two-page sheet: nothing changes.
    const QString former = sheetParams().text();
    pageLayout->ApplyPageLayout(layoutOf("[Background]\r\nTyp=KOLOR\r\nKolorA=123456\r\n"), false);
    EXPECT_EQ(sheetParams().text(), former);

    // One background for the whole sheet; the colour file is gone afterwards.
    pageLayout->ApplyPageLayout(layoutOf("[Background]\r\nSZYK=CC\r\nTyp1=KOLOR\r\nKolorA1=112233\r\nKolorB1=445566\r\n"
                                         "GradKat1=45\r\n"),
                                false);
    EXPECT_EQ(sheetParams().value("SZYK"), "CC");
    EXPECT_EQ(sheetParams().value("KolorA1"), "112233");
    EXPECT_EQ(sheetParams().value("KolorB1"), "445566");
    EXPECT_EQ(sheetParams().value("GradKat1"), "45");
    EXPECT_FALSE(QFile::exists(tempFile));

    // Two halves: a photo whose file is missing becomes its colour, or white; a theme photo that
    // is there is set with its crop.
    const QString sea = writeFile(folders.ThemesDir() + "sea/sea.jpg", test::jpegOf(60, 40, Qt::blue));
    pageLayout->ApplyPageLayout(layoutOf("[Background]\r\nSZYK=LR\r\nTyp1=FOTKA\r\nPlik1=gone.jpg\r\nKolorA1=ABCDEF\r\n"
                                         "Typ2=FOTKA\r\nPlik2=sea/sea.jpg\r\nKadr2=0;0;60;40\r\n"),
                                false);
    EXPECT_EQ(sheetParams().value("Typ1"), "KOLOR");
    EXPECT_EQ(sheetParams().value("KolorA1"), "ABCDEF");
    EXPECT_EQ(sheetParams().value("Typ2"), "FOTKA");
    EXPECT_EQ(sheetParams().value("Plik2"), sea);
    EXPECT_TRUE(logText().contains("[UPL.ZDT2.796]\n         No File: " + folders.ThemesDir() + "gone.jpg"));

    pageLayout->ApplyPageLayout(layoutOf("[Background]\r\nSZYK=LR\r\nTyp1=FOTKA\r\n\r\nTyp2=SKORA\r\n"), false);
    EXPECT_EQ(sheetParams().value("KolorA1"), "FFFFFF");
    EXPECT_EQ(sheetParams().value("Typ2"), "FOTKA");   // another kind leaves the half alone
}

TEST_F(LayoutFixture, OnePageSheetsMeasureFromTheirPageAndTakeTheUnsuffixedKeys)
{
    {
        db::DataSet &s = album->sqlArkusze();
        s.edit();
        s.setValue("UKLAD", "XR");
        s.post();
    }
    sheets.geometry = {2048, 1000, 0, 0, "XR"};
    pageLayout->ApplyPageLayout(layoutOf("[Object1]\r\nType=FOTKA\r\nRect=50;0;50;100\r\n"
                                         "[Background]\r\nTyp=KOLOR\r\nKolorA=00FF00\r\n"),
                                false);
    EXPECT_EQ(rows()[0].x, 1536);
    EXPECT_EQ(rows()[0].w, 512);
    EXPECT_EQ(doc::ParamsText(album->sqlArkusze().asString("PARAMS")).value("KolorA2"), "00FF00");
}

TEST_F(LayoutFixture, ReportsEachSectionAfterThePrefix)
{
    doc::TIniStrings language;
    language.setText("16002=Background\r\n16003=Object %d\r\n");
    doc::setLanguageTable(language);
    QStringList seen;
    int token = 7;
    pageLayout->ApplyPageLayout(layoutOf("[Object1]\r\nType=FOTKA\r\n[Object2]\r\nType=TEKST\r\n[Notes]\r\nA=1\r\n"
                                         "[Background]\r\nSZYK=CC\r\n"),
                                [&](void *data, const QString &text) {
                                    EXPECT_EQ(data, &token);
                                    seen << text;
                                },
                                &token, "Sheet 2", false);
    doc::setLanguageTable({});
    EXPECT_EQ(seen, QStringList({"Sheet 2, Object 1", "Sheet 2, Object 2", "Sheet 2, Object 3", "Sheet 2, Background"}));
}

TEST_F(LayoutFixture, RebuildRendersEveryObjectAndLoadsNewCliparts)
{
    writeFile(folders.ClipartsDir() + "star.png",
              imaging::encodeImage(QImage(40, 20, QImage::Format_ARGB32), QStringLiteral("image/png")));
    pageLayout->ApplyPageLayout(layoutOf("[Object1]\r\nType=FOTKA\r\nRect=0;0;20;20\r\nCien=000000FF;10;5;5\r\n"
                                         "[Object2]\r\nType=KLIPART\r\nRect=0;0;20;20\r\nFile=missing.png\r\n"
                                         "[Object3]\r\nType=KLIPART\r\nRect=0;0;20;20\r\nFile=star.png\r\n"),
                                true);
    const std::vector<ObjectRow> r = rows();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(renderer.renders, 3);
    const int added = r[2].id;
    EXPECT_TRUE(r[2].params.contains("PngSzer=40"));
    EXPECT_TRUE(r[2].params.contains("PngWys=20"));
    EXPECT_TRUE(logText().contains("[UPL.AB2Klip.1071]\n         No File: " + folders.ClipartsDir() + "missing.png"));

    album->CommitAlbum();
    const auto hasBlob = [&](const char *column, int id) {
        return !fileScalar(path, QStringLiteral("select %1 from OBIEKTYBIN where OBIEKTID = :id").arg(column), {{"id", id}})
                    .isNull();
    };
    EXPECT_TRUE(hasBlob("FULLBIN", added));
    EXPECT_TRUE(hasBlob("VIEWBIN", added));
    EXPECT_TRUE(hasBlob("TEXTURA", added));
    EXPECT_FALSE(hasBlob("TEXCIEN", added));
    EXPECT_TRUE(hasBlob("TEXCIEN", 200));
    // The photo's texture is the new render (its size changed), not the stored one.
    EXPECT_NE(fileScalar(path, "select TEXTURA from OBIEKTYBIN where OBIEKTID = 200").toByteArray(),
              test::textureOf(qRgb(9, 9, 9)));
}

// The window's road shows each section on the progress bar; a layout past the sane number of
// objects is refused with a box and a log entry, and the sheet keeps its objects.
TEST_F(LayoutFixture, TheWindowsRoadShowsProgressAndAHugeLayoutIsRefused)
{
    QStringList boxes;
    doc::ErrorLog::setWarningBox([&](const QString &caption, const QString &) { boxes << caption; });
    pageLayout->ApplyPageLayout(layoutOf("[Object1]\r\nType=FOTKA\r\nRect=0;0;10;10\r\n[Background]\r\nSZYK=CC\r\n"),
                                false);
    EXPECT_EQ(view.progress.size(), 2);

    const std::vector<ObjectRow> before = rows();
    QString huge;
    for (int i = 1; i <= TForm_PageLayout::kMaxLayoutObjects + 1; ++i)
        huge += QStringLiteral("[Object%1]\r\nType=FOTKA\r\nRect=0;0;10;10\r\n").arg(i);
    view.progress.clear();
    pageLayout->ApplyPageLayout(layoutOf(huge), false);
    doc::ErrorLog::setWarningBox({});
    EXPECT_EQ(boxes, QStringList{"U1.ALF.2552"});
    EXPECT_TRUE(view.progress.isEmpty());
    EXPECT_EQ(rows().size(), before.size());
    EXPECT_TRUE(logText().contains("more than the 250"));
}
