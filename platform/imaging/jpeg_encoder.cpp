#include "platform/imaging/jpeg_encoder.h"

#include "platform/imaging/bitmap.h"
#include "platform/imaging/jpeg_errors.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace zv::imaging::detail {

namespace {

struct Output {
    unsigned char *data = nullptr;
    unsigned long size = 0;
};

bool rowIsOpaque(const QRgb *row, int width)
{
    QRgb all = 0xFF000000u;
    for (int x = 0; x < width; ++x)
        all &= row[x];
    return (all & 0xFF000000u) == 0xFF000000u;
}

// Everything between setjmp and a possible longjmp is C data only: no object with a destructor
// is made or changed there.
bool compress(const QImage &image, bool unpremultiply, int quality, QRgb *rowBuffer, Output *out,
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
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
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
    jpeg_start_compress(&cinfo, TRUE);
    const int width = image.width();
    while (cinfo.next_scanline < cinfo.image_height) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(int(cinfo.next_scanline)));
        if (unpremultiply && !rowIsOpaque(line, width)) {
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
} // namespace

QByteArray encodeJpeg(const QImage &source, int quality)
{
    QImage image = source;
    bool unpremultiply = false;
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        break;
    case QImage::Format_ARGB32_Premultiplied:
        unpremultiply = true;
        break;
    default:
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (image.isNull())
            throw ImageError(QStringLiteral("JPEG encoding: out of memory"));
        break;
    }
    std::vector<QRgb> rowBuffer(unpremultiply ? size_t(image.width()) : 0);
    Output out;
    JpegErrorManager err{};
    const bool ok = compress(image, unpremultiply, qBound(0, quality, 100), rowBuffer.data(), &out, &err);
    if (!ok) {
        std::free(out.data);
        throw ImageError(QStringLiteral("JPEG encoding failed: %1").arg(QString::fromLocal8Bit(err.message)));
    }
    QByteArray result(reinterpret_cast<const char *>(out.data), qsizetype(out.size));
    std::free(out.data);
    return result;
}

} // namespace zv::imaging::detail
