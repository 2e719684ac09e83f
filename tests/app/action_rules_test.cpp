/*
 * Checks which actions are enabled for a given application state, and how panel sizes and layout
 * file masks come out of plain numbers. The action tests fill an ActionInputs, turn the computed
 * result into a name-to-flag map with enabledMap and look actions up by name. Many table rows
 * start from focusedWith and change a field or two, so a failing row points at the rule behind
 * that field. The layout tests compare function results with fixed boundary values. No test leaves
 * state behind for another, so their order does not matter.
 */
#include "app/action_rules.h"
#include "app/window_layout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMap>

#include <functional>

using namespace zv::app;

namespace {

// Flattens the computed result into a map, so tests can look an action up by name. A name listed
// twice would collapse into one entry here; the size comparison in the first test catches that.
QMap<QString, bool> enabledMap(const ActionInputs &in)
{
    QMap<QString, bool> m;
    for (const auto &[name, on] : computeActionEnabling(in).byName())
        m[name] = on;
    return m;
}

// An open album, the canvas focused, with a selected object of the given kind.
ActionInputs focusedWith(const QString &typ, const QString &plik = QStringLiteral("a.jpg"), int kolej = 2, int count = 3)
{
    // The default position, 2 of 3, leaves room to move both ways. Position 1 is the bottom and a
    // position equal to sceneCount is the top, so 3 of 3 can sink but not rise.
    ActionInputs in;
    in.open = true;
    in.focus = true;
    in.sel = true;
    in.typ = typ;
    in.plik = plik;
    in.kolej = kolej;
    in.sceneCount = count;
    return in;
}

// One row of the table: a label for failure messages, a builder for the state and the flags
// expected from it. The builder runs inside the loop, so each row gets its own fresh inputs.
struct RuleCase {
    const char *name;
    std::function<ActionInputs()> inputs;
    QMap<QString, bool> expected; // only the actions the case is about
};

} // namespace

TEST(ActionRules, WithNoAlbumOnlyTheAlwaysOnActionsAreEnabled)
{
    // Default-built inputs stand for the state without an album.
    const QMap<QString, bool> m = enabledMap(ActionInputs{});
    for (auto it = m.begin(); it != m.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // The loop walks the whole computed map, so an action added to the rules is covered at
        // once: it must be off without an album or be named here.
        const bool always = it.key() == "aNewAlbum" || it.key() == "aInfo" || it.key() == "aHelp";
        EXPECT_EQ(*it, always);
    }
    // Every action of the rules is listed once.
    EXPECT_EQ(m.size(), computeActionEnabling({}).byName().size());
}

