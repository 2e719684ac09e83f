#pragma once

// The raw texture blob: 512 x 512 premultiplied 32-bit pixels, rows top to bottom, 2,048 bytes a
// row, each pixel the bytes blue, green, red, alpha (1,048,576 bytes, no header). That is the
// memory layout of a Format_ARGB32_Premultiplied bitmap, so a texture moves with one copy.

#include <QByteArray>
#include <QImage>

#include <optional>

namespace zv::imaging {

inline constexpr int kTextureSize = 512;
inline constexpr qsizetype kTextureRowBytes = kTextureSize * 4;
inline constexpr qsizetype kTextureBytes = kTextureRowBytes * kTextureSize;

// The top-left 512 x 512 pixels of the image as a texture blob; none for a null image or one
// smaller than that.
std::optional<QByteArray> textureBytes(const QImage &image);

// A 512 x 512 Format_ARGB32_Premultiplied bitmap from a texture blob: up to kTextureBytes are
// taken from its start, the pixels beyond a short blob stay transparent, and a colour component
// above its pixel's alpha (which no premultiplied pixel has) is lowered to it. Never fails. A
// whole blob that needs no lowering lends the bitmap its bytes until the bitmap is written to.
QImage textureFromBytes(const QByteArray &bytes);

} // namespace zv::imaging
