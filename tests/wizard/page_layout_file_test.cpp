/*
 * These tests check the page layout file format by calling its functions directly, without opening
 * an album or a window. PageAreaFor turns a sheet's size and division into offsets and factors,
 * and the conversions between pixels and per cent work on that area. The writer tests push objects
 * and a background into a TIniStrings, save it, load it again and compare both the text and the
 * resulting pixels. Library paths are tried against real folders and links on disk, and the last
 * test walks the demo edition's own layout files, so it depends on the source tree being present.
 */
#include "document/folders.h"
#include "document/ini_strings.h"
#include "document/log.h"
#include "document/obj.h"
#include "document/params_text.h"
#include "tests/support/test_env.h"
#include "tests/wizard/page_layout_fixture.h"
#include "wizard/page_layout_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>

#include <clocale>
#include <string>

using namespace zv;
using namespace zv::wizard;
using zv::test::libraryFolders;

namespace {

// Takes a path rather than the open log, so a test can read the text after it has closed the log.
QString readLog(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromLocal8Bit(f.readAll());
}

} // namespace

// Each case goes the way the program does: size and division give the area, then the percentages
// are divided by its factors and cut to whole pixels. For 1000 px the factor is 0.1f, about
// 0.1000000015, so 30 / factor is 299.9999955 and becomes 299. A height of 800 gives exactly
// 0.125, so 50 % stays 400.
TEST(PageLayoutFile, PercentRectanglesKeepTheSinglePrecisionFactor)
{
    struct Case {
        const char *name;
        int width, height;
        const char *uklad;
        doc::RectF percent;
        doc::Rect pixels;
    };
    const Case cases[] = {
        // 100 / 1000 in single precision is slightly above 0.1, so 30 % is 299 pixels.
        {"1000 px, left 30 %", 1000, 800, "LR", {30, 50, 10, 25}, {299, 400, 99, 200}},
        {"right page of 2048", 2048, 1024, "XR", {50, 0, 50, 100}, {1536, 0, 512, 1024}},
        {"left page of 2048", 2048, 1024, "LX", {50, 0, 50, 100}, {512, 0, 512, 1024}},
        {"odd width halved toward zero", 2049, 1024, "XR", {0, 0, 100, 100}, {1024, 0, 1024, 1024}},
        // Factors rounded up in single precision lose a pixel even at 100 %.
        {"undivided", 3000, 1500, "CC", {0, 0, 100, 100}, {0, 0, 2999, 1499}},
        {"no geometry", 0, 0, "LR", {30, 30, 30, 30}, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PageArea area = PageAreaFor(c.width, c.height, QString::fromLatin1(c.uklad));
        EXPECT_EQ(PercentToPixels(c.percent, area), c.pixels);
    }
    // Only the right half counts here: 2048 / 2 = 1024 is both the offset and the width behind Fx,
    // and 100 / 1024 = 0.09765625 is exact in binary, so comparing floats for equality holds.
    const PageArea xr = PageAreaFor(2048, 1000, "XR");
    EXPECT_EQ(xr.Side, 2);
    EXPECT_EQ(xr.XOffset, 1024);
    EXPECT_EQ(xr.Fx, 0.09765625f);
    // An object at the fold of a right page is at 0 %.
    EXPECT_EQ(PixelsToPercent({1024, 0, 512, 500}, xr).X, 0.0f);
}

// At most three digits after the prefix are read, so Object1234 gives 123. Anything without a
// digit directly after the prefix, a space included, gives 0.
TEST(PageLayoutFile, SectionNamesGiveTheObjectOrder)
{
    const std::pair<const char *, int> cases[] = {
        {"Object1", 1}, {"Object12", 12}, {"Object", 0}, {"Object1234", 123}, {"Objectx", 0}, {"Object 7", 0},
    };
    for (const auto &[name, kolej] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LayoutSectionOrder(QString::fromLatin1(name)), kolej);
    }
}

