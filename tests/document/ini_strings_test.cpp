/*
 * Exercises an ini document held as a plain list of lines, mostly through tables that pair input
 * lines with an expected value or the expected lines afterwards. Lookups trim names and values and
 * treat repeated blocks of one section as a single section. Writes change, insert or remove single
 * lines and leave the others untouched, while Tidy is the separate step that puts empty lines in
 * order. Loading replaces the lines when the file can be read and otherwise throws with the old
 * lines intact.
 */
#include "document/ini_strings.h"

#include "platform/core/error.h"
#include "tests/support/special_files.h"
#include "tests/support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

using zv::doc::TIniStrings;

namespace {

// The lines go in unsplit and untrimmed, so a case controls the exact blanks and empty lines the
// document starts with.
TIniStrings doc(const QStringList &lines)
{
    TIniStrings d;
    d.setLines(lines);
    return d;
}

// The repeated-section document of the format's description.
TIniStrings repeated()
{
    return doc({"[A]", "k=1", "[B]", "k=2", "[A]", "k=3"});
}

} // namespace

TEST(IniStrings, TextSplitsAtEveryLineBreakAndJoinsWithCrLf)
{
    TIniStrings d;
    // Mixes the three kinds of line break. CR LF counts as one break, and the break at the very
    // end adds no empty line.
    d.setText(QStringLiteral("[A]\r\nk=1\nm=2\rn=3\r\n"));
    EXPECT_EQ(d.lines(), QStringList({"[A]", "k=1", "m=2", "n=3"}));
    EXPECT_EQ(d.text(), QStringLiteral("[A]\r\nk=1\r\nm=2\r\nn=3\r\n"));
    d.setText(QString());
    EXPECT_EQ(d.count(), 0);
    // Leading breaks do count, in contrast to the final one: two line feeds before x make two
    // empty lines.
    d.setText(QStringLiteral("\n\nx"));
    EXPECT_EQ(d.lines(), QStringList({"", "", "x"}));
}

TEST(IniStrings, ReadStringTrimsNamesAndValues)
{
    struct Case {
        QStringList lines;
        QString section, key, expected;
    };
    const Case cases[] = {
        {{"[Dirs]", "Last = C:\\x"}, "Dirs", "Last", "C:\\x"},
        {{"  [Dirs]  ", "\tLast\t=\t/home/u/x \t"}, "Dirs", "Last", "/home/u/x"},
        // Only the first "=" separates.
        {{"[S]", "k=a=b"}, "S", "k", "a=b"},
        // Present with an empty value: the empty text, not the default.
        {{"[S]", "k="}, "S", "k", ""},
        // Letter case counts in sections and keys.
        {{"[S]", "K=1"}, "S", "k", "def"},
        {{"[s]", "k=1"}, "S", "k", "def"},
        // Key lines above the first header belong to the empty section.
        {{"k=top", "[S]", "k=in"}, "", "k", "top"},
        {{"k=top", "[S]", "k=in"}, "S", "k", "in"},
        // A line without "=" has the empty name and its whole text as value.
        {{"[S]", "  xyz  "}, "S", "", "xyz"},
        // "[Name" heads the section "Nam".
        {{"[Name", "k=1"}, "Nam", "k", "1"},
        {{"[Name", "k=1"}, "Name", "k", "def"},
        // Empty lines are skipped and do not end a section for reading.
        {{"[S]", "", "   ", "k=1"}, "S", "k", "1"},
        // The first matching line wins.
        {{"[S]", "k=1", "k=2"}, "S", "k", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.join(" | ").toStdString());
        // The default "def" appears in a result just when no line matched, which tells an absent
        // key from one with an empty value.
        EXPECT_EQ(doc(c.lines).ReadString(c.section, c.key, QStringLiteral("def")), c.expected);
    }
}

