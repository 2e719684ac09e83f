// A library panel on a temporary library folder, shown under Xvfb: filling, thumbnails off the
// event loop, a damaged picture, reflow, captions, mask letters, a folder removed under it,
// settings, the drag's MIME data and the used-photo marks.

#include "document/drag_objects.h"
#include "document/settings_file.h"
#include "tests/workspace/library/library_fixture.h"
#include "workspace/library/frame_files.h"
#include "workspace/library/mouse_drag.h"
#include "workspace/library/thumbnail_loader.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QListView>
#include <QMimeData>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

using namespace zv;
using namespace zv::library;

namespace {

// Holds a frame in a real window and records in ownerCalls the paths the frame reports. The window
// is the frame's parent and deletes it, so frame must not be deleted separately.
struct Panel {
    QWidget window;
    TFrame_Files *frame = nullptr;
    QStringList ownerCalls;
    Panel()
    {
        window.resize(260, 700);
        frame = new TFrame_Files(&window);
        frame->setGeometry(0, 0, 260, 700);
        window.show();
        // Tests read cell rectangles and send mouse events to them, which needs a window that is
        // really on the screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The order matters: the tree path has to be loaded and the callback installed before
    // SetupFilesFrame, because that call fills the tree, selects the start folder and makes the
    // first report.
    void setUp(const QString &kind, const QString &root, const QString &mask, const QString &treePath = {})
    {
        if (!treePath.isEmpty()) {
            // The start folder can only be given through the settings, so a small ini file carries
            // it. The last argument of LoadSettings makes the frame take over TreePath; with false
            // the key is ignored.
            doc::SettingsFile s(test::newTempFolder(QStringLiteral("ini")) + QStringLiteral("s.ini"));
            s.writeString(QStringLiteral("RPanelFiles"), QStringLiteral("TreePath"), treePath);
            frame->LoadSettings(QStringLiteral("RPanelFiles"), s, true);
        }
        frame->SetOwnerCallbacks([this](const QString &p) { ownerCalls << p; }, nullptr, 0);
        frame->SetupFilesFrame(&window, &window, kind, root, mask);
    }
};

// The extensions are in lower case only; names such as A_sun.JPG still match because the listing
// ignores letter case.
const QString kPhotoMask = QStringLiteral("*.jpeg;*.jpg;*.png;*.gif;*.tiff;*.tif;*.bmp");

} // namespace

TEST(FramePanel, FillsTheGridAndMakesThumbnailsOffTheEventLoop)
{
    test::LibraryFolder lib(QStringLiteral("panel_fill"));
    Panel p;
    // The tree path "Summer;" replaces the default choice of the first folder, which would be
    // Empty and hold no pictures.
    p.setUp(QStringLiteral("FOTKA"), lib.root, kPhotoMask, QStringLiteral("Summer;"));
    TFrame_Files &f = *p.frame;
    EXPECT_EQ(f.currentFolder(), lib.summer());
    EXPECT_EQ(f.treePath(), u"Summer;");
    ASSERT_EQ(f.grid().fileCount(), 4);
    EXPECT_EQ(f.grid().captionAt(0), u"A_sun.JPG") << "sorted ignoring letter case";
    EXPECT_EQ(f.grid().captionAt(3), u"d_broken.jpg");
    EXPECT_TRUE(f.gridView()->isVisibleTo(&p.window));
    EXPECT_EQ(p.ownerCalls.last(), lib.summer() + QStringLiteral("A_sun.JPG")) << "the first file after a load";
    EXPECT_EQ(f.gridView()->model()->rowCount(), 4);

    // Thumbnails are made after setUp has returned, so the cells must not be checked for pictures
    // before the loader is idle. The wait is bounded, and running out of time fails the test.
    ASSERT_TRUE(f.loader().waitIdle(20000));
    const GridCell *sun = f.grid().cell(0);
    ASSERT_FALSE(sun->thumbnail.isNull());
    EXPECT_EQ(sun->thumbnail.size(), QSize(TFrame_Files::kCanvasWidth, TFrame_Files::kCanvasHeight));
    // 480 x 640 scaled to 120 x 160, drawn 8 pixels narrower in the middle.
    EXPECT_EQ(sun->metadata, u"File=A_sun.JPG\nRect=40;0;112;160");
    const GridCell *broken = f.grid().cell(3);
    // A failure shows only in thumbnailFailed. The thumbnail is filled in either case, so a null
    // check tells whether a cell has been handled and not whether its picture could be read.
    EXPECT_TRUE(broken->thumbnailFailed);
    EXPECT_FALSE(broken->thumbnail.isNull()) << "the error picture stands in";
    EXPECT_FALSE(f.grid().cell(2)->thumbnailFailed);
    // The model has one row per file whatever the number of columns on screen, so row 0 is file 0.
    EXPECT_TRUE(f.gridView()->model()->index(0, 0).data(Qt::DecorationRole).isValid());
}

TEST(FramePanel, CaptionsMasksAndTheLayoutLetter)
{
    test::LibraryFolder lib(QStringLiteral("panel_kinds"));
    test::writeBytes(lib.root + QStringLiteral("Gold.frame"), "frame");
    test::writeBytes(lib.root + QStringLiteral("Photos3.ID66.layout"), "<layout/>");
    test::writeBytes(lib.root + QStringLiteral("Cover.SD66.layout"), "<layout/>");
    test::writePicture(lib.root + QStringLiteral("Silver.PNG"), QSize(50, 50), Qt::gray, "PNG");
    {
        // The block ends the first panel before the second one is set up on the same library.
        Panel p;
        // A library tree's first folder is selected; this one selects the root's own files by path.
        p.setUp(QStringLiteral("RAMKA"), lib.root, QStringLiteral("*.png;*.frame"));
        // Gold.frame and Silver.PNG match the mask but lie in the root, which has no node of its
        // own. The first node, Empty, is loaded instead, and the owner receives an empty path.
        EXPECT_EQ(p.frame->currentFolder(), lib.root + QStringLiteral("Empty/"));
        EXPECT_FALSE(p.frame->gridView()->isVisibleTo(&p.window)) << "a folder without matching files hides the grid";
        EXPECT_TRUE(p.ownerCalls.last().isEmpty()) << "the grid was emptied";
    }
    Panel p;
    // This mask matches none of the layouts, so the grid stays empty whichever folder is selected.
    p.setUp(QStringLiteral("UKLAD"), lib.root + QStringLiteral("Winter/"), QStringLiteral("*.layoutNULL"));
    EXPECT_EQ(p.frame->grid().fileCount(), 0);
    // The layouts of the sheet live in the root of this library: point the frame there.
    p.frame->StopFilesFrame();
    QDir(lib.root + QStringLiteral("Winter")).mkpath(QStringLiteral("Sheets"));
    for (const char *n : {"Photos3.ID66.layout", "Cover.SD66.layout", "Photos1.ID66.layout"})
        test::writeBytes(lib.root + QStringLiteral("Winter/Sheets/") + QString::fromLatin1(n), "<layout/>");
    // Setting up again fills the tree anew, which is how the Sheets folder made in the meantime
    // gets a node.
    p.setUp(QStringLiteral("UKLAD"), lib.root + QStringLiteral("Winter/"), QStringLiteral("*.layoutNULL"));
    // SetFileMask does two things: it takes layoutEditable from the mask letter, and it lists the
    // files again under the new mask.
    p.frame->SetFileMask(QStringLiteral("*.SD66.layout"));
    EXPECT_FALSE(p.frame->layoutEditable());
    EXPECT_EQ(p.frame->grid().fileCount(), 0) << "Deep comes first and holds no layout";
    // Deep sorts before Sheets, so Sheets is node 1. Changing the current item is enough to load
    // its folder.
    p.frame->treeView()->setCurrentItem(p.frame->treeView()->topLevelItem(1));
    EXPECT_EQ(p.frame->currentFolder(), lib.root + QStringLiteral("Winter/Sheets/"));
    ASSERT_EQ(p.frame->grid().fileCount(), 1);
    EXPECT_EQ(p.frame->grid().captionAt(0), u"Cover");
    p.frame->SetFileMask(QStringLiteral("*.ID66.layout"));
    EXPECT_TRUE(p.frame->layoutEditable());
    // The new mask applies to the folder that is already selected: Cover.SD66.layout drops out and
    // the two ID66 layouts come in, Photos1 before Photos3.
    EXPECT_EQ(p.frame->grid().fileCount(), 2);
    EXPECT_EQ(p.frame->grid().captionAt(0), u"Photos1");
    // "Show photo" is never offered for a layout.
    p.frame->updateGridMenu();
    EXPECT_FALSE(p.frame->showPhotoAction()->isVisible());
}

TEST(FramePanel, ReflowKeepsTheSelectionAndAFolderRemovedUnderItEmptiesTheGrid)
{
    test::LibraryFolder lib(QStringLiteral("panel_reflow"));
    // The three new files sort after the four of the fixture, so e0, e1 and e2 take indexes 4, 5
    // and 6. That makes index 5 the file e1.jpg checked below.
    for (int i = 0; i < 3; ++i)
        test::writePicture(lib.summer() + QStringLiteral("e%1.jpg").arg(i), QSize(64, 48), Qt::red);
    Panel p;
    p.setUp(QStringLiteral("FOTKA"), lib.root, kPhotoMask, QStringLiteral("Summer;"));
    TFrame_Files &f = *p.frame;
    ASSERT_EQ(f.grid().fileCount(), 7);
    f.sizeSlider()->setValue(60);
    // The size and then the columns are applied by direct calls, so the result can be read at once
    // without running the event loop. The size goes first because the number of columns follows
    // from the cell width.
    f.applySizeNow();
    f.applyColumnsNow();
    const int wide = f.grid().columns();
    EXPECT_GE(wide, 3);
    f.SelectIndex(5);
    f.sizeSlider()->setValue(120);
    f.applySizeNow();
    f.applyColumnsNow();
    // The panel is 260 pixels wide, so at most two cells of 120 fit, against three or more at 60.
    EXPECT_LT(f.grid().columns(), wide);
    EXPECT_EQ(f.grid().selectedIndex(), 5);
    // Model and view each keep a position, and both must still point at file 5 after the reflow.
    EXPECT_EQ(f.gridView()->currentIndex().row(), 5);
    EXPECT_EQ(f.grid().SelectedFileName(), lib.summer() + QStringLiteral("e1.jpg"));

    // The loader reads the files in the background; waiting here keeps the removal below from
    // pulling pictures away while it works.
    ASSERT_TRUE(f.loader().waitIdle(20000));
    ASSERT_TRUE(QDir(lib.summer()).removeRecursively());
    QTreeWidgetItem *summer = f.treeView()->currentItem();
    // Removing the folder on disk does not by itself reload the panel. Qt reports a change of the
    // current item only when it really changes, so the test goes to another node and back to make
    // the frame list the vanished folder.
    f.treeView()->setCurrentItem(f.treeView()->topLevelItem(0));
    f.treeView()->setCurrentItem(summer);
    EXPECT_EQ(f.grid().fileCount(), 0);
    EXPECT_FALSE(f.gridView()->isVisibleTo(&p.window));
}

TEST(FramePanel, SettingsKeysRoundTrip)
{
    const QString ini = test::newTempFolder(QStringLiteral("panel_ini")) + QStringLiteral("z.ini");
    {
        // The writer goes out of scope before the file is opened again, so the values below come
        // from a fresh object and not from the one that wrote them.
        doc::SettingsFile s(ini);
        s.writeString(QStringLiteral("RPanelThemes"), QStringLiteral("TreePath"), QStringLiteral("A;B;"));
        s.writeInteger(QStringLiteral("RPanelThemes"), QStringLiteral("TreeViewHeight"), 180);
        s.writeInteger(QStringLiteral("RPanelThemes"), QStringLiteral("ThumbSize"), 140);
    }
    doc::SettingsFile s(ini);
    TFrame_Files f;
    // The last argument is false, as for a panel that does not keep its tree path: "A;B;" is in
    // the file and must still be ignored, while the two numbers are taken over.
    f.LoadSettings(QStringLiteral("RPanelThemes"), s, false);
    EXPECT_TRUE(f.treePath().isEmpty()) << "only the photos panel keeps its tree path";
    EXPECT_EQ(f.thumbSize(), 140);
    EXPECT_EQ(f.treeViewHeight(), 180);
    // Saving goes to a different section, so the keys found there can only come from this call.
    // The flag works here as it does on loading: with false no TreePath key is written at all.
    f.SaveSettings(QStringLiteral("RPanelMasks"), s, false);
    doc::SettingsFile back(ini);
    EXPECT_FALSE(back.keyExists(QStringLiteral("RPanelMasks"), QStringLiteral("TreePath")));
    EXPECT_EQ(back.readInteger(QStringLiteral("RPanelMasks"), QStringLiteral("ThumbSize"), 0), 140);
    EXPECT_EQ(back.readInteger(QStringLiteral("RPanelMasks"), QStringLiteral("TreeViewHeight"), 0), 180);

    TFrame_Files fresh;
    doc::SettingsFile none(ini + QStringLiteral(".missing"));
    // With no file to read, the defaults remain even though the tree path is asked for.
    fresh.LoadSettings(QStringLiteral("RPanelFiles"), none, true);
    EXPECT_EQ(fresh.treeViewHeight(), 150);
    // The default size lets two thumbnails fit beside the scroll bar. With a bar of 17 pixels it
    // is (234 - 17) / 2 = 108; the test asks the style for the width because it varies.
    EXPECT_EQ(fresh.thumbSize(), (234 - fresh.style()->pixelMetric(QStyle::PM_ScrollBarExtent)) / 2);
}

TEST(FramePanel, DragPastTheDistanceCarriesKindAndPath)
{
    test::LibraryFolder lib(QStringLiteral("panel_drag"));
    Panel p;
    p.setUp(QStringLiteral("FOTKA"), lib.root, kPhotoMask, QStringLiteral("Summer;"));
    TFrame_Files &f = *p.frame;
    ASSERT_TRUE(f.loader().waitIdle(20000));
    QByteArray carried;
    bool pixmap = false;
    int drags = 0;
    // The hook takes the place of the real drag, which would run its own loop until a drop. It
    // copies what the test needs while the QDrag is at hand and answers as if the target had
    // accepted a copy.
    TMouseDragAndDrop::setExecHook([&](QDrag &d) {
        ++drags;
        carried = d.mimeData()->data(QString::fromLatin1(doc::kDragMimeType));
        pixmap = !d.pixmap().isNull();
        return Qt::CopyAction;
    });
    // An item view receives its mouse events through the viewport, so they are sent there and the
    // positions are in viewport coordinates.
    QWidget *vp = f.gridView()->viewport();
    const QPoint start = f.gridView()->visualRect(f.gridView()->model()->index(1, 0)).center();
    const int t = QApplication::startDragDistance();
    QTest::mousePress(vp, Qt::LeftButton, {}, start);
    ASSERT_EQ(f.grid().selectedIndex(), 1);
    // A move event has no button of its own; the left button appears only in the set of held
    // buttons. This one lies exactly t pixels from the press, which is still too near: a drag
    // needs more than the distance.
    QMouseEvent small(QEvent::MouseMove, QPointF(start + QPoint(t, 0)), vp->mapToGlobal(QPointF(start + QPoint(t, 0))),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &small);
    EXPECT_EQ(drags, 0) << "no drag within the distance";
    // One pixel further, t + 1 from the press point and on the other axis, starts the drag.
    QMouseEvent far(QEvent::MouseMove, QPointF(start + QPoint(0, t + 1)), vp->mapToGlobal(QPointF(start + QPoint(0, t + 1))),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &far);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, start);
    ASSERT_EQ(drags, 1);
    // Moving into another cell with the button held neither moves the selection nor drags it.
    const QPoint other = f.gridView()->visualRect(f.gridView()->model()->index(2, 0)).center();
    QTest::mousePress(vp, Qt::LeftButton, {}, start);
    // The pointer is now over another cell when the move arrives. An item view would normally
    // carry the selection along with the held button; here the file under the press has to stay
    // selected, and the count stays at the one drag from before.
    QMouseEvent across(QEvent::MouseMove, QPointF(other), vp->mapToGlobal(QPointF(other)), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(vp, &across);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, other);
    EXPECT_EQ(f.grid().selectedIndex(), 1);
    EXPECT_EQ(f.gridView()->currentIndex().row(), 1);
    EXPECT_EQ(f.gridView()->selectionModel()->selectedIndexes(), QModelIndexList{f.gridView()->model()->index(1, 0)})
        << "the view shows the selection where the press was";
    EXPECT_EQ(drags, 1);
    // The hook holds references to local variables of this test, so it must be removed before they
    // go out of scope.
    TMouseDragAndDrop::setExecHook(nullptr);
    EXPECT_TRUE(pixmap);
    // Reading the bytes back with the document's own parser checks that both sides agree on the
    // format.
    const auto parsed = doc::ParseDragMimeText(carried);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Kind, u"FOTKA");
    // The file carried is the one at index 1, where the press was, as a full path.
    EXPECT_EQ(parsed->Files, QStringList{lib.summer() + QStringLiteral("b_beach.jpg")});
}

