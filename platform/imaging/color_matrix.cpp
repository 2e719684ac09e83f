/*
 * Recolours pixels through a 5 x 5 matrix, either in place or while drawing. applyColorMatrix
 * checks format and values first, returns early when nothing changes, scales premultiplied pixels
 * directly for a plain opacity, and otherwise hands over to applyGeneral, which sums fixed-point
 * table entries per pixel. drawImageWithColorMatrix leaves a plain opacity to the painter and runs
 * other matrices on a converted copy of the needed part, so the caller's image keeps its pixels.
 */
#include "platform/imaging/color_matrix.h"

#include "platform/imaging/pixels.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zv::imaging {

namespace {
// Fixed point with 16 fractional bits; entries are held within +-2^20, far past the point where
// any output saturates.
constexpr int kShift = 16;
// With this limit a table entry stays below about 2^44 (2^20 x 255 x 2^16), so the sum of four
// entries and an offset cannot overflow a qint64.
constexpr float kEntryLimit = 1048576.0f;

qint64 fixedPoint(double value)
{
    return qint64(std::llround(value * double(1 << kShift)));
}

// Replaces the alpha-to-alpha entry by 1 in a copy and compares the rest exactly with the
// identity. The factor is written even when the answer is false, and it is not range-checked, so
// callers test it themselves. The identity also passes, with factor 1.
bool isOpacityOnly(const ColorMatrix &matrix, float *factor)
{
    ColorMatrix probe = matrix;
    *factor = probe.at(3, 3);
    probe.at(3, 3) = 1.0f;
    return probe.isIdentity();
}

// Output alpha is the input alpha whenever the alpha column is that of the identity.
bool keepsAlpha(const ColorMatrix &matrix)
{
    return matrix.at(0, 3) == 0 && matrix.at(1, 3) == 0 && matrix.at(2, 3) == 0 && matrix.at(3, 3) == 1
           && matrix.at(4, 3) == 0;
}

void scaleAlphaPremultiplied(QImage &image, float factor)
{
    const quint32 f = quint32(std::lround(double(factor) * (1 << kShift)));
    forEachRow(image, [f](QRgb *row, int width) {
        for (int x = 0; x < width; ++x) {
            const QRgb p = row[x];
            const quint32 a = (qAlpha(p) * f + (1u << (kShift - 1))) >> kShift;
            const quint32 r = (qRed(p) * f + (1u << (kShift - 1))) >> kShift;
            const quint32 g = (qGreen(p) * f + (1u << (kShift - 1))) >> kShift;
            const quint32 b = (qBlue(p) * f + (1u << (kShift - 1))) >> kShift;
            row[x] = qRgba(int(r), int(g), int(b), int(a));
        }
    });
}

void applyGeneral(QImage &image, const ColorMatrix &matrix)
{
    struct Entry {
        qint64 out[4];
    };
    // table[i * 256 + v]: the contributions of input component i at value v to the four outputs.
    std::vector<Entry> table(4 * 256);
    // The constant row is scaled by 255 to match byte components, and the rounding half is added
    // here once instead of per pixel. Inverting red (entry -1, constant 1) turns 55 into -55 + 255
    // + 0.5, which the shift cuts to 200.
    qint64 offset[4];
    for (int j = 0; j < 4; ++j) {
        const float bias = qBound(-kEntryLimit, matrix.at(4, j), kEntryLimit);
        offset[j] = fixedPoint(double(bias) * 255.0) + (qint64(1) << (kShift - 1));
    }
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const double e = double(qBound(-kEntryLimit, matrix.at(i, j), kEntryLimit));
            for (int v = 0; v < 256; ++v)
                table[size_t(i * 256 + v)].out[j] = fixedPoint(e * v);
        }
    }
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    const bool opaqueFormat = image.format() == QImage::Format_RGB32;
    const bool alphaKept = keepsAlpha(matrix);
    auto clampOut = [](qint64 v) { return int(std::clamp<qint64>(v >> kShift, 0, 255)); };
    forEachRow(image, [&](QRgb *row, int width) {
        for (int x = 0; x < width; ++x) {
            QRgb p = row[x];
            const int a = qAlpha(p);
            if (premultiplied) {
                // A transparent pixel stays transparent when alpha is kept.
                if (a == 0 && alphaKept)
                    continue;
                // The matrix works on straight colour, so translucent pixels are divided by alpha
                // first. At alpha 255 both forms are equal and the division is skipped.
                if (a != 255)
                    p = qUnpremultiply(p);
            }
            const Entry &er = table[qRed(p)];
            const Entry &eg = table[256 + qGreen(p)];
            const Entry &eb = table[512 + qBlue(p)];
            const Entry &ea = table[768 + a];
            const int r = clampOut(er.out[0] + eg.out[0] + eb.out[0] + ea.out[0] + offset[0]);
            const int g = clampOut(er.out[1] + eg.out[1] + eb.out[1] + ea.out[1] + offset[1]);
            const int b = clampOut(er.out[2] + eg.out[2] + eb.out[2] + ea.out[2] + offset[2]);
            // Kept alpha is copied rather than computed, and RGB32 stays at 255 whatever the alpha
            // column says.
            const int na = opaqueFormat ? 255 : (alphaKept ? a : clampOut(er.out[3] + eg.out[3] + eb.out[3] + ea.out[3] + offset[3]));
            const QRgb result = qRgba(r, g, b, na);
            row[x] = (premultiplied && na != 255) ? qPremultiply(result) : result;
        }
    });
}
} // namespace

