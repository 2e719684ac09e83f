// The library bar of the main window on a copy of the demo edition: every library panel gets
// its browser over the edition's library, the photos panel its tree of the user's folders, and
// the panels' settings sections are read at start and written at exit.

#include "app/form_app_zr8.h"
#include "app/side_widgets.h"
#include "app/skin_images.h"
#include "document/settings_file.h"
#include "tests/app/window_fixture.h"
#include "tests/support/x11_input.h"
#include "workspace/library/folder_tree.h"
#include "workspace/library/frame_files.h"
#include "workspace/library/photo_view.h"
#include "workspace/library/thumbnail_loader.h"

#include <QApplication>
#include <QListView>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include <optional>

using namespace zv;
using test::MainWindowTest;
using test::waitFor;

namespace {

} // namespace

TEST_F(MainWindowTest, LibraryPanelsBrowseTheEditionsLibrariesAndKeepTheirSettings)
{
    // The user's documents folder holds the edition's photos.
    std::optional<test::PlacesInDataFolder> places(std::in_place, dataDir);
    {
        doc::SettingsFile ini(doc::settingsFilePath(dataDir));
        ini.writeString("RPanelFiles", "TreePath", "Desktop;" + places->docs + ";Photos;");
        ini.writeInteger("RPanelThemes", "ThumbSize", 80);
        ini.writeString("RPanelThemes", "TreePath", "Patterns;");
    }
    {
        app::TFormAppZR8 window;
        test::startWindow(window);
        QStringList panels;
        for (int i = 0; i < window.navBar()->panelCount(); ++i)
            panels << window.navBar()->panel(i)->objectName();
        EXPECT_EQ(panels, QStringList({"NavBarPanelFILES", "NavBarPanelTHEMES", "NavBarPanelFRAMES", "NavBarPanelMASKS",
                                       "NavBarPanelEFFECTS", "NavBarPanelCLIPARTS", "NavBarPanelCALENDARS",
                                       "NavBarPanelLAYOUTS", "NavBarPanelOPTIONS"}));

        const struct {
            const char *frame, *kind, *library, *firstFolder;
            int files;
        } rows[] = {
            {"FMotywy", "MOTYW", "Themes/", "Colours/", 2},   {"FRamki", "RAMKA", "Frames/", "Classic/", 2},
            {"FMaski", "MASKA", "Masks/", "Shapes/", 4},      {"FEfekty", "EFEKT", "Effects/", "Light/", 3},
            {"FKliparty", "KLIPART", "Cliparts/", "Shapes/", 2}, {"FKalendarze", "KALENDARZ", "Calendars/", "Month/", 1},
            {"FUklady", "UKLAD", "Layouts/", "Covers/", 0},
        };
        for (const auto &r : rows) {
            SCOPED_TRACE(r.frame);
            auto *f = window.findChild<library::TFrame_Files *>(r.frame);
            ASSERT_NE(f, nullptr);
            EXPECT_TRUE(f->isSetUp());
            EXPECT_EQ(f->kind(), QString::fromLatin1(r.kind));
            EXPECT_EQ(f->rootFolder(), dataDir + r.library);
            if (QString::fromLatin1(r.frame) == "FMotywy")
                continue;
            EXPECT_EQ(f->currentFolder(), dataDir + r.library + r.firstFolder) << "the first folder without a saved path";
            EXPECT_EQ(f->grid().fileCount(), r.files);
        }
        // The calendars panel draws its template as a calendar, its longer side the cells' height.
        auto *calendars = window.findChild<library::TFrame_Files *>("FKalendarze");
        ASSERT_NE(calendars, nullptr);
        ASSERT_TRUE(calendars->waitThumbnails(30000));
        EXPECT_EQ(calendars->grid().cell(0)->thumbnail.size(), QSize(160 + 40, 160));
        EXPECT_EQ(library::MetadataValue(calendars->grid().cell(0)->metadata, "Rect"), "20;13;160;133")
            << "centred in the thumbnail";
        EXPECT_FALSE(calendars->grid().cell(0)->thumbnailFailed);

        // Each panel shows the file actions of its letters.
        const struct {
            const char *frame, *shown;
        } letters[] = {{"FMotywy", "OD"}, {"FRamki", ""}, {"FKliparty", "OD"}, {"FKalendarze", "ADR"}, {"FUklady", "ADR"}};
        for (const auto &l : letters) {
            auto *f = window.findChild<library::TFrame_Files *>(l.frame);
            ASSERT_NE(f, nullptr);
            const QString shown = QString::fromLatin1(l.shown);
            EXPECT_EQ(f->fileAction("aFileOpen")->isVisible(), shown.contains('O')) << l.frame;
            EXPECT_EQ(f->fileAction("aFileAdd")->isVisible(), shown.contains('A')) << l.frame;
            EXPECT_EQ(f->fileAction("aFileReplace")->isVisible(), shown.contains('R')) << l.frame;
            EXPECT_EQ(f->fileAction("aFileDelete")->isVisible(), shown.contains('D')) << l.frame;
            EXPECT_EQ(f->fileAction("aFileDownload")->isVisible(), !f->downloadAddress().isEmpty()) << l.frame;
        }
        // No calendar is selected on the canvas: nothing to save from.
        EXPECT_FALSE(calendars->fileAction("aFileAdd")->isEnabled());

        // The themes panel reads its size but not the tree path, which only the photos panel keeps.
        auto *themes = window.findChild<library::TFrame_Files *>("FMotywy");
        EXPECT_EQ(themes->thumbSize(), 80);
        EXPECT_EQ(themes->currentFolder(), dataDir + "Themes/Colours/");
        EXPECT_EQ(themes->grid().captionAt(0), "Cream");

        auto *photos = window.findChild<library::TFrame_Files *>("FPliki");
        ASSERT_NE(photos, nullptr);
        EXPECT_EQ(photos->kind(), "FOTKA");
        EXPECT_EQ(photos->currentFolder(), dataDir + "Photos/");
        ASSERT_EQ(photos->grid().fileCount(), 5);
        EXPECT_EQ(photos->grid().captionAt(0), "Bay.png");
        ASSERT_TRUE(photos->loader().waitIdle(30000));
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(photos->grid().cell(i)->thumbnail.isNull()) << i;
        EXPECT_TRUE(photos->gridView()->isVisibleTo(&window));

        // "Show photo" opens the preview over the strip and work panel; another panel closes it.
        photos->ShowSelectedPreview();
        library::TForm_PhotoView *view = library::TForm_PhotoView::existing();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isVisible());
        EXPECT_EQ(view->shownPath(), dataDir + "Photos/Bay.png");
        window.navBar()->setActivePanelIndex(2);
        EXPECT_FALSE(view->isVisible());

        // Another folder, then closing: the photos panel's tree path and every panel's sizes are written.
        photos->treeView()->setCurrentItem(photos->treeView()->topLevelItem(0));
        window.close();
    }
    places.reset();
    doc::SettingsFile ini(doc::settingsFilePath(dataDir));
    EXPECT_EQ(ini.readString("RPanelFiles", "TreePath", ""), "Desktop;");
    EXPECT_EQ(ini.readString("RPanelThemes", "TreePath", ""), "Patterns;") << "left as it was";
    EXPECT_EQ(ini.readInteger("RPanelThemes", "ThumbSize", 0), 80);
    for (const char *section : {"RPanelFiles", "RPanelFrames", "RPanelMasks", "RPanelEffects", "RPanelCliparts",
                                "RPanelCalendars", "RPanelLayouts"}) {
        SCOPED_TRACE(section);
        EXPECT_TRUE(ini.keyExists(section, "ThumbSize"));
        EXPECT_GE(ini.readInteger(section, "TreeViewHeight", 0), 60);
    }
}

