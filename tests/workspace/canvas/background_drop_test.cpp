/*
 * Checks the geometry of the panel on which a background is dropped, from plain numbers and
 * without a window: its size, the half of the sheet that a mouse position picks, and the places of
 * the highlight and the hint.
 */
#include "workspace/canvas/background_drop.h"

#include <gtest/gtest.h>

using namespace zv::ws;
namespace bd = zv::ws::BackgroundDrop;

TEST(BackgroundDrop, PanelSizeFollowsTheSheetAspect)
{
    EXPECT_EQ(bd::panelSize(2.0 / 3.0), QSize(204, 100)); // a 2:1 spread
    EXPECT_EQ(bd::panelSize(0.5), QSize(154, 150));
}

TEST(BackgroundDrop, PickByLayoutCode)
{
    // A 200-pixel picture: quarters at 50 and 150, the middle at 100.
    struct Row {
        const char *code;
        bool pouch;
        int x;
        int expected;
    };
    // For LR the middle band from 50 to 150 includes both limits, so 49 is left and 151 is right.
    // A pouch cover has no such band and splits at 100, while XR and LX pick nothing on the half
    // they lack.
    const Row rows[] = {
        {"LR", false, 10, bd::kLeft},   {"LR", false, 49, bd::kLeft},  {"LR", false, 50, bd::kBoth},
        {"LR", false, 150, bd::kBoth},  {"LR", false, 151, bd::kRight}, {"LR", true, 60, bd::kLeft},
        {"LR", true, 100, bd::kRight},  {"XR", false, 20, bd::kNone},  {"XR", false, 120, bd::kRight},
        {"LX", false, 20, bd::kLeft},   {"LX", false, 120, bd::kNone},  {"CC", false, 5, bd::kBoth},
        {"CC", false, 195, bd::kBoth},  {"LR", false, -1, bd::kNone},   {"??", false, 30, 7},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.code << " pouch=" << r.pouch << " x=" << r.x);
        bd::PickInput in;
        in.x = r.x;
        in.pictureWidth = 200;
        in.previousPick = 7; // an unknown code keeps what was there
        in.layoutCode = QString::fromLatin1(r.code);
        in.pouchCover = r.pouch;
        EXPECT_EQ(bd::pick(in), r.expected);
    }
}

TEST(BackgroundDrop, AHiddenPanelPicksNothing)
{
    // On a visible panel CC picks both halves at such a position, so the None here comes from the
    // hidden panel.
    bd::PickInput in;
    in.x = 10;
    in.pictureWidth = 200;
    in.layoutCode = "CC";
    in.panelVisible = false;
    EXPECT_EQ(bd::pick(in), bd::kNone);
}

TEST(BackgroundDrop, HighlightAndHintPlaces)
{
    const QSize picture(200, 96);
    // The left highlight covers columns 1 to 100 and the right one 100 to 199, so both include
    // column 100.
    EXPECT_EQ(bd::highlightRect(bd::kBoth, picture), QRect(1, 1, 198, 94));
    EXPECT_EQ(bd::highlightRect(bd::kLeft, picture), QRect(1, 1, 100, 94));
    EXPECT_EQ(bd::highlightRect(bd::kRight, picture), QRect(100, 1, 100, 94));
    EXPECT_TRUE(bd::highlightRect(bd::kNone, picture).isNull());
    const QSize hint(60, 20);
    // A hint 60 wide sits 4 pixels from the left, centred at (200 - 60) / 2 = 70, or 4 pixels from
    // the right at 200 - 60 - 4 = 136.
    EXPECT_EQ(bd::hintPosition(bd::kLeft, picture, hint), QPoint(4, 4));
    EXPECT_EQ(bd::hintPosition(bd::kBoth, picture, hint), QPoint(70, 4));
    EXPECT_EQ(bd::hintPosition(bd::kRight, picture, hint), QPoint(136, 4));
}
