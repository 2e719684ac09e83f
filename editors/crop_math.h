#pragma once

// The crop arithmetic of the crop editors, plain values without widgets, so a table test can
// drive every rule. Single precision where the editors keep their crops so.

#include "document/codecs.h"
#include "document/geometry.h"

#include <QPoint>
#include <QRect>
#include <QSize>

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

} // namespace zv::ed::crop
