#include "calendar/date_picker_model.h"

#include <gtest/gtest.h>

using namespace zv::cal;
using View = DatePickerModel::View;

namespace {
int indexOfValue(const DatePickerModel &m, int value)
{
    for (int i = 0; i < m.cells().size(); ++i)
        if (m.cells()[i].value == value)
            return i;
    return -1;
}
int indexOfDate(const DatePickerModel &m, const QDate &d)
{
    for (int i = 0; i < m.cells().size(); ++i)
        if (m.cells()[i].date == d)
            return i;
    return -1;
}
} // namespace

TEST(DatePicker, DaysViewStartsOnTheMondayOnOrBeforeTheFirst)
{
    struct Row {
        QDate open;
        QDate firstCell;
        int selected;
    };
    const Row rows[] = {
        {QDate(2024, 1, 17), QDate(2024, 1, 1), 16},   // January 2024 begins on a Monday
        {QDate(2023, 10, 1), QDate(2023, 9, 25), 6},   // October 2023 begins on a Sunday
        {QDate(2026, 12, 31), QDate(2026, 11, 30), 31},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.open.toString(Qt::ISODate).toStdString());
        DatePickerModel m;
        m.open(r.open);
        ASSERT_EQ(m.cells().size(), 42);
        EXPECT_EQ(m.cells()[0].date, r.firstCell);
        EXPECT_EQ(m.selectedIndex(), r.selected);
        EXPECT_EQ(m.cells()[m.selectedIndex()].date, r.open);
        EXPECT_EQ(m.cells()[0].otherMonth, r.firstCell.month() != r.open.month());
    }
}

TEST(DatePicker, MonthChoiceKeepsTheDayWithinTheMonth)
{
    for (const auto &[year, expected] : {std::pair{2023, 28}, std::pair{2024, 29}}) {
        DatePickerModel m;
        m.open(QDate(year, 1, 31));
        m.clickTitle1();
        ASSERT_EQ(m.view(), View::Months);
        m.selectCell(indexOfValue(m, 2));
        EXPECT_EQ(m.currentDate(), QDate(year, 2, expected));
        EXPECT_EQ(m.accept(), DatePickerModel::Outcome::None);
        EXPECT_EQ(m.view(), View::Days);
        EXPECT_EQ(m.shownMonth(), 2);
        EXPECT_EQ(m.cells()[m.selectedIndex()].date, QDate(year, 2, expected));
    }
}

TEST(DatePicker, YearChoiceTurnsTheLeapDayIntoThe28th)
{
    DatePickerModel m;
    m.open(QDate(2024, 2, 29));
    m.clickTitle2();
    ASSERT_EQ(m.view(), View::Years);
    EXPECT_EQ(m.title1(), "2020 - 2028");
    m.selectCell(indexOfValue(m, 2025));
    EXPECT_EQ(m.currentDate(), QDate(2025, 2, 28));
    m.accept();
    EXPECT_EQ(m.view(), View::Days); // entered from the days view
}

TEST(DatePicker, YearsViewReturnsToTheViewItWasEnteredFrom)
{
    DatePickerModel m;
    m.open(QDate(2013, 5, 10));
    m.clickTitle1();
    m.clickTitle1();
    ASSERT_EQ(m.view(), View::Years);
    EXPECT_EQ(m.title1(), "2009 - 2017");
    m.next();
    EXPECT_EQ(m.title1(), "2018 - 2026");
    EXPECT_EQ(m.currentDate(), QDate(2022, 5, 10));
    m.clickTitle1(); // does nothing in the years view
    EXPECT_EQ(m.view(), View::Years);
    m.accept();
    EXPECT_EQ(m.view(), View::Months);
}

TEST(DatePicker, PagingMovesByAMonthAYearOrNineYears)
{
    DatePickerModel m;
    m.open(QDate(2024, 3, 31));
    m.prior();
    EXPECT_EQ(m.currentDate(), QDate(2024, 2, 29));
    m.clickTitle1();
    m.next();
    EXPECT_EQ(m.currentDate(), QDate(2025, 2, 28));
    EXPECT_EQ(m.title1(), "2025");
}

TEST(DatePicker, SelectingADayOfAnotherMonthAsksForARefillAndAcceptCloses)
{
    DatePickerModel m;
    m.open(QDate(2026, 12, 31));
    const int grey = indexOfDate(m, QDate(2027, 1, 2));
    ASSERT_GE(grey, 0);
    m.selectCell(grey);
    EXPECT_TRUE(m.refillPending());
    EXPECT_EQ(m.shownMonth(), 12); // not yet: the pop-up refills after its delay
    EXPECT_EQ(m.accept(), DatePickerModel::Outcome::Closed);
    EXPECT_EQ(m.currentDate(), QDate(2027, 1, 2));
}

TEST(DatePicker, MovementKeysStopAtTheGridEdges)
{
    DatePickerModel m;
    m.open(QDate(2024, 1, 1)); // the top-left cell
    m.moveSelection(-1, 0);
    m.moveSelection(0, -1);
    EXPECT_EQ(m.selectedIndex(), 0);
    m.moveSelection(1, 1);
    EXPECT_EQ(m.currentDate(), QDate(2024, 1, 9));
}

TEST(DatePicker, PlacementStaysInsideTheWorkArea)
{
    const QRect work(0, 0, 1000, 800);
    const QSize size(191, 182);
    struct Row {
        QRect anchor;
        QPoint expected;
    };
    const Row rows[] = {
        {QRect(100, 100, 50, 20), QPoint(100, 120)},              // under the anchor
        {QRect(900, 100, 0, 0), QPoint(1000 - 191 - 2, 100)},     // moved left to 2 px inside
        {QRect(100, 700, 50, 20), QPoint(100, 700 - 182)},        // opens above near the bottom
        {QRect(950, 790, 0, 0), QPoint(1000 - 191 - 2, 790 - 182)},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.anchor.x());
        EXPECT_EQ(placeDatePicker(r.anchor, size, work), r.expected);
    }
}