// The bar collapsed to its column of small buttons: the pointer resting on one, as the user's
// mouse puts it there, shows the panel's caption.
TEST_F(MainWindowTest, EveryPanelShownAsASmallButtonNamesItselfInItsToolTip)
{
    app::TFormAppZR8 window;
    test::startWindow(window);
    QApplication::setActiveWindow(&window);
    window.AdvSplitter2DblClick(); // collapsed
    ASSERT_TRUE(window.navBar()->collapsed());
    QCoreApplication::processEvents();
    test::X11Input input;
    ASSERT_TRUE(input.ok());
    for (int i : {5, 6}) { // Cliparts and Calendars, the two whose initial is "C"
        SCOPED_TRACE(i);
        QToolButton *tab = window.navBar()->tabButton(i);
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(tab->isVisible());
        EXPECT_EQ(tab->toolTip(), window.navBar()->panel(i)->caption());
        QToolTip::hideText();
        input.moveTo(tab, tab->rect().center() - QPoint(3, 0));
        input.moveTo(tab, tab->rect().center());
        ZV_WAIT_TRUE(QToolTip::isVisible() && QToolTip::text() == window.navBar()->panel(i)->caption(), 10000);
    }
    QToolTip::hideText();
    window.close();
}

// The demo edition's panel pictures: one for each panel of the bar, in both sizes, each its
// own, and on the small buttons in place of the panels' initials.
TEST(LibraryBarPictures, TheDemoEditionGivesEveryPanelItsOwnPicture)
{
    app::NavBar bar;
    const char *captions[] = {"Files", "Themes", "Frames", "Masks", "Effects", "Cliparts", "Calendars", "Layouts", "Options"};
    for (int i = 0; i < 9; ++i)
        bar.addPanel(QStringLiteral("Panel%1").arg(i), QString::fromLatin1(captions[i]), i);
    QList<QImage> large(9), small(9);
    app::LoadImageListPngs(large, test::programDir(), QStringLiteral("IconRP32"));
    app::LoadImageListPngs(small, test::programDir(), QStringLiteral("IconRP16"));
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(captions[i]);
        EXPECT_EQ(large[i].size(), QSize(32, 32));
        EXPECT_EQ(small[i].size(), QSize(16, 16));
        for (int j = 0; j < i; ++j) {
            EXPECT_NE(large[i], large[j]) << captions[j];
            EXPECT_NE(small[i], small[j]) << captions[j];
        }
    }
    bar.setTabImages(large, small);
    bar.setSplitterPosition(4);
    bar.resize(240, 600);
    bar.show();
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(captions[i]);
        QToolButton *tab = bar.tabButton(i);
        ASSERT_NE(tab, nullptr);
        EXPECT_FALSE(tab->icon().isNull());
        EXPECT_EQ(tab->toolTip(), i < 4 ? QString() : QString::fromLatin1(captions[i])) << "large tabs show their caption";
        if (i >= 4)
            EXPECT_EQ(tab->toolButtonStyle(), Qt::ToolButtonIconOnly) << "the picture, not the initial";
    }
}

