// Blur and sharpen: their reach, their border rules, premultiplied averaging, and a stored
// expected picture of each on a small fixture.
#include "platform/imaging/blur.h"
#include "platform/imaging/effects.h"

#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QImageReader>

#include <cstdlib>

using namespace zv::imaging;

namespace {

QRgb raw(const QImage &image, int x, int y)
{
    return reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
}

// A test card: gradients, hard edges, a transparent hole with a soft rim, and single pixels.
QImage fixture()
{
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            int r = x * 6, g = y * 8, b = (x / 5 + y / 5) % 2 ? 230 : 20;
            int a = 255;
            const int dx = x - 28, dy = y - 12;
            const int d2 = dx * dx + dy * dy;
            if (d2 < 25)
                a = 0;
            else if (d2 < 49)
                a = 120;
            if ((x == 5 && y == 25) || (x == 12 && y == 3))
                r = g = b = 255;
            image.setPixel(x, y, qPremultiply(qRgba(r, g, b, a)));
        }
    }
    return image;
}

QString expectedPath(const char *name)
{
    return zv::test::sourceDir() + QStringLiteral("tests/platform/imaging/expected/") + QLatin1String(name);
}

// Compares with a stored picture (straight ARGB in a PNG); each component of each pixel may be
// off by tolerance. Set ZV_WRITE_EXPECTED to write the picture instead after a deliberate change.
void expectMatchesStored(const QImage &result, const char *name, int tolerance)
{
    const QString path = expectedPath(name);
    if (qEnvironmentVariableIsSet("ZV_WRITE_EXPECTED")) {
        ASSERT_TRUE(result.convertToFormat(QImage::Format_ARGB32).save(path, "PNG"));
        return;
    }
    const QImage expected = QImageReader(path).read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(expected.isNull()) << path.toStdString();
    const QImage actual = result.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(actual.size(), expected.size());
    int worst = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = raw(actual, x, y);
            const QRgb e = raw(expected, x, y);
            if (qAlpha(a) == 0 && qAlpha(e) == 0)
                continue;
            worst = std::max({worst, std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)),
                              std::abs(qBlue(a) - qBlue(e)), std::abs(qAlpha(a) - qAlpha(e))});
        }
    }
    EXPECT_LE(worst, tolerance) << name;
}

TEST(ImagingBlur, HalfWidthsAddUpToTheRadius)
{
    const struct {
        int radius;
        std::array<int, 3> halves;
    } rows[] = {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {1, 1, 0}}, {3, {1, 1, 1}}, {10, {4, 3, 3}}, {255, {85, 85, 85}}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.radius);
        EXPECT_EQ(detail::boxHalfWidths(row.radius), row.halves);
    }
}

// A single white pixel on black spreads exactly the radius (rounded) in each direction and no
// further, mirror-symmetrically, and keeps its total light up to rounding.
TEST(ImagingBlur, PointSpreadsExactlyTheRadius)
{
    for (const float radius : {1.0f, 2.4f, 3.0f, 7.6f}) {
        SCOPED_TRACE(radius);
        const int reach = int(radius + 0.5f);
        QImage image(31, 31, QImage::Format_RGB32);
        image.fill(0xFF000000);
        image.setPixel(15, 15, 0xFFFFFFFF);
        ASSERT_TRUE(applyBlur(image, BlurParams{radius, false}));
        long total = 0;
        for (int y = 0; y < 31; ++y) {
            for (int x = 0; x < 31; ++x) {
                const int v = qRed(raw(image, x, y));
                total += v;
                const bool inside = std::abs(x - 15) <= reach && std::abs(y - 15) <= reach;
                if (!inside) {
                    EXPECT_EQ(v, 0) << x << "," << y;
                }
                EXPECT_EQ(v, qRed(raw(image, 30 - x, y))) << "not symmetric at " << x << "," << y;
                EXPECT_EQ(v, qRed(raw(image, x, 30 - y))) << "not symmetric at " << x << "," << y;
                EXPECT_EQ(qAlpha(raw(image, x, y)), 255);
            }
        }
        EXPECT_NEAR(total, 255, 255 * 0.15);

        // A white column spreads sideways exactly as far, with light at the last pixel.
        QImage column(31, 9, QImage::Format_RGB32);
        column.fill(0xFF000000);
        for (int y = 0; y < 9; ++y)
            column.setPixel(15, y, 0xFFFFFFFF);
        ASSERT_TRUE(applyBlur(column, BlurParams{radius, false}));
        for (int x = 0; x < 31; ++x) {
            const int v = qRed(raw(column, x, 4));
            EXPECT_EQ(v > 0, std::abs(x - 15) <= reach) << x << " = " << v;
        }
    }
}

