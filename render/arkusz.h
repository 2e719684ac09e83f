#pragma once

#include <QString>

namespace zv::render {

// What a render produces.
enum RenderMode : int {
    rmCached = 0,   // composed from the stored 512×512 textures
    rmTexture = 1,  // one 512×512 texture of an object or a background half
    rmFullSize = 2, // the sheet at the album resolution
    rmPrint = 3,    // print output with bleed, wrap and the bind strip
};

// Sides of a sheet render: the whole sheet, the left page, the right page.
enum SheetSide : int { sideWhole = 0, sideLeft = 1, sideRight = 2 };

// The geometry of one sheet kind (the cover, or every spread) in pixels at the album
// resolution. Built only by TGenArkusz; the last three fields describe the selected sheet.
struct TArkusz {
    int Width = 0;
    int Height = 0;
    float Aspect = 0;    // Width / (Width + Height)
    int Bind = 0;        // binding strip each printed half carries at its fold; 0 on the cover
    int OuterMargin = 0;
    int InnerMargin = 0; // at the fold
    int Bleed = 0;
    int Wrap = 0;        // material folded around the board
    int Spine = 0;       // cover: spine width; spread: indentation width (0 when none)
    QString SZYK;        // background division code of the selected sheet
    QString Typ1;        // its left (or whole) background kind
    QString Typ2;        // its right background kind

    bool operator==(const TArkusz &) const = default;
};

} // namespace zv::render
