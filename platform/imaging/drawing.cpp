/*
 * Builds gradient and checkerboard brushes and draws scaled pictures. drawImageArea clips the
 * requested part to the picture, shrinks the target to match and passes both to drawImageSmooth,
 * which measures the size on the device and, for strong reductions, resamples with smoothScaled
 * before drawing.
 */
#include "platform/imaging/drawing.h"

#include "platform/imaging/bitmap.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zv::imaging {

// Projects the four corners onto the gradient's direction; the smallest and largest projections
// give its start and length. For a 100 x 50 rectangle at 45 degrees the line runs from (0, 0) to
// (75, 75). That end is no corner, but the colour line through it meets the corner (100, 50).
QBrush linearGradientBrush(const QRectF &rect, QRgb colorA, QRgb colorB, float angleDegrees)
{
    const double a = double(angleDegrees) * M_PI / 180.0;
    const double dx = std::cos(a);
    const double dy = std::sin(a);
    const QPointF corners[4] = {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()};
    QPointF first = corners[0];
    double lo = corners[0].x() * dx + corners[0].y() * dy;
    double hi = lo;
    for (const QPointF &c : corners) {
        const double p = c.x() * dx + c.y() * dy;
        if (p < lo) {
            lo = p;
            first = c;
        }
        hi = std::max(hi, p);
    }
    const double length = hi - lo;
    QLinearGradient gradient(first, first + QPointF(dx * length, dy * length));
    gradient.setColorAt(0.0, QColor::fromRgba(colorA));
    gradient.setColorAt(1.0, QColor::fromRgba(colorB));
    gradient.setSpread(QGradient::RepeatSpread);
    return QBrush(gradient);
}

QBrush checkerboardBrush(QRgb foreground, QRgb background)
{
    QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 8; ++y) {
        // The tile's format holds premultiplied pixels and setPixel stores the value as given, so
        // the colours are converted first.
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, y, qPremultiply(((x < 4) == (y < 4)) ? foreground : background));
    }
    return QBrush(tile);
}

QImage smoothScaled(const QImage &image, QSize size)
{
    // Checked before scaling, so an excessive size throws before memory is requested for it.
    checkSaneSize(size, QStringLiteral("Scaled picture"));
    if (image.size() == size)
        return image;
    QImage result = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (result.isNull())
        throw ImageError(QStringLiteral("Out of memory while scaling a picture"));
    return result;
}

void drawImageSmooth(QPainter &painter, const QRectF &target, const QImage &source, const QRectF &sourceRect)
{
    if (source.isNull() || target.isEmpty())
        return;
    const QRectF src = sourceRect.isEmpty() ? QRectF(source.rect()) : sourceRect;
    const QTransform t = painter.deviceTransform();
    // The length on the device of one unit along each axis, which stays right when the painter is
    // rotated.
    const double sx = std::hypot(t.m11(), t.m12());
    const double sy = std::hypot(t.m21(), t.m22());
    const double deviceW = target.width() * sx;
    const double deviceH = target.height() * sy;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // One axis reduced by 2 or more is enough. A source 1000 wide drawn 100 wide under a scale of
    // 2 covers 200 device pixels, so it is first reduced to 200. Targets under one device pixel
    // are drawn directly.
    if (deviceW >= 1.0 && deviceH >= 1.0 && (src.width() >= 2.0 * deviceW || src.height() >= 2.0 * deviceH)) {
        const QRect area = src.toAlignedRect().intersected(source.rect());
        const QSize reduced(std::max(1, int(std::ceil(deviceW))), std::max(1, int(std::ceil(deviceH))));
        const QImage part = smoothScaled(area == source.rect() ? source : source.copy(area), reduced);
        painter.drawImage(target, part, QRectF(part.rect()));
    } else {
        painter.drawImage(target, source, src);
    }
    painter.restore();
}

void drawImageArea(QPainter &painter, const QRectF &target, const QImage &picture, const QRectF &src)
{
    // Written as negated comparisons so that a NaN width or height is refused too.
    if (picture.isNull() || !(src.width() > 0) || !(src.height() > 0) || target.isEmpty())
        return;
    const QRectF visible = src.intersected(QRectF(picture.rect()));
    if (visible.isEmpty())
        return;
    // The scale comes from the full src, so clipping does not stretch the remainder. With src from
    // x -50, 200 wide, a picture 100 wide and a target 400 wide from 0, the picture lands at x
    // 100, 200 wide.
    const double sx = target.width() / src.width();
    const double sy = target.height() / src.height();
    const QRectF t(target.x() + (visible.x() - src.x()) * sx, target.y() + (visible.y() - src.y()) * sy,
                   visible.width() * sx, visible.height() * sy);
    drawImageSmooth(painter, t, picture, visible);
}

} // namespace zv::imaging
