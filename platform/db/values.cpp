// Buffered values: what a cell reads as, what an assigned value becomes, exact fixed point.
#include "platform/db/engine.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <limits>

namespace zv::db::detail {

namespace {

// Gives 1 for zero or less. The largest power of ten that fits a qint64 is 10^18, so n must not
// exceed 18.
qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

[[noreturn]] void notANumber(const QVariant &value)
{
    throw Exception(QStringLiteral("'%1' is not a valid number").arg(value.toString()), Exception::Kind::Conversion);
}

bool isIntegral(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// Divides with rounding half away from zero.
qint64 divRounded(qint64 value, qint64 divisor)
{
    // Division truncates toward zero and the remainder takes the sign of the value, hence the
    // separate step away from zero: -25 by 10 gives -2 remainder -5, and 2 * 5 >= 10 makes it -3.
    // The divisor must be positive.
    const qint64 q = value / divisor;
    const qint64 r = value % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        return value < 0 ? q - 1 : q + 1;
    return q;
}

// A decimal text ("-12.345") as an integer times 10^scale, exactly (extra digits rounded).
bool parseDecimal(const QString &text, int scale, qint64 &out)
{
    // "-12.345" at scale 2 collects whole 12, fraction 34 and round digit 5, giving 1200 + 34 + 1
    // = 1235 and then -1235. The sign is applied last, so halves move away from zero. `out` is
    // written only on success.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    qsizetype i = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        ++i;
    }
    qint64 whole = 0;
    qint64 fraction = 0;
    int fractionDigits = 0;
    bool seenDigit = false;
    bool seenPoint = false;
    int roundDigit = -1;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return false;
        seenDigit = true;
        const int d = c.unicode() - '0';
        if (!seenPoint) {
            // Tests before multiplying, so whole * 10 + d can't overflow.
            if (whole > (std::numeric_limits<qint64>::max() - d) / 10)
                return false;
            whole = whole * 10 + d;
        } else if (fractionDigits < scale) {
            fraction = fraction * 10 + d;
            ++fractionDigits;
        } else if (roundDigit < 0) {
            // Only the first digit beyond the scale decides the rounding; later ones must still be
            // digits but change nothing.
            roundDigit = d;
        }
    }
    // Rejects a lone sign or point, while "5." and ".5" are accepted.
    if (!seenDigit)
        return false;
    // Pads a short fraction: "1.5" at scale 3 turns 5 into 500.
    while (fractionDigits < scale) {
        fraction *= 10;
        ++fractionDigits;
    }
    const qint64 p = pow10(scale);
    // The "- 1" keeps room for one more whole unit, which covers the largest fraction plus the
    // rounding step.
    if (whole > std::numeric_limits<qint64>::max() / p - 1)
        return false;
    qint64 v = whole * p + fraction + (roundDigit >= 5 ? 1 : 0);
    out = negative ? -v : v;
    return true;
}

qint64 toInt64(const QVariant &value)
{
    if (isIntegral(value))
        return value.toLongLong();
    if (isFloating(value))
        return qRound64(value.toDouble());
    bool ok = false;
    // Text must be a whole number: "12" is accepted and "12.0" throws, whereas a floating value is
    // rounded.
    const qint64 v = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        throw ConversionError(value.toString());
    return v;
}

double toDouble(const QVariant &value)
{
    bool ok = false;
    const double v = isIntegral(value) || isFloating(value) ? value.toDouble(&ok)
                                                            : value.toString().trimmed().toDouble(&ok);
    if (!ok)
        notANumber(value);
    return v;
}

// An assigned value as the raw integer of a column with `scale` digits after the point.
qint64 toScaled(const QVariant &value, int scale)
{
    if (isIntegral(value))
        return value.toLongLong() * pow10(scale);
    if (isFloating(value))
        return qRound64(value.toDouble() * double(pow10(scale)));
    qint64 raw = 0;
    // Text is taken digit by digit and never passes through a double, so its decimals stay exact.
    // A floating value is multiplied and rounded instead: 1.25 at scale 1 gives 13.
    if (!parseDecimal(value.toString(), scale, raw))
        notANumber(value);
    return raw;
}

void loadBlob(Transaction &tr, Cell &cell)
{
    // Cells built by cellFromValue() are already marked as loaded, so their missing engine id is
    // never used.
    if (!cell.blobLoaded) {
        cell.blob = readBlob(tr, cell.blobId);
        cell.blobLoaded = true;
    }
}

} // namespace

QVariant assignedValue(const QVariant &value)
{
    // Only an empty QString becomes null; text made of spaces and an empty byte array pass through
    // unchanged.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return {};
    return value;
}

