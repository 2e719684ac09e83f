/*
 * Pins down how the document codecs turn text into rectangles, colours, dates, fonts, shadows and
 * decoded strings, and back again where a writer exists. Most tests walk a local table of inputs
 * and expected values, with SCOPED_TRACE naming the row that failed. Bad input carries as much
 * weight as good: the tables fix which default a broken field takes and when a whole value is
 * dropped. Two tests change the process-wide locale and one installs a global date error callback,
 * so both have to be undone before the next test runs.
 */
#include "document/codecs.h"

#include "platform/core/error.h"
#include "tests/support/test_env.h"

#include <QFile>
#include <QLocale>

#include <clocale>
#include <string>

#include <gtest/gtest.h>

using namespace zv::doc;

namespace {

// ASSERT_TRUE expands to a plain return, so this helper has to return void. A failed open ends the
// helper alone: the failure is recorded and the calling test carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Alpha lands in the top byte: argb(0x80, 0xFF, 0, 0) is 0x80FF0000. Each channel becomes an ARGB
// before its shift, as 0x80 << 24 would not fit in an int.
ARGB argb(int a, int r, int g, int b)
{
    return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
}

// Puts a comma-decimal locale in place for Qt and, when installed, for the C library.
class CommaLocale {
public:
    CommaLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // A null locale name asks for the current setting without changing it. The answer is
        // copied into a string because a later setlocale may overwrite the buffer behind the
        // pointer.
        const char *old = std::setlocale(LC_NUMERIC, nullptr);
        m_oldC = old ? old : "C";
        // setlocale returns null and changes nothing when the locale is not installed; the flag
        // lets a test skip itself in that case.
        m_cSet = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    // Runs on each way out of a test, a failed ASSERT or a skip included, so the comma does not
    // leak into later tests of the same process.
    ~CommaLocale()
    {
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_NUMERIC, m_oldC.c_str());
    }
    bool cLibraryHasComma() const { return m_cSet; }

private:
    std::string m_oldC;
    bool m_cSet = false;
};

} // namespace

