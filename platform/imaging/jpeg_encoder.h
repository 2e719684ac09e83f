#pragma once

#include <QByteArray>
#include <QImage>

namespace zv::imaging::detail {

// JPEG encoding straight through libjpeg from the bitmap's own rows (blue, green, red, x), which
// saves the per-row conversion that QImageWriter makes. Straight colour, alpha dropped, quality
// 0..100. Throws ImageError.
QByteArray encodeJpeg(const QImage &image, int quality);

} // namespace zv::imaging::detail
