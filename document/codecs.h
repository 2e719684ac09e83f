#pragma once

#include <QDate>
#include <QFont>
#include <QString>

#include <functional>

namespace zv::doc {

// The short texts in which parameters, layout files, skin tables and thumbnail caches store
// rectangles, colours, dates and fonts. One reader and one writer for each, so every place
// agrees on one form; no reader raises on a malformed text, every bad field takes its default.

// Integer rectangle: x, y, width, height.
struct Rect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const Rect &) const = default;
};

// Real rectangle in single precision, as the texts are written from and read into.
struct RectF {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
    bool operator==(const RectF &) const = default;
};

// 32-bit colour with alpha in the top byte, then red, green, blue (the layout of QRgb).
using ARGB = quint32;

// Platform colour of the skin and user-interface texts: red in the low byte, then green, then
// blue; clNone means no colour.
using TColor = quint32;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clBlack = 0x000000;

// "%d;%d;%d;%d"
QString RectToText(int x, int y, int w, int h);
// "%f;%f;%f;%f" with six decimals and a point whatever the locale; with integers set each
// value is truncated toward zero and written in the integer form.
QString RectFToText(float x, float y, float w, float h, bool integers = false);
// Exactly four ";"-separated fields (an ending ";" adds none), else all zeros; a field that is
// no number reads 0.
Rect TextToRect(const QString &text);
RectF TextToRectF(const QString &text);
RectF MakeRectF(int x, int y, int w, int h);

// Red, green, blue and optional alpha as pairs of hexadecimal digits; a missing or unreadable
// pair is 0, and a text of fewer than seven characters means alpha FF.
ARGB TextToARGB(const QString &text);
QString ARGBToText(ARGB color, bool withAlpha);
// Red, green, blue as in TextToARGB, alpha ignored; the empty text and any text holding "null"
// (in any letter case) give clNone.
TColor TextToTColor(const QString &text);

// "dd-mm-yyyy", read by fixed positions: day from characters 1-2 (1 when bad), month from 4-5
// (1 when bad), year from 7-10 (2000 when bad). An impossible date reports "Date error: '<text>'"
// through the date error service and gives the zero date.
QDate TextToDate(const QString &text);
QString DateToText(const QDate &date);
// Day 0 of the date values: the answer to an impossible date text.
QDate zeroDate();
// Tells the user of an impossible date (the application beeps and shows a message box; tests
// and tools leave none and nothing is shown).
void setDateErrorService(std::function<void(const QString &message)> service);
// "Date error: '<text>'" through the service, for a text that names no date.
void ReportDateError(const QString &text);

// Font of the skin table: name;size;style;colour;character set.
struct FontSpec {
    enum Style { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
    QString Name = QStringLiteral("Tahoma");
    int Size = 10;       // points
    int Style = 0;       // bits of Style
    TColor Color = clBlack;
    int Charset = 1;     // the default character set
    bool operator==(const FontSpec &) const = default;
    QFont toQFont() const;
};
// Missing or bad parts take their defaults: Tahoma, 10, no style, black, character set 1.
FontSpec TextToFont(const QString &text);

// A drop shadow: colour, blur radius and offset.
struct TShadow {
    ARGB Color = 0xFF000000;
    int Blur = 0;
    int DX = 0;
    int DY = 0;
    bool operator==(const TShadow &) const = default;
};
// spec is the path of a ".shadow" file (the extension compared exactly) or a shadow text
// "colour;blur;dx;dy". Missing or bad numbers give 10; a file without Color gives opaque
// black, an empty shadow text black with alpha 99. A file that cannot be read throws
// zv::Exception.
TShadow ReadShadowSpec(const QString &spec);

} // namespace zv::doc

namespace zv::doc {

// The one decoder of 8-bit and Unicode text files: a byte-order mark selects UTF-8, UTF-16 or
// UTF-32 (and is dropped); text without one is UTF-8 when it is valid UTF-8, else Windows-1250.
QString DecodeText(const QByteArray &bytes);
// A text file through DecodeText. Throws zv::Exception (NotFound, or IO for a file that cannot
// be read, is no regular file or is larger than 16 MiB).
QString ReadTextFile(const QString &path);

} // namespace zv::doc
