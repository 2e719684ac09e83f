// The album wizard's scenario step with its scenario library, the library's own browser: the
// folders that hold the product model's scenarios, their thumbnails, a scenario chosen by a
// click or a key and put back by Ctrl+click, its preview and description, a scenario that is no
// XML, and another product's model.

#include "tests/workspace/album_wizard/album_wizard_fixture.h"
#include "workspace/library/frame_files.h"
#include "workspace/library/wizard_scenarios.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTreeWidget>

using namespace zv;
using namespace zv::ws;

namespace {

struct WizardScenariosTest : test::AlbumWizardTest {
    void prepare(TForm_AlbumWizard &w) override { w.setScenarioSource(library::MakeWizardScenarioSource()); }
    library::TFrame_Files *frame() const { return wizard->findChild<library::TFrame_Files *>(QStringLiteral("FScenar")); }
    void toScenarioStep()
    {
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
        ASSERT_EQ(wizard->activePage(), wizard::WizardPage::Scenario);
        ASSERT_NE(frame(), nullptr);
    }
    void clickCell(int index, Qt::KeyboardModifiers modifiers = {})
    {
        QListView *grid = frame()->gridView();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                          grid->visualRect(grid->model()->index(index, 0)).center());
    }
    bool noScenarioShown() const
    {
        return !wizard->scenarioDocument().active() && !wizard->scenarioInfoBox()->isVisible()
               && wizard->scenarioPreviewPanel()->palette().color(QPalette::Window) == QColor(Qt::white);
    }
};

} // namespace

