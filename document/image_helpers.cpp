/*
 * Converts pictures between encoded bytes, in-memory images and 32-bit bitmaps, leaving the
 * decoding and encoding to the imaging codec.
 */
#include "document/image_helpers.h"

#include "platform/imaging/bitmap.h"

#include <QIODevice>

namespace zv::doc {

QImage CloneToARGB(const QImage &image)
{
    if (image.isNull())
        return {};
    QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // convertToFormat shares the data when the format already matches; a clone must not.
    if (copy.constBits() == image.constBits())
        copy = image.copy();
    return copy;
}

QImage BitmapFromStream(QIODevice &stream)
{
    // A sequential device such as a socket cannot seek, so it is read from where it stands.
    if (!stream.isSequential())
        stream.seek(0);
    return BitmapFromStream(stream.readAll());
}

QImage BitmapFromStream(const QByteArray &bytes)
{
    return imaging::decodeImage(bytes, {}, QStringLiteral("Picture stream"));
}

QByteArray SaveImageToStream(const QImage &image, const imaging::Encoder &encoder, int quality)
{
    // Only imaging::ImageError turns into empty bytes; an exception of another type passes through
    // to the caller.
    try {
        return imaging::encodeImage(image, encoder, quality);
    } catch (const imaging::ImageError &) {
        return {};
    }
}

void DrawImageToBitmap(const QImage &image, QImage &bitmap)
{
    bitmap = CloneToARGB(image);
}

} // namespace zv::doc
