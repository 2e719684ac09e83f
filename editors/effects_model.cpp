#include "editors/effects_model.h"

#include <algorithm>

namespace zv::ed {

EffectValues EffectPreset(EffectKind kind)
{
    EffectValues v;
    switch (kind) {
    case EffectKind::BrightnessContrast:
        v.brightness = 30;
        v.contrast = 30;
        break;
    case EffectKind::HueSaturationLightness:
        v.saturation = 100;
        v.lightness = -20;
        break;
    case EffectKind::ColorBalance:
        v.cyanRed = -100;
        break;
    case EffectKind::Blur:
        v.blurRadius = 2;
        break;
    case EffectKind::Sharpen:
        v.sharpenRadius = 255;
        v.sharpenAmount = 100;
        break;
    case EffectKind::Tint:
        v.tintAmount = 50;
        break;
    case EffectKind::ColorCurve:
        v.curveValue = 100;
        break;
    case EffectKind::Levels:
        v.levelsShadow = 20;
        break;
    case EffectKind::ColorWash:
        v.washAlpha = 128;
        break;
    }
    return v;
}

SliderRange CurveValueRange(int adjustment)
{
    switch (adjustment) {
    case int(imaging::CurveAdjustment::Exposure):
    case int(imaging::CurveAdjustment::Density):
        return {-255, 255, 32};
    case int(imaging::CurveAdjustment::WhiteSaturation):
    case int(imaging::CurveAdjustment::BlackSaturation):
        return {0, 254, 16};
    default:
        return {-100, 100, 10};
    }
}

imaging::ColorCurveParams CurveParams(const EffectValues &values)
{
    imaging::ColorCurveParams p;
    p.adjustment = imaging::CurveAdjustment(std::clamp(values.curveAdjustment, 0, 7));
    p.channel = imaging::CurveChannel(std::clamp(values.curveChannel, 0, 3));
    p.value = p.adjustment == imaging::CurveAdjustment::WhiteSaturation ? 255 - values.curveValue
                                                                          : values.curveValue;
    return p;
}

float PreviewScaleFor(QSize preview, QSize picture)
{
    const int sum = picture.width() + picture.height();
    return sum > 0 ? float(preview.width() + preview.height()) / float(sum) : 1.0f;
}

bool ApplyEffect(QImage &image, EffectKind kind, const EffectValues &v, float scale)
{
    switch (kind) {
    case EffectKind::BrightnessContrast:
        return imaging::applyBrightnessContrast(image, {v.brightness, v.contrast});
    case EffectKind::HueSaturationLightness:
        return imaging::applyHueSaturationLightness(image, {v.hue, v.saturation, v.lightness});
    case EffectKind::ColorBalance:
        return imaging::applyColorBalance(image, {v.cyanRed, v.magentaGreen, v.yellowBlue});
    case EffectKind::Blur:
        return imaging::applyBlur(image, {float(int(float(v.blurRadius) * scale)), false});
    case EffectKind::Sharpen:
        return imaging::applySharpen(image, {float(int(float(v.sharpenRadius) * scale)), float(v.sharpenAmount)});
    case EffectKind::Tint:
        return imaging::applyTint(image, {v.tintHue, v.tintAmount});
    case EffectKind::ColorCurve:
        return imaging::applyColorCurve(image, CurveParams(v));
    case EffectKind::Levels:
        return imaging::applyLevels(image, {v.levelsHighlight, v.levelsMidtone, v.levelsShadow});
    case EffectKind::ColorWash:
        return imaging::applyColorWash(image, {v.washColor, v.washAlpha});
    }
    return false;
}

} // namespace zv::ed
