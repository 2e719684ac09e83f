#pragma once

#include <QImage>
#include <QSize>

namespace zv::doc {
class TObj;
}

namespace zv::render {

class ObjectImageRow;
struct PhotoSource;
struct TArkusz;

// A new clipart object for a picture of the given pixel size on a sheet of the geometry: one
// fifth of the geometry's width + height split in the picture's proportions; PngSzer and
// PngWys record the picture's size. The position is the caller's.
void InitClipartObject(const TArkusz &geometry, QSize picture, doc::TObj &obj);

// The clipart in a mode: 512 x 512 in mode 1, else SZER x WYS, with the whole picture
// stretched over it (the object rectangle decides the proportions). source: a decoded picture
// (stays the caller's); none: the image row's VIEWBIN in mode 1, FULLBIN otherwise. A stored
// picture that is empty or cannot be decoded gives a transparent bitmap (logged); an object
// without a size gives none (logged). Opacity is the caller's.
QImage RenderClipartObject(const doc::TObj &obj, int mode, const QImage *source, const ObjectImageRow &images);
// The same with a picture decoded ahead (DecodeForArea over the whole picture); none: transparent.
QImage RenderClipartFrom(const doc::TObj &obj, int mode, const PhotoSource *source);
QSize ClipartOutputSize(const doc::TObj &obj, int mode);

} // namespace zv::render
