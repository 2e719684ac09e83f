#include "document/ini_strings.h"
#include "document/lang_text.h"
#include "order/album_price.h"
#include "workspace/strip/thumb_bar_layout.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::ws;

namespace {

const ThumbBarMetrics kDefaults;

order::PriceList prices(std::initializer_list<int> counts)
{
    order::PriceList l;
    for (int c : counts)
        l.setLine(QString::number(c), "1.00");
    return l;
}

} // namespace

TEST(thumbBarLayout, SizesFollowTheSpreadProportions)
{
    // A top strip 100 high: thumbnails 82 high, as wide as a 2:1 spread (aspect 2/3) allows.
    const ThumbSizes top = ComputeThumbSizes(100, 2.0f / 3.0f, false, kDefaults);
    EXPECT_EQ(top.ThumbHeight, 82);
    EXPECT_EQ(top.ThumbWidth, 164);   // 82 / (1 - aspect) - 82, truncated
    EXPECT_EQ(top.ThumbGap, 18);      // (164 + 4) * 10 / 100 + 2
    EXPECT_EQ(top.pitch(), 186);
    const ThumbSizes left = ComputeThumbSizes(100, 2.0f / 3.0f, true, kDefaults);
    EXPECT_EQ(left.ThumbWidth, 82);
    EXPECT_EQ(left.ThumbHeight, 40);  // 82 / aspect - 82 is just below 41
    EXPECT_EQ(left.ThumbGap, 6);
    EXPECT_EQ(left.pitch(), 50);
    const SelectionFrame f = SelectionFrameFor(100, 9, top, kDefaults);
    EXPECT_EQ(f.Left, 95);
    EXPECT_EQ(f.Top, 4);
    EXPECT_EQ(f.Width, 174);
    EXPECT_EQ(f.Height, 92);
}

TEST(thumbBarLayout, FirstPositionCentresOrKeepsTheCurrentUnderTheSelection)
{
    const ThumbSizes s = ComputeThumbSizes(100, 2.0f / 3.0f, false, kDefaults);   // pitch 186, gap 18
    // Three fit in 1000: centred.
    EXPECT_EQ(FirstPosition(3, 1000, s, 0, 0, 0), (1000 - (3 * 186 + 36)) / 2);
    EXPECT_FALSE(ScrollForwardArrowVisible(FirstPosition(3, 1000, s, 0, 0, 0), 3, 1000, s));
    // Ten do not: the current one (index 4) stays under the selection frame at 500.
    const int first = FirstPosition(10, 1000, s, 4, 500, 174);
    EXPECT_EQ(first, 500 + 174 / 2 - (164 + 4) / 2 - 4 * 186);
    // Never after one gap, never so far that the last one ends before the end.
    EXPECT_EQ(FirstPosition(10, 1000, s, 0, 900, 174), 18);
    EXPECT_EQ(FirstPosition(10, 1000, s, 9, 0, 174), 1000 - 10 * 186);
    EXPECT_TRUE(ScrollBackArrowVisible(first, s));
    EXPECT_TRUE(ScrollForwardArrowVisible(first, 10, 1000, s));
    EXPECT_FALSE(ScrollBackArrowVisible(18, s));

    EXPECT_EQ(ClampScrollTarget(first + 186, 10, 1000, s), first + 186);
    EXPECT_EQ(ClampScrollTarget(5000, 10, 1000, s), 18);
    EXPECT_EQ(ClampScrollTarget(-5000, 10, 1000, s), 1000 - 1860);

    const QList<int> steps = ScrollSteps(0, 120);
    ASSERT_EQ(steps.size(), 12);
    EXPECT_EQ(steps.first(), 10);
    EXPECT_EQ(steps[10], 110);
    EXPECT_EQ(steps.last(), 120);
    EXPECT_EQ(ScrollSteps(0, -7)[0], 0);   // truncated toward zero

    EXPECT_EQ(ScrollIntoViewTarget(-100, -20, 174, 1000), -80);
    EXPECT_EQ(ScrollIntoViewTarget(-100, 900, 174, 1000), -100 + 1000 - 900 - 174);
    EXPECT_FALSE(ScrollIntoViewTarget(-100, 10, 174, 1000).has_value());
}

