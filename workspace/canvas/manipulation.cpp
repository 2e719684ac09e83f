/*
 * Turns mouse positions into a hit id, a mouse mode and then new values in one doc::TObj. POZX,
 * POZY, SZER and WYS hold stored pixels; times 0.3 they are canvas units, and times a scale as
 * well window pixels, so 100 stored pixels at scale 2 show as 60. No state is kept between calls:
 * the accumulator, the last point and the drag points belong to the caller.
 */
#include "workspace/canvas/manipulation.h"

#include "document/units.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zv::ws {

namespace {

constexpr double kPi = 3.14159265358979323846;

int truncInt(long double v)
{
    return int(std::trunc(v));
}

// x + d x 3.3333333333333335, truncated: a canvas step added to a stored length.
int addCanvasStep(int pixels, double canvasStep)
{
    // The fraction is dropped at each step: 100 and a step of 2 give 106, a step of -2 gives 93.
    return truncInt(static_cast<long double>(pixels)
                    + static_cast<long double>(canvasStep) * static_cast<long double>(doc::kCanvasToPixels));
}

doc::PointF pt(double x, double y)
{
    return {float(x), float(y)};
}

} // namespace

// The points are built for the unturned rectangle and then turned about P[0], which is why P[0]
// stays out of the loop.
HandlePoints ComputeHandlePoints(const doc::TObj &sel, double scaleX, double scaleY)
{
    const float x = float(sel.POZX * 0.3 * scaleX);
    const float y = float(sel.POZY * 0.3 * scaleY);
    const float w = float(sel.SZER * 0.3 * scaleX);
    const float h = float(sel.WYS * 0.3 * scaleY);
    HandlePoints hp;
    hp.P[0] = {x + w / 2, y + h / 2};
    hp.P[1] = {x, y};
    hp.P[2] = {x + w / 2, y};
    hp.P[3] = {x + w, y};
    hp.P[4] = {x + w, y + h / 2};
    hp.P[5] = {x + w, y + h};
    hp.P[6] = {x + w / 2, y + h};
    hp.P[7] = {x, y + h};
    hp.P[8] = {x, y + h / 2};
    hp.P[9] = {x + 0.9f * w, y + h / 2};
    hp.Swap = {x + 21, y + 21};
    if (sel.OBROT != 0) {
        for (int i = 1; i <= 9; ++i)
            hp.P[size_t(i)] = doc::RotatePointF(hp.P[size_t(i)], hp.P[0], float(sel.OBROT));
        hp.Swap = doc::RotatePointF(hp.Swap, hp.P[0], float(sel.OBROT));
    }
    return hp;
}

// Instead of turning each rectangle, the point is turned back by -OBROT about the record's centre
// and tested against the unturned rectangle. The loop runs on after a match, so a later record
// replaces an earlier one; null means no match.
doc::TObj *HitTestObjects(const CanvasScene &scene, const CanvasView &view, int x, int y, const QString &kind,
                          bool contains)
{
    const QPoint c = view.CanvasToPage(x, y);
    doc::TObj *found = nullptr;
    for (const auto &rec : scene.SceneObjects) {
        if (!CanvasScene::hasArea(*rec))
            continue;
        if (!kind.isEmpty() && !(contains ? rec->TYP.contains(kind) : rec->TYP == kind))
            continue;
        const QRectF r(rec->POZX * 0.3, rec->POZY * 0.3, rec->SZER * 0.3, rec->WYS * 0.3);
        doc::PointF p = pt(c.x(), c.y());
        if (rec->OBROT != 0)
            p = doc::RotatePointF(p, pt(r.center().x(), r.center().y()), -float(rec->OBROT));
        if (RectContains(r, QPointF(p.X, p.Y)))
            found = rec.get();
    }
    return found;
}

int HitTestHandles(const doc::TObj &sel, const HandlePoints &hp, doc::PointF p, bool handlesEnabled,
                   bool swapIconShown)
{
    int hit = hitNone;
    if (!isLockedKind(sel.TYP) && handlesEnabled) {
        // Counting down lets a lower index overwrite a higher one where the boxes overlap. The box
        // is off centre: a handle at 100 takes coordinates above 92 and below 102.
        for (int i = 9; i >= 1; --i) {
            const doc::PointF h = hp.P[size_t(i)];
            if (p.X > h.X - 8 && p.X < h.X + 2 && p.Y > h.Y - 8 && p.Y < h.Y + 2)
                hit = hitHandleBase + i;
        }
    }
    if (hit == hitNone && sel.Quality != 0 && doc::PointDistance(p, hp.P[0]) < 16)
        hit = sel.Quality == 1 ? hitLowRes1 : hitLowRes2;
    if (hit == hitNone && swapIconShown) {
        const doc::PointF s = hp.Swap;
        if (p.X > s.X - 40 && p.X < s.X + 10 && p.Y > s.Y - 40 && p.Y < s.Y + 10)
            hit = hitSwapIcon;
    }
    return hit;
}

