// "New" in the main window shows the album wizard on the lab's catalogue; until the wizard can
// generate an album, the open album stays open behind it.
#include "app/form_app_zr8.h"
#include "app/side_widgets.h"
#include "document/lang_text.h"
#include "document/settings.h"
#include "document/settings_file.h"
#include "document/translation.h"
#include "tests/app/window_fixture.h"
#include "workspace/dialog_service.h"
#include "workspace/form_album_wizard.h"
#include "workspace/library/photo_picker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTimer>

using namespace zv;

using test::MainWindowTest;
using test::waitFor;

TEST_F(MainWindowTest, NewShowsTheAlbumWizardAndKeepsTheOpenAlbum)
{
    app::TFormAppZR8 window;
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.firstStartTimerRan(); }));
    window.OpenAlbum(albumWithSheets(2));
    ASSERT_TRUE(window.album().AlbumOpen);
    // The demo edition's words, read after the wizard was made.
    QList<QObject *> forms;
    for (QWidget *w : QApplication::topLevelWidgets())
        forms << w;
    ASSERT_TRUE(doc::ApplyLanguage(QStringLiteral(ZV_SOURCE_DIR) + "/data/program/Lang/Zorvintelle.lang", forms,
                                   app::UiTextSetters()));
    dialogs.clear();

    // What the modal wizard showed, seen from inside its loop, which it then leaves by Esc.
    bool seen = false;
    int step = 0;
    int products = 0;
    QString product;
    QString noScenario;
    QString languageText;
    QTimer probe;
    probe.setInterval(20);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        auto *wizard = qobject_cast<ws::TForm_AlbumWizard *>(QApplication::activeModalWidget());
        if (!wizard || !wizard->isVisible() || seen)
            return;
        seen = true;
        step = wizard->CurrentStep;
        products = int(wizard->productPanels().size());
        product = wizard->ProductPanel ? wizard->ProductPanel->caption() : QString();
        noScenario = wizard->noScenarioText()->text();
        languageText = doc::LangText(18026);
        QTest::keyClick(wizard, Qt::Key_Escape);
    });
    probe.start();
    QTimer guard; // a wizard that never showed must not keep the test waiting
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    guard.start(20000);
    window.action("aNewAlbum")->trigger();
    probe.stop();

    EXPECT_TRUE(seen);
    EXPECT_EQ(step, 1);
    EXPECT_EQ(products, 2);
    EXPECT_EQ(product, QStringLiteral("Classic photo book 30x30"));
    // The scenario page's own text in the language file's words.
    EXPECT_FALSE(languageText.isEmpty());
    EXPECT_TRUE(noScenario.contains(languageText)) << noScenario.toStdString();
    EXPECT_FALSE(window.albumWizard()->isVisible());
    EXPECT_TRUE(window.album().AlbumOpen);
    EXPECT_TRUE(dialogs.isEmpty()); // no "not available" box any more
    window.close();
}

// The photo step's picker keeps its folder and tree height in its own settings section and the
// wizard the width of the picker's panel, from one run of the program to the next, as the main
// window's Files panel does.
TEST_F(MainWindowTest, ThePhotoStepKeepsItsFolderAndPanelWidthBetweenRuns)
{
    const test::PlacesInDataFolder places(dataDir);
    {
        doc::SettingsFile ini(doc::settingsFilePath(dataDir));
        ini.writeInteger("FormWizard", "PanelFilesSize", 320);
        ini.writeString("WizardPanelFiles", "TreePath", "Desktop;" + places.docs + ";Photos;");
        ini.writeInteger("WizardPanelFiles", "TreeViewHeight", 180);
    }
    // Shown as the main window's New shows it, up to its photo step.
    auto toPhotoStep = [](app::TFormAppZR8 &window) {
        ws::TForm_AlbumWizard *wizard = window.albumWizard();
        wizard->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(wizard));
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
        EXPECT_EQ(wizard->activePage(), wizard::WizardPage::Photos);
        auto *picker = wizard->findChild<library::TFrmDirsFiles *>("FPliki");
        EXPECT_NE(picker, nullptr);
        return picker;
    };
    {
        app::TFormAppZR8 window;
        window.show();
        ASSERT_TRUE(waitFor([&] { return window.firstStartTimerRan(); }));
        library::TFrmDirsFiles *picker = toPhotoStep(window);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->CurrentFolder(), dataDir + "Photos/");
        EXPECT_EQ(window.albumWizard()->findChild<QWidget *>("AdvPanel4")->width(), 320);
        EXPECT_EQ(picker->TreeView1->height(), 180);
        // Another folder, then the wizard and the program close.
        picker->TreeView1->setCurrentItem(picker->TreeView1->topLevelItem(0));
        window.albumWizard()->reject();
        window.close();
    }
    {
        doc::SettingsFile ini(doc::settingsFilePath(dataDir));
        EXPECT_EQ(ini.readString("WizardPanelFiles", "TreePath", ""), "Desktop;");
        EXPECT_EQ(ini.readInteger("WizardPanelFiles", "TreeViewHeight", 0), 180);
        EXPECT_EQ(ini.readInteger("FormWizard", "PanelFilesSize", 0), 320);
    }
    {
        app::TFormAppZR8 window;
        window.show();
        ASSERT_TRUE(waitFor([&] { return window.firstStartTimerRan(); }));
        library::TFrmDirsFiles *picker = toPhotoStep(window);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->treePath(), "Desktop;");
        window.albumWizard()->reject();
        window.close();
    }
}
