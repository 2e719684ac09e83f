/*
 * Covers looking up numbered texts in a shared language table and filling in their printf-style
 * conversions. A table is installed with setLanguageTable; LangText then takes the first line that
 * begins with the number and "=", and formats the rest with its arguments. The table outlives a
 * single call, so the fixture empties it after each test. formatLangText needs just a format and
 * arguments, so its tests use no fixture.
 */
#include "document/lang_text.h"

#include <gtest/gtest.h>

using namespace zv::doc;

namespace {

// Installs a language table for one test and leaves none behind.
class LangTextTest : public ::testing::Test {
protected:
    // Each call replaces the whole table, which lets one test install several in turn.
    void install(const QStringList &lines)
    {
        TIniStrings table;
        table.setLines(lines);
        setLanguageTable(table);
    }
    void TearDown() override { setLanguageTable(TIniStrings()); }
};

} // namespace

TEST_F(LangTextTest, NothingLoadedGivesEmptyTexts)
{
    // Relies on the other tests' TearDown having left the table empty.
    EXPECT_EQ(LangText(1000), QString());
    EXPECT_EQ(LangText(6015, 150), QString());
    EXPECT_EQ(languageTable().count(), 0);
}

TEST_F(LangTextTest, LooksUpTheFirstLineOfTheNumberAnywhere)
{
    install({"[TFormAppZR8]", "aOpen.Caption=Open", "[Texts]", "999=before", "1000=Album editor",
             "[Other]", "1000=second", "1001 =blank before the sign", " 1002=blank in front",
             "1003= spaced value  ", "1004=a=b", "1005=", "1006"});
    struct Case {
        int number;
        QString expected;
    };
    const Case cases[] = {
        {1000, "Album editor"},          // in any section, the first line wins
        {999, "before"},
        {1001, ""},                      // a blank between number and "=" is no match
        {1002, ""},                      // nothing trimmed in front either
        {1003, " spaced value  "},       // the value is not trimmed
        {1004, "a=b"},                   // split at the first "="
        {1005, ""},
        {1006, ""},                      // a line without "=" names nothing
        {4242, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(LangText(c.number), c.expected);
    }
    // Headers, repeated numbers and lines that match nothing all stay in the table and are
    // counted.
    EXPECT_EQ(languageTable().count(), 13);
}

TEST_F(LangTextTest, FirstLineWinsWhateverItsSection)
{
    install({"[B]", "7=from B", "[A]", "7=from A"});
    EXPECT_EQ(LangText(7), "from B");
    install({"7=top", "[A]", "7=from A"});
    EXPECT_EQ(LangText(7), "top");
    // The sign is part of the number's text, so -5 matches a line starting "-5=".
    install({"-5=negative"});
    EXPECT_EQ(LangText(-5), "negative");
}

TEST_F(LangTextTest, FormatsTheTextWithTheArguments)
{
    install({"6015=Photo at %d dpi", "6016=%s: %d%%", "6017=100%% sure"});
    EXPECT_EQ(LangText(6015, 150), "Photo at 150 dpi");
    EXPECT_EQ(LangText(6016, QStringLiteral("Strona"), 80), "Strona: 80%");
    // Formatting runs even without arguments, so a literal percent sign has to be doubled in the
    // table.
    EXPECT_EQ(LangText(6017), "100% sure");
}

TEST(FormatLangText, Conversions)
{
    struct Case {
        QString format;
        std::vector<LangArg> args;
        QString expected;
    };
    // The width includes the sign, so %05d of -42 gives -0042. A plain -1 is viewed as 32 bits by
    // %u and %x, while a 64-bit 2^40 keeps all its digits under %d. 2.25 is an exact tie and
    // becomes 2.2, the even digit.
    const std::vector<Case> cases = {
        {"%d", {150}, "150"},
        {"%i", {-3}, "-3"},
        {"%5d|%-5d|%05d", {42, 42, -42}, "   42|42   |-0042"},
        {"%+d % d", {7, 7}, "+7  7"},
        {"%.3d", {7}, "007"},
        {"%.0d", {0}, ""},
        {"%u", {-1}, "4294967295"},
        {"%x %X %04x", {255, 255, 10}, "ff FF 000a"},
        {"%x", {-1}, "ffffffff"},
        {"%d", {qint64(1) << 40}, "1099511627776"},
        {"%c", {0x105}, "ą"},
        {"%s", {QStringLiteral("Zażółć")}, "Zażółć"},
        {"[%-8s][%8s]", {QStringLiteral("ab"), QStringLiteral("cd")}, "[ab      ][      cd]"},
        {"%.2s", {QStringLiteral("abcdef")}, "ab"},
        {"%s", {"utf-8 ż"}, "utf-8 ż"},
        {"%.2f", {3.14159}, "3.14"},
        {"%f", {10.5}, "10.500000"},
        {"%8.3f|%-8.1f|%08.2f", {1.5, 2.25, -1.5}, "   1.500|2.2     |-0001.50"},
        {"%e", {1234.5}, "1.234500e+03"},
        {"%g", {0.0001}, "0.0001"},
        {"%%", {}, "%"},
        {"a%%b%%", {1}, "a%b%"},
        {"%d%%", {80}, "80%"},
        {"no conversions", {1, 2}, "no conversions"}, // extra arguments are ignored
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        EXPECT_EQ(formatLangText(c.format, c.args), c.expected);
    }
}

TEST(FormatLangText, AbuseIsWrittenLiterally)
{
    struct Case {
        const char *name;
        QString format;
        std::vector<LangArg> args;
        QString expected;
    };
    // An argument of the wrong kind is still used up: in "%s has %d" with 5 and 6, %s stays as
    // written and takes the 5, so %d prints 6. %n takes nothing, which leaves the 3 for the %d
    // after it.
    const std::vector<Case> cases = {
        {"%s given an integer", "file %s", {5}, "file %s"},
        {"%d given a text", "n=%d", {QStringLiteral("x")}, "n=%d"},
        {"%d given a real", "n=%d", {1.5}, "n=%d"},
        {"%f given an integer", "%.1f", {2}, "%.1f"},
        {"%d with no argument", "%d dpi", {}, "%d dpi"},
        {"too few arguments", "%d and %d", {1}, "1 and %d"},
        {"a mismatch still takes its argument", "%s has %d", {5, 6}, "%s has 6"},
        {"%n writes nothing and takes nothing", "a%nb%d", {3}, "a%nb3"},
        {"%p", "%p", {1}, "%p"},
        {"unknown conversion with flags", "%-5q", {1}, "%-5q"},
        {"trailing percent", "100%", {}, "100%"},
        {"trailing percent after arguments", "%d%", {1}, "1%"},
        {"ends inside a conversion", "x %5", {1}, "x %5"},
        {"ends after the precision point", "x %5.", {1}, "x %5."},
        {"absurd width", "%99999999999d", {1}, "%99999999999d"},
        {"absurd precision", "%.5000f", {1.0}, "%.5000f"},
        {"%c of no character", "%c", {-1}, "%c"},
        {"%c of a surrogate", "%c", {0xD800}, "%c"},
        {"empty format", "", {1}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatLangText(c.format, c.args), c.expected);
    }
}

TEST(FormatLangText, WidthUpToTheLimitIsHonoured)
{
    const std::vector<LangArg> args{1};
    // 1000 is the largest width accepted; at 1001 the conversion is written out literally.
    EXPECT_EQ(formatLangText("%1000d", args).size(), 1000);
    EXPECT_EQ(formatLangText("%1001d", args), "%1001d");
    const std::vector<LangArg> big{1e308};
    // 1e308 has 309 digits before the point, so the length is 309 + 1 + 1000 = 1310.
    EXPECT_EQ(formatLangText("%.1000f", big).size(), 309 + 1 + 1000);
}
