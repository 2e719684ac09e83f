#include "platform/imaging/jpeg_encoder.h"

#include "platform/imaging/bitmap.h"
#include "platform/imaging/jpeg_errors.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <optional>
#include <system_error>

#include <jpeglib.h>

namespace zv::imaging::detail {

namespace {

// A large picture is encoded in bands of this many rows of MCUs, each band one restart interval.
constexpr int kBandMcuRows = 8;
constexpr qint64 kBandedMinPixels = 4'000'000;

struct Output {
    unsigned char *data = nullptr;
    unsigned long size = 0;
    Output() = default;
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;
    Output(Output &&o) noexcept : data(o.data), size(o.size) { o.data = nullptr; }
    ~Output() { release(); }
    void release()
    {
        std::free(data);
        data = nullptr;
        size = 0;
    }
};

// Rows [first, first + count) of the image, and how to read them.
struct Rows {
    const QImage *image = nullptr;
    int first = 0;
    int count = 0;
    bool unpremultiply = false;
};

bool rowIsOpaque(const QRgb *row, int width)
{
    QRgb all = 0xFF000000u;
    for (int x = 0; x < width; ++x)
        all &= row[x];
    return (all & 0xFF000000u) == 0xFF000000u;
}

// The settings every encode of ours takes: cjpeg's defaults (baseline, 2 x 2 chroma sampling,
// the standard Huffman tables) at the quality, and the picture's resolution.
void setUp(jpeg_compress_struct &cinfo, const QImage &image, int width, int height, int quality)
{
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    const int dpiX = qRound(image.dotsPerMeterX() * 0.0254);
    const int dpiY = qRound(image.dotsPerMeterY() * 0.0254);
    if (dpiX > 0 && dpiY > 0 && dpiX <= 65535 && dpiY <= 65535) {
        cinfo.density_unit = 1;
        cinfo.X_density = UINT16(dpiX);
        cinfo.Y_density = UINT16(dpiY);
    }
}

// Everything between setjmp and a possible longjmp is C data only: no object with a destructor
// is made or changed there. restartInterval: MCUs between restart markers (0: none).
bool compress(const Rows &rows, int quality, unsigned restartInterval, QRgb *rowBuffer, Output *out,
              JpegErrorManager *err)
{
    jpeg_compress_struct cinfo;
    cinfo.err = useJpegErrors(*err);
    if (setjmp(err->jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out->data, &out->size);
    const QImage &image = *rows.image;
    setUp(cinfo, image, image.width(), rows.count, quality);
    cinfo.restart_interval = restartInterval;
    jpeg_start_compress(&cinfo, TRUE);
    const int width = image.width();
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = rows.first + int(cinfo.next_scanline);
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        if (rows.unpremultiply && !rowIsOpaque(line, width)) {
            for (int x = 0; x < width; ++x)
                rowBuffer[x] = qUnpremultiply(line[x]);
            line = rowBuffer;
        }
        JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<QRgb *>(line));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

// The MCU's size in pixels under our settings (16 x 16 with 2 x 2 chroma sampling).
QSize mcuSize(const QImage &image, int quality)
{
    jpeg_compress_struct cinfo;
    JpegErrorManager err{};
    cinfo.err = useJpegErrors(err);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return QSize();
    }
    jpeg_create_compress(&cinfo);
    setUp(cinfo, image, 1, 1, quality);
    int h = 1, v = 1;
    for (int c = 0; c < cinfo.num_components; ++c) {
        h = std::max(h, cinfo.comp_info[c].h_samp_factor);
        v = std::max(v, cinfo.comp_info[c].v_samp_factor);
    }
    jpeg_destroy_compress(&cinfo);
    return QSize(h * DCTSIZE, v * DCTSIZE);
}

unsigned readU16(const unsigned char *p)
{
    return unsigned(p[0]) << 8 | p[1];
}

// Where a JPEG of ours holds its frame header (SOF) and where its entropy-coded data starts
// (after the scan header); none when the bytes are not laid out as libjpeg writes them.
struct Layout {
    size_t frame = 0; // the SOF marker's offset
    size_t data = 0;
};

std::optional<Layout> layoutOf(const Output &jpeg)
{
    const unsigned char *p = jpeg.data;
    const size_t n = jpeg.size;
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return std::nullopt;
    Layout l;
    size_t at = 2;
    while (at + 4 <= n && p[at] == 0xFF) {
        const unsigned marker = p[at + 1];
        const size_t length = readU16(p + at + 2);
        if (length < 2 || at + 2 + length > n)
            return std::nullopt;
        if (marker == 0xC0)
            l.frame = at;
        if (marker == 0xDA) {
            l.data = at + 2 + length;
            return l.frame ? std::optional(l) : std::nullopt;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

bool endsWithEoi(const Output &jpeg)
{
    return jpeg.size >= 2 && jpeg.data[jpeg.size - 2] == 0xFF && jpeg.data[jpeg.size - 1] == 0xD9;
}

// One JPEG from the bands' own: the first band's headers with the whole height, then each band's
// entropy-coded data, a restart marker (numbered 0 to 7 in turn) between two bands, and the end
// marker. These are the bytes one encoder with the same restart interval writes.
QByteArray joinBands(std::vector<Output> &bands, int height)
{
    std::vector<Layout> layouts;
    qsizetype total = 2; // the end marker
    for (const Output &b : bands) {
        const std::optional<Layout> l = layoutOf(b);
        if (!l || !endsWithEoi(b) || b.size - 2 < l->data)
            throw ImageError(QStringLiteral("JPEG encoding: a band came out unreadable"));
        // The first band whole but its end marker; the others' data after a restart marker.
        total += layouts.empty() ? qsizetype(b.size - 2) : qsizetype(b.size - l->data);
        layouts.push_back(*l);
    }
    QByteArray out;
    out.reserve(total);
    for (size_t i = 0; i < bands.size(); ++i) {
        Output &b = bands[i];
        if (i == 0) {
            unsigned char *frameHeight = b.data + layouts[0].frame + 5;
            frameHeight[0] = uchar(height >> 8);
            frameHeight[1] = uchar(height & 0xFF);
            out.append(reinterpret_cast<const char *>(b.data), qsizetype(b.size - 2));
        } else {
            const char restart[2] = {char(0xFF), char(0xD0 + (i - 1) % 8)};
            out.append(restart, 2);
            out.append(reinterpret_cast<const char *>(b.data + layouts[i].data), qsizetype(b.size - 2 - layouts[i].data));
        }
        b.release(); // what is joined is let go at once
    }
    out.append("\xFF\xD9", 2);
    return out;
}

QByteArray toByteArray(const Output &out)
{
    return QByteArray(reinterpret_cast<const char *>(out.data), qsizetype(out.size));
}

[[noreturn]] void fail(const JpegErrorManager &err)
{
    throw ImageError(QStringLiteral("JPEG encoding failed: %1").arg(QString::fromLocal8Bit(err.message)));
}

// The image in a layout the encoder reads (blue, green, red, x), and whether it must be
// unpremultiplied row by row.
QImage readable(const QImage &source, bool *unpremultiply)
{
    *unpremultiply = false;
    switch (source.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return source;
    case QImage::Format_ARGB32_Premultiplied:
        *unpremultiply = true;
        return source;
    default: {
        QImage image = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (image.isNull())
            throw ImageError(QStringLiteral("JPEG encoding: out of memory"));
        return image;
    }
    }
}

} // namespace

QByteArray encodeJpegWhole(const QImage &source, int quality, unsigned restartInterval)
{
    bool unpremultiply = false;
    const QImage image = readable(source, &unpremultiply);
    std::vector<QRgb> rowBuffer(unpremultiply ? size_t(image.width()) : 0);
    Output out;
    JpegErrorManager err{};
    if (!compress({&image, 0, image.height(), unpremultiply}, qBound(0, quality, 100), restartInterval,
                  rowBuffer.data(), &out, &err))
        fail(err);
    return toByteArray(out);
}

BandPlan jpegBandPlan(const QImage &image, int quality)
{
    BandPlan plan;
    if (qint64(image.width()) * image.height() < kBandedMinPixels)
        return plan;
    const QSize mcu = mcuSize(image, qBound(0, quality, 100));
    if (mcu.isEmpty())
        return plan;
    const int mcusAcross = (image.width() + mcu.width() - 1) / mcu.width();
    // A restart interval is counted in MCUs in 16 bits.
    const int mcuRows = std::min(kBandMcuRows, 65535 / std::max(1, mcusAcross));
    plan.bandRows = mcuRows * mcu.height();
    if (mcuRows < 1 || image.height() < 2 * plan.bandRows)
        return BandPlan();
    plan.restartInterval = unsigned(mcuRows * mcusAcross);
    return plan;
}

QByteArray encodeJpeg(const QImage &source, int quality, int threads)
{
    quality = qBound(0, quality, 100);
    const BandPlan plan = jpegBandPlan(source, quality);
    if (plan.bandRows == 0)
        return encodeJpegWhole(source, quality, 0);
    bool unpremultiply = false;
    const QImage image = readable(source, &unpremultiply);
    const int height = image.height();
    const int bandCount = (height + plan.bandRows - 1) / plan.bandRows;
    const auto count = static_cast<size_t>(bandCount);
    std::vector<Output> bands(count);
    std::vector<JpegErrorManager> errors(count);
    std::vector<char> ok(count, 0);
    std::atomic<int> next{0};
    auto work = [&] {
        std::vector<QRgb> rowBuffer(unpremultiply ? size_t(image.width()) : 0);
        for (int b = next++; b < bandCount; b = next++) {
            const int first = b * plan.bandRows;
            const Rows rows{&image, first, std::min(plan.bandRows, height - first), unpremultiply};
            ok[size_t(b)] = compress(rows, quality, plan.restartInterval, rowBuffer.data(), &bands[size_t(b)],
                                     &errors[size_t(b)]);
        }
    };
    if (threads <= 0)
        threads = QThreadPool::globalInstance()->maxThreadCount();
    threads = std::clamp(threads, 1, bandCount);
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error &) {
            break; // the threads there are take every band
        }
    }
    work();
    for (std::thread &h : helpers)
        h.join();
    for (int b = 0; b < bandCount; ++b) {
        if (!ok[size_t(b)])
            fail(errors[size_t(b)]);
    }
    return joinBands(bands, height);
}

} // namespace zv::imaging::detail
