#pragma once

// Reading a file that comes from outside: only a regular file is read (a FIFO in its place would
// block the program for ever, a link to a device such as /dev/zero would never end), and only up
// to a size the caller names. The check is made on the opened file, so nothing can be swapped in
// between.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

namespace zv {

// Opens the file for reading when it is a regular file of at most maxBytes; never blocks on a
// FIFO. Throws zv::Exception: Kind::NotFound when nothing is there, Kind::IO otherwise; the
// message names the path.
std::unique_ptr<QFile> OpenRegularFile(const QString &path, qint64 maxBytes);
// The whole file, opened so. Throws as OpenRegularFile, and Kind::IO when reading fails.
QByteArray ReadRegularFile(const QString &path, qint64 maxBytes);

} // namespace zv
