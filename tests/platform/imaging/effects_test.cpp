// The colour effects and the colour matrix, one pixel at a time: neutral parameters, clamping at
// both ends, alpha kept, premultiplied and straight input, refused parameters and formats.
#include "platform/imaging/color_matrix.h"
#include "platform/imaging/effects.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace zv::imaging;

namespace {

using Effect = std::function<bool(QImage &)>;

// A 2 x 1 bitmap: the pixel under test and a fully transparent one beside it, which no colour
// effect may touch.
QImage pixelImage(QRgb pixel, QImage::Format format)
{
    // The value is stored as given, so for a premultiplied format it must already be
    // premultiplied. In RGB32 the neighbour becomes opaque black, as that format has no alpha.
    QImage image(2, 1, format);
    image.setPixel(0, 0, pixel);
    image.setPixel(1, 0, 0);
    return image;
}

// Reads the 32 stored bits without conversion, so premultiplied pixels stay premultiplied. It
// works for the 32-bit formats alone, and reading through constScanLine does not detach a shared
// bitmap.
QRgb rawPixel(const QImage &image, int x = 0, int y = 0)
{
    return reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
}

// Failures then print as alpha, red, green and blue in hexadecimal rather than as one decimal
// number. Eight digits and the terminator fit the buffer.
std::string hex(QRgb p)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", p);
    return buf;
}

struct PixelCase {
    const char *name;
    // Changes the bitmap in place and returns false when it refuses.
    Effect effect;
    QRgb input;   // raw pixel in the bitmap's format
    // Compared exactly, so rounding counts. Yellow-blue +50 moves 100 halfway to 255, to 177.5,
    // and 178 is expected.
    QRgb expected;
    // The same effect stores different bits by format. Opacity 0.5 scales a premultiplied (200,
    // 100, 50) to (100, 50, 25) at alpha 128. Opacity 0.2 on straight ARGB keeps the colour and
    // sets alpha to 255 * 0.2 = 51, and on RGB32 it changes nothing.
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    bool fillsAll = false; // the wash paints transparent pixels too
};

// Channels must lie within 0 to 255; nothing is clamped, and a larger value would spill into the
// channel above.
constexpr QRgb opaque(int r, int g, int b)
{
    return 0xFF000000u | (quint32(r) << 16) | (quint32(g) << 8) | quint32(b);
}

// Packs the values as they are, without premultiplying. For a premultiplied case the colours must
// not exceed alpha.
constexpr QRgb argb(int a, int r, int g, int b)
{
    return (quint32(a) << 24) | (quint32(r) << 16) | (quint32(g) << 8) | quint32(b);
}

// Turns an effect and its parameters into a call that needs just the bitmap, so effects with
// different parameter types fit in one table. The parameters are copied into the closure and
// outlive the temporaries they were built from.
template <class P>
Effect bind(bool (*fn)(QImage &, const P &), P params)
{
    return [fn, params](QImage &image) { return fn(image, params); };
}

// Curves that stretch are easy to check by hand. White saturation 200 sends 100 to 100 * 255 / 200
// = 127.5, stored as 128. Black saturation 50 sends 152 to (152 - 50) * 255 / 205 = 126.9, stored
// as 127.
Effect curve(CurveAdjustment adjustment, int value, CurveChannel channel = CurveChannel::All)
{
    return bind(&applyColorCurve, ColorCurveParams{adjustment, channel, value});
}

// The edit runs once, when the table is built, on an identity matrix, so a case names just the
// elements it changes. The finished matrix is copied into the closure. In at(i, j) the row is the
// source channel and the column the result; row 4 holds offsets, where 0.5 adds half of full
// brightness.
Effect matrix(std::function<void(ColorMatrix &)> edit)
{
    ColorMatrix m = ColorMatrix::identity();
    edit(m);
    return [m](QImage &image) { return applyColorMatrix(image, m); };
}

// Premultiplied (20, 30, 40) at alpha 51 is the straight colour (100, 150, 200): every value
// below is chosen so that premultiplying the result is exact.
constexpr QRgb kFifthAlpha = argb(51, 20, 30, 40);

