// The raw texture blob and the shared drawing pieces: gradients, the checkerboard, smooth scaling.
#include "platform/imaging/drawing.h"
#include "platform/imaging/text.h"
#include "platform/imaging/texture.h"

#include <gtest/gtest.h>

#include <cstring>

#include <QPainter>

using namespace zv::imaging;

namespace {

// Reads the stored 32-bit value with no conversion or bounds check, so the image must have a
// 32-bit format and the point must lie inside it.
QRgb raw(const QImage &image, int x, int y)
{
    return reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
}

QImage texturePattern()
{
    QImage image(kTextureSize, kTextureSize, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // Alpha takes every value from 0 to 255, and each colour is a fraction of it, so every
            // pixel is valid premultiplied data that must survive unchanged. At x = 10, y = 3
            // alpha is 16 and the colours are 6, 9 and 5.
            const int a = (x + 2 * y) % 256;
            image.setPixel(x, y, qRgba(a * (x % 7) / 7, a * (y % 5) / 5, a / 3, a));
        }
    return image;
}

// The pattern's colours over an opaque alpha, as a stored photo texture is.
QImage opaquePattern()
{
    QImage image = texturePattern();
    // Raising alpha to 255 keeps every colour at or below it, so these pixels stay valid too.
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x)
            image.setPixel(x, y, raw(image, x, y) | 0xFF000000u);
    return image;
}

