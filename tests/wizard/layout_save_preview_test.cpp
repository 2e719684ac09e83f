// A sheet kept as a layout file (what goes in, INI rules, a sheet saved and applied back) and
// layout files drawn as thumbnails (backgrounds, placeholders, rotation, fold marks).

#include "document/folders.h"
#include "document/ini_strings.h"
#include "platform/imaging/codec.h"
#include "render/gen_arkusz.h"
#include "render/photo_object.h"
#include "tests/wizard/page_layout_fixture.h"
#include "wizard/layout_preview.h"
#include "wizard/layout_save.h"
#include "wizard/page_layout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>

using namespace zv;
using namespace zv::wizard;
using zv::test::libraryFolders;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

doc::TIniStrings loaded(const QString &path)
{
    doc::TIniStrings l;
    l.loadFromFile(path);
    return l;
}

struct SaveFixture : test::PageLayoutFixture {};

} // namespace

TEST_F(SaveFixture, EveryBoxKeepsItsKindsAndAPathOutsideItsLibraryIsLeftOut)
{
    const QString path = folders.LayoutsDir() + "Own1.ID55.layout";
    // An old layout in its place: none of its sections or keys may survive.
    writeFile(path, "[Object9]\r\nType=TEKST\r\n[Extra]\r\nOld=1\r\n");
    SaveLayoutOptions all{true, true, true, true, true, true};
    const SaveLayoutResult r = pageLayout->SavePageLayout(all, "LR", path);
    EXPECT_EQ(r.Objects, 4);
    EXPECT_FALSE(r.BackgroundOutsideLibrary);

    const QByteArray bytes = fileBytes(path);
    EXPECT_FALSE(bytes.contains("Object9"));
    EXPECT_FALSE(bytes.contains("Extra"));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count("\n"));   // every line ends with CR LF
    const doc::TIniStrings l = loaded(path);
    QStringList sections;
    l.ReadSections(sections);
    EXPECT_EQ(sections, QStringList({"Object1", "Object2", "Object3", "Object4", "Background"}));
    // 100, 100, 300 x 200 on a 1000 x 800 sheet.
    EXPECT_EQ(l.ReadString("Object1", "Rect", ""), "10.000000;12.500000;30.000000;25.000000");
    EXPECT_EQ(l.ReadString("Object1", "Opacity", ""), "80");
    EXPECT_EQ(l.ReadString("Object1", "Ramka", ""), "Standard:Rectangle;10;FFFFFFFF;;0");
    EXPECT_EQ(l.ReadString("Object1", "Cien", ""), "000000FF;10;5;5");
    EXPECT_GE(l.IndexOfKey("Object1", "Efekt"), 0);
    EXPECT_EQ(l.ReadString("Object2", "Font", ""), "Sans;12;0");
    // The clipart lies outside the Cliparts folder: its name is not kept, and the log says so.
    EXPECT_EQ(l.ReadString("Object3", "File", "?"), "");
    EXPECT_TRUE(logText().contains("Path outside its library: /cliparts/star.png"));
    EXPECT_EQ(l.ReadString("Background", "SZYK", "?"), "CC");
    EXPECT_EQ(l.ReadString("Background", "KolorB1", ""), "0000FF");
    EXPECT_GE(l.IndexOfKey("Background", "GradKat1"), 0);
}

TEST_F(SaveFixture, WithEveryBoxClearedOnlyEmptyPhotoPlacesRemain)
{
    const QString path = folders.LayoutsDir() + "Own1.ID55.layout";
    pageLayout->SavePageLayout(SaveLayoutOptions{false, false, false, false, false, false}, "LR", path);
    const doc::TIniStrings l = loaded(path);
    QStringList sections;
    l.ReadSections(sections);
    EXPECT_EQ(sections, QStringList({"Object1", "Object4"}));
    QStringList keys;
    l.ReadSectionLines("Object1", keys);
    EXPECT_EQ(keys, QStringList({"Type=FOTKA", "Rect=10.000000;12.500000;30.000000;25.000000", "Rotare=0",
                                 "Opacity=80"}));
}

