#include "app/form_app_zr8.h"
#include "app/placeholder_canvas.h"
#include "app/side_widgets.h"
#include "app/zv_application.h"
#include "document/lang_text.h"
#include "document/obj.h"
#include "document/translation.h"
#include "tests/app/window_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

using namespace zv;
using test::MainWindowTest;
using test::readFile;
using test::waitFor;

namespace {

// A window that started and got the input focus, as the user sees it.
void startAndActivate(app::TFormAppZR8 &window)
{
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.firstStartTimerRan(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
}

// Other test programs share the display and may take the activation between two steps: the
// window is made active again before each key, as the user's window would be.
bool workPanelFocused(app::TFormAppZR8 &window)
{
    QApplication::setActiveWindow(&window);
    return window.workPanel()->hasFocus();
}

void pressKey(app::TFormAppZR8 &window, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QApplication::setActiveWindow(&window);
    QWidget *target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, Qt::Key(key), mods);
}

// Counts wheel events a widget receives.
struct WheelCounter : QObject {
    int count = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Wheel)
            ++count;
        return false;
    }
};

void sendWheel(QWidget *receiver, QWidget *over, int delta)
{
    const QPointF global = over->mapToGlobal(QPointF(over->width() / 2.0, over->height() / 2.0));
    QWheelEvent e(receiver->mapFromGlobal(global), global, QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(receiver, &e);
}

doc::TObj object(const QString &typ, const QString &plik, int kolej)
{
    doc::TObj o;
    o.ID = 1;
    o.TYP = typ;
    o.PLIK = plik;
    o.KOLEJ = kolej;
    return o;
}

QStringList enabledActions(app::TFormAppZR8 &w)
{
    QStringList names;
    for (QAction *a : w.findChildren<QAction *>())
        if (a->parent() == &w && w.actionEnabled(a->objectName()))
            names << a->objectName();
    names.sort();
    return names;
}

} // namespace

TEST_F(MainWindowTest, KeysAndWheelPageAndZoomTheOpenAlbum)
{
    app::TFormAppZR8 window;
    startAndActivate(window);
    window.OpenAlbum(albumWithSheets(3));
    ASSERT_TRUE(window.album().AlbumOpen);
    ASSERT_TRUE(waitFor([&] { return workPanelFocused(window); }));
    EXPECT_EQ(window.album().currentSheetId(), 1);
    app::PlaceholderCanvas *canvas = window.placeholderCanvas();
    EXPECT_FALSE(canvas->aPagePrevious()->isEnabled());
    EXPECT_TRUE(canvas->aPageNext()->isEnabled());

    pressKey(window, Qt::Key_PageDown);
    EXPECT_EQ(window.album().currentSheetId(), 2);
    EXPECT_TRUE(canvas->aPagePrevious()->isEnabled());
    pressKey(window, Qt::Key_PageDown);
    EXPECT_EQ(window.album().currentSheetId(), 3);
    EXPECT_FALSE(canvas->aPageNext()->isEnabled());
    pressKey(window, Qt::Key_PageDown); // the last sheet stays
    EXPECT_EQ(window.album().currentSheetId(), 3);
    pressKey(window, Qt::Key_PageUp);
    EXPECT_EQ(window.album().currentSheetId(), 2);

    // Numeric-pad keys zoom; the same keys of the main keyboard do not.
    pressKey(window, Qt::Key_Plus, Qt::KeypadModifier);
    pressKey(window, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(canvas->zoom(), 2);
    pressKey(window, Qt::Key_Plus);
    EXPECT_EQ(canvas->zoom(), 2);
    pressKey(window, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(canvas->zoom(), 1);
    pressKey(window, Qt::Key_Slash, Qt::KeypadModifier);
    EXPECT_EQ(canvas->zoom(), 0);
    EXPECT_FALSE(canvas->aZoomFit()->isEnabled());

    // The wheel zooms over the canvas whichever control has the focus...
    window.navBar()->setFocus();
    sendWheel(window.navBar(), canvas, 120);
    EXPECT_EQ(canvas->zoom(), 1);
    sendWheel(canvas, canvas, -120);
    EXPECT_EQ(canvas->zoom(), 0);
    // As the window system delivers it: to the window, at the mouse.
    {
        const QPointF global = canvas->mapToGlobal(QPointF(canvas->rect().center()));
        QWheelEvent e(window.windowHandle()->mapFromGlobal(global), global, QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.windowHandle(), &e);
        EXPECT_EQ(canvas->zoom(), 1);
        QWheelEvent back(window.windowHandle()->mapFromGlobal(global), global, QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.windowHandle(), &back);
        EXPECT_EQ(canvas->zoom(), 0);
    }
    // ...and over a library panel it goes to that panel, not to the focused canvas.
    canvas->setFocus();
    QWidget *panel = window.navBar()->activePanel();
    ASSERT_NE(panel, nullptr);
    QWidget *underMouse = window.childAt(window.mapFromGlobal(panel->mapToGlobal(panel->rect().center())));
    ASSERT_NE(underMouse, nullptr);
    ASSERT_TRUE(underMouse == panel || panel->isAncestorOf(underMouse));
    WheelCounter counter;
    underMouse->installEventFilter(&counter);
    sendWheel(canvas, panel, 120);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(canvas->zoom(), 0);

    if (qEnvironmentVariableIsSet("ZV_SCREENSHOT")) {
        pressKey(window, Qt::Key_Plus, Qt::KeypadModifier);
        window.grab().save(qEnvironmentVariable("ZV_SCREENSHOT"));
    }
    window.close();
}

TEST_F(MainWindowTest, PageDownInAModalDialogDoesNotChangeTheSheet)
{
    app::TFormAppZR8 window;
    startAndActivate(window);
    window.OpenAlbum(albumWithSheets(2));
    QDialog dialog(&window);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_PageDown);
    EXPECT_EQ(window.album().currentSheetId(), 1);
    dialog.close();
    window.close();
}

TEST_F(MainWindowTest, MovingToAnotherSheetCommitsEvenWithoutChanges)
{
    app::TFormAppZR8 window;
    startAndActivate(window);
    const QString path = albumWithSheets(2);
    window.OpenAlbum(path);
    db::Query q(window.album().IBTransactionAlbum());
    q.setSql("update ARKUSZE set PARAMS = 'SZYK=CC' where ID = 1");
    q.exec();
    ASSERT_TRUE(waitFor([&] { return workPanelFocused(window); }));
    pressKey(window, Qt::Key_PageDown);
    ASSERT_EQ(window.album().currentSheetId(), 2);
    // A second connection sees the change: the sheet move committed it.
    db::Database other;
    other.connect({path, "sysdba", "pinecrawl"});
    db::Transaction tr(other);
    db::Query r(tr);
    r.setSql("select PARAMS from ARKUSZE where ID = 1");
    r.exec();
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.asString("PARAMS"), "SZYK=CC");
    tr.commit();
    other.disconnect();
    window.close();
}