TEST(IniStrings, RepeatedSectionsReadAsOne)
{
    const TIniStrings d = repeated();
    EXPECT_EQ(d.ReadString("A", "k", ""), "1");
    EXPECT_EQ(d.ReadString("B", "k", ""), "2");
    // The index counts from 0 over the whole document, not within the section, and -1 means no
    // such key.
    EXPECT_EQ(d.IndexOfKey("A", "k"), 1);
    EXPECT_EQ(d.IndexOfKey("B", "k"), 3);
    EXPECT_EQ(d.IndexOfKey("C", "k"), -1);

    QStringList lines{"kept"};
    // Lines are appended to the caller's list, so "kept" stays in front. Both blocks of A
    // contribute, though ReadString stops at the first match.
    d.ReadSectionLines("A", lines);
    EXPECT_EQ(lines, QStringList({"kept", "k=1", "k=3"}));

    QStringList sections{"kept"};
    d.ReadSections(sections);
    // Names are listed once per header in document order, so the repeated A appears twice.
    EXPECT_EQ(sections, QStringList({"kept", "A", "B", "A"}));

    EXPECT_TRUE(d.SectionExists("A"));
    EXPECT_FALSE(d.SectionExists("a"));
    EXPECT_FALSE(d.SectionExists(""));
}

TEST(IniStrings, SectionLinesAreTrimmedAndNeverThoseAboveTheFirstHeader)
{
    const TIniStrings d = doc({"top=1", "  [S]", "  k = 1  ", "", "xyz", "[]", "e=1"});
    QStringList s;
    d.ReadSectionLines("S", s);
    // Trimming takes the ends of the line and leaves the blanks around "=", so this list holds "k
    // = 1" rather than "k=1". Empty lines are dropped.
    EXPECT_EQ(s, QStringList({"k = 1", "xyz"}));
    QStringList empty;
    d.ReadSectionLines("", empty);
    // An explicit "[]" header is needed here; "top=1" stands above the first header and is left
    // out.
    EXPECT_EQ(empty, QStringList({"e=1"}));
    // The key search of the empty section sees both the lines on top and the "[]" block.
    EXPECT_EQ(d.ReadString("", "top", ""), "1");
    EXPECT_EQ(d.ReadString("", "e", ""), "1");
}

