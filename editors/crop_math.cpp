/*
 * Converts crops between picture and view pixels and works out how they move and resize, without
 * keeping state. The photo functions change a PhotoCrop in place, while the shared ones take and
 * return plain rectangles. Moves of both kinds end in KeepIn, and both corner drags take their
 * size from SizeAlongDiagonal. A ratio is width / (width + height), so a span s splits into s *
 * ratio and the rest.
 */
#include "editors/crop_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zv::ed::crop {

// Photo editor

namespace {

// floor keeps halves going up below zero too: 2.5 gives 3 and -2.5 gives -2, where a plain cast
// would round negative values differently.
int roundHalfUp(float v)
{
    return int(std::floor(v + 0.5f));
}

} // namespace

PhotoCrop PhotoCropFromKadr(const doc::Rect &kadr, float sx, float sy)
{
    return {float(kadr.X) * sx, float(kadr.Y) * sy, float(kadr.Width) * sx, float(kadr.Height) * sy};
}

doc::Rect PhotoKadrFromCrop(const PhotoCrop &crop, float sx, float sy, QSize photo)
{
    if (sx == 0 || sy == 0)
        return {};
    doc::Rect r{roundHalfUp(crop.X / sx), roundHalfUp(crop.Y / sy), roundHalfUp(crop.Width / sx),
                roundHalfUp(crop.Height / sy)};
    // A crop reaching past the photo would leave an empty strip at the frame's edge.
    r.Width = std::min(r.Width, photo.width());
    // Sizes are trimmed before positions because the clamp limits depend on them and must not fall
    // below 0. In a photo 1000 wide, X = 601 with width 400 becomes X = 600.
    r.Height = std::min(r.Height, photo.height());
    r.X = std::clamp(r.X, 0, photo.width() - r.Width);
    r.Y = std::clamp(r.Y, 0, photo.height() - r.Height);
    return r;
}

QRect PhotoCropPixels(const PhotoCrop &crop)
{
    return {roundHalfUp(crop.X), roundHalfUp(crop.Y), roundHalfUp(crop.Width), roundHalfUp(crop.Height)};
}

void PhotoKeepCropInView(PhotoCrop &crop, QSize view)
{
    // KeepIn leaves the size alone, so copying X and Y back is enough.
    const doc::RectF r = KeepIn({crop.X, crop.Y, crop.Width, crop.Height}, float(view.width()), float(view.height()));
    crop.X = r.X;
    crop.Y = r.Y;
}

bool PhotoPointInCrop(const PhotoCrop &crop, QPoint p)
{
    return crop.X <= float(p.x()) && float(p.x()) < crop.right() && crop.Y <= float(p.y()) && float(p.y()) < crop.bottom();
}

void PhotoMoveCrop(PhotoCrop &crop, QPoint mouse, QPoint pressOffset, QSize view)
{
    const doc::RectF r = MoveTo({crop.X, crop.Y, crop.Width, crop.Height}, {float(mouse.x()), float(mouse.y())},
                                {float(pressOffset.x()), float(pressOffset.y())}, float(view.width()),
                                float(view.height()));
    crop.X = r.X;
    crop.Y = r.Y;
}

QPoint PhotoHandlePoint(const QRect &c, int handle)
{
    // The far edges are x + w and y + h, one pixel beyond what QRect::right() and bottom() return.
    const int x = c.x(), y = c.y(), w = c.width(), h = c.height();
    switch (handle) {
    case 1: return {x, y};
    case 2: return {x + w / 2, y};
    case 3: return {x + w, y};
    case 4: return {x + w, y + h / 2};
    case 5: return {x + w, y + h};
    case 6: return {x + w / 2, y + h};
    case 7: return {x, y + h};
    case 8: return {x, y + h / 2};
    default: return {x, y};
    }
}

// The left and top handles hold the opposite edge, cut to a whole pixel: with bottom 300, minimum
// 64 and p.y 280, the height becomes 64 and Y 236. Corner handles change nothing and get the
// current ratio back.
float PhotoDragSide(PhotoCrop &crop, int handle, QPoint p, QSize view, int minimum)
{
    const float m = float(minimum);
    const int right = int(crop.X + crop.Width);
    const int bottom = int(crop.Y + crop.Height);
    switch (handle) {
    case 2: {
        int n = bottom - std::max(p.y(), 0);
        if (n <= minimum)
            n = minimum;
        crop.Y = float(bottom - n);
        crop.Height = float(n);
        break;
    }
    case 4: crop.Width = std::max(float(std::min(p.x(), view.width())) - crop.X, m); break;
    case 6: crop.Height = std::max(float(std::min(p.y(), view.height())) - crop.Y, m); break;
    case 8: {
        int n = right - std::max(p.x(), 0);
        if (n <= minimum)
            n = minimum;
        crop.X = float(right - n);
        crop.Width = float(n);
        break;
    }
    default: break;
    }
    return crop.Width / (crop.Width + crop.Height);
}

