/*
 * Turns the panel size and page proportion into thumbnail sizes, and those into positions along
 * the strip. The functions keep no state: ComputeThumbSizes yields the sizes, and the scrolling,
 * arrow and drag functions take them back, so they must get the sizes the strip is laid out with.
 * Thumbnail k starts at first + k * pitch(). Clamping and arrow visibility share two limits for
 * first, ThumbGap at the start and length - count * pitch() at the far end.
 */
#include "workspace/strip/thumb_bar_layout.h"

#include "document/lang_text.h"
#include "order/album_price.h"

#include <algorithm>
#include <cmath>

namespace zv::ws {

ThumbSizes ComputeThumbSizes(int panel, float spreadAspect, bool onLeft, const ThumbBarMetrics &m)
{
    ThumbSizes s;
    s.OnLeft = onLeft;
    const int across = panel - (2 * m.Margin + 4);
    const double a = spreadAspect;
    if (!onLeft) {
        s.ThumbHeight = across;
        // Width w and height h satisfy a = w / (w + h). With panel 118, default metrics and a =
        // 0.5 the thumbnail is 100 by 100, the gap 104 * 10 / 100 + 2 = 12 and the pitch 116. The
        // guard avoids a zero or negative divisor.
        s.ThumbWidth = a < 1.0 ? int(std::trunc(across / (1.0 - a) - across)) : 0;
        s.ThumbGap = (s.ThumbWidth + 4) * m.Space / 100 + 2;
    } else {
        s.ThumbWidth = across;
        s.ThumbHeight = a > 0.0 ? int(std::trunc(across / a - across)) : 0;
        s.ThumbGap = (s.ThumbHeight + 4) * m.Space / 100 + 2;
    }
    return s;
}

SelectionFrame SelectionFrameFor(int thumbLeft, int thumbTop, const ThumbSizes &s, const ThumbBarMetrics &m)
{
    return {thumbLeft - m.SelWidth - 2, thumbTop - m.SelWidth - 2, 2 * m.SelWidth + s.ThumbWidth + 4,
            2 * m.SelWidth + s.ThumbHeight + 4};
}

int FirstPosition(int count, int length, const ThumbSizes &s, int current, int selectionStart, int selectionLength)
{
    const int total = count * s.pitch() + 2 * s.ThumbGap;
    if (total < length)
        return (length - total) / 2;
    const int half = s.OnLeft ? s.ThumbHeight / 2 : (s.ThumbWidth + 4) / 2;
    // Solves for the first position that puts the current thumbnail's centre under the selection
    // frame's centre.
    int first = selectionStart + selectionLength / 2 - half - current * s.pitch();
    first = std::min(first, s.ThumbGap);
    // Applied last, so the far-end limit wins if the two conflict: 5 thumbnails of pitch 116 and
    // gap 12 in length 600 start at 20, not 12.
    return std::max(first, length - count * s.pitch());
}

int ClampScrollTarget(int target, int count, int length, const ThumbSizes &s)
{
    return std::max(std::min(target, s.ThumbGap), length - count * s.pitch());
}

QList<int> ScrollSteps(int from, int target)
{
    QList<int> steps;
    double x = from;
    const double step = (target - from) / 12.0;
    for (int i = 0; i < 11; ++i) {
        // The sum stays fractional and only the stored value is truncated, so rounding does not
        // build up: 0 to 30 gives 2, 5, 7, 10 and so on.
        x += step;
        steps << int(std::trunc(x));
    }
    steps << target;
    return steps;
}

std::optional<int> ScrollIntoViewTarget(int first, int selectionStart, int selectionLength, int length)
{
    if (selectionStart < 0)
        return first - selectionStart;
    if (selectionStart + selectionLength > length)
        return length + first - selectionStart - selectionLength;
    return std::nullopt;
}

bool ScrollBackArrowVisible(int first, const ThumbSizes &s)
{
    return first < s.ThumbGap;
}

bool ScrollForwardArrowVisible(int first, int count, int length, const ThumbSizes &s)
{
    // Strict, so the arrow disappears exactly when first reaches the far-end limit.
    return length < count * s.pitch() + first;
}

QString ThumbLabelText(int position, bool coverFirst)
{
    if (position == 0)
        return coverFirst ? doc::LangText(22001) : QStringLiteral("1");
    return QString::number(coverFirst ? position : position + 1);
}

bool ThumbMovable(int kolej, const QString &uklad)
{
    const QString u = uklad.trimmed();
    return kolej != 0 && u != u"XR" && u != u"LX";
}

ThumbMenuState ThumbMenuEnabling(const order::PriceList &prices, int thumbCount, bool coverFirst, int pressedIndex,
                                 const QString &pressedUklad, bool pressedMovable)
{
    const int pages = order::PageCount(thumbCount, coverFirst);
    ThumbMenuState m;
    m.SheetAdd = prices.CanAddSheet(pages);
    // The pressed sheet's position counted from 1 when there is no cover; 0 is the cover.
    const int position = coverFirst ? pressedIndex : pressedIndex + 1;
    m.SheetIns = m.SheetAdd && pressedUklad.trimmed() != u"XR" && position != 0;
    // The last remaining sheet cannot be deleted, whatever the price list allows.
    m.SheetDel = prices.CanRemoveSheet(pages) && pressedMovable && thumbCount > 1;
    return m;
}

int AddSheetPosition(int thumbCount, const QString &lastUklad)
{
    return lastUklad.trimmed() == u"LX" ? thumbCount : thumbCount + 1;
}

int SideChangeStripSize(const ThumbSizes &current, float spreadAspect, bool toLeft, const ThumbBarMetrics &m)
{
    // The thumbnail's size across the new side, taken from its exact proportions rather than
    // its truncated pixels (which would lose a pixel at every change), plus the strip's margins.
    const double a = spreadAspect;
    double across = 0;
    if (toLeft)
        across = current.OnLeft ? current.ThumbWidth : a < 1.0 ? current.ThumbHeight / (1.0 - a) - current.ThumbHeight : 0;
    else
        across = !current.OnLeft ? current.ThumbHeight : a > 0.0 ? current.ThumbWidth / a - current.ThumbWidth : 0;
    // Adds back the margins ComputeThumbSizes subtracts; a zero size is then raised to the
    // minimum.
    const int size = int(std::lround(across)) + 2 * m.Margin + 4;
    return std::max(size, 2 * m.Margin + 4 + kMinThumbAcross);
}

std::optional<DragDisplacement> DragStep(const QList<int> &positions, const QList<bool> &movable, int dragged,
                                         int first, const ThumbSizes &s)
{
    const int size = s.size();
    const int d = positions.value(dragged);
    int slot = first;
    // Dragged ahead of the first slot, the thumbnail claims that slot and the others start one
    // pitch later.
    if (d < first)
        slot += s.pitch();
    std::optional<DragDisplacement> result;
    for (int k = 0; k < positions.size(); ++k) {
        if (k == dragged)
            continue;
        const int centre = slot + (size + 4) / 2;
        // True for at most one slot, whose centre lies within one pitch from d. With size 100, gap
        // 12 and first 12, thumbnail 0 dragged to 100 has passed the first centre, 64, so
        // thumbnail 1 is displaced from 128 to 12.
        if (centre >= d && d + size + 4 + s.ThumbGap >= centre)
            slot += s.pitch();   // the dragged thumbnail takes this slot
        // Only the first mismatch is reported; an immovable thumbnail is passed over but still
        // uses up a slot.
        if (!result && positions[k] != slot && movable.value(k))
            result = DragDisplacement{k, slot};
        slot += s.pitch();
    }
    return result;
}

} // namespace zv::ws
