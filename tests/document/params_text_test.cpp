/*
 * Pins how ParamsText parses, looks up and rewrites a text of name=value lines. Reading and
 * writing share one view of the text: a list of lines, searched from the top by name without
 * regard to letter case. Writes go through setValue, which replaces, appends or deletes a line and
 * throws ParamsTextError instead of storing something that would not read back. The limit tests
 * count the CR LF of the lines too, so the whole text stays within 1024 characters.
 */
#include "document/params_text.h"

#include <gtest/gtest.h>

using zv::doc::ParamsText;
using zv::doc::ParamsTextError;

TEST(ParamsText, TextIsLinesEachEndedByCrLf)
{
    // The input mixes all three line ends: LF after the first line, a lone CR after the second and
    // CR LF after the third. CR LF has to count as one break, or an empty fourth line would
    // appear. Text written with CR LF parses back to an equal object.
    ParamsText p(QStringLiteral("Kadr=1;2;3;4\nFotoSzer=100\rFotoWys=50\r\n"));
    EXPECT_EQ(p.lines(), QStringList({"Kadr=1;2;3;4", "FotoSzer=100", "FotoWys=50"}));
    EXPECT_EQ(p.text(), QStringLiteral("Kadr=1;2;3;4\r\nFotoSzer=100\r\nFotoWys=50\r\n"));
    EXPECT_EQ(ParamsText().text(), QString());
    EXPECT_EQ(ParamsText(p.text()), p);
}

TEST(ParamsText, ReadingByName)
{
    const ParamsText p(QStringLiteral("Ramka=Standard:a;1\r\ncien=first\r\nCien=second\r\n Efekt=x\r\n"
                                      "Maska= spaced \r\nnoequals\r\nFont=Tahoma;20;0\r\nAlign=\r\n"));
    struct Case {
        QString name, expected;
    };
    const Case cases[] = {
        {"Ramka", "Standard:a;1"},
        {"RAMKA", "Standard:a;1"},   // letter case ignored
        {"Cien", "first"},           // the first matching line wins
        {"Efekt", ""},               // the name is not trimmed
        {" Efekt", "x"},
        {"Maska", " spaced "},       // nor is the value
        {"noequals", ""},
        {"Font", "Tahoma;20;0"},     // only the first "=" separates
        {"Align", ""},
        {"Absent", ""},
    };
    // A missing name, a line without "=" and a line with nothing after "=" give the same empty
    // value, so value() alone cannot tell them apart; contains() or indexOfName() can.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(p.value(c.name), c.expected);
    }
    // Indexes count lines from 0: "Ramka" is 0, "cien" is 1 and "Cien" is 2, so the first match is
    // 1.
    EXPECT_EQ(p.indexOfName("CIEN"), 1);
    EXPECT_EQ(p.indexOfName("Absent"), -1);
    EXPECT_TRUE(p.contains("align")) << "a line with an empty value is still a line";
}

