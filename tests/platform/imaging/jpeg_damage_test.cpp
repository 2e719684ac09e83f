// The JPEG decoder of the checked loader: the same pixels as Qt's reader gave for sound files
// (in full, to a size, grey and CMYK), and the one rule on damaged files, which the print
// render's area decoder shares: a file that ends early or whose data is corrupt cannot be read,
// while the warnings real camera files raise pass.
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/jpeg_area.h"

#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

using namespace zv;
using namespace zv::imaging;

namespace {

QImage photoLike(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgb(int(127 + 100 * std::sin(x * 0.06)), int(127 + 100 * std::sin(y * 0.05)),
                          int(127 + 100 * std::sin((x + y) * 0.03)));
    }
    return image;
}

// The mean and the largest difference of one channel between two pictures of one size.
std::pair<double, int> difference(const QImage &a, const QImage &b)
{
    double sum = 0;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                sum += std::abs(d);
                worst = std::max(worst, std::abs(d));
            }
        }
    return {sum / (3.0 * a.width() * a.height()), worst};
}

QImage qtDecode(const QByteArray &bytes, QSize size = QSize())
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    if (size.isValid())
        reader.setScaledSize(size);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// The offset of the first byte of the entropy-coded data (after the SOS segment).
qsizetype scanData(const QByteArray &jpeg)
{
    const qsizetype sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    if (sos < 0)
        return -1;
    const int length = (uchar(jpeg[sos + 2]) << 8) | uchar(jpeg[sos + 3]);
    return sos + 2 + length;
}

// A CMYK JPEG as Adobe's programs write them (inverted ink values, with the Adobe marker).
QByteArray cmykJpeg(int w, int h)
{
    struct Err {
        jpeg_error_mgr pub;
        std::jmp_buf jump;
    } err{};
    jpeg_compress_struct cinfo{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<Err *>(c->err)->jump, 1); };
    unsigned char *data = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(data);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &data, &size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(size_t(w) * 4);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < w; ++x) {
            row[size_t(x) * 4 + 0] = static_cast<unsigned char>(255 - x * 255 / w);
            row[size_t(x) * 4 + 1] = static_cast<unsigned char>(255 - int(cinfo.next_scanline) * 255 / h);
            row[size_t(x) * 4 + 2] = 200;
            row[size_t(x) * 4 + 3] = 230;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray out(reinterpret_cast<const char *>(data), qsizetype(size));
    std::free(data);
    return out;
}

} // namespace

