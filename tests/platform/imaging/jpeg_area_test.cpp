/*
 * Checks that part of a JPEG can be decoded and reduced straight into a rectangle of a larger
 * bitmap. Test pictures are synthesised and encoded in memory, so no sample files are needed.
 * Bitmaps are first filled with a sentinel colour, which shows afterwards what the decoder wrote.
 * Three outcomes are told apart: true with the pixels drawn, false for input left to another
 * decoder, and ImageError for a broken JPEG. The last test covers the choice of DCT scale by
 * itself.
 */
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/drawing.h"
#include "platform/imaging/jpeg_area.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace zv;
using namespace zv::imaging;

namespace {

// Opaque, so that pixel() returns it unchanged from a premultiplied bitmap and it can be compared
// exactly.
constexpr QRgb kSentinel = 0xFF123456;

// Waves steep enough (up to 6 levels a pixel) that an area shifted by one stored pixel shows,
// smooth enough that the DCT scales keep them.
QImage photoLike(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int r = int(127 + 100 * std::sin(x * 0.06));
            const int g = int(127 + 100 * std::sin(y * 0.05));
            const int b = int(127 + 100 * std::sin((x + y) * 0.03));
            row[x] = qRgb(r, g, b);
        }
    }
    return image;
}


PixelPlace placeIn(QImage &bitmap, const QRect &r)
{
    // Four bytes a pixel, so the bitmap must have a 32-bit format. For a place at (7, 5) in a
    // bitmap 514 pixels wide, the offset is 5 * 2056 + 7 * 4 = 10308 bytes. The stride stays that
    // of the whole bitmap, and the result points into its pixels, so the bitmap must outlive it.
    return {bitmap.bits() + qsizetype(r.y()) * bitmap.bytesPerLine() + qsizetype(r.x()) * 4, bitmap.bytesPerLine(),
            r.size()};
}

// Takes the worst channel, so an error in one colour is not diluted by the other two; alpha is
// ignored.
int channelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

} // namespace

TEST(JpegArea, AveragesTheAreaOntoItsPlaceAndNothingElse)
{
    const QImage picture = photoLike(1200, 800);
    const QByteArray jpeg = encodeImage(picture, QStringLiteral("image/jpeg"), 95);
    // Each case decodes at another DCT scale: full, a half, an eighth.
    struct Case {
        QRect area;
        QSize size;
    } cases[] = {{QRect(100, 50, 900, 600), QSize(500, 333)},
                 {QRect(0, 0, 1200, 800), QSize(599, 400)},
                 {QRect(300, 200, 800, 600), QSize(97, 73)}};
    const QImage decoded = decodeImage(jpeg);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size.width());
        // Leaves a margin of 7 pixels left and right and 5 above and below the place, where stray
        // writes would show.
        QImage bitmap(c.size + QSize(14, 10), QImage::Format_ARGB32_Premultiplied);
        bitmap.fill(kSentinel);
        const QRect place(QPoint(7, 5), c.size);
        ASSERT_TRUE(decodeJpegAreaInto(jpeg, QRectF(c.area), placeIn(bitmap, place), QStringLiteral("t")));
        const QImage reference = smoothScaled(decoded.copy(c.area), c.size);
        double total = 0;
        int worst = 0;
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                const QRgb p = bitmap.pixel(x, y);
                if (!place.contains(x, y)) {
                    ASSERT_EQ(p, kSentinel) << "written outside at " << x << "," << y;
                    continue;
                }
                ASSERT_EQ(qAlpha(p), 255);
                // The reference starts at the area's own corner, so the place's offset is taken
                // off first.
                const int d = channelDifference(p, reference.pixel(x - place.x(), y - place.y()));
                worst = std::max(worst, d);
                total += d;
            }
        }
        // Against the whole picture decoded and reduced smoothly: only rounding and the DCT
        // scale's own filtering apart.
        EXPECT_LT(total / (c.size.width() * c.size.height()), 2.5); // one stored pixel off: about 4
        EXPECT_LE(worst, 10);
    }
}

TEST(JpegArea, LeavesWhatItCannotDrawToTheOtherDecoder)
{
    const QImage picture = photoLike(400, 300);
    const QByteArray jpeg = encodeImage(picture, QStringLiteral("image/jpeg"));
    const QByteArray png = encodeImage(picture, QStringLiteral("image/png"));
    // The bytes are held by reference, so both encoded arrays must outlive the table. The bottom
    // case is one row too tall: 100 + 201 = 301 of 300.
    struct Case {
        const char *what;
        const QByteArray &bytes;
        QRectF area;
        QSize size;
    } cases[] = {
        {"not a JPEG", png, QRectF(0, 0, 400, 300), QSize(100, 75)},
        {"area beyond the picture", jpeg, QRectF(-10, 0, 400, 300), QSize(100, 75)},
        {"area beyond the bottom", jpeg, QRectF(0, 100, 400, 201), QSize(100, 50)},
        {"would be enlarged", jpeg, QRectF(0, 0, 100, 100), QSize(300, 300)},
        {"empty area", jpeg, QRectF(0, 0, 0, 100), QSize(10, 10)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QImage bitmap(c.size, QImage::Format_ARGB32_Premultiplied);
        bitmap.fill(kSentinel);
        EXPECT_FALSE(decodeJpegAreaInto(c.bytes, c.area, placeIn(bitmap, bitmap.rect()), QStringLiteral("t")));
        EXPECT_EQ(bitmap.pixel(0, 0), kSentinel);
        EXPECT_EQ(bitmap.pixel(c.size.width() - 1, c.size.height() - 1), kSentinel);
    }
}

TEST(JpegArea, UndecodableBytesThrow)
{
    const QByteArray jpeg = encodeImage(photoLike(400, 300), QStringLiteral("image/jpeg"));
    QImage bitmap(100, 75, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(kSentinel);
    // Keeps the start marker and the next marker's code, so the data still begins as a JPEG; it
    // must then throw, where the PNG above only gives false.
    const QByteArray broken = jpeg.left(4) + QByteArray(200, '\x5a');
    EXPECT_THROW(decodeJpegAreaInto(broken, QRectF(0, 0, 400, 300), placeIn(bitmap, bitmap.rect()), QStringLiteral("t")),
                 ImageError);
    EXPECT_EQ(bitmap.pixel(50, 40), kSentinel);
}

TEST(JpegArea, ScalesAreTheFastOnesThatKeepTheTargetsPixels)
{
    struct Case {
        QSizeF crop;
        QSize target;
        // The scale's numerator over 8, or 0 where none fits. The more demanding side decides: 800
        // onto 401 needs 4.01 eighths, so the result is 8 although the width needs just 1.
        int eighths;
    } cases[] = {
        {QSizeF(6000, 3600), QSize(3307, 1984), 8}, // 5/8 would do, but decodes slower than in full
        {QSizeF(5784, 4000), QSize(1594, 1102), 4}, // 3/8 would do
        {QSizeF(800, 800), QSize(100, 100), 1},
        {QSizeF(800, 800), QSize(101, 100), 2},
        {QSizeF(800, 800), QSize(100, 401), 8},
        {QSizeF(100, 100), QSize(101, 100), 0},
        {QSizeF(0, 100), QSize(10, 10), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fastDctEighths(c.crop, c.target), c.eighths) << c.crop.width() << " onto " << c.target.width();
}
