#include "platform/imaging/jpeg_area.h"

#include "platform/imaging/bitmap.h"
#include "platform/imaging/jpeg_errors.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zv::imaging {

namespace {

using Decoder = detail::JpegDecompressor;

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
    cinfo.err = detail::useJpegErrors(d.err);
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

// sums (+)= w * pixels: every decoded byte goes through here once or twice, so it is built for
// the wider vector units too, chosen when the program starts.
__attribute__((target_clones("avx2", "default"))) void addWeighted(float *sums, const uchar *pixels, size_t n,
                                                                     float w, bool first)
{
    if (first) {
        for (size_t k = 0; k < n; ++k)
            sums[k] = w * float(pixels[k]);
    } else {
        for (size_t k = 0; k < n; ++k)
            sums[k] += w * float(pixels[k]);
    }
}

// The area averaging: each decoded row is added, weighted by how much of the place's current
// row it covers, to one row of sums (the first one of a place row is stored, not added, so the
// sums are never cleared); a finished row is reduced across by fixed weights per place pixel,
// the four channels of a pixel at once.
struct Averager {
    using Float4 = float __attribute__((vector_size(16)));

    const Plan &plan;
    const PixelPlace &place;
    std::vector<float> sums;         // rowWidth x 4
    std::vector<int> firstColumn;    // per place pixel
    int taps = 1;                    // decoded pixels a place pixel takes at most
    std::vector<float> columnWeight; // per place pixel, taps of them, summing to 1
    double rowHeight = 1;            // decoded rows per place row
    int row = 0;                     // the place row being summed
    double rowEnd = 0;
    double weight = 0;               // of the rows summed so far

    Averager(const Plan &p, const PixelPlace &target) : plan(p), place(target)
    {
        const int w = place.size.width();
        const double columnWidth = (plan.x1 - plan.x0) / w;
        firstColumn.resize(size_t(w));
        std::vector<std::vector<float>> weights;
        weights.resize(size_t(w));
        for (int i = 0; i < w; ++i) {
            const double a = plan.x0 + i * columnWidth;
            const double b = i + 1 == w ? plan.x1 : plan.x0 + (i + 1) * columnWidth;
            const int first = std::min(int(std::floor(a)), int(plan.rowWidth) - 1);
            const int end = std::max(first + 1, std::min(int(std::ceil(b)), int(plan.rowWidth)));
            firstColumn[size_t(i)] = first;
            double total = 0;
            for (int k = first; k < end; ++k) {
                const double cover = std::max(0.0, std::min(b, k + 1.0) - std::max(a, double(k)));
                weights[size_t(i)].push_back(float(cover));
                total += cover;
            }
            for (float &c : weights[size_t(i)])
                c = total > 0 ? float(c / total) : 1.0f / float(end - first);
            taps = std::max(taps, end - first);
        }
        // Every pixel gets the same number of taps (the missing ones weigh nothing), so that the
        // loop across has a fixed count; the sums reach that far past the row, as zeros.
        columnWeight.assign(size_t(w) * size_t(taps), 0.0f);
        for (int i = 0; i < w; ++i)
            std::copy(weights[size_t(i)].begin(), weights[size_t(i)].end(), columnWeight.begin() + qsizetype(i) * taps);
        sums.assign((size_t(p.rowWidth) + size_t(taps)) * 4, 0.0f);
        rowHeight = (plan.y1 - plan.y0) / place.size.height();
        rowEnd = plan.y0 + rowHeight;
    }

    void add(const uchar *pixels, float w)
    {
        addWeighted(sums.data(), pixels, size_t(plan.rowWidth) * 4, w, weight == 0);
        weight += w;
    }

    template<int Taps>
    void reduceRow(QRgb *out, int taps) const
    {
        const int n = Taps > 0 ? Taps : taps;
        const float *s = sums.data();
        const float *cw = columnWeight.data();
        const float scale = weight > 0 ? float(1.0 / weight) : 0.0f;
        const int w = place.size.width();
        for (int i = 0; i < w; ++i, cw += n) {
            const float *p = s + size_t(firstColumn[size_t(i)]) * 4;
            Float4 sum = {0, 0, 0, 0};
            for (int k = 0; k < n; ++k) {
                Float4 v;
                std::memcpy(&v, p + 4 * k, sizeof v);
                sum += cw[k] * v;
            }
            // The weights sum to 1, so a channel stays within 0.5 and 255.5.
            sum = sum * scale + 0.5f;
#ifdef __SSE2__
            // Blue, green, red, x to bytes in one go: the packing was most of this loop's time.
            const __m128i v = _mm_cvttps_epi32(__m128(sum));
            const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(v, v), _mm_setzero_si128());
            out[i] = 0xFF000000u | uint(_mm_cvtsi128_si32(bytes));
#else
            auto channel = [](float v) { return uint(std::min(int(v), 255)); };
            out[i] = 0xFF000000u | (channel(sum[2]) << 16) | (channel(sum[1]) << 8) | channel(sum[0]);
#endif
        }
    }

    void flushRow()
    {
        auto *out = reinterpret_cast<QRgb *>(place.topLeft + qsizetype(row) * place.bytesPerLine);
        switch (taps) {
        case 1: reduceRow<1>(out, taps); break;
        case 2: reduceRow<2>(out, taps); break;
        case 3: reduceRow<3>(out, taps); break;
        case 4: reduceRow<4>(out, taps); break;
        default: reduceRow<0>(out, taps); break;
        }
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
            if (end > lo)
                add(pixels, float(end - lo));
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
