#pragma once

// The album price: the product's price list by page count, the page-count steps it allows, the
// price texts, and the recalculation after the page count changed. Amounts are fixed point with
// four decimals, never floating point.

#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>

namespace zv::db {
class Transaction;
}
namespace zv::doc {
class Album;
}

namespace zv::order {

// An amount in ten-thousandths (NUMERIC(18,4) as stored).
using Amount = qint64;
inline constexpr Amount kAmountScale = 10000;

// "#,##0.00" with the locale's separators: grouped thousands, two decimals (the nearest, halves
// away from zero).
QString FormatPrice(Amount amount, const QLocale &locale = QLocale());
// A price text read back: every grouping character of the locale removed (and the no-break
// space U+00A0 always), the rest read with the locale's decimal separator, to the nearest fourth
// decimal. An empty or unreadable text is 0.
Amount ReadPriceText(const QString &text, const QLocale &locale = QLocale());
// Fixed-point text for the database ("-12.3450").
QString AmountToSqlText(Amount amount);

// Sheets without the cover.
int PageCount(int sheetCount, bool coverFirst);

// The product's price list: one line per listed page count in ascending order, the value the
// price text of that count.
class PriceList {
public:
    using Line = QPair<QString, QString>;

    // "select ILSTRON, CENA from CENNIK where ALBUMID = :albumid order by ILSTRON" on the master
    // transaction. A later row with the same page count replaces the earlier one's value.
    void LoadPriceList(db::Transaction &master, int productId, const QLocale &locale = QLocale());
    void clear() { m_lines.clear(); }
    // Adds the line, or replaces the value of a line of that name.
    void setLine(const QString &name, const QString &value);

    const QList<Line> &lines() const { return m_lines; }
    // The value of the line named pages, empty when there is none.
    QString value(int pages) const;
    // Whether one sheet more (less) is allowed at this page count: the line of pages + 1 (pages
    // − 1) must stand right after (before) the line of the current count.
    bool CanAddSheet(int pages) const;
    bool CanRemoveSheet(int pages) const;

private:
    int indexOf(int pages) const;
    int nameAt(int index) const;

    QList<Line> m_lines;
};

// One price line's share of the total: the amount per page ("R"), per page less one ("K") or once
// (any other type, blanks around the code ignored).
Amount PriceShare(Amount amount, const QString &priceType, int pageCount);

// Rewrites the base row of KALKULATOR (its first row in ID order: TEKST the page count, CENA the
// list's price of that count) and stores the total of all rows, priced per page ("R"), per page
// less one ("K") or once, as album/cena; then commits the album. An album without price rows
// gets a base row of type "A". Returns the total.
Amount RecalculateAlbumPrice(doc::Album &album, const PriceList &priceList, int pageCount,
                             const QLocale &locale = QLocale());

} // namespace zv::order
