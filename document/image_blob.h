#pragma once

// The shared image helpers: the two image encoders, pictures in blob fields, the raw texture blob
// of every 512 x 512 texture, scaling and loading pictures that may be missing. Bitmaps returned
// here are new values owned by the caller.

#include "platform/imaging/codec.h"
#include "platform/imaging/color_matrix.h"

#include <QImage>
#include <QString>

#include <optional>

namespace zv::db {
class DataSet;
}

namespace zv::doc {

// The encoders for "image/png" and "image/jpeg", looked up once on first use. One that cannot be
// found is logged under "UFP.FC.32" and stays invalid, so that encoding with it stores nothing.
const imaging::Encoder &PngEncoder();
const imaging::Encoder &JpegEncoder();

// The index of the first encoder whose MIME type is exactly mimeType (letter case counts) with
// the encoder copied to encoder; -1 and encoder untouched when there is none.
int FindEncoderClsid(const QString &mimeType, imaging::Encoder &encoder);

// Decodes the blob of a field (PNG or JPEG, found from the content), straight to
// options.scaledSize when one is given. Throws imaging::ImageError for an empty or undecodable
// blob; dataset errors propagate.
QImage BlobToBitmap(const db::DataSet &dataSet, const QString &field, const imaging::DecodeOptions &options = {});

// Encodes the image into the field: PNG with the flag (cliparts keep their alpha), else JPEG at
// the encoder's default quality (photos and backgrounds). Encodes in memory. A failed encode
// leaves the field unchanged and returns false; dataset errors propagate.
bool SaveImageToBlob(const QImage &image, db::DataSet &dataSet, const QString &field, bool png);

// Stores the top-left 512 x 512 pixels of the image as a texture blob. Never throws: a null image
// leaves the field as it is; an image smaller than a texture, or a field that cannot be written,
// is logged under tag and leaves the field as it is too. True when the texture was stored.
bool TextureToBlob(const QImage &image, db::DataSet &dataSet, const QString &field,
                   const QString &tag = QStringLiteral("UFP.TTB.1"));

// A new 512 x 512 Format_ARGB32_Premultiplied bitmap from the field's texture blob: a short blob
// fills the leading pixels, an empty one (or one that cannot be read) gives a fully transparent
// texture. Never throws.
QImage BlobToTexture(const db::DataSet &dataSet, const QString &field);

// A new bitmap of trunc(width x factor) by trunc(height x factor) pixels (single precision) in
// the source's format, the whole source smoothly scaled into it. Throws imaging::ImageError when
// a side comes out 0 or the size is beyond the limits.
QImage ScaleImage(const QImage &image, float factor);

// A new Format_ARGB32_Premultiplied bitmap of the given size with the whole source smoothly
// stretched into it. The source is taken by value: a caller that is done with it moves it in.
// Throws imaging::ImageError for a size beyond the limits.
QImage ResizeImage(QImage image, int width, int height);

// Loads the file into picture when picture is given and the file exists (checked as a picture
// file; imaging::ImageError when it cannot be loaded). Always returns true.
bool LoadPictureIfExists(QImage *picture, const QString &fileName);
bool LoadGraphicIfExists(QImage *graphic, const QString &fileName);

// The picture of the file, or none when there is no such file. Throws imaging::ImageError when
// the file is there but cannot be loaded.
std::optional<QImage> LoadBitmapIfExists(const QString &fileName, const imaging::DecodeOptions &options = {});

// The identity colour matrix, the starting point of every colour-matrix effect.
imaging::ColorMatrix IdentityColorMatrix();

} // namespace zv::doc
