// The album wizard's plain rules: step enabling, keyboard moves in thumbnail lists, the default
// page count, the product parameters and the price grid with its total.
#include "document/settings_file.h"
#include "tests/support/test_env.h"
#include "wizard/price_grid.h"
#include "wizard/wizard_layout.h"
#include "wizard/product_catalogue.h"
#include "wizard/wizard_rules.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace zv;
using namespace zv::wizard;

namespace {

// The number of characters counts too: "1111" stands for a wizard of four steps and does not equal
// the first four of five.
QList<bool> bits(const char *pattern)
{
    QList<bool> out;
    for (const char *p = pattern; *p; ++p)
        out << (*p == '1');
    return out;
}

} // namespace

TEST(WizardRules, StepsAndButtonsFollowTheCurrentStepAndWhetherThePageLetsTheUserAdvance)
{
    struct Row {
        const char *what;
        WizardButtonInputs in;
        const char *steps;
        bool back, next, cancel;
    };
    // After the page come the current step and the number of steps. Steps are enabled up to the
    // current one, plus the next if the page lets the user go on: step 2 of 5 gives 11100, and
    // step 4 with a red match stays at 11110. Of the three flags the first decides on the product
    // page but not on the scenario page, the second blocks the photos page but not the options
    // page, and the last one, when false, turns everything off.
    const Row rows[] = {
        {"product page without product", {WizardPage::Product, 1, 5, false, false, true}, "10000", false, false, true},
        {"product page with product", {WizardPage::Product, 1, 5, true, false, true}, "11000", false, true, true},
        {"options page", {WizardPage::Options, 2, 5, true, false, true}, "11100", true, true, true},
        {"back on step 2 from step 4: step 3 stays reachable", {WizardPage::Options, 2, 5, true, true, true}, "11100",
         true, true, true},
        {"scenario page", {WizardPage::Scenario, 3, 5, false, false, true}, "11110", true, true, true},
        {"photos page, match red", {WizardPage::Photos, 4, 5, true, true, true}, "11110", true, false, true},
        {"photos page, match fine", {WizardPage::Photos, 4, 5, true, false, true}, "11111", true, true, true},
        {"last step", {WizardPage::Generator, 5, 5, true, false, true}, "11111", true, false, true},
        {"photo step skipped: generator is step 4 of 4", {WizardPage::Generator, 4, 4, true, false, true}, "1111",
         true, false, true},
        {"a longer operation runs", {WizardPage::Options, 2, 5, true, false, false}, "00000", false, false, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const WizardButtons b = UpdateWizardButtons(r.in);
        EXPECT_EQ(b.steps, bits(r.steps));
        EXPECT_EQ(b.back, r.back);
        EXPECT_EQ(b.next, r.next);
        EXPECT_EQ(b.cancel, r.cancel);
    }
}

TEST(WizardRules, KeyMovesInAThumbnailListLandOnTheFarthestPanelWithinReachInTheColumn)
{
    // Three columns of panels 100 x 50 with a margin of 3: rows 56 pixels apart; seven panels,
    // so the last row holds only the first column.
    QList<QRect> panels;
    // Panels 0 to 2 form the first row, 3 to 5 the second, and 6 stands alone at x = 3, y = 115.
    for (int i = 0; i < 7; ++i)
        panels << QRect(3 + (i % 3) * 106, 3 + (i / 3) * 56, 100, 50);
    // A row takes 50 + 2 x 3 = 56 pixels, so 130 pixels show two whole rows and the rest of 18
    // does not count.
    EXPECT_EQ(ThumbPageRows(130, 50, 3), 2);
    EXPECT_EQ(ThumbPageRows(0, 50, 3), 0);

    struct Row {
        const char *what;
        int from;
        ThumbKey key;
        int pageRows;
        int expected;
    };
    // Page down with two visible rows reaches three rows further. From panel 0 that is past the
    // end, so the farthest panel of the column is taken, 6; from panel 1 it is 4. Page up reaches
    // two rows, from 6 to 0. Home and End leave the column, and -1 means that the focus stays.
    const Row rows[] = {
        {"down", 0, ThumbKey::Down, 2, 3},
        {"up", 4, ThumbKey::Up, 2, 1},
        {"up from the first row stays", 1, ThumbKey::Up, 2, -1},
        {"down into a column without a panel stays", 4, ThumbKey::Down, 2, -1},
        {"page down from the top goes as far as there are rows", 0, ThumbKey::PageDown, 2, 6},
        {"page down in the second column lands on its last panel", 1, ThumbKey::PageDown, 2, 4},
        {"page down on the last row stays", 6, ThumbKey::PageDown, 2, -1},
        {"page up", 6, ThumbKey::PageUp, 2, 0},
        {"page up by one row", 6, ThumbKey::PageUp, 1, 3},
        {"home", 5, ThumbKey::Home, 2, 0},
        {"end", 1, ThumbKey::End, 2, 6},
        {"another key", 1, ThumbKey::Other, 2, -1},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(MoveThumbFocus(panels, r.from, r.key, r.pageRows, 3), r.expected);
    }
    // The two directions differ by one row: down goes the visible rows plus one, up just the
    // visible rows.
    EXPECT_EQ(ThumbRowDelta(ThumbKey::PageDown, 4), 5);
    EXPECT_EQ(ThumbRowDelta(ThumbKey::PageUp, 4), -4);
    EXPECT_EQ(MoveThumbFocus({}, 0, ThumbKey::Home, 2, 3), -1);
}

TEST(WizardRules, DefaultPageCountPicksTheSmallestTheMiddleOrTheLargestStep)
{
    struct Row {
        const char *param;
        int steps;
        int expected;
    };
    // Positions count from 1. The middle is half the number of steps rounded down, 11 / 2 = 5, but
    // at least 1, so a single step gives 1 and not 0. Empty or unreadable text counts as the
    // middle, a number above 2 as the largest, and even without steps the position is 1.
    const Row rows[] = {
        {"0", 11, 1}, {"1", 11, 5}, {"", 11, 5}, {"x", 11, 5}, {"2", 11, 11}, {"7", 11, 11},
        {"1", 1, 1}, {"1", 2, 1}, {"0", 0, 1},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.param) + " of " + std::to_string(r.steps));
        EXPECT_EQ(DefaultPageCountPosition(QString::fromLatin1(r.param), r.steps), r.expected);
    }
}

