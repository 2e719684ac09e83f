#include "platform/imaging/blur.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zv::imaging::detail {

namespace {
// round(sum / width) for an odd width, by a multiplication: width odd means sum / width is never
// exactly half-way, so the reciprocal's own rounding error cannot change the result.
struct Divider {
    explicit Divider(int width) : mul((quint64(1) << 32) / quint64(width) + 1), bias(quint64(width) / 2) {}
    quint32 operator()(quint32 sum) const { return quint32(((quint64(sum) + bias) * mul) >> 32); }
    quint64 mul;
    quint64 bias;
};

inline void addPixel(quint32 *acc, QRgb p)
{
    acc[0] += p & 0xFF;
    acc[1] += (p >> 8) & 0xFF;
    acc[2] += (p >> 16) & 0xFF;
    acc[3] += p >> 24;
}

inline void subPixel(quint32 *acc, QRgb p)
{
    acc[0] -= p & 0xFF;
    acc[1] -= (p >> 8) & 0xFF;
    acc[2] -= (p >> 16) & 0xFF;
    acc[3] -= p >> 24;
}

inline QRgb packAverage(const quint32 *acc, const Divider &div)
{
    return div(acc[0]) | (div(acc[1]) << 8) | (div(acc[2]) << 16) | (div(acc[3]) << 24);
}

// One box pass over a row, from src (width pixels, left alone) into dst.
void boxRow(const QRgb *src, QRgb *dst, int width, int h, bool transparentOutside)
{
    const Divider div(2 * h + 1);
    auto at = [&](int i) -> QRgb {
        if (i < 0)
            return transparentOutside ? 0 : src[0];
        if (i >= width)
            return transparentOutside ? 0 : src[width - 1];
        return src[i];
    };
    quint32 acc[4] = {0, 0, 0, 0};
    for (int k = -h; k <= h; ++k)
        addPixel(acc, at(k));
    // The inner stretch needs no border tests.
    const int innerStart = std::min(width, h + 1);
    const int innerEnd = std::max(innerStart, width - h - 1);
    int x = 0;
    for (; x < innerStart; ++x) {
        dst[x] = packAverage(acc, div);
        addPixel(acc, at(x + h + 1));
        subPixel(acc, at(x - h));
    }
    for (; x < innerEnd; ++x) {
        dst[x] = packAverage(acc, div);
        addPixel(acc, src[x + h + 1]);
        subPixel(acc, src[x - h]);
    }
    for (; x < width; ++x) {
        dst[x] = packAverage(acc, div);
        addPixel(acc, at(x + h + 1));
        subPixel(acc, at(x - h));
    }
}

void horizontalPasses(QImage &image, const std::array<int, 3> &halves, bool transparentOutside)
{
    const int width = image.width();
    std::vector<QRgb> a(static_cast<size_t>(width));
    std::vector<QRgb> b(static_cast<size_t>(width));
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(bits + stride * y);
        std::memcpy(a.data(), row, size_t(width) * sizeof(QRgb));
        bool inA = true;
        for (int h : halves) {
            if (h == 0)
                continue;
            if (inA)
                boxRow(a.data(), b.data(), width, h, transparentOutside);
            else
                boxRow(b.data(), a.data(), width, h, transparentOutside);
            inA = !inA;
        }
        std::memcpy(row, inA ? a.data() : b.data(), size_t(width) * sizeof(QRgb));
    }
}

// One vertical box pass in place. Each row is overwritten as soon as its average is known, so
// the original rows still to be subtracted are kept in a ring of h + 1 rows.
void verticalPass(QImage &image, int h, bool transparentOutside)
{
    const int width = image.width();
    const int height = image.height();
    const Divider div(2 * h + 1);
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    auto row = [&](int y) { return reinterpret_cast<QRgb *>(bits + stride * y); };
    const size_t rowBytes = size_t(width) * sizeof(QRgb);
    const std::vector<QRgb> first(row(0), row(0) + width);
    const std::vector<QRgb> zero(size_t(width), 0);
    std::vector<QRgb> ring(size_t(h + 1) * size_t(width));
    auto ringRow = [&](int y) { return ring.data() + size_t(y % (h + 1)) * size_t(width); };
    // Beyond the top: the first row's original (it is overwritten first) or nothing. Beyond the
    // bottom: the last row, which stays unchanged until the last step, or nothing.
    auto above = [&]() { return transparentOutside ? zero.data() : first.data(); };
    auto below = [&]() -> const QRgb * { return transparentOutside ? zero.data() : row(height - 1); };

    std::vector<quint32> acc(size_t(width) * 4, 0);
    for (int k = -h; k <= h; ++k) {
        const QRgb *src = k < 0 ? above() : (k >= height ? below() : row(k));
        for (int x = 0; x < width; ++x)
            addPixel(&acc[size_t(x) * 4], src[x]);
    }
    for (int y = 0; y < height; ++y) {
        QRgb *out = row(y);
        std::memcpy(ringRow(y), out, rowBytes);
        for (int x = 0; x < width; ++x)
            out[x] = packAverage(&acc[size_t(x) * 4], div);
        if (y == height - 1)
            break;
        const int incoming = y + h + 1;
        const int outgoing = y - h;
        const QRgb *add = incoming < height ? row(incoming) : below();
        const QRgb *sub = outgoing < 0 ? above() : ringRow(outgoing);
        for (int x = 0; x < width; ++x) {
            quint32 *a = &acc[size_t(x) * 4];
            addPixel(a, add[x]);
            subPixel(a, sub[x]);
        }
    }
}
} // namespace

std::array<int, 3> boxHalfWidths(int radius)
{
    radius = std::max(radius, 0);
    const int base = radius / 3;
    const int extra = radius % 3;
    return {base + (extra > 0 ? 1 : 0), base + (extra > 1 ? 1 : 0), base};
}

void blurChannels(QImage &image, int radius, bool transparentOutside)
{
    if (radius <= 0 || image.isNull())
        return;
    const std::array<int, 3> halves = boxHalfWidths(radius);
    horizontalPasses(image, halves, transparentOutside);
    for (int h : halves) {
        if (h > 0)
            verticalPass(image, h, transparentOutside);
    }
}

} // namespace zv::imaging::detail