TEST(ActionRules, Table)
{
    const std::vector<RuleCase> cases = {
        {"open album without a selection",
         [] {
             ActionInputs in;
             in.open = true;
             in.focus = true;
             return in;
         },
         {{"aFullView", true}, {"aAddPhoto", true}, {"aAddText", true}, {"aEditBackground", true},
          {"aSendOrder", true}, {"aUndo", false}, {"aQuitObject", true}, {"aDeleteObject", false},
          {"aEditObject", false}, {"aCut", false}}},
        {"undo needs a change since the last commit",
         [] {
             // Focus and selection stay at their defaults; undo is expected from the open album
             // and the change alone.
             ActionInputs in;
             in.open = true;
             in.modified = true;
             return in;
         },
         {{"aUndo", true}}},
        {"a material cover takes no photo and no text",
         [] {
             ActionInputs in;
             in.open = true;
             in.sheetTyp1 = "SKORA2";
             return in;
         },
         {{"aAddPhoto", false}, {"aAddText", false}, {"aFullView", true}}},
        {"a fixed photo window is deleted only from the toolbar",
         [] { return focusedWith("XFOTKA"); },
         {{"aDeleteObject", true}, {"aDeleteObject2", false}, {"aDeleteMaskFrameObject", false},
          {"aCut", false}, {"aCopy", false}, {"aPhotoFrame", false}, {"aShadow", false}, {"aOpacity", false},
          {"aRaiseToTop", false}, {"aLowerToBottom", false}, {"aRaise", false}, {"aPhotoEdit", true},
          {"aEditObject", true}}},
        {"the canvas not focused disables every object action",
         [] {
             // The same photo as in the middle-of-the-stack row, with just the focus removed, so
             // the flags that differ between the two rows are due to focus.
             ActionInputs in = focusedWith("FOTKA");
             in.focus = false;
             return in;
         },
         {{"aEditObject", false}, {"aDeleteObject", false}, {"aPhotoEdit", false}, {"aOpacity", false},
          {"aShadow", false}, {"aCut", false}, {"aQuitObject", false}, {"aRaise", false}, {"aLower", false},
          {"aFullView", true}}},
        {"a photo in the middle of the stack",
         [] { return focusedWith("FOTKA"); },
         {{"aPhotoEdit", true}, {"aPhotoFrame", true}, {"aOpacity", true}, {"aShadow", true},
          {"aRaiseToTop", true}, {"aLowerToBottom", true}, {"aRaise", true}, {"aRaiseToTop2", true},
          {"aLower", true}, {"aLowerToBottom2", true}, {"aDeleteMaskFrameObject", true},
          {"aDeleteShadowObject", true}, {"aTextEdit", false}, {"aCalendarEdit", false}}},
        {"the top object cannot rise, the bottom one cannot sink",
         [] { return focusedWith("KLIPART", "", 3, 3); },
         {{"aRaiseToTop", false}, {"aRaise", false}, {"aLowerToBottom", true}, {"aLower", true}}},
        {"the bottom object",
         [] { return focusedWith("KLIPART", "", 1, 3); },
         {{"aRaiseToTop", true}, {"aLowerToBottom", false}, {"aLowerToBottom2", false}}},
        {"an empty photo window has no opacity and no editor",
         [] { return focusedWith("FOTKA", ""); },
         {{"aOpacity", false}, {"aPhotoEdit", false}, {"aEditObject", false}, {"aShadow", true}}},
        {"a clipart has opacity without a file",
         [] { return focusedWith("KLIPART", ""); },
         {{"aOpacity", true}, {"aPhotoEdit", false}}},
        {"no shadow to edit",
         [] {
             // The shadow value switches off the shadow action alone; text editing stays enabled.
             ActionInputs in = focusedWith("TEKST", "");
             in.hasCien = true;
             in.cien = "NoShadow";
             return in;
         },
         {{"aShadow", false}, {"aTextEdit", true}, {"aEditObject", true}}},
        {"a shadow key other than NoShadow",
         [] {
             ActionInputs in = focusedWith("TEKST", "");
             in.hasCien = true;
             in.cien = "Std";
             return in;
         },
         {{"aShadow", true}}},
        {"a calendar without content is not edited",
         [] { return focusedWith("KALENDARZ", ""); },
         {{"aCalendarEdit", false}, {"aEditObject", false}}},
        {"a calendar with content",
         [] {
             // Differs from the row before in the line count only, which is what turns both
             // editing actions on.
             ActionInputs in = focusedWith("KALENDARZ", "");
             in.tresLines = 1;
             return in;
         },
         {{"aCalendarEdit", true}, {"aEditObject", true}}},
        {"double-click switches off the toolbar's editor",
         [] {
             ActionInputs in = focusedWith("FOTKA");
             in.F015 = false;
             return in;
         },
         {{"aEditObject", false}, {"aPhotoEdit", true}}},
        {"calendar double-click switch off",
         [] {
             // F012 acts on calendars as F015 does on photos above: aEditObject goes off while the
             // object's own edit action stays on.
             ActionInputs in = focusedWith("KALENDARZ", "");
             in.tresLines = 2;
             in.F012 = false;
             return in;
         },
         {{"aEditObject", false}, {"aCalendarEdit", true}}},
        {"decoration switch off",
         [] {
             ActionInputs in = focusedWith("FOTKA");
             in.F006 = false;
             return in;
         },
         {{"aDeleteMaskFrameObject", false}, {"aDeleteShadowObject", false}, {"aDeleteObject2", true}}},
        {"one switch hides all six z-order actions",
         [] {
             ActionInputs in = focusedWith("FOTKA");
             in.visRaise = false;
             return in;
         },
         {{"aRaiseToTop", false}, {"aLowerToBottom", false}, {"aRaise", false}, {"aLower", false},
          {"aRaiseToTop2", false}, {"aLowerToBottom2", false}}},
        {"hidden actions that test their own visibility",
         [] {
             // aCopy stays enabled although aCut is hidden, so the two must not share one
             // visibility test.
             ActionInputs in = focusedWith("FOTKA");
             in.visPhotoEdit = in.visPhotoFrame = in.visCut = in.visDeleteObject = in.visDeleteObject2 = false;
             return in;
         },
         {{"aPhotoEdit", false}, {"aPhotoFrame", false}, {"aCut", false}, {"aCopy", true},
          {"aDeleteObject", false}, {"aDeleteObject2", false}, {"aOpacity", true}, {"aShadow", true}}},
        {"paste needs an object on the clipboard and the focus",
         [] {
             // No selection is set: paste depends on the clipboard, while cut stays off.
             ActionInputs in;
             in.open = true;
             in.focus = true;
             in.clipboardHasObject = true;
             return in;
         },
         {{"aPaste", true}, {"aCut", false}}},
    };
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QMap<QString, bool> m = enabledMap(c.inputs());
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            // QMap::value gives false for a missing key, so without this check a misspelt action
            // name would pass wherever false is expected. A failure here ends the whole test,
            // leaving later rows unchecked.
            ASSERT_TRUE(m.contains(it.key()));
            EXPECT_EQ(m.value(it.key()), *it);
        }
    }
}

