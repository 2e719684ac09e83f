#pragma once

#include <QString>

#include <array>

namespace zv::doc {

// The program's folders, each ending with '/'. Set once when the main window is created.
struct Folders {
    enum Library { Themes, Frames, Masks, Effects, Cliparts, Calendars, Layouts, LibraryCount };

    QString ProgramDir;    // the executable's folder
    QString DocumentsDir;  // the user's documents
    QString TempDir;       // this run's own folder in "Qelvox_zr8/" in the user's private folder
    QString DataDir;       // the per-user data folder of the edition
    QString PalettesDir;   // DataDir + "Palettes/"
    // DataDir + "Themes/", "Frames/", "Masks/", "Effects/", "Cliparts/", "Calendars/", "Layouts/"
    std::array<QString, LibraryCount> LibraryDirs;

    const QString &ThemesDir() const { return LibraryDirs[Themes]; }
    const QString &FramesDir() const { return LibraryDirs[Frames]; }
    const QString &MasksDir() const { return LibraryDirs[Masks]; }
    const QString &EffectsDir() const { return LibraryDirs[Effects]; }
    const QString &ClipartsDir() const { return LibraryDirs[Cliparts]; }
    const QString &CalendarsDir() const { return LibraryDirs[Calendars]; }
    const QString &LayoutsDir() const { return LibraryDirs[Layouts]; }
    // Where albums are looked for first: the data folder's "Albums/", where the edition puts its
    // sample album, while it is there; otherwise the documents folder.
    QString AlbumsDir() const;
};

// Every field from the given places (a trailing '/' is added where missing); creates nothing.
Folders makeFolders(const QString &programDir, const QString &documentsDir, const QString &dataDir,
                    const QString &tempDir);

// The folders of this run. Only the temporary folder is created: this process's own folder
// (zv::runTempFolder) in "Qelvox_zr8" inside the user's private folder (mode 0700), which is
// reused from earlier runs, while a "Qelvox_zr8" that is a link or belongs to someone else is
// refused with zv::Exception. The data folder and its libraries belong to the installation and
// are neither created nor checked.
Folders InitFolders();

} // namespace zv::doc
