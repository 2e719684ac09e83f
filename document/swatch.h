#pragma once

// Colour swatches of the colour buttons and the transparency checkerboard.

#include "document/codecs.h"

#include <QImage>
#include <QRect>

class QPainter;

namespace zv::doc {

// The checkerboard behind transparent colours: the large checkerboard hatch in grey
// (175, 175, 175) over grey (239, 239, 239), anchored at the painter's origin.
void FillCheckerboard(QImage &image);
void FillCheckerboardSize(QPainter &painter, int width, int height);
void FillCheckerboardRect(QPainter &painter, const QRect &rect);

// The swatch: with a frame width, a navy (or, disabled, grey 100) frame of that width, then a
// one-pixel white ring; inside, the checkerboard under a horizontal gradient from the colour made
// opaque (left) to the colour with its alpha (right), or flat grey 200 when disabled.
void PaintColorSwatch(QPainter &painter, const QRect &rect, ARGB color, int frameWidth, bool enabled);
// The swatch over the whole image (a button's bitmap or any picture).
void ColorSwatchImage(QImage &image, ARGB color, int frameWidth, bool enabled);
void ColorSwatchBitmap(QImage &bitmap, ARGB color, int frameWidth, bool enabled);
// The 16 x 16 picture of a colour button, frame width 1.
QImage ColorSwatchPicture(ARGB color, bool enabled);

} // namespace zv::doc
