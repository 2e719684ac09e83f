#include "platform/imaging/jpeg_area.h"

#include "platform/imaging/bitmap.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace zv::imaging {

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Corrupt data that libjpeg can go on with (a truncated file fills with grey) is not an error,
// as with the program's other decoder.
void silentOutput(j_common_ptr) {}

struct Decoder {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    bool created = false;
    ~Decoder()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

// What the start of a decode found out and set up; plain data, filled under setjmp.
struct Plan {
    bool applies = false;
    JDIMENSION imageWidth = 0, imageHeight = 0;
    JDIMENSION rowWidth = 0;       // pixels a decoded row holds after the column crop
    JDIMENSION firstRow = 0;       // the first decoded row the area touches
    JDIMENSION endRow = 0;         // one past the last
    double x0 = 0, x1 = 0;         // the area in a decoded row's pixels
    double y0 = 0, y1 = 0;         // the area in decoded rows
};

// Everything between setjmp and a possible longjmp is C data only.
bool start(Decoder &d, const QByteArray &bytes, const QRectF &area, QSize target, Plan *plan)
{
    jpeg_decompress_struct &cinfo = d.cinfo;
    cinfo.err = jpeg_std_error(&d.err.pub);
    d.err.pub.error_exit = onJpegError;
    d.err.pub.output_message = silentOutput;
    if (setjmp(d.err.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    d.created = true;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    plan->imageWidth = cinfo.image_width;
    plan->imageHeight = cinfo.image_height;
    const double eps = 1e-6;
    if (area.x() < -eps || area.y() < -eps || area.right() > cinfo.image_width + eps
        || area.bottom() > cinfo.image_height + eps || cinfo.num_components != 3)
        return true; // not for this path
    if (!isSaneSize(QSize(int(std::min<JDIMENSION>(cinfo.image_width, 1u << 30)),
                          int(std::min<JDIMENSION>(cinfo.image_height, 1u << 30)))))
        return true; // the other decoder refuses it with its message
    const int eighths = fastDctEighths(area.size(), target);
    if (eighths == 0)
        return true;
    cinfo.scale_num = JDIMENSION(eighths);
    cinfo.scale_denom = 8;
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    const double sx = double(cinfo.output_width) / cinfo.image_width;
    const double sy = double(cinfo.output_height) / cinfo.image_height;
    double x0 = std::clamp(area.x() * sx, 0.0, double(cinfo.output_width));
    double x1 = std::clamp(area.right() * sx, x0, double(cinfo.output_width));
    const double y0 = std::clamp(area.y() * sy, 0.0, double(cinfo.output_height));
    const double y1 = std::clamp(area.bottom() * sy, y0, double(cinfo.output_height));
    if (x1 - x0 < target.width() - eps || y1 - y0 < target.height() - eps)
        return true; // rounding at the edge of the picture: let the other path enlarge
    // Only the columns and rows the area covers are decoded in full.
    JDIMENSION xOffset = JDIMENSION(std::floor(x0));
    JDIMENSION width = std::min(cinfo.output_width, JDIMENSION(std::ceil(x1))) - xOffset;
    jpeg_crop_scanline(&cinfo, &xOffset, &width);
    plan->rowWidth = cinfo.output_width;
    plan->x0 = x0 - xOffset;
    plan->x1 = x1 - xOffset;
    plan->y0 = y0;
    plan->y1 = y1;
    plan->firstRow = JDIMENSION(std::floor(y0));
    plan->endRow = std::min(cinfo.output_height, JDIMENSION(std::ceil(y1)));
    if (plan->firstRow > 0)
        jpeg_skip_scanlines(&cinfo, plan->firstRow);
    plan->applies = true;
    return true;
}

// The area averaging: each decoded row is added, weighted by how much of the place's current
// row it covers (in 256ths), to one row of integer sums; a finished row is reduced across by
// fixed weights per place pixel. Weights in 256ths move a result by well under one level.
struct Averager {
    const Plan &plan;
    const PixelPlace &place;
    std::vector<quint32> sums;       // rowWidth x 4
    std::vector<int> firstColumn;    // per place pixel
    std::vector<int> columnCount;
    std::vector<float> columnWeight; // per place pixel, columnCount of them, summing to 1
    double rowHeight = 1;            // decoded rows per place row
    int row = 0;                     // the place row being summed
    double rowEnd = 0;
    quint32 weight = 0;              // of the rows summed so far, in 256ths

    Averager(const Plan &p, const PixelPlace &target)
        : plan(p), place(target), sums(size_t(p.rowWidth) * 4, 0u)
    {
        const int w = place.size.width();
        const double columnWidth = (plan.x1 - plan.x0) / w;
        firstColumn.resize(size_t(w));
        columnCount.resize(size_t(w));
        for (int i = 0; i < w; ++i) {
            const double a = plan.x0 + i * columnWidth;
            const double b = i + 1 == w ? plan.x1 : plan.x0 + (i + 1) * columnWidth;
            const int first = std::min(int(std::floor(a)), int(plan.rowWidth) - 1);
            const int end = std::max(first + 1, std::min(int(std::ceil(b)), int(plan.rowWidth)));
            firstColumn[size_t(i)] = first;
            columnCount[size_t(i)] = end - first;
            double total = 0;
            const size_t at = columnWeight.size();
            for (int k = first; k < end; ++k) {
                const double cover = std::max(0.0, std::min(b, k + 1.0) - std::max(a, double(k)));
                columnWeight.push_back(float(cover));
                total += cover;
            }
            for (size_t k = at; k < columnWeight.size(); ++k)
                columnWeight[k] = total > 0 ? float(columnWeight[k] / total) : 1.0f / float(end - first);
        }
        rowHeight = (plan.y1 - plan.y0) / place.size.height();
        rowEnd = plan.y0 + rowHeight;
    }

    void add(const uchar *pixels, quint32 w)
    {
        quint32 *s = sums.data();
        const size_t n = sums.size();
        if (w == 256) {
            for (size_t k = 0; k < n; ++k)
                s[k] += quint32(pixels[k]) << 8;
        } else {
            for (size_t k = 0; k < n; ++k)
                s[k] += w * pixels[k];
        }
        weight += w;
    }

    void flushRow()
    {
        auto *out = reinterpret_cast<QRgb *>(place.topLeft + qsizetype(row) * place.bytesPerLine);
        const quint32 *s = sums.data();
        const float *cw = columnWeight.data();
        const float scale = weight > 0 ? 1.0f / float(weight) : 0.0f;
        const int w = place.size.width();
        for (int i = 0; i < w; ++i) {
            const quint32 *p = s + size_t(firstColumn[size_t(i)]) * 4;
            float b = 0, g = 0, r = 0;
            for (int k = columnCount[size_t(i)]; k > 0; --k, p += 4, ++cw) {
                b += *cw * float(p[0]);
                g += *cw * float(p[1]);
                r += *cw * float(p[2]);
            }
            auto channel = [scale](float v) { return uint(std::clamp(int(v * scale + 0.5f), 0, 255)); };
            out[i] = 0xFF000000u | (channel(r) << 16) | (channel(g) << 8) | channel(b);
        }
        std::fill(sums.begin(), sums.end(), 0u);
        weight = 0;
        ++row;
        rowEnd = row + 1 == place.size.height() ? plan.y1 : plan.y0 + (row + 1) * rowHeight;
    }

    // Decoded row y (the pixels [y, y + 1) of the area's rows).
    void take(JDIMENSION y, const uchar *pixels)
    {
        double lo = std::max(double(y), plan.y0);
        const double hi = std::min(double(y) + 1.0, plan.y1);
        while (lo < hi && row < place.size.height()) {
            const double end = std::min(hi, rowEnd);
            const quint32 w = quint32(std::lround((end - lo) * 256));
            if (w > 0)
                add(pixels, w);
            lo = end;
            if (lo >= rowEnd - 1e-9)
                flushRow();
        }
    }

    void finish()
    {
        // What rounding left of the last row.
        if (row < place.size.height() && weight > 0)
            flushRow();
    }
};

bool readRows(Decoder &d, const Plan &plan, Averager &averager, uchar *rowBuffer)
{
    if (setjmp(d.err.jump))
        return false;
    for (JDIMENSION y = plan.firstRow; y < plan.endRow; ++y) {
        JSAMPROW row = rowBuffer;
        if (jpeg_read_scanlines(&d.cinfo, &row, 1) != 1)
            break;
        averager.take(y, rowBuffer);
    }
    averager.finish();
    // The rest of the picture is not needed: the decode is abandoned, not finished.
    jpeg_abort_decompress(&d.cinfo);
    return true;
}

} // namespace

bool looksLikeJpeg(const QByteArray &bytes)
{
    return bytes.size() > 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF;
}

int fastDctEighths(QSizeF crop, QSize target)
{
    if (!(crop.width() > 0) || !(crop.height() > 0) || target.isEmpty())
        return 0;
    for (int eighths : {1, 2, 4, 8}) {
        if (crop.width() * eighths / 8.0 >= target.width() && crop.height() * eighths / 8.0 >= target.height())
            return eighths;
    }
    return 0;
}

bool decodeJpegAreaInto(const QByteArray &bytes, const QRectF &area, const PixelPlace &place, const QString &what)
{
    if (!looksLikeJpeg(bytes) || !place.topLeft || place.size.isEmpty() || !(area.width() > 0) || !(area.height() > 0))
        return false;
    Decoder d;
    Plan plan;
    if (!start(d, bytes, area, place.size, &plan))
        throw ImageError(QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(d.err.message)));
    if (!plan.applies)
        return false;
    Averager averager(plan, place);
    std::vector<uchar> rowBuffer(size_t(plan.rowWidth) * 4);
    if (!readRows(d, plan, averager, rowBuffer.data()))
        throw ImageError(QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(d.err.message)));
    return true;
}

} // namespace zv::imaging
