#pragma once

// Keeping the arrangement of the current sheet as a layout file: which kinds of content go in,
// where a new file is named, and the writer itself.

#include <QString>

namespace zv::doc {
class Album;
class SheetServices;
struct Folders;
} // namespace zv::doc

namespace zv::wizard {

// What a saved layout keeps besides its photo places (always kept).
struct SaveLayoutOptions {
    bool Texts = true;
    bool Cliparts = true;
    bool Calendars = true;
    bool Decorations = false;   // frames, masks, photo effects
    bool Shadows = false;
    bool Background = false;
    bool operator==(const SaveLayoutOptions &) const = default;
};

struct SaveLayoutResult {
    // A background photo did not lie in the Themes folder: its half was kept as a photo half
    // without a photo (the user is told with text 16001).
    bool BackgroundOutsideLibrary = false;
    int Objects = 0;
};

// The path of a new layout: folder + "Own" + N + nameSuffix, the first N = 1, 2, ... free.
QString NewLayoutPath(const QString &folder, const QString &nameSuffix);

// Writes the current sheet (its objects in the object dataset, walked from the first row to the
// end) as a layout: every section the file held is erased first; names ignore letter case and
// values are trimmed as in any INI file, lines end with CR LF, text is UTF-8. uklad is the
// sheet's layout code ("LX" and "XR" measure the page, else the whole sheet). Throws
// zv::Exception when the file cannot be written (the file is then left as it was).
SaveLayoutResult SavePageLayout(doc::Album &album, const doc::SheetServices &sheets, const doc::Folders &folders,
                                const SaveLayoutOptions &options, const QString &uklad, const QString &path);

} // namespace zv::wizard
