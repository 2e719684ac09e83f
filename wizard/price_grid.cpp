/*
 * Turns a product's price steps, options and parameters into rows of display text and keeps the
 * chosen values current. Build resets the whole state and must come first; SetPosition, Choose and
 * SetCalendarStart then rewrite texts within the existing rows. The price text is also the data
 * for the sum: Total parses it back with the locale stored by Build.
 */
#include "wizard/price_grid.h"

#include "document/codecs.h"
#include "wizard/wizard_rules.h"

#include <algorithm>

namespace zv::wizard {

void PriceGrid::Build(const QList<PriceStep> &steps, const QList<ProductOption> &options, const ProductParams &params,
                      const QString &defaultPageCount, const QDate &calendarStart, const QLocale &locale,
                      const QString &pageCountName, const QString &calendarName)
{
    m_steps = steps;
    m_locale = locale;
    m_hasCover = params.HasCover;
    m_hidePrices = params.HidePrices;
    m_calendarStart = calendarStart;
    m_rows.clear();
    m_position = 0;
    m_pageCount = 0;

    // Must stay the first row, because SetPosition writes through m_rows.first().
    PriceGridRow pages;
    pages.kind = PriceGridRow::Kind::PageCount;
    pages.name = pageCountName;
    pages.type = m_hidePrices ? QString() : QStringLiteral("A");
    for (const PriceStep &s : steps)
        pages.choices.append({QString::number(s.Pages), order::FormatPrice(s.Price, locale)});
    m_rows << pages;

    if (params.CalendarKind != 0) {
        PriceGridRow calendar;
        calendar.kind = PriceGridRow::Kind::Calendar;
        calendar.name = calendarName;
        calendar.value = doc::DateToText(calendarStart);
        calendar.price = order::FormatPrice(0, locale);
        calendar.type = QStringLiteral("A");
        m_rows << calendar;
    }

    for (const ProductOption &option : options) {
        PriceGridRow row;
        row.name = option.Name;
        row.type = option.PriceType;
        for (const OptionChoice &c : option.Choices)
            row.choices.append({c.Text, order::FormatPrice(c.Price, locale)});
        if (row.choices.isEmpty()) {
            row.price = order::FormatPrice(0, locale);
        } else {
            row.value = row.choices.first().first;
            row.price = row.choices.first().second;
        }
        m_rows << row;
    }

    // Comes last since it fills a row that has to exist already. Without steps, position and page
    // count stay 0.
    if (!steps.isEmpty())
        SetPosition(DefaultPageCountPosition(defaultPageCount, int(steps.size())));
}

void PriceGrid::SetPosition(int position)
{
    if (m_steps.isEmpty())
        return;
    // With 5 steps, position 9 becomes 5 and 0 becomes 1. The empty check above is needed because
    // clamp requires a lower bound no greater than the upper one.
    m_position = std::clamp(position, 1, int(m_steps.size()));
    const PriceStep &step = m_steps[m_position - 1];
    m_pageCount = step.Pages;
    PriceGridRow &row = m_rows.first();
    row.value = QString::number(step.Pages);
    row.price = m_hidePrices ? QString() : order::FormatPrice(step.Price, m_locale);
}

void PriceGrid::Choose(int row, int index)
{
    if (row < 0 || row >= m_rows.size())
        return;
    PriceGridRow &r = m_rows[row];
    if (index < 0 || index >= r.choices.size())
        return;
    // Choice indices count from 0 and positions from 1, so index 2 selects position 3.
    if (r.kind == PriceGridRow::Kind::PageCount) {
        SetPosition(index + 1);
        return;
    }
    r.value = r.choices[index].first;
    r.price = r.choices[index].second;
}

void PriceGrid::SetCalendarStart(const QDate &date)
{
    m_calendarStart = date;
    for (PriceGridRow &r : m_rows)
        if (r.kind == PriceGridRow::Kind::Calendar)
            r.value = doc::DateToText(date);
}

order::Amount PriceGrid::Total() const
{
    order::Amount total = 0;
    // Shares depend on m_pageCount, so moving the slider can change the total through option rows
    // whose text stayed the same.
    for (const PriceGridRow &r : m_rows)
        total += order::PriceShare(order::ReadPriceText(r.price, m_locale), r.type, m_pageCount);
    return total;
}

// 31 March 2024 gives 1 January 2024; 1 April 2024 gives 1 January 2025.
QDate DefaultCalendarStart(const QDate &today)
{
    return QDate(today.month() >= 4 ? today.year() + 1 : today.year(), 1, 1);
}

} // namespace zv::wizard
