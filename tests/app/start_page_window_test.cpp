// The main window's start and its two small services: the splash and the start page with the
// choices they lead to, the recent-album menu and its file, and the optional translator library.

#include "app/form_app_zr8.h"
#include "app/side_widgets.h"
#include "document/lang_text.h"
#include "document/translation.h"
#include "tests/app/window_fixture.h"
#include "tests/support/test_env.h"
#include "workspace/album_wizard/form_album_wizard.h"
#include "workspace/start_page/start_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLibrary>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace zv;

namespace {

// Starts the real main window and checks what its first show leads to, what the recent-album list
// keeps between runs, and how a translator library joins in. Database rows, pictures,
// LastAlbums.txt and the start page's runner are prepared beforehand, because the window uses them
// while it starts. startWindow returns after the first-start timer, inside which the start page
// and its choices run modally. The recent list is written when the window closes, so the file's
// content is compared only after close(). The translator tests control a stub library through
// functions it exports.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The recent-album items that show, as the menu opens.
QStringList shownRecentItems(app::TFormAppZR8 &window)
{
    window.recentAlbumMenu()->popup(QPoint(0, 0));
    QStringList shown;
    // Path, order, visibility and greying end up in one list, so a single comparison covers them.
    // Some callers ignore the result and use the function just to open the menu before they read
    // the check marks.
    for (const QAction *item : window.recentAlbumItems())
        if (item->isVisible())
            shown << item->data().toString() + (item->isEnabled() ? "" : " (greyed)");
    window.recentAlbumMenu()->hide();
    return shown;
}

struct StartWindowTest : test::MainWindowTest {
    void startWindow(app::TFormAppZR8 &window)
    {
        window.show();
        // Windows that the timer opens modally run inside this wait, so they have been closed by
        // the time it ends.
        ZV_WAIT_TRUE(window.firstStartTimerRan(), 10000);
    }
    void setStartParam(const char *name, const char *value)
    {
        // An update changes only a row that is already there. The arguments go in as value, then
        // name: ("pokaz", "0") sets WARTOSC to '0' where NAZWA is 'pokaz'.
        test::execSql(dataDir + "MASTER20.FDB",
                      {QStringLiteral("update PARAMETRY set WARTOSC = '%1' where SEKCJA = 'startpage' and NAZWA = '%2'")
                           .arg(value, name)});
    }
    // The start page shown for real; act runs once it is up.
    void driveStartPage(std::function<void(ws::TForm_StartPage &)> act)
    {
        // The runner outlives this call, so act is captured by value. The timer is queued before
        // exec() and fires in the page's own event loop, when the page is up; exec() blocks until
        // act, or what it sets off, closes the page. With &page as its context the timer dies with
        // the page.
        ws::TForm_StartPage::setRunner([this, act](ws::TForm_StartPage &page) {
            ++startPagesShown;
            QTimer::singleShot(0, &page, [&page, act] { act(page); });
            page.exec();
        });
    }
};

} // namespace

TEST_F(StartWindowTest, TheSplashShowsDuringTheFirstShowAndTheStartPageAfterIt)
{
    app::TFormAppZR8 window;
    window.show();
    // The first show has run inside show(): the splash is up until the first-start timer.
    ASSERT_NE(window.splash(), nullptr);
    EXPECT_TRUE(window.splash()->isVisible());
    EXPECT_EQ(window.splash()->size(), QImage(dataDir + "Images/StartPage1.png").size());
    EXPECT_EQ(startPagesShown, 0);
    ZV_WAIT_TRUE(window.firstStartTimerRan() && startPagesShown == 1, 10000);
    // The splash object is kept after use, hidden and without its picture; a null splash() would
    // mean that none was made, as in the test below.
    EXPECT_FALSE(window.splash()->isVisible());
    EXPECT_TRUE(window.splash()->pixmap().isNull());
    EXPECT_TRUE(dialogs.isEmpty());
    window.close();
}

