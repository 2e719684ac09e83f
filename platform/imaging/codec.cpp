/*
 * Turns picture files, devices and byte arrays into QImages and back. Decoding looks at the first
 * bytes: JPEG data goes to the program's own decoder, everything else through QImageReader with
 * size checks before and after the read. File loading opens the file through openPictureFile and
 * then follows the same device path. Encoding looks up an Encoder by MIME type, produces the whole
 * picture in memory, and only then writes it to disk if a file is wanted. Failures on these paths
 * surface as ImageError.
 */
#include "platform/imaging/codec.h"

#include "platform/core/regular_file.h"
#include "platform/imaging/jpeg_decoder.h"
#include "platform/imaging/jpeg_encoder.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace zv::imaging {

namespace {
// QImageReader's own guard, in megabytes: a little above the pixel limit at four bytes a pixel,
// for formats whose header states no size.
constexpr int kAllocationLimitMb = int(kMaxPixels * 4 / (1024 * 1024)) + 16;

// Brings whatever QImageReader delivers down to the two formats callers may expect. A grey picture
// becomes RGB32, while straight ARGB32 or a palette with transparent entries becomes
// premultiplied.
QImage normalised(QImage image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return image;
    default:
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        if (image.isNull())
            throw ImageError(QStringLiteral("Out of memory while converting a picture"));
        return image;
    }
}

// The settings must come before canRead() and the size query, since they steer how the reader
// picks its format handler. The stated size is checked before any pixel memory is requested.
QImage readWith(QImageReader &reader, const DecodeOptions &options, const QString &what)
{
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(kAllocationLimitMb);
    if (!reader.canRead())
        throw ImageError(QStringLiteral("%1: not a picture that can be read").arg(what));
    // Invalid when the handler cannot tell the size in advance; then only the reader's allocation
    // limit and the check after decoding apply.
    const QSize full = reader.size();
    if (full.isValid())
        checkSaneSize(full, what);
    QImage image;
    const QSize target = options.scaledSize;
    // A default QSize is -1 x -1 and means no scaling. 0 x 0 counts as valid in Qt, so it gets
    // here and is refused by the size check.
    if (target.isValid() && target != full) {
        checkSaneSize(target, what);
        reader.setScaledSize(target);
    } else if (full.isValid()) {
        // The JPEG reader fills a bitmap of the right size and format in place, so it gets one
        // from the huge-page allocator.
        const QImage::Format format = reader.imageFormat();
        // For other formats image stays null and the reader allocates its own.
        if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied)
            image = allocateBitmap(full, format);
    }
    if (!reader.read(&image) || image.isNull())
        throw ImageError(QStringLiteral("%1: %2").arg(what, reader.errorString()));
    // The first check of the real size for a picture whose header stated none.
    checkSaneSize(image.size(), what);
    return normalised(std::move(image));
}

ImageError fileError(const QString &path, const QString &why, Exception::Kind kind)
{
    return ImageError(QStringLiteral("Picture file %1: %2").arg(path, why), kind);
}

struct KnownEncoder {
    const char *mime;
    const char *format;
};
// The order here is the order of imageEncoders(), and so decides the indexes findEncoder returns.
constexpr KnownEncoder kKnownEncoders[] = {
    {"image/bmp", "bmp"},
    {"image/jpeg", "jpeg"},
    {"image/png", "png"},
    {"image/tiff", "tiff"},
};
} // namespace

QImage decodeImage(const QByteArray &data, const DecodeOptions &options, const QString &what)
{
    if (data.isEmpty())
        throw ImageError(QStringLiteral("%1: no data").arg(what));
    // JPEGs through our own decoder, which refuses a damaged file the way the print render does.
    if (detail::startsLikeJpeg(data))
        return detail::decodeJpeg(data, options.scaledSize, what);
    QByteArray copy = data; // shares the bytes; QBuffer needs a non-const array
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return decodeImage(buffer, options, what);
}

QImage decodeImage(QIODevice &device, const DecodeOptions &options, const QString &what)
{
    // peek() leaves the read position alone, so whichever decoder is chosen still sees the picture
    // from its first byte.
    if (detail::startsLikeJpeg(device.peek(2)))
        return detail::decodeJpeg(device, options.scaledSize, what);
    QImageReader reader(&device);
    return readWith(reader, options, what);
}

std::unique_ptr<QFile> openPictureFile(const QString &path)
{
    try {
        return OpenRegularFile(path, kMaxPictureFileBytes);
    } catch (const Exception &e) {
        // Rethrown under the type callers catch, keeping message and kind, so a missing file can
        // still be told from an unreadable one.
        throw ImageError(e.message(), e.kind());
    }
}

bool pictureFileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

QImage loadImageFile(const QString &path, const DecodeOptions &options)
{
    // Held until the decoding is done, because the decoder reads from the open file.
    const std::unique_ptr<QFile> file = openPictureFile(path);
    return decodeImage(*file, options, QStringLiteral("Picture file %1").arg(path));
}

