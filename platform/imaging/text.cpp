/*
 * Turns point sizes into pixel-sized fonts, and measures and paints text with the font it is
 * handed, keeping no state between calls. A measured size matches the drawn wrapping only if
 * measureString gets the width of drawString's rectangle, because drawing wraps even where
 * measuring with width 0 does not.
 */
#include "platform/imaging/text.h"

#include <QFontMetricsF>

#include <algorithm>
#include <QPainter>

namespace zv::imaging {

QFont bitmapFont(const QString &family, float points, FontStyle style, float dpi)
{
    QFont font(family);
    // 12 points at 96 dpi give 12 x 96 / 72 = 16 pixels; the floor of 1 is there because QFont
    // refuses a pixel size of 0.
    font.setPixelSize(std::max(1, qRound(points * dpi / 72.0f)));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

int alignmentFlags(TextAlign horizontal, TextAlign vertical)
{
    int flags = 0;
    switch (horizontal) {
    case TextAlign::Near:
        flags |= Qt::AlignLeft;
        break;
    case TextAlign::Center:
        flags |= Qt::AlignHCenter;
        break;
    case TextAlign::Far:
        flags |= Qt::AlignRight;
        break;
    }
    switch (vertical) {
    case TextAlign::Near:
        flags |= Qt::AlignTop;
        break;
    case TextAlign::Center:
        flags |= Qt::AlignVCenter;
        break;
    case TextAlign::Far:
        flags |= Qt::AlignBottom;
        break;
    }
    return flags;
}

QSizeF measureString(const QString &text, const QFont &font, float width)
{
    const QFontMetricsF metrics(font);
    // A negative width counts as 0: the box is then too wide to matter and wrapping is off.
    const QRectF box(0, 0, width > 0 ? width : 1e6, 1e6);
    const int flags = Qt::AlignLeft | Qt::AlignTop | (width > 0 ? Qt::TextWordWrap : 0);
    return metrics.boundingRect(box, flags, text).size();
}

void drawString(QPainter &painter, const QString &text, const QFont &font, const QRectF &rect, QColor color,
                TextAlign horizontal, TextAlign vertical)
{
    // The caller's font, pen and render hints come back at restore().
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(font);
    painter.setPen(color);
    // Text taller than the rectangle spills out below it for Near, on both sides for Center and
    // above it for Far.
    painter.drawText(rect, alignmentFlags(horizontal, vertical) | Qt::TextWordWrap | Qt::TextDontClip, text);
    painter.restore();
}

} // namespace zv::imaging