TEST_F(StartWindowTest, NoSplashOrStartPageWhenSwitchedOffOrWithoutTheirPictures)
{
    struct Case {
        const char *name;
        std::function<void()> prepare;
    } cases[] = {
        {"switched off",
         [&] {
             setStartParam("winietka", "0");
             setStartParam("pokaz", "0");
         }},
        {"not exactly one",
         [&] {
             // The setting has to match as text: 01 is one as a number and still counts as off.
             setStartParam("winietka", "yes");
             setStartParam("pokaz", "01");
         }},
        {"no pictures",
         [&] {
             // Both are switched on again, since the earlier cases changed the same database; only
             // the missing pictures can then be the reason. The files stay deleted, so a case
             // added after this one would no longer show what its settings do.
             setStartParam("winietka", "1");
             setStartParam("pokaz", "1");
             QFile::remove(dataDir + "Images/StartPage1.png");
             QFile::remove(dataDir + "Images/StartPage2.png");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // The counter is shared by the passes; with it back at zero each case is judged on its own
        // window.
        startPagesShown = 0;
        app::TFormAppZR8 window;
        startWindow(window);
        EXPECT_EQ(window.splash(), nullptr);
        EXPECT_EQ(startPagesShown, 0);
        EXPECT_FALSE(window.album().AlbumOpen);
        EXPECT_TRUE(dialogs.isEmpty());
        window.close();
    }
}

TEST_F(StartWindowTest, EscapeOnTheStartPageLeavesTheWindowWithoutAnAlbum)
{
    bool pageVisible = false;
    driveStartPage([&](ws::TForm_StartPage &page) {
        pageVisible = page.isVisible();
        QTest::keyClick(&page, Qt::Key_Escape);
    });
    app::TFormAppZR8 window;
    startWindow(window);
    EXPECT_EQ(startPagesShown, 1);
    EXPECT_TRUE(pageVisible);
    EXPECT_FALSE(window.startPage()->isVisible());
    EXPECT_FALSE(window.album().AlbumOpen);
    EXPECT_TRUE(dialogs.isEmpty());
    window.close();
}

TEST_F(StartWindowTest, TheStartPagesOpenRunsTheOpenDialogAndItsMenuTheRecentAlbum)
{
    // Open: the file dialog of the window's own action.
    openFileAnswer = albumWithSheets(2);
    driveStartPage([](ws::TForm_StartPage &page) { page.AdvGlowButton2->click(); });
    {
        // The block ends the first window before the file is rewritten below; a window closing
        // later would write its own list over it.
        app::TFormAppZR8 window;
        startWindow(window);
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_EQ(dialogs[0].kind, ws::DialogService::Request::Kind::OpenFile);
        EXPECT_TRUE(window.album().AlbumOpen);
        EXPECT_EQ(window.RecentAlbumList(), QStringList{openFileAnswer});
        window.close();
    }

    // A recent album from the page's menu, which mirrors the window's (a file that is gone greyed).
    const QString opened = openFileAnswer;
    const QString gone = albumWithSheets(1);
    writeBytes(dataDir + "LastAlbums.txt", (gone + "\r\n" + opened + "\r\n").toUtf8());
    QFile::remove(gone);
    dialogs.clear();
    QStringList pageMenu;
    driveStartPage([&](ws::TForm_StartPage &page) {
        page.popmenuOpenAlbum->popup(page.AdvGlowButton2->mapToGlobal(QPoint(0, 0)));
        for (const QAction *item : page.menuItems())
            if (item->isVisible())
                pageMenu << item->data().toString() + (item->isEnabled() ? "" : " (greyed)");
        // Item 1 is the second line of the file, the album that still exists.
        page.menuItems()[1]->trigger();
        page.popmenuOpenAlbum->hide();
    });
    app::TFormAppZR8 window;
    startWindow(window);
    EXPECT_EQ(pageMenu, QStringList({gone + " (greyed)", opened}));
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_TRUE(window.album().AlbumOpen);
    EXPECT_EQ(window.album().path(), opened);
    // From gone, opened the list becomes opened, gone: opening moves an entry up, and a missing
    // file does not lose its entry.
    EXPECT_EQ(window.RecentAlbumList(), QStringList({opened, gone}));
    window.close();
}

TEST_F(StartWindowTest, TheStartPagesNewRunsTheAlbumWizard)
{
    bool wizardShown = false;
    QTimer probe; // the wizard runs modally inside the first-start timer
    probe.setInterval(20);
    // The test gets no control while the wizard is modal, so a timer has to look for it. The cast
    // gives null for other modal windows, and the probe then tries again at its next tick.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        auto *wizard = qobject_cast<ws::TForm_AlbumWizard *>(QApplication::activeModalWidget());
        if (!wizard || !wizard->isVisible())
            return;
        wizardShown = true;
        wizard->close();
    });
    probe.start();
    QTimer guard; // a wizard that never showed must not keep the test waiting
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    guard.start(20000);
    driveStartPage([](ws::TForm_StartPage &page) { page.AdvGlowButton1->click(); });
    app::TFormAppZR8 window;
    startWindow(window);
    probe.stop();
    EXPECT_TRUE(wizardShown);
    EXPECT_FALSE(window.album().AlbumOpen);
    window.close();
}

