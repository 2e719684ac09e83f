#include "order/album_price.h"

#include "document/album.h"
#include "document/params.h"
#include "platform/core/error.h"
#include "platform/db/database.h"

#include <limits>

namespace zv::order {

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// Halves away from zero.
qint64 divRounded(qint64 value, qint64 divisor)
{
    const qint64 q = value / divisor;
    const qint64 r = value % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        return value < 0 ? q - 1 : q + 1;
    return q;
}

QString groupedDigits(quint64 whole, const QString &separator)
{
    QString digits = QString::number(whole);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, separator);
    return digits;
}

} // namespace

QString FormatPrice(Amount amount, const QLocale &locale)
{
    const qint64 cents = divRounded(amount, kAmountScale / 100);
    const bool negative = cents < 0;
    const quint64 abs = negative ? quint64(0) - quint64(cents) : quint64(cents);
    const QString fraction = QStringLiteral("%1").arg(abs % 100, 2, 10, QLatin1Char('0'));
    return (negative ? locale.negativeSign() : QString()) + groupedDigits(abs / 100, locale.groupSeparator())
           + locale.decimalPoint() + fraction;
}

Amount ReadPriceText(const QString &text, const QLocale &locale)
{
    QString t = text;
    const QString group = locale.groupSeparator();
    if (!group.isEmpty())
        t.remove(group);
    t.remove(QChar(0x00A0));
    t = t.trimmed();
    const QString point = locale.decimalPoint();

    qsizetype i = 0;
    bool negative = false;
    if (t.startsWith(locale.negativeSign()) && !locale.negativeSign().isEmpty()) {
        negative = true;
        i = locale.negativeSign().size();
    } else if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        i = 1;
    }
    qint64 whole = 0;
    qint64 fraction = 0;   // in 1/100000, one digit more than kept, for the rounding
    int fractionDigits = 0;
    bool anyDigit = false;
    bool inFraction = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            const int d = c.unicode() - '0';
            anyDigit = true;
            if (!inFraction) {
                if (whole > (kMax / kAmountScale - d) / 10)
                    return 0;
                whole = whole * 10 + d;
            } else if (fractionDigits < 5) {
                fraction = fraction * 10 + d;
                ++fractionDigits;
            }
        } else if (!inFraction && !point.isEmpty() && t.mid(i, point.size()) == point) {
            inFraction = true;
            i += point.size() - 1;
        } else {
            return 0;
        }
    }
    if (!anyDigit)
        return 0;
    while (fractionDigits < 5) {
        fraction *= 10;
        ++fractionDigits;
    }
    const qint64 value = whole * kAmountScale + (fraction + 5) / 10;
    return negative ? -value : value;
}

QString AmountToSqlText(Amount amount)
{
    const bool negative = amount < 0;
    const quint64 abs = negative ? quint64(0) - quint64(amount) : quint64(amount);
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(abs / quint64(kAmountScale))
        .arg(abs % quint64(kAmountScale), 4, 10, QLatin1Char('0'));
}

int PageCount(int sheetCount, bool coverFirst)
{
    return coverFirst ? sheetCount - 1 : sheetCount;
}

void PriceList::LoadPriceList(db::Transaction &master, int productId, const QLocale &locale)
{
    m_lines.clear();
    db::Query sqlCennik(master);
    sqlCennik.setSql(QStringList{QStringLiteral("select ILSTRON, CENA"), QStringLiteral("from CENNIK"),
                                 QStringLiteral("where ALBUMID = :albumid"), QStringLiteral("order by ILSTRON")});
    sqlCennik.bind(QStringLiteral("albumid"), productId);
    sqlCennik.exec();
    while (sqlCennik.next())
        setLine(QString::number(sqlCennik.asInt(QStringLiteral("ILSTRON"))),
                FormatPrice(sqlCennik.asScaled(QStringLiteral("CENA"), 4), locale));
    sqlCennik.close();
}

void PriceList::setLine(const QString &name, const QString &value)
{
    for (Line &l : m_lines)
        if (l.first == name) {
            l.second = value;
            return;
        }
    m_lines.append({name, value});
}

QString PriceList::value(int pages) const
{
    const int i = indexOf(pages);
    return i < 0 ? QString() : m_lines[i].second;
}

int PriceList::nameAt(int index) const
{
    return strToIntDef(m_lines[index].first, 0);
}

int PriceList::indexOf(int pages) const
{
    const QString name = QString::number(pages);
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].first == name)
            return i;
    return -1;
}

bool PriceList::CanAddSheet(int pages) const
{
    const int b = indexOf(pages);
    return b < int(m_lines.size()) - 1 && nameAt(b + 1) == pages + 1;
}

bool PriceList::CanRemoveSheet(int pages) const
{
    const int b = indexOf(pages);
    return b > 0 && nameAt(b - 1) == pages - 1;
}

Amount PriceShare(Amount amount, const QString &priceType, int pageCount)
{
    const QString type = priceType.trimmed();
    const qint64 multiplier = type == u"R" ? pageCount : type == u"K" ? pageCount - 1 : 1;
    return amount * multiplier;
}

Amount RecalculateAlbumPrice(doc::Album &album, const PriceList &priceList, int pageCount, const QLocale &locale)
{
    const Amount base = ReadPriceText(priceList.value(pageCount), locale);
    db::DataSet sqlKalkulator(album.IBTransactionAlbum(), QStringLiteral("KALKULATOR"));
    sqlKalkulator.setSelectSql(
        QStringList{QStringLiteral("select *"), QStringLiteral("from KALKULATOR"), QStringLiteral("order by ID")});
    sqlKalkulator.setGenerator(QStringLiteral("GEN_KALKULATOR_ID"), db::DataSet::GeneratorMode::AtPost);
    sqlKalkulator.open();
    sqlKalkulator.first();
    if (sqlKalkulator.isEmpty()) {
        sqlKalkulator.append();
        sqlKalkulator.setValue(QStringLiteral("TYPCENY"), QStringLiteral("A"));
    } else {
        sqlKalkulator.edit();
    }
    sqlKalkulator.setValue(QStringLiteral("TEKST"), QString::number(pageCount));
    sqlKalkulator.setValue(QStringLiteral("CENA"), AmountToSqlText(base));
    sqlKalkulator.post();

    Amount total = 0;
    sqlKalkulator.first();
    for (int r = 1; r <= sqlKalkulator.recordCount(); ++r) {
        sqlKalkulator.setRecNo(r);
        total += PriceShare(sqlKalkulator.asScaled(QStringLiteral("CENA"), 4),
                            sqlKalkulator.asString(QStringLiteral("TYPCENY")), pageCount);
    }
    album.params().SetAlbumParam(QStringLiteral("album"), QStringLiteral("cena"), FormatPrice(total, locale));
    album.CommitAlbum();
    sqlKalkulator.close();
    return total;
}

} // namespace zv::order
