/*
 * Stateless float arithmetic for rotating, projecting and fitting. UnrotatedSpan builds on
 * RotatePointF, and ClipPointToRect starts from PerpendicularFoot. The two ratio fitters describe
 * a shape by width / (width + height), so 0.5 is a square and values stay between 0 and 1.
 */
#include "document/geometry.h"

#include <algorithm>
#include <cmath>

namespace zv::doc {

namespace {
float radians(float degrees)
{
    return degrees * (3.14159265358979323846f / 180.0f);
}
} // namespace

void RotatePoint(int &x, int &y, int cx, int cy, float degrees)
{
    const float a = radians(degrees);
    const float c = std::cos(a);
    const float s = std::sin(a);
    // Both offsets are taken before x is overwritten, since y needs the old x. (10, 0) about (0,
    // 0) by 90 degrees gives (0, 10).
    const float dx = float(x - cx);
    const float dy = float(y - cy);
    x = int(float(cx) + dx * c - dy * s);
    y = int(float(cy) + dx * s + dy * c);
}

PointF RotatePointF(PointF point, PointF centre, float degrees)
{
    const float a = radians(degrees);
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float dx = point.X - centre.X;
    const float dy = point.Y - centre.Y;
    return {centre.X + dx * c - dy * s, centre.Y + dx * s + dy * c};
}

// Corners (0, 0) and (2, 2) at 45 degrees turn back into a level line, so the span is about 2.83,
// not 4.
float UnrotatedSpan(PointF a, PointF b, float degrees)
{
    const PointF middle{(a.X + b.X) / 2.0f, (a.Y + b.Y) / 2.0f};
    const PointF ra = RotatePointF(a, middle, -degrees);
    const PointF rb = RotatePointF(b, middle, -degrees);
    return std::abs(rb.X - ra.X) + std::abs(rb.Y - ra.Y);
}

float PointDistance(PointF a, PointF b)
{
    const float dx = b.X - a.X;
    const float dy = b.Y - a.Y;
    return std::sqrt(dx * dx + dy * dy);
}

PointF PerpendicularFoot(PointF p, PointF a, PointF b)
{
    // Level and upright lines are handled first, because the slopes below divide by a.X - b.X and
    // by m.
    if (a.Y == b.Y)
        return {p.X, a.Y};
    if (a.X == b.X)
        return {a.X, p.Y};
    // Intersects y = m x + g with the perpendicular y = h x + k through p. For a (0, 0), b (2, 2)
    // and p (2, 0): m = 1, g = 0, h = -1, k = 2, and the foot is (1, 1).
    const float m = (a.Y - b.Y) / (a.X - b.X);
    const float g = a.Y - a.X * m;
    const float h = -1.0f / m;
    const float k = p.Y - h * p.X;
    return {(g - k) / (h - m), (h * g - m * k) / (h - m)};
}

PointF ClipPointToRect(PointF p, PointF a, PointF b, int left, int top, int right, int bottom)
{
    PointF q = PerpendicularFoot(p, a, b);
    const float m = (a.Y - b.Y) / (a.X - b.X);
    const float c = a.Y - a.X * m;
    // The limits are applied in turn, each to the point as the previous one left it. On the line y
    // = x with left = 10 and top = 0, a foot at (4, 4) moves to (9.5, 9.5).
    if (float(left) > q.X) {
        q.X = float(left) - 0.5f;
        q.Y = m * q.X + c;
    }
    if (q.Y < float(top)) {
        q.X = (float(top) - c) / m;
        q.Y = float(top) - 0.5f;
    }
    if (float(right) < q.X) {
        q.X = float(right) + 0.5f;
        q.Y = m * q.X + c;
    }
    if (float(bottom) < q.Y) {
        q.X = (float(bottom) - c) / m;
        q.Y = float(bottom) + 0.5f;
    }
    return q;
}

Rect FitRectWithRatio(int x, int y, int w, int h, float r)
{
    // f and g split w + h by the ratio, so at most one of them exceeds its side. For 300 x 100 and
    // r = 0.5 both are 200, the height limits, s is 0.5, and the result is 100 x 100 at x + 100.
    const int f = int(float(w + h) * r);
    const int g = w + h - f;
    float s = 1.0f;
    if (w < f)
        s = float(w) / float(f);
    else if (h < g)
        s = float(h) / float(g);
    const int l = int(float(f) * s);
    const int n = int(float(g) * s);
    return {x + (w - l) / 2, y + (h - n) / 2, l, n};
}

void ScaleToLongSide(float &width, float &height, float length)
{
    const float d = width > height ? length / width : length / height;
    width *= d;
    height *= d;
}

void ScaleToFit(float &width, float &height, float boxWidth, float boxHeight)
{
    const float d = std::min(boxWidth / width, boxHeight / height);
    width *= d;
    height *= d;
}

QRect FitControlInParent(QSize client, float r, int margin)
{
    const float w0 = float(client.width() - 2 * margin);
    const float h0 = float(client.height() - 2 * margin);
    int width = 0;
    int height = 0;
    // Compares r with the ratio of the free area: a relatively wider control fills the width, any
    // other the height. A 220 x 120 client with margin 10 leaves 200 x 100; r = 0.5 is below
    // 0.667, so the height is 100, the width 100 / 0.5 - 100 = 100, and the place is (60, 10).
    if (r > w0 / (w0 + h0)) {
        width = int(w0);
        height = int(float(width) / r - float(width));
    } else {
        height = int(h0);
        width = int(float(height) / (1.0f - r) - float(height));
    }
    return QRect((client.width() - width) / 2, (client.height() - height) / 2, width, height);
}

} // namespace zv::doc
