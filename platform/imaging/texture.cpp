#include "platform/imaging/texture.h"

#include "platform/imaging/bitmap.h"

#include <algorithm>
#include <cstring>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zv::imaging {

std::optional<QByteArray> textureBytes(const QImage &image)
{
    if (image.isNull() || image.width() < kTextureSize || image.height() < kTextureSize)
        return std::nullopt;
    QImage source = image;
    if (source.format() != QImage::Format_ARGB32_Premultiplied) {
        // Only the region that is stored is converted.
        source = (source.width() == kTextureSize && source.height() == kTextureSize)
                     ? source.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                     : source.copy(0, 0, kTextureSize, kTextureSize).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    QByteArray bytes(kTextureBytes, Qt::Uninitialized);
    char *out = bytes.data();
    for (int y = 0; y < kTextureSize; ++y)
        std::memcpy(out + y * kTextureRowBytes, source.constScanLine(y), size_t(kTextureRowBytes));
    return bytes;
}

namespace {

// True when no colour component of the pixels (blue, green, red, alpha bytes) lies above its
// alpha, as in every premultiplied pixel.
bool premultipliedPixels(const uchar *p, qsizetype pixels)
{
    qsizetype i = 0;
#ifdef __SSE2__
    // Four pixels a step: the alpha byte spread over its pixel's four bytes, and each byte at
    // most that (the byte-wise maximum is the alpha itself).
    __m128i ok = _mm_set1_epi8(char(0xFF));
    const auto check = [&ok](const __m128i v) {
        __m128i a = _mm_srli_epi32(v, 24);
        a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
        a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        ok = _mm_and_si128(ok, _mm_cmpeq_epi8(_mm_max_epu8(v, a), a));
    };
    // Most stored textures are opaque photos, and an opaque pixel is premultiplied whatever its
    // colour: a run of 64 pixels whose alphas are all 255 needs no more than that test, which
    // keeps the check at the speed of reading the blob.
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    constexpr int kRun = 64;
    for (; i + kRun <= pixels; i += kRun) {
        const auto *run = reinterpret_cast<const __m128i *>(p + i * 4);
        __m128i all = alpha;
        for (int k = 0; k < kRun / 4; ++k)
            all = _mm_and_si128(all, _mm_loadu_si128(run + k));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(all, alpha)) == 0xFFFF)
            continue;
        for (int k = 0; k < kRun / 4; ++k)
            check(_mm_loadu_si128(run + k));
    }
    for (; i + 4 <= pixels; i += 4)
        check(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i * 4)));
    if (_mm_movemask_epi8(ok) != 0xFFFF)
        return false;
#endif
    for (; i < pixels; ++i) {
        const uchar *q = p + i * 4;
        if (q[0] > q[3] || q[1] > q[3] || q[2] > q[3])
            return false;
    }
    return true;
}

} // namespace

QImage textureFromBytes(const QByteArray &bytes)
{
    // A whole blob of premultiplied pixels (what the program stores) is the bitmap itself: the
    // image reads the blob's bytes, kept alive with it, and copies them only when written to.
    if (bytes.size() >= kTextureBytes
        && premultipliedPixels(reinterpret_cast<const uchar *>(bytes.constData()), kTextureBytes / 4)) {
        auto keep = std::make_unique<QByteArray>(bytes);
        const auto *data = reinterpret_cast<const uchar *>(keep->constData());
        QImage image(
            data, kTextureSize, kTextureSize, kTextureRowBytes, QImage::Format_ARGB32_Premultiplied,
            [](void *held) { delete static_cast<QByteArray *>(held); }, keep.get());
        if (!image.isNull()) {
            keep.release(); // the image's cleanup owns it now
            return image;
        }
    }
    QImage image(kTextureSize, kTextureSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    const qsizetype n = std::min(bytes.size(), kTextureBytes);
    const qsizetype pixels = (n + 3) / 4; // a partial last pixel is checked too
    auto *bits = reinterpret_cast<QRgb *>(image.bits());
    std::memcpy(bits, bytes.constData(), size_t(n));
    for (qsizetype i = 0; i < pixels; ++i) {
        const QRgb p = bits[i];
        const int a = qAlpha(p);
        if (a == 255)
            continue;
        if (qRed(p) > a || qGreen(p) > a || qBlue(p) > a)
            bits[i] = qRgba(std::min(qRed(p), a), std::min(qGreen(p), a), std::min(qBlue(p), a), a);
    }
    return image;
}

} // namespace zv::imaging
