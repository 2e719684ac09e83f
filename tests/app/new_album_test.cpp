// "New" in the main window shows the album wizard on the lab's catalogue; until the wizard can
// generate an album, the open album stays open behind it.
#include "app/form_app_zr8.h"
#include "app/side_widgets.h"
#include "document/lang_text.h"
#include "document/settings.h"
#include "document/settings_file.h"
#include "document/translation.h"
#include "tests/app/window_fixture.h"
#include "tests/support/x11_input.h"
#include "workspace/album_wizard/form_album_wizard.h"
#include "workspace/common/dialog_service.h"
#include "workspace/library/frame_files.h"
#include "workspace/library/photo_picker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QSlider>
#include <QSplitter>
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

// The scenario step is the edition's scenario library: its folders that hold the product's
// scenarios in the tree, their thumbnails in the grid, none chosen until one is clicked. The
// frame's tree height and thumbnail size (its own section, without a tree path) and its panel's
// width come back in the next run of the program.
TEST_F(MainWindowTest, TheScenarioStepIsTheScenarioLibraryAndKeepsItsStateBetweenRuns)
{
    {
        doc::SettingsFile ini(doc::settingsFilePath(dataDir));
        ini.writeInteger("FormWizard", "PanelScenariosSize", 300);
    }
    test::X11Input input;
    ASSERT_TRUE(input.ok());
    // Shown as the main window's New shows it, up to its scenario step.
    auto toScenarioStep = [](app::TFormAppZR8 &window) {
        ws::TForm_AlbumWizard *wizard = window.albumWizard();
        wizard->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(wizard));
        wizard->activateWindow();
        EXPECT_TRUE(waitFor([&] { return wizard->isActiveWindow(); }, 10000));
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
        EXPECT_EQ(wizard->activePage(), wizard::WizardPage::Scenario);
        return wizard->findChild<library::TFrame_Files *>("FScenar");
    };
    int treeHeight = 0;
    {
        app::TFormAppZR8 window;
        window.show();
        ASSERT_TRUE(waitFor([&] { return window.firstStartTimerRan(); }));
        ws::TForm_AlbumWizard *wizard = window.albumWizard();
        library::TFrame_Files *frame = toScenarioStep(window);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->kind(), "SCENAR");
        EXPECT_EQ(frame->rootFolder(), dataDir + "Scenarios/");
        EXPECT_EQ(frame->fileMask(), "*.SQ30.scenar");
        EXPECT_EQ(wizard->findChild<QWidget *>("AdvPanel3")->width(), 300);
        EXPECT_EQ(frame->width(), 300);
        QTreeWidget *tree = frame->treeView();
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), "Books");
        EXPECT_EQ(tree->topLevelItem(1)->text(0), "Calendars");
        ASSERT_EQ(frame->grid().fileCount(), 2);
        EXPECT_EQ(frame->grid().captionAt(0), "Family");
        EXPECT_EQ(frame->grid().captionAt(1), "Travel");
        // Nothing chosen yet: the album would be made empty, as the panel says.
        EXPECT_FALSE(wizard->scenarioDocument().active());
        EXPECT_TRUE(wizard->noScenarioText()->isVisible());
        EXPECT_FALSE(wizard->scenarioInfoBox()->isVisible());
        ASSERT_TRUE(frame->waitThumbnails(20000));
        EXPECT_FALSE(frame->grid().cell(1)->thumbnailFailed) << "the preview drawn by the build";

        QListView *grid = frame->gridView();
        input.click(grid->viewport(), grid->visualRect(grid->model()->index(1, 0)).center());
        ASSERT_TRUE(waitFor([&] { return wizard->scenarioDocument().active(); }, 10000));
        EXPECT_EQ(wizard->ScenarioPath, dataDir + "Scenarios/Books/Travel.SQ30.scenar");
        EXPECT_EQ(wizard->scenarioCaption()->text(), "Travel journal");
        EXPECT_TRUE(wizard->scenarioInfoBox()->isVisible());
        EXPECT_FALSE(wizard->scenarioImage()->pixmap().isNull());
        EXPECT_EQ(wizard->Scenario.CountA, 1);

        // The tree made taller by its splitter, the thumbnails smallest by the slider's Home key.
        auto *split = frame->findChild<QSplitter *>("AdvSplitter1");
        ASSERT_NE(split, nullptr);
        QSplitterHandle *handle = split->handle(1);
        const int before = tree->height();
        const QPoint from = handle->mapToGlobal(handle->rect().center());
        input.moveToGlobal(from);
        input.press();
        input.moveToGlobal(from + QPoint(0, 30));
        input.moveToGlobal(from + QPoint(0, 70));
        input.release();
        ASSERT_TRUE(waitFor([&] { return tree->height() >= before + 50; }, 10000)) << tree->height();
        treeHeight = tree->height();
        QSlider *slider = frame->sizeSlider();
        input.click(slider, QPoint(2, slider->height() / 2));
        ASSERT_TRUE(waitFor([&] { return slider->hasFocus(); }, 10000));
        input.key("Home");
        ASSERT_TRUE(waitFor([&] { return slider->value() == 60 && grid->gridSize() == QSize(60, 60); }, 10000));
        wizard->reject();
        window.close();
    }
    {
        doc::SettingsFile ini(doc::settingsFilePath(dataDir));
        EXPECT_EQ(ini.readInteger("WizardPanelScenarios", "TreeViewHeight", 0), treeHeight);
        EXPECT_EQ(ini.readInteger("WizardPanelScenarios", "ThumbSize", 0), 60);
        EXPECT_FALSE(ini.keyExists("WizardPanelScenarios", "TreePath"));
        EXPECT_EQ(ini.readInteger("FormWizard", "PanelScenariosSize", 0), 300);
    }
    {
        app::TFormAppZR8 window;
        window.show();
        ASSERT_TRUE(waitFor([&] { return window.firstStartTimerRan(); }));
        library::TFrame_Files *frame = toScenarioStep(window);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->treeView()->height(), treeHeight);
        EXPECT_EQ(frame->sizeSlider()->value(), 60);
        EXPECT_EQ(frame->gridView()->gridSize(), QSize(60, 60));
        EXPECT_EQ(window.albumWizard()->findChild<QWidget *>("AdvPanel3")->width(), 300);
        // A new showing starts without a scenario again.
        EXPECT_FALSE(window.albumWizard()->scenarioDocument().active());
        window.albumWizard()->reject();
        window.close();
    }
}
