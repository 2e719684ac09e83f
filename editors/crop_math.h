#pragma once

// The crop arithmetic of the crop editors, as plain functions over the crop rectangle in view
// (preview) pixels. Single precision throughout, as the stored crops expect; each editor's own
// conversion back to picture pixels has its own function below.

#include "document/codecs.h"
#include "document/geometry.h"

#include <QRect>
#include <QSizeF>

namespace zv::ed::crop {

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
