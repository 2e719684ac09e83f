#pragma once

// Decoding and encoding of pictures. Decoding finds the format from the content (JPEG, PNG, BMP,
// GIF, and TIFF where Qt has the plugin); encoders are chosen by MIME type. Every failure throws
// ImageError, so a picture that is returned is always a sound one: a JPEG that ends early or
// whose data is corrupt is refused (jpeg_errors.h decides which of libjpeg's warnings pass).

#include "platform/imaging/bitmap.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QFile;
class QIODevice;

namespace zv::imaging {

struct DecodeOptions {
    // When valid, the picture is decoded straight to this size (aspect not kept): a JPEG through
    // its DCT scaling, then a smooth area-averaged reduction for the rest; other formats are
    // decoded whole and reduced the same way.
    QSize scaledSize;
};

// Decodes a picture held in memory. Empty or undecodable data, or a picture whose stated size
// is beyond the limits, throws ImageError (what names the source in the message). The result is
// Format_RGB32 for an opaque picture and Format_ARGB32_Premultiplied for one with alpha. EXIF
// orientation and colour profiles are not applied: the pixels are taken as stored.
QImage decodeImage(const QByteArray &data, const DecodeOptions &options = {},
                   const QString &what = QStringLiteral("Picture"));
// The same from an open device, read from its current position.
QImage decodeImage(QIODevice &device, const DecodeOptions &options = {},
                   const QString &what = QStringLiteral("Picture"));

// Opens a picture file for reading only when it is a regular file (not a FIFO, device or folder)
// of at most kMaxPictureFileBytes, through the one opener of outside files
// (platform/core/regular_file.h). Throws ImageError: Kind::NotFound when nothing is there,
// Kind::IO otherwise.
std::unique_ptr<QFile> openPictureFile(const QString &path);
// Whether something is there (a dangling link counts as nothing).
bool pictureFileExists(const QString &path);

// Decodes a picture file opened by openPictureFile. Throws ImageError.
QImage loadImageFile(const QString &path, const DecodeOptions &options = {});
// None when the file does not exist; throws ImageError when it exists and cannot be loaded.
std::optional<QImage> loadImageFileIfExists(const QString &path, const DecodeOptions &options = {});
// The pixel size stated by a picture file's header, without decoding it. Throws ImageError.
QSize imageFileSize(const QString &path);

// The picture's user comment (the property the thumbnails and library pictures carry their
// metadata in), as 8-bit bytes: written into PNG files as the text item "Comment".
inline constexpr const char *kUserCommentKey = "Comment";
void setUserComment(QImage &image, const QByteArray &comment);
QByteArray userComment(const QImage &image);
// The user comment of a picture file; none when the file has none. Throws ImageError when the
// file cannot be opened or is no picture.
std::optional<QByteArray> readUserComment(const QString &path);

// One image encoder: its MIME type and Qt's format name. A default one is "not found": encoding
// with it fails.
struct Encoder {
    QString MimeType;
    QByteArray Format;
    bool isValid() const { return !Format.isEmpty(); }
    bool operator==(const Encoder &) const = default;
};

inline constexpr int kDefaultJpegQuality = 75;
// A PNG quality that deflates at zlib's fastest level: about half the time of its default level
// for a small picture, and about as small.
inline constexpr int kFastPngQuality = 80;

// The encoders this platform has, in a fixed order ("image/bmp", "image/jpeg", "image/png", and
// "image/tiff" when Qt has the plugin).
QList<Encoder> imageEncoders();
// Index of the first encoder whose MIME type equals mimeType exactly (letter case counts), with
// the encoder copied to out; -1 and out untouched when there is none.
int findEncoder(const QString &mimeType, Encoder *out = nullptr);
Encoder encoderFor(const QString &mimeType);

// Encodes in memory. quality applies to JPEG (0..100; -1 means kDefaultJpegQuality) and to a PNG's
// deflate as Qt maps it (100 stores, lower values compress harder; -1 means zlib's default). A
// JPEG keeps the straight colour and drops alpha; a BMP is written with 24 bits a pixel; a PNG
// keeps alpha and the image's text items. Throws ImageError for a null image, an invalid encoder
// or a failed encode.
QByteArray encodeImage(const QImage &image, const Encoder &encoder, int quality = -1);
QByteArray encodeImage(const QImage &image, const QString &mimeType, int quality = -1);
// Encodes into a file, replacing it only once the whole picture is written. Throws ImageError.
void saveImageFile(const QImage &image, const QString &path, const Encoder &encoder, int quality = -1);

} // namespace zv::imaging