std::optional<QImage> loadImageFileIfExists(const QString &path, const DecodeOptions &options)
{
    if (!pictureFileExists(path))
        return std::nullopt;
    return loadImageFile(path, options);
}

// Reads through QImageReader for JPEGs too. The size is returned as the header states it, without
// the limits of isSaneSize, so a caller that allocates from it has to check it.
QSize imageFileSize(const QString &path)
{
    const std::unique_ptr<QFile> file = openPictureFile(path);
    QImageReader reader(file.get());
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid())
        throw fileError(path, QStringLiteral("no picture size: %1").arg(reader.errorString()), Exception::Kind::General);
    return size;
}

void setUserComment(QImage &image, const QByteArray &comment)
{
    // Latin-1 maps each byte to the character of the same number, so userComment gets the same
    // bytes back: 0xE9 becomes U+00E9 and then 0xE9 again.
    image.setText(QString::fromLatin1(kUserCommentKey), QString::fromLatin1(comment));
}

QByteArray userComment(const QImage &image)
{
    return image.text(QString::fromLatin1(kUserCommentKey)).toLatin1();
}

std::optional<QByteArray> readUserComment(const QString &path)
{
    // The reader's own text lookup folds line breaks into blanks; the decoded image keeps the
    // bytes exactly, and also sees items written after the pixel data.
    const QImage image = loadImageFile(path);
    // Asking for the key first tells a missing comment from an empty one, as text() returns an
    // empty string for both.
    if (image.textKeys().contains(QString::fromLatin1(kUserCommentKey)))
        return userComment(image);
    return std::nullopt;
}

QList<Encoder> imageEncoders()
{
    // Built on the first call and kept for the life of the program; later calls return a copy that
    // shares the list.
    static const QList<Encoder> encoders = [] {
        QList<Encoder> list;
        const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
        for (const KnownEncoder &known : kKnownEncoders) {
            if (writable.contains(QByteArray(known.format)))
                list.append(Encoder{QString::fromLatin1(known.mime), QByteArray(known.format)});
        }
        return list;
    }();
    return encoders;
}

// The index counts the encoders actually present, not the table rows: if Qt could write only JPEG
// and PNG, image/png would be 1.
int findEncoder(const QString &mimeType, Encoder *out)
{
    const QList<Encoder> encoders = imageEncoders();
    for (int i = 0; i < encoders.size(); ++i) {
        if (encoders[i].MimeType == mimeType) {
            if (out)
                *out = encoders[i];
            return i;
        }
    }
    return -1;
}

Encoder encoderFor(const QString &mimeType)
{
    // Stays default-constructed when nothing matches, which isValid() reports as false.
    Encoder encoder;
    findEncoder(mimeType, &encoder);
    return encoder;
}

QByteArray encodeImage(const QImage &image, const Encoder &encoder, int quality)
{
    if (image.isNull())
        throw ImageError(QStringLiteral("Nothing to encode"));
    if (!encoder.isValid())
        throw ImageError(QStringLiteral("No image encoder"));
    // JPEG bypasses QImageWriter, and any negative quality, not just -1, selects the default.
    if (encoder.Format == "jpeg")
        return detail::encodeJpeg(image, quality < 0 ? kDefaultJpegQuality : quality);
    // A shared copy, so a conversion below leaves the caller's image as it was.
    QImage source = image;
    // 24 bits a pixel, as the stored sheet thumbnails are.
    if (encoder.Format == "bmp" && source.format() != QImage::Format_RGB32 && source.format() != QImage::Format_RGB888)
        source = source.convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, encoder.Format);
    // Values above 100 are clamped; a negative one leaves the writer at its own default. For BMP
    // and TIFF, quality has no effect.
    if (encoder.Format == "png" && quality >= 0)
        writer.setQuality(std::min(quality, 100));
    if (!writer.write(source))
        throw ImageError(QStringLiteral("%1 encoding failed: %2").arg(encoder.MimeType, writer.errorString()));
    return bytes;
}

QByteArray encodeImage(const QImage &image, const QString &mimeType, int quality)
{
    const Encoder encoder = encoderFor(mimeType);
    // Checked here as well so that the message can name the MIME type, which the invalid Encoder
    // no longer carries.
    if (!encoder.isValid())
        throw ImageError(QStringLiteral("No image encoder for %1").arg(mimeType));
    return encodeImage(image, encoder, quality);
}

void saveImageFile(const QImage &image, const QString &path, const Encoder &encoder, int quality)
{
    // Encoding comes first, so a picture that cannot be encoded throws before the target is
    // touched.
    const QByteArray bytes = encodeImage(image, encoder, quality);
    QSaveFile file(path);
    // The order counts: commit() is reached only after a complete write and then puts the new file
    // in place. If a step before it fails, QSaveFile drops its temporary file on destruction and
    // an existing picture at path survives.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ImageError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()), Exception::Kind::IO);
}

} // namespace zv::imaging