TEST(ParamsText, Writing)
{
    struct Case {
        const char *name;
        QString before;
        QString key, value;
        QString after;
    };
    // A rewrite also replaces the name with the caller's spelling: setting KADR over
    // "Kadr=1;2;3;4" leaves "KADR=5;6;7;8". Only the first match is touched, so a later duplicate
    // keeps its value.
    const Case cases[] = {
        {"absent key appends a line", "A=1\r\n", "B", "2", "A=1\r\nB=2\r\n"},
        {"present key is rewritten in place", "A=1\r\nB=2\r\nC=3\r\n", "B", "20", "A=1\r\nB=20\r\nC=3\r\n"},
        {"keys differing in letter case address the same line", "Kadr=1;2;3;4\r\n", "KADR", "5;6;7;8",
         "KADR=5;6;7;8\r\n"},
        {"the first of two matching lines is rewritten", "C=1\r\nc=2\r\n", "C", "9", "C=9\r\nc=2\r\n"},
        {"empty value deletes the line", "A=1\r\nB=2\r\nC=3\r\n", "b", "", "A=1\r\nC=3\r\n"},
        {"empty value of an absent key changes nothing", "A=1\r\n", "Z", "", "A=1\r\n"},
        {"a blank value is a value", "A=1\r\n", "B", " ", "A=1\r\nB= \r\n"},
        {"first line into an empty text", "", "Cien", "00000099;10;10;10", "Cien=00000099;10;10;10\r\n"},
        {"removing the last key leaves the empty text", "Cien=NoShadow\r\n", "Cien", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ParamsText p(c.before);
        p.setValue(c.key, c.value);
        EXPECT_EQ(p.text(), c.after);
    }
}

TEST(ParamsText, NeverStoresANameWithAnEmptyValue)
{
    ParamsText p;
    p.setValue("Ramka", "x");
    p.setValue("Maska", "y");
    // The deletion finds the line through another letter case, and the empty write to the absent
    // "Efekt" must not leave a bare "Efekt=" line.
    p.setValue("ramka", "");
    p.setValue("Efekt", "");
    EXPECT_EQ(p.lines(), QStringList({"Maska=y"}));
    EXPECT_EQ(p.value("Ramka"), QString());
    EXPECT_FALSE(p.contains("Ramka"));
}

TEST(ParamsText, RefusesTextsOverTheColumnLength)
{
    // 1022 characters of line plus its CR LF is exactly the limit.
    const QString fits = QStringLiteral("K=") + QString(1020, u'a');
    ParamsText p;
    // "K=" is 2 characters, the value 1020 and the line end 2, which makes 1024.
    p.setValue("K", QString(1020, u'a'));
    EXPECT_EQ(p.textLength(), 1024);
    EXPECT_EQ(p.text().size(), 1024);
    EXPECT_EQ(p.lines(), QStringList({fits}));

    // One more character anywhere is refused and changes nothing.
    EXPECT_THROW(p.setValue("K", QString(1021, u'a')), ParamsTextError);
    // The text is already full, so even a five-character line, "L=1" with its CR LF, does not fit.
    EXPECT_THROW(p.setValue("L", "1"), ParamsTextError);
    EXPECT_EQ(p.lines(), QStringList({fits}));
    // Shrinking or removing is always possible.
    EXPECT_NO_THROW(p.setValue("K", "short"));
    EXPECT_EQ(p.text(), "K=short\r\n");

    // The constructor keeps the same limit: 1023 + 2 = 1025 is refused, 1022 + 2 = 1024 is
    // accepted.
    EXPECT_THROW(ParamsText(QString(1023, u'x') + "\r\n"), ParamsTextError);
    EXPECT_NO_THROW(ParamsText(QString(1022, u'x') + "\r\n"));
    ParamsText q(QStringLiteral("A=1\r\n"));
    EXPECT_THROW(q.setLines({QString(1023, u'x')}), ParamsTextError);
    EXPECT_EQ(q.text(), "A=1\r\n");
}

TEST(ParamsText, RefusesNamesAndValuesThatWouldBecomeOtherLines)
{
    ParamsText p(QStringLiteral("Ramka=/frames/a.png\r\n"));
    const ParamsText before = p;
    // Stored as it stands, this value would read back as two lines and bring in a Cien setting
    // that nobody set.
    EXPECT_THROW(p.setValue("Ramka", "/frames/x\nCien=00000099;10;10;10"), ParamsTextError);
    EXPECT_THROW(p.setValue("Ramka", "a\rb"), ParamsTextError);
    // An empty name, or one holding "=" or a line break, could not be found again under the same
    // name after parsing.
    EXPECT_THROW(p.setValue("", "x"), ParamsTextError);
    EXPECT_THROW(p.setValue("A=B", "x"), ParamsTextError);
    EXPECT_THROW(p.setValue("A\nB", "x"), ParamsTextError);
    EXPECT_EQ(p, before);
    // "=" inside a value is fine: only the first one separates.
    p.setValue("Ramka", "Standard:a=b;1");
    EXPECT_EQ(p.value("Ramka"), "Standard:a=b;1");
}