TEST(WizardRules, ProductParametersTakeTheirDefaultsAndTheMaterialIdsAreParsedIntoIntegers)
{
    const ProductParams none = ReadProductParams(QString());
    EXPECT_EQ(none, ProductParams());
    EXPECT_FALSE(none.HasCover);

    const ProductParams p = ReadProductParams(QStringLiteral(
        "[Rozkladowka]\nKalendarz=2\nPodwojna=1\nZszywka=1\nDefBgColor= EEEEEE \n[Okladka]\nRodzaj=SKORA\n"
        "Materialy=2, 1,x,,3 OR 1=1,4\n[Cennik]\nUkryjCeny=1\n[Inne]\nALModel=SQ30"));
    EXPECT_EQ(p.CalendarKind, 2);
    EXPECT_TRUE(p.DoublePage);
    EXPECT_TRUE(p.Staple);
    EXPECT_TRUE(p.Indent); // on unless the product says otherwise
    EXPECT_EQ(p.DefBgColor, QStringLiteral("EEEEEE"));
    // The text gives no colour of its own for this field, so it follows the background colour,
    // already without its blanks.
    EXPECT_EQ(p.CovInsColor, QStringLiteral("EEEEEE"));
    EXPECT_TRUE(p.HasCover);
    EXPECT_EQ(p.CoverKind, QStringLiteral("SKORA"));
    EXPECT_TRUE(p.HidePrices);
    // The list is split at the commas and a piece counts only if all of it is a number: " 1" gives
    // 1, while "x", the empty piece and "3 OR 1=1" are dropped whole, so no 3 appears. The order
    // of the text is kept.
    EXPECT_EQ(p.Materials, (QList<int>{2, 1, 4}));
    EXPECT_EQ(p.ALModel, QStringLiteral("SQ30"));

    // Stapling and indentation only for double pages; booleans only for exactly "1".
    const ProductParams single = ReadProductParams(QStringLiteral("[Rozkladowka]\nPodwojna=yes\nZszywka=1\nWciecie=1"));
    EXPECT_FALSE(single.DoublePage);
    EXPECT_FALSE(single.Staple);
    EXPECT_FALSE(single.Indent);
}

