#pragma once

// The wizard's price grid as a plain model: the page-count row, the calendar row of calendar
// products, one row per option with its chosen value, and the total. The form draws the rows
// and reports the user's choices; the generator takes the rows as the album's price lines.

#include "order/album_price.h"
#include "wizard/product_catalogue.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

namespace zv::wizard {

struct PriceGridRow {
    enum class Kind { PageCount, Calendar, Option };
    Kind kind = Kind::Option;
    QString name;      // column 0
    QString value;     // column 1: the chosen value
    QString price;     // column 2: "#,##0.00" in the user's locale, empty when hidden
    QString type;      // column 3: the stored price code
    // column 4: the choices as (value, price text); empty for the calendar row.
    QList<std::pair<QString, QString>> choices;
};

class PriceGrid {
public:
    // Builds the rows for a product: its price steps, options and parameters. The page-count
    // row starts at the slider position of DefaultPageCountPosition(defaultPageCount, steps).
    void Build(const QList<PriceStep> &steps, const QList<ProductOption> &options, const ProductParams &params,
               const QString &defaultPageCount, const QDate &calendarStart, const QLocale &locale,
               const QString &pageCountName, const QString &calendarName);

    const QList<PriceGridRow> &rows() const { return m_rows; }
    int stepCount() const { return int(m_steps.size()); }
    // The slider position (1-based price step); 0 when the product has no price step.
    int position() const { return m_position; }
    int PageCount() const { return m_pageCount; }
    int SheetCount() const { return m_hasCover ? m_pageCount + 1 : m_pageCount; }
    bool hidePrices() const { return m_hidePrices; }
    QDate calendarStart() const { return m_calendarStart; }

    // The slider moved (1-based; clamped to the steps): the page count and row 1 follow.
    void SetPosition(int position);
    // The user picked choice index of a row's drop-down; on the page-count row the slider
    // follows. Out-of-range indices change nothing.
    void Choose(int row, int index);
    void SetCalendarStart(const QDate &date);

    // The footer: the sum of every row's price read back from its text, per page ("R"), per
    // page less one ("K") or once. A hidden album price counts 0.
    order::Amount Total() const;
    QString TotalText() const { return order::FormatPrice(Total(), m_locale); }

private:
    QList<PriceStep> m_steps;
    QList<PriceGridRow> m_rows;
    QLocale m_locale;
    int m_position = 0;
    int m_pageCount = 0;
    bool m_hasCover = false;
    bool m_hidePrices = false;
    QDate m_calendarStart;
};

// 1 January of this year, or of the next one from April on.
QDate DefaultCalendarStart(const QDate &today);

} // namespace zv::wizard
