#include "app/form_app_zr8.h"
#include "app/quit_on_signal.h"
#include "app/single_instance.h"
#include "app/zv_application.h"
#include "document/log.h"
#include "platform/core/folders.h"
#include "tests/app/window_fixture.h"
#include "tests/support/test_env.h"
#include "workspace/common/dialog_service.h"
#include "workspace/send_order/form_send_order.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <QCoreApplication>
#include <QApplication>

#include <csignal>
#include <pthread.h>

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

// One bad switch ends the start-up block before the settings are read: closing then leaves the
// user's settings file exactly as it was.
TEST_F(MainWindowTest, SettingsNeverReadAreNeverWrittenBack)
{
    test::execSql(dataDir + "MASTER20.FDB",
                  {"update PARAMETRY set WARTOSC = 'off' where SEKCJA = 'FunkcjeOnOff' and NAZWA = 'F002'"});
    const QByteArray settings = "[Dirs]\r\nLastAlbumDir=/home/anna/Albums/\r\n[Interfejs]\r\nThumbBarSize=120\r\n";
    {
        QFile f(dataDir + "Zorvintelle.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(settings);
    }
    {
        app::TFormAppZR8 window;
        window.show();
        ASSERT_TRUE(waitFor([&] { return window.firstStartTimerRan(); }));
        ASSERT_FALSE(dialogs.isEmpty()); // the block's failure was shown
        window.close();
    }
    QFile f(dataDir + "Zorvintelle.ini");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), settings);
}

// Without a saved album folder the first Open dialog starts where the edition keeps its albums.
TEST_F(MainWindowTest, TheFirstOpenDialogStartsInTheDataFoldersAlbums)
{
    demoAlbum();
    app::TFormAppZR8 window;
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.firstStartTimerRan(); }));
    dialogs.clear();
    window.action("aOpenAlbum")->trigger();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].kind, ws::DialogService::Request::Kind::OpenFile);
    EXPECT_EQ(dialogs[0].folder, dataDir + "Albums/");
    window.close();
}

// Save to disk starts in the documents folder until a folder is chosen, and the folder chosen is
// the one the next start offers.
TEST_F(MainWindowTest, SaveToDiskStartsInTheDocumentsFolderAndKeepsTheChosenOne)
{
    const QString chosen = test::newTempFolder("export");
    for (const QString &expected : {documentsDir(), chosen}) {
        SCOPED_TRACE(qPrintable(expected));
        app::TFormAppZR8 window;
        window.show();
        ASSERT_TRUE(waitFor([&] { return window.firstStartTimerRan(); }));
        dialogs.clear();
        openFileAnswer = chosen;
        // The action waits for generated pages; its handler is what is asked of here.
        QAction *save = window.sendOrderWizard()->findChild<QAction *>("aSave");
        ASSERT_NE(save, nullptr);
        save->setEnabled(true);
        save->trigger();
        ASSERT_FALSE(dialogs.isEmpty());
        EXPECT_EQ(dialogs[0].kind, ws::DialogService::Request::Kind::ChooseFolder);
        EXPECT_EQ(dialogs[0].folder, expected);
        window.close();
    }
    EXPECT_TRUE(readFile(dataDir + "Zorvintelle.ini").contains("LastHDDExportDir=" + chosen));
}

// The work panels carry the skin key "TWorkSpace" as a hint that is not shown: never a tooltip.
TEST_F(MainWindowTest, TheWorkPanelsShowNoTooltipAndKeepTheirSkinKey)
{
    app::TFormAppZR8 window;
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.firstStartTimerRan(); }));
    for (const char *name : {"Panel1", "Panel2"}) {
        SCOPED_TRACE(name);
        auto *panel = window.findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->toolTip(), "");
        EXPECT_EQ(panel->property("Hint").toString(), "TWorkSpace");
    }
    // Nothing between the canvas and the window offers a tooltip.
    for (QWidget *w = window.workPanel(); w; w = w->parentWidget())
        EXPECT_EQ(w->toolTip(), "") << w->objectName().toStdString();
    window.close();
}

// The caption names the product once: no display name for the window system to append.
TEST(ApplicationIdentity, GivesTheWindowSystemNoDisplayNameToAppend)
{
    const QString before = QCoreApplication::applicationName();
    app::ZvApplication::setIdentity();
    EXPECT_EQ(QCoreApplication::applicationName(), "Zorvintelle");
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "probe");
    QCoreApplication::setApplicationName(before);
}

// A termination signal while the start-up warning box is up (an empty data folder) ends the box
// and closes the window the ordinary way; the main event loop is then not entered.
TEST_F(MainWindowTest, ATerminationSignalEndsTheProgramWhateverModalBoxIsUp)
{
    QFile::remove(dataDir + "MASTER20.FDB");
    ws::DialogService::setResponder({}); // the real box
    app::QuitOnSignal::blockSignals();   // this thread's mask; the signal goes to this thread only
    app::QuitOnSignal quit;
    app::TFormAppZR8 window;
    quit.closeOnRequest(window);
    bool boxSeen = false;
    bool boxOutlivedTheSignal = false;
    QTimer poll;
    poll.setInterval(20);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!boxSeen && modal && modal->isVisible()) {
            boxSeen = true;
            waited.restart();
            pthread_kill(pthread_self(), SIGTERM);
        } else if (waited.elapsed() > 10000) {
            // Bounded: a box the signal did not end is ended here, and the test fails.
            poll.stop();
            if (modal) {
                boxOutlivedTheSignal = boxSeen;
                modal->close();
                if (auto *d = qobject_cast<QDialog *>(modal))
                    d->reject();
            }
        } else if (boxSeen && !modal) {
            poll.stop();
        }
    });
    poll.start();
    window.show(); // the first show's block fails and its box waits for the user
    EXPECT_TRUE(boxSeen);
    EXPECT_FALSE(boxOutlivedTheSignal);
    EXPECT_TRUE(quit.requested());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(readFile(dataDir + "Zorvintelle.log").contains("[U1.FS.85]"));
}
