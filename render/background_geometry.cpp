/*
 * Computes how a picture or gradient must overlap a page so that bleed, wrap and bind fall outside
 * the visible part. The functions build on each other: the target size gives the margins, these
 * the content rectangle, and that with the target's aspect the default crop. They keep no state
 * and work only from the BackgroundTarget passed in.
 */
#include "render/background_geometry.h"

#include "document/geometry.h"

#include <algorithm>
#include <cmath>

namespace zv::render {

namespace {

struct TargetSize {
    int Width = 0;
    int Height = 0;
};

bool isHalf(int half)
{
    return half == 1 || half == 2;
}

// A pouch window is taken whole for either half, never divided by two; the kind comes from the
// target's Typ1, whichever half is asked for.
TargetSize targetSize(const BackgroundTarget &target, int half)
{
    if (target.Sheet.Typ1.contains(QStringLiteral("OPouch")))
        return {target.PouchWindow.Width, target.PouchWindow.Height};
    return {isHalf(half) ? target.Sheet.Width / 2 : target.Sheet.Width, target.Sheet.Height};
}

} // namespace

// A "CC" sheet has one background across both pages, so both sides use the keys numbered 1.
QString BackgroundSuffix(const QString &szyk, int side)
{
    if (szyk == u"CC")
        return QStringLiteral("1");
    return side == 2 ? QStringLiteral("2") : QStringLiteral("1");
}

BleedMargins ImageBleedMargins(const BackgroundTarget &target, int imageWidth, int imageHeight, int half)
{
    const int f = target.Sheet.Bleed + target.Sheet.Wrap;
    const int g = target.IsCover ? 0 : target.Sheet.Bind + f;
    const TargetSize t = targetSize(target, half);
    const qint64 totalWidth = isHalf(half) ? qint64(t.Width) + f + g : qint64(t.Width) + 2 * qint64(f);
    const qint64 totalHeight = qint64(t.Height) + 2 * qint64(f);
    // Nothing to cover (no geometry, an empty window): no margins rather than a division by 0.
    if (totalWidth <= 0 || totalHeight <= 0 || imageWidth <= 0 || imageHeight <= 0)
        return {};
    using LD = long double;
    // With Bleed 10, Wrap 10, Bind 30 and a half of 1000 x 960, f is 20, g is 50 and the total
    // 1070 x 1000. A 2140 x 3000 picture gives the smaller ratio 2, so Outer is 40 and Inner 100.
    const float m = float(std::min(LD(imageWidth) / LD(totalWidth), LD(imageHeight) / LD(totalHeight)));
    return {int(std::trunc(LD(f) * LD(m))), int(std::trunc(LD(g) * LD(m)))};
}

doc::Rect BackgroundContentRect(const BackgroundTarget &target, int imageWidth, int imageHeight, int half)
{
    const BleedMargins b = ImageBleedMargins(target, imageWidth, imageHeight, half);
    doc::Rect r;
    // Only the right half is shifted by Inner, as its fold is on the left.
    r.X = b.Outer + (half == 2 ? b.Inner : 0);
    r.Y = b.Outer;
    r.Width = imageWidth - 2 * b.Outer - (isHalf(half) ? b.Inner : 0);
    r.Height = imageHeight - 2 * b.Outer;
    return r;
}

// Width over width plus height, not over height: 3000 x 1000 gives 0.75.
float BackgroundTargetAspect(const BackgroundTarget &target, int half)
{
    const TargetSize t = targetSize(target, half);
    const qint64 sum = qint64(t.Width) + t.Height;
    if (sum == 0)
        return 0;
    return float(static_cast<long double>(t.Width) / static_cast<long double>(sum));
}

QString DefaultBackgroundCrop(const BackgroundTarget &target, int width, int height, int half)
{
    const doc::Rect c = BackgroundContentRect(target, width, height, half);
    const doc::Rect r = doc::FitRectWithRatio(c.X, c.Y, c.Width, c.Height, BackgroundTargetAspect(target, half));
    return doc::RectToText(r.X, r.Y, r.Width, r.Height);
}

QRectF GradientRect(const BackgroundTarget &target, int side, int mode, int w, int h)
{
    if (mode == rmPrint)
        return QRectF(0, 0, w, h);
    // The bitmap size stands for the picture size, so the margins come out in bitmap pixels; a
    // print bitmap already includes them.
    const BleedMargins m = ImageBleedMargins(target, w, h, side);
    if (side == 1)
        return QRectF(-m.Outer, -m.Outer, w + m.Outer + m.Inner, h + 2 * m.Outer);
    if (side == 2)
        return QRectF(-m.Inner, -m.Outer, w + m.Outer + m.Inner, h + 2 * m.Outer);
    return QRectF(-m.Outer, -m.Outer, w + 2 * m.Outer, h + 2 * m.Outer);
}

} // namespace zv::render