TEST(IniStrings, ReadIntegerFollowsThePlatformRules)
{
    struct Case {
        QString value;
        int expected;
    };
    // Both $ and 0x introduce hexadecimal, so $1F is 1 x 16 + 15 = 31. Text that is not wholly a
    // number gives the default, as does 99999999999, which exceeds the 32-bit maximum of
    // 2147483647.
    const Case cases[] = {
        {"12", 12}, {"-7", -7}, {"+5", 5}, {"$1F", 31}, {"0x10", 16}, {" 42 ", 42}, // trimmed value
        {"12a", -1}, {"", -1}, {"1.5", -1}, {"99999999999", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(doc({"[S]", "k=" + c.value}).ReadInteger("S", "k", -1), c.expected);
    }
    EXPECT_EQ(doc({"[S]"}).ReadInteger("S", "k", 77), 77);
}

TEST(IniStrings, ReadBoolIsTrueOnlyForOne)
{
    struct Case {
        QStringList lines;
        bool def, expected;
    };
    // The default decides just for an absent key. A key that is present with any text other than 1
    // reads as false, even when the default is true.
    const Case cases[] = {
        {{"[S]", "k=1"}, false, true},
        {{"[S]", "k= 1 "}, false, true},
        {{"[S]", "k=true"}, true, false},
        {{"[S]", "k=0"}, true, false},
        {{"[S]", "k=2"}, true, false},
        {{"[S]", "k="}, true, false}, // present: not the default
        {{"[S]"}, true, true},
        {{"[S]"}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.join(" | ").toStdString());
        EXPECT_EQ(doc(c.lines).ReadBool("S", "k", c.def), c.expected);
    }
}

TEST(IniStrings, ValueExistsNeedsANonEmptyValue)
{
    // The value is trimmed before the test, so "c=  " counts as empty. A false result therefore
    // does not prove that the key is absent.
    const TIniStrings d = doc({"[S]", "a=1", "b=", "c=  "});
    EXPECT_TRUE(d.ValueExists("S", "a"));
    EXPECT_FALSE(d.ValueExists("S", "b"));
    EXPECT_FALSE(d.ValueExists("S", "c"));
    EXPECT_FALSE(d.ValueExists("S", "d"));
}

TEST(IniStrings, WriteStringPlacesLines)
{
    struct Case {
        const char *name;
        QStringList before;
        QString section, key, value;
        QStringList after;
    };
    const Case cases[] = {
        {"new key goes at the end of the first block, before the next header",
         {"[A]", "k=1", "[B]", "k=2", "[A]", "k=3"}, "A", "m", "5",
         {"[A]", "k=1", "m=5", "[B]", "k=2", "[A]", "k=3"}},
        {"new key goes before the first empty line of the block",
         {"[A]", "k=1", "", "x=9", "[B]"}, "A", "m", "5",
         {"[A]", "k=1", "m=5", "", "x=9", "[B]"}},
        {"a blank-only line also ends the block",
         {"[A]", "k=1", "  ", "[B]"}, "A", "m", "5",
         {"[A]", "k=1", "m=5", "  ", "[B]"}},
        {"new key at the end when the block runs to the end",
         {"[B]", "x=1", "[A]", "k=1"}, "A", "m", "5",
         {"[B]", "x=1", "[A]", "k=1", "m=5"}},
        {"missing section: header and line at the very end, no empty line",
         {"[A]", "k=1"}, "C", "m", "5",
         {"[A]", "k=1", "[C]", "m=5"}},
        {"existing key replaced in place, value exactly as passed",
         {"[A]", " k = 1 ", "[B]", "k=2"}, "A", "k", " two ",
         {"[A]", "k= two ", "[B]", "k=2"}},
        {"the key of a later block of the same section is replaced where it stands",
         {"[A]", "k=1", "[B]", "[A]", "z=3"}, "A", "z", "4",
         {"[A]", "k=1", "[B]", "[A]", "z=4"}},
        {"blanks only remove the key and keep the header",
         {"[A]", "k=1", "[B]"}, "A", "k", "   ",
         {"[A]", "[B]"}},
        {"empty value of an absent key changes nothing",
         {"[A]", "k=1"}, "A", "m", "",
         {"[A]", "k=1"}},
        {"the value 0 is written", {"[A]"}, "A", "k", "0", {"[A]", "k=0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TIniStrings d = doc(c.before);
        // The value is stored with its blanks, so " two " gives the line "k= two ", which
        // ReadString would hand back as "two".
        d.WriteString(c.section, c.key, c.value);
        EXPECT_EQ(d.lines(), c.after);
    }
}

TEST(IniStrings, WrittenKeysReadBack)
{
    // Starts from an empty document: the first write creates the header and the second joins the
    // same block. No empty line is put before [Other], as that is left to Tidy.
    TIniStrings d;
    d.WriteString("Dirs", "Last", "/tmp/a b");
    d.WriteString("Dirs", "Image", "/img");
    d.WriteString("Other", "n", "3");
    EXPECT_EQ(d.ReadString("Dirs", "Last", ""), "/tmp/a b");
    EXPECT_EQ(d.ReadString("Dirs", "Image", ""), "/img");
    EXPECT_EQ(d.ReadInteger("Other", "n", 0), 3);
    EXPECT_EQ(d.lines(), QStringList({"[Dirs]", "Last=/tmp/a b", "Image=/img", "[Other]", "n=3"}));
}

TEST(IniStrings, TidyNormalisesEmptyLines)
{
    struct Case {
        const char *name;
        QStringList before, after;
    };
    // Empty means zero length here. A line of blanks is kept as text, and in front of a header it
    // also serves as the separator, so no further empty line is added.
    const Case cases[] = {
        {"one empty line before every header but the first",
         {"[A]", "k=1", "[B]", "k=2", "[C]"}, {"[A]", "k=1", "", "[B]", "k=2", "", "[C]"}},
        {"leading, trailing and inner empty lines go",
         {"", "", "[A]", "", "k=1", "", "m=2", "", ""}, {"[A]", "k=1", "m=2"}},
        {"runs before a header shrink to one",
         {"[A]", "k=1", "", "", "", "[B]"}, {"[A]", "k=1", "", "[B]"}},
        {"a blank-only line before a header stays as it is",
         {"[A]", "k=1", "  ", "[B]"}, {"[A]", "k=1", "  ", "[B]"}},
        {"first line empty, second a key line: only the empty line goes",
         {"", "k=1"}, {"k=1"}},
        {"a single empty line leaves an empty document", {""}, {}},
        {"two headers in a row are parted", {"[A]", "[B]"}, {"[A]", "", "[B]"}},
        {"the missing section appended by WriteString gets its empty line",
         {"[A]", "k=1", "[C]", "m=5"}, {"[A]", "k=1", "", "[C]", "m=5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TIniStrings d = doc(c.before);
        d.Tidy();
        EXPECT_EQ(d.lines(), c.after);
        // Running twice guards against a separator being added on every call, which would make a
        // file grow with each save.
        d.Tidy();
        EXPECT_EQ(d.lines(), c.after) << "a second Tidy changes nothing";
    }
}

TEST(IniStrings, FilesRoundTripAsUtf8)
{
    const QString folder = zv::test::newTempFolder("ini");
    TIniStrings d = doc({"[Sekcja]", "Zażółć=gęślą jaźń", "k=1"});
    d.saveToFile(folder + "a.ini");

    QFile raw(folder + "a.ini");
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // Comparing from the first byte shows that no byte order mark is written and that the last
    // line also ends in CR LF.
    EXPECT_EQ(raw.readAll(), QStringLiteral("[Sekcja]\r\nZażółć=gęślą jaźń\r\nk=1\r\n").toUtf8());
    raw.close();

    TIniStrings back;
    back.loadFromFile(folder + "a.ini");
    EXPECT_EQ(back, d);
    EXPECT_EQ(back.ReadString("Sekcja", "Zażółć", ""), "gęślą jaźń");
}

TEST(IniStrings, LoadingHonoursAByteOrderMarkAndBareLineFeeds)
{
    const QString folder = zv::test::newTempFolder("ini");
    {
        QFile f(folder + "bom.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // EF BB BF is the UTF-8 mark and C4 85 is the letter ą. The inner scope closes the file
        // before it is loaded.
        f.write("\xEF\xBB\xBF[A]\nk=\xC4\x85\n");
    }
    TIniStrings d;
    d.loadFromFile(folder + "bom.ini");
    EXPECT_EQ(d.lines(), QStringList({"[A]", "k=ą"}));
    EXPECT_TRUE(d.SectionExists("A")) << "the mark is not part of the first header";

    {
        QFile f(folder + "utf16.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given explicitly for the two mark bytes. FF FE announces little-endian
        // UTF-16, and utf16() delivers host order, so the two agree on a little-endian machine.
        // Each code unit takes 2 bytes, hence size() * 2.
        QByteArray bytes("\xFF\xFE", 2);
        const QString text = QStringLiteral("[B]\r\nk=ż\r\n");
        bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        f.write(bytes);
    }
    d.loadFromFile(folder + "utf16.ini");
    EXPECT_EQ(d.ReadString("B", "k", ""), "ż");
}

TEST(IniStrings, MissingFileThrows)
{
    // The document starts non-empty so that a load which cleared it before failing would be
    // noticed.
    TIniStrings d = doc({"[A]"});
    try {
        d.loadFromFile(zv::test::newTempFolder("ini") + "none.ini");
        FAIL() << "no exception";
    } catch (const zv::Exception &e) {
        EXPECT_EQ(e.kind(), zv::Exception::Kind::NotFound);
    }
    EXPECT_EQ(d.lines(), QStringList({"[A]"})) << "a failed load keeps the document";
    // Saving does not create missing folders; it throws instead.
    EXPECT_THROW(d.saveToFile(zv::test::newTempFolder("ini") + "no/such/folder/a.ini"), zv::Exception);
}

// Layout files come from the lab's edition and from anyone's folder: what is no regular file in a
// layout's place is refused rather than read (a FIFO blocked the layouts panel for ever).
TEST(IniStrings, OnlyARegularFileIsLoaded)
{
    const std::vector<zv::test::SpecialFile> special =
        zv::test::makeSpecialFiles(zv::test::newTempFolder("special"), QStringLiteral(".layout"));
    // Without this check an empty list would let the test pass with nothing tried.
    ASSERT_FALSE(special.empty());
    for (const zv::test::SpecialFile &s : special) {
        SCOPED_TRACE(s.what);
        TIniStrings d = doc({"[A]"});
        // Constructed before the load and alive until the round ends, so it is in place while
        // loadFromFile touches the path.
        const zv::test::FifoRelease release(s.path);
        ASSERT_THROW(d.loadFromFile(s.path), zv::Exception);
        EXPECT_EQ(d.lines(), QStringList({"[A]"}));
    }
}