// Contrast turns about 127.5: +100 doubles the distance, so 100 becomes 127.5 - 55 = 72.5, stored
// as 73, and -100 leaves 128 everywhere. Levels take percentages of 255: highlight 80 is 204, so
// 102 becomes 127.5, stored as 128; shadow 20 is 51, so 51 becomes 0. Saturation -100 leaves the
// lightness, (200 + 50) / 2 = 125. Effects on translucent pixels work on straight colour:
// brightness +50 takes (100, 150, 200) to (150, 200, 250), which at alpha 51 is stored as (30, 40,
// 50).
const PixelCase kCases[] = {
    // Brightness and contrast.
    {"brightness up", bind(&applyBrightnessContrast, BrightnessContrastParams{50, 0}), opaque(100, 150, 200), opaque(150, 200, 250)},
    {"brightness clamps high", bind(&applyBrightnessContrast, BrightnessContrastParams{255, 0}), opaque(1, 150, 254), opaque(255, 255, 255)},
    {"brightness clamps low", bind(&applyBrightnessContrast, BrightnessContrastParams{-255, 0}), opaque(254, 100, 1), opaque(0, 0, 0)},
    {"contrast -100 is flat grey", bind(&applyBrightnessContrast, BrightnessContrastParams{0, -100}), opaque(0, 77, 255), opaque(128, 128, 128)},
    {"contrast +100 doubles the distance", bind(&applyBrightnessContrast, BrightnessContrastParams{0, 100}), opaque(100, 200, 27), opaque(73, 255, 0)},
    {"brightness keeps alpha", bind(&applyBrightnessContrast, BrightnessContrastParams{50, 0}), kFifthAlpha, argb(51, 30, 40, 50)},
    {"brightness on straight ARGB", bind(&applyBrightnessContrast, BrightnessContrastParams{50, 0}), argb(51, 100, 150, 200), argb(51, 150, 200, 250), QImage::Format_ARGB32},
    {"brightness on RGB32", bind(&applyBrightnessContrast, BrightnessContrastParams{-50, 0}), opaque(100, 150, 200), opaque(50, 100, 150), QImage::Format_RGB32},

    // Hue, saturation, lightness.
    {"hue +120 turns red green", bind(&applyHueSaturationLightness, HueSaturationLightnessParams{120, 0, 0}), opaque(255, 0, 0), opaque(0, 255, 0)},
    {"hue -120 turns red blue", bind(&applyHueSaturationLightness, HueSaturationLightnessParams{-120, 0, 0}), opaque(255, 0, 0), opaque(0, 0, 255)},
    {"saturation -100 is grey of the lightness", bind(&applyHueSaturationLightness, HueSaturationLightnessParams{0, -100, 0}), opaque(200, 100, 50), opaque(125, 125, 125)},
    {"lightness +100 is white", bind(&applyHueSaturationLightness, HueSaturationLightnessParams{0, 0, 100}), opaque(12, 200, 99), opaque(255, 255, 255)},
    {"lightness -100 is black", bind(&applyHueSaturationLightness, HueSaturationLightnessParams{0, 0, -100}), opaque(12, 200, 99), opaque(0, 0, 0)},
    {"grey has no hue to turn", bind(&applyHueSaturationLightness, HueSaturationLightnessParams{90, 100, 0}), opaque(90, 90, 90), opaque(90, 90, 90)},

    // Colour balance.
    {"cyan-red +100 is full red", bind(&applyColorBalance, ColorBalanceParams{100, 0, 0}), opaque(100, 100, 100), opaque(255, 100, 100)},
    {"cyan-red -100 removes red", bind(&applyColorBalance, ColorBalanceParams{-100, 0, 0}), opaque(100, 100, 100), opaque(0, 100, 100)},
    {"magenta-green -50 halves green", bind(&applyColorBalance, ColorBalanceParams{0, -50, 0}), opaque(100, 100, 100), opaque(100, 50, 100)},
    {"yellow-blue +50 halfway to full blue", bind(&applyColorBalance, ColorBalanceParams{0, 0, 50}), opaque(100, 100, 100), opaque(100, 100, 178)},

    // Tint.
    {"tint 0 is blue", bind(&applyTint, TintParams{0, 100}), opaque(100, 100, 100), opaque(0, 0, 255)},
    {"negative tint is the opposite hue", bind(&applyTint, TintParams{0, -100}), opaque(100, 100, 100), opaque(113, 113, 0)},
    {"tint -120 is red", bind(&applyTint, TintParams{-120, 100}), opaque(100, 100, 100), opaque(255, 0, 0)},

    // Colour curves.
    {"exposure lifts black to the value", curve(CurveAdjustment::Exposure, 100), opaque(0, 0, 0), opaque(100, 100, 100)},
    {"exposure on one channel", curve(CurveAdjustment::Exposure, 200, CurveChannel::Red), opaque(0, 0, 0), opaque(200, 0, 0)},
    {"exposure keeps white", curve(CurveAdjustment::Exposure, 100), opaque(255, 255, 255), opaque(255, 255, 255)},
    {"exposure -255 is black", curve(CurveAdjustment::Exposure, -255), opaque(255, 128, 1), opaque(0, 0, 0)},
    {"exposure lifts a premultiplied silhouette", curve(CurveAdjustment::Exposure, 255, CurveChannel::Green), argb(51, 0, 0, 0), argb(51, 0, 51, 0)},
    {"density darkens", curve(CurveAdjustment::Density, 255), opaque(255, 128, 1), opaque(0, 0, 0)},
    {"white saturation stretches", curve(CurveAdjustment::WhiteSaturation, 200), opaque(100, 200, 250), opaque(128, 255, 255)},
    {"black saturation stretches", curve(CurveAdjustment::BlackSaturation, 50), opaque(50, 152, 255), opaque(0, 127, 255)},
    {"midtone +100 lightens the middle", curve(CurveAdjustment::Midtone, 100), opaque(64, 0, 255), opaque(128, 0, 255)},

    // Levels.
    {"levels shadow to black", bind(&applyLevels, LevelsParams{100, 0, 20}), opaque(51, 50, 255), opaque(0, 0, 255)},
    {"levels highlight to white", bind(&applyLevels, LevelsParams{80, 0, 0}), opaque(204, 102, 0), opaque(255, 128, 0)},
    {"levels highlight below shadow is a threshold", bind(&applyLevels, LevelsParams{20, 0, 50}), opaque(127, 128, 255), opaque(0, 255, 255)},

    // Colour wash.
    {"wash 255 is the plain colour", bind(&applyColorWash, ColorWashParams{opaque(10, 20, 30), 255}), opaque(200, 100, 50), opaque(10, 20, 30), QImage::Format_ARGB32_Premultiplied, true},
    {"wash ignores the colour's own alpha", bind(&applyColorWash, ColorWashParams{argb(0, 10, 20, 30), 255}), kFifthAlpha, opaque(10, 20, 30), QImage::Format_ARGB32_Premultiplied, true},
    {"wash 128 blends", bind(&applyColorWash, ColorWashParams{opaque(255, 255, 255), 128}), opaque(0, 0, 0), opaque(128, 128, 128), QImage::Format_ARGB32_Premultiplied, true},
    {"wash over transparent", bind(&applyColorWash, ColorWashParams{opaque(255, 255, 255), 128}), 0, argb(128, 128, 128, 128), QImage::Format_ARGB32_Premultiplied, true},
    {"wash on straight ARGB", bind(&applyColorWash, ColorWashParams{opaque(10, 20, 30), 255}), argb(0, 1, 2, 3), opaque(10, 20, 30), QImage::Format_ARGB32},

    // Colour matrix.
    {"grey filter", matrix([](ColorMatrix &m) {
         // Each result channel is 0.35 times the sum of all three: 0.35 * (100 + 60 + 0) = 56.
         // Alpha keeps its identity entry.
         for (int i = 0; i < 3; ++i)
             for (int j = 0; j < 3; ++j)
                 m.at(i, j) = 0.35f;
     }),
     opaque(100, 60, 0), opaque(56, 56, 56)},
    {"matrix clamps high", matrix([](ColorMatrix &m) { m.at(0, 0) = 2.0f; }), opaque(200, 0, 0), opaque(255, 0, 0)},
    {"matrix clamps low", matrix([](ColorMatrix &m) { m.at(1, 0) = -1.0f; }), opaque(100, 255, 0), opaque(0, 255, 0)},
    {"matrix offset row", matrix([](ColorMatrix &m) { m.at(4, 2) = 0.5f; }), opaque(0, 0, 0), opaque(0, 0, 128)},
    {"shadow silhouette", matrix([](ColorMatrix &m) {
         // Drops the identity's diagonal, so no source colour reaches the result and the shape
         // turns black.
         m = ColorMatrix{};
         // Alpha is scaled instead of replaced: 255 * 153 / 255 = 153, and transparent
         // surroundings would stay transparent.
         m.at(3, 3) = 0x99 / 255.0f;
         m.at(4, 4) = 1.0f;
     }),
     opaque(255, 0, 0), argb(153, 0, 0, 0)},
    {"opacity halves premultiplied", [](QImage &image) { return applyColorMatrix(image, ColorMatrix::opacity(0.5f)); }, opaque(200, 100, 50), argb(128, 100, 50, 25)},
    {"opacity on straight ARGB", [](QImage &image) { return applyColorMatrix(image, ColorMatrix::opacity(0.2f)); }, opaque(200, 100, 50), argb(51, 200, 100, 50), QImage::Format_ARGB32},
    {"opacity leaves RGB32 opaque", [](QImage &image) { return applyColorMatrix(image, ColorMatrix::opacity(0.2f)); }, opaque(200, 100, 50), opaque(200, 100, 50), QImage::Format_RGB32},
    {"matrix keeps alpha", matrix([](ColorMatrix &m) { m.at(0, 0) = 0.5f; }), kFifthAlpha, argb(51, 10, 30, 40)},
};

