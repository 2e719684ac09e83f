// The language file over the program's real windows: the demo edition's file, and a forged one
// that tries to reach what is no visible text.

#include "app/form_app_zr8.h"
#include "app/side_widgets.h"
#include "document/lang_text.h"
#include "document/translation.h"
#include "tests/app/window_fixture.h"
#include "workspace/album_wizard/form_album_wizard.h"
#include "workspace/send_order/form_send_order.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>

using namespace zv;
using test::MainWindowTest;
using test::waitFor;

namespace {

QList<QObject *> forms()
{
    QList<QObject *> list;
    for (QWidget *w : QApplication::topLevelWidgets())
        list << w;
    return list;
}

QString demoLanguageFile()
{
    return QStringLiteral(ZV_SOURCE_DIR) + "/data/program/Lang/Zorvintelle.lang";
}

QString writeLang(const QByteArray &text)
{
    const QString path = test::newTempFolder("lang") + "Zorvintelle.lang";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

} // namespace

TEST_F(MainWindowTest, TheDemoLanguageFileGivesEveryNumberedFormItsCaptionAndTheMainWindowItsTexts)
{
    app::TFormAppZR8 window;
    test::startWindow(window);
    window.albumWizard();
    window.sendOrderWizard();
    ASSERT_TRUE(doc::ApplyLanguage(demoLanguageFile(), forms(), app::UiTextSetters()));

    EXPECT_EQ(window.action("aNewAlbum")->text(), "New");
    EXPECT_EQ(window.action("aOpenAlbum")->toolTip(), "Open album");
    EXPECT_EQ(window.navBar()->panelByName("NavBarPanelCLIPARTS")->caption(), "Cliparts");
    // Each form with a section and a number takes the numbered text as its caption.
    int numbered = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const QVariant tag = w->property("Tag");
        if (!tag.isValid() || w == &window || !doc::languageTable().SectionExists(w->objectName()))
            continue;
        ++numbered;
        EXPECT_EQ(w->windowTitle(), doc::LangText(tag.toInt())) << qPrintable(w->objectName());
        EXPECT_FALSE(w->windowTitle().isEmpty()) << qPrintable(w->objectName());
    }
    EXPECT_GE(numbered, 1);
    window.close();
}