TEST_F(SaveFixture, ASavedSheetAppliedBackGivesItsObjectsWithinAPixel)
{
    const QString path = folders.LayoutsDir() + "Own1.ID55.layout";
    pageLayout->SavePageLayout(SaveLayoutOptions{}, "LR", path);
    goToSheet(12);   // one photo at 100, 100, 300 x 200
    pageLayout->ApplyPageLayout(loaded(path), false);
    db::DataSet &o = album->sqlObiekty();
    ASSERT_EQ(o.recordCount(), 4);   // two photo places, the text and the clipart
    for (int row = 1; row <= o.recordCount(); ++row) {
        o.setRecNoSilently(row);
        SCOPED_TRACE(o.asString("TYP").toStdString());
        EXPECT_NEAR(o.asInt("POZX"), 100, 1);
        EXPECT_NEAR(o.asInt("POZY"), 100, 1);
        EXPECT_NEAR(o.asInt("SZER"), 300, 1);
        EXPECT_NEAR(o.asInt("WYS"), 200, 1);
    }
}

TEST_F(SaveFixture, AFailedWriteThrowsAndLeavesWhatWasThere)
{
    // A folder standing where the file should go cannot be replaced by the file, even as root.
    const QString path = folders.LayoutsDir() + "Own1.ID55.layout";
    QDir().mkpath(path);
    writeFile(path + "/keep.txt", "kept");
    EXPECT_THROW(pageLayout->SavePageLayout(SaveLayoutOptions{}, "LR", path), Exception);
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(fileBytes(path + "/keep.txt"), QByteArray("kept"));
}

TEST(LayoutSave, ANewLayoutTakesTheFirstFreeNumber)
{
    const QString folder = test::newTempFolder("layouts");
    writeFile(folder + "Own1.IS55.layout", "");
    writeFile(folder + "Own2.IS55.layout", "");
    writeFile(folder + "Own3.CD55.layout", "");   // another suffix does not count
    EXPECT_EQ(NewLayoutPath(folder, ".IS55.layout"), folder + "Own3.IS55.layout");
}

TEST(LayoutSave, ARightPageMeasuresFromTheFoldAndOnePageKeepsItsHalfWithoutSuffix)
{
    const doc::Folders f = libraryFolders(test::newTempFolder("libraries"));
    doc::TObj photo;
    photo.TYP = "FOTKA";
    photo.KOLEJ = 1;
    photo.POZX = 400;   // 100 pixels left of the fold of a 1000-pixel sheet
    photo.SZER = 200;
    photo.WYS = 100;
    const QList<LayoutKey> keys = LayoutObjectKeys(photo, PageAreaFor(1000, 800, "XR"), f, false, false);
    ASSERT_GE(keys.size(), 2);
    EXPECT_EQ(keys[1].Value, "-20.000000;0.000000;40.000000;12.500000");

    const doc::ParamsText sheet("SZYK=LR\r\nTyp1=KOLOR\r\nKolorA1=FF0000\r\nTyp2=FOTKA\r\nPlik2=/elsewhere/sea.jpg\r\n"
                                "Kadr2=1;2;3;4\r\n");
    bool outside = false;
    QStringList page;
    for (const LayoutKey &k : LayoutBackgroundKeys(sheet, 2, f, &outside))
        page << k.Name + "=" + k.Value;
    EXPECT_EQ(page, QStringList({"Typ=FOTKA"}));   // a photo from outside the Themes folder
    EXPECT_TRUE(outside);
    outside = false;
    page.clear();
    for (const LayoutKey &k : LayoutBackgroundKeys(sheet, 1, f, &outside))
        page << k.Name + "=" + k.Value;
    EXPECT_EQ(page, QStringList({"Typ=KOLOR", "KolorA=FF0000", "KolorB=", "GradKat="}));
    EXPECT_FALSE(outside);
    EXPECT_TRUE(LayoutBackgroundKeys(doc::ParamsText("Typ2=SKORA\r\n"), 2, f).isEmpty());
}

namespace {

struct PreviewFixture : ::testing::Test {
    doc::Folders folders;
    render::TGenArkusz geometry;
    std::unique_ptr<render::PhotoRenderer> photos;
    std::unique_ptr<LayoutPreview> preview;
    QString logPath;

