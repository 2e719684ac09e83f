/*
 * Turns the short texts of parameters and skin tables into values and back, and decodes whole text
 * files. Joined texts pass through splitFields, then each field goes to an integer, real or colour
 * reader that falls back to a default, so one bad field does not spoil its neighbours. Date errors
 * go to one service held for the whole process, which stays silent until setDateErrorService has
 * given it a function. File bytes try a byte-order mark, then strict UTF-8, then Windows-1250.
 */
#include "document/codecs.h"

#include "document/ini_strings.h"
#include "document/params_text.h"
#include "document/text_lines.h"
#include "document/units.h"
#include "platform/core/error.h"
#include "platform/core/regular_file.h"

#include <QStringDecoder>

#include <cerrno>
#include <charconv>
#include <iconv.h>
#include <optional>
#include <cmath>
#include <limits>

namespace zv::doc {

namespace {

// The fields of a ";"-joined text by the string-list rules: every ";" becomes a line break,
// and an ending one adds no empty field.
QStringList splitFields(const QString &text)
{
    // A line break already in the text separates fields just as ";" does.
    QString lines = text;
    lines.replace(u';', u'\n');
    return splitTextLines(lines);
}

QString fixed6(float v)
{
    // The longest finite float takes 47 characters here: a sign, 39 digits, the point and six
    // decimals.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, double(v), std::chars_format::fixed, 6);
    return QString::fromLatin1(buf, res.ptr - buf);
}

// A real with "." as decimal point and no thousands separator, blanks around it allowed;
// anything else, and values beyond single precision, read 0.
float readReal(const QString &field)
{
    const QByteArray s = trimControls(field).toLatin1();
    const char *begin = s.constData();
    const char *end = begin + s.size();
    // std::from_chars takes no leading "+", so one is skipped; "+-5" keeps its sign and so reads 0
    // instead of -5.
    if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-')
        ++begin;
    float v = 0;
    const auto res = std::from_chars(begin, end, v, std::chars_format::general);
    // The whole field must be used up: "1,5" stops at the comma and reads 0, not 1. The finite
    // check turns away "inf" and "nan", which std::from_chars accepts.
    if (res.ec != std::errc() || res.ptr != end || !std::isfinite(v))
        return 0;
    return v;
}

// One colour component from a pair of characters, read as "0x" + pair; bad or missing is 0.
int hexPair(const QString &text, qsizetype from)
{
    return strToIntDef(QStringLiteral("0x") + text.mid(from, 2), 0);
}

std::function<void(const QString &)> &dateErrorService()
{
    static std::function<void(const QString &)> service;
    return service;
}

} // namespace

QString RectToText(int x, int y, int w, int h)
{
    return QStringLiteral("%1;%2;%3;%4").arg(x).arg(y).arg(w).arg(h);
}

QString RectFToText(float x, float y, float w, float h, bool integers)
{
    // With integers set, 1.9 and -1.9 are written "1" and "-1"; otherwise "1.900000" and
    // "-1.900000".
    if (integers)
        return RectToText(truncToInt(x), truncToInt(y), truncToInt(w), truncToInt(h));
    return fixed6(x) + u';' + fixed6(y) + u';' + fixed6(w) + u';' + fixed6(h);
}

Rect TextToRect(const QString &text)
{
    const QStringList f = splitFields(text);
    // "1;2;3" gives an all-zero rectangle, while "1;x;3;4" keeps its good fields and gives 1, 0,
    // 3, 4.
    if (f.size() != 4)
        return {};
    return {strToIntDef(f[0], 0), strToIntDef(f[1], 0), strToIntDef(f[2], 0), strToIntDef(f[3], 0)};
}

RectF TextToRectF(const QString &text)
{
    const QStringList f = splitFields(text);
    if (f.size() != 4)
        return {};
    return {readReal(f[0]), readReal(f[1]), readReal(f[2]), readReal(f[3])};
}

RectF MakeRectF(int x, int y, int w, int h)
{
    // A float holds whole numbers exactly up to 16777216; larger ones may be rounded.
    return {float(x), float(y), float(w), float(h)};
}

ARGB TextToARGB(const QString &text)
{
    const ARGB r = ARGB(hexPair(text, 0) & 0xFF);
    const ARGB g = ARGB(hexPair(text, 2) & 0xFF);
    const ARGB b = ARGB(hexPair(text, 4) & 0xFF);
    const ARGB a = text.size() >= 7 ? ARGB(hexPair(text, 6) & 0xFF) : 0xFF;
    // Alpha is last in the text but first in the value: "FF800040" becomes 0x40FF8000, and
    // "FF8000" becomes 0xFFFF8000.
    return (a << 24) | (r << 16) | (g << 8) | b;
}

QString ARGBToText(ARGB color, bool withAlpha)
{
    auto hex2 = [](ARGB v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); };
    QString out = hex2(color >> 16) + hex2(color >> 8) + hex2(color);
    if (withAlpha)
        out += hex2(color >> 24);
    return out;
}

TColor TextToTColor(const QString &text)
{
    // Must come before the pairs are read: the letters of "null" are no hexadecimal digits and
    // would read as black.
    if (text.isEmpty() || text.contains(QLatin1String("null"), Qt::CaseInsensitive))
        return clNone;
    const TColor r = TColor(hexPair(text, 0) & 0xFF);
    const TColor g = TColor(hexPair(text, 2) & 0xFF);
    const TColor b = TColor(hexPair(text, 4) & 0xFF);
    // Red is the low byte, the reverse of ARGB: "FF8000" gives 255 + 256 * 128 = 33023.
    return r + 256 * g + 65536 * b;
}

QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

void setDateErrorService(std::function<void(const QString &message)> service)
{
    dateErrorService() = std::move(service);
}

void ReportDateError(const QString &text)
{
    // Calling an empty std::function throws, so without a service the message is dropped.
    if (dateErrorService())
        dateErrorService()(QStringLiteral("Date error: '") + text + u'\'');
}

QDate TextToDate(const QString &text)
{
    // The separators are skipped unchecked, so "05/03/2024" reads like "05-03-2024". An empty text
    // is no error: the defaults make it 1 January 2000. "31-02-2024" has good numbers but no such
    // day, so it is reported.
    const int day = strToIntDef(text.mid(0, 2), 1);
    const int month = strToIntDef(text.mid(3, 2), 1);
    const int year = strToIntDef(text.mid(6, 4), 2000);
    if (year >= 1 && year <= 9999 && QDate::isValid(year, month, day))
        return QDate(year, month, day);
    ReportDateError(text);
    return zeroDate();
}

QString DateToText(const QDate &date)
{
    // An invalid QDate gives an empty text.
    return date.toString(QStringLiteral("dd-MM-yyyy"));
}

QFont FontSpec::toQFont() const
{
    QFont font(Name);
    if (Size > 0)
        font.setPointSize(Size);
    font.setBold(Style & Bold);
    font.setItalic(Style & Italic);
    font.setUnderline(Style & Underline);
    font.setStrikeOut(Style & StrikeOut);
    return font;
}

FontSpec TextToFont(const QString &text)
{
    const QStringList f = splitFields(text);
    FontSpec font;
    if (f.size() > 0)
        font.Name = f[0];
    if (f.size() > 1)
        font.Size = strToIntDef(f[1], 10);
    // The mask drops unknown bits: 19 becomes 3, bold and italic.
    if (f.size() > 2)
        font.Style = strToIntDef(f[2], 0) & (FontSpec::Bold | FontSpec::Italic | FontSpec::Underline | FontSpec::StrikeOut);
    if (f.size() > 3)
        font.Color = TextToTColor(f[3]);
    if (f.size() > 4)
        font.Charset = strToIntDef(f[4], 1);
    return font;
}

TShadow ReadShadowSpec(const QString &spec)
{
    TShadow shadow; // opaque black
    // Only the part after the last "/" is searched, so a dot in a folder name does not count.
    const QString lastPart = spec.mid(spec.lastIndexOf(u'/') + 1);
    const qsizetype dot = lastPart.lastIndexOf(u'.');
    if (dot >= 0 && QStringView(lastPart).mid(dot) == u".shadow") {
        TIniStrings file;
        file.loadFromFile(spec);
        const QStringList &lines = file.lines();
        shadow.Color = TextToARGB(paramValue(lines, QStringLiteral("Color")));
        shadow.Blur = strToIntDef(paramValue(lines, QStringLiteral("Blur")), 10);
        shadow.DX = strToIntDef(paramValue(lines, QStringLiteral("DX")), 10);
        shadow.DY = strToIntDef(paramValue(lines, QStringLiteral("DY")), 10);
        return shadow;
    }
    const QStringList f = splitFields(spec);
    shadow.Color = TextToARGB(f.isEmpty() ? QStringLiteral("00000099") : f[0]);
    // Parts left out at the end take 10: "FF0000;4" is opaque red with blur 4 and both offsets 10.
    shadow.Blur = f.size() > 1 ? strToIntDef(f[1], 10) : 10;
    shadow.DX = f.size() > 2 ? strToIntDef(f[2], 10) : 10;
    shadow.DY = f.size() > 3 ? strToIntDef(f[3], 10) : 10;
    return shadow;
}

} // namespace zv::doc

namespace zv::doc {

namespace {

// Windows-1250 through the C library's converter; a byte it cannot map becomes U+FFFD, so a
// damaged file still reads.
QString decodeWindows1250(const QByteArray &bytes)
{
    // Naming the byte order keeps iconv from writing a byte-order mark into the output.
    iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1250");
    if (cd == iconv_t(-1))
        return QString::fromLatin1(bytes);
    QString out;
    out.reserve(bytes.size());
    QByteArray buffer(4096, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char *dst = buffer.data();
        size_t dstLeft = size_t(buffer.size());
        const size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out += QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer.constData()),
                                  (buffer.size() - qsizetype(dstLeft)) / 2);
        // E2BIG only means the buffer is full, and the next round goes on from where the input
        // stopped. Other errors leave the input at the bad byte, which must be stepped over or the
        // loop would never end.
        if (r == size_t(-1) && errno != E2BIG) {
            out += QChar(QChar::ReplacementCharacter);
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

QString DecodeText(const QByteArray &bytes)
{
    // Only a byte-order mark is taken as a sign here (no guess from the first character).
    if (const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom); // drops the mark
        return decoder.decode(bytes);
    }
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // further call.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1250(bytes);
}

QString ReadTextFile(const QString &path)
{
    constexpr qint64 kMaxTextFileBytes = 16 * 1024 * 1024;
    return DecodeText(ReadRegularFile(path, kMaxTextFileBytes));
}

} // namespace zv::doc
