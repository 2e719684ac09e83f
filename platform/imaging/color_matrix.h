#pragma once

#include <QImage>
#include <QRectF>

#include <array>

class QPainter;

namespace zv::imaging {

// A 5 x 5 colour matrix, row-major: row i is the input component (0 red, 1 green, 2 blue,
// 3 alpha, 4 the constant 1), column j the output component (red, green, blue, alpha; the fifth
// column is ignored). With components taken as 0..1, output j = sum over i of input i x m[i][j],
// clamped to 0..1. The matrix acts on straight (not premultiplied) colour.
struct ColorMatrix {
    std::array<float, 25> m{};

    static ColorMatrix identity();
    // The identity with alpha multiplied by factor (object opacity).
    static ColorMatrix opacity(float factor);

    float &at(int row, int column) { return m[size_t(row * 5 + column)]; }
    float at(int row, int column) const { return m[size_t(row * 5 + column)]; }
    bool isIdentity() const { return *this == identity(); }
    bool operator==(const ColorMatrix &) const = default;
};

// Applies the matrix to every pixel, in place, through lookup tables built once per call, so the
// cost is a handful of table reads a pixel whatever the matrix. The result of each component is
// rounded to the nearest step. Accepts Format_ARGB32_Premultiplied, Format_ARGB32 and
// Format_RGB32 (where alpha stays FF); any other format, or a matrix holding a value that is not
// finite, leaves the image unchanged and returns false.
bool applyColorMatrix(QImage &image, const ColorMatrix &matrix);

// Draws source (its rectangle sourceRect) stretched into target through the matrix, with the
// painter's current settings; the source itself is not changed. An opacity-only matrix is drawn
// with the painter's opacity, without a copy.
void drawImageWithColorMatrix(QPainter &painter, const QRectF &target, const QImage &source,
                              const QRectF &sourceRect, const ColorMatrix &matrix);

} // namespace zv::imaging
