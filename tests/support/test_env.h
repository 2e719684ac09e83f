#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zv::test {

// A fresh folder for this test program (removed at exit); every test program gets its own.
QString tempRoot();
// A new empty folder under tempRoot() for one test.
QString newTempFolder(const QString &name);
// The source tree and the program folder of this build.
QString sourceDir();
QString programDir();
// Copies a folder with everything below it, leaving out the top-level entries named in skip.
void copyTree(const QString &from, const QString &to, const QStringList &skip = {});
// A copy of the built empty album "NewAlbum.fdot" at a new path in the test's temp folder.
QString freshAlbumCopy(const QString &fileName = QStringLiteral("album.kdv2"));

// Runs the event loop until done() holds or ms milliseconds have passed; whether it holds.
bool waitUntil(const std::function<bool()> &done, int ms = 5000);

} // namespace zv::test

// Waits for a condition with the event loop running and fails the test when it never holds
// (Qt's own QTRY macros report to Qt's test log, which a GoogleTest program does not read).
#define ZV_WAIT_TRUE(condition, ms) \
    ASSERT_TRUE(::zv::test::waitUntil([&] { return bool(condition); }, (ms))) << "never true: " #condition
