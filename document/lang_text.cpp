/*
 * Holds one language table for the whole process and formats its numbered texts. setLanguageTable
 * stores the table and builds an index from it, langTextFormat looks a number up there, and
 * formatLangText expands the conversions it finds with the arguments given. Each conversion is
 * parsed into a Spec and passed to the formatter for the argument's kind; a formatter that returns
 * nothing makes the conversion appear literally. Before a table is installed, lookups give an
 * empty text.
 */
#include "document/lang_text.h"

#include <QHash>

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace zv::doc {

namespace {

struct LanguageState {
    TIniStrings table;
    // Name part (lower case) of each line to its value, the first line of a name winning.
    QHash<QString, QString> index;
};

LanguageState &language()
{
    // Built on first use, so it is also ready for code that runs during static initialisation.
    static LanguageState s;
    return s;
}

constexpr int kMaxWidth = 1000;

struct Spec {
    bool left = false;
    bool zero = false;
    bool plus = false;
    bool space = false;
    int width = 0;
    // -1 means no precision was written, which differs from an explicit 0.
    int precision = -1;
    QChar conversion;
};

QString pad(QString body, const Spec &spec, bool numeric)
{
    if (body.size() >= spec.width)
        return body;
    const qsizetype fill = spec.width - body.size();
    // Tested before the zero flag, so "-" wins when both are given.
    if (spec.left)
        return body + QString(fill, u' ');
    if (spec.zero && numeric) {
        // Zeros go after the sign or the base prefix.
        qsizetype at = 0;
        if (!body.isEmpty() && (body[0] == u'-' || body[0] == u'+' || body[0] == u' '))
            at = 1;
        // With width 5 and the zero flag, "-42" has a fill of 2 and becomes "-0042".
        return body.insert(at, QString(fill, u'0'));
    }
    return QString(fill, u' ') + body;
}

QString signFor(bool negative, const Spec &spec)
{
    if (negative)
        return QStringLiteral("-");
    if (spec.plus)
        return QStringLiteral("+");
    if (spec.space)
        return QStringLiteral(" ");
    return QString();
}

QString digitsWithPrecision(QString digits, const Spec &spec)
{
    // As in C, the value 0 with precision 0 prints no digits, while 7 with precision 3 prints
    // "007".
    if (spec.precision == 0 && digits == u"0")
        return QString();
    if (spec.precision > digits.size())
        digits.prepend(QString(spec.precision - digits.size(), u'0'));
    return digits;
}

// Unsigned view of an integer argument as a C int or long long would give it.
quint64 asUnsigned(qint64 v)
{
    // A negative value that fits an int wraps at 32 bits, so -1 gives 4294967295; one below that
    // range wraps at 64 bits.
    if (v < 0 && v >= qint64(INT_MIN))
        return quint64(quint32(qint32(v)));
    return quint64(v);
}

std::optional<QString> formatInteger(qint64 v, const Spec &spec)
{
    const char16_t c = spec.conversion.unicode();
    Spec s = spec;
    if (s.precision >= 0)
        s.zero = false; // as in C: a precision turns zero padding off
    switch (c) {
    case u'd':
    case u'i': {
        // Negating in unsigned arithmetic keeps the smallest qint64 from overflowing; its
        // magnitude comes out as 9223372036854775808.
        const quint64 magnitude = v < 0 ? quint64(0) - quint64(v) : quint64(v);
        return pad(signFor(v < 0, s) + digitsWithPrecision(QString::number(magnitude), s), s, true);
    }
    case u'u':
        return pad(digitsWithPrecision(QString::number(asUnsigned(v)), s), s, true);
    case u'x':
        return pad(digitsWithPrecision(QString::number(asUnsigned(v), 16), s), s, true);
    case u'X':
        return pad(digitsWithPrecision(QString::number(asUnsigned(v), 16).toUpper(), s), s, true);
    case u'c': {
        // Zero, surrogates and values beyond U+10FFFF are no printable code point here, so the
        // conversion stays literal.
        if (v <= 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
            return std::nullopt;
        const char32_t cp = char32_t(v);
        return pad(QString::fromUcs4(&cp, 1), s, false);
    }
    default:
        return std::nullopt;
    }
}

std::optional<QString> formatReal(double v, const Spec &spec)
{
    std::chars_format fmt;
    switch (spec.conversion.unicode()) {
    case u'f': fmt = std::chars_format::fixed; break;
    case u'e': fmt = std::chars_format::scientific; break;
    case u'g': fmt = std::chars_format::general; break;
    default: return std::nullopt;
    }
    // Enough for the widest fixed form (309 integer digits) with the largest precision.
    std::array<char, 1400> buf;
    // readNumber caps the precision at kMaxWidth, so the longest fixed form is a sign, 309 digits,
    // a point and 1000 decimals, 1311 characters. Raising that limit means enlarging buf as well.
    const int precision = spec.precision < 0 ? 6 : spec.precision;
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, fmt, precision);
    if (res.ec != std::errc())
        return std::nullopt;
    QString body = QString::fromLatin1(buf.data(), res.ptr - buf.data());
    // to_chars writes the minus itself, also for -0.0, so only a value without the sign bit gets a
    // prefix.
    if (!std::signbit(v))
        body.prepend(signFor(false, spec));
    // Infinity and NaN count as non-numeric, so the zero flag pads them with blanks.
    return pad(body, spec, std::isfinite(v));
}

std::optional<QString> formatText(const QString &v, const Spec &spec)
{
    if (spec.conversion != u's')
        return std::nullopt;
    return pad(spec.precision >= 0 ? v.left(spec.precision) : v, spec, false);
}

bool readNumber(const QString &f, qsizetype &j, int &out)
{
    out = 0;
    while (j < f.size() && f[j] >= u'0' && f[j] <= u'9') {
        out = out * 10 + (f[j].unicode() - u'0');
        // Checked after each digit, so out cannot overflow. With no digit at all the result is 0,
        // which makes "%.f" mean precision 0.
        if (out > kMaxWidth)
            return false;
        ++j;
    }
    return true;
}

} // namespace

void setLanguageTable(const TIniStrings &table)
{
    LanguageState &s = language();
    s.table = table;
    s.index.clear();
    for (const QString &line : table.lines()) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString name = line.left(eq).toLower();
        // Section headers play no part here, and names are not trimmed: a line "012=..." or "12
        // =..." is not found for the number 12.
        if (!s.index.contains(name))
            s.index.insert(name, line.mid(eq + 1));
    }
}

