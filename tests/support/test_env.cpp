/*
 * Gives tests their folders, file copies and a way to wait. Everything temporary lies under one
 * root folder, created on first use and removed with its contents when the program exits. The
 * source and program folders are fixed at build time by two macros.
 */
#include "tests/support/test_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/core/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace zv::test {

namespace {
QTemporaryDir &root()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zv-test-XXXXXX"));
    return dir;
}
} // namespace

QString tempRoot()
{
    return withTrailingSlash(root().path());
}

QString newTempFolder(const QString &name)
{
    // Eight hex digits of a UUID keep calls with the same name apart, as in "album-1a2b3c4d/";
    // callers append file names straight to the closing slash.
    const QString path = tempRoot() + name + u'-' + QUuid::createUuid().toString(QUuid::Id128).left(8) + u'/';
    QDir().mkpath(path);
    return path;
}

QString sourceDir()
{
    return withTrailingSlash(QStringLiteral(ZV_TEST_SOURCE_DIR));
}

QString programDir()
{
    return withTrailingSlash(QStringLiteral(ZV_TEST_PROGRAM_DIR));
}

void copyTree(const QString &from, const QString &to, const QStringList &skip)
{
    QDir().mkpath(to);
    for (const QFileInfo &fi : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (skip.contains(fi.fileName()))
            continue;
        // QFile::copy never overwrites, so a file already present in the target stays as it was.
        if (fi.isDir())
            copyTree(fi.filePath(), to + u'/' + fi.fileName());
        else
            QFile::copy(fi.filePath(), to + u'/' + fi.fileName());
    }
}

QString freshAlbumCopy(const QString &fileName)
{
    const QString target = newTempFolder(QStringLiteral("album")) + fileName;
    QFile::copy(programDir() + QStringLiteral("NewAlbum.fdot"), target);
    // The copy takes over the permissions of its source, which may be read-only.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

bool waitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a condition met by the last events still counts; done() runs many times
    // and must bear that.
    return done();
}

} // namespace zv::test
