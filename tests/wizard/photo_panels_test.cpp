// The photo step's panels: adding without duplicates, click, Ctrl and Shift selection, the
// rubber band's sampling, moving a photo and the added marks, and where the panels sit.
#include "wizard/photo_selection.h"

#include <gtest/gtest.h>

using namespace zv::wizard;

namespace {

// Numbers start at 1, so panel n in the tests is /p/n.jpg and stands at index n - 1.
QStringList names(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("/p/%1.jpg").arg(i);
    return out;
}

} // namespace

TEST(PhotoPanels, AddingKeepsOnePanelAPathAndSelectsWhatCameIn)
{
    PhotoPanels panels;
    EXPECT_EQ(panels.addAll(names(3)), 3);
    // Dropping photos already there adds no panel; they become the selection.
    const QStringList again{QStringLiteral("/p/2.jpg"), QStringLiteral("/p/4.jpg")};
    // Counts only the new paths: /p/2.jpg is known and /p/4.jpg is not, so the result is 1. The
    // known one keeps its place in the list.
    EXPECT_EQ(panels.addAll(again), 1);
    EXPECT_EQ(panels.paths(), (QStringList{"/p/1.jpg", "/p/2.jpg", "/p/3.jpg", "/p/4.jpg"}));
    EXPECT_EQ(panels.selected(), again);
    EXPECT_EQ(panels.current(), QStringLiteral("/p/4.jpg"));
    // A refused duplicate still becomes the current panel, so false means "nothing added", not
    // "nothing changed".
    EXPECT_FALSE(panels.add(QStringLiteral("/p/1.jpg")));
    EXPECT_EQ(panels.current(), QStringLiteral("/p/1.jpg"));
    EXPECT_EQ(panels.count(), 4);
}

TEST(PhotoPanels, ClickCtrlAndShiftSelection)
{
    struct Click {
        int panel;
        bool ctrl, shift;
    };
    struct Case {
        const char *name;
        std::vector<Click> clicks;
        QStringList selected;
    } cases[] = {
        {"plain click takes one", {{2, false, false}, {5, false, false}}, {"/p/5.jpg"}},
        {"shift runs from the current to the clicked", {{3, false, false}, {6, false, true}},
         {"/p/3.jpg", "/p/4.jpg", "/p/5.jpg", "/p/6.jpg"}},
        {"shift runs backwards too", {{5, false, false}, {2, false, true}},
         {"/p/2.jpg", "/p/3.jpg", "/p/4.jpg", "/p/5.jpg"}},
        {"shift on the current panel takes it alone", {{4, false, false}, {4, false, true}}, {"/p/4.jpg"}},
        {"ctrl toggles one", {{1, false, false}, {3, true, false}, {1, true, false}}, {"/p/3.jpg"}},
        {"shift after ctrl runs from the last clicked", {{1, false, false}, {3, true, false}, {5, false, true}},
         {"/p/3.jpg", "/p/4.jpg", "/p/5.jpg"}},
    };
    // Fresh panels for every case, since selection and current panel carry over from click to
    // click. In the last case the clicks give 1, then 1 and 3, then 3 to 5: the shift range
    // replaces the selection and panel 1 drops out.
    for (const Case &c : cases) {
        PhotoPanels panels;
        panels.addAll(names(6));
        // Adding leaves a current panel behind, and shift ranges start from the current one.
        // Clearing it lets the listed clicks alone decide the result.
        panels.setCurrent({});
        for (const Click &k : c.clicks)
            panels.clickSelect(QStringLiteral("/p/%1.jpg").arg(k.panel), k.ctrl, k.shift);
        EXPECT_EQ(panels.selected(), c.selected) << c.name;
    }
}

TEST(PhotoPanels, SelectAllInvertAndDelete)
{
    PhotoPanels panels;
    panels.addAll(names(4));
    panels.setSelected({QStringLiteral("/p/2.jpg")});
    panels.invertSelection();
    EXPECT_EQ(panels.selected(), (QStringList{"/p/1.jpg", "/p/3.jpg", "/p/4.jpg"}));
    // Deleting the selection empties both the selection and the current path, so neither names a
    // panel that is gone. The one left unselected, /p/2.jpg, remains.
    panels.deleteSelected();
    EXPECT_EQ(panels.paths(), QStringList{"/p/2.jpg"});
    EXPECT_EQ(panels.selectedCount(), 0);
    EXPECT_TRUE(panels.current().isEmpty());
    panels.selectAll();
    EXPECT_EQ(panels.selectedCount(), 1);
    panels.deleteAll();
    EXPECT_EQ(panels.count(), 0);
    EXPECT_EQ(panels.selectedCount(), 0);
}

