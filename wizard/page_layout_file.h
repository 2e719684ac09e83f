#pragma once

// The page-layout document (".layout" files and the documents the generator builds in memory):
// per-cent rectangles of the page area, section names, file names and library-relative paths.

#include "document/codecs.h"
#include "document/file_helpers.h"

#include <QString>

#include <optional>

namespace zv::doc {
class TIniStrings;
class TObj;
class ParamsText;
struct Folders;
} // namespace zv::doc

namespace zv::wizard {

inline const QString kLayoutBackground = QStringLiteral("Background");
inline const QString kLayoutObjectPrefix = QStringLiteral("Object");

// The part of a sheet that a layout's rectangles are measured in: the whole sheet, or one page
// of a one-sided sheet. Factors are single precision, as the stored per-cent values were
// computed with them (so 30 % of 1000 pixels reads back as 299).
struct PageArea {
    int Side = 0;      // 0 whole sheet, 1 left page ("LX"), 2 right page ("XR")
    int Width = 0;
    int Height = 0;
    int XOffset = 0;   // the fold for a right page
    float Fx = 0;      // 100 / Width
    float Fy = 0;      // 100 / Height
};

// The page area of a sheet geometry of that size for the sheet's layout code.
PageArea PageAreaFor(int sheetWidth, int sheetHeight, const QString &uklad);

// Per cent to pixels (truncated toward zero) and back.
doc::Rect PercentToPixels(const doc::RectF &percent, const PageArea &area);
doc::RectF PixelsToPercent(const doc::Rect &pixels, const PageArea &area);

// KOLEJ of an object section: at most three characters after "Object", 0 when no number.
int LayoutSectionOrder(const QString &section);

// "*.<kind><division><aspect>.layout", the aspect with at least two digits.
QString LayoutFileMask(const QString &kind, const QString &division, int aspect);

// What a sheet's layout file name carries.
struct LayoutSheetKind {
    int Kolej = 0;
    QString CoverKind;      // the album's cover kind (okladka/rodzaj)
    bool DoublePages = true;
    QString Szyk;           // the sheet's SZYK
    int Width = 0;          // the sheet geometry in pixels
    int Height = 0;
    int Bind = 0;
    int Spine = 0;
};
QString LayoutFileMaskFor(const LayoutSheetKind &sheet);

// The one resolver of library paths (document/file_helpers.h).
using doc::ResolveLibraryPath;
// The stored form of a file in a library folder: the path without the folder in front. A path
// outside the folder stays as it is (the applier will refuse it rather than guess).
QString RelativeLibraryPath(const QString &folder, const QString &path);

// Appends one object section ("[Object<KOLEJ>]" and its keys in the file's order; empty values
// are written too). decorations writes a photo's Ramka, Maska and Efekt, withShadow Cien.
// Kinds a layout does not keep ("XFOTKA" and unknown ones) append nothing.
void WriteLayoutObject(doc::TIniStrings &layout, const doc::TObj &obj, const PageArea &area,
                       const doc::Folders &folders, bool decorations, bool withShadow);
// Appends the Background section for the sheet's PARAMS: for the whole sheet (side 0) SZYK and
// both halves with their suffixes, for one page (side 1 or 2) that half without suffix, and
// nothing when that half is of a kind a layout does not keep. Only "KOLOR" and "FOTKA" halves are
// written; a photo outside the Themes folder keeps only its kind.
void WriteLayoutBackground(doc::TIniStrings &layout, const doc::ParamsText &sheetParams, int side,
                           const doc::Folders &folders);

} // namespace zv::wizard
