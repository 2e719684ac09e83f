#include "platform/imaging/jpeg_decoder.h"

#include "platform/imaging/bitmap.h"
#include "platform/imaging/drawing.h"
#include "platform/imaging/jpeg_area.h"
#include "platform/imaging/jpeg_errors.h"

#include <QIODevice>

#include <algorithm>
#include <memory>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace zv::imaging::detail {

namespace {

using Decoder = JpegDecompressor;

// A device read in chunks as libjpeg asks for them, so a file's bytes are never held whole. Its
// end before the image's end is the library's premature end, as for bytes in memory.
struct DeviceSource {
    jpeg_source_mgr pub{};
    QIODevice *device = nullptr;
    JOCTET buffer[64 * 1024];
};

constexpr JOCTET kFakeEnd[2] = {0xFF, JPEG_EOI};

void initDeviceSource(j_decompress_ptr) {}

boolean fillDeviceSource(j_decompress_ptr cinfo)
{
    auto *src = reinterpret_cast<DeviceSource *>(cinfo->src);
    const qint64 n = src->device->read(reinterpret_cast<char *>(src->buffer), qint64(sizeof src->buffer));
    if (n <= 0) {
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->pub.next_input_byte = kFakeEnd;
        src->pub.bytes_in_buffer = 2;
        return TRUE;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = size_t(n);
    return TRUE;
}

void skipDeviceSource(j_decompress_ptr cinfo, long count)
{
    jpeg_source_mgr *src = cinfo->src;
    while (count > long(src->bytes_in_buffer)) {
        count -= long(src->bytes_in_buffer);
        fillDeviceSource(cinfo);
    }
    if (count > 0) {
        src->next_input_byte += count;
        src->bytes_in_buffer -= size_t(count);
    }
}

void termDeviceSource(j_decompress_ptr) {}

void useDeviceSource(j_decompress_ptr cinfo, DeviceSource &src)
{
    src.pub.init_source = initDeviceSource;
    src.pub.fill_input_buffer = fillDeviceSource;
    src.pub.skip_input_data = skipDeviceSource;
    src.pub.resync_to_restart = jpeg_resync_to_restart;
    src.pub.term_source = termDeviceSource;
    src.pub.bytes_in_buffer = 0;
    src.pub.next_input_byte = nullptr;
    cinfo->src = &src.pub;
}

// Where the bytes come from: memory, or a device read as the decode goes.
struct Input {
    const QByteArray *bytes = nullptr;
    DeviceSource *device = nullptr;
};

struct Header {
    JDIMENSION width = 0, height = 0;
    bool cmyk = false; // CMYK or YCCK, read back as CMYK
    UINT8 densityUnit = 0;
    UINT16 xDensity = 0, yDensity = 0;
};

// Everything between setjmp and a possible longjmp is C data only.
bool readHeader(Decoder &d, const Input &input, Header *h)
{
    jpeg_decompress_struct &cinfo = d.cinfo;
    cinfo.err = useJpegErrors(d.err);
    if (setjmp(d.err.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    d.created = true;
    if (input.device)
        useDeviceSource(&cinfo, *input.device);
    else
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(input.bytes->constData()),
                     static_cast<unsigned long>(input.bytes->size()));
    jpeg_read_header(&cinfo, TRUE);
    h->width = cinfo.image_width;
    h->height = cinfo.image_height;
    h->cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    h->densityUnit = cinfo.density_unit;
    h->xDensity = cinfo.X_density;
    h->yDensity = cinfo.Y_density;
    return true;
}

bool start(Decoder &d, int eighths, bool cmyk, JDIMENSION *width, JDIMENSION *height)
{
    jpeg_decompress_struct &cinfo = d.cinfo;
    if (setjmp(d.err.jump))
        return false;
    cinfo.scale_num = JDIMENSION(eighths);
    cinfo.scale_denom = 8;
    // Blue, green, red, x: the bytes of an opaque Format_RGB32 pixel (libjpeg sets x to FF).
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    *width = cinfo.output_width;
    *height = cinfo.output_height;
    return true;
}

// Every row, then the rest of the file up to its end marker, so that damage after the last row
// is seen too. CMYK rows go through cmykRow and become RGB the way Adobe's files store them
// (inverted: the colour is the ink's complement times the key's).
bool readRows(Decoder &d, uchar *bits, qsizetype bytesPerLine, bool cmyk, uchar *cmykRow)
{
    jpeg_decompress_struct &cinfo = d.cinfo;
    if (setjmp(d.err.jump))
        return false;
    while (cinfo.output_scanline < cinfo.output_height) {
        uchar *line = bits + qsizetype(cinfo.output_scanline) * bytesPerLine;
        JSAMPROW row = cmyk ? cmykRow : line;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            ERREXIT(&cinfo, JERR_INPUT_EOF);
        if (cmyk) {
            auto *out = reinterpret_cast<QRgb *>(line);
            const uchar *in = cmykRow;
            for (JDIMENSION x = 0; x < cinfo.output_width; ++x, in += 4) {
                const int k = in[3];
                out[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

int densityToDotsPerMeter(UINT8 unit, UINT16 density)
{
    if (unit == 1)
        return int(100.0 * density / 2.54);
    if (unit == 2)
        return int(100.0 * density);
    return 0;
}

} // namespace

bool startsLikeJpeg(const QByteArray &bytes)
{
    return bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8;
}

namespace {

QImage decode(const Input &input, QSize scaledSize, const QString &what)
{
    auto failed = [&](const Decoder &d) {
        return ImageError(QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(d.err.message)));
    };
    Decoder d;
    Header header;
    if (!readHeader(d, input, &header))
        throw failed(d);
    const QSize full(int(std::min<JDIMENSION>(header.width, 1u << 30)), int(std::min<JDIMENSION>(header.height, 1u << 30)));
    checkSaneSize(full, what);
    const bool scaled = scaledSize.isValid() && scaledSize != full;
    if (scaled)
        checkSaneSize(scaledSize, what);
    // The fast DCT scale that keeps the target's pixels; a target larger than the picture is
    // enlarged from the full decode.
    int eighths = scaled ? fastDctEighths(QSizeF(full), scaledSize) : 8;
    if (eighths == 0)
        eighths = 8;
    JDIMENSION width = 0, height = 0;
    if (!start(d, eighths, header.cmyk, &width, &height))
        throw failed(d);
    QImage image = allocateBitmap(QSize(int(width), int(height)), QImage::Format_RGB32);
    std::vector<uchar> cmykRow(header.cmyk ? size_t(width) * 4 : 0);
    if (!readRows(d, image.bits(), image.bytesPerLine(), header.cmyk, cmykRow.data()))
        throw failed(d);
    if (const int dpmX = densityToDotsPerMeter(header.densityUnit, header.xDensity),
        dpmY = densityToDotsPerMeter(header.densityUnit, header.yDensity);
        dpmX > 0 && dpmY > 0) {
        image.setDotsPerMeterX(dpmX);
        image.setDotsPerMeterY(dpmY);
    }
    if (scaled && image.size() != scaledSize)
        image = smoothScaled(image, scaledSize);
    return image;
}

} // namespace

QImage decodeJpeg(const QByteArray &bytes, QSize scaledSize, const QString &what)
{
    return decode(Input{&bytes, nullptr}, scaledSize, what);
}

QImage decodeJpeg(QIODevice &device, QSize scaledSize, const QString &what)
{
    const auto source = std::make_unique<DeviceSource>();
    source->device = &device;
    return decode(Input{nullptr, source.get()}, scaledSize, what);
}

} // namespace zv::imaging::detail