TEST_F(StartWindowTest, TheRecentMenuKeepsFiveAlbumsMostRecentFirstAcrossRuns)
{
    QStringList albums;
    for (int i = 0; i < 6; ++i)
        albums << albumWithOneSheet();
    {
        app::TFormAppZR8 window;
        startWindow(window);
        EXPECT_TRUE(shownRecentItems(window).isEmpty()) << "no file yet: an empty menu";
        for (const QString &a : albums) {
            window.OpenAlbum(a);
            ASSERT_TRUE(window.album().AlbumOpen);
        }
        // The sixth album dropped the first.
        EXPECT_EQ(window.RecentAlbumList(), QStringList({albums[5], albums[4], albums[3], albums[2], albums[1]}));
        // Reopening one moves it to the top; the open album carries the mark.
        window.OpenAlbum(albums[2]);
        // 5, 4, 3, 2, 1 becomes 2, 5, 4, 3, 1: the album moves and leaves no duplicate, so nothing
        // drops off the end.
        EXPECT_EQ(window.RecentAlbumList(), QStringList({albums[2], albums[5], albums[4], albums[3], albums[1]}));
        shownRecentItems(window);
        EXPECT_TRUE(window.recentAlbumItems()[0]->isChecked());
        // Closing the album takes away the mark but not the entry.
        window.CloseAlbum();
        shownRecentItems(window);
        EXPECT_FALSE(window.recentAlbumItems()[0]->isChecked());
        window.close();
    }
    // Written at exit: UTF-8 lines ended by CR LF.
    EXPECT_EQ(fileBytes(dataDir + "LastAlbums.txt"),
              (QStringList({albums[2], albums[5], albums[4], albums[3], albums[1]}).join("\r\n") + "\r\n").toUtf8());

    // Read at the next start; a file that is gone shows greyed and opening it does nothing.
    QFile::remove(albums[5]);
    app::TFormAppZR8 window;
    startWindow(window);
    EXPECT_EQ(shownRecentItems(window), QStringList({albums[2], albums[5] + " (greyed)", albums[4], albums[3], albums[1]}));
    // Item 1 is albums[5], whose file was removed. A disabled QAction ignores trigger(), so
    // neither an album nor a message comes up.
    window.recentAlbumItems()[1]->trigger();
    EXPECT_FALSE(window.album().AlbumOpen);
    EXPECT_TRUE(dialogs.isEmpty());
    window.recentAlbumItems()[3]->trigger();
    EXPECT_TRUE(window.album().AlbumOpen);
    EXPECT_EQ(window.album().path(), albums[3]);
    EXPECT_EQ(window.RecentAlbumList().first(), albums[3]);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    window.close();
}

TEST_F(StartWindowTest, ALongRecentFileFillsFiveItemsAndIsCutAtExit)
{
    QByteArray seven;
    // These albums need not exist to be listed; the first five lines are kept, so the last entry
    // is 5.
    for (int i = 1; i <= 7; ++i)
        seven += QStringLiteral("/albums/%1.kdv2\r\n").arg(i).toUtf8();
    writeBytes(dataDir + "LastAlbums.txt", seven);
    {
        app::TFormAppZR8 window;
        startWindow(window);
        EXPECT_EQ(window.RecentAlbumList().size(), 5);
        EXPECT_EQ(window.RecentAlbumList().last(), "/albums/5.kdv2");
        window.close();
    }
    EXPECT_EQ(fileBytes(dataDir + "LastAlbums.txt").count("\r\n"), 5);
}

TEST_F(StartWindowTest, AStartThatFailedBeforeTheListWasReadLeavesTheFileAsItIs)
{
    const QByteArray list = "/albums/kept.kdv2\r\n";
    writeBytes(dataDir + "LastAlbums.txt", list);
    // Without its database the start fails before the list is read. Writing the list at exit would
    // then replace the file with nothing, so the close must leave it alone.
    QFile::remove(dataDir + "MASTER20.FDB");
    app::TFormAppZR8 window;
    startWindow(window);
    EXPECT_TRUE(window.RecentAlbumList().isEmpty());
    window.close();
    EXPECT_EQ(fileBytes(dataDir + "LastAlbums.txt"), list);
}

