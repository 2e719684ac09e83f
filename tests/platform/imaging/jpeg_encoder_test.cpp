// The JPEG encoder's banded path: a large picture encoded in restart-interval bands on several
// threads must be one valid baseline file, the same bytes for any number of threads and the same
// bytes as one encoder with that restart interval, and decode to the pixels of the whole encode
// without restarts.

#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/jpeg_encoder.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <random>
#include <vector>

#include <jpeglib.h>

using namespace zv;
using namespace zv::imaging;

namespace {

// Gradients, edges and grain, with a band of half-transparent pixels (the unpremultiplied rows).
QImage photoLike(int w, int h, QImage::Format format)
{
    // The loop stores premultiplied 32-bit pixels whatever the format says, so format has to be a
    // 32-bit one. A straight-alpha picture is made by converting the result, as the banded test
    // does.
    QImage image(w, h, format);
    // A fixed seed and a plain remainder give the same grain on every run. The standard fixes the
    // output of mt19937 but not that of the distributions.
    std::mt19937 rng(5);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int n = int(rng() % 40);
            const int r = (x / 17 + y / 23) % 200 + n;
            const int g = (x * 3 + y) % 230 + n / 2;
            const int b = ((x * y) >> 11) % 190 + n;
            // Rows 100 to 149 of every 250 get alpha from 128 to 227; the others are opaque.
            const int a = (y / 50) % 5 == 2 ? 128 + (x % 100) : 255;
            row[x] = qPremultiply(qRgba(std::min(r, 255), std::min(g, 255), std::min(b, 255), a));
        }
    }
    return image;
}

// What libjpeg reads of a file: its frame and the warnings (corrupt data it went on with).
struct Read {
    bool ok = false;
    // Starts as true so that the baseline check passes only when the header was really read.
    bool progressive = true;
    int width = 0, height = 0;
    std::vector<int> sampling; // h, v of each component
    unsigned restartInterval = 0;
    std::vector<UINT16> luminanceTable;
    long warnings = 0;
    QImage pixels;
};

// The pub member has to stay first: libjpeg holds only a pointer to it, and the error handler
// casts that pointer back to the whole struct to reach jump.
struct ErrorJump {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// Decodes with libjpeg directly, because the tests need the header fields and the warning count as
// well as the pixels. A fatal error comes back as ok == false.
Read readJpeg(const QByteArray &bytes)
{
    Read r;
    jpeg_decompress_struct cinfo;
    ErrorJump err;
    cinfo.err = jpeg_std_error(&err.pub);
    // libjpeg does not expect error_exit to return, and its default handler ends the process. The
    // jump makes a broken file a failed check instead.
    err.pub.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<ErrorJump *>(c->err)->jump, 1); };
    // Silences the text only; libjpeg still counts each warning in num_warnings.
    err.pub.output_message = [](j_common_ptr) {};
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        r.ok = false;
        return r;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    r.progressive = cinfo.progressive_mode;
    r.width = int(cinfo.image_width);
    r.height = int(cinfo.image_height);
    for (int c = 0; c < cinfo.num_components; ++c)
        r.sampling.insert(r.sampling.end(), {cinfo.comp_info[c].h_samp_factor, cinfo.comp_info[c].v_samp_factor});
    r.restartInterval = cinfo.restart_interval;
    if (cinfo.quant_tbl_ptrs[0])
        r.luminanceTable.assign(cinfo.quant_tbl_ptrs[0]->quantval, cinfo.quant_tbl_ptrs[0]->quantval + DCTSIZE2);
    // On a little-endian machine this is the byte order of Format_RGB32, so libjpeg can write
    // straight into the image's rows.
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    r.pixels = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    // jpeg_read_scanlines advances output_scanline itself, which is what ends the loop.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = r.pixels.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    // Taken after jpeg_finish_decompress, which reads to the end of the file and may still add
    // warnings.
    r.warnings = err.pub.num_warnings;
    jpeg_destroy_decompress(&cinfo);
    r.ok = true;
    return r;
}

} // namespace

