// The library grid's plain model: placement, reflow, captions, the menu rule, mask letters and
// the listing of a folder under a mask.

#include "tests/support/test_env.h"
#include "workspace/library/file_grid.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace zv;
using namespace zv::library;

namespace {

// The number in each name equals its index, so a caption read back after a reflow shows at once
// which position it came from.
QStringList names(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("p%1.jpg").arg(i);
    return out;
}

// A failed ASSERT_TRUE here returns from touch only, and the calling test goes on. The file holds
// one byte by default, so tests built on it depend on names and not on picture contents.
void touch(const QString &path, const QByteArray &bytes = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(FileGrid, SevenFilesInThreeColumnsReflowKeepingTheSelectedFile)
{
    FileGrid g(QStringLiteral("FOTKA"));
    g.setFolder(QStringLiteral("/pics/"));
    g.load(names(7), 3);
    EXPECT_EQ(g.rows(), 3);
    // indexOf takes column, then row, and counts along the rows: (0, 2) in three columns is 2 * 3
    // + 0 = 6. Indexes 7 and 8 complete the third row but hold no file.
    EXPECT_EQ(g.captionAt(g.indexOf(0, 2)), u"p6.jpg");
    EXPECT_TRUE(g.captionAt(g.indexOf(1, 2)).isEmpty());
    EXPECT_TRUE(g.captionAt(g.indexOf(2, 2)).isEmpty());
    EXPECT_FALSE(g.select(g.indexOf(2, 2))) << "an empty cell cannot be selected";
    ASSERT_TRUE(g.select(g.indexOf(2, 1)));
    EXPECT_EQ(g.SelectedFileName(), u"/pics/p5.jpg");

    // The selection is kept as a file index, and only its cell changes: index 5 is (2, 1) in three
    // columns and (5 % 2, 5 / 2) = (1, 2) in two. Seven files need four rows of two.
    g.reflow(2);
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.cellOf(g.selectedIndex()), QPoint(1, 2));
    EXPECT_EQ(g.SelectedFileName(), u"/pics/p5.jpg");

    g.reflow(3);
    EXPECT_EQ(g.rows(), 3);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(g.captionAt(i), QStringLiteral("p%1.jpg").arg(i));
    EXPECT_EQ(g.cellOf(g.selectedIndex()), QPoint(2, 1));
}

TEST(FileGrid, AppendAndRemoveKeepTheGridWithoutHoles)
{
    FileGrid g(QStringLiteral("RAMKA"));
    g.load({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")}, 2);
    // AppendFile returns the index of the new file and also selects it; four files fill two rows
    // of two.
    EXPECT_EQ(g.AppendFile(QStringLiteral("d.frame")), 3);
    EXPECT_EQ(g.selectedIndex(), 3);
    EXPECT_EQ(g.rows(), 2);

    // Removing the selected last file selects the new last one.
    g.RemoveCell(3);
    EXPECT_EQ(g.selectedIndex(), 2);
    // Removing one in the middle moves the later files back.
    g.select(0);
    g.RemoveCell(0);
    // The selection stays at index 0, which now means "b". The captions have no extension because
    // the kind is RAMKA.
    EXPECT_EQ(g.captionAt(0), u"b");
    EXPECT_EQ(g.captionAt(1), u"c");
    EXPECT_EQ(g.rows(), 1);
    EXPECT_EQ(g.selectedIndex(), 0);
    // Removal goes from the back, so index 0 still names the remaining file. An emptied grid
    // reports -1 as its last index and is hidden, yet still counts one row.
    g.RemoveCell(1);
    g.RemoveCell(0);
    EXPECT_FALSE(g.visible());
    EXPECT_EQ(g.LastFileIndex(), -1);
    EXPECT_EQ(g.rows(), 1);
}

TEST(FileGrid, CaptionsByKind)
{
    // A FOTKA caption is the full file name, dots included. The other kinds tried here are cut at
    // the first dot, so "Photos3.ID66.layout" gives "Photos3", and a name without a dot is kept
    // whole.
    EXPECT_EQ(CellCaption(QStringLiteral("FOTKA"), QStringLiteral("IMG.01.jpg")), u"IMG.01.jpg");
    EXPECT_EQ(CellCaption(QStringLiteral("RAMKA"), QStringLiteral("Gold.frame")), u"Gold");
    EXPECT_EQ(CellCaption(QStringLiteral("UKLAD"), QStringLiteral("Photos3.ID66.layout")), u"Photos3");
    EXPECT_EQ(CellCaption(QStringLiteral("MOTYW"), QStringLiteral("NoDot")), u"NoDot");
}

TEST(FileGrid, UsedPhotoMarksCompareWholePathsExactly)
{
    FileGrid g(QStringLiteral("FOTKA"));
    g.setFolder(QStringLiteral("/home/u/Pics/"));
    g.load({QStringLiteral("a.jpg"), QStringLiteral("B.jpg")}, 2);
    // The second path differs from the loaded B.jpg only in letter case and must not mark it.
    // Index 2 is past the last file and counts as unused.
    g.setUsedPhotos({QStringLiteral("/home/u/Pics/a.jpg"), QStringLiteral("/home/u/Pics/b.jpg")});
    EXPECT_TRUE(g.isUsed(0));
    EXPECT_FALSE(g.isUsed(1)) << "B.jpg and b.jpg are two files on Linux";
    EXPECT_FALSE(g.isUsed(2));
}

TEST(FileGrid, ShowPhotoOnlyForPicturesAndCalendars)
{
    const QString dir = test::newTempFolder(QStringLiteral("showphoto"));
    const struct {
        const char *name;
        bool shown;
    } rows[] = {
        {"a.JPG", true},   {"b.jpeg", true},  {"c.png", true},     {"d.gif", true},   {"e.tif", true},
        {"f.tiff", true},  {"g.bmp", true},   {"h.Calendar", true}, {"i.frame", false}, {"j.shadow", false},
        {"k.bgcolor", false}, {"l.layout", false}, {"m.scenar", false}, {"noext", false}, {"n.pn", false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // The file must exist for the answer to be true, as the missing.jpg check below shows. Its
        // content is a single byte, so the extension decides and not a decoded picture; "n.pn"
        // shows that part of a known extension is not enough.
        touch(dir + QString::fromLatin1(r.name));
        EXPECT_EQ(ShowPhotoAllowed(dir + QString::fromLatin1(r.name)), r.shown);
    }
    EXPECT_FALSE(ShowPhotoAllowed(dir + QStringLiteral("missing.jpg")));
    EXPECT_FALSE(ShowPhotoAllowed(dir));
}

TEST(FileGrid, LayoutMaskLetterAndColumnCount)
{
    EXPECT_FALSE(LayoutEditableForMask(QStringLiteral("*.SD66.layout")));
    EXPECT_FALSE(LayoutEditableForMask(QStringLiteral("*.OS50.layout")));
    EXPECT_TRUE(LayoutEditableForMask(QStringLiteral("*.ID66.layout")));
    EXPECT_TRUE(LayoutEditableForMask(QStringLiteral("*.CD66.layout")));
    // The counts fit (first - second) / third, rounded down and at least 1: 217 / 100 gives 2, 33
    // / 100 gives 0 and is raised to 1, and 400 / 100 gives exactly 4.
    EXPECT_EQ(FitColumnCount(234, 17, 100), 2);
    EXPECT_EQ(FitColumnCount(50, 17, 100), 1);
    EXPECT_EQ(FitColumnCount(417, 17, 100), 4);
}

TEST(FileGrid, ListsAFolderUnderTheMaskIgnoringCase)
{
    const QString dir = test::newTempFolder(QStringLiteral("listing"));
    for (const char *n : {"b.JPG", "A.png", "c.jpeg", "skip.txt", "Gold.frame", "a2.PNG"})
        touch(dir + QString::fromLatin1(n));
    // A folder whose name matches the mask must not appear among the files.
    QDir(dir).mkdir(QStringLiteral("folder.jpg"));
    // The mask has a space before one pattern and an empty part after the last semicolon; both are
    // tolerated. The order ignores letter case, so a2.PNG comes before b.JPG.
    EXPECT_EQ(listFolderFiles(dir, QStringLiteral("*.jpeg;*.jpg; *.png ;")),
              (QStringList{QStringLiteral("A.png"), QStringLiteral("a2.PNG"), QStringLiteral("b.JPG"),
                           QStringLiteral("c.jpeg")}));
    EXPECT_EQ(listFolderFiles(dir, QStringLiteral("*.png;*.frame;*.PNG")),
              (QStringList{QStringLiteral("A.png"), QStringLiteral("a2.PNG"), QStringLiteral("Gold.frame")}))
        << "a file matched by two patterns is listed once";
    EXPECT_TRUE(listFolderFiles(dir, QStringLiteral("*.layoutNULL")).isEmpty());
    EXPECT_TRUE(listFolderFiles(dir + QStringLiteral("gone/"), QStringLiteral("*.png")).isEmpty());
    // An empty path must give an empty list; QDir by itself would take it as the current
    // directory.
    EXPECT_TRUE(listFolderFiles(QString(), QStringLiteral("*.png")).isEmpty());
}
