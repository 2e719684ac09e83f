#pragma once

// Bitmaps of the program: QImage values in 32-bit formats, owned by whoever holds them.
// Format_ARGB32_Premultiplied is the house format (the layout of a texture blob and of every
// render); decoded opaque pictures may stay Format_RGB32, which has the same layout with alpha FF.

#include "platform/core/error.h"

#include <QImage>
#include <QSize>

namespace zv::imaging {

// A picture that cannot be read, written, or allocated. Kind NotFound for a missing file, IO for
// a file that is no regular file or is too large, General for undecodable or oversized pictures.
class ImageError : public Exception {
public:
    explicit ImageError(const QString &message, Kind kind = Kind::General) : Exception(message, kind) {}
};

// Sane limits: no picture or bitmap beyond them is ever allocated. The largest print sheet is far
// below them (a 600 mm spread at 300 dpi with bleed is about 25 megapixels).
inline constexpr qint64 kMaxPixels = 150'000'000;
inline constexpr int kMaxSide = 32767;
// A picture file larger than this is refused before it is read.
inline constexpr qint64 kMaxPictureFileBytes = qint64(512) * 1024 * 1024;

// Whether a bitmap of that size may be allocated (both sides at least 1, within the limits).
bool isSaneSize(QSize size);
// Throws ImageError naming what when the size is not sane.
void checkSaneSize(QSize size, const QString &what);

// A new bitmap of the given size and 32-bit format, left uninitialised. Large bitmaps are backed
// by memory that asks the kernel for huge pages: a fresh full-size buffer per photo otherwise
// costs a page fault every 4 KiB, a third of a photo's decode time. Ordinary pages for a buffer
// that is filled once and written out (the print sheet): there the kernel's clearing of the huge
// pages measured slower than the faults it saves. Throws ImageError when the size is not sane or
// the memory cannot be had.
enum class Pages { Huge, Ordinary };
QImage allocateBitmap(QSize size, QImage::Format format = QImage::Format_ARGB32_Premultiplied,
                      Pages pages = Pages::Huge);
// The same, filled with a colour (transparent by default).
QImage newBitmap(int width, int height, QRgb fill = 0);
// Fills a 32-bit bitmap with a pixel value as stored (premultiplied for the house format); a large
// one on several threads.
void fillBitmap(QImage &image, QRgb pixel);

bool isPremultipliedArgb(const QImage &image);
// The image in the house format: the same image when it already is, else a converted copy.
QImage toPremultiplied(const QImage &image);

} // namespace zv::imaging
