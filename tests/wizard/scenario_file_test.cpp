// Scenario files: reading them in every encoding, refusing what is no scenario, the values of
// Info and Group, the preview's placement and the conversion of a layout into sections.
#include "document/ini_strings.h"
#include "platform/core/error.h"
#include "tests/support/test_env.h"
#include "wizard/scenario_file.h"
#include "wizard/scenario_layout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace zv;
using namespace zv::wizard;

namespace {

// The assertion returns from this helper alone, so a caller carries on even when the file could
// not be opened. Opening for writing empties an existing file, and the destructor closes it, so
// the bytes are written out before the caller reads them.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Letters such as Ł and ż lie outside Latin-1, and the dash has its own byte in Windows-1250, so a
// text decoded with the wrong encoding does not compare equal to this name.
const char16_t kName[] = u"Wesele w Łodzi – żółw";

// The declaration is put in front unchanged: it decides what the text says about its encoding, not
// how the bytes are made. Of the three layouts one is opening and one closing, which leaves 4 as
// the middle and 1 + 2 = 3 photos at the edges. The escaped tags in Desc have to come back as
// plain text, and its line break has to give two list entries.
QString scenarioText(const QString &decl)
{
    return decl + QStringLiteral("<Scenario>\n  <Info>\n    <Name>") + QString::fromUtf16(kName)
           + QStringLiteral("</Name>\n    <Desc>First line\nSecond &lt;b&gt;bold&lt;/b&gt; line</Desc>\n  </Info>\n"
                            "  <Group CountA=\"1\" CountC=\"1\">\n    <Layout PhotoCount=\"1\"/>\n"
                            "    <Layout PhotoCount=\"4\"/>\n    <Layout PhotoCount=\"2\"/>\n  </Group>\n</Scenario>\n");
}

} // namespace

