#pragma once

// The colour filter's rules without its window: the built-in filters, the nine sliders of the
// 3 x 3 block, ".cmx" matrix files and the previews the filter is tried on.

#include "platform/imaging/color_matrix.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <array>

namespace zv::ed {

using imaging::ColorMatrix;

inline constexpr int kColorFilterPresets = 8;
inline constexpr int kColorFilterSliders = 9;

// The matrix entry (row = input, column = output) each slider 1..9 holds, in slider order.
struct MatrixCell {
    int row;
    int column;
};
const std::array<MatrixCell, kColorFilterSliders> &colorFilterSliderCells();

// Built-in filter 0..7 (0 is the identity, no filter); any other index gives the identity.
ColorMatrix PresetMatrix(int index);

// The identity with the nine entries := slider position x 0.01 (positions in slider order).
ColorMatrix MatrixFromSliders(const std::array<int, kColorFilterSliders> &positions);
// Each slider := trunc(double(entry) x 100), held within 0..100 as the slider holds it (single
// precision entries: 0.35 gives 34, 0.30 gives 30). A value that is no finite number gives 0.
std::array<int, kColorFilterSliders> SlidersFromMatrix(const ColorMatrix &matrix);

// A ".cmx" file: five lines (matrix rows 0..4) of five entries, each written "0.00" with "." as
// decimal point in every locale and followed by ",", lines ending in CR LF.
// Reading starts from the identity; only the first five lines and five pieces of a line count, an
// empty or unreadable piece gives 0 (so does one that is no finite number). Only a regular file
// of at most 64 KiB is read. Throws zv::Exception (Kind::IO or NotFound) when the file cannot be
// read or written.
ColorMatrix ReadCmxFile(const QString &path);
void WriteCmxFile(const ColorMatrix &matrix, const QString &path);
QByteArray CmxText(const ColorMatrix &matrix);
ColorMatrix ParseCmxText(const QByteArray &text);

// What the dialog tries filters on: the checkerboard and the photo stretched to the view size,
// and the working preview that each change starts again from the unfiltered one. Never touches
// the full picture.
class FilterPreview {
public:
    // A new view of that size for the picture (stretched, proportions as the view has them).
    void build(const QImage &picture, QSize viewSize);
    void clear();
    bool isNull() const { return m_unfiltered.isNull(); }

    // The working preview := the unfiltered one with the matrix applied.
    void apply(const ColorMatrix &matrix);
    // The checkerboard with the working preview over it: what the view shows.
    QImage composed() const;

    const QImage &unfiltered() const { return m_unfiltered; }
    const QImage &working() const { return m_working; }
    const QImage &checkerboard() const { return m_checkerboard; }
    // Whether the working preview is opaque: the photo is, and the last matrix kept alpha as it was.
    bool isOpaque() const { return m_photoOpaque && m_alphaKept; }

private:
    bool m_photoOpaque = false;
    bool m_alphaKept = true;
    QImage m_checkerboard;
    QImage m_unfiltered;
    QImage m_working;
};

// A list thumbnail from a cell already processed (a x a): a black frame of alpha 32 at
// (0, 0, a - 1, a - 1) and a white one of alpha 128 at (1, 1, a - 3, a - 3) drawn on the cell,
// then the checkerboard and the cell over it into a new a x a bitmap.
QImage FramedThumbnail(QImage cell, const QImage &checkerboard);
// The colour filter's thumbnail: the picture stretched to a x a with the matrix applied, framed.
QImage FilterThumbnail(const QImage &stretchedPicture, const QImage &checkerboard, const ColorMatrix &matrix);

// Whether every pixel of a 32-bit bitmap has alpha 255.
bool isOpaque(const QImage &image);

// The picture stretched to a new ARGB32 premultiplied bitmap of that size, smoothly.
QImage StretchedCopy(const QImage &picture, QSize size);

} // namespace zv::ed
