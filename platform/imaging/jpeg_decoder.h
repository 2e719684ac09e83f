#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

namespace zv::imaging::detail {

// Whether the bytes start with the JPEG start-of-image marker, the test by which a decoder takes
// a picture for a JPEG.
bool startsLikeJpeg(const QByteArray &bytes);

// A JPEG held in memory decoded through libjpeg with the program's one rule on damaged files
// (jpeg_errors.h), straight into a Format_RGB32 bitmap: at the DCT scale that keeps at least
// scaledSize when that is valid, then reduced smoothly to exactly that size; else in full. The
// file's density becomes the bitmap's dots per metre. Throws ImageError naming what.
QImage decodeJpeg(const QByteArray &bytes, QSize scaledSize, const QString &what);
// The same from a device, read from its current position in chunks as the decode needs them.
QImage decodeJpeg(QIODevice &device, QSize scaledSize, const QString &what);

} // namespace zv::imaging::detail
