#pragma once

// The trim marks every print image carries: where the bleed ends and where a cover's wrap folds.
// Drawn in the image's own pixels, without antialiasing, just before the image is encoded.

#include <QImage>

namespace zv::doc {
class AlbumParams;
}
namespace zv::render {
class TGenArkusz;
}

namespace zv::order {

// What one album asks for on the sheet kind being exported: the two switches of its section and
// the current geometry's bleed and wrap widths in pixels.
struct PrintMarkSettings {
    int SpadRysuj = 0;   // 1 triangles, 2 dashed lines, 3 both; anything else nothing
    int ObwykRysuj = 0;  // bits 1 triangles, 2 lines, 4 diagonals for 1..7; anything else nothing
    int Bleed = 0;
    int Wrap = 0;
    bool operator==(const PrintMarkSettings &) const = default;
};

// The switches of section "okladka" when the current geometry is the cover's, else of
// "rozkladowka" (both default 0), with the current geometry's widths; all zero without a
// current geometry.
PrintMarkSettings ReadPrintMarkSettings(const doc::AlbumParams &params, const render::TGenArkusz &geometry);

// In this order: bleed triangles, bleed lines, wrap triangles, wrap lines, wrap diagonals.
void DrawPrintMarks(QImage &image, const PrintMarkSettings &settings);

// Sixteen black and white triangles where the trim lines at offset a meet the image border,
// a / 5 wide along the border and a / 2 deep.
void DrawCornerTriangles(QImage &image, int a);
// The four trim lines at offset a, 15-pixel black and white dashes.
void DrawDashedTrimLines(QImage &image, int a);
// The four corners cut at 45 degrees, meeting both borders at d from the corner, dashed.
void DrawCornerDiagonals(QImage &image, int d);

} // namespace zv::order
