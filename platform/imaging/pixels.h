#pragma once

// Pixel walking shared by the colour matrix and the effects.

#include <QImage>

#include <array>
#include <cmath>

namespace zv::imaging {

// The formats the effects and the colour matrix work on: the three 32-bit ARGB layouts.
inline bool isEffectFormat(const QImage &image)
{
    if (image.isNull())
        return false;
    switch (image.format()) {
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_ARGB32:
    case QImage::Format_RGB32:
        return true;
    default:
        return false;
    }
}

// Calls fn(row, width) for every row, after detaching the image from its copies once.
template <class Fn>
void forEachRow(QImage &image, Fn &&fn)
{
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y)
        fn(reinterpret_cast<QRgb *>(bits + stride * y), width);
}

// Calls fn(r, g, b) (ints, changed in place) with the straight colour of every pixel; alpha is
// kept. Premultiplied pixels are unpremultiplied first and premultiplied again after; fully
// transparent ones are left alone, so they stay transparent.
template <class Fn>
void forEachStraightColor(QImage &image, Fn &&fn)
{
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    forEachRow(image, [&](QRgb *row, int width) {
        for (int x = 0; x < width; ++x) {
            QRgb p = row[x];
            const int a = qAlpha(p);
            if (premultiplied) {
                if (a == 0)
                    continue;
                if (a != 255)
                    p = qUnpremultiply(p);
            }
            int r = qRed(p);
            int g = qGreen(p);
            int b = qBlue(p);
            fn(r, g, b);
            const QRgb out = qRgba(r, g, b, a);
            row[x] = (premultiplied && a != 255) ? qPremultiply(out) : out;
        }
    });
}

using ChannelLut = std::array<quint8, 256>;

inline quint8 clampToByte(double v)
{
    if (!(v > 0.0))
        return 0;
    if (v >= 255.0)
        return 255;
    return quint8(std::lround(v));
}

// A table of f(v) for v = 0..255, each value rounded to the nearest step and clamped to 0..255.
template <class Fn>
ChannelLut makeLut(Fn &&f)
{
    ChannelLut lut{};
    for (int v = 0; v < 256; ++v)
        lut[size_t(v)] = clampToByte(f(double(v)));
    return lut;
}

inline ChannelLut identityLut()
{
    return makeLut([](double v) { return v; });
}

// Maps the straight red, green and blue of every pixel through its table.
inline void applyChannelLuts(QImage &image, const ChannelLut &red, const ChannelLut &green, const ChannelLut &blue)
{
    forEachStraightColor(image, [&](int &r, int &g, int &b) {
        r = red[size_t(r)];
        g = green[size_t(g)];
        b = blue[size_t(b)];
    });
}

} // namespace zv::imaging
