/*
 * Paints the transparency checkerboard and the colour swatches through QPainter. The image
 * variants open a painter on the image and pass its full rectangle on, so the drawing itself is
 * done in PaintColorSwatch and FillCheckerboardRect, with one brush built on first use and kept.
 */
#include "document/swatch.h"

#include "platform/imaging/bitmap.h"
#include "platform/imaging/drawing.h"

#include <QPainter>

namespace zv::doc {

namespace {
const QBrush &checkerboard()
{
    static const QBrush brush = imaging::checkerboardBrush(qRgb(175, 175, 175), qRgb(239, 239, 239));
    return brush;
}
} // namespace

void FillCheckerboard(QImage &image)
{
    // QPainter cannot begin on a null image, so such an image is left as it is.
    if (image.isNull())
        return;
    QPainter painter(&image);
    FillCheckerboardRect(painter, image.rect());
}

void FillCheckerboardSize(QPainter &painter, int width, int height)
{
    FillCheckerboardRect(painter, QRect(0, 0, width, height));
}

void FillCheckerboardRect(QPainter &painter, const QRect &rect)
{
    painter.fillRect(rect, checkerboard());
}

void PaintColorSwatch(QPainter &painter, const QRect &rect, ARGB color, int frameWidth, bool enabled)
{
    QRect r = rect;
    // Each fill covers the whole remaining rectangle and the next one its shrunken inside: 16 x 16
    // with frame width 1 leaves 12 x 12 for the colour.
    if (frameWidth != 0) {
        painter.fillRect(r, enabled ? QColor(0, 0, 128) : QColor(100, 100, 100));
        r.adjust(frameWidth, frameWidth, -frameWidth, -frameWidth);
        painter.fillRect(r, Qt::white);
        r.adjust(1, 1, -1, -1);
    }
    if (r.isEmpty())
        return;
    FillCheckerboardRect(painter, r);
    // For 0x80FF0000 the gradient runs from 0xFFFF0000 to 0x80FF0000, so the checkerboard shows
    // through towards the right.
    if (enabled)
        painter.fillRect(r, imaging::linearGradientBrush(QRectF(r), color | 0xFF000000u, color, 0.0f));
    else
        painter.fillRect(r, QColor(200, 200, 200));
}

void ColorSwatchImage(QImage &image, ARGB color, int frameWidth, bool enabled)
{
    if (image.isNull())
        return;
    QPainter painter(&image);
    PaintColorSwatch(painter, image.rect(), color, frameWidth, enabled);
}

void ColorSwatchBitmap(QImage &bitmap, ARGB color, int frameWidth, bool enabled)
{
    ColorSwatchImage(bitmap, color, frameWidth, enabled);
}

QImage ColorSwatchPicture(ARGB color, bool enabled)
{
    QImage picture = imaging::newBitmap(16, 16);
    ColorSwatchImage(picture, color, 1, enabled);
    return picture;
}

} // namespace zv::doc