TEST(ImagingTexture, LayoutIsBlueGreenRedAlphaTopRowFirst)
{
    QImage image(kTextureSize, kTextureSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    // The components all differ and stay below alpha, so a swapped channel shows up and no
    // clamping interferes.
    image.setPixel(0, 0, qRgba(0x30, 0x20, 0x10, 0x40));
    image.setPixel(511, 0, qRgba(1, 2, 3, 4));
    image.setPixel(0, 1, qRgba(5, 6, 7, 8));
    const std::optional<QByteArray> blob = textureBytes(image);
    ASSERT_TRUE(blob.has_value());
    // 512 x 512 pixels of 4 bytes.
    ASSERT_EQ(blob->size(), 1048576);
    EXPECT_EQ(blob->left(4), QByteArray("\x10\x20\x30\x40", 4));
    // The last pixel of the top row starts at 511 * 4 = 2044, and the next row follows at 2048
    // with no padding between them.
    EXPECT_EQ(blob->mid(2044, 4), QByteArray("\x03\x02\x01\x04", 4));
    EXPECT_EQ(blob->mid(2048, 4), QByteArray("\x07\x06\x05\x08", 4));
}

TEST(ImagingTexture, RoundTrips)
{
    const QImage premultiplied = texturePattern();
    const QImage back = textureFromBytes(*textureBytes(premultiplied));
    EXPECT_EQ(back.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(back, premultiplied);

    // Straight colour is premultiplied on the way in; a pixel with alpha 0 comes back all zero.
    QImage straight(kTextureSize, kTextureSize, QImage::Format_ARGB32);
    // Colour under alpha 0 cannot survive premultiplying, which is why the untouched pixels are
    // expected back as 0.
    straight.fill(qRgba(200, 100, 50, 0));
    straight.setPixel(10, 10, qRgba(200, 100, 50, 255));
    const QImage fromStraight = textureFromBytes(*textureBytes(straight));
    EXPECT_EQ(raw(fromStraight, 0, 0), 0u);
    EXPECT_EQ(raw(fromStraight, 10, 10), qRgba(200, 100, 50, 255));

    // A larger image stores its top-left 512 x 512.
    QImage large(600, 520, QImage::Format_ARGB32_Premultiplied);
    large.fill(0xFF0000FF);
    // The last pixel that is kept. A copy that ignored the source's 600-pixel rows would take this
    // place from column 543 of row 436, which is blue.
    large.setPixel(511, 511, 0xFFFF0000);
    // The first column past the cut, in a colour that belongs nowhere in the result.
    large.setPixel(512, 0, 0xFF00FF00);
    const QImage cut = textureFromBytes(*textureBytes(large));
    EXPECT_EQ(raw(cut, 511, 511), 0xFFFF0000);
    EXPECT_EQ(raw(cut, 0, 0), 0xFF0000FF);
}

TEST(ImagingTexture, AWholeBlobIsReadInPlaceAndAWrongPixelAnywhereIsLowered)
{
    // Pixels of every alpha, and opaque ones (checked a run at a time).
    for (const bool opaque : {false, true}) {
        SCOPED_TRACE(opaque ? "opaque" : "every alpha");
        const QImage pattern = opaque ? opaquePattern() : texturePattern();
        const QByteArray blob = *textureBytes(pattern);
        QImage image = textureFromBytes(blob);
        EXPECT_EQ(image, pattern);
        // constBits does not detach, so equal addresses prove that the bitmap uses the blob's own
        // memory. Calling bits() here could make a copy and spoil the check.
        EXPECT_EQ(image.constBits(), reinterpret_cast<const uchar *>(blob.constData())); // no copy
        // Drawing on the bitmap changes neither the blob nor a second bitmap of it.
        const QImage second = textureFromBytes(blob);
        // Writing makes the image detach from the shared memory first; the checks below would fail
        // if the write went through to the blob.
        image.setPixel(0, 0, 0xFF123456);
        EXPECT_EQ(raw(image, 0, 0), 0xFF123456);
        EXPECT_EQ(blob, *textureBytes(pattern));
        EXPECT_EQ(second, pattern);

        // One pixel with a colour above its alpha, first, inside the blob, at the edges of a run
        // of 64 or last: only it changes.
        for (const int at : {0, 5, 63, 64, 2047, kTextureSize * kTextureSize - 1}) {
            SCOPED_TRACE(at);
            QByteArray wrong = blob;
            // In blue, green, red, alpha order only the blue 0x90 exceeds the alpha 0x40. It drops
            // to 0x40 while green 0x20 and red 0x10 stay. The write detaches wrong, so blob is
            // intact for the next position.
            std::memcpy(wrong.data() + at * 4, "\x90\x20\x10\x40", 4);
            const QImage lowered = textureFromBytes(wrong);
            const int x = at % kTextureSize, y = at / kTextureSize;
            EXPECT_EQ(raw(lowered, x, y), qRgba(0x10, 0x20, 0x40, 0x40));
            QImage expected = pattern;
            expected.setPixel(x, y, qRgba(0x10, 0x20, 0x40, 0x40));
            EXPECT_EQ(lowered, expected);
        }
    }
}

TEST(ImagingTexture, ShortOrMissingData)
{
    // A null image, one too small on both sides and one short of a single row all give no blob:
    // nothing is padded on the way in.
    EXPECT_FALSE(textureBytes(QImage()).has_value());
    EXPECT_FALSE(textureBytes(QImage(256, 256, QImage::Format_ARGB32_Premultiplied)).has_value());
    EXPECT_FALSE(textureBytes(QImage(512, 511, QImage::Format_ARGB32_Premultiplied)).has_value());

    // Reading is more lenient than writing: with no data at all the result is still a full-size,
    // fully transparent bitmap.
    const QImage empty = textureFromBytes(QByteArray());
    EXPECT_EQ(empty.size(), QSize(512, 512));
    EXPECT_EQ(raw(empty, 0, 0), 0u);
    EXPECT_EQ(raw(empty, 511, 511), 0u);

    // A short blob fills the leading pixels; a partial last pixel is kept within its alpha.
    const QByteArray shortBlob = QByteArray(2048, '\xFF') + QByteArray("\x10\x20\x30", 3);
    const QImage partial = textureFromBytes(shortBlob);
    EXPECT_EQ(raw(partial, 511, 0), 0xFFFFFFFF);
    EXPECT_EQ(raw(partial, 0, 1), 0u) << "colour without alpha is no premultiplied pixel";
    EXPECT_EQ(raw(partial, 1, 1), 0u);

    // Colour above alpha, which no premultiplied pixel has, is lowered to alpha.
    const QImage clamped = textureFromBytes(QByteArray("\xFF\x10\x80\x40", 4));
    EXPECT_EQ(raw(clamped, 0, 0), qRgba(0x40, 0x10, 0x40, 0x40));
}

// Paints the brush over a cleared image of the given size and returns one stored pixel. The
// painter is ended before the image is read.
QRgb paintedAt(const QBrush &brush, QSize size, QPoint at)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    QPainter p(&image);
    p.fillRect(QRect(QPoint(0, 0), size), brush);
    p.end();
    return raw(image, at.x(), at.y());
}

TEST(ImagingDrawing, GradientRunsFromCornerToCorner)
{
    const QRgb a = 0xFFFF0000, b = 0xFF0000FF;
    const struct {
        const char *name;
        float angle;
        // The points where the first colour, the second colour and an even mix are expected. At 45
        // degrees the mix is found in the corner (99, 0), because it lies on the line through the
        // centre at right angles to the gradient.
        QPoint atA, atB, middle;
    } rows[] = {
        {"0 degrees: left to right", 0.0f, {0, 5}, {99, 5}, {50, 9}},
        {"90 degrees: top to bottom", 90.0f, {50, 0}, {50, 99}, {0, 50}},
        {"180 degrees: right to left", 180.0f, {99, 5}, {0, 5}, {50, 0}},
        {"45 degrees: top-left to bottom-right", 45.0f, {0, 0}, {99, 99}, {99, 0}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QBrush brush = linearGradientBrush(QRectF(0, 0, 100, 100), a, b, row.angle);
        const QRgb pa = paintedAt(brush, {100, 100}, row.atA);
        const QRgb pb = paintedAt(brush, {100, 100}, row.atB);
        const QRgb pm = paintedAt(brush, {100, 100}, row.middle);
        // Pixel centres lie half a pixel inside the ends, so at 0 degrees the first column is 0.5
        // % along the way and its red is about 254, not 255.
        EXPECT_GE(qRed(pa), 245);
        EXPECT_GE(qBlue(pb), 245);
        EXPECT_NEAR(qRed(pm), 128, 8);
        EXPECT_NEAR(qBlue(pm), 128, 8);
    }
}

TEST(ImagingDrawing, CheckerboardSquaresOfFour)
{
    const QBrush brush = checkerboardBrush(qRgb(175, 175, 175), qRgb(239, 239, 239));
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.fillRect(image.rect(), brush);
    p.end();
    EXPECT_EQ(raw(image, 0, 0), qRgb(175, 175, 175));
    EXPECT_EQ(raw(image, 3, 3), qRgb(175, 175, 175));
    EXPECT_EQ(raw(image, 4, 0), qRgb(239, 239, 239));
    EXPECT_EQ(raw(image, 0, 4), qRgb(239, 239, 239));
    EXPECT_EQ(raw(image, 4, 4), qRgb(175, 175, 175));
    // Squares alternate with the sum of their column and row: (12, 13) is in square 3, 3, an even
    // sum and the first colour, while (12, 9) is in square 3, 2, an odd sum and the second.
    EXPECT_EQ(raw(image, 12, 13), qRgb(175, 175, 175));
    EXPECT_EQ(raw(image, 12, 9), qRgb(239, 239, 239));
}

// A large reduction averages the pixels it covers, in one call or when drawn.
TEST(ImagingDrawing, LargeReductionsAreAveraged)
{
    QImage stripes(1200, 800, QImage::Format_RGB32);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1200; ++x)
            stripes.setPixel(x, y, x % 2 ? 0xFFFFFFFF : 0xFF000000);
    // Each result column covers 12 source columns, six black and six white, so an average is near
    // 128. Picking single pixels would give 0 or 255.
    const QImage small = smoothScaled(stripes, QSize(100, 60));
    ASSERT_EQ(small.size(), QSize(100, 60));
    EXPECT_EQ(small.format(), QImage::Format_RGB32);
    for (int x = 0; x < 100; x += 7)
        EXPECT_NEAR(qGreen(small.pixel(x, 30)), 128, 3) << x;

    QImage target(100, 60, QImage::Format_ARGB32_Premultiplied);
    target.fill(0);
    QPainter p(&target);
    // The same reduction made by the painter has to average as well, not only the call that
    // returns an image.
    drawImageSmooth(p, QRectF(0, 0, 100, 60), stripes);
    p.end();
    for (int x = 0; x < 100; x += 7)
        EXPECT_NEAR(qGreen(target.pixel(x, 30)), 128, 3) << x;
    // An empty target size is an error for the caller to handle, not a null image.
    EXPECT_THROW(smoothScaled(stripes, QSize(0, 10)), ImageError);
}

} // namespace

