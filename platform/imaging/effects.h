#pragma once

// Image effects: free functions that change a bitmap in place. Each takes a value struct whose
// defaults change nothing. A parameter outside its range, or a bitmap that is not one of the
// 32-bit ARGB formats (Format_ARGB32_Premultiplied, Format_ARGB32, Format_RGB32), is refused:
// the bitmap is left unchanged and the function returns false. Colour effects work on straight
// colour (premultiplied pixels are unpremultiplied and premultiplied again), keep alpha, leave
// fully transparent pixels alone, and build their lookup tables once per call; the spatial ones
// (blur, sharpen) run in time linear in the pixels whatever the radius and state their border rule.

#include <QImage>
#include <QRgb>

#include <vector>

namespace zv::imaging {

// brightness -255..255 is added to each component; contrast -100..100 then scales the distance
// from the middle (127.5) by (100 + contrast) / 100, so -100 gives flat grey.
struct BrightnessContrastParams {
    int brightness = 0;
    int contrast = 0;
    bool isValid() const;
    bool isNeutral() const { return brightness == 0 && contrast == 0; }
    bool operator==(const BrightnessContrastParams &) const = default;
};
bool applyBrightnessContrast(QImage &image, const BrightnessContrastParams &params);

// In hue, saturation and lightness: hue -180..180 degrees is added to the hue (red towards
// yellow for positive values); saturation -100..100 scales saturation by (100 + s) / 100 (-100 is
// grey); lightness -100..100 moves lightness that far towards white (positive) or black.
struct HueSaturationLightnessParams {
    int hue = 0;
    int saturation = 0;
    int lightness = 0;
    bool isValid() const;
    bool isNeutral() const { return hue == 0 && saturation == 0 && lightness == 0; }
    bool operator==(const HueSaturationLightnessParams &) const = default;
};
bool applyHueSaturationLightness(QImage &image, const HueSaturationLightnessParams &params);

// Each value -100..100 moves one component: positive that far towards 255 (more red, green,
// blue), negative that far towards 0 (more cyan, magenta, yellow). v + (255 - v) x k for
// k = value / 100 > 0, v x (1 + k) for k < 0.
struct ColorBalanceParams {
    int cyanRed = 0;
    int magentaGreen = 0;
    int yellowBlue = 0;
    bool isValid() const;
    bool isNeutral() const { return cyanRed == 0 && magentaGreen == 0 && yellowBlue == 0; }
    bool operator==(const ColorBalanceParams &) const = default;
};
bool applyColorBalance(QImage &image, const ColorBalanceParams &params);

// A blur of radius 0..255 pixels: three successive box filters whose half-widths add up to the
// radius rounded to a whole pixel, so a point spreads exactly that far (close to a gaussian).
// Works on premultiplied pixels, so colour does not bleed out of transparent areas.
// Border rule: with expandEdge false the pixels beyond the border repeat the edge pixel (the
// edges stay as solid as the picture); with it true they are transparent, so the picture's edges
// soften into transparency (an opaque Format_RGB32 bitmap keeps the first rule).
struct BlurParams {
    float radius = 0;
    bool expandEdge = false;
    bool isValid() const;
    bool isNeutral() const { return int(radius + 0.5f) == 0; }
    bool operator==(const BlurParams &) const = default;
};
bool applyBlur(QImage &image, const BlurParams &params);

// Unsharp masking: each straight colour component moves away from its blurred value (the blur
// above with the radius 0..255, edge pixels repeated at the border, taken over premultiplied
// pixels so that transparent neighbours do not count) by amount / 100 (0..100) of the difference,
// clamped to 0..255; alpha is kept.
struct SharpenParams {
    float radius = 0;
    float amount = 0;
    bool isValid() const;
    bool isNeutral() const { return int(radius + 0.5f) == 0 || amount == 0; }
    bool operator==(const SharpenParams &) const = default;
};
bool applySharpen(QImage &image, const SharpenParams &params);

// Tints towards a hue of the colour wheel: hue -180..180 with 0 blue, 60 cyan, 120 green,
// 180 yellow, -120 red, -60 magenta; amount -100..100 is the strength, negative values tint
// towards the opposite hue. Each pixel moves by |amount| / 100 towards the tint colour scaled to
// the pixel's own luminance.
struct TintParams {
    int hue = 0;
    int amount = 0;
    bool isValid() const;
    bool isNeutral() const { return amount == 0; }
    bool operator==(const TintParams &) const = default;
};
bool applyTint(QImage &image, const TintParams &params);

// One curve for one channel or all three; the numbering is the one the effects dialog stores.
enum class CurveAdjustment {
    Exposure = 0,        // -255..255: positive lifts black to the value (v + (255 - v) x e / 255),
                         //            negative lowers white (v x (255 + e) / 255)
    Density = 1,         // -255..255: the exposure of the opposite value
    Contrast = 2,        // -100..100: as the contrast of BrightnessContrastParams
    Highlight = 3,       // -100..100: lightens (darkens) the light part, weighted by (v / 255)^2
    Shadow = 4,          // -100..100: lightens (darkens) the dark part, weighted by ((255 - v) / 255)^2
    Midtone = 5,         // -100..100: gamma 2^(-value / 100), positive lightens the middle
    WhiteSaturation = 6, // 0..255: values from this one up become 255, the rest stretched; 255 changes nothing
    BlackSaturation = 7, // 0..255: values up to this one become 0, the rest stretched; 0 changes nothing
};
enum class CurveChannel { All = 0, Red = 1, Green = 2, Blue = 3 };

struct ColorCurveParams {
    CurveAdjustment adjustment = CurveAdjustment::Exposure;
    CurveChannel channel = CurveChannel::All;
    int value = 0;
    bool isValid() const;
    bool isNeutral() const;
    bool operator==(const ColorCurveParams &) const = default;
};
bool applyColorCurve(QImage &image, const ColorCurveParams &params);

// highlight 0..100: values above that per cent of white become white; shadow 0..100: values below
// that per cent become black; the range between is stretched and then bent by the midtone
// -100..100 as the Midtone curve. A highlight at or below the shadow leaves a threshold at the
// shadow's value.
struct LevelsParams {
    int highlight = 100;
    int midtone = 0;
    int shadow = 0;
    bool isValid() const;
    bool isNeutral() const { return highlight == 100 && midtone == 0 && shadow == 0; }
    bool operator==(const LevelsParams &) const = default;
};
bool applyLevels(QImage &image, const LevelsParams &params);

// An area given by its edges, right and bottom exclusive (width = right - left).
struct RedEyeArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const RedEyeArea &) const = default;
};

// Inside the areas (clipped to the bitmap), a pixel whose red is at least 64 and more than 1.5
// times its green and its blue is taken for red eye, and its red becomes the mean of green and
// blue, rounded. At least one area is needed and each must have right > left and bottom > top.
struct RedEyeParams {
    std::vector<RedEyeArea> areas;
    bool isValid() const;
    bool operator==(const RedEyeParams &) const = default;
};
bool applyRedEyeCorrection(QImage &image, const RedEyeParams &params);

// Fills the bitmap with the colour (its red, green and blue; its own alpha is ignored) at the
// given alpha 0..255, blended over the picture: 0 changes nothing, 255 leaves the plain colour.
struct ColorWashParams {
    QRgb color = 0xFFFFFFFF;
    int alpha = 0;
    bool isValid() const;
    bool isNeutral() const { return alpha == 0; }
    bool operator==(const ColorWashParams &) const = default;
};
bool applyColorWash(QImage &image, const ColorWashParams &params);

} // namespace zv::imaging
