/*
 * Carries pictures between QImage, data set fields and files, leaving the coding itself to the
 * imaging layer. The functions differ in how they report trouble: storing an image turns an
 * encoding error into false, storing a texture also logs, reading a texture treats an unreadable
 * field as empty, and scaling throws on a null image. The two encoders are looked up once and
 * shared by later calls.
 */
#include "document/image_blob.h"

#include "document/log.h"
#include "platform/db/database.h"
#include "platform/imaging/drawing.h"
#include "platform/imaging/texture.h"

#include <cmath>

namespace zv::doc {

namespace {
// A failed lookup is only logged; the encoder is returned all the same, so the accessors below
// always have an object to refer to.
imaging::Encoder lookUpEncoder(const char *mimeType)
{
    imaging::Encoder encoder;
    if (FindEncoderClsid(QString::fromLatin1(mimeType), encoder) < 0)
        LogError(QStringLiteral("UFP.FC.32"), QStringLiteral("No image encoder for %1").arg(QLatin1String(mimeType)));
    return encoder;
}
} // namespace

const imaging::Encoder &PngEncoder()
{
    // Initialised on the first call and kept for the whole run, so a failed lookup is logged once
    // and not repeated.
    static const imaging::Encoder encoder = lookUpEncoder("image/png");
    return encoder;
}

const imaging::Encoder &JpegEncoder()
{
    static const imaging::Encoder encoder = lookUpEncoder("image/jpeg");
    return encoder;
}

// A negative result means no encoder was found; lookUpEncoder relies on that.
int FindEncoderClsid(const QString &mimeType, imaging::Encoder &encoder)
{
    return imaging::findEncoder(mimeType, &encoder);
}

// Catches nothing, unlike BlobToTexture: an error from reading the field or decoding it reaches
// the caller.
QImage BlobToBitmap(const db::DataSet &dataSet, const QString &field, const imaging::DecodeOptions &options)
{
    return imaging::decodeImage(dataSet.asBlob(field), options, QStringLiteral("Picture of %1").arg(field));
}

bool SaveImageToBlob(const QImage &image, db::DataSet &dataSet, const QString &field, bool png)
{
    QByteArray bytes;
    try {
        bytes = imaging::encodeImage(image, png ? PngEncoder() : JpegEncoder());
    } catch (const imaging::ImageError &) {
        return false;
    }
    // Outside the try on purpose of the result: false means the image could not be encoded and the
    // field was not touched, while an error from storing goes on to the caller.
    dataSet.setBlob(field, bytes);
    return true;
}

bool TextureToBlob(const QImage &image, db::DataSet &dataSet, const QString &field, const QString &tag)
{
    // No render is an ordinary case and is not logged, unlike an image for which textureBytes
    // gives nothing.
    if (image.isNull())
        return false;
    const std::optional<QByteArray> bytes = imaging::textureBytes(image);
    if (!bytes) {
        LogError(tag, QStringLiteral("No texture for %1: the render is %2 x %3 pixels")
                          .arg(field)
                          .arg(image.width())
                          .arg(image.height()));
        return false;
    }
    try {
        dataSet.setBlob(field, *bytes);
        return true;
    } catch (const Exception &e) {
        // The field keeps what it had; the texture is drawn again at the object's next change.
        LogError(tag, QStringLiteral("The texture %1 was not stored: %2").arg(field, e.message()));
        return false;
    }
}

QImage BlobToTexture(const db::DataSet &dataSet, const QString &field)
{
    QByteArray bytes;
    // A failed read continues with empty bytes, so textureFromBytes decides the result for an
    // unreadable field just as for an empty one.
    try {
        bytes = dataSet.asBlob(field);
    } catch (const Exception &) {
        bytes.clear();
    }
    return imaging::textureFromBytes(bytes);
}

QImage ScaleImage(const QImage &image, float factor)
{
    if (image.isNull())
        throw imaging::ImageError(QStringLiteral("Nothing to scale"));
    // Sizes are truncated, not rounded: 101 x 50 at 0.5 gives 50 x 25, and a side of 3 at 0.25
    // gives 0.
    const int width = int(float(image.width()) * factor);
    const int height = int(float(image.height()) * factor);
    return imaging::smoothScaled(image, QSize(width, height));
}

// The image comes by value, and QImage shares its pixels between copies. Resetting it before the
// conversion lowers peak memory only when the caller handed over its last copy, for example with
// std::move.
QImage ResizeImage(QImage image, int width, int height)
{
    if (image.isNull())
        throw imaging::ImageError(QStringLiteral("Nothing to resize"));
    QImage result = imaging::smoothScaled(image, QSize(width, height));
    image = QImage(); // the source goes as soon as it is drawn
    return imaging::toPremultiplied(result);
}

// The result is true in every case that returns, so it does not tell whether a picture was loaded.
// With a null pointer or a missing file, the picture stays as it was.
bool LoadPictureIfExists(QImage *picture, const QString &fileName)
{
    if (picture && imaging::pictureFileExists(fileName))
        *picture = imaging::loadImageFile(fileName);
    return true;
}

bool LoadGraphicIfExists(QImage *graphic, const QString &fileName)
{
    return LoadPictureIfExists(graphic, fileName);
}

// Here the caller can tell a missing file from a loaded one by the empty optional.
std::optional<QImage> LoadBitmapIfExists(const QString &fileName, const imaging::DecodeOptions &options)
{
    return imaging::loadImageFileIfExists(fileName, options);
}

imaging::ColorMatrix IdentityColorMatrix()
{
    return imaging::ColorMatrix::identity();
}

} // namespace zv::doc
