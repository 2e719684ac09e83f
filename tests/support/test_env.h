#pragma once

#include <QString>

namespace zv::test {

// A fresh folder for this test program (removed at exit); every test program gets its own.
QString tempRoot();
// A new empty folder under tempRoot() for one test.
QString newTempFolder(const QString &name);
// The source tree and the program folder of this build.
QString sourceDir();
QString programDir();
// A copy of the built empty album "NewAlbum.fdot" at a new path in the test's temp folder.
QString freshAlbumCopy(const QString &fileName = QStringLiteral("album.kdv2"));

} // namespace zv::test