namespace {

// The test translator library's own switches, from the same loaded file.
struct StubLibrary {
    QString path;
    // Changes state inside the library, so it steers the instance the window uses as long as both
    // load the same path. A mayClose of 0 makes it refuse closing; commands is text with
    // semicolons between the commands, handed to the window when it generates.
    void configure(int mayClose, const char *commands)
    {
        auto f = reinterpret_cast<void (*)(int, const char *)>(QLibrary::resolve(path, "zv_test_configure"));
        ASSERT_NE(f, nullptr);
        f(mayClose, commands);
    }
    QString lastText() const
    {
        auto f = reinterpret_cast<const char *(*)()>(QLibrary::resolve(path, "zv_test_last_text"));
        return f ? QString::fromUtf8(f()) : QString();
    }
    int calls(const char *name) const
    {
        // A result of -1 tells a symbol that is not there from a count of zero calls.
        auto f = reinterpret_cast<int (*)()>(QLibrary::resolve(path, name));
        return f ? f() : -1;
    }
};

void pressTranslatorKey(app::TFormAppZR8 &window)
{
    QApplication::setActiveWindow(&window);
    // Typed keys go to the widget with the focus; the window itself takes them when none has it.
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target ? target : &window, Qt::Key_F9, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

QString stubFolder(const char *variant)
{
    return QStringLiteral(ZV_TEST_TRANSLATOR_DIR) + "translator-" + variant + "/";
}

} // namespace

TEST_F(StartWindowTest, WithoutTheTranslatorLibraryItsKeyDoesNothingAndClosingIsNeverRefused)
{
    app::TFormAppZR8 window;
    startWindow(window);
    EXPECT_FALSE(window.translator().loaded());
    pressTranslatorKey(window);
    EXPECT_TRUE(dialogs.isEmpty());
    // A file of that name that is no library is logged and left off.
    const QString folder = test::newTempFolder("program");
    writeBytes(folder + "LangGenerator.so", "not a library");
    window.LoadTranslatorLibrary(folder);
    EXPECT_FALSE(window.translator().loaded());
    EXPECT_TRUE(test::readFile(dataDir + "Zorvintelle.log").contains("[U1.LTL.1]"));
    window.action("aTranslator")->trigger();
    EXPECT_TRUE(dialogs.isEmpty());
    window.close();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(StartWindowTest, TheTranslatorLibraryGetsTheLanguageTableReloadsItAndMayRefuseClosing)
{
    StubLibrary stub{stubFolder("full") + "LangGenerator.so"};
    stub.configure(1, "RELOAD;SOMETHING ELSE");
    app::TFormAppZR8 window;
    startWindow(window);
    ASSERT_TRUE(doc::ApplyLanguage(QStringLiteral(ZV_SOURCE_DIR) + "/data/program/Lang/Zorvintelle.lang", {&window},
                                   app::UiTextSetters()));
    window.LoadTranslatorLibrary(stubFolder("full"));
    ASSERT_TRUE(window.translator().canGenerate());

    // The count lives in the library and may include earlier calls, so the test compares
    // differences.
    const int before = stub.calls("zv_test_generate_calls");
    // A marker: the title differs from it afterwards only if the reload set the captions again.
    window.setWindowTitle("stale");
    pressTranslatorKey(window);
    EXPECT_EQ(stub.calls("zv_test_generate_calls"), before + 1);
    EXPECT_EQ(stub.lastText(), doc::languageTable().text());
    EXPECT_TRUE(stub.lastText().contains("[Form_StartPage]\r\n20000=Welcome\r\n"));
    // "RELOAD" translated the windows again (the caption is set anew); the other command did nothing.
    EXPECT_NE(window.windowTitle(), "stale");
    EXPECT_TRUE(dialogs.isEmpty());

    // The library says no: the window stays and nothing of closing ran.
    stub.configure(0, "");
    const int asked = stub.calls("zv_test_may_close_calls");
    window.close();
    EXPECT_EQ(stub.calls("zv_test_may_close_calls"), asked + 1);
    EXPECT_TRUE(window.isVisible());
    // The file is written on closing, so its absence shows that the refusal came first.
    EXPECT_FALSE(QFileInfo::exists(dataDir + "LastAlbums.txt"));
    stub.configure(1, "");
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(QFileInfo::exists(dataDir + "LastAlbums.txt"));
}

TEST_F(StartWindowTest, ATranslatorLibraryWithoutItsCloseEntryNeverRefusesClosing)
{
    app::TFormAppZR8 window;
    startWindow(window);
    window.LoadTranslatorLibrary(stubFolder("generate-only"));
    ASSERT_TRUE(window.translator().loaded());
    // Generating works without the close entry; a library that lacks it counts as agreeing to
    // close.
    EXPECT_TRUE(window.translator().canGenerate());
    window.close();
    EXPECT_FALSE(window.isVisible());
}