// Runs each case on a bitmap of its own and compares the stored bits, so an error of one step in
// one channel fails.
TEST(ImagingEffects, PixelTable)
{
    for (const PixelCase &c : kCases) {
        SCOPED_TRACE(c.name);
        QImage image = pixelImage(c.input, c.format);
        ASSERT_TRUE(c.effect(image));
        EXPECT_EQ(hex(rawPixel(image)), hex(c.expected));
        // In the straight and RGB32 cases the neighbour is not compared, nor for a wash, which is
        // meant to paint it.
        if (c.format == QImage::Format_ARGB32_Premultiplied && !c.fillsAll) {
            EXPECT_EQ(rawPixel(image, 1), 0u) << "the transparent neighbour changed";
        }
        // The effect must work within the given format and not hand back a converted bitmap.
        EXPECT_EQ(image.format(), c.format);
    }
}

// Every effect with its defaults changes nothing, also on premultiplied pixels of every alpha.
TEST(ImagingEffects, NeutralParametersChangeNothing)
{
    // Neutral is not 0 everywhere: white saturation rests at 255, its upper end, and black
    // saturation at 0. Blur and sharpen are included because their defaults must not soften or
    // round anything either.
    const std::pair<const char *, Effect> neutral[] = {
        {"brightness/contrast", bind(&applyBrightnessContrast, BrightnessContrastParams{})},
        {"hue/saturation/lightness", bind(&applyHueSaturationLightness, HueSaturationLightnessParams{})},
        {"colour balance", bind(&applyColorBalance, ColorBalanceParams{})},
        {"blur", bind(&applyBlur, BlurParams{})},
        {"sharpen", bind(&applySharpen, SharpenParams{})},
        {"tint", bind(&applyTint, TintParams{})},
        {"curve", bind(&applyColorCurve, ColorCurveParams{})},
        {"white saturation 255", curve(CurveAdjustment::WhiteSaturation, 255)},
        {"black saturation 0", curve(CurveAdjustment::BlackSaturation, 0)},
        {"levels", bind(&applyLevels, LevelsParams{})},
        {"wash", bind(&applyColorWash, ColorWashParams{})},
        {"identity matrix", [](QImage &i) { return applyColorMatrix(i, ColorMatrix::identity()); }},
    };
    QImage source(64, 4, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 64; ++x) {
            // Gives each alpha from 0 to 255 exactly once. A row steps by 4, and the rows start at
            // 0, 17, 34 and 51, which leave the remainders 0 to 3 when divided by 4.
            const int a = (x * 4 + y * 17) % 256;
            // Already premultiplied: each channel is a fraction of alpha and cannot exceed it. Low
            // alphas are where going to straight colour and back would lose a step if done
            // carelessly.
            source.setPixel(x, y, qRgba(a * 3 / 4, a / 2, a / 5, a));
        }
    for (const auto &[name, effect] : neutral) {
        SCOPED_TRACE(name);
        // A deep copy, so each effect starts from the same pixels and the source stays as the
        // reference.
        QImage image = source.copy();
        ASSERT_TRUE(effect(image));
        EXPECT_EQ(image, source);
    }
}

