#pragma once

#include <QByteArray>
#include <QImage>

namespace zv::imaging::detail {

// JPEG encoding straight through libjpeg from the bitmap's own rows (blue, green, red, x), which
// saves the per-row conversion that QImageWriter makes. Straight colour, alpha dropped, quality
// 0..100; baseline with cjpeg's defaults (2 x 2 chroma sampling, the standard Huffman tables).
// Throws ImageError.
//
// A large picture is encoded in bands of whole MCU rows on up to threads threads (0: as many as
// Qt's global thread pool may run, one per processor unless limited), each band one restart
// interval, and the bands are joined into one file: the bytes are those of one encoder with that
// restart interval, whatever the number of threads, and decode to the same pixels as an encode
// without restarts (the quantised coefficients are the same; only the DC prediction starts
// afresh at each band).
QByteArray encodeJpeg(const QImage &image, int quality, int threads = 0);

// How encodeJpeg cuts a picture: rows a band, the restart interval in MCUs; 0 and 0 when the
// picture is encoded whole.
struct BandPlan {
    int bandRows = 0;
    unsigned restartInterval = 0;
};
BandPlan jpegBandPlan(const QImage &image, int quality);

// One encoder over the whole picture, with restartInterval MCUs between restart markers (0: none).
QByteArray encodeJpegWhole(const QImage &image, int quality, unsigned restartInterval = 0);

} // namespace zv::imaging::detail