TEST(WindowLayout, SplitterRules)
{
    EXPECT_EQ(navBarWidth(0), 240);
    EXPECT_EQ(navBarWidth(310), 310);
    // The proposal is capped at half the window, then raised to at least 140; the panel counts as
    // expanded only above 140. For example, 700 in a window of 1000 gives 500, while 400 in a
    // window of 281 is capped to 140 and so is not expanded.
    struct {
        int proposed, window, size;
        bool expanded;
    } nav[] = {{300, 1000, 300, true}, {700, 1000, 500, true}, {141, 1000, 141, true},
               {140, 1000, 140, false}, {90, 1000, 140, false}, {400, 281, 140, false}};
    for (const auto &c : nav) {
        SCOPED_TRACE(c.proposed);
        const NavBarResize r = navSplitterResize(c.proposed, c.window);
        EXPECT_EQ(r.size, c.size);
        EXPECT_EQ(r.expanded, c.expanded);
    }
    // Sizes above 200 are cut to 200, and anything below 50 collapses to 0 instead of being raised
    // to 50.
    EXPECT_EQ(thumbSplitterSize(250), 200);
    EXPECT_EQ(thumbSplitterSize(120), 120);
    EXPECT_EQ(thumbSplitterSize(50), 50);
    EXPECT_EQ(thumbSplitterSize(49), 0);
    EXPECT_EQ(thumbSplitterSize(0), 0);
}

TEST(WindowLayout, LibraryPanelStaysWhenSwitchedOnAndItsFolderExists)
{
    // With the switch on, a null path keeps the panel, whereas a path to a folder that does not
    // exist drops it.
    EXPECT_TRUE(libraryPanelKept(true, QString()));
    EXPECT_TRUE(libraryPanelKept(true, QDir::tempPath()));
    EXPECT_FALSE(libraryPanelKept(false, QDir::tempPath()));
    EXPECT_FALSE(libraryPanelKept(true, QDir::tempPath() + "/no-such-library-folder/"));
}

TEST(WindowLayout, LayoutFileMask)
{
    // The inputs are positional, so reordering the fields of LayoutMaskInput would shift these
    // values. The two digits match width as a whole percentage of width plus height, rounded down:
    // 6000 and 3000 give 66, 6100 and 3000 give 67, and 500 and 9500 give 5, written 05. The LX
    // row fits half the width: 3000 against 3000 gives 50.
    struct Case {
        const char *name;
        LayoutMaskInput in;
        const char *mask;
    } cases[] = {
        {"spread with a binding strip", {1, "FOTO", true, "LR", 40, 0, 6000, 3000}, "*.ID66.layout"},
        {"one-sided sheet of the same album", {1, "FOTO", true, "LX", 40, 0, 6000, 3000}, "*.IS50.layout"},
        {"spread without strip or indentation", {2, "FOTO", true, "LR", 0, 0, 6000, 3000}, "*.IS66.layout"},
        {"spread with an indentation", {2, "FOTO", true, "CC", 0, 30, 6000, 3000}, "*.ID66.layout"},
        {"single pages", {3, "FOTO", false, "CC", 40, 0, 3000, 3000}, "*.IS50.layout"},
        {"material cover", {0, "SKORA", true, "CC", 0, 100, 6100, 3000}, "*.SD67.layout"},
        {"pouch cover", {0, "OPOUCH", true, "CC", 0, 0, 6000, 3000}, "*.OS66.layout"},
        {"photo cover", {0, "FOTO", true, "LR", 0, 50, 6050, 3000}, "*.CD66.layout"},
        {"narrow page pads the percent", {1, "FOTO", false, "CC", 0, 0, 500, 9500}, "*.IS05.layout"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayoutFileMask(c.in), QString::fromLatin1(c.mask));
    }
}