// A parameter outside its range, or a format other than the 32-bit ones, leaves the bitmap as it
// was and reports false.
TEST(ImagingEffects, RefusedParametersAndFormatsChangeNothing)
{
    // Comparisons with NaN are false, so a test for too small or too large does not catch it; it
    // has to be refused in its own right.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Several values lie one step past the limit: brightness 256, where the pixel table accepts
    // 255, and contrast -101, where it accepts -100. Channel 4 and adjustment 8 are casts to
    // values the effect must not recognise. The red-eye area has equal left and right edges, so it
    // is empty.
    const std::pair<const char *, Effect> refused[] = {
        {"brightness 256", bind(&applyBrightnessContrast, BrightnessContrastParams{256, 0})},
        {"contrast -101", bind(&applyBrightnessContrast, BrightnessContrastParams{0, -101})},
        {"hue 181", bind(&applyHueSaturationLightness, HueSaturationLightnessParams{181, 0, 0})},
        {"saturation 101", bind(&applyHueSaturationLightness, HueSaturationLightnessParams{0, 101, 0})},
        {"cyan-red -101", bind(&applyColorBalance, ColorBalanceParams{-101, 0, 0})},
        {"blur 255.5", bind(&applyBlur, BlurParams{255.5f, false})},
        {"blur -1", bind(&applyBlur, BlurParams{-1.0f, false})},
        {"blur NaN", bind(&applyBlur, BlurParams{nan, false})},
        {"sharpen amount 101", bind(&applySharpen, SharpenParams{2.0f, 101.0f})},
        {"tint amount 101", bind(&applyTint, TintParams{0, 101})},
        {"exposure 256", curve(CurveAdjustment::Exposure, 256)},
        {"contrast curve 101", curve(CurveAdjustment::Contrast, 101)},
        {"white saturation -1", curve(CurveAdjustment::WhiteSaturation, -1)},
        {"unknown channel", bind(&applyColorCurve, ColorCurveParams{CurveAdjustment::Exposure, CurveChannel(4), 10})},
        {"unknown adjustment", bind(&applyColorCurve, ColorCurveParams{CurveAdjustment(8), CurveChannel::All, 10})},
        {"levels highlight 101", bind(&applyLevels, LevelsParams{101, 0, 0})},
        {"levels shadow -1", bind(&applyLevels, LevelsParams{100, 0, -1})},
        {"red eye without areas", bind(&applyRedEyeCorrection, RedEyeParams{})},
        {"red eye empty area", bind(&applyRedEyeCorrection, RedEyeParams{{{5, 5, 5, 9}}})},
        {"wash 256", bind(&applyColorWash, ColorWashParams{0xFFFFFFFF, 256})},
        {"matrix NaN", matrix([nan](ColorMatrix &m) { m.at(2, 1) = nan; })},
    };
    QImage source(8, 8, QImage::Format_ARGB32_Premultiplied);
    // A strong red, so that a red-eye correction that ran despite its refusal could show.
    source.fill(qRgba(200, 20, 20, 255));
    for (const auto &[name, effect] : refused) {
        SCOPED_TRACE(name);
        QImage image = source.copy();
        EXPECT_FALSE(effect(image));
        // Effects work in place, so parameters must be checked before the first pixel is written.
        EXPECT_EQ(image, source);
    }

    // Three bytes a pixel. Reading such rows as 32-bit pixels would mix neighbours and run past
    // the row's end.
    QImage rgb888(8, 8, QImage::Format_RGB888);
    rgb888.fill(Qt::red);
    // These parameters are within range, so a refusal here comes from the format alone.
    const std::pair<const char *, Effect> valid[] = {
        {"brightness", bind(&applyBrightnessContrast, BrightnessContrastParams{10, 0})},
        {"blur", bind(&applyBlur, BlurParams{2.0f, false})},
        {"red eye", bind(&applyRedEyeCorrection, RedEyeParams{{{0, 0, 8, 8}}})},
        {"wash", bind(&applyColorWash, ColorWashParams{0xFF000000, 100})},
        {"matrix", matrix([](ColorMatrix &m) { m.at(0, 0) = 0.5f; })},
    };
    for (const auto &[name, effect] : valid) {
        SCOPED_TRACE(name);
        QImage image = rgb888.copy();
        EXPECT_FALSE(effect(image));
        EXPECT_EQ(image, rgb888);
        // A null bitmap has no pixels to work on and is refused like a wrong format, without a
        // crash.
        QImage null;
        EXPECT_FALSE(effect(null));
    }
}

