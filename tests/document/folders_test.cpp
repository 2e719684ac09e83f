#include "document/folders.h"
#include "platform/core/error.h"
#include "platform/core/folders.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/Qelvox_zr8/run-[^/]{6}/$")).match(f.TempDir).hasMatch())
        << qPrintable(f.TempDir);
    EXPECT_TRUE(f.TempDir.startsWith(privateBaseDir()));
    for (const QString &folder : {f.TempDir, privateBaseDir() + QStringLiteral("Qelvox_zr8")}) {
        struct stat st {};
        ASSERT_EQ(lstat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u) << qPrintable(folder);
    }
    EXPECT_FALSE(QFileInfo::exists(f.ThemesDir())) << "library folders belong to the installation";

    // The same run asking again gets its own folder back, with what it holds.
    QFile marker(f.TempDir + QStringLiteral("mine.txt"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    const Folders again = InitFolders();
    EXPECT_EQ(again.TempDir, f.TempDir);
    EXPECT_TRUE(QFileInfo::exists(again.TempDir + QStringLiteral("mine.txt")));
}

namespace {

// Whether somebody holds the lock of a run folder (another open of the file cannot take it, in
// this process as in any other).
bool lockHeld(const QString &runFolder)
{
    const int fd = open(QFile::encodeName(runFolder + QStringLiteral(".lock")).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}

} // namespace

// Something removed the temporary folder under the running program (a cleaner, another
// program's exit): the next file written into it finds it made again, private and locked.
TEST(Folders, TheRunsFolderIsMadeAgainWhenItHasGone)
{
    const Folders f = InitFolders();
    ASSERT_TRUE(lockHeld(f.TempDir));
    const QString parent = privateBaseDir() + QStringLiteral("Qelvox_zr8");
    ASSERT_TRUE(removeTree(parent));
    const QString path = tempFilePath(f.TempDir, QStringLiteral("PageLayout.bgcolor"));
    EXPECT_EQ(path, f.TempDir + QStringLiteral("PageLayout.bgcolor"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QString &folder : {f.TempDir, parent}) {
        struct stat st {};
        ASSERT_EQ(lstat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << qPrintable(folder);
    }
    EXPECT_TRUE(lockHeld(f.TempDir));
    EXPECT_EQ(InitFolders().TempDir, f.TempDir);

    // What stands in its place and is no folder of ours is refused, never written through.
    const QString elsewhere = test::newTempFolder(QStringLiteral("elsewhere"));
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link" : "a file");
        ASSERT_TRUE(removeTree(f.TempDir));
        if (link) {
            ASSERT_TRUE(QFile::link(elsewhere, f.TempDir.chopped(1)));
        } else {
            QFile planted(f.TempDir.chopped(1));
            ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
        }
        EXPECT_THROW(tempFilePath(f.TempDir, QStringLiteral("x")), Exception);
        EXPECT_THROW(ensureTempFolder(f.TempDir), Exception);
    }
    ASSERT_TRUE(removeTree(f.TempDir));
    EXPECT_NO_THROW(ensureTempFolder(f.TempDir));
    EXPECT_TRUE(QDir(elsewhere).isEmpty());

    // Any other temporary folder (a test's, say) is made when missing and left alone when there.
    const QString other = test::newTempFolder(QStringLiteral("other")) + QStringLiteral("a/b/");
    EXPECT_NO_THROW(ensureTempFolder(other));
    EXPECT_TRUE(QFileInfo(other).isDir());
}

// The child's side of TwoProgramsSideBySideKeepTheirOwnTemporaryFolders: takes its folders,
// leaves a file in its temporary folder and waits; told "close", removes its temporary folder as
// the main window does at exit.
TEST(FoldersProbe, HoldTheTemporaryFolderUntilTold)
{
    const QString probe = qEnvironmentVariable("ZV_PROBE_TEMP");
    if (probe.isEmpty())
        GTEST_SKIP() << "run by TwoProgramsSideBySideKeepTheirOwnTemporaryFolders in a child process";
    // The test program's start gave this process a runtime folder of its own; the program's
    // runs share the user's.
    if (probe.startsWith(QStringLiteral("runtime:"))) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(probe.mid(8)));
    } else {
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(probe.mid(4)));
    }
    const Folders f = InitFolders();
    QFile mine(f.TempDir + QStringLiteral("mine.txt"));
    mine.open(QIODevice::WriteOnly);
    mine.close();
    std::printf("PROBE temp=%s\n", qPrintable(f.TempDir));
    std::fflush(stdout);
    char line[32] = {};
    if (std::fgets(line, sizeof line, stdin) && std::strncmp(line, "close", 5) == 0)
        removeTree(f.TempDir);
    std::printf("PROBE closed\n");
}

namespace {

struct ProbeRun {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QString temp;
};

ProbeRun startRun(const QProcessEnvironment &env)
{
    ProbeRun r;
    r.process->setProcessEnvironment(env);
    r.process->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=FoldersProbe.HoldTheTemporaryFolderUntilTold")});
    const QRegularExpression line(QStringLiteral("PROBE temp=(\\S+)\n"));
    QString said;
    QElapsedTimer t;
    t.start();
    while (!line.match(said).hasMatch() && r.process->state() != QProcess::NotRunning && t.elapsed() < 60000) {
        r.process->waitForReadyRead(1000);
        said += QString::fromLocal8Bit(r.process->readAllStandardOutput());
    }
    r.temp = line.match(said).captured(1);
    return r;
}

} // namespace

// Two programs of one user, with and without a runtime folder: each has a temporary folder of
// its own; one closing removes only its own; one killed leaves a folder that the next start
// removes, since nobody holds it any more.
TEST(Folders, TwoProgramsSideBySideKeepTheirOwnTemporaryFolders)
{
    for (const bool runtime : {true, false}) {
        SCOPED_TRACE(runtime ? "with XDG_RUNTIME_DIR" : "without XDG_RUNTIME_DIR");
        const QString base = test::newTempFolder(QStringLiteral("base"));
        QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZV_PROBE_TEMP"), (runtime ? QStringLiteral("runtime:") : QStringLiteral("tmp:")) + base);
        ProbeRun a = startRun(env);
        ProbeRun b = startRun(env);
        ASSERT_FALSE(a.temp.isEmpty());
        ASSERT_FALSE(b.temp.isEmpty());
        EXPECT_NE(a.temp, b.temp);
        EXPECT_TRUE(a.temp.startsWith(base)) << qPrintable(a.temp);

        a.process->write("close\n");
        a.process->closeWriteChannel();
        EXPECT_TRUE(a.process->waitForFinished(60000));
        EXPECT_FALSE(QFileInfo::exists(a.temp));
        EXPECT_TRUE(QFileInfo::exists(b.temp + QStringLiteral("mine.txt"))) << "the other program's close removed it";

        b.process->kill();
        b.process->waitForFinished(30000);
        EXPECT_TRUE(QFileInfo::exists(b.temp + QStringLiteral("mine.txt")));
        ProbeRun c = startRun(env);
        ASSERT_FALSE(c.temp.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(b.temp)) << "a killed run's folder is left behind";
        EXPECT_TRUE(QFileInfo::exists(c.temp + QStringLiteral("mine.txt")));
        c.process->kill();
        c.process->waitForFinished(30000);
    }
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
