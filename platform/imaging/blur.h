#pragma once

#include <QImage>

#include <array>

namespace zv::imaging::detail {

// The half-widths of the three box passes for a radius: as equal as can be, adding up to it.
std::array<int, 3> boxHalfWidths(int radius);

// Blurs a 32-bit bitmap whose four channels are blurred alike (premultiplied or opaque) with three
// box passes each way. Beyond the border: the edge pixel repeated, or transparent pixels when
// transparentOutside is set.
void blurChannels(QImage &image, int radius, bool transparentOutside);

} // namespace zv::imaging::detail