const TIniStrings &languageTable()
{
    return language().table;
}

QString langTextFormat(int number)
{
    return language().index.value(QString::number(number));
}

QString formatLangText(const QString &format, std::span<const LangArg> args)
{
    QString out;
    out.reserve(format.size());
    std::size_t next = 0;
    const qsizetype n = format.size();
    qsizetype i = 0;
    while (i < n) {
        if (format[i] != u'%') {
            out += format[i++];
            continue;
        }
        const qsizetype start = i;
        qsizetype j = i + 1;
        if (j < n && format[j] == u'%') {
            out += u'%';
            i = j + 1;
            continue;
        }
        Spec spec;
        for (; j < n; ++j) {
            const QChar c = format[j];
            if (c == u'-') spec.left = true;
            else if (c == u'0') spec.zero = true;
            else if (c == u'+') spec.plus = true;
            else if (c == u' ') spec.space = true;
            else break;
        }
        bool sane = readNumber(format, j, spec.width);
        if (sane && j < n && format[j] == u'.') {
            ++j;
            sane = readNumber(format, j, spec.precision);
        }
        if (!sane || j >= n) {
            // An absurd width or a format that ends inside the conversion: written as it stands.
            out += QStringView(format).mid(start, sane ? n - start : j - start);
            // After an excessive number, scanning resumes at the digit that broke the limit:
            // "%1001d" writes "%100" here and "1d" as ordinary text, using up no argument.
            i = sane ? n : j;
            continue;
        }
        spec.conversion = format[j];
        const QStringView literal = QStringView(format).mid(start, j - start + 1);
        i = j + 1;
        if (!QStringView(u"diuxXcsfeg").contains(spec.conversion)) {
            out += literal; // no conversion of ours: takes no argument
            continue;
        }
        const LangArg *arg = next < args.size() ? &args[next] : nullptr;
        // Advances even when the argument is missing or does not fit, so later conversions keep
        // their own: "%d %s" with the texts "a" and "b" gives "%d b".
        ++next;
        std::optional<QString> piece;
        if (arg) {
            // Kinds are not converted into each other, so "%f" with an integer argument stays
            // literal.
            if (const auto *iv = std::get_if<qint64>(&arg->value()))
                piece = formatInteger(*iv, spec);
            else if (const auto *dv = std::get_if<double>(&arg->value()))
                piece = formatReal(*dv, spec);
            else if (const auto *sv = std::get_if<QString>(&arg->value()))
                piece = formatText(*sv, spec);
        }
        // Only format is scanned, so a percent sign inside an argument's text is never expanded.
        out += piece ? *piece : literal.toString();
    }
    return out;
}

} // namespace zv::doc