// The moved photo ends up at the index the target had before the move. Going forward that puts it
// after the target: 1 onto 4 gives 2, 3, 4, 1, 5. Going backward it lands before the target: 5
// onto 2 gives 5, 2, 3, 4, 1.
TEST(PhotoPanels, MovingTakesTheTargetsPlace)
{
    PhotoPanels panels;
    panels.addAll(names(5));
    panels.setCurrent(QStringLiteral("/p/1.jpg"));
    ASSERT_TRUE(panels.moveCurrentTo(QStringLiteral("/p/4.jpg")));
    EXPECT_EQ(panels.paths(), (QStringList{"/p/2.jpg", "/p/3.jpg", "/p/4.jpg", "/p/1.jpg", "/p/5.jpg"}));
    panels.setCurrent(QStringLiteral("/p/5.jpg"));
    ASSERT_TRUE(panels.moveCurrentTo(QStringLiteral("/p/2.jpg")));
    EXPECT_EQ(panels.paths(), (QStringList{"/p/5.jpg", "/p/2.jpg", "/p/3.jpg", "/p/4.jpg", "/p/1.jpg"}));
    EXPECT_FALSE(panels.moveCurrentTo(QStringLiteral("/p/5.jpg"))); // onto itself
    // An unknown target is refused, and so is a move when no panel is current, as checked next.
    EXPECT_FALSE(panels.moveCurrentTo(QStringLiteral("/p/9.jpg")));
    panels.setCurrent({});
    EXPECT_FALSE(panels.moveCurrentTo(QStringLiteral("/p/2.jpg")));
}

TEST(PhotoPanels, TheBandSelectsEveryPanelItTouchesAndKeepsTheCurrent)
{
    PhotoPanels panels;
    panels.addAll(names(12));
    panels.setCurrent(QStringLiteral("/p/1.jpg"));
    PhotoFlowGeometry g{100, 4 + 4 * 104, 4}; // four columns of 100 with gaps of 4
    // Turns a point into a path; a gap or the space after the last panel gives an empty string,
    // which must select nothing.
    auto at = [&](QPoint p) {
        const int i = g.indexAt(p, panels.count());
        return i < 0 ? QString() : panels.paths()[i];
    };
    // From inside panel 2 to just into panel 7 (second row, third column).
    panels.selectInBand(QRect(QPoint(150, 50), QPoint(215, 110)), 50, at);
    // Columns start at x 4, 108, 212 and 316, rows at y 4, 108 and 212. Steps of 50 from 150 reach
    // x 150 and 200, both in the second column; the third is hit only because the right edge, 215,
    // is sampled as well. The bottom edge at 110 brings in the second row likewise.
    EXPECT_EQ(panels.selected(), (QStringList{"/p/2.jpg", "/p/3.jpg", "/p/6.jpg", "/p/7.jpg"}));
    EXPECT_EQ(panels.current(), QStringLiteral("/p/1.jpg"));
    // A band thinner than the step still sees its right and bottom edges.
    panels.selectInBand(QRect(105, 10, 5, 5), 50, at);
    // The band covers x 105 to 109: its left edge lies in the gap and its right edge is inside
    // panel 2, which starts at 108.
    EXPECT_EQ(panels.selected(), QStringList{"/p/2.jpg"});
    // A band in the gaps and below the panels selects nothing.
    panels.selectInBand(QRect(0, 400, 400, 50), 50, at);
    // Three rows of panels end at y 311, so a band from 400 down meets none, and the earlier
    // selection is cleared.
    EXPECT_EQ(panels.selectedCount(), 0);
}

// The marks are a snapshot taken by refreshAddedMarks, so adding or deleting panels must be
// followed by a refresh before isAdded tells the new state.
TEST(PhotoPanels, AddedMarksFollowOnlyWhenRefreshed)
{
    PhotoPanels panels;
    panels.addAll(names(2));
    EXPECT_FALSE(panels.isAdded(QStringLiteral("/p/1.jpg")));
    panels.refreshAddedMarks();
    EXPECT_TRUE(panels.isAdded(QStringLiteral("/p/1.jpg")));
    panels.setSelected({QStringLiteral("/p/1.jpg")});
    panels.deleteSelected();
    panels.refreshAddedMarks();
    EXPECT_FALSE(panels.isAdded(QStringLiteral("/p/1.jpg")));
    EXPECT_TRUE(panels.isAdded(QStringLiteral("/p/2.jpg")));
}

TEST(PhotoFlowGeometry, TilesRowsAndHits)
{
    PhotoFlowGeometry g{100, 320, 4}; // 3 columns fit in 320
    EXPECT_EQ(g.columns(), 3);
    // Index 4 is the second column of the second row, and 4 + 104 = 108 in both directions.
    EXPECT_EQ(g.tileRect(4), QRect(108, 108, 100, 100));
    EXPECT_EQ(g.indexAt(QPoint(110, 110), 5), 4);
    EXPECT_EQ(g.indexAt(QPoint(106, 50), 5), -1); // the gap
    // This point lies where index 5 would be, but with five panels the last index is 4.
    EXPECT_EQ(g.indexAt(QPoint(220, 110), 5), -1); // past the last panel
    // Five panels in three columns take two rows, each of 100 plus a gap of 4, under the top gap.
    // With no panels the top gap alone remains.
    EXPECT_EQ(g.contentHeight(5), 4 + 2 * 104);
    EXPECT_EQ(g.contentHeight(0), 4);
    EXPECT_EQ((PhotoFlowGeometry{200, 50, 4}).columns(), 1); // narrower than a panel
}

// Too few parts or parts that are not numbers give a null rectangle, so callers can test isNull
// instead of handling an error.
TEST(PhotoPanels, TextToRectTakesFourIntegers)
{
    EXPECT_EQ(TextToRect(QStringLiteral("10;20;30;40")), QRect(10, 20, 30, 40));
    EXPECT_TRUE(TextToRect(QStringLiteral("10;20;30")).isNull());
    EXPECT_TRUE(TextToRect(QStringLiteral("a;b;c;d")).isNull());
}