void PhotoDragCorner(PhotoCrop &crop, int handle, doc::PointF p, QSize view, float ratio, int minimum)
{
    // The old crop is kept because the fixed edges are still needed after Width and Height are
    // overwritten.
    const PhotoCrop r0 = crop;
    doc::PointF a, b;
    switch (handle) {
    case 1: a = {r0.X, r0.Y}, b = {r0.right(), r0.bottom()}; break;
    case 3: a = {r0.right(), r0.Y}, b = {r0.X, r0.bottom()}; break;
    case 5: a = {r0.right(), r0.bottom()}, b = {r0.X, r0.Y}; break;
    case 7: a = {r0.X, r0.bottom()}, b = {r0.right(), r0.Y}; break;
    default: return;
    }
    // Without two distinct corners there is no diagonal to follow, and SizeAlongDiagonal may
    // divide by ratio and by 1 - ratio.
    if (a.X == b.X || a.Y == b.Y || ratio <= 0 || ratio >= 1)
        return;
    const QSizeF size =
        SizeAlongDiagonal(p, a, b, ratio, float(minimum), float(view.width()), float(view.height()));
    const float w = float(size.width());
    const float h = float(size.height());
    crop.Width = w;
    crop.Height = h;
    const bool moveX = handle == 1 || handle == 7;
    const bool moveY = handle == 1 || handle == 3;
    if (moveX) {
        crop.X = r0.right() - w;
        // Takes off the single precision error of the line above, so the right edge does not creep
        // during a drag.
        crop.X -= (crop.X + w) - r0.right();
    }
    if (moveY) {
        crop.Y = r0.bottom() - h;
        crop.Y -= (crop.Y + h) - r0.bottom();
    }
}

// A 400 x 300 crop set to 0.5 becomes 350 x 350; in a view 300 high the loop goes on down to 300 x
// 300. The stop at s <= 0 ends it for a view without area.
void PhotoSetFrameRatio(PhotoCrop &crop, float ratio, QSize view)
{
    float s = crop.Width + crop.Height;
    float w = s * ratio;
    float h = s - w;
    while (w > float(view.width()) || h > float(view.height())) {
        s = w + h - 1.0f;
        w = s * ratio;
        h = s - w;
        if (s <= 0)
            break;
    }
    // The centre comes from the old size, so X and Y must be set before Width and Height.
    crop.X = (crop.Width * 0.5f + crop.X) - w * 0.5f;
    crop.Y = (crop.Height * 0.5f + crop.Y) - h * 0.5f;
    crop.Width = w;
    crop.Height = h;
    PhotoKeepCropInView(crop, view);
}

std::optional<PhotoStripes> PhotoStripeSet(QSize view)
{
    const double w = view.width(), h = view.height();
    PhotoStripes s;
    // A 300 x 400 view has a diagonal of 500, which gives Span 1000, Pen 25, Step 35 and Count 40.
    s.Span = int(2.0 * std::sqrt(w * w + h * h));
    s.Pen = s.Span / 40;
    // Under a 20-pixel diagonal there is no pen width to step by.
    if (s.Pen <= 0)
        return std::nullopt;
    s.Step = int(std::sqrt(2.0 * double(s.Pen) * double(s.Pen)));
    s.Count = s.Span / s.Pen;
    return s;
}

// Shared crop moves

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
    // Maps 1 to 3, 2 to 4, 3 to 1 and 4 to 2.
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
    // These tests come after the ones for negative positions and so win for an oversized crop:
    // width 120 in a view of 100 ends at X = -20.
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

// aspect must lie strictly between 0 and 1, as the minimum rules divide by it and by 1 - aspect.
QSizeF SizeAlongDiagonal(doc::PointF p, doc::PointF a, doc::PointF b, float aspect, float minSize, float width,
                         float height)
{
    const doc::PointF q = doc::ClipPointToRect(p, a, b, 0, 0, int(width), int(height));
    const float s = doc::UnrotatedSpan(q, b, 0);
    float w = s * aspect;
    float h = s - w;
    // w / aspect is the whole span, so subtracting w leaves h. With aspect 4/7 and minSize 64, a
    // 40 x 30 size becomes 64 x 48, then about 85.3 x 64. The second step only enlarges w, so both
    // minimums hold.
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
    // Dragging handle 1 of a crop at X = 100, width 200, to width 150 moves X to 150, and the
    // right edge stays at 300.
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
    // Position and size are rounded apart, so the right edge can fall short: X 10.6 with width
    // 20.6 gives 10 and 20.
    return QRect(int(std::floor(c.X)), int(std::floor(c.Y)), int(std::floor(c.Width)), int(std::floor(c.Height)));
}

// Background editor

doc::RectF BackgroundCropToPreview(const doc::Rect &crop, const doc::Rect &content, float sx, float sy)
{
    // The content offset is in picture pixels and so comes off before scaling; sizes have no
    // offset.
    return {float(crop.X - content.X) * sx, float(crop.Y - content.Y) * sy, float(crop.Width) * sx,
            float(crop.Height) * sy};
}

doc::Rect BackgroundCropToPicture(const doc::RectF &p, const doc::Rect &content, float sx, float sy)
{
    // This only rounds down; the 0.5 added in each argument makes it the nearest number. X = 5 at
    // sx = 2 with content.X = 10 gives 13. Neither scale may be 0.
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
    // Screen y grows downwards, so positive angles turn clockwise. Straight up is -90 and becomes
    // 270. Truncation turns -0.5 into 0 before the sign test, so 360 is never returned; the centre
    // itself gives 0.
    int angle = int(std::trunc(radians * 180.0 / std::numbers::pi));
    if (angle < 0)
        angle += 360;
    return angle;
}

} // namespace zv::ed::crop
