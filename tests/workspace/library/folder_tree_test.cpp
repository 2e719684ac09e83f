// The folder trees: the standard tree's nodes, trees of a library folder, hidden folders, links
// that would loop, caption paths and folders removed between two fills.

#include "tests/workspace/library/library_fixture.h"
#include "workspace/library/folder_tree.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTreeWidget>

using namespace zv;
using namespace zv::library;

namespace {

// A null parent stands for the top level of the tree. Captions come back in tree order, so
// comparing the lists checks the sorting as well as the content.
QStringList captions(QTreeWidgetItem *parent, QTreeWidget &tree)
{
    QStringList out;
    const int n = parent ? parent->childCount() : tree.topLevelItemCount();
    for (int i = 0; i < n; ++i)
        out << (parent ? parent->child(i) : tree.topLevelItem(i))->text(0);
    return out;
}

} // namespace

TEST(FolderTree, TreeOfALibraryFolderHidesDotFoldersAndFillsLazily)
{
    test::LibraryFolder lib(QStringLiteral("tree_lib"));
    QTreeWidget tree;
    SysTreeView::FillFolderTree(tree, lib.root);
    // The root folder itself gets no node; its sub-folders are the top level. That is why the
    // later indexes are 0 for Empty, 1 for Summer and 2 for Winter.
    EXPECT_EQ(captions(nullptr, tree), (QStringList{QStringLiteral("Empty"), QStringLiteral("Summer"), QStringLiteral("Winter")}));
    QTreeWidgetItem *winter = tree.topLevelItem(2);
    EXPECT_EQ(SysTreeView::FolderOfNode(winter), lib.root + QStringLiteral("Winter/"));
    ASSERT_EQ(winter->childCount(), 1);
    EXPECT_TRUE(winter->child(0)->text(0).isEmpty()) << "a placeholder until the node is expanded";
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 0) << "a folder without sub-folders has no expand button";
    // Expanding replaces the placeholder with the real sub-folders. Code that walks the children
    // of an unexpanded node would meet the empty caption instead of a folder.
    SysTreeView::ExpandFolderNode(winter);
    EXPECT_EQ(captions(winter, tree), QStringList{QStringLiteral("Deep")});
    // A node path joins the captions from the top level down and puts a semicolon after each one,
    // the last included. SelectFolderPath takes the same form.
    EXPECT_EQ(SysTreeView::NodePath(winter->child(0)), u"Winter;Deep;");

    QTreeWidget empty;
    SysTreeView::FillFolderTree(empty, lib.root + QStringLiteral("Empty/"));
    EXPECT_EQ(empty.topLevelItemCount(), 0);
    // A root that does not exist is treated like one without sub-folders: the tree stays empty.
    SysTreeView::FillFolderTree(empty, lib.root + QStringLiteral("missing/"));
    EXPECT_EQ(empty.topLevelItemCount(), 0);
}

TEST(FolderTree, LinksToFoldersAboveAreNotFollowed)
{
    test::LibraryFolder lib(QStringLiteral("tree_links"));
    // One link leads from Winter/Deep back to the root above it, the other from Winter to its
    // sibling Summer. Only the first closes a circle: following it would offer the whole tree
    // again below Deep, without end.
    ASSERT_TRUE(QFile::link(lib.root, lib.root + QStringLiteral("Winter/Deep/up")));
    ASSERT_TRUE(QFile::link(lib.root + QStringLiteral("Summer"), lib.root + QStringLiteral("Winter/ToSummer")));
    QTreeWidget tree;
    SysTreeView::FillFolderTree(tree, lib.root);
    QTreeWidgetItem *winter = tree.topLevelItem(2);
    SysTreeView::ExpandFolderNode(winter);
    EXPECT_EQ(captions(winter, tree), (QStringList{QStringLiteral("Deep"), QStringLiteral("ToSummer")}))
        << "a link to a folder elsewhere is a folder";
    QTreeWidgetItem *deep = winter->child(0);
    SysTreeView::ExpandFolderNode(deep);
    EXPECT_EQ(deep->childCount(), 0) << "the link back to the root would loop";
}

