#pragma once

#include <QDate>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

namespace zv::cal {

// The date picker's state without a window: three views of one grid (days of a month, months
// of a year, nine years), the selection, paging and what accepting does. The pop-up only draws
// what this computes and feeds it clicks and keys.
class DatePickerModel {
public:
    enum class View { Days, Months, Years }; // "DNI", "MIESIACE", "LATA"

    struct Cell {
        QString text;
        QDate date;        // days view: the day the cell stands for
        int value = 0;     // months view: 1..12; years view: the year
        bool otherMonth = false; // a day of the month before or after: drawn grey
    };

    // What accepting led to.
    enum class Outcome { None, Closed };

    void open(const QDate &start);  // the days view of the start date

    View view() const { return m_view; }
    QDate currentDate() const { return m_date; }
    int columns() const;
    int rows() const;
    const QVector<Cell> &cells() const { return m_cells; }
    int selectedIndex() const { return m_selected; }
    int selectedRow() const { return m_selected / columns(); }
    int selectedColumn() const { return m_selected % columns(); }
    // The title: days view: month name (label 1) and year (label 2); other views: label 1 only.
    QString title1() const;
    QString title2() const;
    // The month shown by the days view (the grid's days are filled for it).
    int shownMonth() const { return m_shownMonth; }
    int shownYear() const { return m_shownYear; }
    // The days view was refilled after a selection moved into another month; the pop-up
    // delays that refill (a one-shot timer), so a click on a grey day can still be released.
    bool refillPending() const { return m_refillPending; }
    void refillDays();

    // A click on a cell, or a movement key onto it.
    void selectCell(int index);
    void moveSelection(int dColumn, int dRow);

    // Enter, or the mouse released over the grid.
    Outcome accept();
    void prior();
    void next();
    // The title labels.
    void clickTitle1();
    void clickTitle2();

    static QStringList weekdayShortNames(); // Monday first, Sunday last, from the locale

private:
    void showDays();
    void showMonths();
    void showYears();

    View m_view = View::Days;
    View m_returnView = View::Days;
    QDate m_date;
    int m_firstYear = 0;
    int m_shownMonth = 0;
    int m_shownYear = 0;
    bool m_refillPending = false;
    QVector<Cell> m_cells;
    int m_selected = 0;
};

// Where the pop-up opens for an anchor rectangle (screen coordinates): under the anchor, moved
// left to stay 2 pixels inside the work area's right edge, and above the anchor when it would
// pass the bottom. Left and top are not corrected further.
QPoint placeDatePicker(const QRect &anchor, const QSize &window, const QRect &workArea);

// A date moved by whole months, a day past the end of the new month becoming its last day.
QDate addMonthsClamped(const QDate &date, int months);

} // namespace zv::cal
