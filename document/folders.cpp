/*
 * Composes the folder set by joining texts: InitFolders supplies the real places, makeFolders
 * derives the rest from them, and AlbumsDir looks at the disk anew on each call.
 */
#include "document/folders.h"

#include "platform/core/folders.h"

#include <QFileInfo>

namespace zv::doc {

Folders makeFolders(const QString &programDir, const QString &documentsDir, const QString &dataDir,
                    const QString &tempDir)
{
    // Must keep the order of Folders::Library, since entries are copied by index and read back
    // through the enum.
    static const std::array<QString, Folders::LibraryCount> names{
        QStringLiteral("Themes/"),   QStringLiteral("Frames/"),    QStringLiteral("Masks/"),
        QStringLiteral("Effects/"),  QStringLiteral("Cliparts/"),  QStringLiteral("Calendars/"),
        QStringLiteral("Layouts/"),
    };
    Folders f;
    f.ProgramDir = withTrailingSlash(programDir);
    f.DocumentsDir = withTrailingSlash(documentsDir);
    f.TempDir = withTrailingSlash(tempDir);
    f.DataDir = withTrailingSlash(dataDir);
    // Uses the field, which already has its slash, so DataDir must be set first.
    f.PalettesDir = f.DataDir + QStringLiteral("Palettes/");
    for (int i = 0; i < Folders::LibraryCount; ++i)
        f.LibraryDirs[i] = f.DataDir + names[i];
    return f;
}

QString Folders::AlbumsDir() const
{
    const QString albums = DataDir + QStringLiteral("Albums/");
    // With an empty DataDir, "Albums/" would be looked up in the working directory.
    return !DataDir.isEmpty() && QFileInfo(albums).isDir() ? albums : DocumentsDir;
}

Folders InitFolders()
{
    const QString temp = runTempFolder(privateBaseDir() + QStringLiteral("Qelvox_zr8"));
    return makeFolders(programDir(), documentsDir(), dataDir(), temp);
}

} // namespace zv::doc
