#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace zv::doc {

// The one place of the program's unit rounding.

// A real to a whole number, truncated toward zero; NaN gives 0 and values beyond int saturate,
// so a damaged number never turns into undefined behaviour.
inline int truncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}

// Millimetres to pixels at a resolution: the whole product mm × dpi times the double nearest to
// 1/25.4 (which lies just below it), multiplied in extended precision and truncated toward zero.
// A product that is a multiple of 127 therefore comes out one pixel short of the exact
// quotient: 254 mm at 300 dpi gives 2999.
inline int mmToPixels(int mm, int dpi)
{
    constexpr double inchPerMm = 0.03937007874015748;
    const long double product = static_cast<long double>(qint64(mm) * qint64(dpi));
    return int(product * static_cast<long double>(inchPerMm));
}

// The canvas works at 0.3 of the stored pixel size.
inline constexpr double kCanvasScale = 0.3;
inline constexpr double kCanvasToPixels = 3.3333333333333335;

// A stored length in canvas units (not rounded).
inline double pixelsToCanvas(double pixels)
{
    return pixels * kCanvasScale;
}

// A canvas length or point back to stored pixels: × 3.3333333333333335 in extended precision,
// truncated toward zero.
inline int canvasToPixels(double canvas)
{
    return int(static_cast<long double>(canvas) * static_cast<long double>(kCanvasToPixels));
}

} // namespace zv::doc