TEST(PageLayoutFile, FileMaskFollowsKindDivisionAndAspect)
{
    struct Case {
        const char *name;
        LayoutSheetKind sheet;
        const char *mask;
    };
    // The demo edition's sheets at 300 dpi: 30x30 spreads with an indentation, its photo cover
    // with a spine, the leather book's material cover, the stapled booklet, one-sided pages.
    const Case cases[] = {
        {"inner spread 30x30", {1, "FOTO", true, "LR", 7086, 3543, 0, 708}, "*.ID66.layout"},
        {"photo cover 30x30", {0, "FOTO", true, "CC", 7275, 3614, 0, 118}, "*.CD66.layout"},
        {"material cover", {0, "SKORA+FOTKA", true, "CC", 6187, 3094, 0, 141}, "*.SD66.layout"},
        {"pouch cover", {0, "OPOUCH", true, "LR", 6000, 3000, 0, 0}, "*.OS66.layout"},
        {"stapled booklet", {1, "FOTO", true, "LR", 4724, 1771, 94, 0}, "*.ID72.layout"},
        {"right page only", {1, "FOTO", true, "XR", 7086, 3543, 0, 708}, "*.IS50.layout"},
        {"left page of the booklet", {8, "FOTO", true, "LX", 4724, 1771, 94, 0}, "*.IS57.layout"},
        {"single pages", {3, "FOTO", false, "CC", 3543, 3543, 0, 0}, "*.IS50.layout"},
        {"narrow page pads the aspect", {3, "FOTO", false, "CC", 100, 1900, 0, 0}, "*.IS05.layout"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayoutFileMaskFor(c.sheet), QString::fromLatin1(c.mask));
    }
}

TEST(PageLayoutFile, LibraryPathsStayInsideTheirFolder)
{
    const QString root = test::newTempFolder("paths");
    const doc::Folders f = libraryFolders(root);
    const QString log = root + "log.txt";
    doc::ErrorLog::open(log);
    QDir().mkpath(root + "outside");
    // One link leads out of the library and one, below, to a folder within it. Together they show
    // that the target decides, not the mere presence of a link.
    QFile::link(root + "outside", f.ClipartsDir() + "escape");
    QDir().mkpath(f.ClipartsDir() + "stars");
    QFile::link(f.ClipartsDir() + "stars", f.ClipartsDir() + "inner");

    struct Case {
        const char *relative;
        bool accepted;
    };
    const Case cases[] = {
        {"star.png", true},          {"stars/gold.png", true}, {"inner/gold.png", true},
        {"", true},                  {"../Frames/a.png", false}, {"stars/../../x.png", false},
        {"/etc/passwd", false},      {"escape/x.png", false},    {"escape", false},
    };
    // None of the image files exists, so acceptance must not depend on that. An accepted path
    // comes back as folder plus relative text, with the link inner left unresolved, and an empty
    // path gives the folder itself.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.relative);
        const auto p = ResolveLibraryPath(f.ClipartsDir(), QString::fromLatin1(c.relative), "UPL.T.1");
        EXPECT_EQ(p.has_value(), c.accepted);
        if (p)
            EXPECT_EQ(*p, f.ClipartsDir() + QString::fromLatin1(c.relative));
    }
    // The log is closed before it is read back. Five of the nine cases are refused, and the count
    // of tagged lines must match that number.
    doc::ErrorLog::close();
    EXPECT_EQ(readLog(log).count("[UPL.T.1]"), 5);
    EXPECT_TRUE(readLog(log).contains("Path outside its library: ../Frames/a.png"));

    // The way back strips the library folder; a path from elsewhere is returned unchanged, still
    // absolute.
    EXPECT_EQ(RelativeLibraryPath(f.ClipartsDir(), f.ClipartsDir() + "a/b.png"), "a/b.png");
    EXPECT_EQ(RelativeLibraryPath(f.ClipartsDir(), "/elsewhere/b.png"), "/elsewhere/b.png");
}

