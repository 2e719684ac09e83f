// The photos panel marks the photos the open album uses, and follows the album's operations.

#include "tests/app/operations_fixture.h"
#include "workspace/library/folder_tree.h"
#include "workspace/library/frame_files.h"

#include <QTreeWidget>

using namespace zv;
using test::OperationsTest;

TEST_F(OperationsTest, UsedPhotoMarksFollowTheAlbumsPhotos)
{
    const QString photo = writeJpeg("holiday.jpg", 600, 400, 0xFF3060C0);
    writeJpeg("other.jpg", 600, 400, 0xFF30C060);
    auto *photos = window->findChild<library::TFrame_Files *>("FPliki");
    ASSERT_NE(photos, nullptr);
    // The panel on the folder of the test's files (its tree rooted above them).
    QDir parent(files);
    parent.cdUp();
    photos->StopFilesFrame();
    photos->SetupFilesFrame(window.get(), nullptr, "FOTKA", parent.absolutePath() + u'/', "*.jpg");
    library::SysTreeView::SelectFolderPath(*photos->treeView(), QDir(files).dirName() + u';');
    ASSERT_EQ(photos->currentFolder(), files);
    ASSERT_EQ(photos->grid().fileCount(), 2);
    EXPECT_FALSE(photos->grid().isUsed(0));

    openFileAnswer = photo;
    ASSERT_TRUE(run("aAddPhoto"));
    EXPECT_TRUE(photos->grid().isUsed(0)) << "holiday.jpg is in the album now";
    EXPECT_FALSE(photos->grid().isUsed(1));

    album().CommitAlbum();
    window->CloseAlbum();
    EXPECT_FALSE(photos->grid().isUsed(0)) << "no album, no marks";
    window->OpenAlbum(path);
    EXPECT_TRUE(photos->grid().isUsed(0)) << "the photo was committed with the album";
}