TEST(FramePanel, UsedPhotoMarksFollowTheAlbumsList)
{
    test::LibraryFolder lib(QStringLiteral("panel_used"));
    Panel p;
    QStringList used{lib.summer() + QStringLiteral("c_sea.png")};
    // The frame asks this function for the list instead of being given one. It is installed before
    // setUp, so the first load already has its marks.
    p.frame->setUsedPhotoSource([&] { return used; });
    p.setUp(QStringLiteral("FOTKA"), lib.root, kPhotoMask, QStringLiteral("Summer;"));
    QAbstractItemModel *m = p.frame->gridView()->model();
    EXPECT_TRUE(m->index(2, 0).data(FileGridModel::UsedRole).toBool());
    EXPECT_FALSE(m->index(0, 0).data(FileGridModel::UsedRole).toBool());
    used = {lib.summer() + QStringLiteral("A_sun.JPG")};
    // The source now names another file; this call makes the frame ask again and moves the mark
    // from row 2 to row 0 without loading the folder anew.
    p.frame->RefreshUsedPhotoMarks();
    EXPECT_FALSE(m->index(2, 0).data(FileGridModel::UsedRole).toBool());
    EXPECT_TRUE(m->index(0, 0).data(FileGridModel::UsedRole).toBool());
    p.frame->StopFilesFrame();
    EXPECT_FALSE(p.frame->isSetUp());
    EXPECT_EQ(p.frame->grid().fileCount(), 0);
    // Stopping also tells the owner, with an empty path, that no file is selected any more.
    EXPECT_TRUE(p.ownerCalls.last().isEmpty());
}