TEST_F(WizardScenariosTest, TheLibraryListsTheModelsScenariosAndTheChosenOneShowsItsPreviewAndDescription)
{
    open();
    ASSERT_NO_FATAL_FAILURE(toScenarioStep());
    library::TFrame_Files &f = *frame();
    EXPECT_FALSE(wizard->pageCountSlider()->isVisible());
    EXPECT_EQ(steps(), (QList<bool>{true, true, true, true, false}));
    EXPECT_EQ(wizard->ALModel, QStringLiteral("SQ30"));
    EXPECT_EQ(f.kind(), QStringLiteral("SCENAR"));
    EXPECT_EQ(f.rootFolder(), dataDir + QStringLiteral("Scenarios/"));
    EXPECT_EQ(f.fileMask(), QStringLiteral("*.SQ30.scenar"));
    QTreeWidget *tree = f.treeView();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Books"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Calendars"));
    EXPECT_EQ(f.currentFolder(), dataDir + QStringLiteral("Scenarios/Books/"));
    ASSERT_EQ(f.grid().fileCount(), 2);
    EXPECT_EQ(f.grid().captionAt(0), QStringLiteral("Family"));
    EXPECT_EQ(f.grid().captionAt(1), QStringLiteral("Travel"));
    // The thumbnails are the previews the build drew, kept in the library's cache.
    ASSERT_TRUE(f.waitThumbnails(20000));
    const QString travel = dataDir + QStringLiteral("Scenarios/Books/Travel.SQ30.scenar");
    EXPECT_FALSE(f.grid().cell(1)->thumbnailFailed);
    EXPECT_TRUE(QFileInfo::exists(travel + QStringLiteral(".thmb")));

    // Nothing chosen: the panel's own text on white, no cell selected.
    EXPECT_TRUE(noScenarioShown());
    EXPECT_TRUE(wizard->noScenarioText()->text().contains(QStringLiteral("No scenario chosen.")));
    EXPECT_EQ(f.grid().selectedIndex(), -1);
    EXPECT_TRUE(f.gridView()->selectionModel()->selectedIndexes().isEmpty());

    clickCell(1);
    ASSERT_TRUE(wizard->scenarioDocument().active());
    EXPECT_EQ(wizard->ScenarioPath, travel);
    EXPECT_TRUE(wizard->scenarioInfoBox()->isVisible());
    EXPECT_FALSE(wizard->scenarioImage()->pixmap().isNull());
    EXPECT_EQ(wizard->scenarioCaption()->text(), QStringLiteral("Travel journal"));
    EXPECT_TRUE(wizard->scenarioDescription()->text().contains(
        QStringLiteral("<P align=\"center\">three or four photos on every spread between. </P>")));
    EXPECT_EQ(wizard->Scenario.CountA, 1);
    EXPECT_EQ(wizard->Scenario.MiddlePhotoCounts, (QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("2")}));
    EXPECT_EQ(wizard->Scenario.EdgePhotoCount, 2);
    // The info box: bottom left, 260 x 170, 10 pixels from the edges; the panel in the
    // scenario's colour, which hides its own text.
    const QRect box = wizard->scenarioInfoBox()->geometry();
    EXPECT_EQ(box.size(), QSize(260, 170));
    EXPECT_EQ(box.left(), 10);
    EXPECT_EQ(box.bottom() + 1, wizard->scenarioPreviewPanel()->height() - 10);
    EXPECT_EQ(wizard->scenarioPreviewPanel()->palette().color(QPalette::Window), QColor(0xE9, 0xEE, 0xF3));
    EXPECT_EQ(wizard->noScenarioText()->palette().color(QPalette::WindowText), QColor(0xE9, 0xEE, 0xF3));

    // Its link opens only through the address check; what is refused is named to the user.
    wizard->PanelX_OnAnchorClick(QStringLiteral("https://example.org/travel"));
    wizard->PanelX_OnAnchorClick(QStringLiteral("file:///etc/passwd"));
    wizard->PanelX_OnAnchorClick(QStringLiteral("javascript:alert(1)"));
    ASSERT_EQ(dialogs.size(), 3);
    EXPECT_EQ(dialogs[0].kind, DialogService::Request::Kind::OpenUrl);
    EXPECT_EQ(dialogs[0].text, QStringLiteral("https://example.org/travel"));
    EXPECT_EQ(dialogs[1].kind, DialogService::Request::Kind::Warning);
    EXPECT_TRUE(dialogs[1].text.contains(QStringLiteral("file:///etc/passwd")));
    EXPECT_EQ(dialogs[2].kind, DialogService::Request::Kind::Warning);
    EXPECT_TRUE(dialogs[2].text.contains(QStringLiteral("javascript:alert(1)")));

    // A key that moves the selection chooses as a click does; Ctrl+click on the chosen one
    // goes back to no scenario.
    QTest::keyClick(f.gridView(), Qt::Key_Left);
    ASSERT_TRUE(wizard->scenarioDocument().active());
    EXPECT_EQ(wizard->scenarioCaption()->text(), QStringLiteral("Family year"));
    clickCell(0, Qt::ControlModifier);
    EXPECT_TRUE(noScenarioShown());
    EXPECT_EQ(f.grid().selectedIndex(), -1);
    EXPECT_TRUE(wizard->nextButton()->isEnabled()) << "an empty album can still be made";

    // Another folder of the library: its scenarios, none chosen.
    clickCell(1);
    ASSERT_TRUE(wizard->scenarioDocument().active());
    tree->setCurrentItem(tree->topLevelItem(1));
    ASSERT_EQ(f.grid().fileCount(), 1);
    EXPECT_EQ(f.grid().captionAt(0), QStringLiteral("Calendar"));
    EXPECT_TRUE(noScenarioShown());

    // Back to the products: another product drops the scenario and lists its own model's.
    clickCell(0);
    ASSERT_TRUE(wizard->scenarioDocument().active());
    wizard->stepControl()->setCurrentIndex(0);
    EXPECT_EQ(wizard->CurrentStep, 1);
    QTest::mouseClick(wizard->productPanels()[1], Qt::LeftButton);
    EXPECT_FALSE(wizard->scenarioDocument().active());
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    EXPECT_EQ(f.fileMask(), QStringLiteral("*.LTH25.scenar"));
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Books"));
    ASSERT_EQ(f.grid().fileCount(), 1);
    EXPECT_EQ(f.grid().captionAt(0), QStringLiteral("Classic"));
    EXPECT_TRUE(noScenarioShown());

    // A chosen scenario stays chosen when the thumbnails are refreshed, and a close lets go of it.
    clickCell(0);
    ASSERT_TRUE(wizard->scenarioDocument().active());
    f.RefreshAllThumbnails();
    EXPECT_TRUE(wizard->scenarioDocument().active());
    EXPECT_EQ(f.grid().selectedIndex(), 0);
    wizard->reject();
    EXPECT_FALSE(wizard->scenarioDocument().active());
    EXPECT_FALSE(f.isSetUp());
}

TEST_F(WizardScenariosTest, AScenarioThatIsNoXmlIsLoggedAndShowsNothing)
{
    const QString bad = dataDir + QStringLiteral("Scenarios/Books/Broken.SQ30.scenar");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Scenario><Info><Name>Broken</Name></Info>");
    file.close();
    open();
    ASSERT_NO_FATAL_FAILURE(toScenarioStep());
    library::TFrame_Files &f = *frame();
    ASSERT_EQ(f.grid().fileCount(), 3);
    ASSERT_EQ(f.grid().captionAt(0), QStringLiteral("Broken"));
    ASSERT_TRUE(f.waitThumbnails(20000));
    EXPECT_FALSE(f.grid().cell(0)->thumbnail.isNull()) << "the program's scenario picture stands in";
    clickCell(0);
    EXPECT_TRUE(noScenarioShown());
    EXPECT_EQ(wizard->Scenario, wizard::ScenarioGroup());
    const QString log = test::readText(dataDir + QStringLiteral("log.txt"));
    EXPECT_TRUE(log.contains(QStringLiteral("[UAW.ZS.954]")));
    EXPECT_TRUE(log.contains(QStringLiteral("The scenario could not be read:")));
    EXPECT_TRUE(log.contains(bad));
    EXPECT_TRUE(dialogs.isEmpty()); // nothing shown to the user
    // Steps go on: without a scenario the album is created empty.
    EXPECT_TRUE(wizard->nextButton()->isEnabled());
}
