#pragma once

// The arithmetic of the thumbnail strip, apart from its widgets: thumbnail sizes, the first
// position, scrolling limits and steps, the arrows, labels, which sheets move, the menu's
// enabling and the slot a dragged thumbnail takes. Lengths are along the strip (x in a top
// strip, y in a left one) unless named otherwise.

#include <QList>
#include <QString>

#include <optional>

namespace zv::order {
class PriceList;
}

namespace zv::ws {

struct ThumbBarMetrics {
    int Margin = 7;
    int SelWidth = 3;
    int Space = 10;   // gap in per cent of the thumbnail size
};

// The smallest thumbnail across the strip that a side change leaves.
inline constexpr int kMinThumbAcross = 40;

struct ThumbSizes {
    int ThumbWidth = 0;
    int ThumbHeight = 0;
    int ThumbGap = 0;
    bool OnLeft = false;
    // Along the strip.
    int size() const { return OnLeft ? ThumbHeight : ThumbWidth; }
    int pitch() const { return size() + ThumbGap + 4; }
};

// panel: the panel's height in a top strip, its width in a left strip.
ThumbSizes ComputeThumbSizes(int panel, float spreadAspect, bool onLeft, const ThumbBarMetrics &m);

// The selection frame around a thumbnail at (left, top): its rectangle fields.
struct SelectionFrame {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};
SelectionFrame SelectionFrameFor(int thumbLeft, int thumbTop, const ThumbSizes &s, const ThumbBarMetrics &m);

// The first thumbnail's position along the strip. length: the panel's length; current: the
// current thumbnail's index (0 when none); selectionStart/selectionLength: the selection
// frame's left and width (top and height in a left strip) in the layout in force.
int FirstPosition(int count, int length, const ThumbSizes &s, int current, int selectionStart, int selectionLength);
// Across the strip.
inline int AcrossPosition(const ThumbBarMetrics &m) { return m.Margin + 2; }

// Scrolling keeps the first thumbnail at most one gap in and the last one at the far end.
int ClampScrollTarget(int target, int count, int length, const ThumbSizes &s);
// The positions an animated scroll passes: eleven steps of a twelfth each, then the target.
QList<int> ScrollSteps(int from, int target);
// Where to scroll so the selection frame is inside the panel; none when it is.
std::optional<int> ScrollIntoViewTarget(int first, int selectionStart, int selectionLength, int length);

bool ScrollBackArrowVisible(int first, const ThumbSizes &s);
bool ScrollForwardArrowVisible(int first, int count, int length, const ThumbSizes &s);

// The label of position k: with a cover position 0 is the text 22001 and k is k; without,
// k + 1.
QString ThumbLabelText(int position, bool coverFirst);
// The cover and one-sided sheets neither move nor can be deleted.
bool ThumbMovable(int kolej, const QString &uklad);

// What the thumbnail menu offers for the pressed thumbnail.
struct ThumbMenuState {
    bool SheetAdd = false;
    bool SheetIns = false;
    bool SheetDel = false;
};
ThumbMenuState ThumbMenuEnabling(const order::PriceList &prices, int thumbCount, bool coverFirst, int pressedIndex,
                                 const QString &pressedUklad, bool pressedMovable);
// The position the Add action inserts at: before a closing left-page-only sheet, else after
// the last one (1-based).
int AddSheetPosition(int thumbCount, const QString &lastUklad);

// The size a side change gives the strip, from the thumbnails of the layout in force: they keep
// their size on the new side (so the side in force again keeps the strip as it is, and a change
// and back gives the strip its size again), kept large enough for kMinThumbAcross.
int SideChangeStripSize(const ThumbSizes &current, float spreadAspect, bool toLeft, const ThumbBarMetrics &m);

// One drag step: positions of every thumbnail along the strip in list order (the dragged one at
// its dragged place), their movable flags, the dragged index. The result names the one
// thumbnail displaced into a free slot and that slot, or none.
struct DragDisplacement {
    int Index = -1;      // list index of the displaced thumbnail
    int Position = 0;    // its new place along the strip
};
std::optional<DragDisplacement> DragStep(const QList<int> &positions, const QList<bool> &movable, int dragged,
                                         int first, const ThumbSizes &s);

} // namespace zv::ws
