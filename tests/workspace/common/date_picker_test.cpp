/*
 * Opens the date picker window, drives it with simulated mouse clicks and keys, and checks what it
 * shows and reports back. Each test calls ShowDatePicker with a start date of its own, waits until
 * the window is exposed, and then reads the outcome from the callback, the picker's model, or its
 * labels and grid.
 */
#include "workspace/common/date_picker.h"

#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

using namespace zv::ws;

namespace {
// visualRect answers in coordinates of the grid's viewport, so a click at this point has to be
// sent to viewport() and not to the grid itself.
QPoint cellCentre(QTableWidget *grid, int row, int column)
{
    return grid->visualRect(grid->model()->index(row, column)).center();
}
} // namespace

TEST(DatePickerWindow, ReleasingOnAGreyDayClosesAndCallsBackOnce)
{
    TForm_Calendar picker;
    QList<QDate> accepted;
    picker.ShowDatePicker(QRect(50, 50, 0, 0), nullptr, QDate(2026, 12, 31), [&](const QDate &d) { accepted << d; });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    // December 2026 starts on a Tuesday, so the grid runs from 30 November; its last row holds
    // 4 to 10 January.
    QTest::mouseClick(picker.grid()->viewport(), Qt::LeftButton, {}, cellCentre(picker.grid(), 5, 5));
    ZV_WAIT_TRUE(!picker.isVisible(), 5000);
    ASSERT_EQ(accepted.size(), 1);
    // Row 5 begins on Monday 4 January; column 5, counted from 0, is five days later.
    EXPECT_EQ(accepted[0], QDate(2027, 1, 9));
}

TEST(DatePickerWindow, EscapeClosesWithoutACallback)
{
    TForm_Calendar picker;
    int calls = 0;
    picker.ShowDatePicker(QRect(50, 50, 0, 0), nullptr, QDate(2024, 2, 29), [&](const QDate &) { ++calls; });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QTest::keyClick(&picker, Qt::Key_Escape);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(calls, 0);
}

TEST(DatePickerWindow, ArrowIntoTheNextMonthShowsItAfterTheDelay)
{
    TForm_Calendar picker;
    picker.ShowDatePicker(QRect(50, 50, 0, 0), nullptr, QDate(2026, 12, 31), {});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QTest::keyClick(&picker, Qt::Key_Right);
    // The date moves at once from 31 December to 1 January while month 12 is still shown; the
    // shown month changes later, so it has to be waited for.
    EXPECT_EQ(picker.model().currentDate(), QDate(2027, 1, 1));
    EXPECT_EQ(picker.model().shownMonth(), 12);
    ZV_WAIT_TRUE((picker.model().shownMonth()) == (1), 5000);
    EXPECT_EQ(picker.label2()->text(), "2027");
    QTest::keyClick(&picker, Qt::Key_PageDown);
    EXPECT_EQ(picker.model().currentDate(), QDate(2027, 2, 1));
    QTest::keyClick(&picker, Qt::Key_Return);
    EXPECT_FALSE(picker.isVisible());
}

TEST(DatePickerWindow, TitleLabelsSwitchViews)
{
    TForm_Calendar picker;
    picker.ShowDatePicker(QRect(50, 50, 0, 0), nullptr, QDate(2013, 5, 10), {});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QTest::mouseClick(picker.label1(), Qt::LeftButton);
    EXPECT_EQ(picker.model().view(), zv::cal::DatePickerModel::View::Months);
    EXPECT_EQ(picker.grid()->rowCount(), 4);
    QTest::mouseClick(picker.label1(), Qt::LeftButton);
    // Nine years in three rows with the start year in the middle: 2013 - 4 to 2013 + 4.
    EXPECT_EQ(picker.label1()->text(), "2009 - 2017");
    EXPECT_EQ(picker.grid()->rowCount(), 3);
}