TEST(Codecs, IntegerRectangles)
{
    EXPECT_EQ(RectToText(1, -2, 300, 4000), "1;-2;300;4000");
    struct Case {
        QString text;
        Rect expected;
    };
    // Two kinds of failure are told apart. A field that is no integer becomes 0 and its neighbours
    // stand, while a wrong number of fields clears the whole rectangle. "$10" and "0x10" are both
    // hexadecimal 16, and 99999999999 counts as a bad field because it exceeds a 32-bit int.
    const Case cases[] = {
        {"1;2;3;4", {1, 2, 3, 4}},
        {"1;2;3;4;", {1, 2, 3, 4}}, // an ending ";" adds no field
        {"-10;0;$10;0x10", {-10, 0, 16, 16}},
        {"1;2;x;4", {1, 2, 0, 4}},
        {"1;2;3", {0, 0, 0, 0}},
        {"1;2;3;4;5", {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"1;;3;4", {1, 0, 3, 4}},
        {"1.5;2;3;4", {0, 2, 3, 4}},
        {"1;2;3;99999999999", {1, 2, 3, 0}},
        {"1\n2;3;4", {1, 2, 3, 4}}, // line breaks count as separators, as the field split has it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TextToRect(c.text), c.expected);
    }
    // 2147483647 is the largest int, so the upper limit itself must still survive the round trip.
    EXPECT_EQ(TextToRect(RectToText(-5, 7, 0, 2147483647)), (Rect{-5, 7, 0, 2147483647}));
}

TEST(Codecs, RealRectangles)
{
    EXPECT_EQ(RectFToText(10.5f, 0, 1, 2), "10.500000;0.000000;1.000000;2.000000");
    // The float nearest to 33.333333 is about 33.3333321, which is why the sixth decimal comes out
    // as 2.
    EXPECT_EQ(RectFToText(-0.25f, 1e6f, 0.1f, 33.333333f), "-0.250000;1000000.000000;0.100000;33.333332");
    // With the last argument true the fraction is cut towards zero, neither rounded nor floored:
    // -1.7 gives -1 and 2.9 gives 2.
    EXPECT_EQ(RectFToText(-1.7f, 2.9f, 0, 0, true), "-1;2;0;0");
    // Values outside the int range stop at its limits; a bare cast of 1e20 to int would be
    // undefined.
    EXPECT_EQ(RectFToText(0.99f, -0.99f, 1e20f, -1e20f, true), "0;0;2147483647;-2147483648");
    EXPECT_EQ(MakeRectF(1, -2, 3, 4), (RectF{1.f, -2.f, 3.f, 4.f}));

    struct Case {
        QString text;
        RectF expected;
    };
    // A field counts only if the whole of it is a number, so "1,5" gives 0 and not 1. Blanks
    // around it, a plus sign, an exponent and a point without digits on one side are accepted.
    // "nan", "inf" and 1e60, which is beyond a float's range, give 0 as well.
    const Case cases[] = {
        {"10.500000;0.000000;1.000000;2.000000", {10.5f, 0, 1, 2}},
        {"1;2.5;-3.25;.5", {1, 2.5f, -3.25f, 0.5f}},
        {" 1 ;+2;1e2;4.", {1, 2, 100, 4}},
        {"1,5;2;3;4", {0, 2, 3, 4}},   // a comma is no decimal separator here
        {"1,000.5;2;3;4", {0, 2, 3, 4}},
        {"abc;nan;inf;1e60", {0, 0, 0, 0}},
        {"1;2;3", {0, 0, 0, 0}},
        {"1;2;3;4;", {1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TextToRectF(c.text), c.expected);
    }
}

TEST(Codecs, RealRectanglesIgnoreACommaDecimalLocale)
{
    const CommaLocale comma;
    // Proves that the comma is really in force; without it the checks below could pass under a
    // point-decimal locale and show nothing.
    ASSERT_EQ(QLocale().decimalPoint(), u",");
    const QString text = RectFToText(10.5f, 0, 1, 2);
    EXPECT_EQ(text, "10.500000;0.000000;1.000000;2.000000");
    EXPECT_EQ(TextToRectF(text), (RectF{10.5f, 0, 1, 2}));
    EXPECT_EQ(TextToRectF("1,5;2;3;4"), (RectF{0, 2, 3, 4}));
    // Six decimals carry any value of up to six decimals back exactly.
    const RectF odd{0.1f, 123.456f, -7.875f, 98765.4f};
    EXPECT_EQ(TextToRectF(RectFToText(odd.X, odd.Y, odd.Width, odd.Height)), odd);
}

TEST(Codecs, RealRectanglesIgnoreTheCLibrarysLocale)
{
    const CommaLocale comma;
    // The C library's locale depends on the machine, unlike Qt's, hence a test of its own that can
    // be skipped.
    if (!comma.cLibraryHasComma())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    EXPECT_EQ(RectFToText(10.5f, 0, 1, 2), "10.500000;0.000000;1.000000;2.000000");
    EXPECT_EQ(TextToRectF("10.5;0;1;2"), (RectF{10.5f, 0, 1, 2}));
    // A reader that followed the C locale would return 10.5 here, and one that stopped at the
    // comma 10.
    EXPECT_EQ(TextToRectF("10,5;0;1;2"), (RectF{0, 0, 1, 2}));
}

TEST(Codecs, ArgbColours)
{
    struct Case {
        QString text;
        ARGB expected;
    };
    // The text runs red, green, blue, alpha, while the value keeps alpha on top. Each pair is read
    // by itself, so a bad one becomes 0 and the others stand: "12GG56" gives 0x12, 0, 0x56. No
    // alpha pair means opaque. "-1" is a bad pair too, not a negative number.
    const Case cases[] = {
        {"FFFFFF", argb(0xFF, 0xFF, 0xFF, 0xFF)},
        {"FFFFFFFF", argb(0xFF, 0xFF, 0xFF, 0xFF)},
        {"FFFFFF00", argb(0x00, 0xFF, 0xFF, 0xFF)},
        {"FF0000", argb(0xFF, 0xFF, 0, 0)},
        {"ff8000", argb(0xFF, 0xFF, 0x80, 0)},
        {"GG0000", argb(0xFF, 0, 0, 0)},
        {"12GG56", argb(0xFF, 0x12, 0, 0x56)},
        {"", argb(0xFF, 0, 0, 0)},
        {"00000099", argb(0x99, 0, 0, 0)},
        {"1234567", argb(0x07, 0x12, 0x34, 0x56)}, // seven characters: a one-digit alpha
        {"12345", argb(0xFF, 0x12, 0x34, 0x05)},   // a short blue pair
        {"FF000080;5", argb(0x80, 0xFF, 0, 0)},    // beyond eight characters nothing is read
        {"-1-1-1", argb(0xFF, 0, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TextToARGB(c.text), c.expected);
    }
    EXPECT_EQ(ARGBToText(argb(0x80, 0xAB, 0x0C, 0x01), true), "AB0C0180");
    EXPECT_EQ(ARGBToText(argb(0x80, 0xAB, 0x0C, 0x01), false), "AB0C01");
    for (ARGB c : {argb(0, 0, 0, 0), argb(0x12, 0x34, 0x56, 0x78), argb(0xFF, 0xFF, 0xFF, 0xFF)}) {
        EXPECT_EQ(TextToARGB(ARGBToText(c, true)), c);
        // Text written without alpha reads back as opaque, so 0x12345678 returns as 0xFF345678.
        EXPECT_EQ(TextToARGB(ARGBToText(c, false)), c | 0xFF000000);
    }
}

TEST(Codecs, PlatformColours)
{
    struct Case {
        QString text;
        TColor expected;
    };
    // TColor has its bytes the other way round from ARGB: "123456FF" becomes 0x563412. Empty text,
    // or "null" in any letter case and even inside other characters, means no colour, whereas
    // unreadable digits such as "ZZ" give 0.
    const Case cases[] = {
        {"", clNone},
        {"null", clNone},
        {"Null", clNone},
        {"NULL", clNone},
        {"xxnULLxx", clNone},
        {"000000", clBlack},
        {"FF0000", 0x0000FF},    // red in the low byte
        {"0000FF", 0xFF0000},
        {"123456FF", 0x563412},  // alpha ignored
        {"ZZ", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TextToTColor(c.text), c.expected);
    }
}

TEST(Codecs, Dates)
{
    QStringList reported;
    // The callback refers to the local list, so it must be removed before this test returns; the
    // call with {} further down does that.
    setDateErrorService([&](const QString &m) { reported << m; });

    EXPECT_EQ(TextToDate("29-02-2016"), QDate(2016, 2, 29));
    EXPECT_EQ(TextToDate("01.12.1999"), QDate(1999, 12, 1)); // positions 3 and 6 are not looked at
    EXPECT_EQ(TextToDate("xx-05-2020"), QDate(2020, 5, 1));  // bad day: 1
    EXPECT_EQ(TextToDate("07-xx-2020"), QDate(2020, 1, 7));  // bad month: 1
    EXPECT_EQ(TextToDate("07-05-yyyy"), QDate(2000, 5, 7));  // bad year: 2000
    EXPECT_EQ(TextToDate(""), QDate(2000, 1, 1));
    EXPECT_TRUE(reported.isEmpty());

    EXPECT_EQ(TextToDate("31-02-2016"), zeroDate());
    // Fixed width: day "1-" is no number (1), month "-2", year "16": no such date.
    EXPECT_EQ(TextToDate("1-2-2016"), zeroDate());
    // "0000" is a readable number, so the default year 2000 does not step in, and QDate has no
    // year 0.
    EXPECT_EQ(TextToDate("01-01-0000"), zeroDate());
    EXPECT_EQ(reported, QStringList({"Date error: '31-02-2016'", "Date error: '1-2-2016'", "Date error: '01-01-0000'"}));
    // The zero date is a valid QDate, so isValid() cannot reveal a failed read; it takes a
    // comparison with zeroDate().
    EXPECT_EQ(zeroDate(), QDate(1899, 12, 30));

    setDateErrorService({});
    EXPECT_EQ(TextToDate("31-02-2016"), zeroDate()) << "without a service nothing is shown";

    EXPECT_EQ(DateToText(QDate(2016, 2, 9)), "09-02-2016");
    EXPECT_EQ(DateToText(QDate(16, 12, 31)), "31-12-0016");
    for (const QDate d : {QDate(2024, 1, 31), QDate(1999, 12, 1), QDate(2100, 6, 15)})
        EXPECT_EQ(TextToDate(DateToText(d)), d);
}

TEST(Codecs, SkinFonts)
{
    struct Case {
        QString text;
        FontSpec expected;
    };
    // The style is a sum of bits: 3 is bold and italic, 12 is underline and strike-out. A missing
    // colour part means black, an empty one no colour, and an unreadable one 0. Tahoma stands in
    // only for wholly empty text; ";14" keeps its empty name.
    const Case cases[] = {
        {"Arial;12;3", {"Arial", 12, FontSpec::Bold | FontSpec::Italic, clBlack, 1}},
        {"", {"Tahoma", 10, 0, clBlack, 1}},
        {"Verdana", {"Verdana", 10, 0, clBlack, 1}},
        {"Verdana;x;y;zz;q", {"Verdana", 10, 0, 0, 1}},
        {"Courier New;9;12;FF0000;238", {"Courier New", 9, FontSpec::Underline | FontSpec::StrikeOut, 0x0000FF, 238}},
        {"A;8;0;null", {"A", 8, 0, clNone, 1}},
        {"A;8;0;;", {"A", 8, 0, clNone, 1}}, // an empty colour part reads as no colour
        {";14", {"", 14, 0, clBlack, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TextToFont(c.text), c.expected);
    }
    const QFont f = TextToFont("Arial;12;5").toQFont();
    EXPECT_EQ(f.family(), "Arial");
    EXPECT_EQ(f.pointSize(), 12);
    EXPECT_TRUE(f.bold());
    EXPECT_FALSE(f.italic());
    EXPECT_TRUE(f.underline());
}

TEST(Codecs, ShadowTexts)
{
    struct Case {
        QString text;
        TShadow expected;
    };
    // The parts are colour, blur, DX and DY, and each number falls back to 10 on its own:
    // "000000FF;x;2" gives blur 10, DX 2, DY 10. Empty text has its own default colour, black at
    // alpha 0x99, unlike "000000", which would be opaque.
    const Case cases[] = {
        {"FF000080;5;-3;4", {argb(0x80, 0xFF, 0, 0), 5, -3, 4}},
        {"FF0000", {argb(0xFF, 0xFF, 0, 0), 10, 10, 10}},
        {"", {argb(0x99, 0, 0, 0), 10, 10, 10}},
        {"00000099;10;10;10", {argb(0x99, 0, 0, 0), 10, 10, 10}},
        {"000000FF;x;2", {argb(0xFF, 0, 0, 0), 10, 2, 10}},
        // Callers test for the marker first: read as a colour it is "No", "Sh", "ad", "ow".
        {"NoShadow", {argb(0, 0, 0, 0xAD), 10, 10, 10}},
        {"/some/dir.shadow/file", {argb(0, 0, 0, 0), 10, 10, 10}}, // not a ".shadow" file name
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ReadShadowSpec(c.text), c.expected);
    }
}

TEST(Codecs, ShadowFiles)
{
    const QString folder = zv::test::newTempFolder("shadow");
    writeFile(folder + "soft.shadow", "; a comment\r\nColor=11223344\r\nBlur=7\r\nDX=-2\r\nDY=x\r\n");
    EXPECT_EQ(ReadShadowSpec(folder + "soft.shadow"), (TShadow{argb(0x44, 0x11, 0x22, 0x33), 7, -2, 10}));

    writeFile(folder + "bare.shadow", "blur=3\n");
    // Names match without regard to letter case; without Color the shadow is opaque black.
    EXPECT_EQ(ReadShadowSpec(folder + "bare.shadow"), (TShadow{argb(0xFF, 0, 0, 0), 3, 10, 10}));

    // The extension is compared exactly: this one is read as a shadow text.
    writeFile(folder + "upper.SHADOW", "Color=FF0000FF\n");
    const TShadow upper = ReadShadowSpec(folder + "upper.SHADOW");
    // The path itself is parsed as the colour and changes with the temporary folder, so the test
    // can only rule out the colour written in the file.
    EXPECT_NE(upper.Color, argb(0xFF, 0xFF, 0, 0));
    EXPECT_EQ(upper.Blur, 10);

    // Bad values inside a shadow file get defaults, but a file that cannot be opened is an error
    // for the caller.
    EXPECT_THROW(ReadShadowSpec(folder + "missing.shadow"), zv::Exception);
}

TEST(Codecs, DecodeTextByByteOrderMarkElseUtf8ElseWindows1250)
{
    const QString word = QString::fromUtf16(u"Łódź – żółw");
    QByteArray utf16le("\xFF\xFE");
    QByteArray utf16be("\xFE\xFF");
    for (QChar c : word) {
        // The bytes are split by hand, low byte first after FF FE and high byte first after FE FF,
        // so the data does not depend on the machine's byte order.
        utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    struct Row {
        const char *what;
        QByteArray bytes;
        QString expected;
    };
    // The Windows-1250 row is not valid UTF-8, which is what leads to the fallback. Its literals
    // are split because a hex escape takes in all hex digits that follow: "\xF3d" would be one
    // oversized escape.
    const Row rows[] = {
        {"UTF-8", word.toUtf8(), word},
        {"UTF-8 with its mark dropped", QByteArray("\xEF\xBB\xBF") + word.toUtf8(), word},
        {"UTF-16 little-endian", utf16le, word},
        {"UTF-16 big-endian", utf16be, word},
        {"Windows-1250", QByteArray("\xA3\xF3" "d\x9F \x96 \xBF\xF3\xB3w"), word},
        {"ASCII", QByteArray("plain"), QStringLiteral("plain")},
        {"empty", QByteArray(), QString()},
        {"a byte Windows-1250 leaves unmapped", QByteArray("a\x98" "b"), QString::fromUtf16(u"a\uFFFDb")},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(DecodeText(r.bytes), r.expected);
    }
}
