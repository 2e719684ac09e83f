// Decoding with format detection, the limits on picture files and sizes, decoding to a size,
// the encoders by MIME type and the user comment.
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"

#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include <sys/stat.h>

using namespace zv;
using namespace zv::imaging;

namespace {

// A gradient whose pixels differ by position, so shifted or swapped content shows. The last column
// stays below full red: at width 40 it is 39 * 255 / 40 = 248. With alpha set, opacity runs along
// the diagonals and starts again at 0 after 255.
QImage pattern(int w, int h, bool alpha = false)
{
    QImage image(w, h, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qPremultiply(qRgba(x * 255 / w, y * 255 / h, 128, alpha ? (x + y) % 256 : 255)));
    return image;
}

// Neighbouring pixels are black and white, so averaging gives about 127 while picking single
// pixels gives 0 or 255.
QImage checker(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000);
    return image;
}

// A failed assertion leaves this helper only; the calling test goes on. The file is closed, and so
// flushed, on return, which lets the caller read it at once.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Catches ImageError alone; another exception type passes through to the test. Without an
// exception it records a failure and returns General, which no row below expects.
Exception::Kind kindOf(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const ImageError &e) {
        return e.kind();
    }
    ADD_FAILURE() << "no ImageError";
    return Exception::Kind::General;
}

// A 1 x 1 transparent GIF.
const QByteArray kGif = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");

TEST(ImagingCodec, DecodesByContent)
{
    const QImage source = pattern(40, 30);
    const struct {
        const char *name;
        QByteArray bytes;
        QSize size;
    } rows[] = {
        {"jpeg", encodeImage(source, QStringLiteral("image/jpeg")), {40, 30}},
        {"png", encodeImage(source, QStringLiteral("image/png")), {40, 30}},
        {"bmp", encodeImage(source, QStringLiteral("image/bmp")), {40, 30}},
        {"gif", kGif, {1, 1}},
    };
    const QString folder = test::newTempFolder(QStringLiteral("decode"));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QImage image = decodeImage(row.bytes);
        EXPECT_EQ(image.size(), row.size);
        // Whatever the file format, pixels arrive in one of these two layouts, which other code
        // can rely on.
        EXPECT_TRUE(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied);
        // The file's name says nothing: a PNG named .jpg is still read as a PNG.
        const QString path = folder + QLatin1String(row.name) + QStringLiteral(".jpg.txt");
        writeFile(path, row.bytes);
        EXPECT_EQ(loadImageFile(path).size(), row.size);
        EXPECT_EQ(imageFileSize(path), row.size);
    }
    // A picture with transparency must arrive premultiplied and not be flattened to RGB32.
    EXPECT_EQ(decodeImage(kGif).format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(qAlpha(decodeImage(kGif).pixel(0, 0)), 0);
}

TEST(ImagingCodec, UndecodableDataThrows)
{
    EXPECT_THROW(decodeImage(QByteArray()), ImageError);
    EXPECT_THROW(decodeImage(QByteArray("not a picture at all")), ImageError);
    QByteArray truncated = encodeImage(pattern(64, 64), QStringLiteral("image/png"));
    // 20 bytes hold the PNG signature (8), the header chunk's length and type (8) and the width
    // (4), so the data is recognisable as a PNG but ends before the height.
    truncated.truncate(20);
    EXPECT_THROW(decodeImage(truncated), ImageError);
}