MouseModeChoice ChooseMouseMode(const doc::TObj *sel, int hitId)
{
    MouseModeChoice c;
    if (sel && CanvasScene::hasArea(*sel)) {
        if (hitId == sel->ListId)
            c.Mode = isLockedKind(sel->TYP) ? mmNone : mmMove;
        else if (hitId == hitSwapIcon)
            c.Mode = mmSwap;
        else if (hitId > hitHandleBase && hitId <= hitHandleBase + 9)
            c.Mode = hitId - hitHandleBase;
    }
    // The anchor is the opposite handle: mode 1 gives (4 % 8) + 1 = 5, mode 8 gives (11 % 8) + 1 =
    // 4.
    if (c.Mode >= 1 && c.Mode <= 8)
        c.Anchor = ((c.Mode + 3) % 8) + 1;
    // A size cursor follows the turn in steps of 45 degrees: mode 1 gives cursor 1 unturned, 2 at
    // 45 degrees and 3 at 90. sel is not null there, as a mode needs a selection.
    if (c.Mode == mmRotate)
        c.Cursor = curRotate;
    else if (c.Mode == mmMove)
        c.Cursor = curMove;
    else if (c.Mode >= 1 && c.Mode <= 8)
        c.Cursor = (((c.Mode + (sel->OBROT + 22) / 45 - 1) % 4) + 4) % 4 + 1;
    return c;
}

bool SwapIconRule(const doc::TObj &sel, double scaleX, double scaleY)
{
    return sel.TYP.contains(QLatin1String("FOTKA")) && !sel.PLIK.isEmpty() && sel.SZER * 0.3 * scaleX > 40
           && sel.WYS * 0.3 * scaleY > 40;
}

// acc carries the position without snapping. Steps added to the snapped POZX and POZY would be
// lost whenever they are too small to reach the next grid line.
void MoveSelected(doc::TObj &sel, DragRect &acc, QPoint p, QPoint pressPoint, QPoint &lastPoint, StepKeys keys,
                  bool gridEnabled, const GridLayout &grid)
{
    bool freeX = true;
    bool freeY = true;
    if (keys.Ctrl) {
        // The lock compares distances from the press point, not from the last step, so the locked
        // axis can change during a drag. A tie keeps X fixed.
        const int dx = std::abs(p.x() - pressPoint.x());
        const int dy = std::abs(p.y() - pressPoint.y());
        if (dy < dx) {
            p.setY(pressPoint.y());
            freeY = false;
        } else {
            p.setX(pressPoint.x());
            freeX = false;
        }
    }
    acc.X = addCanvasStep(acc.X, p.x() - lastPoint.x());
    acc.Y = addCanvasStep(acc.Y, p.y() - lastPoint.y());
    sel.POZX = acc.X;
    sel.POZY = acc.Y;
    if (gridEnabled && !keys.Shift)
        SnapToGrid(sel, grid, freeX, freeY);
    // With the locked point stored, the next step starts from where the object is, even when the
    // lock changes or ends.
    lastPoint = p;
}

void SnapToGrid(doc::TObj &sel, const GridLayout &grid, bool snapX, bool snapY)
{
    const double x = sel.POZX * 0.3;
    const double y = sel.POZY * 0.3;
    const double w = sel.SZER * 0.3;
    const double h = sel.WYS * 0.3;
    const doc::PointF c = pt(x + w / 2, y + h / 2);
    doc::PointF t = pt(x, y);
    if (sel.OBROT != 0)
        t = doc::RotatePointF(t, c, float(sel.OBROT));
    const QPointF snapped = SnapCanvasPoint(grid, QPointF(t.X, t.Y), snapX, snapY);
    doc::PointF s = pt(snapped.x(), snapped.y());
    if (sel.OBROT != 0) {
        // The centre shifts by as much as the turned corner did; turning the corner back about
        // that new centre gives the unturned corner that POZX and POZY store.
        const doc::PointF nc{c.X + s.X - t.X, c.Y + s.Y - t.Y};
        s = doc::RotatePointF(s, nc, -float(sel.OBROT));
    } else {
        // An axis that was not snapped keeps its stored value exactly.
        if (!snapX)
            s.X = float(x);
        if (!snapY)
            s.Y = float(y);
    }
    if (sel.OBROT != 0 || snapX)
        sel.POZX = doc::canvasToPixels(s.X);
    if (sel.OBROT != 0 || snapY)
        sel.POZY = doc::canvasToPixels(s.Y);
}