TEST_F(MainWindowTest, EnabledActionsFollowTheAlbumSelectionAndFocus)
{
    app::TFormAppZR8 window;
    startAndActivate(window);
    const QStringList closed = {"aClose", "aHelp", "aInfo", "aMonitorCalibration", "aNewAlbum", "aOpenAlbum",
                                "aTranslator"};
    EXPECT_EQ(enabledActions(window), closed);
    EXPECT_FALSE(window.action("aUndo")->isEnabled());

    window.OpenAlbum(albumWithSheets(2));
    ASSERT_TRUE(waitFor([&] { return workPanelFocused(window); }));
    for (const char *name : {"aFullView", "aAddPhoto", "aAddText", "aEditBackground", "aSendOrder", "aQuitObject"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(window.action(name)->isEnabled());
    }
    EXPECT_FALSE(window.action("aDeleteObject")->isEnabled());

    // A photo on top of two objects, selected on the focused canvas.
    window.placeholderCanvas()->selectObject(object("FOTKA", "p.jpg", 2));
    window.UpdateActions();
    EXPECT_TRUE(window.action("aPhotoEdit")->isEnabled());
    EXPECT_TRUE(window.action("aDeleteObject")->isEnabled());

    // Focus in a side panel: the selection no longer counts.
    window.navBar()->setFocus();
    ASSERT_TRUE(waitFor([&] {
        QApplication::setActiveWindow(&window);
        return !window.action("aDeleteObject")->isEnabled();
    }));
    EXPECT_FALSE(window.action("aPhotoEdit")->isEnabled());
    EXPECT_TRUE(window.action("aFullView")->isEnabled());

    window.CloseAlbum();
    EXPECT_EQ(enabledActions(window), closed);
    window.close();
}

TEST_F(MainWindowTest, SharedKeysRunTheFirstEnabledActionOfTheFirstList)
{
    app::TFormAppZR8 window;
    const app::KeyDispatch &keys = window.keys();
    struct Case {
        const char *name;
        QKeyCombination key;
        QStringList enabled;
        const char *runs;
    } cases[] = {
        {"Enter edits through the toolbar first", QKeyCombination(Qt::Key_Return), {"aEditObject", "aPhotoEdit"}, "aEditObject"},
        {"then the photo editor", QKeyCombination(Qt::Key_Return), {"aPhotoEdit", "aTextEdit"}, "aPhotoEdit"},
        {"only the first of the list counts", QKeyCombination(Qt::Key_Return), {"aTextEdit", "aCalendarEdit"}, ""},
        {"Home raises from the toolbar", QKeyCombination(Qt::Key_Home), {"aRaiseToTop", "aRaiseToTop2"}, "aRaiseToTop"},
        {"or from the context menu", QKeyCombination(Qt::Key_End), {"aLowerToBottom2"}, "aLowerToBottom2"},
        {"Ctrl+Del deletes from the toolbar", QKeyCombination(Qt::ControlModifier, Qt::Key_Delete), {"aDeleteObject"}, "aDeleteObject"},
        {"or from the context menu", QKeyCombination(Qt::ControlModifier, Qt::Key_Delete), {"aDeleteObject2"}, "aDeleteObject2"},
        {"Del removes decorations first", QKeyCombination(Qt::Key_Delete), {"aDeleteMaskFrameObject", "aDeleteShadowObject"}, "aDeleteMaskFrameObject"},
        {"the shadow copy has no key of its own", QKeyCombination(Qt::Key_Delete), {"aDeleteShadowObject"}, ""},
        {"Ctrl+Home raises one step", QKeyCombination(Qt::ControlModifier, Qt::Key_Home), {"aRaise"}, "aRaise"},
        {"Esc", QKeyCombination(Qt::Key_Escape), {"aQuitObject"}, "aQuitObject"},
        {"a disabled action takes no key", QKeyCombination(Qt::Key_F5), {}, ""},
        {"translator", QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, Qt::Key_F9), {"aTranslator"}, "aTranslator"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keys.dispatch(c.key, [&](const QString &n) { return c.enabled.contains(n); }), QString(c.runs));
    }
}