// Four byte forms of one scenario meet the same expectations, so a failing row points at the
// decoding and not at the content.
TEST(ScenarioFile, ReadsEveryEncodingTheSharedDecoderKnows)
{
    const QString dir = test::newTempFolder(QStringLiteral("encodings"));
    const QString plain = scenarioText(QString());
    struct Row {
        const char *what;
        QByteArray bytes;
    };
    // The mark FF FE announces the low byte first, and the loop below writes each code unit in
    // that order: Ł is U+0141 and becomes 41 01.
    QByteArray utf16 = QByteArray("\xFF\xFE");
    for (QChar c : QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n") + plain) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    // Windows-1250 by hand for the characters of the name that are not ASCII.
    QByteArray eightBit = ("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n" + plain).toUtf8();
    // The replacements work on UTF-8 bytes and give each non-ASCII letter its single byte: żółw
    // goes from C5 BC, C3 B3, C5 82, 77 to BF F3 B3 77. Another such letter in the name would need
    // a replacement of its own, or the bytes would contradict the declared encoding.
    eightBit.replace("\xC5\x81", "\xA3").replace("\xE2\x80\x93", "\x96").replace("\xC5\xBC", "\xBF")
        .replace("\xC3\xB3", "\xF3").replace("\xC5\x82", "\xB3").replace("\xC3\xB3", "\xF3");
    const Row rows[] = {
        {"UTF-8", plain.toUtf8()},
        {"UTF-8 with a byte-order mark", QByteArray("\xEF\xBB\xBF") + plain.toUtf8()},
        {"UTF-16 little-endian with a byte-order mark", utf16},
        {"8-bit Windows-1250", eightBit},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // Folder and name are joined without a separator, so the folder path has to end in one.
        // The label keeps the files of the rows apart.
        const QString path = dir + QString::fromLatin1(r.what).replace(u' ', u'_') + QStringLiteral(".SQ30.scenar");
        writeBytes(path, r.bytes);
        ScenarioDocument doc;
        ASSERT_NO_THROW(doc.Load(path));
        ASSERT_TRUE(doc.active());
        const ScenarioInfo info = ReadScenarioInfo(doc.info());
        EXPECT_EQ(info.Name, QString::fromUtf16(kName));
        EXPECT_EQ(info.Desc, (QStringList{QStringLiteral("First line"), QStringLiteral("Second <b>bold</b> line")}));
        const ScenarioGroup g = ReadScenarioGroup(doc.group());
        EXPECT_EQ(g.MiddlePhotoCounts, QStringList{QStringLiteral("4")});
        EXPECT_EQ(g.EdgePhotoCount, 3);
    }
}

TEST(ScenarioFile, WhatIsNoScenarioIsRefusedAndNothingOfItStays)
{
    const QString dir = test::newTempFolder(QStringLiteral("bad"));
    struct Row {
        const char *what;
        QByteArray bytes;
    };
    // With the expanding entities, b is six times ten letters, and the name uses it three times,
    // so it would grow to 180 characters; even that little is refused. The nested row puts 1,000
    // elements inside Scenario and Group, so the innermost is 1,002 deep. Both rows are
    // well-formed, so a check of well-formedness alone would let them pass.
    const Row rows[] = {
        {"unclosed element", "<Scenario><Info><Name>x</Name></Scenario>"},
        {"empty file", ""},
        {"text only", "just some words"},
        {"external entity", "<?xml version=\"1.0\"?>\n<!DOCTYPE s [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
                            "<Scenario><Info><Name>&x;</Name></Info></Scenario>"},
        {"expanding entities", "<!DOCTYPE s [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
                               "<Scenario><Info><Name>&b;&b;&b;</Name></Info></Scenario>"},
        // Shapes no scenario has, whose tree would cost with the square of their size.
        {"nested 1,000 deep", "<Scenario><Group>" + QByteArray("<L>").repeated(1000) + QByteArray("</L>").repeated(1000) +
                                  "</Group></Scenario>"},
        {"1,000 attributes on one element", [] {
             // The attributes a0 to a999 all differ, because a repeated name is an error in XML by
             // itself and would have the row refused for another reason than the number.
             QByteArray b = "<Scenario><Group";
             for (int i = 0; i < 1000; ++i)
                 b += " a" + QByteArray::number(i) + "='1'";
             return b + "/></Scenario>";
         }()},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // The rows share one path, and each write replaces the bytes of the row before. The last
        // one stays there for the listing check after the loop.
        const QString path = dir + QStringLiteral("bad.SQ30.scenar");
        writeBytes(path, r.bytes);
        ScenarioDocument doc;
        // A good scenario is loaded first, so that the inactive state after the failed Load shows
        // that the old content was dropped, and not merely that nothing had been loaded yet.
        doc.LoadText(QStringLiteral("<Scenario><Info><Name>old</Name></Info></Scenario>"));
        ASSERT_TRUE(doc.active());
        EXPECT_THROW(doc.Load(path), Exception);
        EXPECT_FALSE(doc.active());
    }
    ScenarioDocument doc;
    EXPECT_THROW(doc.Load(dir + QStringLiteral("missing.SQ30.scenar")), Exception);
    // A pipe is refused rather than waited on.
    const QString fifo = dir + QStringLiteral("pipe.SQ30.scenar");
    // Opening a pipe for reading blocks until somebody opens it for writing, which nobody does
    // here. A Load that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_THROW(doc.Load(fifo), Exception);
    // The listing does not look at the content: the broken scenario is still offered, while the
    // pipe is left out although its name fits the model.
    EXPECT_TRUE(ListScenarioFiles(dir, QStringLiteral("SQ30")).contains(dir + QStringLiteral("bad.SQ30.scenar")));
    EXPECT_FALSE(ListScenarioFiles(dir, QStringLiteral("SQ30")).contains(fifo));
}

TEST(ScenarioFile, MissingInfoGivesTheDefaultsOfThePreview)
{
    ScenarioDocument doc;
    // The root is called S here and not Scenario, and the document is accepted all the same. It
    // has no Info, so the values read below are the defaults.
    doc.LoadText(QStringLiteral("<S><Group/></S>"));
    const ScenarioInfo info = ReadScenarioInfo(doc.info());
    EXPECT_EQ(info.Name, QString());
    EXPECT_EQ(info.IPColor, QStringLiteral("0000002B"));
    // The first two of the eight digits are the opacity and land in the top byte of the ARGB
    // value: 0x2B = 2 x 16 + 11 = 43 of 255.
    EXPECT_EQ(doc::TextToARGB(info.IPColor) >> 24, 0x2Bu); // opacity 43
    EXPECT_EQ(info.BgColor, QStringLiteral("FFFFFF"));
    // With no Info the box is 200 x 200 with margins of 10 and sits in the lower left corner: y =
    // 600 - 200 - 10 = 390.
    EXPECT_EQ(PlaceScenarioInfoPanel(800, 600, info), QRect(10, 390, 200, 200));

    // Numbers that are no numbers and values that are no text take the defaults too.
    doc.LoadText(QStringLiteral("<S><Info><IPWidth>wide</IPWidth><IPHeight><b>1</b></IPHeight><IPMargX> 7 </IPMargX>"
                                "<Name><i>x</i></Name></Info></S>"));
    // The two sizes fail in different ways: the width has text that is no number, the height holds
    // a child element instead of text. Blanks around a number do no harm, so the margin reads 7.
    const ScenarioInfo odd = ReadScenarioInfo(doc.info());
    EXPECT_EQ(odd.IPWidth, 200);
    EXPECT_EQ(odd.IPHeight, 200);
    EXPECT_EQ(odd.IPMargX, 7);
    EXPECT_EQ(odd.Name, QString());
    // Both helpers accept a null element and return the caller's default, so a missing Info or
    // Group needs no test of its own before the call.
    EXPECT_EQ(ScenarioInfoText(QDomElement(), QStringLiteral("Name"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ScenarioAttrInt(QDomElement(), QStringLiteral("CountA"), 3), 3);
}

TEST(ScenarioFile, InfoBoxPositionsAndDescriptionAlignment)
{
    ScenarioInfo info;
    info.IPWidth = 200;
    info.IPHeight = 100;
    info.IPMargX = 10;
    info.IPMargY = 5;
    struct Row {
        int position;
        QRect expected;
    };
    // Positions run row by row through a grid of three by three. In the centre the margin is added
    // as a shift: x = (800 - 200) / 2 + 10 = 310 and y = (600 - 100) / 2 + 5 = 255. At the right
    // and the bottom it is taken off: 800 - 200 - 10 = 590 and 600 - 100 - 5 = 495. The numbers 9
    // and -1 lie outside the grid and fall back to the upper left corner.
    const Row rows[] = {
        {0, {10, 5, 200, 100}},   {1, {310, 5, 200, 100}},   {2, {590, 5, 200, 100}},
        {3, {10, 255, 200, 100}}, {4, {310, 255, 200, 100}}, {5, {590, 255, 200, 100}},
        {6, {10, 495, 200, 100}}, {7, {310, 495, 200, 100}}, {8, {590, 495, 200, 100}},
        {9, {10, 5, 200, 100}},   {-1, {10, 5, 200, 100}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.position);
        info.IPPosition = r.position;
        EXPECT_EQ(PlaceScenarioInfoPanel(800, 600, info), r.expected);
    }
    // The text is aligned like the column its box stands in: 7 is in the middle column (7 % 3 =
    // 1), and below 5 is in the right one and 6 in the left. Each line becomes a paragraph and
    // gets a blank at its end.
    EXPECT_EQ(ScenarioDescriptionHtml({QStringLiteral("a"), QStringLiteral("b")}, 7),
              QStringLiteral("<P align=\"center\">a </P><P align=\"center\">b </P>"));
    // Outside the grid the alignment stays empty, although 9 % 3 alone would give the left column.
    // The placement of the box does fall back for the same number.
    EXPECT_EQ(ScenarioDescriptionHtml({QStringLiteral("a")}, 9), QStringLiteral("<P align=\"\">a </P>"));
    EXPECT_EQ(ScenarioAlignWord(5), QStringLiteral("right"));
    EXPECT_EQ(ScenarioAlignWord(6), QStringLiteral("left"));
}

TEST(ScenarioFile, GroupCountsOpeningMiddleAndClosingLayouts)
{
    ScenarioDocument doc;
    // Six layouts, one opening and two closing; blanks between them are no children.
    doc.LoadText(QStringLiteral("<S><Group CountA=\"1\" CountC=\"2\">\n  <Layout PhotoCount=\"1\"/>\n"
                                "  <Layout PhotoCount=\"3\"/>\n  <Layout PhotoCount=\"5\"/>\n  <Layout PhotoCount=\"2\"/>\n"
                                "  <Layout PhotoCount=\"4\"/>\n  <Layout PhotoCount=\"6\"/>\n</Group></S>"));
    // The first layout and the last two are the edges: 1 + 4 + 6 = 11 photos. The least and the
    // greatest come from the middle counts 3, 5 and 2 alone, so the edge layouts with 1 and 6
    // photos do not widen the range.
    ScenarioGroup g = ReadScenarioGroup(doc.group());
    EXPECT_EQ(g.CountA, 1);
    EXPECT_EQ(g.CountC, 2);
    EXPECT_EQ(g.MiddlePhotoCounts, (QStringList{QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("2")}));
    EXPECT_EQ(g.EdgePhotoCount, 11);
    EXPECT_EQ(g.MinMiddlePhotos, 2);
    EXPECT_EQ(g.MaxMiddlePhotos, 5);
    EXPECT_EQ(doc.layouts().size(), 6);

    // A comment is a child: it shifts which layouts count as closing.
    doc.LoadText(QStringLiteral("<S><Group CountA=\"1\" CountC=\"1\"><Layout PhotoCount=\"1\"/><!-- note -->"
                                "<Layout PhotoCount=\"2\"/><Layout PhotoCount=\"3\"/></Group></S>"));
    // The result fits a closing limit taken from all children, 4 - 1 = 3, against layouts numbered
    // 0, 1 and 2. None of them reaches 3, so the last layout counts as a middle one and just the
    // first adds to the edge photos.
    g = ReadScenarioGroup(doc.group());
    EXPECT_EQ(g.MiddlePhotoCounts, (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(g.EdgePhotoCount, 1);

    // Without middle layouts; bad counts read 0.
    doc.LoadText(QStringLiteral("<S><Group CountA=\"x\" CountC=\"1\"><Layout PhotoCount=\"2\"/></Group></S>"));
    g = ReadScenarioGroup(doc.group());
    EXPECT_EQ(g.CountA, 0);
    EXPECT_EQ(g.MiddlePhotoCounts, QStringList());
    // With no middle layout the least number, 100, lies above the greatest, 0. Code that compares
    // a photo count with this range has to expect the inverted pair.
    EXPECT_EQ(g.MinMiddlePhotos, 100);
    EXPECT_EQ(g.MaxMiddlePhotos, 0);
    EXPECT_EQ(g.EdgePhotoCount, 2);
}

TEST(ScenarioFile, ListsTheModelsFilesWithTheirPreviews)
{
    const QString dir = test::newTempFolder(QStringLiteral("list"));
    // The helper that writes the files creates no folders, so this one has to exist before its
    // scenario is written.
    QDir().mkpath(dir + QStringLiteral("sub"));
    for (const char *name : {"b.SQ30.scenar", "A.sq30.SCENAR", "sub/c.SQ30.scenar", "d.LTH25.scenar", "e..scenar",
                             "b.SQ30.scenar.png"})
        writeBytes(dir + QString::fromLatin1(name), "<S/>");
    // Model and ending match without regard to case, and the search goes down into sub-folders.
    // The file of another model, the one without a model and the picture stay out. The comparison
    // fixes the order of the list as well.
    EXPECT_EQ(ListScenarioFiles(dir, QStringLiteral("SQ30")),
              (QStringList{dir + QStringLiteral("A.sq30.SCENAR"), dir + QStringLiteral("b.SQ30.scenar"),
                           dir + QStringLiteral("sub/c.SQ30.scenar")}));
    // A product without a model lists the names ending in two points and "scenar".
    EXPECT_EQ(ListScenarioFiles(dir, QString()), QStringList{dir + QStringLiteral("e..scenar")});
    // An empty model leaves its place between the two points of the mask empty.
    EXPECT_EQ(ScenarioFileMask(QString()), QStringLiteral("*..scenar"));
    // The picture's ending goes behind the whole file name, so the preview no longer ends in
    // "scenar" and the listing does not take it for a scenario.
    EXPECT_EQ(ScenarioPreviewPath(dir + QStringLiteral("b.SQ30.scenar")), dir + QStringLiteral("b.SQ30.scenar.png"));
}

TEST(ScenarioFile, LayoutBecomesPageLayoutSectionsWithTheHalfDigitOnOneSidedSheets)
{
    ScenarioDocument doc;
    doc.LoadText(QStringLiteral(
        "<S><Group><Layout PhotoCount=\"1\">"
        "<Background><SZYK>CC</SZYK><Typ>FOTKA</Typ><Plik>Themes/a.jpg</Plik><KolorA1>FF0000</KolorA1></Background>"
        "<Object><Type>FOTKA</Type><Rect>10;10;80;80</Rect></Object>"
        "<Object><Type>TEKST</Type><Rect>1;2;3;4</Rect><Font></Font></Object>"
        "</Layout></Group></S>"));
    // The same layout is converted three times below, for LX, XR and LR, so differences in the key
    // names come from the sheet code and not from the input.
    const QDomElement layout = doc.layouts().first();

    doc::TIniStrings lx;
    // This key is set beforehand so that reading FOTKA below shows that the conversion writes over
    // what is already there.
    lx.WriteString(QStringLiteral("Background"), QStringLiteral("Typ1"), QStringLiteral("KOLOR"));
    LayoutXmlToIni(lx, layout, QStringLiteral("LX"), true);
    EXPECT_EQ(lx.ReadString(QStringLiteral("Background"), QStringLiteral("SZYK"), {}), QStringLiteral("CC"));
    EXPECT_EQ(lx.ReadString(QStringLiteral("Background"), QStringLiteral("Typ1"), {}), QStringLiteral("FOTKA"));
    // On an LX sheet Typ and Plik gain the digit 1, while SZYK and KolorA1 keep their names.
    EXPECT_EQ(lx.ReadString(QStringLiteral("Background"), QStringLiteral("Plik1"), {}), QStringLiteral("Themes/a.jpg"));
    EXPECT_EQ(lx.ReadString(QStringLiteral("Background"), QStringLiteral("KolorA1"), {}), QStringLiteral("FF0000"));
    // The number of a section is the element's place among the layout's children. Background comes
    // first, so the first Object becomes Object2.
    EXPECT_EQ(lx.ReadString(QStringLiteral("Object2"), QStringLiteral("Rect"), {}), QStringLiteral("10;10;80;80"));
    EXPECT_EQ(lx.ReadString(QStringLiteral("Object3"), QStringLiteral("Type"), {}), QStringLiteral("TEKST"));
    // An empty element leaves no key behind, not even one with an empty value.
    EXPECT_FALSE(lx.ValueExists(QStringLiteral("Object3"), QStringLiteral("Font")));

    doc::TIniStrings xr;
    LayoutXmlToIni(xr, layout, QStringLiteral("XR"), true);
    EXPECT_EQ(xr.ReadString(QStringLiteral("Background"), QStringLiteral("Typ2"), {}), QStringLiteral("FOTKA"));
    // On an XR sheet the digit is 2, and it is added even to a name that already ends in a digit:
    // KolorA1 turns into KolorA12.
    EXPECT_EQ(xr.ReadString(QStringLiteral("Background"), QStringLiteral("KolorA12"), {}), QStringLiteral("FF0000"));

    // Without the background, and stopped after the first section converted.
    doc::TIniStrings stopped;
    // The callback's false ends the conversion after a section has been written. The background
    // left out still takes the first number, hence Object2, but it does not count as a converted
    // section, or the list would be empty.
    LayoutXmlToIni(stopped, layout, QStringLiteral("LR"), false, [] { return false; });
    QStringList sections;
    stopped.ReadSections(sections);
    EXPECT_EQ(sections, QStringList{QStringLiteral("Object2")});
}

TEST(ScenarioFile, DefaultBackgroundSpansTheSheetOrColoursItsOnePage)
{
    struct Row {
        const char *code;
        const char *expected;
    };
    // LR and CC get one background for the whole sheet, written as SZYK=CC with a single colour.
    // XR and LX have one page: its half takes the colour under its own digit, 2 or 1, and the
    // other half is set to NULL. An unknown code leaves the sections empty.
    const Row rows[] = {
        {"LR", "[Background]\r\nSZYK=CC\r\nTyp1=KOLOR\r\nKolorA1=F2EEE6\r\n"},
        {"CC", "[Background]\r\nSZYK=CC\r\nTyp1=KOLOR\r\nKolorA1=F2EEE6\r\n"},
        {"XR", "[Background]\r\nSZYK=XR\r\nTyp1=NULL\r\nTyp2=KOLOR\r\nKolorA2=F2EEE6\r\n"},
        {"LX", "[Background]\r\nSZYK=LX\r\nTyp1=KOLOR\r\nKolorA1=F2EEE6\r\nTyp2=NULL\r\n"},
        {"??", ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.code);
        doc::TIniStrings layout;
        DefaultBackground(layout, QString::fromLatin1(r.code), QStringLiteral("F2EEE6"));
        // Comparing the whole text also fixes the order of the keys and the line ends.
        EXPECT_EQ(layout.text(), QString::fromLatin1(r.expected));
    }
}

TEST(ScenarioFile, ASheetsLayoutTakesTheNextScenarioLayoutOverTheDefaultBackground)
{
    ScenarioDocument doc;
    doc.LoadText(QStringLiteral(
        "<S><Group>"
        "<Layout PhotoCount=\"1\"><Background><KolorA1>112233</KolorA1></Background>"
        "<Object><Type>FOTKA</Type><Rect>1;2;3;4</Rect></Object></Layout>"
        "<Layout PhotoCount=\"2\"><Object><Type>FOTKA</Type></Object><Object><Type>FOTKA</Type></Object></Layout>"
        "</Group></S>"));
    // This list is the queue the builds below work through: each takes the layout it uses off the
    // front, so their order matters.
    QList<QDomElement> layouts = doc.layouts();
    // The fields are filled by position: sheet code, colour, whether to lay the default
    // background, whether to copy the kinds, and the two kinds themselves.
    ScenarioSheet sheet{QStringLiteral("LR"), QStringLiteral("FFFFFF"), true, false, {}, {}};

    // The scenario's background key replaces the default one; the layout is used up.
    doc::TIniStrings first = BuildScenarioLayout(doc, layouts, sheet);
    // The scenario names no SZYK, so the CC that the default background writes for LR stays.
    EXPECT_EQ(first.ReadString(QStringLiteral("Background"), QStringLiteral("SZYK"), {}), QStringLiteral("CC"));
    EXPECT_EQ(first.ReadString(QStringLiteral("Background"), QStringLiteral("KolorA1"), {}), QStringLiteral("112233"));
    EXPECT_EQ(first.ReadString(QStringLiteral("Object2"), QStringLiteral("Rect"), {}), QStringLiteral("1;2;3;4"));
    // The next build needs the second layout in front, so the test ends here if the first was not
    // taken off.
    ASSERT_EQ(layouts.size(), 1);

    // A pouch cover keeps its own kinds; without the default the background holds only them.
    sheet.defaultBackground = false;
    sheet.copyTypes = true;
    sheet.typ1 = QStringLiteral("FOTKA");
    sheet.typ2 = QStringLiteral("KOLOR");
    doc::TIniStrings second = BuildScenarioLayout(doc, layouts, sheet);
    EXPECT_EQ(second.ReadString(QStringLiteral("Background"), QStringLiteral("Typ1"), {}), QStringLiteral("FOTKA"));
    EXPECT_EQ(second.ReadString(QStringLiteral("Background"), QStringLiteral("Typ2"), {}), QStringLiteral("KOLOR"));
    // Without the default background SZYK is the sheet's own code LR and not CC.
    EXPECT_EQ(second.ReadString(QStringLiteral("Background"), QStringLiteral("SZYK"), {}), QStringLiteral("LR"));
    // This layout has no Background element, so its objects are numbered from 1.
    EXPECT_TRUE(second.ValueExists(QStringLiteral("Object1"), QStringLiteral("Type")));
    EXPECT_TRUE(second.ValueExists(QStringLiteral("Object2"), QStringLiteral("Type")));
    EXPECT_TRUE(layouts.isEmpty());

    // No layout left, or no scenario: the default background alone.
    sheet = {QStringLiteral("XR"), QStringLiteral("EEEEEE"), true, false, {}, {}};
    // The document is still loaded, but the queue is empty by now, which has to be no error.
    doc::TIniStrings third = BuildScenarioLayout(doc, layouts, sheet);
    EXPECT_EQ(third.text(), QStringLiteral("[Background]\r\nSZYK=XR\r\nTyp1=NULL\r\nTyp2=KOLOR\r\nKolorA2=EEEEEE\r\n"));
    // Asking the document again gives both layouts: taking them off the earlier list did not
    // change it.
    QList<QDomElement> again = doc.layouts();
    ScenarioDocument none;
    EXPECT_EQ(BuildScenarioLayout(none, again, sheet).text(), third.text());
    // Without a scenario the call leaves the queue alone, although two layouts were waiting in it.
    EXPECT_EQ(again.size(), 2);
}

// The demo edition's calendar scenario: a photo and a month calendar of the edition's library on
// every spread.
TEST(ScenarioFile, DemoCalendarScenarioPlacesTheEditionsMonthCalendar)
{
    ScenarioDocument doc;
    doc.Load(test::sourceDir() + QStringLiteral("data/edition/Scenarios/Calendars/Calendar.SQ30.scenar"));
    ASSERT_TRUE(doc.active());
    const QList<QDomElement> layouts = doc.layouts();
    ASSERT_EQ(layouts.size(), 1);
    doc::TIniStrings ini;
    LayoutXmlToIni(ini, layouts[0], QStringLiteral("LR"), true);
    // The section is found by its number, so the calendar has to stay the third child of its
    // layout.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Object3"), QStringLiteral("Type"), QString()), QStringLiteral("KALENDARZ"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Object3"), QStringLiteral("CalendarType"), QString()), QStringLiteral("Month"));
    const QString file = ini.ReadString(QStringLiteral("Object3"), QStringLiteral("File"), QString());
    // The scenario names its calendar relative to the edition's Calendars folder, so renaming a
    // file there without changing the scenario fails here.
    EXPECT_TRUE(QFileInfo::exists(test::sourceDir() + QStringLiteral("data/edition/Calendars/") + file)) << file.toStdString();
}

namespace {

// The areas of one exact colour in a picture, each of at least minPixels pixels (four-connected).
int colourAreas(const QImage &picture, QRgb colour, int minPixels)
{
    // One fixed pixel format makes the colours comparable however the picture was stored. The
    // masks below drop the top byte, so opacity plays no part.
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    const int w = img.width();
    const int h = img.height();
    std::vector<char> seen(size_t(w) * h, 0);
    int areas = 0;
    for (int y0 = 0; y0 < h; ++y0) {
        for (int x0 = 0; x0 < w; ++x0) {
            // Pixels of an area already visited are skipped, so an area starts at its first pixel
            // in reading order and is counted once.
            if (seen[size_t(y0) * w + x0] || (img.pixel(x0, y0) & 0xFFFFFF) != (colour & 0xFFFFFF))
                continue;
            int pixels = 0;
            // The area grows through a list of its own and not by recursion, so a large sky cannot
            // exhaust the call stack.
            std::vector<QPoint> todo{QPoint(x0, y0)};
            // A pixel is marked when it is put on the list, not when it is taken off. Otherwise
            // several neighbours could add it again and it would count more than once.
            seen[size_t(y0) * w + x0] = 1;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                ++pixels;
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    // The bounds are tested first, because the index into seen and the pixel
                    // lookup are valid only inside the picture.
                    if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h || seen[size_t(q.y()) * w + q.x()]
                        || (img.pixel(q) & 0xFFFFFF) != (colour & 0xFFFFFF))
                        continue;
                    seen[size_t(q.y()) * w + q.x()] = 1;
                    todo.push_back(q);
                }
            }
            if (pixels >= minPixels)
                ++areas;
        }
    }
    return areas;
}

} // namespace

// The previews the build draws for the demo scenarios show what the scenarios place: a photo
// place is sky over hills, a calendar place a month page under its title band. A preview may
// leave layouts out, but never shows more photos than the scenario places, and it shows a
// calendar exactly when the scenario places one.
TEST(ScenarioFile, DemoPreviewsShowThePhotosAndCalendarsTheScenariosPlace)
{
    // Colours are compared exactly, so this value has to equal the one the previews are drawn
    // with; a slightly different shade gives no areas at all.
    const QRgb sky = qRgb(0x9f, 0xc4, 0xe0);
    const QRgb calendarBand = qRgb(0xB8, 0x3A, 0x46); // the preview tool's calendar title band
    // The library keeps its scenarios in sub-folders; each preview is drawn beside its scenario.
    const QDir scenarios(test::sourceDir() + QStringLiteral("data/edition/Scenarios"));
    QStringList files;
    QDirIterator it(scenarios.path(), {QStringLiteral("*.scenar")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << scenarios.relativeFilePath(it.next());
    // With no scenario found the loop would check nothing and the test would pass.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(name.contains(u'/')) << "a scenario at the library's top is in no folder of its tree";
        ScenarioDocument doc;
        doc.Load(scenarios.filePath(name));
        int photos = 0;
        int calendars = 0;
        for (const QDomElement &layout : doc.layouts()) {
            for (QDomElement o = layout.firstChildElement(QStringLiteral("Object")); !o.isNull();
                 o = o.nextSiblingElement(QStringLiteral("Object"))) {
                const QString type = ScenarioInfoText(o, QStringLiteral("Type"), QString());
                // Each comparison adds 1 or 0. An object without a type reads as an empty text and
                // counts as neither.
                photos += type == u"FOTKA";
                calendars += type == u"KALENDARZ";
            }
        }
        // The build folder mirrors the sub-folders of the library, so the relative name serves for
        // both the scenario and its picture.
        const QImage preview(QStringLiteral(ZV_BUILD_DIR "/edition/Scenarios/") + name + QStringLiteral(".png"));
        ASSERT_FALSE(preview.isNull());
        // Patches of fewer than 50 pixels are ignored, so stray specks of the same colour do not
        // count as photos.
        const int skies = colourAreas(preview, sky, 50);
        const int bands = colourAreas(preview, calendarBand, 50);
        EXPECT_GE(skies, 1);
        EXPECT_LE(skies, photos);
        EXPECT_LE(bands, calendars);
        // The number of bands may fall short of the calendars, but not down to none: two calendars
        // with one band pass, one calendar without a band fails.
        EXPECT_EQ(bands > 0, calendars > 0);
    }
}