// Every colour effect at a strong setting keeps each pixel's alpha, keeps premultiplied colour
// within alpha, and leaves fully transparent pixels alone.
TEST(ImagingEffects, AlphaIsKept)
{
    // Settings near the ends of their ranges push channels into clamping, where a mistake would
    // lift a colour above its alpha. Sharpening is in the list although it also reads neighbouring
    // pixels: the alpha of the pixel itself must still not change.
    const std::pair<const char *, Effect> effects[] = {
        {"brightness/contrast", bind(&applyBrightnessContrast, BrightnessContrastParams{120, 60})},
        {"hue/saturation/lightness", bind(&applyHueSaturationLightness, HueSaturationLightnessParams{77, 100, 40})},
        {"colour balance", bind(&applyColorBalance, ColorBalanceParams{100, -60, 30})},
        {"tint", bind(&applyTint, TintParams{60, 100})},
        {"exposure", curve(CurveAdjustment::Exposure, 200)},
        {"density", curve(CurveAdjustment::Density, 100, CurveChannel::Blue)},
        {"contrast curve", curve(CurveAdjustment::Contrast, 100)},
        {"highlight", curve(CurveAdjustment::Highlight, 100)},
        {"shadow", curve(CurveAdjustment::Shadow, -100)},
        {"midtone", curve(CurveAdjustment::Midtone, -100)},
        {"white saturation", curve(CurveAdjustment::WhiteSaturation, 10)},
        {"black saturation", curve(CurveAdjustment::BlackSaturation, 200)},
        {"levels", bind(&applyLevels, LevelsParams{60, 50, 20})},
        {"red eye", bind(&applyRedEyeCorrection, RedEyeParams{{{0, 0, 64, 4}}})},
        {"sharpen", bind(&applySharpen, SharpenParams{3.0f, 100.0f})},
        {"matrix", matrix([](ColorMatrix &m) {
             m.at(0, 0) = 3.0f;
             m.at(4, 1) = 0.7f;
         })},
    };
    QImage source(64, 4, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 64; ++x) {
            // Column 0 is forced to be transparent, so each row holds at least one such pixel; the
            // rest run through many different alphas.
            const int a = x == 0 ? 0 : (x * 4 + y * 33) % 256;
            source.setPixel(x, y, qPremultiply(qRgba(200 - x, x * 3, 255 - 2 * x, a)));
        }
    for (const auto &[name, effect] : effects) {
        SCOPED_TRACE(name);
        QImage image = source.copy();
        ASSERT_TRUE(effect(image));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 64; ++x) {
                const QRgb before = rawPixel(source, x, y);
                const QRgb after = rawPixel(image, x, y);
                ASSERT_EQ(qAlpha(after), qAlpha(before)) << x << "," << y;
                // In premultiplied form no channel may exceed alpha; otherwise later blending
                // would overflow.
                ASSERT_LE(std::max({qRed(after), qGreen(after), qBlue(after)}), qAlpha(after)) << x << "," << y;
                // A transparent pixel must stay 0 in all channels. An offset such as the matrix's
                // 0.7 for green would otherwise leave colour without any opacity.
                if (qAlpha(before) == 0) {
                    ASSERT_EQ(after, 0u) << x << "," << y;
                }
            }
    }
}