    void SetUp() override
    {
        logPath = test::newTempFolder("log") + "preview.log";
        doc::ErrorLog::open(logPath);
        folders = libraryFolders(test::newTempFolder("libraries"));
        photos = std::make_unique<render::PhotoRenderer>(geometry, test::programDir() + "Images/");
        preview = std::make_unique<LayoutPreview>(*photos, folders, test::programDir() + "Images/");
    }
    void TearDown() override { doc::ErrorLog::close(); }

    // A 200 x 100 preview of a layout text, on a transparent bitmap.
    QImage draw(const QByteArray &text, const QString &name = "Own1.IS66.layout")
    {
        const QString path = folders.LayoutsDir() + name;
        writeFile(path, text);
        QImage target(200, 100, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        preview->DrawLayoutPreview(target, path, 2000, 1000);
        return target;
    }
    QString logText() const
    {
        QFile f(logPath);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
};

} // namespace

TEST_F(PreviewFixture, BackgroundsByTheirArrangement)
{
    EXPECT_EQ(draw("[Object1]\r\nType=XFOTKA\r\n").pixel(10, 10), qRgb(255, 255, 255));   // no Background
    EXPECT_EQ(qAlpha(draw("[Background]\r\nSZYK=XR\r\nTyp1=KOLOR\r\nKolorA1=FF0000\r\n").pixel(10, 10)), 0);
    const QImage lr = draw("[Background]\r\nSZYK=LR\r\nTyp1=KOLOR\r\nKolorA1=FF0000\r\nTyp2=KOLOR\r\nKolorA2=0000FF\r\n");
    EXPECT_EQ(lr.pixel(10, 50), qRgb(255, 0, 0));
    EXPECT_EQ(lr.pixel(190, 50), qRgb(0, 0, 255));
    EXPECT_EQ(draw("[Background]\r\nTyp=KOLOR\r\nKolorA=00FF00\r\n").pixel(100, 50), qRgb(0, 255, 0));
    const QImage gradient = draw("[Background]\r\nTyp=KOLOR\r\nKolorA=000000\r\nKolorB=FFFFFF\r\nGradKat=0\r\n");
    EXPECT_LT(qRed(gradient.pixel(5, 50)), 40);
    EXPECT_GT(qRed(gradient.pixel(195, 50)), 215);

    // A theme photo: the crop Kadr of the picture fills the area; a missing or refused one is white.
    QImage theme(40, 20, QImage::Format_RGB32);
    theme.fill(Qt::red);
    QPainter(&theme).fillRect(20, 0, 20, 20, Qt::green);
    writeFile(folders.ThemesDir() + "sea.png", imaging::encodeImage(theme, "image/png"));
    EXPECT_EQ(draw("[Background]\r\nTyp=FOTKA\r\nPlik=sea.png\r\nKadr=20;0;20;20\r\n").pixel(100, 50), qRgb(0, 255, 0));
    EXPECT_EQ(draw("[Background]\r\nTyp=FOTKA\r\nPlik=none.png\r\nKadr=0;0;20;20\r\n").pixel(100, 50),
              qRgb(255, 255, 255));
    EXPECT_EQ(draw("[Background]\r\nTyp=FOTKA\r\nPlik=../sea.png\r\nKadr=0;0;20;20\r\n").pixel(100, 50),
              qRgb(255, 255, 255));
    EXPECT_TRUE(logText().contains("Path outside its library: ../sea.png"));
}

TEST_F(PreviewFixture, ObjectsArePlaceholdersTurnedAboutTheirCentre)
{
    const QImage placeholder = imaging::loadImageFile(test::programDir() + "Images/ObjPhoto.png");
    // A wide photo place in the middle: 50 % x 20 % of 200 x 100 is 100 x 20 around (100, 50).
    const QByteArray place = "[Object1]\r\nType=FOTKA\r\nRect=25;40;50;20\r\n";
    const QImage flat = draw(place);
    EXPECT_EQ(flat.pixel(60, 50), placeholder.pixel(0, 128));   // the placeholder's left edge colour
    EXPECT_EQ(flat.pixel(100, 20), qRgb(255, 255, 255));
    const QImage turned = draw(place + "Rotare=90\r\n");
    EXPECT_EQ(turned.pixel(60, 50), qRgb(255, 255, 255));
    EXPECT_NE(turned.pixel(100, 10), qRgb(255, 255, 255));

    // Half opacity over white lightens the placeholder; 0 leaves it as it is.
    const QImage faded = draw(place + "Opacity=50\r\n");
    EXPECT_GT(qRed(faded.pixel(60, 50)), qRed(flat.pixel(60, 50)));
    EXPECT_EQ(draw(place + "Opacity=0\r\n").pixel(60, 50), flat.pixel(60, 50));

    // A clipart whose file is missing draws nothing; one in the library draws itself.
    EXPECT_EQ(draw("[Object1]\r\nType=KLIPART\r\nRect=0;0;100;100\r\nFile=star.png\r\n").pixel(100, 50),
              qRgb(255, 255, 255));
    QImage star(8, 8, QImage::Format_ARGB32);
    star.fill(Qt::magenta);
    writeFile(folders.ClipartsDir() + "star.png", imaging::encodeImage(star, "image/png"));
    EXPECT_EQ(draw("[Object1]\r\nType=KLIPART\r\nRect=0;0;100;100\r\nFile=star.png\r\n").pixel(100, 50),
              qRgb(255, 0, 255));
}

// Previewing refuses what applying refuses: a layout of more objects than a layout may hold is
// logged and left undrawn, where drawing thousands would hold the window for minutes.
TEST_F(PreviewFixture, ALayoutOfMoreObjectsThanMayBeAppliedIsNotDrawn)
{
    const auto layout = [](int objects) {
        QByteArray text = "[Background]\r\nTyp=KOLOR\r\nKolorA=00FF00\r\n";
        for (int i = 1; i <= objects; ++i)
            text += "[Object" + QByteArray::number(i) + "]\r\nType=TEKST\r\nRect=0;0;1;1\r\n";
        return text;
    };
    EXPECT_EQ(draw(layout(kMaxLayoutObjects)).pixel(100, 50), qRgb(0, 255, 0));
    EXPECT_FALSE(logText().contains("more than the"));
    const QImage refused = draw(layout(kMaxLayoutObjects + 1));
    EXPECT_EQ(qAlpha(refused.pixel(100, 50)), 0); // the target as it was
    EXPECT_TRUE(logText().contains("The layout holds 251 objects, more than the 250 a layout may hold"));
    EXPECT_TRUE(logText().contains("[UPL.DLP.1]"));
}

TEST_F(PreviewFixture, AShadowIsDrawnOffsetBelowItsObject)
{
    // The shadow's offset is scaled by 3 (W + H) / (sheet width + sheet height) = 0.3.
    const QImage shadowed = draw("[Object1]\r\nType=TEKST\r\nRect=25;25;25;25\r\nCien=000000FF;0;100;100\r\n");
    EXPECT_FLOAT_EQ(preview->previewScale(), 0.3f);
    const QRgb beside = shadowed.pixel(110, 60);   // right of the object, inside the shifted shadow
    EXPECT_LT(qRed(beside), 60);
    EXPECT_EQ(draw("[Object1]\r\nType=TEKST\r\nRect=25;25;25;25\r\nCien=NoShadow\r\n").pixel(110, 60),
              qRgb(255, 255, 255));
}

TEST(LayoutPreviewFolds, SpineBandAndInnerFoldByTheFileName)
{
    EXPECT_EQ(LayoutFoldLines("Own1.CD55.layout", 400),
              QList<FoldLine>({{190, 200}, {191, 100}, {192, 50}, {208, 50}, {209, 100}, {210, 200}}));
    EXPECT_EQ(LayoutFoldLines("Own1.ID55.layout", 400),
              QList<FoldLine>({{198, 50}, {199, 100}, {200, 200}, {201, 100}, {202, 50}}));
    EXPECT_TRUE(LayoutFoldLines("Own1.IS55.layout", 400).isEmpty());
    EXPECT_TRUE(LayoutFoldLines("nodot", 400).isEmpty());
}