TEST(WizardRules, PriceTotalChargesOncePerPageOrPerPageLessOne)
{
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    // Prices are whole numbers of ten-thousandths: 500000 is shown as 50.00.
    const QList<PriceStep> steps{{18, 500000}, {19, 520000}, {20, 540000}};
    const QList<ProductOption> options{
        {1, QStringLiteral("Lamination"), QStringLiteral("K"), {{QStringLiteral("Yes"), 15000}}},
        {2, QStringLiteral("Paper"), QStringLiteral("R"), {{QStringLiteral("Gloss"), 15000}}},
        {3, QStringLiteral("Box"), QStringLiteral("A"), {{QStringLiteral("Linen"), 15000}, {QStringLiteral("Big"), 12345678}}},
        {4, QStringLiteral("Empty"), QStringLiteral("A"), {}},
    };
    ProductParams params;
    params.HasCover = true;
    PriceGrid grid;
    grid.Build(steps, options, params, QStringLiteral("2"), QDate(2027, 1, 1), en, QStringLiteral("Pages"),
               QStringLiteral("Calendar"));
    // One row for the page count and one for each of the four options; no calendar row, as the
    // product has no calendar kind.
    ASSERT_EQ(grid.rows().size(), 5);
    EXPECT_EQ(grid.PageCount(), 20);
    // With the cover set, the sheets are the 20 pages plus one.
    EXPECT_EQ(grid.SheetCount(), 21);
    // An option without values keeps its row, so the row numbers still match the options, and it
    // adds nothing to the total.
    EXPECT_EQ(grid.rows()[4].value, QString());
    EXPECT_EQ(grid.rows()[4].price, QStringLiteral("0.00"));
    // 54.00 + 1.50 x 19 + 1.50 x 20 + 1.50
    EXPECT_EQ(grid.Total(), 540000 + 285000 + 300000 + 15000);
    EXPECT_EQ(grid.TotalText(), QStringLiteral("114.00"));

    // An option of 1,234.5678 is read back with its grouping: its full value counts.
    grid.Choose(3, 1);
    EXPECT_EQ(grid.rows()[3].price, QStringLiteral("1,234.57"));
    // The total is made from the price as shown: 12345678 is rounded to 1,234.57 and counts as
    // 12345700. Reading only up to the grouping comma would give 1.
    EXPECT_EQ(grid.Total(), 540000 + 285000 + 300000 + 12345700);

    // The page-count drop-down moves the slider; the slider the row.
    grid.Choose(0, 0);
    // Choices count from 0 and slider positions from 1, so the first choice is position 1.
    EXPECT_EQ(grid.position(), 1);
    EXPECT_EQ(grid.rows()[0].value, QStringLiteral("18"));
    EXPECT_EQ(grid.rows()[0].price, QStringLiteral("50.00"));
    EXPECT_EQ(grid.SheetCount(), 19);
    // A position past the end is held at the last of the three steps.
    grid.SetPosition(9);
    EXPECT_EQ(grid.PageCount(), 20);
    grid.Choose(1, 5); // out of range: nothing
    EXPECT_EQ(grid.rows()[1].value, QStringLiteral("Yes"));
}