TEST(JpegDecoder, SoundFilesGiveTheSamePixelsAsQtsReader)
{
    const QByteArray colour = encodeImage(photoLike(640, 480), QStringLiteral("image/jpeg"), 90);
    QByteArray grey;
    {
        QBuffer buffer(&grey);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        ASSERT_TRUE(writer.write(photoLike(320, 200).convertToFormat(QImage::Format_Grayscale8)));
    }
    const QByteArray cmyk = cmykJpeg(120, 80);
    ASSERT_FALSE(cmyk.isEmpty());
    struct Case {
        const char *what;
        const QByteArray &bytes;
        QSize size; // invalid: in full
        bool exact;
    } cases[] = {
        {"colour in full", colour, {}, true},
        {"colour to an eighth", colour, {80, 60}, true},
        // Qt's reader decoded this at 5/8 before its smooth reduction; ours takes the full
        // scale, which decodes faster, and reduces the same way.
        {"colour to a size between scales", colour, {333, 177}, false},
        {"colour enlarged", colour, {700, 500}, true},
        {"grey", grey, {}, true},
        {"CMYK", cmyk, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QImage ours = decodeImage(c.bytes, DecodeOptions{c.size});
        const QImage qt = qtDecode(c.bytes, c.size);
        ASSERT_FALSE(qt.isNull());
        EXPECT_EQ(ours.format(), QImage::Format_RGB32);
        ASSERT_EQ(ours.size(), qt.size());
        if (c.exact) {
            EXPECT_EQ(ours, qt);
        } else {
            const auto [mean, worst] = difference(ours, qt);
            EXPECT_LT(mean, 1.0);
            EXPECT_LE(worst, 6);
        }
        EXPECT_EQ(qAlpha(ours.pixel(ours.width() - 1, ours.height() - 1)), 255);
    }
    // The density travels with the pixels, as the print files need it.
    QImage dense = photoLike(40, 30);
    dense.setDotsPerMeterX(11811);
    dense.setDotsPerMeterY(11811);
    const QImage back = decodeImage(encodeImage(dense, QStringLiteral("image/jpeg")));
    EXPECT_EQ(int(std::lround(back.dotsPerMeterX() * 0.0254)), 300);
}

// Each damaged file is refused by the loader in full, to a size and from a file, and by the
// print render's area decoder, which writes straight onto the sheet; each sound one reads as
// the whole file does.
TEST(JpegDecoder, AFileThatEndsEarlyOrIsCorruptCannotBeReadWhatCamerasWriteCan)
{
    const QImage picture = photoLike(800, 600);
    const QByteArray whole = encodeImage(picture, QStringLiteral("image/jpeg"), 90);
    const qsizetype data = scanData(whole);
    ASSERT_GT(data, 0);
    const QImage expected = decodeImage(whole);

    // A marker where scan data should be: the data segment ends early.
    QByteArray marker = whole;
    marker[data + (whole.size() - data) / 2] = '\xFF';
    marker[data + (whole.size() - data) / 2 + 1] = '\xD3';
    // A long run of one bits in the middle of the scan (FF bytes, each stuffed with a zero):
    // a code no table holds.
    QByteArray huffman = whole;
    for (qsizetype i = data + 2000; i < data + 2400; i += 2) {
        huffman[i] = '\xFF';
        huffman[i + 1] = '\0';
    }
    // Padding before the end marker, as many cameras and phones write it.
    QByteArray padded = whole;
    padded.insert(padded.size() - 2, QByteArray(3, '\0'));
    // A baseline file with all zeroes in its scan parameters, which some cameras write.
    QByteArray zeroScan = whole;
    zeroScan[data - 2] = '\0'; // Se
    // Another program's data after the end marker.
    const QByteArray trailer = whole + QByteArray("trailing data of another program");

    struct Case {
        const char *what;
        QByteArray bytes;
        bool readable;
    } cases[] = {
        {"whole", whole, true},
        {"the first 20 kB of it", whole.left(20 * 1024), false},
        {"all but its last 10 bytes", whole.left(whole.size() - 10), false},
        {"without its end marker", whole.left(whole.size() - 2), false},
        {"a marker in the scan", marker, false},
        {"bad Huffman codes", huffman, false},
        {"padding before the end marker", padded, true},
        {"zeroes in the scan parameters", zeroScan, true},
        {"data after the end marker", trailer, true},
    };
    const QString folder = test::newTempFolder(QStringLiteral("damage"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder + QStringLiteral("photo.jpg");
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        QImage onSheet(200, 150, QImage::Format_RGB32);
        const PixelPlace place{onSheet.bits(), onSheet.bytesPerLine(), onSheet.size()};
        if (c.readable) {
            EXPECT_EQ(decodeImage(c.bytes), expected);
            EXPECT_EQ(loadImageFile(path), expected);
            EXPECT_EQ(decodeImage(c.bytes, DecodeOptions{QSize(100, 75)}).size(), QSize(100, 75));
            EXPECT_TRUE(decodeJpegAreaInto(c.bytes, QRectF(0, 0, 800, 600), place, QStringLiteral("t")));
        } else {
            EXPECT_THROW(decodeImage(c.bytes), ImageError);
            EXPECT_THROW(loadImageFile(path), ImageError);
            EXPECT_THROW(decodeImage(c.bytes, DecodeOptions{QSize(100, 75)}), ImageError);
            EXPECT_THROW(decodeJpegAreaInto(c.bytes, QRectF(0, 0, 800, 600), place, QStringLiteral("t")), ImageError);
        }
    }
    // The message says what the codec found.
    try {
        decodeImage(whole.left(20 * 1024), {}, QStringLiteral("holiday.jpg"));
        ADD_FAILURE();
    } catch (const ImageError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("holiday.jpg: "))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Premature end"))) << e.message().toStdString();
    }
}