TEST_F(MainWindowTest, ObjectKeysRunTheirDoorsAndOpacityWorksWhileHidden)
{
    app::TFormAppZR8 window;
    startAndActivate(window);
    window.OpenAlbum(albumWithSheets(1));
    ASSERT_TRUE(waitFor([&] { return workPanelFocused(window); }));
    window.placeholderCanvas()->selectObject(object("XFOTKA", "p.jpg", 1));
    window.action("aOpacity")->setVisible(false);
    window.placeholderCanvas()->selectObject(object("FOTKA", "p.jpg", 1));
    window.UpdateActions();
    dialogs.clear();

    // F5 opens the opacity dialog even though a switch hid the action.
    ASSERT_TRUE(window.actionEnabled("aOpacity"));
    pressKey(window, Qt::Key_F5);
    EXPECT_EQ(dialogs.size(), 1);

    // A fixed photo window: Del does nothing, Ctrl+Del deletes through the toolbar action.
    window.placeholderCanvas()->selectObject(object("XFOTKA", "p.jpg", 1));
    window.UpdateActions();
    dialogs.clear();
    pressKey(window, Qt::Key_Delete);
    EXPECT_TRUE(dialogs.isEmpty());
    pressKey(window, Qt::Key_Delete, Qt::ControlModifier);
    // The delete ran on the selected object, which this album does not hold.
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_TRUE(readFile(dataDir + "Zorvintelle.log").contains("[U1.DO.2290]"));

    // Esc drops the selection; the toolbar is refreshed by the next change.
    pressKey(window, Qt::Key_Escape);
    EXPECT_EQ(window.canvas().selectedObject(), nullptr);
    EXPECT_TRUE(window.action("aDeleteObject")->isEnabled());
    window.UpdateActions();
    EXPECT_FALSE(window.action("aDeleteObject")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    window.close();
}

TEST_F(MainWindowTest, OpenTheAlbumThroughTheOpenDialog)
{
    app::TFormAppZR8 window;
    startAndActivate(window);
    openFileAnswer = albumWithSheets(2);
    dialogs.clear();
    window.action("aOpenAlbum")->trigger();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].kind, ws::DialogService::Request::Kind::OpenFile);
    EXPECT_TRUE(dialogs[0].filters.value(0).contains("*.kdv2"));
    EXPECT_TRUE(window.album().AlbumOpen);
    EXPECT_TRUE(window.action("aSendOrder")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    window.close();
}

