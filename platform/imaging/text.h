#pragma once

// Text on bitmaps as the renderers draw it: fonts given in points at the drawing resolution of
// the album's bitmaps, and strings laid out in a rectangle with near, centre or far alignment.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace zv::imaging {

// The resolution at which a bitmap's text is measured: points become pixels as
// points x dpi / 72. A QImage would otherwise paint points at its own 72 dpi, a third smaller.
inline constexpr float kBitmapDpi = 96.0f;

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontStyle &) const = default;
};

// The font family by name (the nearest installed one when it is missing) at a size in points.
QFont bitmapFont(const QString &family, float points, FontStyle style = {}, float dpi = kBitmapDpi);

enum class TextAlign { Near, Center, Far };

// Qt alignment flags for a horizontal and a vertical alignment (near is left and top).
int alignmentFlags(TextAlign horizontal, TextAlign vertical);

// The size the text takes laid out in a box of the given width (0: one line per line break).
QSizeF measureString(const QString &text, const QFont &font, float width = 0);

// Draws the text antialiased in the rectangle with the alignments, wrapped at its width and not
// clipped to it (a layout box does not cut the text).
void drawString(QPainter &painter, const QString &text, const QFont &font, const QRectF &rect, QColor color,
                TextAlign horizontal = TextAlign::Near, TextAlign vertical = TextAlign::Near);

} // namespace zv::imaging
