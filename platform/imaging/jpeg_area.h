#pragma once

// A JPEG's area decoded straight onto its place in a larger bitmap, for the print render: the
// rows come from libjpeg at a DCT scale and are area-averaged onto the place as they arrive, so
// no picture of the photo's size is ever held, and no intermediate picture is made.

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>

namespace zv::imaging {

// Whether the bytes start like a JPEG (the SOI marker).
bool looksLikeJpeg(const QByteArray &bytes);

// The DCT scale in eighths that keeps a crop of crop stored pixels at least target's size, taken
// from the scales libjpeg-turbo decodes on its fast path (1, 2, 4, 8): the others (3, 5, 6, 7)
// go through plain C transforms and measured slower than the next fast scale above them
// (5/8 slower than a full decode). 0 when even a full decode is smaller than target.
int fastDctEighths(QSizeF crop, QSize target);

// Where the pixels go: the top-left pixel of a size.width() x size.height() area of 32-bit
// pixels (blue, green, red, alpha in memory) whose rows are bytesPerLine apart.
struct PixelPlace {
    uchar *topLeft = nullptr;
    qsizetype bytesPerLine = 0;
    QSize size;
};

// Decodes area (in the stored picture's pixels) of a JPEG onto place, opaque (alpha FF), each
// pixel the average of the part of the area it covers. Returns false and writes nothing when it
// does not apply: not a JPEG, an area not inside the picture, or one that would have to be
// enlarged (smaller than place at full scale). Throws ImageError when the JPEG cannot be decoded
// (what names it); rows may then have been written. Safe to call from any thread.
bool decodeJpegAreaInto(const QByteArray &bytes, const QRectF &area, const PixelPlace &place, const QString &what);

} // namespace zv::imaging