QVariant cellValue(Transaction &tr, const Column &column, Cell &cell)
{
    if (cell.null)
        return {};
    switch (column.type) {
    case ColumnType::Scaled:
        // Raw 1250 at scale 2 reads as 12.5. The result is a double, so callers that need exact
        // digits use cellScaled().
        return double(cell.value.toLongLong()) / double(pow10(column.scale));
    case ColumnType::TextBlob:
        loadBlob(tr, cell);
        return QString::fromUtf8(cell.blob);
    case ColumnType::BinaryBlob:
        loadBlob(tr, cell);
        return cell.blob;
    default:
        return cell.value;
    }
}

qint64 cellScaled(Transaction &tr, const Column &column, Cell &cell, int scale)
{
    if (cell.null)
        return 0;
    switch (column.type) {
    case ColumnType::Integer:
    case ColumnType::BigInt:
        return cell.value.toLongLong() * pow10(scale);
    case ColumnType::Scaled: {
        const qint64 raw = cell.value.toLongLong();
        // Moving to a finer scale only multiplies: raw 125 at scale 2 becomes 12500 at scale 4.
        // Moving to a coarser one rounds: raw -125 at scale 2 becomes -13 at scale 1.
        if (scale >= column.scale)
            return raw * pow10(scale - column.scale);
        return divRounded(raw, pow10(column.scale - scale));
    }
    default:
        // Remaining types are converted from the value callers see, so the text "1.239" gives 124
        // at scale 2, and text that isn't a number throws.
        return toScaled(cellValue(tr, column, cell), scale);
    }
}

Cell cellFromValue(const Column &column, const QVariant &value)
{
    Cell c;
    if (value.isNull())
        return c;
    c.null = false;
    switch (column.type) {
    case ColumnType::Integer: {
        const qint64 v = toInt64(value);
        // The range is checked on the 64-bit value before narrowing: 3000000000 throws here but
        // fits a BigInt column.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            throw ConversionError(value.toString());
        c.value = int(v);
        break;
    }
    case ColumnType::BigInt:
        c.value = toInt64(value);
        break;
    case ColumnType::Scaled:
        c.value = toScaled(value, column.scale);
        break;
    case ColumnType::Double:
        c.value = toDouble(value);
        break;
    case ColumnType::Char:
    case ColumnType::VarChar:
        c.value = column.octets ? QVariant(value.toByteArray()) : QVariant(value.toString());
        break;
    case ColumnType::TextBlob:
        // A blob's contents go into `blob` and `value` stays empty. Text is stored as UTF-8, the
        // encoding cellValue() decodes, and the loaded flag makes readers use these bytes.
        c.blob = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
        c.blobLoaded = true;
        break;
    case ColumnType::BinaryBlob:
        c.blob = value.toByteArray();
        c.blobLoaded = true;
        break;
    case ColumnType::Date:
        c.value = value.toDate();
        break;
    case ColumnType::Time:
        c.value = value.toTime();
        break;
    case ColumnType::Timestamp:
        c.value = value.toDateTime();
        break;
    case ColumnType::Boolean:
        c.value = value.toBool();
        break;
    case ColumnType::Other:
        c.value = value;
        break;
    }
    return c;
}

bool cellMatches(Transaction &tr, const Column &column, Cell &cell, const QVariant &value)
{
    // Null matches only null, so a null cell never equals zero or an empty text.
    if (value.isNull())
        return cell.null;
    if (cell.null)
        return false;
    switch (column.type) {
    case ColumnType::Integer:
    case ColumnType::BigInt: {
        if (isFloating(value)) {
            const double d = value.toDouble();
            // The whole-number test comes first because the cast drops the fraction: without it
            // 5.5 would match a stored 5.
            return d == std::floor(d) && qint64(d) == cell.value.toLongLong();
        }
        bool ok = false;
        const qint64 v = isIntegral(value) ? value.toLongLong() : value.toString().toLongLong(&ok);
        // `ok` is set only when text is parsed, so integral values need the second test. Text that
        // isn't a whole number is a mismatch, not an error.
        return (ok || isIntegral(value)) && v == cell.value.toLongLong();
    }
    case ColumnType::Scaled:
    case ColumnType::Double: {
        bool ok = false;
        const double v = isIntegral(value) || isFloating(value) ? value.toDouble(&ok) : value.toString().toDouble(&ok);
        // Both sides are compared as doubles, so raw 1250 at scale 2 matches the number 12.5 as
        // well as the text "12.5".
        return ok && v == cellValue(tr, column, cell).toDouble();
    }
    case ColumnType::Char:
    case ColumnType::VarChar:
        if (column.octets)
            return cell.value.toByteArray() == value.toByteArray();
        return cell.value.toString() == value.toString();
    case ColumnType::TextBlob:
        // Comparing a blob loads its contents into the cell if they weren't read yet, which is why
        // the cell is passed as modifiable.
        return cellValue(tr, column, cell).toString() == value.toString();
    case ColumnType::BinaryBlob:
        return cellValue(tr, column, cell).toByteArray() == value.toByteArray();
    default:
        return cell.value == value;
    }
}

} // namespace zv::db::detail