void RotateSelected(doc::TObj &sel, QPoint p, bool ctrl)
{
    const double dx = p.x() - (sel.POZX * 0.3 + sel.SZER * 0.3 * 0.5);
    const double dy = p.y() - (sel.POZY * 0.3 + sel.WYS * 0.3 * 0.5);
    // phi is measured from straight down. A mouse right of the centre has phi 90, v 270 and OBROT
    // 0; one straight below has phi 0, v 360 and OBROT 90.
    double phi = std::atan2(dx, dy) * 180.0 / kPi;
    if (phi < 0)
        phi += 360;
    int v = truncInt(360 - phi);
    // Rounds to the nearest 15: 277 gives 270, 278 gives 285.
    if (ctrl)
        v = ((v + 7) / 15) * 15;
    sel.OBROT = (v + 90) % 360;
}

void ResizeSelected(doc::TObj &sel, int mode, int anchorHandle, const DragPoints &drag, QPoint p, double scaleX,
                    double scaleY, StepKeys keys, bool gridEnabled, const GridLayout &grid)
{
    const bool corner = (mode % 2) == 1;
    // With Ctrl the size changes about the centre, so the distance measured is half the size and k
    // doubles it.
    const doc::PointF ref = keys.Ctrl ? drag.Centre : drag.FixedAnchor;
    const int k = keys.Ctrl ? 2 : 1;

    doc::PointF m = pt(p.x() * scaleX, p.y() * scaleY);
    m = doc::PerpendicularFoot(m, drag.Dragged, drag.Anchor);
    if (gridEnabled && !keys.Shift) {
        const QPointF s = SnapResizePoint(grid, QPointF(m.X, m.Y), QPointF(drag.Dragged.X, drag.Dragged.Y),
                                          QPointF(drag.Anchor.X, drag.Anchor.Y), scaleX, scaleY);
        m = pt(s.x(), s.y());
    }
    // A size below one stored pixel would be stored as an object that can never be hit again.
    if (corner) {
        // s serves as width plus height, and Aspect as the width's share: 400 with 0.75 gives 300
        // by 100. Aspect is left alone here, so rounding over many steps does not shift the
        // proportions.
        const double s = double(doc::UnrotatedSpan(ref, m, float(sel.OBROT))) * doc::kCanvasToPixels / scaleX * k;
        sel.SZER = std::max(1, truncInt(s * sel.Aspect));
        sel.WYS = std::max(1, truncInt(s - sel.SZER));
    } else {
        const int d = std::max(1, truncInt(double(doc::PointDistance(ref, m)) * doc::kCanvasToPixels / scaleX * k));
        if (mode == 4 || mode == 8)
            sel.SZER = d;
        else
            sel.WYS = d;
        sel.Aspect = doc::TObj::aspectOf(sel.SZER, sel.WYS);
    }

    // Keep the anchor (or the centre with Ctrl) where it was on screen.
    const HandlePoints hp = ComputeHandlePoints(sel, scaleX, scaleY);
    // The new size moves the anchor, and its offset from the target moves the object back.
    // Dragging an unturned left edge from width 100 to 130 puts the right edge 9 canvas units too
    // far, so POZX falls by about 30.
    const doc::PointF now = keys.Ctrl ? hp.P[0] : hp.P[size_t(std::clamp(anchorHandle, 0, 9))];
    const doc::PointF target = keys.Ctrl ? drag.Centre : drag.FixedAnchor;
    sel.POZX = truncInt(static_cast<long double>(target.X - now.X) * doc::kCanvasToPixels / scaleX + sel.POZX);
    sel.POZY = truncInt(static_cast<long double>(target.Y - now.Y) * doc::kCanvasToPixels / scaleY + sel.POZY);
}

void ClampCentreToPage(doc::TObj &sel, int w, int h, const QString &layoutCode)
{
    // XR keeps the centre in the right half, LX in the left. With w 2000 and SZER 400 the X limits
    // are -200 and 1800, but 800 and 1800 for XR, -200 and 800 for LX.
    const int half = w / 2;
    const int lowX = layoutCode == u"XR" ? half - sel.SZER / 2 : -sel.SZER / 2;
    if (sel.POZX < lowX)
        sel.POZX = lowX;
    const int highX = layoutCode == u"LX" ? w - sel.SZER / 2 - half : w - sel.SZER / 2;
    if (sel.POZX > highX)
        sel.POZX = highX;
    if (sel.POZY < -sel.WYS / 2)
        sel.POZY = -sel.WYS / 2;
    if (sel.POZY > h - sel.WYS / 2)
        sel.POZY = h - sel.WYS / 2;
}

doc::Rect PanCropRect(doc::Rect crop, QPoint mouse, QPoint last, int obrot)
{
    int mx = mouse.x();
    int my = mouse.y();
    if (obrot != 0)
        doc::RotatePoint(mx, my, last.x(), last.y(), float(360 - obrot));
    crop.X = addCanvasStep(crop.X, -double(mx - last.x()));
    crop.Y = addCanvasStep(crop.Y, -double(my - last.y()));
    return crop;
}

double pixelsToCm(int pixels, int dpi)
{
    if (dpi == 0)
        return 0;
    return pixels * 25.4 / dpi * 0.1;
}

} // namespace zv::ws
