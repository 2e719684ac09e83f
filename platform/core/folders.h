#pragma once

#include <QString>

namespace zv {

// Folder texts always end with '/', the way the program joins names onto them.
QString withTrailingSlash(const QString &folder);

// Maps a path written with backslashes (as stored files and resource texts carry them)
// onto this platform's separator.
QString fromStoredPath(const QString &path);

// The executable's folder.
QString programDir();

// The per-user data folder: $ZORVINTELLE_DATA_DIR when set, else "Qelvox/zr8/" under the
// user's generic data location.
QString dataDir();

// The user's documents folder.
QString documentsDir();

// The per-user private base folder: $XDG_RUNTIME_DIR when usable, else a folder of the user's
// own under the system temp path. Created with mode 0700 when missing; a link or a folder owned by
// someone else, or one others can enter, is refused with an Exception.
QString privateBaseDir();

// Creates (one level) a folder inside a private base with mode 0700, or reuses it when it is
// already there and ours. Refuses links and foreign folders with an Exception.
QString ensurePrivateFolder(const QString &parent, const QString &name);

// Deletes a file or a folder tree without following symbolic links: a link is removed, never
// what it points to. Returns false when something could not be removed.
bool removeTree(const QString &path);

// This process's own temporary folder: a fresh folder "run-XXXXXX" inside parent (itself made
// private when missing) that no other process uses or removes. A lock file inside, held until
// the process ends however it ends, tells other runs that it is in use; folders of runs that
// ended without removing theirs are removed here. Every later call of the process with the same
// parent gives the same folder, made again when it has gone. Throws Exception when it cannot.
QString runTempFolder(const QString &parent);

// Makes a temporary folder again when it has gone (removed by a cleaner or by hand), with mode
// 0700 like any missing folder above it, before a file is written into it; the process's run
// folder gets its lock back too. A folder that is there is left as it is. Throws Exception when
// the folder cannot be made, or when a link or someone else's folder stands in its place.
void ensureTempFolder(const QString &folder);

// folder + name, for a file about to be written: the folder made again first when it has gone.
QString tempFilePath(const QString &folder, const QString &name);

} // namespace zv