namespace {

// Points become pixels at the bitmaps' 96 dpi; the alignments put the text where they say.
TEST(ImagingText, FontsAndAlignment)
{
    const QFont font = bitmapFont(QStringLiteral("DejaVu Sans"), 12, FontStyle{true, false, true});
    // 12 points are 12 * 96 / 72 = 16 pixels; at the 300 dpi passed below they are 50.
    EXPECT_EQ(font.pixelSize(), 16);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.underline());
    EXPECT_EQ(bitmapFont(QStringLiteral("DejaVu Sans"), 12, {}, 300).pixelSize(), 50);
    EXPECT_EQ(alignmentFlags(TextAlign::Far, TextAlign::Center), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(alignmentFlags(TextAlign::Near, TextAlign::Near), int(Qt::AlignLeft | Qt::AlignTop));

    const QSizeF one = measureString(QStringLiteral("Wide text"), font);
    EXPECT_GT(one.width(), 40);
    // Half the measured width cannot hold both words, so the text has to break at the space.
    const QSizeF wrapped = measureString(QStringLiteral("Wide text"), font, float(one.width() / 2));
    EXPECT_GT(wrapped.height(), one.height() * 1.5) << "wraps into two lines";

    // Draws the word with the given horizontal alignment and returns the first and last column
    // holding any ink. With no ink the pair is (200, -1), which fails the Near and Far checks
    // below.
    auto inkColumns = [&](TextAlign h) {
        QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(0);
        QPainter p(&image);
        drawString(p, QStringLiteral("Text"), font, QRectF(0, 0, 200, 40), Qt::black, h, TextAlign::Center);
        p.end();
        int first = 200, last = -1;
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 40; ++y)
                if (qAlpha(image.pixel(x, y)) > 0) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return std::pair(first, last);
    };
    const auto [nearFirst, nearLast] = inkColumns(TextAlign::Near);
    const auto [farFirst, farLast] = inkColumns(TextAlign::Far);
    const auto [midFirst, midLast] = inkColumns(TextAlign::Center);
    // The few pixels of slack allow for the blank margin a font leaves beside its glyphs.
    EXPECT_LT(nearFirst, 5);
    EXPECT_GT(farLast, 194);
    EXPECT_NEAR((midFirst + midLast) / 2.0, 100, 4);
}

} // namespace