// A header that states a size beyond the limits is refused before anything is allocated.
TEST(ImagingCodec, OversizedPicturesAreRefused)
{
    QByteArray jpeg = encodeImage(pattern(16, 16), QStringLiteral("image/jpeg"));
    // FF C0 starts the frame header of a baseline JPEG. After the marker come two bytes of length
    // and one of precision, which puts the height at +5 and the width at +7, both big-endian.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    // The search gives -1 when the marker is absent, and writing at offsets from that would damage
    // the wrong bytes.
    ASSERT_GT(sof, 0);
    qToBigEndian<quint16>(20000, jpeg.data() + sof + 5); // height
    qToBigEndian<quint16>(20000, jpeg.data() + sof + 7); // width
    EXPECT_THROW(decodeImage(jpeg), ImageError);
    // A small target size is no way round the limit: the size stated in the file counts.
    EXPECT_THROW(decodeImage(jpeg, DecodeOptions{QSize(100, 100)}), ImageError);

    // A BMP header written by hand: 14 bytes of file header and 40 of picture header,
    // little-endian. It claims 30000 x 30000 pixels at 24 bits, about 2.7 GB, while 12 bytes of
    // pixels follow.
    QByteArray bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The stated file size, 54 + 12 = 66, matches the real length, so the picture's dimensions are
    // what is out of proportion.
    qToLittleEndian<quint32>(54 + 3 * 4, bmp.data() + 2);
    qToLittleEndian<quint32>(54, bmp.data() + 10);
    qToLittleEndian<quint32>(40, bmp.data() + 14);
    qToLittleEndian<qint32>(30000, bmp.data() + 18);
    qToLittleEndian<qint32>(30000, bmp.data() + 22);
    qToLittleEndian<quint16>(1, bmp.data() + 26);
    qToLittleEndian<quint16>(24, bmp.data() + 28);
    bmp.append(12, '\0');
    EXPECT_THROW(decodeImage(bmp), ImageError);

    EXPECT_THROW(allocateBitmap(QSize(20000, 20000)), ImageError);
    // Just 400000 pixels, fewer than the 3000 x 2000 bitmap allocated further down, so here the
    // length of one side is refused and not the area.
    EXPECT_THROW(allocateBitmap(QSize(40000, 10)), ImageError);
    EXPECT_THROW(allocateBitmap(QSize(0, 10)), ImageError);
}

TEST(ImagingCodec, OnlyRegularFilesOfSaneSizeAreOpened)
{
    const QString folder = test::newTempFolder(QStringLiteral("files"));
    const QString fifo = folder + QStringLiteral("pipe.jpg");
    // Nobody writes to this pipe, so an ordinary blocking open for reading would hang the test
    // instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString big = folder + QStringLiteral("big.jpg");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over the limit, the smallest size that must be refused.
        ASSERT_TRUE(f.resize(kMaxPictureFileBytes + 1)); // sparse, costs no disk
    }
    // A path with nothing behind it is NotFound; something that exists but is no regular file of
    // acceptable size is IO. Callers can tell the two apart, as loadImageFileIfExists does below.
    const struct {
        const char *name;
        QString path;
        Exception::Kind kind;
    } rows[] = {
        {"missing", folder + QStringLiteral("none.jpg"), Exception::Kind::NotFound},
        {"empty name", QString(), Exception::Kind::NotFound},
        {"fifo", fifo, Exception::Kind::IO},
        {"device", QStringLiteral("/dev/zero"), Exception::Kind::IO},
        {"folder", folder, Exception::Kind::IO},
        {"too large", big, Exception::Kind::IO},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(kindOf([&] { openPictureFile(row.path); }), row.kind);
        EXPECT_EQ(kindOf([&] { loadImageFile(row.path); }), row.kind);
    }
    // Absence alone gives an empty result. A pipe or undecodable content still throws, so a
    // damaged picture is not mistaken for a missing one.
    EXPECT_FALSE(loadImageFileIfExists(folder + QStringLiteral("none.jpg")).has_value());
    EXPECT_THROW(loadImageFileIfExists(fifo), ImageError) << "there but not a picture file";

    const QString garbage = folder + QStringLiteral("garbage.png");
    writeFile(garbage, "garbage");
    EXPECT_THROW(loadImageFileIfExists(garbage), ImageError);
    EXPECT_THROW(imageFileSize(garbage), ImageError);

    const QString good = folder + QStringLiteral("good.png");
    writeFile(good, encodeImage(pattern(8, 6), QStringLiteral("image/png")));
    const std::optional<QImage> loaded = loadImageFileIfExists(good);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->size(), QSize(8, 6));
}

