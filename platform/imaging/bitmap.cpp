#include "platform/imaging/bitmap.h"

#include <cstdlib>
#include <sys/mman.h>

namespace zv::imaging {

namespace {
// Below this a bitmap comes from the ordinary heap.
constexpr qsizetype kHugePageThreshold = qsizetype(8) * 1024 * 1024;
constexpr size_t kHugePage = size_t(2) * 1024 * 1024;

void freeBitmapMemory(void *p)
{
    std::free(p);
}

int bitsPerPixel(QImage::Format format)
{
    return QImage::toPixelFormat(format).bitsPerPixel();
}
} // namespace

bool isSaneSize(QSize size)
{
    return size.width() >= 1 && size.height() >= 1 && size.width() <= kMaxSide && size.height() <= kMaxSide
           && qint64(size.width()) * size.height() <= kMaxPixels;
}

void checkSaneSize(QSize size, const QString &what)
{
    if (!isSaneSize(size))
        throw ImageError(QStringLiteral("%1: a picture of %2 x %3 pixels is refused")
                             .arg(what)
                             .arg(size.width())
                             .arg(size.height()));
}

QImage allocateBitmap(QSize size, QImage::Format format, Pages pages)
{
    checkSaneSize(size, QStringLiteral("Bitmap"));
    Q_ASSERT(bitsPerPixel(format) == 32);
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const qsizetype bytes = bytesPerLine * size.height();
    if (bytes < kHugePageThreshold || pages == Pages::Ordinary) {
        QImage image(size, format);
        if (image.isNull())
            throw ImageError(QStringLiteral("Out of memory for a bitmap of %1 x %2").arg(size.width()).arg(size.height()));
        return image;
    }
    const size_t rounded = (size_t(bytes) + kHugePage - 1) / kHugePage * kHugePage;
    void *memory = std::aligned_alloc(kHugePage, rounded);
    if (!memory)
        throw ImageError(QStringLiteral("Out of memory for a bitmap of %1 x %2").arg(size.width()).arg(size.height()));
    // Only a hint: without huge pages the bitmap works the same, only slower to fill.
    madvise(memory, rounded, MADV_HUGEPAGE);
    return QImage(static_cast<uchar *>(memory), size.width(), size.height(), bytesPerLine, format,
                  &freeBitmapMemory, memory);
}

QImage newBitmap(int width, int height, QRgb fill)
{
    QImage image = allocateBitmap(QSize(width, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(qPremultiply(fill));
    return image;
}

bool isPremultipliedArgb(const QImage &image)
{
    return image.format() == QImage::Format_ARGB32_Premultiplied;
}

QImage toPremultiplied(const QImage &image)
{
    if (image.isNull() || isPremultipliedArgb(image))
        return image;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace zv::imaging