TEST(ImagingEffects, RedEyeOnlyInsideItsAreas)
{
    QImage image(4, 2, QImage::Format_ARGB32_Premultiplied);
    // Red is replaced by the mean of green and blue, which are kept: (40 + 60) / 2 = 50.
    const QRgb red = opaque(200, 40, 60);
    image.fill(red);
    image.setPixel(1, 0, opaque(200, 180, 160)); // skin: not red enough
    image.setPixel(2, 0, opaque(50, 10, 10));    // too dark to be a red eye
    // On premultiplied values the mean gives the same answer: (8 + 12) / 2 = 10, which is the 50
    // of the opaque pixel at alpha 51.
    image.setPixel(0, 1, argb(51, 40, 8, 12));   // premultiplied (200, 40, 60)
    // The area reaches past the bitmap and is clipped; column 3 lies outside it.
    ASSERT_TRUE(applyRedEyeCorrection(image, RedEyeParams{{{-5, -5, 3, 10}}}));
    EXPECT_EQ(hex(rawPixel(image, 0, 0)), hex(opaque(50, 40, 60)));
    EXPECT_EQ(hex(rawPixel(image, 1, 0)), hex(opaque(200, 180, 160)));
    EXPECT_EQ(hex(rawPixel(image, 2, 0)), hex(opaque(50, 10, 10)));
    // The right edge, 3, is exclusive, so columns 0 to 2 are corrected and this equally red pixel
    // keeps its colour.
    EXPECT_EQ(hex(rawPixel(image, 3, 0)), hex(red));
    EXPECT_EQ(hex(rawPixel(image, 0, 1)), hex(argb(51, 10, 8, 12)));
    EXPECT_EQ(hex(rawPixel(image, 3, 1)), hex(red));
}

