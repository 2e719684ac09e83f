#include "platform/imaging/texture.h"

#include "platform/imaging/bitmap.h"

#include <algorithm>
#include <cstring>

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

QImage textureFromBytes(const QByteArray &bytes)
{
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
