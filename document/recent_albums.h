#pragma once

#include <QString>
#include <QStringList>

namespace zv::doc {

// The recent-album list: the last album files opened, most recent first, kept in the Open
// button's menu while the program runs and in a text file of the data folder between runs.
inline constexpr int kRecentAlbumSlots = 5;

// DataDir + "LastAlbums.txt".
QString recentAlbumsFilePath(const QString &dataDir);

// The paths of the file, at most kRecentAlbumSlots of them, in file order. Lines may end in CR LF
// or LF alone (a file edited by hand); empty lines are skipped so the list has no gaps. A missing
// file gives the empty list. Throws zv::Exception when the file exists and cannot be read.
QStringList ReadRecentAlbums(const QString &path);

// Replaces the file with the paths, UTF-8 without a byte-order mark, each line ended by CR LF.
// Throws zv::Exception when the file cannot be written; the old file then stays as it was.
void WriteRecentAlbums(const QString &path, const QStringList &paths);

// The list after opening path: moved to the top when it is already there, else put there, and
// cut to kRecentAlbumSlots. Paths are compared exactly: on Linux "a.kdv2" and "A.kdv2" are two
// albums.
QStringList AddRecentAlbum(QStringList list, const QString &path);

} // namespace zv::doc