TEST(FolderTree, CaptionPathsSelectTheNearestRemainingFolder)
{
    test::LibraryFolder lib(QStringLiteral("tree_paths"));
    QTreeWidget tree;
    SysTreeView::FillFolderTree(tree, lib.root);
    // Only the top level has been filled at this point, so finding Deep means filling Winter on
    // the way down.
    SysTreeView::SelectFolderPath(tree, QStringLiteral("Winter;Deep;"));
    ASSERT_TRUE(tree.currentItem());
    EXPECT_EQ(SysTreeView::FolderOfNode(tree.currentItem()), lib.root + QStringLiteral("Winter/Deep/"));

    SysTreeView::SelectFolderPath(tree, QStringLiteral("Summer;"));
    EXPECT_EQ(tree.currentItem()->text(0), u"Summer") << "a second top-level folder";

    // The folder goes between two fills: its parent is selected, nothing breaks.
    ASSERT_TRUE(QDir(lib.root + QStringLiteral("Winter/Deep")).removeRecursively());
    // The refill reads the disk again, and Winter no longer has a child named Deep. The walk along
    // "Winter;Deep;" therefore stops at Winter, the last caption that matched.
    SysTreeView::FillFolderTree(tree, lib.root);
    SysTreeView::SelectFolderPath(tree, QStringLiteral("Winter;Deep;"));
    EXPECT_EQ(SysTreeView::NodePath(tree.currentItem()), u"Winter;");

    // When not even the first caption matches, the first top-level node is selected, so the tree
    // is not left without a current folder.
    SysTreeView::SelectFolderPath(tree, QStringLiteral("Nowhere;"));
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0));
    // Ignoring case would select Winter at index 2; with the exact comparison nothing matches and
    // the first node stays current.
    SysTreeView::SelectFolderPath(tree, QStringLiteral("winter;")) ;
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0)) << "captions compare with letter case";

    // A node whose folder vanished after the fill expands to nothing.
    QTreeWidgetItem *summer = tree.topLevelItem(1);
    ASSERT_TRUE(QDir(lib.summer()).removeRecursively());
    SysTreeView::ExpandFolderNode(summer);
    EXPECT_EQ(summer->childCount(), 0);
}

TEST(FolderTree, StandardTreeHoldsDocumentsHomeAndComputer)
{
    test::LibraryFolder lib(QStringLiteral("tree_std"));
    SysTreeView::Places places;
    // The override puts known folders in place of the machine's own, so the expected captions do
    // not depend on who runs the test.
    places.documents = lib.root;
    places.home = lib.root + QStringLiteral("Winter");
    places.volumes = {lib.summer()};
    SysTreeView::setPlacesOverride(&places);
    QTreeWidget tree;
    // An empty root asks for the standard tree: one Desktop node holding documents, home and
    // computer, in that order.
    SysTreeView::FillFolderTree(tree, QString());

    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *desktop = tree.topLevelItem(0);
    EXPECT_EQ(desktop->text(0), u"Desktop");
    EXPECT_TRUE(desktop->isExpanded());
    ASSERT_EQ(desktop->childCount(), 3);
    QTreeWidgetItem *docs = desktop->child(0);
    EXPECT_EQ(captions(docs, tree), (QStringList{QStringLiteral("Empty"), QStringLiteral("Summer"), QStringLiteral("Winter")}))
        << "the documents folder is filled at once";
    QTreeWidgetItem *home = desktop->child(1);
    // The home folder is Winter, whose sub-folder Deep calls for an expand button; the single
    // child is still the placeholder.
    ASSERT_EQ(home->childCount(), 1);
    EXPECT_TRUE(home->child(0)->text(0).isEmpty()) << "the home folder fills when expanded";
    QTreeWidgetItem *computer = desktop->child(2);
    EXPECT_EQ(computer->text(0), u"Computer");
    // Computer is a group and not a folder, so the result here is a caption. A caller must not
    // take what FolderOfNode returns for a path without checking.
    EXPECT_EQ(SysTreeView::FolderOfNode(computer), u"Computer") << "no folder: its caption";
    ASSERT_EQ(computer->childCount(), 1);
    // The path is read from the node and not written out, so the test does not fix how a volume is
    // captioned.
    const QString drivePath = SysTreeView::NodePath(computer->child(0));
    EXPECT_TRUE(drivePath.endsWith(u';'));

    // The path was taken as a string before this refill, and selecting it again must reach the
    // same volume through Desktop and Computer.
    SysTreeView::FillFolderTree(tree, QString());
    SysTreeView::SelectFolderPath(tree, drivePath);
    EXPECT_EQ(SysTreeView::NodePath(tree.currentItem()), drivePath);
    // The override is not tied to this tree, so it is cleared for the tests that run afterwards.
    SysTreeView::setPlacesOverride(nullptr);
}
