/*
 * Creates, fills and converts the 32-bit QImages the imaging code works on. An allocation first
 * passes the size check, then takes QImage's own heap or, for large bitmaps, a block aligned for
 * huge pages that the QImage frees itself. The pixels come back uninitialised, so a caller must
 * write them all or use the variant that allocates and then fills.
 */
#include "platform/imaging/bitmap.h"

#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>
#include <sys/mman.h>

namespace zv::imaging {

namespace {
// Below this a bitmap comes from the ordinary heap.
constexpr qsizetype kHugePageThreshold = qsizetype(8) * 1024 * 1024;
constexpr size_t kHugePage = size_t(2) * 1024 * 1024;
// A sheet-size fill is mostly the kernel faulting its pages in, which runs in parallel.
constexpr int kFillThreads = 8;

// Runs when the last QImage sharing the buffer lets go of it. It must stay the counterpart of the
// std::aligned_alloc in allocateBitmap.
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
    // The sides are tested first, so the product is only formed from positive values. Both limits
    // matter: 32767 x 32767 passes the side test but is far over the pixel limit, and at full
    // width the height can reach 4577.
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
    // The 4 bytes a pixel below rely on this; the assertion is active in debug builds only.
    Q_ASSERT(bitsPerPixel(format) == 32);
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const qsizetype bytes = bytesPerLine * size.height();
    if (bytes < kHugePageThreshold || pages == Pages::Ordinary) {
        QImage image(size, format);
        if (image.isNull())
            throw ImageError(QStringLiteral("Out of memory for a bitmap of %1 x %2").arg(size.width()).arg(size.height()));
        return image;
    }
    // std::aligned_alloc wants a size that is a multiple of the alignment. For 2000 x 1500 pixels,
    // 12,000,000 bytes round up to six huge pages, 12,582,912 bytes.
    const size_t rounded = (size_t(bytes) + kHugePage - 1) / kHugePage * kHugePage;
    void *memory = std::aligned_alloc(kHugePage, rounded);
    if (!memory)
        throw ImageError(QStringLiteral("Out of memory for a bitmap of %1 x %2").arg(size.width()).arg(size.height()));
    // Only a hint: without huge pages the bitmap works the same, only slower to fill.
    madvise(memory, rounded, MADV_HUGEPAGE);
    // The QImage takes over the block together with its release function, so nothing here may free
    // it afterwards.
    return QImage(static_cast<uchar *>(memory), size.width(), size.height(), bytesPerLine, format,
                  &freeBitmapMemory, memory);
}

void fillBitmap(QImage &image, QRgb pixel)
{
    if (image.isNull())
        return;
    const qsizetype bytes = qsizetype(image.bytesPerLine()) * image.height();
    const int threads = std::min(kFillThreads, QThread::idealThreadCount());
    if (bytes < kHugePageThreshold || threads < 2 || image.depth() != 32) {
        image.fill(pixel);
        return;
    }
    // bits() detaches a shared image, which may copy it, so it is called once here before any
    // thread starts; the helpers then see only a raw pointer.
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int width = image.width();
    const int height = image.height();
    auto fillRows = [=](int from, int to) {
        for (int y = from; y < to; ++y)
            std::fill_n(reinterpret_cast<QRgb *>(bits + qsizetype(y) * stride), width, pixel);
    };
    std::vector<std::thread> helpers;
    // Rounded up so that the bands cover every row. With 10 rows and 8 threads each band has 2
    // rows: the first five do the work, and the clamping to height leaves the others empty.
    const int rows = (height + threads - 1) / threads;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(fillRows, std::min(height, t * rows), std::min(height, (t + 1) * rows));
    fillRows(0, std::min(height, rows));
    // The helpers write into the caller's pixels, so all must finish before the return; destroying
    // a joinable std::thread would also end the program.
    for (std::thread &h : helpers)
        h.join();
}

QImage newBitmap(int width, int height, QRgb fill)
{
    QImage image = allocateBitmap(QSize(width, height), QImage::Format_ARGB32_Premultiplied);
    // fill arrives with straight alpha while the bitmap stores premultiplied values: 0x80FF0000 is
    // stored as 0x80800000.
    fillBitmap(image, qPremultiply(fill));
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