namespace {
// A canvas load that fails inside the sheet-change hook, which holds the hourglass.
class WindowWithFailingSheetLoad : public app::TFormAppZR8 {
public:
    bool fail = false;
    void loadSheetIntoScene() override
    {
        if (fail)
            throw Exception("texture lost");
        app::TFormAppZR8::loadSheetIntoScene();
    }
};
} // namespace

TEST_F(MainWindowTest, AFailingHandlerIsLoggedWithItsPathAndLeavesNoHourglass)
{
    WindowWithFailingSheetLoad window;
    startAndActivate(window);
    window.OpenAlbum(albumWithSheets(2));
    ASSERT_TRUE(waitFor([&] { return workPanelFocused(window); }));
    window.fail = true;
    QWidget *focus = QApplication::focusWidget();
    app::ZvApplication::deliver(focus, [&] {
        QTest::keyClick(focus, Qt::Key_PageDown);
        return true;
    });
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const QString log = readFile(dataDir + "Zorvintelle.log");
    EXPECT_TRUE(log.contains("[U1.AEE.901]"));
    // The outermost window first, down to the focused work panel.
    EXPECT_TRUE(log.contains("FormAppZR8 >> AdvSplitter2 >> Panel1 >> AdvSplitter1 >> Panel2 >> \ntexture lost"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("texture lost"));
    EXPECT_TRUE(dialogs.isEmpty());
    window.fail = false;
    window.close();
}

TEST_F(MainWindowTest, AnExceptionInATimerIsLoggedWithTheTimerAlone)
{
    app::TFormAppZR8 window;
    QTimer timer;
    timer.setObjectName("timerPokazMiniatury");
    QObject::connect(&timer, &QTimer::timeout, [] { throw Exception("late"); });
    timer.start(100000);
    QTimerEvent tick(timer.timerId());
    EXPECT_FALSE(app::ZvApplication::deliver(&timer, [&] { return QCoreApplication::sendEvent(&timer, &tick); }));
    EXPECT_TRUE(readFile(dataDir + "Zorvintelle.log").contains("timerPokazMiniatury >> \n"));
    EXPECT_TRUE(readFile(dataDir + "Zorvintelle.log").contains("late"));
}

TEST_F(MainWindowTest, LibraryPanelsFollowTheirSwitchesAndFolders)
{
    // The edition's own libraries go, but for those this test keeps.
    for (const char *library : {"Themes", "Effects", "Cliparts", "Calendars"})
        QDir(dataDir + library).removeRecursively();
    QDir().mkpath(dataDir + "Masks");
    QDir().mkpath(dataDir + "Frames");
    QDir().mkpath(dataDir + "Layouts");
    test::execSql(dataDir + "MASTER20.FDB", {"update PARAMETRY set WARTOSC = '0' where SEKCJA = 'FunkcjeOnOff' and NAZWA = 'F026'"});
    app::TFormAppZR8 window;
    startAndActivate(window);
    QStringList panels;
    for (int i = 0; i < window.navBar()->panelCount(); ++i)
        panels << window.navBar()->panel(i)->objectName();
    // Files always; Masks and Layouts have folders; Frames is switched off; the rest have no folder.
    EXPECT_EQ(panels, QStringList({"NavBarPanelFILES", "NavBarPanelMASKS", "NavBarPanelLAYOUTS", "NavBarPanelOPTIONS"}));
    EXPECT_NE(window.findChild<QFrame *>("FMaski"), nullptr);
    EXPECT_EQ(window.findChild<QFrame *>("FRamki"), nullptr);
    EXPECT_EQ(window.navBar()->activePanelIndex(), 0);
    // The calibration button of the options panel shows: the edition has its picture.
    EXPECT_TRUE(window.action("aMonitorCalibration")->isVisible());

    // The layouts panel lists only the layouts that fit the sheet on screen.
    QFrame *layouts = window.findChild<QFrame *>("FUklady");
    ASSERT_NE(layouts, nullptr);
    EXPECT_EQ(layouts->property("fileMask").toString(), "*.layoutNULL");
    window.OpenAlbum(albumWithSheets(1));
    ASSERT_TRUE(window.album().AlbumOpen);
    EXPECT_EQ(layouts->property("fileMask").toString(), window.LayoutFileMaskOfCurrentSheet());
    EXPECT_TRUE(QRegularExpression(R"(^\*\.I[DS]\d\d\.layout$)").match(layouts->property("fileMask").toString()).hasMatch())
        << layouts->property("fileMask").toString().toStdString();
    window.CloseAlbum();
    EXPECT_EQ(layouts->property("fileMask").toString(), "*.layoutNULL");

    // Closing frees the frames of the side panels.
    window.close();
    EXPECT_EQ(window.findChild<QFrame *>("FUklady"), nullptr);
    EXPECT_EQ(window.findChild<QFrame *>("ThumbBar"), nullptr);
}

TEST_F(MainWindowTest, FeatureSwitchesHideActionsAndTheirSeparators)
{
    test::execSql(dataDir + "MASTER20.FDB",
                  {"update PARAMETRY set WARTOSC = '0' where SEKCJA = 'FunkcjeOnOff' and NAZWA in ('F001', 'F002', 'F011')"});
    app::TFormAppZR8 window;
    startAndActivate(window);
    EXPECT_FALSE(window.action("aAddPhoto")->isVisible());
    EXPECT_FALSE(window.action("aRaise")->isVisible());
    EXPECT_FALSE(window.findChild<QWidget *>("aoiSeparator50px03")->isVisible());
    EXPECT_FALSE(window.findChild<QWidget *>("aoiSeparator50px06")->isVisible());
    EXPECT_FALSE(window.findChild<QWidget *>("AdvGlowButton5")->isVisible()); // Add photo
    EXPECT_TRUE(window.findChild<QWidget *>("AdvGlowButton1")->isVisible());  // New
    window.close();
}

TEST_F(MainWindowTest, StripAndLibraryBarSizes)
{
    app::TFormAppZR8 window;
    startAndActivate(window);
    // A top strip has no height until an album with two sheets is open.
    EXPECT_EQ(window.thumbSplitter()->orientation(), Qt::Vertical);
    EXPECT_EQ(window.thumbBar()->height(), 0);
    window.OpenAlbum(albumWithSheets(2));
    ASSERT_TRUE(waitFor([&] { return window.thumbBar()->height() == window.settings().ThumbBarSize; }));

    // Double-click hides the strip; a click brings it back at the saved size shortly after.
    window.AdvSplitter1DblClick();
    EXPECT_EQ(window.thumbSplitter()->sizes().value(0), 0);
    window.AdvSplitter1Click();
    ASSERT_TRUE(waitFor([&] { return window.thumbSplitter()->sizes().value(0) == window.settings().ThumbBarSize; }));
    window.AdvSplitter1CanResize(260);
    EXPECT_EQ(window.settings().ThumbBarSize, 200);
    EXPECT_EQ(window.thumbSplitter()->sizes().value(0), 200);
    window.AdvSplitter1CanResize(30); // below the minimum: shut, the saved size stays
    EXPECT_EQ(window.thumbSplitter()->sizes().value(0), 0);
    EXPECT_EQ(window.settings().ThumbBarSize, 200);

    // The library bar: 240 px unless sized; below 141 px it collapses to a column of buttons.
    EXPECT_EQ(window.navSplitter()->sizes().value(1), window.settings().RightPanelSize == 0 ? 240 : window.settings().RightPanelSize);
    window.AdvSplitter2CanResize(300);
    EXPECT_FALSE(window.navBar()->collapsed());
    EXPECT_EQ(window.settings().RightPanelSize, 300);
    window.AdvSplitter2CanResize(120);
    EXPECT_TRUE(window.navBar()->collapsed());
    EXPECT_EQ(window.settings().RightPanelSize, 300);
    EXPECT_EQ(window.navBar()->splitterPosition(), window.navBar()->panelCount());
    QCoreApplication::processEvents();
    EXPECT_EQ(window.navBar()->width(), 44);
    QToolButton *firstTab = window.navBar()->tabButton(0);
    window.AdvNavBar1MouseMove(firstTab->mapTo(window.navBar(), firstTab->rect().center()));
    EXPECT_EQ(window.HoverTabIndex, 0);
    EXPECT_EQ(window.navBar()->collapsedCaption(), "Files" + QString(90, u' '));
    window.AdvNavBar1MouseLeave();
    if (qEnvironmentVariableIsSet("ZV_SCREENSHOT"))
        window.grab().save(qEnvironmentVariable("ZV_SCREENSHOT") + ".collapsed.png");
    // A click on a tab of the collapsed bar opens that panel, expanded at its size.
    window.AdvNavBar1Click(window.navBar()->panelCount() - 1);
    EXPECT_FALSE(window.navBar()->collapsed());
    EXPECT_EQ(window.navBar()->activePanelIndex(), window.navBar()->panelCount() - 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.navBar()->width(), 300);
    window.close();
}

TEST_F(MainWindowTest, TheLanguageFileNamesTheActionsAndPanelsAndExplainsMissingFunctions)
{
    app::TFormAppZR8 window;
    startAndActivate(window);
    // The shipped file, as the program folder holds it (tests run from another folder).
    ASSERT_TRUE(doc::ApplyLanguage(QStringLiteral(ZV_SOURCE_DIR) + "/data/program/Lang/Zorvintelle.lang", {&window},
                                   app::UiTextSetters()));
    // Texts of the shipped language file where they differ from the built-in ones.
    EXPECT_EQ(window.action("aCalendarEdit")->text(), "Edit calendar");
    EXPECT_EQ(window.action("aSendOrder")->toolTip(), "Prepare an order, send an album to realize");
    EXPECT_EQ(window.navBar()->panelByName("NavBarPanelOPTIONS")->caption(), "Options");
    EXPECT_TRUE(doc::TranslateComponent(&window, {"aUndo", "Hint"}, "Take back", app::UiTextSetters()));
    EXPECT_EQ(window.action("aUndo")->toolTip(), "Take back");

    // A function that cannot run here (no canvas to edit on) says so in the file's words (the
    // action is enabled by hand: without an album its rule keeps it off).
    dialogs.clear();
    window.action("aEditObject")->setEnabled(true);
    window.action("aEditObject")->trigger();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].kind, ws::DialogService::Request::Kind::Information);
    EXPECT_EQ(dialogs[0].text, doc::LangText(1011));
    EXPECT_FALSE(dialogs[0].text.isEmpty());
    window.close();
}

