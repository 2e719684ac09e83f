#pragma once

// The crop arithmetic of the crop editors, plain values without widgets, so a table test can
// drive every rule. Single precision where the editors keep their crops so.

#include "document/codecs.h"
#include "document/geometry.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>

#include <optional>

namespace zv::ed::crop {

// Photo editor
//
// The crop lives in view pixels while the editor is open; Kadr is the same crop in pixels of
// the source photo, sx and sy the view pixels per photo pixel.

struct PhotoCrop {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
    float right() const { return X + Width; }
    float bottom() const { return Y + Height; }
    bool operator==(const PhotoCrop &) const = default;
};

// The smallest side a drag leaves the crop, in view pixels.
inline constexpr int kPhotoMinCrop = 64;
// The frame proportions as width / (width + height).
inline constexpr float kPhotoRatio1x1 = 0.5f;
inline constexpr float kPhotoRatio4x3 = 4.0f / 7.0f;
inline constexpr float kPhotoRatio3x4 = 3.0f / 7.0f;

// Kadr (x, y, w, h) scaled into the view.
PhotoCrop PhotoCropFromKadr(const doc::Rect &kadr, float sx, float sy);
// The crop back in photo pixels, each value rounded to the nearest pixel with halves up, and
// kept inside the photo (a corner drag may end half a view pixel beyond the view's edge).
doc::Rect PhotoKadrFromCrop(const PhotoCrop &crop, float sx, float sy, QSize photo);
// The crop on screen: each value rounded to a whole pixel, halves up.
QRect PhotoCropPixels(const PhotoCrop &crop);

// Pushes the crop back inside the view without changing its size.
void PhotoKeepCropInView(PhotoCrop &crop, QSize view);
// Whether the view point lies inside the crop (left and top edges inside, right and bottom not).
bool PhotoPointInCrop(const PhotoCrop &crop, QPoint p);
// Moves the crop so that the mouse keeps the offset it was pressed at, then keeps it in view.
void PhotoMoveCrop(PhotoCrop &crop, QPoint mouse, QPoint pressOffset, QSize view);

// Handles 1..8 clockwise from the top-left corner; odd ones are corners, even ones sides.
// Their centres on the crop's screen rectangle (halves by integer division).
QPoint PhotoHandlePoint(const QRect &crop, int handle);

// A side handle dragged to p: that side follows (inside the view, never below the minimum) and
// the proportions change; returns the new frame ratio.
float PhotoDragSide(PhotoCrop &crop, int handle, QPoint p, QSize view, int minimum = kPhotoMinCrop);
// A corner handle dragged to p: the corner slides along the crop's diagonal, the ratio stays and
// the opposite corner stays where it was.
void PhotoDragCorner(PhotoCrop &crop, int handle, doc::PointF p, QSize view, float ratio,
                     int minimum = kPhotoMinCrop);

// A new frame ratio with the same width + height about the same centre, shrunk one pixel of
// width + height at a time until it fits the view, then kept in view.
void PhotoSetFrameRatio(PhotoCrop &crop, float ratio, QSize view);

// The stripes drawn over the view outside the crop: the diagonal span, the pen width, the step
// between lines and how many lines. None for a view too small to have a pen width.
struct PhotoStripes {
    int Span = 0;
    int Pen = 0;
    int Step = 0;
    int Count = 0;
    bool operator==(const PhotoStripes &) const = default;
};
std::optional<PhotoStripes> PhotoStripeSet(QSize view);

// Shared crop moves, over a crop in view pixels (the background editor uses them)

// Corner handles: 1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left.
doc::PointF Corner(const doc::RectF &crop, int handle);
// The corner across the diagonal from the handle's.
doc::PointF OppositeCorner(const doc::RectF &crop, int handle);

// Whether the point lies in the crop, left and top edges inclusive, right and bottom exclusive.
bool Contains(const doc::RectF &crop, float x, float y);

// The crop moved back into a view of width × height: negative x and y become 0, then a right
// or bottom edge beyond the view is put on it. A crop larger than the view so ends with its
// left (top) edge at a negative position. The size never changes.
doc::RectF KeepIn(doc::RectF crop, float width, float height);

// The crop's top-left corner put at pointer − offset, then kept in the view.
doc::RectF MoveTo(doc::RectF crop, doc::PointF pointer, doc::PointF offset, float width, float height);

// The size of a ratio-locked crop whose dragged corner follows p along the diagonal through the
// dragged corner a and the fixed corner b: p is projected onto that line and slid back into the
// view (0, 0, width, height); its span |dx| + |dy| to b is shared by aspect = w / (w + h). A side
// below minSize becomes minSize with the other following the ratio (width first, then height).
QSizeF SizeAlongDiagonal(doc::PointF p, doc::PointF a, doc::PointF b, float aspect, float minSize, float width,
                         float height);

// The crop resized from a corner handle with the ratio locked; the opposite corner stays. The
// result is not kept in the view.
doc::RectF ResizeFromCorner(const doc::RectF &crop, int handle, doc::PointF p, float aspect, float minSize,
                            float width, float height);

// The crop in whole view pixels, each coordinate rounded down, for drawing.
QRect WholePixels(const doc::RectF &crop);

// Background editor

// The stored crop (picture pixels) in preview pixels from the top-left of the content
// rectangle, at sx, sy preview pixels per picture pixel.
doc::RectF BackgroundCropToPreview(const doc::Rect &crop, const doc::Rect &content, float sx, float sy);
// Back to picture pixels, each value to the nearest whole number with halves going up.
doc::Rect BackgroundCropToPicture(const doc::RectF &previewCrop, const doc::Rect &content, float sx, float sy);
// width / (width + height), 0 for an empty crop.
float CropAspect(const doc::Rect &crop);

// The gradient angle pointed at from the centre of a preview of width × height (halves in
// whole pixels): 0 to the right, growing clockwise, in [0, 360).
int GradientAngleAt(int x, int y, int width, int height);

} // namespace zv::ed::crop