// Decoding to a size gives exactly that size, averaged over the pixels it covers: a one-pixel
// checkerboard comes out grey, not as stripes.
TEST(ImagingCodec, DecodesStraightToASize)
{
    const QImage source = checker(800, 400);
    for (const char *mime : {"image/jpeg", "image/png"}) {
        SCOPED_TRACE(mime);
        const QByteArray bytes = encodeImage(source, QString::fromLatin1(mime), 95);
        // The first size is an exact eighth of the source. The others scale the axes differently:
        // 400 x 128 takes 2 source pixels across and 3.125 down, so partly covered pixels must be
        // weighted too.
        for (const QSize size : {QSize(100, 50), QSize(400, 128), QSize(333, 120)}) {
            SCOPED_TRACE(size.width());
            const QImage image = decodeImage(bytes, DecodeOptions{size});
            ASSERT_EQ(image.size(), size);
            int lo = 255, hi = 0;
            // Two pixels at each border are left out of the measurement.
            for (int y = 2; y < size.height() - 2; ++y)
                for (int x = 2; x < size.width() - 2; ++x) {
                    lo = std::min(lo, qGreen(image.pixel(x, y)));
                    hi = std::max(hi, qGreen(image.pixel(x, y)));
                }
            // The mean of black and white is 127.5. The band from 100 to 155 leaves room for JPEG
            // loss and uneven coverage, but not for stripes of 0 and 255.
            EXPECT_GE(lo, 100);
            EXPECT_LE(hi, 155);
        }
    }
}

TEST(ImagingCodec, EncodersByMimeType)
{
    for (const char *mime : {"image/jpeg", "image/png", "image/bmp"})
        EXPECT_GE(findEncoder(QString::fromLatin1(mime)), 0) << mime;
    // Filled with a marker value to show that a failed search leaves the caller's encoder as it
    // was.
    Encoder untouched{QStringLiteral("x"), "x"};
    EXPECT_EQ(findEncoder(QStringLiteral("image/PNG"), &untouched), -1) << "the MIME type is compared exactly";
    EXPECT_EQ(untouched.MimeType, QStringLiteral("x"));
    Encoder png;
    const int index = findEncoder(QStringLiteral("image/png"), &png);
    // The returned index is a position in imageEncoders(), and the encoder handed out equals the
    // entry there.
    EXPECT_EQ(imageEncoders().at(index), png);
    EXPECT_EQ(png.Format, QByteArray("png"));
    // GIF can be decoded but has no encoder; the lookup reports that with an invalid encoder, not
    // an exception.
    EXPECT_FALSE(encoderFor(QStringLiteral("image/gif")).isValid());

    // Encoding is where an invalid encoder, a null picture or an unknown MIME type turns into an
    // exception.
    EXPECT_THROW(encodeImage(pattern(4, 4), Encoder{}), ImageError);
    EXPECT_THROW(encodeImage(QImage(), png), ImageError);
    EXPECT_THROW(encodeImage(pattern(4, 4), QStringLiteral("image/x-none")), ImageError);
}

TEST(ImagingCodec, JpegKeepsStraightColourAndDefaultQuality)
{
    QImage half(16, 16, QImage::Format_ARGB32_Premultiplied);
    // Stored premultiplied this is about (100, 20, 45). JPEG has no alpha, so the encoder must
    // write the straight (200, 40, 90); writing the stored values would darken the picture by
    // half.
    half.fill(qPremultiply(qRgba(200, 40, 90, 128)));
    const QImage decoded = decodeImage(encodeImage(half, QStringLiteral("image/jpeg"), 95));
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    const QRgb p = decoded.pixel(8, 8);
    EXPECT_NEAR(qRed(p), 200, 3);
    EXPECT_NEAR(qGreen(p), 40, 3);
    EXPECT_NEAR(qBlue(p), 90, 3);

    const QImage photo = pattern(64, 48);
    // Leaving the quality out must give byte for byte the same file as naming the default.
    EXPECT_EQ(encodeImage(photo, QStringLiteral("image/jpeg")), encodeImage(photo, QStringLiteral("image/jpeg"), kDefaultJpegQuality));
    EXPECT_LT(encodeImage(photo, QStringLiteral("image/jpeg"), 10).size(), encodeImage(photo, QStringLiteral("image/jpeg"), 95).size());
}

