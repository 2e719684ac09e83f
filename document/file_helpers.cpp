/*
 * Works on "/"-separated path texts and checks them against the disk as it is at the time of the
 * call. UniqueCopyName splits a path and leaves the search to NextFreeNumberedName. The clipboard
 * test has one overload that fetches the system text and one that judges a given text.
 * ResolveLibraryPath refuses by the text alone first and looks at links on the disk only
 * afterwards.
 */
#include "document/file_helpers.h"

#include "document/log.h"
#include "document/params_text.h"
#include "document/text_lines.h"
#include "platform/core/folders.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace zv::doc {

QString EnsureTrailingBackslash(const QString &path)
{
    return withTrailingSlash(path);
}

bool DeleteFileOrFolder(const QString &folderPath)
{
    if (!folderPath.endsWith(u'/'))
        return false;
    // One slash is cut off, so "/" becomes empty and is refused next; "//" becomes "/" and is
    // caught by isRoot.
    const QString folder = folderPath.chopped(1);
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    if (!info.isDir() || info.isRoot())
        return false;
    return removeTree(folder);
}

QString UniqueCopyName(const QString &filePath)
{
    // Without a slash this is -1, so the folder is empty and the whole text is the file name.
    const qsizetype slash = filePath.lastIndexOf(u'/');
    const QString folder = filePath.left(slash + 1);
    const QString fileName = filePath.mid(slash + 1);
    // Searched in the file name only, so a dot in a folder name does not count. "a.tar.gz" splits
    // into "a.tar" and ".gz" and leads to "a.tar1.gz".
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString name = dot < 0 ? fileName : fileName.left(dot);
    const QString extension = dot < 0 ? QString() : fileName.mid(dot);
    return NextFreeNumberedName(folder, name, extension);
}

QString NextFreeNumberedName(const QString &folder, const QString &name, const QString &extension)
{
    // The name found is not reserved: two calls with no file created in between give the same one.
    for (int n = 1;; ++n) {
        const QString candidate = folder + name + QString::number(n) + extension;
        // A folder or link of that name is taken as well: a copy could not be written there.
        if (!QFileInfo(candidate).exists() && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

QString ClipboardObjectKind(const QString &clipboardText, const QString &tempDir)
{
    // Tested before the files, so ordinary clipboard text costs no disk access.
    if (paramValue(splitTextLines(clipboardText), QString::fromLatin1(kClipboardMarkerName))
        != QLatin1String(kClipboardMarkerValue))
        return {};
    static const char *const files[] = {"Clipboard_ObjectParams.txt", "Clipboard_ObjectFullBin.png",
                                        "Clipboard_ObjectViewBin.png", "Clipboard_ObjectTextura.tex",
                                        "Clipboard_ObjectTexcien.tex"};
    const QString folder = withTrailingSlash(tempDir);
    for (const char *file : files) {
        // One missing file is enough to refuse, so an incomplete set never counts as an object.
        if (!QFileInfo::exists(folder + QLatin1String(file)))
            return {};
    }
    return QStringLiteral("Object");
}

QString ClipboardObjectKind(const QString &tempDir)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return ClipboardObjectKind(clipboard ? clipboard->text() : QString(), tempDir);
}

std::optional<QString> ResolveLibraryPath(const QString &folder, const QString &relative, const QString &tag)
{
    if (relative.isEmpty())
        return folder;
    const auto refuse = [&] {
        LogError(tag, QStringLiteral("Path outside its library: ") + relative);
        return std::optional<QString>();
    };
    if (QDir::isAbsolutePath(relative) || relative.startsWith(u'/'))
        return refuse();
    // Whole steps are compared: "a..b/c" passes, while "a/../b" is refused although it would stay
    // inside.
    for (const QString &step : relative.split(u'/'))
        if (step == u"..")
            return refuse();

    const QString full = folder + relative;
    // A link inside the folder may still point out of it: whatever part of the path exists
    // must resolve inside the folder's own real path.
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    if (!realFolder.isEmpty()) {
        QString probe = QDir::cleanPath(full);
        // Climbs to the nearest part that exists. With "/lib/" and "a/b/c.png", where only
        // "/lib/a" exists, probe goes through "/lib/a/b" to "/lib/a". exists() follows links and
        // is false for a dangling one, so isSymLink stops the climb there.
        while (!probe.isEmpty() && !QFileInfo(probe).exists() && !QFileInfo(probe).isSymLink()) {
            const QString up = QFileInfo(probe).path();
            // The parent of the root is the root itself; without this the loop would not end.
            if (up == probe)
                break;
            probe = up;
        }
        const QFileInfo info(probe);
        if (info.isSymLink() && !info.exists())
            return refuse();   // a dangling link: its target cannot be checked
        const QString real = info.canonicalFilePath();
        // The added slash keeps a sibling such as "/lib2" from passing as a part of "/lib".
        if (!real.isEmpty() && real != realFolder && !real.startsWith(realFolder + u'/'))
            return refuse();
    }
    return full;
}

} // namespace zv::doc
