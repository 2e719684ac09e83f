#pragma once

// The effects dialog's rules without its window: the nine effects of the list with their
// parameters, the presets of the thumbnails, the colour curve's value ranges and how a value
// reaches the effect functions of platform/imaging, at full size or on a preview.

#include "platform/imaging/effects.h"

#include <QImage>
#include <QRgb>

namespace zv::ed {

// List rows and pages, in their order.
enum class EffectKind {
    BrightnessContrast = 0,
    HueSaturationLightness = 1,
    ColorBalance = 2,
    Blur = 3,
    Sharpen = 4,
    Tint = 5,
    ColorCurve = 6,
    Levels = 7,
    ColorWash = 8,
};
inline constexpr int kEffectCount = 9;

// The controls' values; the defaults are those of Reset.
struct EffectValues {
    int brightness = 0;   // -255..255
    int contrast = 0;     // -100..100
    int hue = 0;          // -180..180
    int saturation = 0;   // -100..100
    int lightness = 0;    // -100..100
    int cyanRed = 0;      // -100..100
    int magentaGreen = 0; // -100..100
    int yellowBlue = 0;   // -100..100
    int blurRadius = 0;   // 0..255, edges not expanded
    int sharpenRadius = 0; // 0..255
    int sharpenAmount = 0; // 0..100
    int tintHue = 0;      // -180..180
    int tintAmount = 0;   // -100..100
    int curveAdjustment = 0; // the adjustment combo box's index (imaging::CurveAdjustment)
    int curveChannel = 0;    // the channel combo box's index (imaging::CurveChannel)
    int curveValue = 0;      // the slider, range by adjustment
    int levelsHighlight = 100; // 0..100
    int levelsMidtone = 0;     // -100..100
    int levelsShadow = 0;      // 0..100
    QRgb washColor = 0xFFFFFFFF;
    int washAlpha = 0;         // 0..255
    bool operator==(const EffectValues &) const = default;
};

// The values of a row's thumbnail; the other rows' values stay at their defaults.
EffectValues EffectPreset(EffectKind kind);

// The value slider's range and page step for a curve adjustment (index of the combo box).
struct SliderRange {
    int minimum;
    int maximum;
    int pageStep;
};
SliderRange CurveValueRange(int adjustment);

// What the colour curve receives: the slider value, except White Saturation (255 - value).
imaging::ColorCurveParams CurveParams(const EffectValues &values);

// (preview width + height) / (picture width + height).
float PreviewScaleFor(QSize preview, QSize picture);

// Applies the effect of the row with the values to the image in place. scale is the preview's
// scale, by which the blur and sharpen radii are multiplied and truncated; 1 at full size.
// False when the effect refused its parameters (the image is then unchanged).
bool ApplyEffect(QImage &image, EffectKind kind, const EffectValues &values, float scale = 1.0f);

} // namespace zv::ed
