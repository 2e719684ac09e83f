#include "calendar/math_script.h"
#include "calendar/swieta.h"
#include "document/codecs.h"
#include "tests/calendar/calendar_fixture.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::cal;

namespace {

QString eval(const QString &expression)
{
    return TMathScript::EvalExpression(expression, {});
}

QStringList run(const QStringList &script)
{
    QStringList out;
    TMathScript::RunScript(script, out);
    return out;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(MathScript, TokensSplitAtTheEightCharactersAndAreTrimmed)
{
    EXPECT_EQ(TMathScript::TokeniseExpression(QStringLiteral(" 2*(x + 4) ,'a b'")),
              (QStringList{"2", "*", "(", "x", "+", "4", ")", ",", "'a b'"}));
    EXPECT_EQ(TMathScript::TokeniseExpression(QStringLiteral("   ")), QStringList());
}

TEST(MathScript, IntegersAreTextsThatWriteBackTheSame)
{
    struct Row { const char *text; bool integer; };
    const Row rows[] = {{"-5", true}, {"0", true}, {"2147483647", true}, {"-2147483648", true},
                        {"007", false}, {"+5", false}, {"2147483648", false}, {"-0", false},
                        {" 5", false}, {"5x", false}, {"", false}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(TMathScript::IsInteger(QString::fromLatin1(r.text)), r.integer);
    }
}

TEST(MathScript, OperatorsAndTheirPrecedence)
{
    struct Row { const char *expression; const char *value; };
    const Row rows[] = {
        {"6 * 7", "42"},
        {"7 / 2", "3"},
        {"-7 / 2", "-3"},          // truncated toward zero
        {"7 % 3", "1"},
        {"-7 % 3", "-1"},          // the sign of the left operand
        {"7 % -3", "1"},
        {"2 + 3", "5"},
        {"2 - 3", "-1"},
        {"1 + 2 * 3", "7"},
        {"2 * (3 + 4)", "14"},
        {"((5))", "5"},
        {"8 / 4 * 2", "1"},        // "*" binds before "/"
        {"7 % 4 * 2", "7"},        // and before "%"
        {"9 % 4 / 2", "1"},        // "/" before "%": 9 % 2
        {"10 - 3 - 2", "5"},       // equal operators from the left
        {"2 - 3 + 4", "3"},
        {"10 - 2 * 3", "4"},       // a - b * c as a + (-b) * c
        {"2 - 3 * 4 - 5", "-15"},
        {"-3 + 5", "2"},
        {"- - 3", "3"},
        {"+4", "4"},
        {"(+4) * 2", "8"},
        {"3 * -2", "-6"},
        {"(1 + 2) * (3 + 4)", "21"},
        {"abc + 1", "Error"},      // no such variable: never reduces
        {"5 5", "Error"},
        {"abc", "Error"},
        {"", ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.expression);
        EXPECT_EQ(eval(QString::fromLatin1(r.expression)), QString::fromLatin1(r.value));
    }
}

// INT_MIN cannot be written (a "-" is a token of its own): it comes from a variable.
const QStringList kIntMin{QStringLiteral("m=-2147483648")};

TEST(MathScript, ArithmeticWrapsAt32Bits)
{
    EXPECT_EQ(eval(QStringLiteral("2147483647 + 1")), QStringLiteral("-2147483648"));
    EXPECT_EQ(eval(QStringLiteral("0 - 2147483647 - 2")), QStringLiteral("2147483647"));
    EXPECT_EQ(eval(QStringLiteral("65536 * 65536")), QStringLiteral("0"));
    EXPECT_EQ(eval(QStringLiteral("65537 * 65537")), QStringLiteral("131073"));
    EXPECT_EQ(TMathScript::EvalExpression(QStringLiteral("m / 2"), kIntMin), QStringLiteral("-1073741824"));
    EXPECT_EQ(TMathScript::EvalExpression(QStringLiteral("m - 1"), kIntMin), QStringLiteral("2147483647"));
    EXPECT_EQ(TMathScript::EvalExpression(QStringLiteral("m * -1"), kIntMin), QStringLiteral("-2147483648"));
    EXPECT_EQ(eval(QStringLiteral("-2147483648 / 2")), QStringLiteral("Error")); // 2147483648 is no integer
}

TEST(MathScript, TrappingCasesEndTheRunLikeADivisionByZero)
{
    const char *cases[] = {"5 / 0", "5 % (3 - 3)", "m / -1", "m % -1", "-m", "1 - m * 1",
                           "- (0 - 2147483647 - 1)"};
    for (const char *c : cases) {
        SCOPED_TRACE(c);
        EXPECT_THROW(TMathScript::EvalExpression(QString::fromLatin1(c), kIntMin), ScriptError);
        const QStringList script{QStringLiteral("m = 0 - 2147483647 - 1"), QStringLiteral("return = 1"),
                                 QStringLiteral("x = ") + QString::fromLatin1(c), QStringLiteral("return = 2")};
        EXPECT_EQ(run(script), QStringList{"1"});
        const QStringList work = TMathScript::RunScriptWorkList(script);
        ASSERT_FALSE(work.isEmpty());
        EXPECT_TRUE(work.back().startsWith(QStringLiteral("Error: ")));
    }
}

TEST(MathScript, DateFunctions)
{
    const QStringList work{QStringLiteral("d=2016-03-21")};
    EXPECT_EQ(TMathScript::EvalExpression(QStringLiteral("date(2016, 3, 21)"), {}), QStringLiteral("2016-03-21"));
    EXPECT_EQ(TMathScript::EvalExpression(QStringLiteral("incday(d, -1)"), work), QStringLiteral("2016-03-20"));
    EXPECT_EQ(TMathScript::EvalExpression(QStringLiteral("incday(d, 11)"), work), QStringLiteral("2016-04-01"));
    EXPECT_EQ(TMathScript::EvalExpression(QStringLiteral("INCDAY(d, 0)"), work), QStringLiteral("2016-03-21"));
    EXPECT_EQ(TMathScript::EvalExpression(QStringLiteral("formatdate(d, 'mm.dd', '', '=Spring')"), work),
              QStringLiteral("03.21=Spring"));
    EXPECT_EQ(TMathScript::EvalExpression(QStringLiteral("formatdate(d, 'd.m.yy', ' a ', ' ')"), work),
              QStringLiteral("a 21.3.16"));
    for (const char *bad : {"date(2015, 2, 29)", "date(2015, x, 1)", "date(2015, 2)", "incday(x, 1)",
                            "incday(d, a)", "formatdate(2016-3-1, 'mm', '', '')"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(TMathScript::EvalExpression(QString::fromLatin1(bad), work).startsWith(QStringLiteral("Error: ")));
    }
}

TEST(MathScript, DatePatterns)
{
    const QDate d(2009, 7, 4);
    EXPECT_EQ(FormatScriptDate(d, QStringLiteral("mm.dd")), QStringLiteral("07.04"));
    EXPECT_EQ(FormatScriptDate(d, QStringLiteral("yyyy-m-d")), QStringLiteral("2009-7-4"));
    EXPECT_EQ(FormatScriptDate(d, QStringLiteral("\"mm\"'dd'yy")), QStringLiteral("mmdd09"));
    EXPECT_EQ(FormatScriptDate(d, QStringLiteral("[DD/MM]")), QStringLiteral("[04/07]"));
}

TEST(MathScript, ScriptLines)
{
    const QStringList script{
        QStringLiteral("x = 2 * (3 + 4)"),
        QStringLiteral("return = x - 20"),
        QStringLiteral("y = 1 // a trailing comment hides the whole line"),
        QStringLiteral("return = y"),
        QStringLiteral("[section]"),
        QStringLiteral("X = 5"),
        QStringLiteral("return = x"),
        QStringLiteral("  RETURN   =   x + 1  "),
        QStringLiteral("no assignment here"),
        QStringLiteral(""),
        QStringLiteral("= 7"),
        QStringLiteral("return = abc + 1"),
        QStringLiteral("return = date(2015, 2, 30)"),
    };
    const QStringList out = run(script);
    ASSERT_EQ(out.size(), 6);
    EXPECT_EQ(out[0], QStringLiteral("-6"));
    EXPECT_EQ(out[1], QStringLiteral("Error"));   // y was never assigned
    EXPECT_EQ(out[2], QStringLiteral("5"));       // X and x are one variable
    EXPECT_EQ(out[3], QStringLiteral("6"));
    EXPECT_EQ(out[4], QStringLiteral("Error"));
    EXPECT_TRUE(out[5].startsWith(QStringLiteral("Error: ")));

    const QStringList work = TMathScript::RunScriptWorkList(script);
    EXPECT_TRUE(work.contains(QStringLiteral("Error: 'no assignment here' ???")));
    EXPECT_TRUE(work.contains(QStringLiteral("Error: '=7' ???")));
    EXPECT_EQ(work.indexOf(QStringLiteral("X=5")), 0); // overwritten in its place
}

TEST(MathScript, AnEmptyValueRemovesTheVariable)
{
    const QStringList out = run({QStringLiteral("x = 3"), QStringLiteral("x = formatdate(2016-01-01, '', '', '')"),
                                 QStringLiteral("return = x + 1")});
    EXPECT_EQ(out, QStringList{"Error"});
}

TEST(MathScript, YearSubstitutedDatesAndTheHolidayLine)
{
    QStringList script{QStringLiteral("d = date(<year>, 3, 21)"), QStringLiteral("e = incday(d, -1)"),
                       QStringLiteral("return = formatdate(e, 'mm.dd', '', '=First day')"),
                       QStringLiteral("return = <year> + <year>")};
    for (QString &line : script)
        line.replace(QStringLiteral("<year>"), QStringLiteral("2016"));
    EXPECT_EQ(run(script), (QStringList{"03.20=First day", "4032"}));
}

// The work list keeps its lines in order, and a name finds the first line that carries it,
// whatever kind of line that is, with letter case folded as names are compared.
TEST(MathScript, ANameFindsTheFirstLineThatCarriesIt)
{
    const QStringList script{
        QStringLiteral("d = date(2016, 3, 20)"),
        QStringLiteral("a = 1"),
        QStringLiteral("b = 2"),
        QStringLiteral("c = 3"),
        QStringLiteral("b = formatdate(d, '', '', '')"), // removed ...
        QStringLiteral("a = 10"),                        // overwritten in its place
        QStringLiteral("b = a + c"),                     // ... and added again at the end
        QStringLiteral("return = formatdate(d, 'mm.dd', '', '=21')"),
        QStringLiteral("x = $03.20 + 1"),                // a returned line has a name too
        QStringLiteral("return = x"),
        QString::fromUtf16(u"\u212A = 7"),                // the Kelvin sign folds to k
        QStringLiteral("return = k * 2"),
        QString::fromUtf16(u"stra\u00DFe = 4"),
        QStringLiteral("return = STRASSE"),              // one letter is never two
        QString::fromUtf16(u"return = STRA\u1E9EE"),
    };
    EXPECT_EQ(TMathScript::RunScriptWorkList(script),
              (QStringList{"d=2016-03-20", "a=10", "c=3", "b=13", "$03.20=21", "x=22", "$22",
                           QString::fromUtf16(u"\u212A=7"), "$14", QString::fromUtf16(u"stra\u00DFe=4"), "$Error", "$4"}));
}

TEST(MathScript, ScriptsPastTheBoundsAreRefusedWhole)
{
    const auto sum = [](int ones, bool negative) {
        return QStringLiteral("x = ") + (negative ? QStringLiteral("- 1") : QStringLiteral("1")) +
               QStringLiteral(" + 1").repeated(ones - 1);
    };
    const auto filled = [](const QString &line, qsizetype chars) {
        QStringList script;
        for (qsizetype n = 0; n + line.size() + 1 <= chars; n += line.size() + 1)
            script << line;
        return script;
    };
    QStringList variables;
    for (int i = 0; i < 20000; ++i)
        variables << QStringLiteral("v%1 = %1").arg(i);
    variables << QStringLiteral("return = v0");
    QStringList exactly = filled(QStringLiteral("return = 1"), TMathScript::kMaxScriptChars);
    exactly << QStringLiteral("x").repeated(TMathScript::kMaxScriptChars - exactly.size() * 11 - 1);
    ASSERT_EQ(exactly.join(u'\n').size() + 1, TMathScript::kMaxScriptChars);

    struct Row {
        const char *what;
        QStringList script;
        qsizetype results; // -1: refused
    };
    // The small refusals come first, so that a run without the bounds fails at once rather than
    // working for minutes on the sizes below them.
    const Row rows[] = {
        {"256 tokens", {sum(128, true), QStringLiteral("return = x")}, 1},
        {"257 tokens", {sum(129, false), QStringLiteral("return = x")}, -1},
        {"exactly the longest script", exactly, exactly.size() - 1},
        {"one character more", QStringList(exactly) << QString(), -1},
        {"300,000 lines", filled(QStringLiteral("return = 1"), 300000 * 11), -1},
        {"one 400 KB expression", {sum(100000, false)}, -1},
        {"100,000 parentheses", {QStringLiteral("x = ") + QStringLiteral("(").repeated(50000) + u'1' +
                                 QStringLiteral(")").repeated(50000)}, -1},
        {"20,000 variables", variables, -1},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        QStringList out;
        const std::optional<QString> refusal = TMathScript::RunScript(r.script, out);
        if (r.results < 0) {
            ASSERT_TRUE(out.isEmpty());
            ASSERT_TRUE(refusal.has_value());
            const QStringList work = TMathScript::RunScriptWorkList(r.script);
            ASSERT_EQ(work.size(), 1);
            EXPECT_EQ(work.front(), QStringLiteral("Error: ") + *refusal);
        } else {
            EXPECT_FALSE(refusal.has_value());
            ASSERT_EQ(out.size(), r.results);
        }
    }
    QStringList out;
    TMathScript::RunScript({sum(128, true), QStringLiteral("return = x")}, out);
    EXPECT_EQ(out, QStringList{"126"});
}

// --- The holiday table -------------------------------------------------------------------------

TEST(Swieta, FixedBeforeMovableAndKeysMatchedWhole)
{
    const QString dir = test::newTempFolder(QStringLiteral("swieta")) + u'/';
    writeFile(dir + QStringLiteral("HolidaysConst.txt"), "01.01=New Year\r\n05.03=Fixed name\nno equals line\n05.03=Later\n");
    writeFile(dir + QStringLiteral("HolidaysMove.txt"),
              "d = date(<year>, 5, 3)\nreturn = formatdate(d, 'mm.dd', '', '=Movable')\n"
              "return = formatdate(d, 'mm.dd', '', '=Year <year> <year>')\ne = incday(d, 1)\n"
              "return = formatdate(e, 'mm.dd', '', '=Next')\n");
    const TSwieta table(dir, 2016);
    EXPECT_EQ(table.HolidayName(QStringLiteral("05.03")), QStringLiteral("Fixed name"));
    EXPECT_EQ(table.HolidayName(QStringLiteral("05.04")), QStringLiteral("Next"));
    EXPECT_EQ(table.HolidayName(QStringLiteral("05.0")), QString());
    EXPECT_EQ(table.HolidayName(QStringLiteral("no equals line")), QString());
    EXPECT_TRUE(table.lines().contains(QStringLiteral("05.03=Year 2016 2016")));
    EXPECT_EQ(table.lines().size(), 7);
}

TEST(Swieta, NoFilesGiveAnEmptyTable)
{
    const TSwieta table(test::newTempFolder(QStringLiteral("empty")) + u'/', 2016);
    EXPECT_TRUE(table.lines().isEmpty());
    EXPECT_EQ(table.HolidayName(QStringLiteral("01.01")), QString());
}

TEST(Swieta, FilesAreReadThroughTheSharedDecoder)
{
    const QString dir = test::newTempFolder(QStringLiteral("codepage")) + u'/';
    // "Boże Narodzenie" in Windows-1250 (z with dot above is 0xBF there).
    writeFile(dir + QStringLiteral("HolidaysConst.txt"), QByteArray("12.25=Bo\xbf" "e\n"));
    EXPECT_EQ(TSwieta(dir, 2020).HolidayName(QStringLiteral("12.25")), QString::fromUtf8("Bo\xc5\xbc" "e"));
    writeFile(dir + QStringLiteral("HolidaysConst.txt"), QByteArray("\xef\xbb\xbf" "12.25=Bo\xc5\xbc" "e\n"));
    EXPECT_EQ(TSwieta(dir, 2020).lines().front(), QString::fromUtf8("12.25=Bo\xc5\xbc" "e"));
    QByteArray utf16("\xff\xfe", 2);
    for (const QChar c : QStringLiteral("01.02=X"))
        utf16.append(char(c.unicode())).append('\0');
    writeFile(dir + QStringLiteral("HolidaysConst.txt"), utf16);
    EXPECT_EQ(TSwieta(dir, 2020).lines(), QStringList{"01.02=X"});
}

// The demo edition's holiday files: Easter and the days counted from it over many years.
TEST(Swieta, DemoMovableHolidaysGolden)
{
    const QString lang = test::sourceDir() + QStringLiteral("/data/program/Lang/");
    struct Row { int year; const char *easter, *monday, *friday, *ascension, *whitsun, *corpus; };
    const Row rows[] = {
        {2000, "04.23", "04.24", "04.21", "06.01", "06.11", "06.22"},
        {2014, "04.20", "04.21", "04.18", "05.29", "06.08", "06.19"},
        {2015, "04.05", "04.06", "04.03", "05.14", "05.24", "06.04"},
        {2016, "03.27", "03.28", "03.25", "05.05", "05.15", "05.26"},
        {2018, "04.01", "04.02", "03.30", "05.10", "05.20", "05.31"},
        {2019, "04.21", "04.22", "04.19", "05.30", "06.09", "06.20"},
        {2024, "03.31", "04.01", "03.29", "05.09", "05.19", "05.30"},
        {2025, "04.20", "04.21", "04.18", "05.29", "06.08", "06.19"},
        {2026, "04.05", "04.06", "04.03", "05.14", "05.24", "06.04"},
        {2038, "04.25", "04.26", "04.23", "06.03", "06.13", "06.24"},
        {2285, "03.22", "03.23", "03.20", "04.30", "05.10", "05.21"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.year);
        const TSwieta t(lang, r.year);
        EXPECT_EQ(t.HolidayName(QLatin1String(r.easter)), QStringLiteral("Easter Sunday"));
        EXPECT_EQ(t.HolidayName(QLatin1String(r.monday)), QStringLiteral("Easter Monday"));
        EXPECT_EQ(t.HolidayName(QLatin1String(r.friday)), QStringLiteral("Good Friday"));
        EXPECT_EQ(t.HolidayName(QLatin1String(r.ascension)), QStringLiteral("Ascension Day"));
        EXPECT_EQ(t.HolidayName(QLatin1String(r.whitsun)), QStringLiteral("Whit Sunday"));
        EXPECT_EQ(t.HolidayName(QLatin1String(r.corpus)), QStringLiteral("Corpus Christi"));
        EXPECT_EQ(t.HolidayName(QStringLiteral("12.25")), QStringLiteral("Christmas Day"));
        EXPECT_EQ(t.lines().size(), 10 + 7); // every movable line came out, no error among them
    }
}

TEST(Swieta, AYearsScriptRunsOnceAndAnEditedScriptRunsAgain)
{
    const QString dir = test::newTempFolder(QStringLiteral("once")) + u'/';
    // A text of its own, so that no other test's run of it is kept.
    const QByteArray script = "d = date(<year>, 5, 3)\nreturn = formatdate(d, 'mm.dd', '', '=Once " +
                              QUuid::createUuid().toByteArray() + "')\n";
    writeFile(dir + QStringLiteral("HolidaysMove.txt"), script);
    const int before = TSwieta::ScriptRunCount();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(TSwieta(dir, 2016).HolidayName(QStringLiteral("05.03")).startsWith(QStringLiteral("Once ")));
    EXPECT_EQ(TSwieta::ScriptRunCount(), before + 1);
    TSwieta(dir, 2017);
    TSwieta(dir, 2016);
    EXPECT_EQ(TSwieta::ScriptRunCount(), before + 2);
    writeFile(dir + QStringLiteral("HolidaysMove.txt"), script + "return = formatdate(d, 'mm.dd', '', '=Edited')\n");
    const TSwieta edited(dir, 2016);
    EXPECT_EQ(TSwieta::ScriptRunCount(), before + 3);
    EXPECT_EQ(edited.lines().size(), 2);
    EXPECT_EQ(edited.lines().back(), QStringLiteral("05.03=Edited"));
}

TEST(Swieta, ARefusedScriptIsLoggedOnceAndTheFixedHolidaysStay)
{
    const QString dir = test::newTempFolder(QStringLiteral("refused")) + u'/';
    writeFile(dir + QStringLiteral("HolidaysConst.txt"), "01.01=New Year\n");
    writeFile(dir + QStringLiteral("HolidaysMove.txt"),
              "d = date(<year>, 5, 3)\nreturn = formatdate(d, 'mm.dd', '', '=Movable')\nx = 1" +
                  QByteArray(" + 1").repeated(200) + "\n");
    test::CalendarLog log;
    for (int i = 0; i < 3; ++i) {
        const TSwieta table(dir, 2016);
        EXPECT_EQ(table.lines(), QStringList{"01.01=New Year"});
    }
    EXPECT_EQ(log.count(QStringLiteral("USW.TS.1")), 1);
    EXPECT_TRUE(log.text().contains(QStringLiteral("more than 256 tokens")));
}
