#pragma once

#include "document/codecs.h"

#include <QSize>

namespace zv::doc {
class TObj;
}

namespace zv::render {

struct TArkusz;

// The crop arithmetic of a photo object, shared by the document operations, the canvas and the
// photo editor. Kadr is the crop in pixels of the source photo, FotoSzer and FotoWys its size.
// Every step is single precision and truncates toward zero, as the stored crops expect. A step
// that would divide by zero (a photo size, object side or aspect of 0) leaves the crop as it is.

// Ratios of the default frames, as width / (width + height).
inline constexpr float kRatio43 = 0.5714285714285714f;
inline constexpr float kRatio34 = 0.42857142857142855f;

// A new photo object for a photo of the given pixel size on a sheet of the geometry: 40 % of
// the geometry's width + height split by the frame ratio (4:3 or 3:4 with defFrame34, else the
// photo's own); position and sheet are the caller's.
void InitPhotoObject(const TArkusz &geometry, QSize photo, doc::TObj &obj, bool defFrame34);

// Kadr := the largest centred crop of the photo with the object's proportions.
void FitCropToFrame(doc::TObj &obj);

// Adapts Kadr after one side of the frame was dragged (SZER, WYS and the aspect already new).
void RescaleCropOnResize(doc::TObj &obj, int oldWidth, int oldHeight);

// Zooms the photo in its frame by 8 % of the crop's width + height (16 % with ctrlHeld).
void ZoomCrop(doc::TObj &obj, bool zoomIn, bool ctrlHeld = false);

// Corrects r in place to lie inside the photo with the object's proportions; writes nothing.
void ClampCrop(const doc::TObj &obj, doc::Rect &r);

// Reshapes the frame to the crop's proportions, keeping its centre and width + height.
void FitFrameToCrop(doc::TObj &obj);

} // namespace zv::render
