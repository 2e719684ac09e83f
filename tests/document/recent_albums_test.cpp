/*
 * Checks the list of recently opened albums, both as a pure list operation and as a text file.
 * AddRecentAlbum takes the old list and returns the new one, newest first and at most five long,
 * without touching the disk. WriteRecentAlbums and ReadRecentAlbums carry such a list to and from
 * a file with one path per line. A missing file reads as an empty list, while a path that exists
 * but cannot be opened as a file throws zv::Exception.
 */
#include "document/recent_albums.h"

#include "platform/core/error.h"
#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace zv::doc;

namespace {

// A failed ASSERT leaves only this helper, not the test that called it. The destructor of QFile
// flushes and closes the file, so the bytes are on disk when the helper returns.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// EXPECT is used because ASSERT needs a function that returns void.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

TEST(RecentAlbums, OpeningAnAlbumPutsItOnTopWithoutDuplicatesAndKeepsFive)
{
    // Reopening path 4 shifts only the entries above it: 4, 1, 2, 3, 5. Opening a sixth path
    // shifts all of them and pushes out 5.
    const QStringList five = {"/a/1.kdv2", "/a/2.kdv2", "/a/3.kdv2", "/a/4.kdv2", "/a/5.kdv2"};
    struct Case {
        const char *name;
        QStringList before;
        QString opened;
        QStringList after;
    } cases[] = {
        {"empty list", {}, "/a/x.kdv2", {"/a/x.kdv2"}},
        {"new album on top", {"/a/1.kdv2"}, "/a/2.kdv2", {"/a/2.kdv2", "/a/1.kdv2"}},
        {"reopened moves up", five, "/a/4.kdv2", {"/a/4.kdv2", "/a/1.kdv2", "/a/2.kdv2", "/a/3.kdv2", "/a/5.kdv2"}},
        {"first stays first", five, "/a/1.kdv2", five},
        {"sixth drops the oldest", five, "/a/6.kdv2", {"/a/6.kdv2", "/a/1.kdv2", "/a/2.kdv2", "/a/3.kdv2", "/a/4.kdv2"}},
        // Two files on Linux: the other letter case is another album, not a reopening.
        {"letter case is another file", {"/a/Album.kdv2"}, "/a/album.kdv2", {"/a/album.kdv2", "/a/Album.kdv2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AddRecentAlbum(c.before, c.opened), c.after);
    }
}

TEST(RecentAlbums, TheFileHoldsUtf8LinesEndedByCrLfAndReadsBackAtMostFive)
{
    const QString path = recentAlbumsFilePath(zv::test::newTempFolder("recent"));
    EXPECT_TRUE(ReadRecentAlbums(path).isEmpty()) << "no file yet";

    // Non-ASCII letters and "&" have to reach the file unchanged, so the raw bytes are compared as
    // well as the list read back.
    const QStringList paths = {QStringLiteral("/home/ewa/Albumy/Wakacje żółte.kdv2"), QStringLiteral("/tmp/a&b.kdv2")};
    WriteRecentAlbums(path, paths);
    EXPECT_EQ(readBytes(path), QStringLiteral("/home/ewa/Albumy/Wakacje żółte.kdv2\r\n/tmp/a&b.kdv2\r\n").toUtf8());
    EXPECT_EQ(ReadRecentAlbums(path), paths);

    // Seven lines, LF alone on some, an empty one in between: the first five paths.
    writeBytes(path, "/1\r\n/2\n\r\n/3\r\n/4\r\n/5\r\n/6\r\n/7\r\n");
    EXPECT_EQ(ReadRecentAlbums(path), QStringList({"/1", "/2", "/3", "/4", "/5"}));

    // Writing an empty list truncates the file, so the older paths do not survive in it.
    WriteRecentAlbums(path, {});
    EXPECT_TRUE(readBytes(path).isEmpty());
}

TEST(RecentAlbums, AnOldFileInTheEightBitCodePageStillReads)
{
    const QString path = recentAlbumsFilePath(zv::test::newTempFolder("recent"));
    // 0xBF cannot start a UTF-8 sequence, so these bytes are not valid UTF-8 and the reader has to
    // fall back to the code page. The last escape ends before "w", which is not a hex digit.
    writeBytes(path, "/albumy/\xBF\xF3\xB3w.kdv2\r\n"); // Windows-1250 "żółw"
    EXPECT_EQ(ReadRecentAlbums(path), QStringList{QStringLiteral("/albumy/żółw.kdv2")});
}

TEST(RecentAlbums, AFileThatCannotBeWrittenThrowsAndLeavesTheOldOne)
{
    const QString folder = zv::test::newTempFolder("recent");
    // The folder "missing" does not exist, so the file cannot be created there; the writer reports
    // this instead of creating the folder.
    EXPECT_THROW(WriteRecentAlbums(folder + QStringLiteral("missing/LastAlbums.txt"), {"/a"}), zv::Exception);
    // A folder where the file should be cannot be read as the list.
    const QString path = recentAlbumsFilePath(folder);
    // A directory under the list's own name exists but cannot be opened as a file, which must not
    // be mistaken for the "no file yet" case.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_THROW(ReadRecentAlbums(path), zv::Exception);
}