// A locale with a decimal comma around the test, for the C library and for Qt.
class CommaLocale {
public:
    CommaLocale()
    {
        // A null locale only queries. The returned text belongs to the C library and a later
        // setlocale may overwrite it, hence the copy into a string before the next call.
        m_old = std::setlocale(LC_NUMERIC, nullptr);
        m_set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        // Qt keeps its own locale data, so this takes effect even where the C library does not
        // have the German locale installed.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~CommaLocale()
    {
        // The numeric locale is process-wide, so it has to be put back here or later tests in the
        // same run would format numbers with a comma.
        std::setlocale(LC_NUMERIC, m_old.c_str());
        QLocale::setDefault(QLocale::c());
    }

private:
    std::string m_old;
    bool m_set = false;
};

TEST(PageLayoutFile, WrittenSectionsReadBackUnderACommaLocale)
{
    const QString root = test::newTempFolder("write");
    const doc::Folders f = libraryFolders(root);
    // Must stand before the first write and live until the rectangle is read back, so that both
    // formatting and parsing run under the comma.
    CommaLocale comma;
    const PageArea area = PageAreaFor(1000, 800, "LR");

    doc::TObj photo;
    photo.TYP = "FOTKA";
    photo.KOLEJ = 2;
    photo.POZX = 300;
    photo.POZY = 100;
    photo.SZER = 250;
    photo.WYS = 400;
    photo.OBROT = 15;
    photo.KRYCIE = 80;
    photo.PARAMS.setValue("Ramka", f.FramesDir() + "wood/oak.png");
    photo.PARAMS.setValue("Maska", f.FramesDir() + "wood/oak.png.mask");
    photo.PARAMS.setValue("Cien", "000000FF;10;5;5");
    doc::TObj text;
    text.TYP = "TEKST";
    text.KOLEJ = 3;
    text.SZER = 500;
    text.WYS = 80;
    text.KRYCIE = 100;
    text.PARAMS.setValue("Font", "Sans;12;1");
    doc::TObj clip;
    clip.TYP = "KLIPART";
    clip.KOLEJ = 4;
    clip.PLIK = f.ClipartsDir() + "star.png";
    // This type yields no section at all: the section list below holds the other three objects and
    // the background only.
    doc::TObj fixed;
    fixed.TYP = "XFOTKA";

    doc::TIniStrings layout;
    WriteLayoutObject(layout, photo, area, f, true, true);
    WriteLayoutObject(layout, text, area, f, true, false);
    WriteLayoutObject(layout, clip, area, f, false, false);
    WriteLayoutObject(layout, fixed, area, f, true, true);
    // The two halves differ on purpose, a colour and a picture, so that each half's own set of
    // keys shows up in the output. The picture lies in the themes folder and should lose that
    // prefix when written.
    doc::ParamsText sheet("SZYK=LR\r\nTyp1=KOLOR\r\nKolorA1=FF0000\r\nTyp2=FOTKA\r\nPlik2=" + f.ThemesDir() +
                          "sea.jpg\r\nKadr2=1;2;3;4\r\n");
    WriteLayoutBackground(layout, sheet, 0, f);

    const QString path = root + "Own1.ID55.layout";
    layout.saveToFile(path);
    doc::TIniStrings back;
    back.loadFromFile(path);
    // Whole contents are compared first, so a value changed by saving or loading is caught even if
    // no line below names its key.
    EXPECT_EQ(back, layout);

    QStringList sections;
    back.ReadSections(sections);
    EXPECT_EQ(sections, QStringList({"Object2", "Object3", "Object4", "Background"}));
    // Pixels times factor: 300 * 0.1 = 30, 100 * 0.125 = 12.5, 250 * 0.1 = 25 and 400 * 0.125 =
    // 50, with points although the locale says comma.
    EXPECT_EQ(back.ReadString("Object2", "Rect", ""), "30.000000;12.500000;25.000000;50.000000");
    EXPECT_EQ(back.ReadString("Object2", "Ramka", "?"), "wood/oak.png");
    EXPECT_EQ(back.ReadString("Object2", "Maska", "?"), "wood/oak.png.mask");
    EXPECT_EQ(back.ReadString("Object2", "Efekt", "?"), "");   // written although empty
    // ReadString alone shows the value; the index proves the key is there. The same check tells
    // apart Object3's TRKolor, which is written, and Cien, which is not.
    EXPECT_EQ(back.IndexOfKey("Object2", "Efekt") >= 0, true);
    EXPECT_EQ(back.ReadString("Object2", "Rotare", ""), "15");
    EXPECT_EQ(back.ReadString("Object3", "Font", ""), "Sans;12;1");
    EXPECT_GE(back.IndexOfKey("Object3", "TRKolor"), 0);
    EXPECT_LT(back.IndexOfKey("Object3", "Cien"), 0);
    EXPECT_EQ(back.ReadString("Object4", "File", ""), "star.png");
    EXPECT_EQ(back.ReadString("Background", "KolorA1", ""), "FF0000");
    EXPECT_EQ(back.ReadString("Background", "Plik2", ""), "sea.jpg");
    EXPECT_EQ(back.ReadString("Background", "Kadr2", ""), "1;2;3;4");

    // The rectangle comes back to the same pixels, whatever the decimal separator.
    const doc::Rect r = PercentToPixels(doc::TextToRectF(back.ReadString("Object2", "Rect", "")), area);
    // 300 px was stored as 30 %, and 30 / 0.1f cuts to 299; the width goes from 250 to 249 the
    // same way. The vertical factor 0.125 is exact, so Y and height survive unchanged.
    EXPECT_EQ(r.X, 299);   // the factor's one pixel
    EXPECT_EQ(r.Y, 100);
    EXPECT_EQ(r.Width, 249);
    EXPECT_EQ(r.Height, 400);

    // One page of a one-sided sheet: the half's keys without suffix, no SZYK.
    doc::TIniStrings page;
    // The third argument picks the half: 0 above wrote both with numbered keys, 1 writes the first
    // half alone. KolorB and GradKat are written empty although the sheet has neither.
    WriteLayoutBackground(page, sheet, 1, f);
    EXPECT_EQ(page.lines(), QStringList({"[Background]", "Typ=KOLOR", "KolorA=FF0000", "KolorB=", "GradKat="}));
    doc::TIniStrings nothing;
    // A half of type SKORA writes nothing, not even the section header, so the line count stays 0.
    WriteLayoutBackground(nothing, doc::ParamsText("Typ2=SKORA\r\n"), 2, f);
    EXPECT_EQ(nothing.count(), 0);
}

TEST(PageLayoutFile, DemoEditionLayoutsAreWellFormed)
{
    // The library's layouts lie in its sub-folders, the folders of its tree.
    const QDir dir(test::sourceDir() + "/data/edition/Layouts");
    QStringList files;
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString &name : QDir(dir.filePath(sub)).entryList({"*.layout"}, QDir::Files))
            files << sub + '/' + name;
    // Without this an empty or misplaced folder would leave the loop below with nothing to check.
    ASSERT_FALSE(files.isEmpty());
    QStringList masks;
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        doc::TIniStrings layout;
        layout.loadFromFile(dir.filePath(name));
        QStringList sections;
        layout.ReadSections(sections);
        int photos = 0;
        for (const QString &s : sections) {
            if (s == kLayoutBackground)
                continue;
            ASSERT_TRUE(s.startsWith(kLayoutObjectPrefix));
            const QString type = layout.ReadString(s, "Type", "");
            EXPECT_TRUE(type == "FOTKA" || type == "TEKST") << type.toStdString();
            photos += type == "FOTKA";
            const doc::RectF r = doc::TextToRectF(layout.ReadString(s, "Rect", ""));
            EXPECT_GT(r.Width, 0);
            EXPECT_GT(r.Height, 0);
            EXPECT_GE(r.X, 0);
            EXPECT_GE(r.Y, 0);
            // The numbers are read as single precision, so a rectangle that ends at the edge may
            // sum to slightly over 100. The small allowance covers that rounding.
            EXPECT_LE(r.X + r.Width, 100.0001f);
            EXPECT_LE(r.Y + r.Height, 100.0001f);
        }
        EXPECT_GE(photos, 1);
        EXPECT_LE(photos, 6);
        // Cuts at the first dot, so Pages/Photos4Text.ID66.layout becomes *.ID66.layout. This
        // relies on sub-folder and layout names having no dot of their own.
        masks << "*" + name.mid(name.indexOf('.'));
    }
    // Every inner, cover and one-sided sheet kind of the demo products has layouts.
    for (const char *mask : {"*.ID66.layout", "*.CD66.layout", "*.ID72.layout", "*.IS50.layout", "*.IS57.layout"})
        EXPECT_TRUE(masks.contains(QString::fromLatin1(mask))) << mask;
}
