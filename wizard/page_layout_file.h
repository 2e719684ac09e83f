#pragma once

// The page-layout document (".layout" files and the documents the generator builds in memory):
// per-cent rectangles of the page area, section names, file names and library-relative paths.

#include "document/codecs.h"
#include "document/file_helpers.h"

#include <QList>
#include <QString>
#include <QStringList>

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

// A layout places a page's few pictures and texts: one with more object sections than this
// (a repeated header counted each time) is no layout but a way to keep the window busy for
// minutes, and is neither applied nor previewed.
inline constexpr int kMaxLayoutObjects = 250;
// Why a layout with these sections is refused; none when it is not.
std::optional<QString> TooManyLayoutObjects(const QStringList &sections);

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

// One key of a layout section, in the file's order.
struct LayoutKey {
    QString Section;
    QString Name;
    QString Value;
};

// The stored name of a library file: the path without its folder in front. A path that does not
// lie under the folder (or that leaves it again through "..", or through a link) has no stored
// name: the key is written empty and the path logged under tag, so a layout never names a file
// outside the libraries.
QString LibraryStoredName(const QString &folder, const QString &path, const QString &tag);

// The keys of one object section ("Object<KOLEJ>") in the file's order; empty values are kept.
// decorations gives a photo's Ramka, Maska and Efekt, withShadow Cien. Kinds a layout does not
// keep ("XFOTKA" and unknown ones) give no keys.
QList<LayoutKey> LayoutObjectKeys(const doc::TObj &obj, const PageArea &area, const doc::Folders &folders,
                                  bool decorations, bool withShadow);
// The Background section's keys for the sheet's PARAMS: for the whole sheet (side 0) SZYK and
// both halves with their suffixes, for one page (side 1 or 2) that half without suffix. Only
// "KOLOR" and "FOTKA" halves are written; a photo outside the Themes folder keeps only its kind
// and sets outsideLibrary.
QList<LayoutKey> LayoutBackgroundKeys(const doc::ParamsText &sheetParams, int side, const doc::Folders &folders,
                                      bool *outsideLibrary = nullptr);

// Appends one object section and its keys (see LayoutObjectKeys).
void WriteLayoutObject(doc::TIniStrings &layout, const doc::TObj &obj, const PageArea &area,
                       const doc::Folders &folders, bool decorations, bool withShadow);
// Appends the Background section (see LayoutBackgroundKeys); nothing for one page whose half is
// of a kind a layout does not keep.
void WriteLayoutBackground(doc::TIniStrings &layout, const doc::ParamsText &sheetParams, int side,
                           const doc::Folders &folders);

} // namespace zv::wizard