// At the bar's default width (a fresh data folder) every file button a panel shows reads whole:
// none is narrower than its caption needs or reaches out of the bar.
TEST_F(MainWindowTest, TheLibraryPanelsButtonsReadWholeAtTheBarsDefaultWidth)
{
    app::TFormAppZR8 window;
    test::startWindow(window);
    int checked = 0;
    for (int i = 0; i < window.navBar()->panelCount(); ++i) {
        window.navBar()->setActivePanelIndex(i);
        QCoreApplication::processEvents();
        for (library::TFrame_Files *frame : window.navBar()->panel(i)->findChildren<library::TFrame_Files *>()) {
            for (const char *name : {"aFileOpen", "aFileAdd", "aFileReplace", "aFileDelete", "aFileDownload"}) {
                auto *button = frame->findChild<QToolButton *>(QStringLiteral("btn") + QString::fromLatin1(name));
                ASSERT_NE(button, nullptr) << name;
                if (!button->isVisibleTo(frame))
                    continue;
                ++checked;
                EXPECT_GE(button->width(), button->sizeHint().width())
                    << frame->objectName().toStdString() << ": " << button->text().toStdString();
                EXPECT_TRUE(window.navBar()->rect().contains(QRect(button->mapTo(window.navBar(), QPoint(0, 0)), button->size())))
                    << frame->objectName().toStdString() << ": " << button->text().toStdString();
            }
        }
    }
    EXPECT_GE(checked, 8);
    window.close();
}