TEST(ImagingCodec, PngKeepsAlphaExactly)
{
    QImage image(3, 1, QImage::Format_ARGB32_Premultiplied);
    image.setPixel(0, 0, 0);
    // Valid premultiplied colour: 255 / 51 = 5, so it is the straight (100, 150, 200) and converts
    // both ways without rounding.
    image.setPixel(1, 0, qRgba(20, 30, 40, 51));
    image.setPixel(2, 0, qRgba(255, 0, 10, 255));
    const QImage back = decodeImage(encodeImage(image, QStringLiteral("image/png")));
    ASSERT_EQ(back.format(), QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(back.pixel(x, 0), image.pixel(x, 0)) << x;

    // Any deflate level gives the same pixels and text back; the fast one still compresses.
    QImage picture = pattern(200, 160, true);
    // The line break inside the text has to survive each compression level along with the pixels.
    setUserComment(picture, QByteArray("File=a.png\r\nRect=4;10;192;140"));
    const QByteArray usual = encodeImage(picture, QStringLiteral("image/png"));
    const QImage reference = decodeImage(usual);
    for (const int quality : {kFastPngQuality, 0, 100}) {
        SCOPED_TRACE(quality);
        const QImage decoded = decodeImage(encodeImage(picture, QStringLiteral("image/png"), quality));
        EXPECT_EQ(decoded, reference);
        // Comparing two QImages covers their pixels but not their texts, so the comment is checked
        // separately.
        EXPECT_EQ(userComment(decoded), userComment(picture));
    }
    // The fast setting must save more than a quarter of the size at quality 100.
    EXPECT_LT(encodeImage(picture, QStringLiteral("image/png"), kFastPngQuality).size(),
              encodeImage(picture, QStringLiteral("image/png"), 100).size() * 3 / 4);
    // A quality of -1 means the default and gives identical bytes.
    EXPECT_EQ(encodeImage(picture, QStringLiteral("image/png"), -1), usual);
}

// The sheet thumbnail format: a BMP file image with 24 bits a pixel, alpha dropped.
TEST(ImagingCodec, BmpIsTwentyFourBits)
{
    QImage thumb(200, 200, QImage::Format_ARGB32_Premultiplied);
    thumb.fill(qRgba(10, 20, 30, 255));
    const QByteArray bmp = encodeImage(thumb, QStringLiteral("image/bmp"));
    ASSERT_GE(bmp.size(), 54);
    EXPECT_TRUE(bmp.startsWith("BM"));
    // The bits per pixel are at offset 28: 14 bytes of file header, then 14 into the picture
    // header.
    EXPECT_EQ(qFromLittleEndian<quint16>(bmp.constData() + 28), 24);
    EXPECT_EQ(bmp.size(), 54 + 200 * 200 * 3); // rows of 600 bytes need no padding
    const QImage back = decodeImage(bmp);
    EXPECT_EQ(back.size(), QSize(200, 200));
    EXPECT_EQ(back.pixel(100, 100), qRgb(10, 20, 30));
}

TEST(ImagingCodec, UserCommentTravelsInPng)
{
    const QString folder = test::newTempFolder(QStringLiteral("comment"));
    QImage image = pattern(20, 16, true);
    // The byte E9 followed by 03 is not valid UTF-8, so the comment survives only if its bytes are
    // kept and not decoded as UTF-8.
    const QByteArray comment("File=Gold.png\r\nRect=0;36;192;100\r\nShape=Ellipse \xE9\x03");
    setUserComment(image, comment);
    EXPECT_EQ(userComment(image), comment);
    const QString path = folder + QStringLiteral("thumb.png");
    saveImageFile(image, path, encoderFor(QStringLiteral("image/png")));
    EXPECT_EQ(readUserComment(path), std::optional<QByteArray>(comment));
    EXPECT_EQ(userComment(loadImageFile(path)), comment);

    const QString plain = folder + QStringLiteral("plain.png");
    saveImageFile(pattern(4, 4), plain, encoderFor(QStringLiteral("image/png")));
    // A readable file without a comment gives an empty result; a file that is not there throws.
    EXPECT_FALSE(readUserComment(plain).has_value());
    EXPECT_THROW(readUserComment(folder + QStringLiteral("none.png")), ImageError);
}

TEST(ImagingCodec, SaveReplacesOnlyAWholeFile)
{
    const QString folder = test::newTempFolder(QStringLiteral("save"));
    const QString path = folder + QStringLiteral("a.jpg");
    saveImageFile(pattern(10, 10), path, encoderFor(QStringLiteral("image/jpeg")));
    EXPECT_EQ(loadImageFile(path).size(), QSize(10, 10));
    // The null picture cannot be encoded, and that must come to light before the existing file is
    // touched.
    EXPECT_THROW(saveImageFile(QImage(), path, encoderFor(QStringLiteral("image/jpeg"))), ImageError);
    EXPECT_EQ(loadImageFile(path).size(), QSize(10, 10)) << "a failed encode leaves the old file";
    // Missing folders are not created on the way; the save fails.
    EXPECT_THROW(saveImageFile(pattern(4, 4), folder + QStringLiteral("no/such/a.png"), encoderFor(QStringLiteral("image/png"))),
                 ImageError);
}

// Large bitmaps come from their own allocator; they behave as any other: copies detach on write.
TEST(ImagingBitmap, LargeBitmapsAreOrdinaryValues)
{
    QImage big = allocateBitmap(QSize(3000, 2000), QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(big.isNull());
    // Rows follow each other without padding.
    EXPECT_EQ(big.bytesPerLine(), 3000 * 4);
    big.fill(qRgba(1, 2, 3, 255));
    QImage copy = big;
    // The copy shares its pixels with the original until this write, which must reach the copy
    // alone. The last pixel is used, so the whole buffer has to be there.
    copy.setPixel(2999, 1999, qRgba(9, 9, 9, 255));
    EXPECT_EQ(big.pixel(2999, 1999), qRgba(1, 2, 3, 255));
    EXPECT_EQ(copy.pixel(2999, 1999), qRgba(9, 9, 9, 255));
    big = QImage(); // the memory goes back here

    const QImage small = newBitmap(5, 4, qRgba(255, 0, 0, 128));
    EXPECT_EQ(small.format(), QImage::Format_ARGB32_Premultiplied);
    // The colour is given straight and stored premultiplied: red 255 at alpha 128 becomes red 128.
    EXPECT_EQ(small.pixel(4, 3), qPremultiply(qRgba(255, 0, 0, 128)));
    // Without a colour the new bitmap is fully transparent, not uninitialised.
    EXPECT_EQ(newBitmap(2, 2).pixel(1, 1), 0u);
    // The limit itself is still allowed.
    EXPECT_TRUE(isSaneSize(QSize(kMaxSide, 1)));
    EXPECT_FALSE(isSaneSize(QSize(kMaxSide + 1, 1)));
}

} // namespace

TEST(Bitmap, LargeFillsReachEveryPixelOfEveryRow)
{
    // Above the size that is filled on several threads, with rows that do not split evenly.
    QImage image = allocateBitmap(QSize(2049, 1031));
    // Cleared first, so that a row the fill misses reads 0 and not leftover memory that might
    // match.
    image.fill(0u);
    fillBitmap(image, 0xFF204080);
    for (int y = 0; y < image.height(); ++y) {
        // Checks both ends of each row; a band of rows left out or a row cut short shows up there.
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        ASSERT_EQ(row[0], 0xFF204080u) << y;
        ASSERT_EQ(row[image.width() - 1], 0xFF204080u) << y;
    }
    const QImage small = newBitmap(3, 2, 0x80FF0000);
    EXPECT_EQ(small.pixel(2, 1), qPremultiply(0x80FF0000));
}
