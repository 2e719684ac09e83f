#pragma once

#include "document/params_text.h"
#include "render/bgcolor_file.h"

#include <QRect>
#include <QSize>
#include <QStringList>

#include <functional>

namespace zv::doc {
class Album;
class TObj;
} // namespace zv::doc

namespace zv::ws {

// What an "Apply to all" command takes from the selected object: parameter lines by name (an
// empty value gives no line) and the content lines of a calendar template.
struct ApplyParams {
    doc::ParamsText params;
    QStringList content;
};

// kind is "RAMKA", "MASKA", "CIEN" or "KALENDARZ"; any other kind takes nothing. fileExists tells
// whether a frame picture has its companion mask (the frame's path + ".mask").
ApplyParams CollectApplyParams(const QString &kind, const doc::TObj &selection,
                               const std::function<bool(const QString &)> &fileExists);

// The progress bar of an apply, centred on the canvas: 50 pixels narrower than a canvas of at
// most 450 pixels, else 400 wide.
QRect applyProgressRect(const QSize &canvas, int barHeight = 41);

// The number of objects an apply will touch: of the object kind (every kind when empty) on the
// current sheet or, for the whole album, on every sheet; "XXX" counts none without a query.
int countApplyObjects(doc::Album &album, const QString &objectKind, bool wholeAlbum);

// The ".bgcolor" document that copies one half's colour to the whole sheet: ColorA, ColorB and
// GradAngle from KolorA<n>, KolorB<n> and GradKat<n> of the sheet's parameters.
render::BgColorFile bgColorOfHalf(const doc::ParamsText &sheetParams, const QString &suffix);

// The half a press picks for "use this background for the spread": "1" when the press lies in
// the left half of the page.
QString backgroundHalfAt(double pageWidth, double pressX);

} // namespace zv::ws