// Copies of a bitmap are independent: an effect on one leaves the other as it was.
TEST(ImagingEffects, EffectDetachesFromCopies)
{
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(opaque(10, 20, 30));
    // Shares the pixel memory with image until something writes. An effect must detach first, or
    // this copy would change with it.
    const QImage kept = image;
    ASSERT_TRUE(applyBrightnessContrast(image, BrightnessContrastParams{100, 0}));
    EXPECT_EQ(rawPixel(kept), opaque(10, 20, 30));
    EXPECT_EQ(rawPixel(image), opaque(110, 120, 130));
}

TEST(ImagingColorMatrix, DrawsThroughTheMatrix)
{
    QImage source(4, 4, QImage::Format_ARGB32_Premultiplied);
    source.fill(opaque(200, 100, 0));
    QImage target(4, 4, QImage::Format_ARGB32_Premultiplied);

    // A new QImage has undefined content, so it must be cleared before anything is blended onto
    // it.
    target.fill(0);
    {
        // The block ends the painter before the target's pixels are read.
        QPainter p(&target);
        drawImageWithColorMatrix(p, QRectF(0, 0, 4, 4), source, QRectF(source.rect()), ColorMatrix::opacity(0.5f));
    }
    // Half of 255 is 127.5, so either neighbour is accepted. The straight red below gets more
    // room, since undoing the premultiplication at alpha 128 enlarges the rounding error.
    EXPECT_NEAR(qAlpha(rawPixel(target)), 128, 1);
    EXPECT_NEAR(qRed(qUnpremultiply(rawPixel(target))), 200, 2);

    // Built from an empty matrix, so alpha needs its own entry at (3, 3); without it the picture
    // would be drawn fully transparent.
    ColorMatrix swap = ColorMatrix{};
    swap.at(0, 2) = 1.0f; // red into blue
    swap.at(1, 1) = 1.0f;
    swap.at(2, 0) = 1.0f;
    swap.at(3, 3) = 1.0f;
    target.fill(0);
    {
        QPainter p(&target);
        drawImageWithColorMatrix(p, QRectF(0, 0, 4, 4), source, QRectF(source.rect()), swap);
    }
    // Red and blue change places while green stays: (200, 100, 0) becomes (0, 100, 200).
    EXPECT_EQ(hex(rawPixel(target, 2, 2)), hex(opaque(0, 100, 200)));
    EXPECT_EQ(rawPixel(source), opaque(200, 100, 0)) << "the source is not changed";
}

} // namespace