TEST(WizardRules, HiddenPricesLeaveTheAlbumPriceOutAndTheOptionsIn)
{
    const QLocale de(QLocale::German, QLocale::Germany);
    ProductParams params;
    params.HidePrices = true;
    params.CalendarKind = 1;
    PriceGrid grid;
    grid.Build({{10, 399000}, {11, 424000}}, {{1, QStringLiteral("Box"), QStringLiteral("A"), {{QStringLiteral("Linen"), 12000000}}}},
               params, QStringLiteral("1"), QDate(2027, 1, 1), de, QStringLiteral("Pages"), QStringLiteral("Calendar"));
    // The calendar row stands between the page count and the options, so it moves the options down
    // by one.
    ASSERT_EQ(grid.rows().size(), 3);
    EXPECT_EQ(grid.position(), 1);
    EXPECT_EQ(grid.rows()[0].price, QString());
    EXPECT_EQ(grid.rows()[0].type, QString());
    EXPECT_EQ(grid.rows()[1].kind, PriceGridRow::Kind::Calendar);
    // The date has its day first and hyphens, not the points of the German locale, which does
    // shape the prices below.
    EXPECT_EQ(grid.rows()[1].value, QStringLiteral("01-01-2027"));
    EXPECT_EQ(grid.rows()[2].price, QStringLiteral("1.200,00"));
    // The album price is missing from the total too, not just from its row: 12000000 for the box
    // is all that counts.
    EXPECT_EQ(grid.TotalText(), QStringLiteral("1.200,00"));
    grid.SetCalendarStart(QDate(2027, 3, 1));
    EXPECT_EQ(grid.rows()[1].value, QStringLiteral("01-03-2027"));
}

TEST(WizardRules, CalendarsStartInJanuaryOfThisYearOrFromAprilOfTheNext)
{
    // The two days lie on either side of the change: the last of March still gives the current
    // year.
    EXPECT_EQ(DefaultCalendarStart(QDate(2026, 3, 31)), QDate(2026, 1, 1));
    EXPECT_EQ(DefaultCalendarStart(QDate(2026, 4, 1)), QDate(2027, 1, 1));
}

// The result is cut to whole pixels: 210.2 becomes 210. With the material box it is (156 + 80 +
// 190) x 1.1 = 468.6 and (700 - 468.6 - 20) / 2 = 105.7, so 105. In the last case the box needs
// 583 of 300 pixels, and both margins stop at 0.
TEST(WizardRules, OptionsBoxIsCentredByTheHeightItsRowsNeed)
{
    // 1300 wide: 200 each side; 6 rows of 26 + 80 = 236, x 1.1 = 259.6: (700 - 259.6 - 20) / 2.
    EXPECT_EQ(CenterOptionsBox(1300, 700, 26, 6, 0), (OptionsBoxMargins{200, 210}));
    // With a material box of 180 (and its margin) the box needs more.
    EXPECT_EQ(CenterOptionsBox(1300, 700, 26, 6, 190), (OptionsBoxMargins{200, 105}));
    // Never negative.
    EXPECT_EQ(CenterOptionsBox(800, 300, 26, 10, 190), (OptionsBoxMargins{0, 0}));
}

TEST(WizardRules, WindowLayoutIsKeptInItsSectionOfTheSettingsFile)
{
    const QString path = test::newTempFolder(QStringLiteral("layout")) + QStringLiteral("settings.ini");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[FormWizard]\r\nPanelScenariosSize=310\r\nFilesThumbSize=big\r\n");
    }
    doc::SettingsFile file(path);
    const WizardLayout read = ReadWizardLayout(file);
    // The first size comes from the file. The second has no key there and the third holds a word
    // instead of a number, so both take their defaults, 240 and 100.
    EXPECT_EQ(read, (WizardLayout{310, 240, 100}));
    WriteWizardLayout(file, WizardLayout{300, 250, 120});
    // A new settings object reads the file again, so this shows that the values were written out
    // and not just kept in memory.
    EXPECT_EQ(ReadWizardLayout(doc::SettingsFile(path)), (WizardLayout{300, 250, 120}));
}