TEST(JpegEncoder, BandsJoinIntoTheFileOfOneEncoderAndDecodeToTheSamePixels)
{
    struct Case {
        const char *name;
        QSize size;
        QImage::Format format;
        int quality;
    } cases[] = {
        // Neither side a multiple of the MCU, the last band short.
        {"premultiplied, odd sides, quality 95", {2501, 1703}, QImage::Format_ARGB32_Premultiplied, 95},
        {"opaque, quality 90", {2048, 2050}, QImage::Format_RGB32, 90},
        {"straight alpha, default quality", {1601, 2600}, QImage::Format_ARGB32, 75},
        // Exactly whole bands.
        {"whole bands, quality 100", {2000, 2048}, QImage::Format_RGB32, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = photoLike(c.size.width(), c.size.height(), QImage::Format_ARGB32_Premultiplied)
                                 .convertToFormat(c.format);
        const detail::BandPlan plan = detail::jpegBandPlan(image, c.quality);
        // Fatal, because the comparisons below say nothing about joining bands if the picture is
        // encoded whole.
        ASSERT_GT(plan.bandRows, 0) << "large enough to be banded";
        // With 2 x 2 chroma sampling an MCU covers 16 x 16 pixels, and a restart can fall only
        // between MCUs.
        EXPECT_EQ(plan.bandRows % 16, 0) << "whole MCU rows";
        // More than two bands' height means at least three bands, so each of the three threads
        // below can have one.
        ASSERT_LT(plan.bandRows * 2, c.size.height());

        const QByteArray banded = detail::encodeJpeg(image, c.quality, 3);
        EXPECT_EQ(detail::encodeJpeg(image, c.quality, 1), banded) << "the same bytes on one thread";
        EXPECT_EQ(detail::encodeJpeg(image, c.quality, 0), banded) << "the same bytes on every processor";
        EXPECT_EQ(detail::encodeJpegWhole(image, c.quality, plan.restartInterval), banded)
            << "the bytes of one encoder with the same restart interval";
        EXPECT_EQ(encodeImage(image, QStringLiteral("image/jpeg"), c.quality), banded) << "the encoder by MIME type is the banded one";

        const Read joined = readJpeg(banded);
        const Read whole = readJpeg(detail::encodeJpegWhole(image, c.quality, 0));
        ASSERT_TRUE(joined.ok);
        ASSERT_TRUE(whole.ok);
        // libjpeg reports a misplaced restart marker as a warning and carries on, so ok alone
        // would not reveal a bad join.
        EXPECT_EQ(joined.warnings, 0) << "no corrupt data, every restart marker in its place";
        EXPECT_FALSE(joined.progressive) << "baseline";
        EXPECT_EQ(joined.width, c.size.width());
        EXPECT_EQ(joined.height, c.size.height());
        EXPECT_EQ(joined.sampling, (std::vector<int>{2, 2, 1, 1, 1, 1})) << "2 x 2 chroma sampling";
        EXPECT_EQ(joined.sampling, whole.sampling);
        EXPECT_EQ(joined.luminanceTable, whole.luminanceTable) << "the same quality";
        EXPECT_EQ(joined.restartInterval, plan.restartInterval);
        EXPECT_EQ(whole.restartInterval, 0u);
        // A restart resets the DC prediction and aligns the bit stream but leaves the quantised
        // coefficients alone, so the pixels have to match exactly, without a tolerance.
        EXPECT_TRUE(joined.pixels == whole.pixels) << "decodes to the pixels of the encode without restarts";
        EXPECT_TRUE(decodeImage(banded) == decodeImage(detail::encodeJpegWhole(image, c.quality, 0)));
    }
}

TEST(JpegEncoder, SmallPicturesAreEncodedWhole)
{
    // Each has fewer pixels than any picture of the banded test: 1999 x 1999 is 3,996,001, against
    // 4,096,000 for 2000 x 2048. The second is wide but low.
    for (const QSize size : {QSize(640, 480), QSize(4000, 200), QSize(1999, 1999)}) {
        SCOPED_TRACE(size.width());
        const QImage image = photoLike(size.width(), size.height(), QImage::Format_RGB32);
        EXPECT_EQ(detail::jpegBandPlan(image, 90).bandRows, 0);
        const QByteArray bytes = detail::encodeJpeg(image, 90);
        EXPECT_EQ(bytes, detail::encodeJpegWhole(image, 90, 0));
        EXPECT_EQ(readJpeg(bytes).restartInterval, 0u);
    }
}