ColorMatrix ColorMatrix::identity()
{
    ColorMatrix matrix;
    for (int i = 0; i < 5; ++i)
        matrix.at(i, i) = 1.0f;
    return matrix;
}

ColorMatrix ColorMatrix::opacity(float factor)
{
    ColorMatrix matrix = identity();
    matrix.at(3, 3) = factor;
    return matrix;
}

bool applyColorMatrix(QImage &image, const ColorMatrix &matrix)
{
    if (!isEffectFormat(image))
        return false;
    // Checked before any arithmetic, because clamping or rounding a NaN to an integer has no
    // usable result.
    for (float v : matrix.m) {
        if (!std::isfinite(v))
            return false;
    }
    if (matrix.isIdentity())
        return true;
    float factor = 1.0f;
    if (isOpacityOnly(matrix, &factor)) {
        if (image.format() == QImage::Format_RGB32)
            return true; // no alpha to change
        // Factors outside 0..1 need the clamping in applyGeneral. Straight ARGB32 goes there too,
        // since its colour must not be scaled along with alpha.
        if (image.format() == QImage::Format_ARGB32_Premultiplied && factor >= 0.0f && factor <= 1.0f) {
            scaleAlphaPremultiplied(image, factor);
            return true;
        }
    }
    applyGeneral(image, matrix);
    return true;
}

void drawImageWithColorMatrix(QPainter &painter, const QRectF &target, const QImage &source,
                              const QRectF &sourceRect, const ColorMatrix &matrix)
{
    float factor = 1.0f;
    if (isOpacityOnly(matrix, &factor) && factor >= 0.0f && factor <= 1.0f) {
        painter.save();
        painter.setOpacity(painter.opacity() * factor);
        painter.drawImage(target, source, sourceRect);
        painter.restore();
        return;
    }
    // Rounded outwards so partly covered edge pixels are included. A sourceRect at x 10.5, 20
    // wide, copies columns 10 to 30 and is then drawn from x 0.5 of the copy.
    const QRect area = sourceRect.toAlignedRect().intersected(source.rect());
    if (area.isEmpty())
        return;
    // Converting to a format with alpha lets the matrix make even an RGB32 source translucent.
    QImage part = source.copy(area).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    applyColorMatrix(part, matrix);
    painter.drawImage(target, part, sourceRect.translated(-area.topLeft()));
}

} // namespace zv::imaging
