#pragma once

// Drawing pieces the renderers share, in the forms the album's pictures expect.

#include "platform/imaging/bitmap.h"

#include <QBrush>
#include <QImage>
#include <QRectF>
#include <QRgb>

class QPainter;

namespace zv::imaging {

// A linear gradient for a rectangle at an angle in degrees, clockwise from the x axis on screen
// (y down), the angle not scaled with the rectangle: the first colour's line passes through the
// rectangle's corner that comes first along that direction, the second colour's through the
// corner that comes last; beyond them the gradient repeats.
QBrush linearGradientBrush(const QRectF &rect, QRgb colorA, QRgb colorB, float angleDegrees);

// The large checkerboard hatch: 4 x 4 pixel squares, the foreground square at the painter's
// origin, anchored there so that neighbouring fills line up.
QBrush checkerboardBrush(QRgb foreground, QRgb background);

// The image reduced or enlarged to exactly that size with smooth scaling (area-averaged when
// reducing), in the image's own format. Throws ImageError for a size beyond the limits.
QImage smoothScaled(const QImage &image, QSize size);

// Draws sourceRect of source (the whole image when sourceRect is empty) stretched into target.
// A reduction by 2 or more on the device is made first with smoothScaled, since drawing a large
// picture much smaller in one step loses detail unevenly.
void drawImageSmooth(QPainter &painter, const QRectF &target, const QImage &source, const QRectF &sourceRect = {});

// Draws the part src of picture stretched into target, the way a crop is drawn: the parts of src
// outside the picture stay as they are rather than stretching the rest; an empty src draws nothing.
void drawImageArea(QPainter &painter, const QRectF &target, const QImage &picture, const QRectF &src);

} // namespace zv::imaging