// Edges not expanded: beyond the border the edge pixel repeats, so a plain picture stays plain up
// to its corners. Expanded: beyond the border is transparent and the edges fade.
TEST(ImagingBlur, BorderRules)
{
    QImage plain(20, 12, QImage::Format_ARGB32_Premultiplied);
    plain.fill(qRgba(50, 100, 150, 255));

    QImage kept = plain.copy();
    ASSERT_TRUE(applyBlur(kept, BlurParams{10.0f, false}));
    EXPECT_EQ(kept, plain);

    QImage faded = plain.copy();
    ASSERT_TRUE(applyBlur(faded, BlurParams{3.0f, true}));
    EXPECT_LT(qAlpha(raw(faded, 0, 0)), qAlpha(raw(faded, 0, 6)));
    EXPECT_LT(qAlpha(raw(faded, 0, 6)), 255);
    EXPECT_EQ(qAlpha(raw(faded, 10, 6)), 255);
    const QRgb corner = qUnpremultiply(raw(faded, 0, 0));
    EXPECT_NEAR(qBlue(corner), 150, 3) << "the colour fades in alpha only";

    // An opaque RGB32 picture cannot fade; it keeps the first rule.
    QImage opaque = plain.convertToFormat(QImage::Format_RGB32);
    const QImage opaqueBefore = opaque.copy();
    ASSERT_TRUE(applyBlur(opaque, BlurParams{3.0f, true}));
    EXPECT_EQ(opaque, opaqueBefore);
}

// Blurring premultiplied pixels keeps colour out of the transparent half: every pixel that gets
// some alpha is pure red.
TEST(ImagingBlur, TransparentAreasDoNotDarkenTheColour)
{
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32}) {
        SCOPED_TRACE(format);
        QImage image(16, 4, format);
        image.fill(0);
        for (int y = 0; y < 4; ++y)
            for (int x = 8; x < 16; ++x)
                image.setPixel(x, y, 0xFFFF0000);
        ASSERT_TRUE(applyBlur(image, BlurParams{4.0f, false}));
        EXPECT_EQ(image.format(), format);
        const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
        for (int x = 0; x < 16; ++x) {
            const QRgb p = raw(straight, x, 1);
            if (qAlpha(p) == 0)
                continue;
            EXPECT_GE(qRed(p), 250) << x;
            EXPECT_EQ(qGreen(p), 0) << x;
            EXPECT_EQ(qBlue(p), 0) << x;
        }
        EXPECT_GT(qAlpha(raw(straight, 5, 1)), 0);
        EXPECT_LT(qAlpha(raw(straight, 10, 1)), 255);
    }
}

TEST(ImagingBlur, MatchesTheStoredPicture)
{
    QImage image = fixture();
    ASSERT_TRUE(applyBlur(image, BlurParams{4.0f, false}));
    expectMatchesStored(image, "blur_r4.png", 1);
    QImage expanded = fixture();
    ASSERT_TRUE(applyBlur(expanded, BlurParams{6.0f, true}));
    expectMatchesStored(expanded, "blur_r6_expanded.png", 1);
}

// Unsharp masking overshoots on both sides of an edge, leaves plain areas alone, and keeps alpha.
TEST(ImagingSharpen, OvershootsAtEdges)
{
    QImage image(20, 6, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, x < 10 ? 0xFF646464 : 0xFFC8C8C8);
    ASSERT_TRUE(applySharpen(image, SharpenParams{2.0f, 100.0f}));
    EXPECT_LT(qRed(raw(image, 9, 3)), 100);
    EXPECT_GT(qRed(raw(image, 10, 3)), 200);
    EXPECT_EQ(qRed(raw(image, 2, 3)), 100);
    EXPECT_EQ(qRed(raw(image, 17, 3)), 200);

    QImage soft(8, 8, QImage::Format_ARGB32_Premultiplied);
    soft.fill(qPremultiply(qRgba(40, 80, 120, 100)));
    soft.setPixel(4, 4, qPremultiply(qRgba(240, 80, 120, 100)));
    ASSERT_TRUE(applySharpen(soft, SharpenParams{1.0f, 100.0f}));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const QRgb p = raw(soft, x, y);
            EXPECT_EQ(qAlpha(p), 100);
            EXPECT_LE(qRed(p), 100) << "a premultiplied component never passes alpha";
        }
}

TEST(ImagingSharpen, MatchesTheStoredPicture)
{
    QImage image = fixture();
    ASSERT_TRUE(applySharpen(image, SharpenParams{2.0f, 80.0f}));
    expectMatchesStored(image, "sharpen_r2_a80.png", 1);
}

} // namespace