TEST(thumbBarLayout, LabelsMovableSheetsAndTheMenu)
{
    doc::TIniStrings lang;
    lang.setText("22001=Cover\r\n");
    doc::setLanguageTable(lang);
    EXPECT_EQ(ThumbLabelText(0, true), "Cover");
    EXPECT_EQ(ThumbLabelText(2, true), "2");
    EXPECT_EQ(ThumbLabelText(0, false), "1");
    EXPECT_EQ(ThumbLabelText(2, false), "3");
    doc::setLanguageTable({});

    EXPECT_FALSE(ThumbMovable(0, "CC"));
    EXPECT_FALSE(ThumbMovable(1, "XR"));
    EXPECT_FALSE(ThumbMovable(9, "LX"));
    EXPECT_TRUE(ThumbMovable(3, "LR"));

    EXPECT_EQ(AddSheetPosition(5, "LX"), 5);
    EXPECT_EQ(AddSheetPosition(5, "LR"), 6);

    struct Case {
        const char *name;
        order::PriceList list;
        int count;
        bool cover;
        int pressed;
        const char *uklad;
        bool movable;
        bool add, ins, del;
    };
    const Case cases[] = {
        // A cover and 11 sheets: 11 pages between 10 and 12.
        {"middle", prices({10, 11, 12}), 12, true, 3, "LR", true, true, true, true},
        {"pressed cover", prices({10, 11, 12}), 12, true, 0, "CC", false, true, false, false},
        {"pressed right-only", prices({10, 11, 12}), 12, true, 1, "XR", false, true, false, false},
        {"at the top", prices({10, 11, 12}), 13, true, 3, "LR", true, false, false, true},
        {"at the bottom", prices({10, 11, 12}), 11, true, 3, "LR", true, true, true, false},
        {"no cover: the first may take an insert", prices({2, 3, 4}), 3, false, 0, "LR", true, true, true, true},
        {"one thumbnail", prices({0, 1, 2}), 1, false, 0, "LR", true, true, true, false},
        {"gap in the list", prices({10, 12}), 11, true, 3, "LR", true, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ThumbMenuState m = ThumbMenuEnabling(c.list, c.count, c.cover, c.pressed, c.uklad, c.movable);
        EXPECT_EQ(m.SheetAdd, c.add);
        EXPECT_EQ(m.SheetIns, c.ins);
        EXPECT_EQ(m.SheetDel, c.del);
    }
}

TEST(thumbBarLayout, SideChangeKeepsAMinimumThumbnail)
{
    // The thumbnails keep their size on the new side: choosing the side in force keeps the strip,
    // and a change to the left and back gives the top strip its size again.
    for (int strip : {80, 100, 131}) {
        SCOPED_TRACE(strip);
        const ThumbSizes top = ComputeThumbSizes(strip, 2.0f / 3.0f, false, kDefaults);
        EXPECT_EQ(SideChangeStripSize(top, 2.0f / 3.0f, false, kDefaults), strip);
        const int left = SideChangeStripSize(top, 2.0f / 3.0f, true, kDefaults);
        const ThumbSizes onLeft = ComputeThumbSizes(left, 2.0f / 3.0f, true, kDefaults);
        EXPECT_NEAR(onLeft.ThumbWidth, top.ThumbWidth, 1);
        EXPECT_EQ(SideChangeStripSize(onLeft, 2.0f / 3.0f, true, kDefaults), left);
        EXPECT_EQ(SideChangeStripSize(onLeft, 2.0f / 3.0f, false, kDefaults), strip);
    }
    // A strip too thin for the minimum thumbnail gets the minimum.
    const ThumbSizes thin = ComputeThumbSizes(30, 0.5f, false, kDefaults);
    EXPECT_EQ(ComputeThumbSizes(SideChangeStripSize(thin, 0.5f, false, kDefaults), 0.5f, false, kDefaults)
                  .ThumbHeight,
              kMinThumbAcross);
}

TEST(thumbBarLayout, ADraggedThumbnailDisplacesOneMovableNeighbour)
{
    const ThumbSizes s = ComputeThumbSizes(100, 2.0f / 3.0f, false, kDefaults);   // size 164, pitch 186
    const QList<bool> movable{false, true, true, true};
    // Thumbnail 1 dragged 200 pixels right: thumbnail 2 takes its slot.
    auto d = DragStep({20, 206 + 200, 392, 578}, movable, 1, 20, s);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->Index, 2);
    EXPECT_EQ(d->Position, 206);
    // A small move displaces nothing.
    EXPECT_FALSE(DragStep({20, 206 + 30, 392, 578}, movable, 1, 20, s).has_value());
    // Dragged left over the cover: the cover is never displaced.
    EXPECT_FALSE(DragStep({20, 206 - 190, 392, 578}, movable, 1, 20, s).has_value());
    // Thumbnail 3 dragged left over 2: 2 moves one slot on.
    d = DragStep({20, 206, 392, 578 - 190}, movable, 3, 20, s);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->Index, 2);
    EXPECT_EQ(d->Position, 578);
}
