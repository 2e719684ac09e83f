/*
 * Holds the state of a date picker that shows days, months or years as a grid of cells around one
 * chosen date. Call open first: it sets the date and fills the day grid. The show methods rebuild
 * the cells from m_date and, for years, m_firstYear. Selecting a cell changes m_date but leaves
 * the grid alone; accept then steps from years or months back towards the days, where it reports
 * Closed. Title clicks lead the other way, and prior and next page by an amount that depends on
 * the view.
 */
#include "calendar/date_picker_model.h"

#include <QLocale>

namespace zv::cal {

namespace {
// The day is cut to the length of the target month, since QDate would be invalid otherwise: 29
// February 2024 moved to 2023 becomes 28 February.
QDate withYear(const QDate &d, int year)
{
    const int day = std::min(d.day(), QDate(year, d.month(), 1).daysInMonth());
    return QDate(year, d.month(), day);
}

QDate withMonth(const QDate &d, int month)
{
    const int day = std::min(d.day(), QDate(d.year(), month, 1).daysInMonth());
    return QDate(d.year(), month, day);
}
} // namespace

QDate addMonthsClamped(const QDate &date, int months)
{
    // QDate::addMonths already keeps the day within the new month.
    return date.addMonths(months);
}

// Opens below the anchor, left edges aligned, and keeps 2 pixels from the right and bottom edges.
// With a right edge of 1920, a 200 wide window at 1800 would pass 1918 and moves to 1718. A window
// too tall for the space below goes above the anchor instead of sliding over it.
QPoint placeDatePicker(const QRect &anchor, const QSize &window, const QRect &workArea)
{
    // QRect's right() and bottom() are one less than the edges; the rule speaks of edges.
    const int workRight = workArea.x() + workArea.width();
    const int workBottom = workArea.y() + workArea.height();
    int left = anchor.left();
    int top = anchor.top() + anchor.height();
    if (left + window.width() > workRight - 2)
        left = workRight - window.width() - 2;
    if (top + window.height() > workBottom - 2)
        top = anchor.top() - window.height();
    return {left, top};
}

// Monday comes first to match the columns that showDays fills.
QStringList DatePickerModel::weekdayShortNames()
{
    const QLocale locale;
    QStringList names;
    for (int d = 1; d <= 7; ++d) // Qt counts Monday as 1, Sunday as 7
        names << locale.dayName(d, QLocale::ShortFormat);
    return names;
}

void DatePickerModel::open(const QDate &start)
{
    m_date = start.isValid() ? start : QDate::currentDate();
    m_returnView = View::Days;
    showDays();
}

// Columns times rows must equal the number of cells the show methods create: 7 x 6 = 42 days, 3 x
// 4 = 12 months, 3 x 3 = 9 years. moveSelection computes its index from these.
int DatePickerModel::columns() const
{
    return m_view == View::Days ? 7 : 3;
}

int DatePickerModel::rows() const
{
    switch (m_view) {
    case View::Days:
        return 6;
    case View::Months:
        return 4;
    case View::Years:
        return 3;
    }
    return 0;
}

QString DatePickerModel::title1() const
{
    switch (m_view) {
    case View::Days:
        // Uses the shown month, not m_date, which may already lie in a neighbouring month while
        // the old grid is still up.
        return QLocale().standaloneMonthName(m_shownMonth, QLocale::LongFormat);
    case View::Months:
        return QString::number(m_date.year());
    case View::Years:
        return QStringLiteral("%1 - %2").arg(m_firstYear).arg(m_firstYear + 8);
    }
    return {};
}

QString DatePickerModel::title2() const
{
    return m_view == View::Days ? QString::number(m_shownYear) : QString();
}

void DatePickerModel::showDays()
{
    m_view = View::Days;
    m_refillPending = false;
    m_shownMonth = m_date.month();
    m_shownYear = m_date.year();
    const QDate first(m_shownYear, m_shownMonth, 1);
    // A month starting on a Wednesday (3) goes back 2 days. At most 6 leading days plus 31 make
    // 37, so 42 cells hold any month and m_date is among them.
    const QDate start = first.addDays(-(first.dayOfWeek() - 1)); // back to Monday
    m_cells.clear();
    m_selected = 0;
    for (int i = 0; i < 42; ++i) {
        const QDate d = start.addDays(i);
        Cell c;
        c.text = QString::number(d.day());
        c.date = d;
        c.otherMonth = d.month() != m_shownMonth;
        if (d == m_date)
            m_selected = i;
        m_cells << c;
    }
}

// Rebuilds the day grid around m_date without testing m_refillPending; the other views are left as
// they are.
void DatePickerModel::refillDays()
{
    if (m_view == View::Days)
        showDays();
}

void DatePickerModel::showMonths()
{
    m_view = View::Months;
    m_refillPending = false;
    const QLocale locale;
    m_cells.clear();
    for (int m = 1; m <= 12; ++m) {
        Cell c;
        c.text = locale.standaloneMonthName(m, QLocale::ShortFormat);
        c.value = m;
        m_cells << c;
    }
    m_selected = m_date.month() - 1;
}

// m_firstYear must be set before the call. If the year of m_date is outside the nine shown, the
// first cell is selected.
void DatePickerModel::showYears()
{
    m_view = View::Years;
    m_refillPending = false;
    m_cells.clear();
    m_selected = 0;
    for (int i = 0; i < 9; ++i) {
        Cell c;
        c.value = m_firstYear + i;
        c.text = QString::number(c.value);
        if (c.value == m_date.year())
            m_selected = i;
        m_cells << c;
    }
}

void DatePickerModel::selectCell(int index)
{
    if (index < 0 || index >= m_cells.size())
        return;
    m_selected = index;
    const Cell &c = m_cells[index];
    switch (m_view) {
    case View::Days:
        m_date = c.date;
        // A day of a neighbouring month only marks the grid as outdated. The cells stay in place,
        // so the index and c remain valid, until showDays runs.
        m_refillPending = c.date.month() != m_shownMonth || c.date.year() != m_shownYear;
        break;
    case View::Months:
        m_date = withMonth(m_date, c.value);
        break;
    case View::Years:
        m_date = withYear(m_date, c.text.toInt());
        break;
    }
}

void DatePickerModel::moveSelection(int dColumn, int dRow)
{
    const int col = selectedColumn() + dColumn;
    const int row = selectedRow() + dRow;
    // Column and row are checked separately so that a move stops at the edge. In the day grid,
    // column 7 would otherwise become the Monday of the next row.
    if (col < 0 || col >= columns() || row < 0 || row >= rows())
        return;
    selectCell(row * columns() + col);
}

// selectCell has already put the choice into m_date, so only the view changes here. Years return
// to the view they were opened from, which m_returnView remembers.
DatePickerModel::Outcome DatePickerModel::accept()
{
    switch (m_view) {
    case View::Days:
        return Outcome::Closed;
    case View::Months:
        showDays();
        break;
    case View::Years:
        if (m_returnView == View::Days)
            showDays();
        else
            showMonths();
        break;
    }
    return Outcome::None;
}

void DatePickerModel::prior()
{
    switch (m_view) {
    case View::Days:
        // Clamping is not undone by going back: 31 March becomes the last day of February, and
        // next then gives that same day number in March.
        m_date = addMonthsClamped(m_date, -1);
        showDays();
        break;
    case View::Months:
        // The month names do not depend on the year, so the cells can stay; title1 reads the new
        // year from m_date.
        m_date = withYear(m_date, m_date.year() - 1);
        break;
    case View::Years:
        m_date = withYear(m_date, m_date.year() - 9);
        // Date and first year move together, so the same cell stays selected: 2024 in 2020 - 2028
        // becomes 2015 in 2011 - 2019, both at index 4.
        m_firstYear -= 9;
        showYears();
        break;
    }
}

void DatePickerModel::next()
{
    switch (m_view) {
    case View::Days:
        m_date = addMonthsClamped(m_date, 1);
        showDays();
        break;
    case View::Months:
        m_date = withYear(m_date, m_date.year() + 1);
        break;
    case View::Years:
        m_date = withYear(m_date, m_date.year() + 9);
        m_firstYear += 9;
        showYears();
        break;
    }
}

void DatePickerModel::clickTitle1()
{
    if (m_view == View::Days) {
        showMonths();
    } else if (m_view == View::Months) {
        m_returnView = View::Months;
        // Starting four years back puts the current year in the middle cell of the nine. It must
        // be set before showYears reads it.
        m_firstYear = m_date.year() - 4;
        showYears();
    }
}

void DatePickerModel::clickTitle2()
{
    if (m_view != View::Days)
        return;
    // Years opened straight from the days return there on accept, skipping the months.
    m_returnView = View::Days;
    m_firstYear = m_date.year() - 4;
    showYears();
}

} // namespace zv::cal