TEST(FramePanel, AThousandPhotosShowAtOnceAndFillLater)
{
    const QString root = test::newTempFolder(QStringLiteral("panel_many"));
    const QString dir = root + QStringLiteral("Many/");
    QDir().mkpath(dir);
    test::writePicture(dir + QStringLiteral("seed.jpg"), QSize(320, 240), Qt::darkGreen);
    // Copies of one encoded picture are made instead of a thousand new ones. Together with
    // seed.jpg the folder holds 1001 files.
    for (int i = 0; i < 1000; ++i)
        QFile::copy(dir + QStringLiteral("seed.jpg"), dir + QStringLiteral("p%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
    Panel p;
    p.setUp(QStringLiteral("FOTKA"), root, kPhotoMask, QStringLiteral("Many;"));
    EXPECT_EQ(p.frame->grid().fileCount(), 1001);
    // This has to be checked directly after setUp: a loader that is already idle would mean that
    // filling the grid had waited for the pictures.
    EXPECT_FALSE(p.frame->loader().idle()) << "the grid shows before its thumbnails";
    ASSERT_TRUE(p.frame->loader().waitIdle(120000));
    // ASSERT ends the test at the first cell without a thumbnail and prints its index, instead of
    // reporting up to 1001 failures.
    for (int i = 0; i < 1001; ++i)
        ASSERT_FALSE(p.frame->grid().cell(i)->thumbnail.isNull()) << i;
}

TEST(FramePanelScenarios, TreeKeepsOnlyFoldersWithScenariosAndNothingDrags)
{
    const QString root = test::newTempFolder(QStringLiteral("panel_scenar"));
    // Wedding holds no scenario itself and is kept for the one in Classic; Nothing has only a text
    // file further down and must disappear with its sub-folder.
    for (const char *sub : {"Wedding/Classic", "Wedding/Empty", "Travel", "Nothing/Deeper"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    test::writeBytes(root + QStringLiteral("Wedding/Classic/Church.PB30.scenar"), "[Scenario]");
    test::writeBytes(root + QStringLiteral("Travel/Trip.PB30.scenar"), "[Scenario]");
    test::writeBytes(root + QStringLiteral("Travel/Other.PB20.scenar"), "[Scenario]");
    test::writeBytes(root + QStringLiteral("Nothing/Deeper/readme.txt"), "x");
    QWidget window;
    window.resize(260, 700);
    auto *frame = new TFrame_Files(&window);
    frame->setGeometry(0, 0, 260, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QStringList shown;
    frame->SetOwnerCallbacks([&](const QString &p) { shown << p; }, nullptr, 0);
    // Panel::setUp passes the window for both of the first two arguments; here the second is null,
    // so the frame is set up directly.
    frame->SetupFilesFrame(&window, nullptr, QStringLiteral("SCENAR"), root, QStringLiteral("*.PB30.scenar"));
    QTreeWidget *tree = frame->treeView();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), u"Travel");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), u"Wedding");
    ASSERT_EQ(tree->topLevelItem(1)->childCount(), 1) << "Wedding/Empty holds no scenario";
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), u"Classic");
    EXPECT_EQ(frame->currentFolder(), root + QStringLiteral("Travel/"));
    // Travel holds two scenarios, but only Trip.PB30.scenar matches the mask.
    ASSERT_EQ(frame->grid().fileCount(), 1);
    // A scenario is the user's choice: a load selects none and reports none.
    EXPECT_EQ(frame->grid().selectedIndex(), -1);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().isEmpty());
    // Only a click selects a scenario, and only then does the owner receive its path.
    QTest::mouseClick(frame->gridView()->viewport(), Qt::LeftButton, {},
                      frame->gridView()->visualRect(frame->gridView()->model()->index(0, 0)).center());
    EXPECT_EQ(shown.last(), root + QStringLiteral("Travel/Trip.PB30.scenar"));

    // Another product's model: a new mask refills and prunes the tree.
    frame->SetFileMask(QStringLiteral("*.PB20.scenar"));
    // Wedding has PB30 scenarios only, so it loses its node under the new mask. Travel is left,
    // and its other file is now the one shown.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(frame->grid().captionAt(0), u"Other");

    int drags = 0;
    TMouseDragAndDrop::setExecHook([&](QDrag &) {
        ++drags;
        return Qt::CopyAction;
    });
    QWidget *vp = frame->gridView()->viewport();
    const QPoint start = frame->gridView()->visualRect(frame->gridView()->model()->index(0, 0)).center();
    QTest::mousePress(vp, Qt::LeftButton, {}, start);
    // Thirty pixels is well beyond Qt's usual drag distance of ten, and the same kind of move
    // starts a drag for photos. The count of zero therefore comes from the SCENAR kind.
    QMouseEvent far(QEvent::MouseMove, QPointF(start + QPoint(0, 30)), vp->mapToGlobal(QPointF(start + QPoint(0, 30))),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &far);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, start);
    TMouseDragAndDrop::setExecHook(nullptr);
    EXPECT_EQ(drags, 0);
}
