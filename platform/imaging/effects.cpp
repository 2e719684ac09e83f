/*
 * Applies colour and spatial effects to an image in place. Each apply function returns false, with
 * the image untouched, for an unsupported format or parameters that fail isValid, and the formulas
 * behind it rely on the ranges checked there. Effects that treat channels independently become
 * lookup tables, those that mix channels work on straight colour pixel by pixel, and blur and
 * sharpen run through onPremultiplied. Neutral parameters, where an effect tests for them, return
 * true without touching the pixels.
 */
#include "platform/imaging/effects.h"

#include "platform/imaging/blur.h"
#include "platform/imaging/color_spaces.h"
#include "platform/imaging/pixels.h"

#include <algorithm>
#include <cmath>

namespace zv::imaging {

namespace {
bool inRange(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

bool inRange(float v, float lo, float hi)
{
    // NaN and infinity are refused here, so the radius and amount conversions later receive finite
    // numbers.
    return std::isfinite(v) && v >= lo && v <= hi;
}

// Scales the distance from mid-grey 127.5: contrast -100 flattens everything to it, 100 doubles
// the distance. The result can leave 0..255, as 255 at contrast 100 gives 382.5.
double contrastCurve(double v, int contrast)
{
    return (v - 127.5) * (100.0 + contrast) / 100.0 + 127.5;
}

// Moves v towards white for positive e and towards black for negative e, reaching them at 255 and
// -255. With v = 100, e = 51 gives 131 and e = -51 gives 80, so the result stays within 0..255.
double exposureCurve(double v, int e)
{
    return e >= 0 ? v + (255.0 - v) * e / 255.0 : v * (255.0 + e) / 255.0;
}

// A power curve that leaves 0 and 255 in place. Midtone 100 gives exponent 0.5 and lifts 64 to
// about 128; -100 gives exponent 2 and lowers it to about 16.
double midtoneCurve(double v, int midtone)
{
    return 255.0 * std::pow(v / 255.0, std::pow(2.0, -midtone / 100.0));
}

// Moves v by a percentage of the way to 255, or to 0 when the amount is negative: 100 becomes 162
// at 40 and 60 at -40.
double towards(double v, int amount)
{
    const double k = amount / 100.0;
    return k >= 0 ? v + (255.0 - v) * k : v * (1.0 + k);
}

ChannelLut curveLut(const ColorCurveParams &p)
{
    const int value = p.value;
    switch (p.adjustment) {
    case CurveAdjustment::Exposure:
        return makeLut([value](double v) { return exposureCurve(v, value); });
    case CurveAdjustment::Density:
        return makeLut([value](double v) { return exposureCurve(v, -value); });
    case CurveAdjustment::Contrast:
        return makeLut([value](double v) { return contrastCurve(v, value); });
    case CurveAdjustment::Highlight:
        // The squared weight concentrates the change in bright values: at 100, an input of 51
        // gains only 5.1 while 255 gains 127.5. Shadow mirrors this with the distance from white.
        return makeLut([value](double v) { return v + value / 100.0 * 127.5 * (v / 255.0) * (v / 255.0); });
    case CurveAdjustment::Shadow:
        return makeLut([value](double v) {
            const double w = (255.0 - v) / 255.0;
            return v + value / 100.0 * 127.5 * w * w;
        });
    case CurveAdjustment::Midtone:
        return makeLut([value](double v) { return midtoneCurve(v, value); });
    case CurveAdjustment::WhiteSaturation:
        // Inputs from value upwards become white and the rest are stretched, so with value 200 an
        // input of 100 gives 127.5. At value 0 the first branch takes each input from 0 up, which
        // avoids the division by zero.
        return makeLut([value](double v) { return v >= value ? 255.0 : v * 255.0 / value; });
    case CurveAdjustment::BlackSaturation:
        // The mirror case: with value 55 an input of 155 gives 127.5. At value 255 no input up to
        // 255 reaches the division.
        return makeLut([value](double v) { return v <= value ? 0.0 : (v - value) * 255.0 / (255.0 - value); });
    }
    return identityLut();
}

int toByte(double unit)
{
    return clampToByte(unit * 255.0);
}

// The weights add up to 1, so a grey's luma equals its component value.
constexpr double kLumaR = 0.299;
constexpr double kLumaG = 0.587;
constexpr double kLumaB = 0.114;

// Runs an effect on a premultiplied copy when the bitmap holds straight ARGB, since the spatial
// effects average premultiplied pixels.
template <class Fn>
void onPremultiplied(QImage &image, Fn &&fn)
{
    // fn therefore sees premultiplied or RGB32 pixels, never straight ARGB. The round trip drops
    // the colour stored under fully transparent pixels.
    if (image.format() == QImage::Format_ARGB32) {
        QImage work = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        fn(work);
        image = work.convertToFormat(QImage::Format_ARGB32);
    } else {
        fn(image);
    }
}

// Rounds halves up, 2.5 to 3, and is right only for radii that are not negative, which isValid
// ensures.
int roundedRadius(float radius)
{
    return int(radius + 0.5f);
}
} // namespace

bool BrightnessContrastParams::isValid() const
{
    return inRange(brightness, -255, 255) && inRange(contrast, -100, 100);
}

bool applyBrightnessContrast(QImage &image, const BrightnessContrastParams &params)
{
    if (!isEffectFormat(image) || !params.isValid())
        return false;
    if (params.isNeutral())
        return true;
    // Brightness is added before contrast, and the order matters: with both at 50, an input of 100
    // gives 161.25, while the reverse order would give 136.25. The intermediate sum is not
    // clamped.
    const ChannelLut lut = makeLut([&](double v) { return contrastCurve(v + params.brightness, params.contrast); });
    applyChannelLuts(image, lut, lut, lut);
    return true;
}

bool HueSaturationLightnessParams::isValid() const
{
    return inRange(hue, -180, 180) && inRange(saturation, -100, 100) && inRange(lightness, -100, 100);
}

bool applyHueSaturationLightness(QImage &image, const HueSaturationLightnessParams &params)
{
    if (!isEffectFormat(image) || !params.isValid())
        return false;
    if (params.isNeutral())
        return true;
    const double hueShift = params.hue / 360.0;
    const double satFactor = (100.0 + params.saturation) / 100.0;
    const double light = params.lightness / 100.0;
    forEachStraightColor(image, [&](int &r, int &g, int &b) {
        double h, s, l;
        rgbToHsl(r / 255.0, g / 255.0, b / 255.0, h, s, l);
        h += hueShift;
        // Brings the shifted hue back to 0..1, as hslToRgb expects: 0.1 - 0.25 = -0.15 becomes
        // 0.85.
        h -= std::floor(h);
        // The factor reaches 2 at saturation 100, hence the cap. A grey has s = 0 and stays grey
        // whatever the factor.
        s = std::min(1.0, s * satFactor);
        l = light >= 0 ? l + (1.0 - l) * light : l * (1.0 + light);
        double fr, fg, fb;
        hslToRgb(h, s, l, fr, fg, fb);
        r = toByte(fr);
        g = toByte(fg);
        b = toByte(fb);
    });
    return true;
}

bool ColorBalanceParams::isValid() const
{
    return inRange(cyanRed, -100, 100) && inRange(magentaGreen, -100, 100) && inRange(yellowBlue, -100, 100);
}

bool applyColorBalance(QImage &image, const ColorBalanceParams &params)
{
    if (!isEffectFormat(image) || !params.isValid())
        return false;
    if (params.isNeutral())
        return true;
    const ChannelLut red = makeLut([&](double v) { return towards(v, params.cyanRed); });
    const ChannelLut green = makeLut([&](double v) { return towards(v, params.magentaGreen); });
    const ChannelLut blue = makeLut([&](double v) { return towards(v, params.yellowBlue); });
    applyChannelLuts(image, red, green, blue);
    return true;
}

bool BlurParams::isValid() const
{
    return inRange(radius, 0.0f, 255.0f);
}

bool applyBlur(QImage &image, const BlurParams &params)
{
    if (!isEffectFormat(image) || !params.isValid())
        return false;
    if (params.isNeutral())
        return true;
    // RGB32 has no alpha to fade into, so expandEdge has no effect on it.
    const bool transparentOutside = params.expandEdge && image.format() != QImage::Format_RGB32;
    onPremultiplied(image, [&](QImage &work) { detail::blurChannels(work, roundedRadius(params.radius), transparentOutside); });
    return true;
}

bool SharpenParams::isValid() const
{
    return inRange(radius, 0.0f, 255.0f) && inRange(amount, 0.0f, 100.0f);
}

bool applySharpen(QImage &image, const SharpenParams &params)
{
    if (!isEffectFormat(image) || !params.isValid())
        return false;
    if (params.isNeutral())
        return true;
    // The amount in 256ths, so that the pixel loop can work in integers: 50 per cent becomes 128.
    const int k = int(std::lround(params.amount / 100.0 * 256.0));
    onPremultiplied(image, [&](QImage &work) {
        // The blur needs its own copy, because the loop overwrites work while still reading its
        // unblurred pixels.
        QImage blurred = work.copy();
        detail::blurChannels(blurred, roundedRadius(params.radius), false);
        const bool premultiplied = work.format() == QImage::Format_ARGB32_Premultiplied;
        // Adds k/256 of the difference from the blurred value, rounded: c = 150, s = 130 and k =
        // 128 give 160. The clamp catches overshoot at strong edges.
        auto sharpen = [k](int c, int s) { return std::clamp(c + ((k * (c - s) + 128) >> 8), 0, 255); };
        for (int y = 0; y < work.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(work.scanLine(y));
            const auto *soft = reinterpret_cast<const QRgb *>(blurred.constScanLine(y));
            for (int x = 0; x < work.width(); ++x) {
                QRgb p = row[x];
                QRgb s = soft[x];
                const int a = qAlpha(p);
                if (a == 0 && premultiplied)
                    continue;
                // The straight colour moves away from the blurred straight colour (the blur of
                // the premultiplied pixels divided by their blurred alpha), so that a change of
                // alpha nearby does not read as an edge of colour.
                if (premultiplied) {
                    if (a != 255)
                        p = qUnpremultiply(p);
                    // A blurred alpha of 0 carries no colour to divide out. Using p itself makes
                    // the difference zero, so the pixel keeps its colour.
                    if (qAlpha(s) != 255)
                        s = qAlpha(s) == 0 ? p : qUnpremultiply(s);
                }
                const QRgb out = qRgba(sharpen(qRed(p), qRed(s)), sharpen(qGreen(p), qGreen(s)), sharpen(qBlue(p), qBlue(s)), a);
                row[x] = (premultiplied && a != 255) ? qPremultiply(out) : out;
            }
        }
    });
    return true;
}

bool TintParams::isValid() const
{
    return inRange(hue, -180, 180) && inRange(amount, -100, 100);
}

bool applyTint(QImage &image, const TintParams &params)
{
    if (!isEffectFormat(image) || !params.isValid())
        return false;
    if (params.isNeutral())
        return true;
    // The tint wheel starts at blue and turns through cyan and green: 0 is the usual hue 240.
    double degrees = 240.0 - params.hue + (params.amount < 0 ? 180.0 : 0.0);
    // Before this step degrees can run from 60 to 600; the wrap returns it to one turn, for
    // example 420 to 60.
    degrees -= 360.0 * std::floor(degrees / 360.0);
    double tr, tg, tb;
    hslToRgb(degrees / 360.0, 1.0, 0.5, tr, tg, tb);
    // A fully saturated hue has at least one component at 1, so this is at least 0.114 and the
    // division by it below is valid.
    const double tintLuma = kLumaR * tr + kLumaG * tg + kLumaB * tb;
    // Only the size of the amount matters from here on, as its sign has already turned the hue by
    // half a circle.
    const double k = std::abs(params.amount) / 100.0;
    forEachStraightColor(image, [&](int &r, int &g, int &b) {
        const double luma = kLumaR * r + kLumaG * g + kLumaB * b;
        // Scales the tint colour to the pixel's own luma and also takes it from 0..1 to the 0..255
        // range. A strong blue tint can exceed the byte range: luma 100 asks for a blue of about
        // 877, which clampToByte must limit.
        const double scale = luma / tintLuma;
        r = clampToByte(r + k * (tr * scale - r));
        g = clampToByte(g + k * (tg * scale - g));
        b = clampToByte(b + k * (tb * scale - b));
    });
    return true;
}

// The range depends on the adjustment, and a value outside the enumeration is refused, so
// curveLut's final fallback is not reached from applyColorCurve.
bool ColorCurveParams::isValid() const
{
    switch (adjustment) {
    case CurveAdjustment::Exposure:
    case CurveAdjustment::Density:
        return inRange(value, -255, 255) && inRange(int(channel), 0, 3);
    case CurveAdjustment::Contrast:
    case CurveAdjustment::Highlight:
    case CurveAdjustment::Shadow:
    case CurveAdjustment::Midtone:
        return inRange(value, -100, 100) && inRange(int(channel), 0, 3);
    case CurveAdjustment::WhiteSaturation:
    case CurveAdjustment::BlackSaturation:
        return inRange(value, 0, 255) && inRange(int(channel), 0, 3);
    }
    return false;
}

bool ColorCurveParams::isNeutral() const
{
    // WhiteSaturation maps the given level to 255, so 255 is its neutral value; the other curves
    // change nothing at 0.
    return adjustment == CurveAdjustment::WhiteSaturation ? value == 255 : value == 0;
}

bool applyColorCurve(QImage &image, const ColorCurveParams &params)
{
    if (!isEffectFormat(image) || !params.isValid())
        return false;
    if (params.isNeutral())
        return true;
    const ChannelLut curve = curveLut(params);
    const ChannelLut same = identityLut();
    const bool all = params.channel == CurveChannel::All;
    // Channels that were not selected get the identity table, so one call serves both the
    // single-channel and the combined case.
    applyChannelLuts(image, all || params.channel == CurveChannel::Red ? curve : same,
                     all || params.channel == CurveChannel::Green ? curve : same,
                     all || params.channel == CurveChannel::Blue ? curve : same);
    return true;
}

bool LevelsParams::isValid() const
{
    return inRange(highlight, 0, 100) && inRange(midtone, -100, 100) && inRange(shadow, 0, 100);
}

bool applyLevels(QImage &image, const LevelsParams &params)
{
    if (!isEffectFormat(image) || !params.isValid())
        return false;
    if (params.isNeutral())
        return true;
    // Percentages become byte levels: shadow 20 and highlight 80 give 51 and 204, and an input of
    // 128 then lies about halfway between them.
    const double black = params.shadow * 255.0 / 100.0;
    const double white = params.highlight * 255.0 / 100.0;
    const ChannelLut lut = makeLut([&](double v) {
        // Crossed or equal levels leave no range to stretch, so the curve becomes a threshold at
        // black. This also keeps the division below away from zero.
        if (white <= black)
            return v < black ? 0.0 : 255.0;
        const double x = std::clamp((v - black) / (white - black), 0.0, 1.0);
        return midtoneCurve(x * 255.0, params.midtone);
    });
    applyChannelLuts(image, lut, lut, lut);
    return true;
}

// One empty or inverted rectangle refuses the whole list, so no area is corrected in part of a
// failing call.
bool RedEyeParams::isValid() const
{
    if (areas.empty())
        return false;
    return std::all_of(areas.begin(), areas.end(), [](const RedEyeArea &a) { return a.right > a.left && a.bottom > a.top; });
}

bool applyRedEyeCorrection(QImage &image, const RedEyeParams &params)
{
    if (!isEffectFormat(image) || !params.isValid())
        return false;
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const RedEyeArea &area : params.areas) {
        // Clipped to the image, with right and bottom exclusive. An area entirely outside leaves a
        // loop that does not run.
        const int left = std::max(area.left, 0);
        const int top = std::max(area.top, 0);
        const int right = std::min(area.right, image.width());
        const int bottom = std::min(area.bottom, image.height());
        for (int y = top; y < bottom; ++y) {
            auto *row = reinterpret_cast<QRgb *>(bits + stride * y);
            for (int x = left; x < right; ++x) {
                QRgb p = row[x];
                const int a = qAlpha(p);
                if (premultiplied) {
                    if (a == 0)
                        continue;
                    if (a != 255)
                        p = qUnpremultiply(p);
                }
                const int r = qRed(p);
                const int g = qGreen(p);
                const int b = qBlue(p);
                // Only pixels with red of at least 64 and more than 1.5 times the larger of green
                // and blue are changed: 150, 80, 60 qualifies and gets red 70. The new red is no
                // larger than the greater of the two, so overlapping areas do not correct a pixel
                // twice.
                if (r < 64 || 2 * r <= 3 * std::max(g, b))
                    continue;
                const QRgb out = qRgba((g + b + 1) / 2, g, b, a);
                row[x] = (premultiplied && a != 255) ? qPremultiply(out) : out;
            }
        }
    }
    return true;
}

bool ColorWashParams::isValid() const
{
    return inRange(alpha, 0, 255);
}

bool applyColorWash(QImage &image, const ColorWashParams &params)
{
    if (!isEffectFormat(image) || !params.isValid())
        return false;
    if (params.isNeutral())
        return true;
    // Opacity comes from params.alpha alone; the alpha inside params.color is not read.
    const int wa = params.alpha;
    const int keep = 255 - wa;
    // The wash colour premultiplied by its alpha, times 255, plus the rounding half.
    const int sr = qRed(params.color) * wa + 127;
    const int sg = qGreen(params.color) * wa + 127;
    const int sb = qBlue(params.color) * wa + 127;
    // Alpha is blended as if the wash had component 255, so an opaque pixel stays at 255 and a
    // fully transparent one ends up with the wash's alpha.
    const int sa = 255 * wa + 127;
    const QImage::Format format = image.format();
    forEachRow(image, [&](QRgb *row, int width) {
        for (int x = 0; x < width; ++x) {
            QRgb d = row[x];
            // The blend formula holds for premultiplied values, so straight pixels are converted
            // here and back after it. Over a component of 100, a wash of 200 at alpha 102 gives
            // (20400 + 127 + 15300) / 255 = 140.
            if (format == QImage::Format_ARGB32)
                d = qPremultiply(d);
            const QRgb out = qRgba((sr + qRed(d) * keep) / 255, (sg + qGreen(d) * keep) / 255,
                                   (sb + qBlue(d) * keep) / 255, (sa + qAlpha(d) * keep) / 255);
            row[x] = format == QImage::Format_ARGB32 ? qUnpremultiply(out) : out;
        }
    });
    return true;
}

} // namespace zv::imaging
