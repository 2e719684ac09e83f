#pragma once

// File-name and folder helpers, and the test for an object on the clipboard.

#include <QString>

#include <optional>

namespace zv::doc {

// A path resolved in its library folder (which ends with '/'). An empty relative path gives the
// folder itself. A path that would lead out of the folder (absolute, with a ".." step, or
// through a link pointing elsewhere) is refused: logged under tag, none returned.
std::optional<QString> ResolveLibraryPath(const QString &folder, const QString &relative, const QString &tag);

// The path with "/" appended unless it already ends with one (the empty path stays empty).
QString EnsureTrailingBackslash(const QString &path);

// Deletes a folder with everything in it (not to a wastebasket), without following links: a link
// inside is removed, never what it points to. The path must end with "/" and name a folder; any
// other path, and the root, delete nothing and give false. True when all is gone.
bool DeleteFileOrFolder(const QString &folderPath);

// Always a numbered name beside the file: ".../photo.jpg" gives ".../photo1.jpg", or photo2.jpg
// when that exists, and so on.
QString UniqueCopyName(const QString &filePath);

// The first folder + name + N + extension, N = 1, 2, 3 ..., under which nothing exists yet.
QString NextFreeNumberedName(const QString &folder, const QString &name, const QString &extension);

// The object clipboard's files in the temporary folder (their format belongs to the clipboard).
inline constexpr const char *kClipboardMarkerName = "Schowek";
inline constexpr const char *kClipboardMarkerValue = "ZorvintelleObject";

// "Object" when the clipboard text's value of Schowek is exactly "ZorvintelleObject" and the five
// clipboard files exist in the temporary folder; otherwise the empty text.
QString ClipboardObjectKind(const QString &clipboardText, const QString &tempDir);
// The same with the system clipboard's text.
QString ClipboardObjectKind(const QString &tempDir);

} // namespace zv::doc
