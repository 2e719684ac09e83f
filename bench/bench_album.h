#pragma once

// The spread both print benchmarks build on the demo catalogue's largest product: six photos of
// 6000 x 4000 on a 30 x 30 cm spread at 300 dpi, each page one wide photo at the top and two
// below it inside 10 mm margins.

#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

namespace zv::bench {

inline constexpr int kPhotoWidth = 6000;
inline constexpr int kPhotoHeight = 4000;
inline constexpr int kPhotoCount = 6;

// The crop (Kadr) of a 6000 x 4000 photo that fills a frame of the given proportions, centred.
inline QRect cropRect(QSize frame)
{
    const double aspect = double(frame.width()) / frame.height();
    double w = kPhotoWidth, h = kPhotoWidth / aspect;
    if (h > kPhotoHeight) {
        h = kPhotoHeight;
        w = kPhotoHeight * aspect;
    }
    return QRect(int((kPhotoWidth - w) / 2), int((kPhotoHeight - h) / 2), int(w), int(h));
}

inline QString cropParams(QSize frame)
{
    const QRect r = cropRect(frame);
    return QStringLiteral("Kadr=%1;%2;%3;%4\r\nFotoSzer=%5\r\nFotoWys=%6")
        .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(kPhotoWidth).arg(kPhotoHeight);
}

struct Layout {
    std::vector<QRect> photos;
};

// The six photo frames of a spread of 3543-pixel pages: on each page one wide photo at the top and
// two below it inside 10 mm margins.
inline Layout sheetLayout(int page)
{
    const int m = page * 10 / 300; // 10 mm
    const int inner = page - 2 * m;
    const int wideH = inner * 6 / 10;
    const int smallW = (inner - m) / 2;
    const int smallH = inner / 3;
    Layout l;
    for (int side = 0; side < 2; ++side) {
        const int ox = side * page + m;
        l.photos.push_back(QRect(ox, m, inner, wideH));
        l.photos.push_back(QRect(ox, 2 * m + wideH, smallW, smallH));
        l.photos.push_back(QRect(ox + smallW + m, 2 * m + wideH, smallW, smallH));
    }
    return l;
}

} // namespace zv::bench
