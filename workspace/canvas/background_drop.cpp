/*
 * Plain arithmetic without state for the background miniature: panel size, the pick under the
 * mouse, its highlight and the place of its hint; a caller hands one pick back as previousPick of
 * the next call.
 */
#include "workspace/canvas/background_drop.h"

namespace zv::ws::BackgroundDrop {

QSize panelSize(double aspect)
{
    const int width = int(300.0 * aspect + 4.0);
    return {width, int(300.0 - width + 4.0)};
}

int pick(const PickInput &in)
{
    if (!in.panelVisible && in.x > 0)
        return kNone;
    // A layout code that none of the branches below knows leaves this pick as it was.
    int result = in.previousPick;
    const int side = in.x < in.pictureWidth / 2.0 ? kLeft : kRight;
    if (in.x < 0)
        return kNone;
    if (in.layoutCode == QLatin1String("XR")) {
        result = side == kRight ? kRight : kNone;
    } else if (in.layoutCode == QLatin1String("LR")) {
        if (in.pouchCover) {
            result = side;
        } else {
            // With a 200 pixel picture q is 50: x below 50 picks left, above 150 right, and 50 to
            // 150 both halves.
            const int q = in.pictureWidth / 4;
            result = in.x < q ? kLeft : in.x > 3 * q ? kRight : kBoth;
        }
    } else if (in.layoutCode == QLatin1String("LX")) {
        result = side == kLeft ? kLeft : kNone;
    } else if (in.layoutCode == QLatin1String("CC")) {
        result = kBoth;
    }
    return result;
}

QRect highlightRect(int pick, const QSize &picture)
{
    const int e = picture.width() - 2;
    const int f = picture.height() - 2;
    // A width of 200 gives e = 198 and g = 100, so the left and right frames share column 100.
    const int g = e / 2 + 1;
    switch (pick) {
    case kBoth:
        return {1, 1, e, f};
    case kLeft:
        return {1, 1, g, f};
    case kRight:
        return {g, 1, g, f};
    default:
        return {};
    }
}

QPoint hintPosition(int pick, const QSize &picture, const QSize &hint)
{
    switch (pick) {
    case kLeft:
        return {4, 4};
    case kRight:
        return {picture.width() - hint.width() - 4, 4};
    default:
        return {(picture.width() - hint.width()) / 2, 4};
    }
}

} // namespace zv::ws::BackgroundDrop
