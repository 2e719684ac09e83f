#include "editors/crop_math.h"

#include <cmath>
#include <numbers>

namespace zv::ed::crop {

doc::PointF Corner(const doc::RectF &c, int handle)
{
    switch (handle) {
    case 1:
        return {c.X, c.Y};
    case 2:
        return {c.X + c.Width, c.Y};
    case 3:
        return {c.X + c.Width, c.Y + c.Height};
    default:
        return {c.X, c.Y + c.Height};
    }
}

doc::PointF OppositeCorner(const doc::RectF &c, int handle)
{
    return Corner(c, (handle + 1) % 4 + 1);
}

bool Contains(const doc::RectF &c, float x, float y)
{
    return x >= c.X && y >= c.Y && x < c.X + c.Width && y < c.Y + c.Height;
}

doc::RectF KeepIn(doc::RectF c, float width, float height)
{
    if (c.X < 0)
        c.X = 0;
    if (c.Y < 0)
        c.Y = 0;
    if (c.X + c.Width > width)
        c.X = width - c.Width;
    if (c.Y + c.Height > height)
        c.Y = height - c.Height;
    return c;
}

doc::RectF MoveTo(doc::RectF c, doc::PointF pointer, doc::PointF offset, float width, float height)
{
    c.X = pointer.X - offset.X;
    c.Y = pointer.Y - offset.Y;
    return KeepIn(c, width, height);
}

QSizeF SizeAlongDiagonal(doc::PointF p, doc::PointF a, doc::PointF b, float aspect, float minSize, float width,
                         float height)
{
    const doc::PointF q = doc::ClipPointToRect(p, a, b, 0, 0, int(width), int(height));
    const float s = doc::UnrotatedSpan(q, b, 0);
    float w = s * aspect;
    float h = s - w;
    if (w < minSize) {
        w = minSize;
        h = w / aspect - w;
    }
    if (h < minSize) {
        h = minSize;
        w = h / (1 - aspect) - h;
    }
    return {w, h};
}

doc::RectF ResizeFromCorner(const doc::RectF &c, int handle, doc::PointF p, float aspect, float minSize, float width,
                            float height)
{
    const QSizeF size = SizeAlongDiagonal(p, Corner(c, handle), OppositeCorner(c, handle), aspect, minSize, width,
                                          height);
    const float w = float(size.width());
    const float h = float(size.height());
    doc::RectF r = c;
    switch (handle) {
    case 1: // the right and bottom edges stay
        r.X = c.X + c.Width - w;
        r.Y = c.Y + c.Height - h;
        break;
    case 2: // the left and bottom edges stay
        r.Y = c.Y + c.Height - h;
        break;
    case 4: // the right and top edges stay
        r.X = c.X + c.Width - w;
        break;
    default: // the top-left corner stays
        break;
    }
    r.Width = w;
    r.Height = h;
    return r;
}

QRect WholePixels(const doc::RectF &c)
{
    return QRect(int(std::floor(c.X)), int(std::floor(c.Y)), int(std::floor(c.Width)), int(std::floor(c.Height)));
}

// Background editor

doc::RectF BackgroundCropToPreview(const doc::Rect &crop, const doc::Rect &content, float sx, float sy)
{
    return {float(crop.X - content.X) * sx, float(crop.Y - content.Y) * sy, float(crop.Width) * sx,
            float(crop.Height) * sy};
}

doc::Rect BackgroundCropToPicture(const doc::RectF &p, const doc::Rect &content, float sx, float sy)
{
    const auto nearest = [](float v) { return int(std::floor(v)); };
    return {nearest(p.X / sx + 0.5f + float(content.X)), nearest(p.Y / sy + 0.5f + float(content.Y)),
            nearest(p.Width / sx + 0.5f), nearest(p.Height / sy + 0.5f)};
}

float CropAspect(const doc::Rect &crop)
{
    const int sum = crop.Width + crop.Height;
    return sum == 0 ? 0.0f : float(crop.Width) / float(sum);
}

int GradientAngleAt(int x, int y, int width, int height)
{
    const double radians = std::atan2(double(y - height / 2), double(x - width / 2));
    int angle = int(std::trunc(radians * 180.0 / std::numbers::pi));
    if (angle < 0)
        angle += 360;
    return angle;
}

} // namespace zv::ed::crop