TEST_F(MainWindowTest, AForgedLanguageFileSetsOnlyVisibleTextsOfTheFormsOwnComponents)
{
    app::TFormAppZR8 window;
    test::startWindow(window);
    auto *edit = new QLineEdit(window.workPanel());
    edit->setObjectName("EditName");
    edit->setInputMask("AAAA");
    ws::TForm_AlbumWizard *wizard = window.albumWizard();
    QTabBar *steps = wizard->stepControl();
    ASSERT_GE(steps->count(), 3);
    const QString secondStep = steps->tabText(1);
    // A component that is no widget and shows no text.
    auto *timer = new QTimer(&window);
    timer->setObjectName("timerPierwszyStart");
    timer->setInterval(100);
    const QString panelStyle = window.workPanel()->styleSheet();
    const QString wizardTitle = wizard->windowTitle();

    const QString lang = writeLang("[FormAppZR8]\r\n"
                                   "aNewAlbum.objectName=aTaken\r\n"
                                   "aNewAlbum.Caption=Fresh album\r\n"
                                   "aOpenAlbum.enabled=false\r\n"
                                   "aOpenAlbum.Hint=Open an album file\r\n"
                                   "Panel2.styleSheet=background: red\r\n"
                                   "Panel2.windowTitle=Hijacked\r\n"
                                   "EditName.inputMask=\r\n"
                                   "EditName.inputMask=0000\r\n"
                                   "EditName.Text=Anna\r\n"
                                   "EditName.TextHint=Your name\r\n"
                                   "timerPierwszyStart.objectName=gone\r\n"
                                   "timerPierwszyStart.interval=1\r\n"
                                   // The wizard is a window of its own: its step bar is not the
                                   // main window's to name.
                                   "AdvSmoothStepControl1.StepActions.x.1=Wrong form\r\n"
                                   "[Form_AlbumWizard]\r\n"
                                   "AdvSmoothStepControl1.StepActions.x.2=Third step\r\n"
                                   "AdvSmoothStepControl1.StepActions.x.99=Out of range\r\n"
                                   "AdvSmoothStepControl1.objectName=renamed\r\n");
    ASSERT_TRUE(doc::ApplyLanguage(lang, forms(), app::UiTextSetters()));

    EXPECT_EQ(window.action("aNewAlbum")->objectName(), "aNewAlbum");
    EXPECT_EQ(window.action("aNewAlbum")->text(), "Fresh album");
    EXPECT_EQ(window.action("aOpenAlbum")->toolTip(), "Open an album file");
    EXPECT_TRUE(window.actionEnabled("aOpenAlbum"));
    EXPECT_TRUE(window.action("aOpenAlbum")->isEnabled());
    EXPECT_EQ(window.workPanel()->styleSheet(), panelStyle);
    EXPECT_EQ(window.workPanel()->windowTitle(), QString());
    EXPECT_EQ(edit->inputMask(), "AAAA");
    EXPECT_EQ(edit->placeholderText(), "Your name");
    EXPECT_EQ(edit->text(), "Anna");
    EXPECT_EQ(timer->objectName(), "timerPierwszyStart");
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_EQ(steps->tabText(1), secondStep);
    EXPECT_EQ(steps->tabText(2), "Third step");
    EXPECT_EQ(steps->objectName(), "AdvSmoothStepControl1");
    // The lines that reached nothing stay in the table; the applied ones are taken out.
    EXPECT_TRUE(doc::languageTable().ValueExists("FormAppZR8", "Panel2.styleSheet"));
    EXPECT_FALSE(doc::languageTable().ValueExists("FormAppZR8", "aNewAlbum.Caption"));
    EXPECT_EQ(wizard->windowTitle(), wizardTitle); // no number of its own
    window.close();
}

// The demo lab prices its albums by the spread (a page count of its products is the number of
// sheets without the cover, each a spread): its words call the count and what a price per
// unit buys by that name everywhere the wizard and the order show them.
TEST_F(MainWindowTest, TheDemoWordsNameWhatThePageCountCounts)
{
    app::TFormAppZR8 window;
    test::startWindow(window);
    ws::TForm_AlbumWizard *wizard = window.albumWizard();
    ASSERT_TRUE(doc::ApplyLanguage(demoLanguageFile(), forms(), app::UiTextSetters()));
    wizard->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard));
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton); // the options and their prices
    QTableWidget *grid = wizard->priceGridWidget();
    ASSERT_GE(grid->rowCount(), 3);
    auto *footer = wizard->findChild<QLabel *>("Label3");
    ASSERT_NE(footer, nullptr);
    // The grid's row and the footer below it name the same count.
    EXPECT_EQ(grid->item(0, 0)->text() + ":", footer->text());
    EXPECT_EQ(footer->text(), "Number of spreads:");
    int perUnit = 0;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem *per = grid->item(row, 3);
        if (!per || per->text().isEmpty() || per->text() == doc::LangText(18002))
            continue;
        ++perUnit;
        EXPECT_TRUE(per->text().startsWith("spread")) << per->text().toStdString();
    }
    EXPECT_GE(perUnit, 2); // the demo's paper and lamination
    EXPECT_EQ(wizard->findChild<QLabel *>("Label12")->text(), "Photos per spread:");
    for (int n : {18003, 18004, 18028, 19002, 19008, 19009, 19017})
        EXPECT_TRUE(doc::LangText(n).contains("spread", Qt::CaseInsensitive)) << n;
    EXPECT_FALSE(doc::LangText(18006).contains("page", Qt::CaseInsensitive));
    wizard->reject();
    window.close();
}
