#pragma once

#include "document/codecs.h"
#include "render/arkusz.h"

#include <QRectF>
#include <QString>

namespace zv::render {

// What the background margins and crops read of the sheet being worked on: the selected
// geometry, whether it is the cover's, and the pouch window last read (its size replaces the
// sheet's when the geometry's Typ1 names a pouch cover).
struct BackgroundTarget {
    TArkusz Sheet;          // all zero when no geometry is selected
    bool IsCover = false;
    doc::Rect PouchWindow;
};

// The part of an image, covering a side with its print margins, that lies outside the
// visible side: on the outer edges and at the fold.
struct BleedMargins {
    int Outer = 0;
    int Inner = 0;
    bool operator==(const BleedMargins &) const = default;
};

// The suffix of the per-half keys that describe a side: "1" for a whole-sheet ("CC")
// background, else "2" for the right page and "1" for the rest.
QString BackgroundSuffix(const QString &szyk, int side);

// half: 0 the whole sheet, 1 the left page, 2 the right page.
BleedMargins ImageBleedMargins(const BackgroundTarget &target, int imageWidth, int imageHeight, int half);
doc::Rect BackgroundContentRect(const BackgroundTarget &target, int imageWidth, int imageHeight, int half);
// width / (width + height) of the visible side (or pouch window); 0 for an empty one.
float BackgroundTargetAspect(const BackgroundTarget &target, int half);
// The rectangle a gradient of a side spans in a bitmap of w × h: the bitmap itself in print,
// otherwise the bitmap widened by its print margins, so the visible part matches the print.
QRectF GradientRect(const BackgroundTarget &target, int side, int mode, int w, int h);
// The largest rectangle of the side's aspect centred in the content rectangle of a picture of
// that size, as a crop text "x;y;w;h".
QString DefaultBackgroundCrop(const BackgroundTarget &target, int width, int height, int half);

} // namespace zv::render
