#include "document/folders.h"
#include "platform/core/error.h"
#include "platform/core/folders.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace zv;
using namespace zv::doc;

TEST(Folders, EveryFolderEndsWithASlash)
{
    const Folders f = makeFolders(QStringLiteral("/opt/zv/bin"), QStringLiteral("/home/anna/Documents"),
                                  QStringLiteral("/home/anna/.local/share/Qelvox/zr8/"),
                                  QStringLiteral("/run/user/1000/Qelvox_zr8"));
    EXPECT_EQ(f.ProgramDir, "/opt/zv/bin/");
    EXPECT_EQ(f.DocumentsDir, "/home/anna/Documents/");
    EXPECT_EQ(f.TempDir, "/run/user/1000/Qelvox_zr8/");
    EXPECT_EQ(f.DataDir, "/home/anna/.local/share/Qelvox/zr8/");
    EXPECT_EQ(f.PalettesDir, f.DataDir + "Palettes/");
    const char *libraries[] = {"Themes/", "Frames/", "Masks/", "Effects/", "Cliparts/", "Calendars/", "Layouts/"};
    for (int i = 0; i < Folders::LibraryCount; ++i)
        EXPECT_EQ(f.LibraryDirs[i], f.DataDir + QString::fromUtf8(libraries[i])) << i;
    EXPECT_EQ(f.MasksDir(), f.DataDir + "Masks/");
    EXPECT_EQ(f.LayoutsDir(), f.DataDir + "Layouts/");
}

TEST(Folders, OnlyThePrivateTemporaryFolderIsCreated)
{
    const Folders f = InitFolders();
    EXPECT_EQ(f.DataDir, dataDir());
    EXPECT_TRUE(f.TempDir.endsWith("/Qelvox_zr8/"));
    EXPECT_TRUE(f.TempDir.startsWith(privateBaseDir()));
    struct stat st {};
    ASSERT_EQ(lstat(QFile::encodeName(f.TempDir).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(QFileInfo::exists(f.ThemesDir())) << "library folders belong to the installation";

    // Left over from an earlier run: reused with what it holds.
    QFile marker(f.TempDir + QStringLiteral("left-over.txt"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    const Folders again = InitFolders();
    EXPECT_EQ(again.TempDir, f.TempDir);
    EXPECT_TRUE(QFileInfo::exists(again.TempDir + QStringLiteral("left-over.txt")));
}

TEST(Folders, ALinkInPlaceOfTheTemporaryFolderIsRefused)
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const QString base = test::newTempFolder(QStringLiteral("runtime"));
    QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString elsewhere = test::newTempFolder(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QFile::link(elsewhere, base + QStringLiteral("Qelvox_zr8")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(base));
    ASSERT_EQ(privateBaseDir(), withTrailingSlash(base));
    EXPECT_THROW(InitFolders(), Exception);
    qputenv("XDG_RUNTIME_DIR", saved);
}

// Without a usable runtime folder the private folder is made in the system temporary folder
// under a name nobody can guess; one planted under the old fixed name does not stop the start,
// and a second call finds the same folder again.
TEST(Folders, TheFallbackPrivateFolderHasAnUnguessableNameAndIsFoundAgain)
{
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    const QString tmp = test::newTempFolder(QStringLiteral("systemp"));
    qputenv("TMPDIR", QFile::encodeName(tmp));
    qunsetenv("XDG_RUNTIME_DIR");
    // Planted by "another user": the old fixed name, and one of the new form opened to others.
    ASSERT_TRUE(QDir(tmp).mkdir(QStringLiteral("zorvintelle-%1").arg(geteuid())));
    const QString opened = tmp + QStringLiteral("zorvintelle-%1-AAAAAA").arg(geteuid());
    ASSERT_TRUE(QDir().mkdir(opened));
    QFile::setPermissions(opened, QFile::permissions(opened) | QFile::ReadOther | QFile::ExeOther | QFile::WriteOther);

    const QString first = privateBaseDir();
    const QString second = privateBaseDir();
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    if (savedTmp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);

    EXPECT_TRUE(first.startsWith(tmp + QStringLiteral("zorvintelle-%1-").arg(geteuid()))) << qPrintable(first);
    EXPECT_NE(first, withTrailingSlash(opened));
    EXPECT_EQ(second, first);
    EXPECT_EQ(QFile::permissions(first) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
}

TEST(Folders, AlbumsAreLookedForInTheDataFoldersAlbumsWhileItIsThere)
{
    const QString data = test::newTempFolder(QStringLiteral("data"));
    const Folders f = makeFolders(QStringLiteral("/opt/zv/bin"), QStringLiteral("/home/anna/Documents"), data, {});
    EXPECT_EQ(f.AlbumsDir(), "/home/anna/Documents/");
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("Albums")));
    EXPECT_EQ(f.AlbumsDir(), f.DataDir + "Albums/");
}
