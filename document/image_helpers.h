#pragma once

// Moving pictures between the forms the program uses: streams of bytes, bitmaps in memory and
// the bitmaps that widgets paint.

#include "platform/imaging/codec.h"

#include <QByteArray>
#include <QImage>

class QIODevice;

namespace zv::doc {

// A new 32-bit ARGB (premultiplied) copy of the image, pixel for pixel at its own pixel size.
QImage CloneToARGB(const QImage &image);

// Decodes the whole content of a stream, wherever its position is. Throws imaging::ImageError
// when the content is no picture.
QImage BitmapFromStream(QIODevice &stream);
QImage BitmapFromStream(const QByteArray &bytes);

// The image encoded with the encoder (quality for JPEG only, -1 for the encoder's default). A
// failed encoding gives empty bytes.
QByteArray SaveImageToStream(const QImage &image, const imaging::Encoder &encoder, int quality = -1);

// Makes bitmap a 32-bit bitmap of the image's pixel size holding the whole image.
void DrawImageToBitmap(const QImage &image, QImage &bitmap);

} // namespace zv::doc