TEST_F(MainWindowTest, HelpOpensOnlyAWebAddressOfTheLab)
{
    test::execSql(dataDir + "MASTER20.FDB", {"update PARAMETRY set WARTOSC = 'file:///etc/passwd' where SEKCJA = 'internet' and NAZWA = 'pomoc'"});
    app::TFormAppZR8 window;
    startAndActivate(window);
    dialogs.clear();
    window.action("aHelp")->trigger();
    // Nothing is opened; the user is told which address was refused.
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].kind, ws::DialogService::Request::Kind::Warning);
    EXPECT_TRUE(dialogs[0].text.contains("file:///etc/passwd"));
    window.close();
}

// No web browser on the machine: the desktop cannot open the help page, and the user reads
// its address in a box instead of seeing nothing happen.
TEST_F(MainWindowTest, HelpThatNoBrowserCanOpenTellsTheUserItsAddress)
{
    app::TFormAppZR8 window;
    startAndActivate(window);
    dialogs.clear();
    answer = ws::DialogService::Answer::No; // the desktop's "open" found nothing to open it with
    window.action("aHelp")->trigger();
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[0].kind, ws::DialogService::Request::Kind::OpenUrl);
    EXPECT_EQ(dialogs[1].kind, ws::DialogService::Request::Kind::Warning);
    EXPECT_TRUE(dialogs[1].text.contains("http://127.0.0.1:8080/help/index.html"));
    EXPECT_TRUE(readFile(dataDir + "Zorvintelle.log").contains("http://127.0.0.1:8080/help/index.html"));
    answer = ws::DialogService::Answer::Yes;
    window.close();
}

TEST_F(MainWindowTest, HelpOpensTheLabsHelpPage)
{
    app::TFormAppZR8 window;
    startAndActivate(window);
    dialogs.clear();
    window.action("aHelp")->trigger();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].kind, ws::DialogService::Request::Kind::OpenUrl);
    EXPECT_EQ(dialogs[0].text, "http://127.0.0.1:8080/help/index.html");
    window.close();
}

TEST_F(MainWindowTest, ALeftStripKeepsItsWidthWithoutAnAlbumAndTheBarItsDefault)
{
    QFile ini(dataDir + "Zorvintelle.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Interfejs]\r\nThumbBarLeft=1\r\nThumbBarSize=120\r\nRightPanelSize=0\r\n");
    ini.close();
    app::TFormAppZR8 window;
    startAndActivate(window);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.settings().ThumbBarLeft);
    EXPECT_EQ(window.thumbSplitter()->orientation(), Qt::Horizontal);
    EXPECT_EQ(window.thumbBar()->width(), 120);
    EXPECT_EQ(window.navBar()->width(), 240);
    window.close();
}
