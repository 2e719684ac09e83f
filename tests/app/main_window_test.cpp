#include "app/form_app_zr8.h"
#include "app/single_instance.h"
#include "app/zv_application.h"
#include "document/log.h"
#include "platform/core/folders.h"
#include "tests/support/test_env.h"
#include "tests/app/window_fixture.h"
#include "workspace/dialog_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <QCoreApplication>

using namespace zv;

using test::MainWindowTest;
using test::readFile;
using test::waitFor;

TEST_F(MainWindowTest, StartsOnTheDemoEditionAndRunsTheFirstStartTimerOnce)
{
    app::TFormAppZR8 window;
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.firstStartTimerRan(); }));
    EXPECT_TRUE(window.master().connected());
    EXPECT_FALSE(window.FirstShow);
    EXPECT_TRUE(dialogs.isEmpty());
    // The log was created fresh and holds no failure.
    EXPECT_TRUE(QFile::exists(dataDir + "Zorvintelle.log"));
    EXPECT_EQ(readFile(dataDir + "Zorvintelle.log"), "");
    // The temporary folder is private.
    const QFileInfo temp(window.folders().TempDir);
    EXPECT_TRUE(temp.isDir());
    EXPECT_EQ(QFile::permissions(temp.filePath()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    window.close();
}

TEST_F(MainWindowTest, MissingMasterDatabaseEndsTheFirstShowBlockWithABox)
{
    QFile::remove(dataDir + "MASTER20.FDB");
    app::TFormAppZR8 window;
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.firstStartTimerRan(); }));
    EXPECT_FALSE(window.master().connected());
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].caption, "U1.FS.85");
    EXPECT_TRUE(readFile(dataDir + "Zorvintelle.log").contains("[U1.FS.85]"));
    window.close();
}

TEST_F(MainWindowTest, ClosingCommitsTheAlbumWritesTheSettingsAndRemovesTheTemporaryFolder)
{
    const QString path = albumWithOneSheet();
    QString tempDir;
    {
        app::TFormAppZR8 window;
        window.show();
        ASSERT_TRUE(waitFor([&] { return window.firstStartTimerRan(); }));
        tempDir = window.folders().TempDir;
        window.OpenAlbum(path);
        ASSERT_TRUE(window.album().AlbumOpen);
        db::Query q(window.album().IBTransactionAlbum());
        q.setSql("update ARKUSZE set PARAMS = 'SZYK=CC' where ID = 1");
        q.exec();
        window.close();
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_FALSE(QFileInfo::exists(tempDir));
    EXPECT_TRUE(readFile(dataDir + "Zorvintelle.ini").contains("LastAlbumDir=" + QFileInfo(path).absolutePath()));

    db::Database db;
    db.connect({path, "sysdba", "pinecrawl"});
    db::Transaction tr(db);
    db::Query q(tr);
    q.setSql("select PARAMS from ARKUSZE where ID = 1");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString("PARAMS"), "SZYK=CC");
}

namespace {
// A canvas whose pending edit cannot be stored: the commit at close fails.
class WindowWithFailingCommit : public app::TFormAppZR8 {
public:
    void commitSelectedObject() override { throw Exception("disk full"); }
};
} // namespace

TEST_F(MainWindowTest, AFailedCommitAtCloseAsksAndCanKeepTheWindowOpen)
{
    WindowWithFailingCommit window;
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.firstStartTimerRan(); }));
    window.OpenAlbum(albumWithOneSheet());
    dialogs.clear();

    answer = ws::DialogService::Answer::No;
    window.close();
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].kind, ws::DialogService::Request::Kind::Question);
    EXPECT_TRUE(window.album().IBDatabaseAlbum().connected());
    EXPECT_TRUE(readFile(dataDir + "Zorvintelle.log").contains("[U1.ZT.1135]"));

    answer = ws::DialogService::Answer::Yes;
    window.close();
    EXPECT_FALSE(window.isVisible());
}

// Opening another album after a failed commit asks the same way; No keeps the open album.
TEST_F(MainWindowTest, AFailedCommitBeforeOpeningAnotherOrANewAlbumAsks)
{
    WindowWithFailingCommit window;
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.firstStartTimerRan(); }));
    const QString first = albumWithOneSheet();
    window.OpenAlbum(first);
    ASSERT_TRUE(window.album().AlbumOpen);
    dialogs.clear();

    answer = ws::DialogService::Answer::No;
    window.OpenAlbum(albumWithOneSheet());
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].kind, ws::DialogService::Request::Kind::Question);
    EXPECT_EQ(window.album().path(), first);

    // The new-album wizard asks too; No leaves the album as it is and opens no wizard.
    dialogs.clear();
    window.action("aNewAlbum")->trigger();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].kind, ws::DialogService::Request::Kind::Question);
    EXPECT_EQ(window.album().path(), first);

    dialogs.clear();
    answer = ws::DialogService::Answer::Yes;
    const QString second = albumWithOneSheet();
    window.OpenAlbum(second);
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_EQ(window.album().path(), second);
    window.close();
}

TEST(SingleInstance, ASecondStartAsksTheFirstToComeToTheFront)
{
    const QString socket = test::newTempFolder("instance") + "zv.instance";
    app::SingleInstance first(socket);
    EXPECT_FALSE(first.notifyRunningInstance()); // nobody is running yet
    ASSERT_TRUE(first.listen());
    QSignalSpy raised(&first, &app::SingleInstance::activationRequested);

    app::SingleInstance second(socket);
    EXPECT_TRUE(second.notifyRunningInstance());
    EXPECT_TRUE(raised.wait(3000));
}

TEST(SingleInstance, AStaleSocketFromACrashedRunIsReplaced)
{
    const QString socket = test::newTempFolder("stale") + "zv.instance";
    QFile stale(socket);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    app::SingleInstance first(socket);
    EXPECT_FALSE(first.notifyRunningInstance());
    EXPECT_TRUE(first.listen());
}

TEST(ExceptionHook, NamesTheControlAndItsParentsOrATimerAlone)
{
    QWidget window;
    window.setObjectName("FormAppZR8");
    QWidget panel(&window);
    panel.setObjectName("AdvPanel1");
    QWidget button(&panel);
    button.setObjectName("btnOpen");
    EXPECT_EQ(app::ZvApplication::exceptionPath(&button, "boom"), "FormAppZR8 >> AdvPanel1 >> btnOpen >> \nboom");

    QTimer timer(&window);
    timer.setObjectName("timerPokazMiniatury");
    EXPECT_EQ(app::ZvApplication::exceptionPath(&timer, "late"), "timerPokazMiniatury >> \nlate");
}
