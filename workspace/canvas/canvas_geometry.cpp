/*
 * Turns page and client sizes into the scales, pan and viewport of a view, and from these converts
 * between window pixels, page units and object units (0.3 page unit each). FitViewport has to run
 * after a size or zoom change, because the conversions read the scales and viewport it leaves
 * behind. The viewport's y counts from the bottom of the client while window points count from the
 * top, hence the flips through ClientHeight. Grid settings are checked on entry, laid out by
 * BuildGridLayout, and that layout then drives the snapping functions. Margins are computed
 * separately, from their own inputs.
 */
#include "workspace/canvas/canvas_geometry.h"

#include "document/log.h"
#include "platform/core/error.h"

#include <cmath>
#include <cstdlib>

namespace zv::ws {

namespace {

int truncInt(double v)
{
    return int(std::trunc(v));
}

// Pan limit: half of what the viewport overflows the client by, plus the border.
int clampPan(int pan, int viewportSize, int clientSize, float margin)
{
    // A viewport that fits the client gets limit 0 and stays centred. With viewport 1000, client
    // 800 and margin 20 the limit is (200 + 40) / 2 = 120, so a pan of -150 becomes -120.
    const int t = clientSize < viewportSize ? truncInt((viewportSize - clientSize + 2.0 * margin) * 0.5) : 0;
    if (t < std::abs(pan))
        return pan > 0 ? t : -t;
    return pan;
}

} // namespace

// (a, b) is the offset from the viewport's centre that should stay put on screen while the size
// changes; (0, 0) keeps the pan, apart from clamping. An empty page leaves the view as it was.
void CanvasView::FitViewport(double a, double b)
{
    if (PageWidth == 0 || PageHeight <= 0)
        return;
    const double r = double(PageWidth) / (double(PageWidth) + double(PageHeight));
    const double freeW = ClientWidth - 2.0 * ViewMargin;
    const double freeH = ClientHeight - 2.0 * ViewMargin;
    int w = 0;
    int h = 0;
    // The tighter direction sets the size and Zoom adds pixels to it. Page 300x200 in a free area
    // of 600x440: 2 < 2.2, so w = 600, r = 0.6, h = 400 and both scales are 2.
    if (freeW / PageWidth < freeH / PageHeight) {
        w = truncInt(freeW + Zoom);
        h = truncInt(w / r - w);
    } else {
        h = truncInt(freeH + Zoom);
        w = truncInt(h / (1.0 - r) - h);
    }
    // The old size must be read before Viewport is overwritten below; 1 stands in for 0 so that
    // the pan formula can divide by it.
    const int oldW = Viewport.width() == 0 ? 1 : Viewport.width();
    const int oldH = Viewport.height() == 0 ? 1 : Viewport.height();
    const int s = w + h;
    const int vw = truncInt(r * s);
    const int vh = s - vw;
    ScaleX = vw / double(PageWidth);
    ScaleY = vh / double(PageHeight);

    // Growing from 600 to 660 pixels moves a point at a = 50 out to 55, so the pan drops by 5 to
    // hold it in place.
    PanX = truncInt(PanX - (a * vw / oldW - a));
    PanY = truncInt(PanY - (b * vh / oldH - b));
    PanX = clampPan(PanX, vw, ClientWidth, ViewMargin);
    PanY = clampPan(PanY, vh, ClientHeight, ViewMargin);

    Viewport = QRect((ClientWidth - vw) / 2 + PanX, (ClientHeight - vh) / 2 + PanY, vw, vh);
}

QPoint CanvasView::CanvasToPage(int x, int y) const
{
    // A zero scale counts as 1 to avoid dividing by zero. Truncation goes toward zero, so a point
    // just outside the left or top edge can still give 0; PointOnPage is the test for being on the
    // page.
    const double sx = ScaleX == 0 ? 1 : ScaleX;
    const double sy = ScaleY == 0 ? 1 : ScaleY;
    return {truncInt((x - Viewport.x()) / sx),
            truncInt((y + Viewport.y() + Viewport.height() - ClientHeight) / sy)};
}

bool CanvasView::PointOnPage(int x, int y, const QString &layoutCode) const
{
    const int left = Viewport.x();
    const int top = ViewportTop();
    if (x < left || x >= left + Viewport.width() || y < top || y >= top + Viewport.height())
        return false;
    // On a half sheet the middle pixel column belongs to neither half, as both comparisons are
    // strict.
    const int middle = left + Viewport.width() / 2;
    if (layoutCode == u"XR")
        return x > middle;
    if (layoutCode == u"LX")
        return x < middle;
    return true;
}

QRect ObjectWindowRect(const CanvasView &v, const doc::TObj &o)
{
    return {truncInt(o.POZX * 0.3 * v.ScaleX + v.Viewport.x()),
            truncInt(v.ClientHeight - v.Viewport.height() + o.POZY * 0.3 * v.ScaleY - v.Viewport.y()),
            truncInt(o.SZER * 0.3 * v.ScaleX), truncInt(o.WYS * 0.3 * v.ScaleY)};
}

QPoint StatusLabelOrigin(const CanvasView &v, const doc::TObj &o, int lw, int lh)
{
    const int cx = o.POZX + o.SZER / 2;
    const int cy = o.POZY + o.WYS / 2;
    return {truncInt(cx * 0.3 * v.ScaleX + v.Viewport.x() - lw / 2),
            truncInt(v.ClientHeight - v.Viewport.height() + cy * 0.3 * v.ScaleY - v.Viewport.y() - lh / 2)};
}

SettingEffect ApplyCanvasSetting(GridSettings &s, const QString &section, const QString &key, const QString &value)
{
    // A divisor read from the album's options: refused outside its range, so the grid never
    // divides by zero or draws without end.
    auto divisor = [&](int &field, int fallback) {
        // Text that is not a number takes the fallback, while a number out of range is logged and
        // the old value stays.
        const int v = strToIntDef(value, fallback);
        if (v < 1 || v > GridSettings::MaxDensity) {
            doc::LogError(QStringLiteral("UWS.ACS.1"),
                          QStringLiteral("Grid setting %1 refused: '%2' is out of range").arg(key, value));
            return;
        }
        field = v;
    };
    if (section == u"Grid") {
        if (key == u"Enabled")
            s.Enabled = value == u"1";
        else if (key == u"Visible")
            s.Visible = value == u"1";
        else if (key == u"Margins")
            s.InMargins = value == u"1";
        else if (key == u"DensityX")
            divisor(s.DensityX, 10);
        else if (key == u"DensityY")
            divisor(s.DensityY, 20);
        else if (key == u"Color1")
            s.Color1 = doc::TextToARGB(value);
        else if (key == u"Color2")
            s.Color2 = doc::TextToARGB(value);
        else if (key == u"Line2Every")
            divisor(s.Line2Every, 10);
        else if (key == u"Cross")
            s.Cross = value == u"1";
        // The result names the section, not a change: an unknown key or a refused value in it
        // returns the same effect.
        return SettingEffect::Grid;
    }
    if (section == u"Show") {
        if (key == u"Margins") {
            const int v = strToIntDef(value, 0);
            if (v < 0 || v > 2)
                doc::LogError(QStringLiteral("UWS.ACS.2"),
                              QStringLiteral("Margins setting refused: '%1' is out of range").arg(value));
            else
                s.ShowMargins = v;
        }
        return SettingEffect::Show;
    }
    return SettingEffect::None;
}

GridLayout BuildGridLayout(const GridSettings &s, float pageWidth, float pageHeight, int outerMargin)
{
    GridLayout g;
    const float m = s.InMargins ? float(truncInt(outerMargin * 0.3)) : 0.0f;
    g.GridRect = QRectF(m, m, pageWidth - 2 * m, pageHeight - 2 * m);
    // The settings can also be filled in directly, so the divisors are checked again here. The
    // early return still carries GridRect, but no segments.
    if (s.DensityX < 1 || s.DensityY < 1 || s.Line2Every < 1)
        return g;
    g.CellWidth = std::abs(float(g.GridRect.width()) / float(s.DensityX));
    g.CellHeight = std::abs(float(g.GridRect.height()) / float(s.DensityY));

    // A near-zero cell would make the loops below run almost without end. The extra 1 in their
    // bounds keeps the last line when repeated float addition overshoots the edge slightly.
    constexpr float minCell = 0.01f;
    const float left = float(g.GridRect.left());
    const float top = float(g.GridRect.top());
    const float right = left + float(g.GridRect.width());
    const float bottom = top + float(g.GridRect.height());
    std::vector<float> xs;
    std::vector<float> ys;
    if (g.CellWidth >= minCell)
        for (float x = left; x <= right + 1; x += g.CellWidth)
            xs.push_back(x);
    if (g.CellHeight >= minCell)
        for (float y = top; y <= bottom + 1; y += g.CellHeight)
            ys.push_back(y);

    const int every = s.Line2Every;
    if (!s.Cross) {
        for (size_t k = 0; k < xs.size(); ++k)
            g.Segments.push_back({{xs[k], top}, {xs[k], bottom}, 91, k % every == 0 ? s.Color2 : s.Color1});
        for (size_t k = 0; k < ys.size(); ++k)
            g.Segments.push_back({{left, ys[k]}, {right, ys[k]}, 92, k % every == 0 ? s.Color2 : s.Color1});
        return g;
    }
    const float armX = 0.1f * g.CellWidth;
    const float armY = 0.1f * g.CellHeight;
    for (size_t k = 0; k < xs.size(); ++k) {
        // A crossing takes Color2 only where both its column and its row are multiples of
        // Line2Every, counted from 0.
        for (size_t r = 0; r < ys.size(); ++r) {
            const doc::ARGB c = (k % every == 0 && r % every == 0) ? s.Color2 : s.Color1;
            g.Segments.push_back({{xs[k] - armX, ys[r]}, {xs[k] + armX, ys[r]}, 91, c});
            g.Segments.push_back({{xs[k], ys[r] - armY}, {xs[k], ys[r] + armY}, 92, c});
        }
    }
    return g;
}

QPointF SnapCanvasPoint(const GridLayout &grid, QPointF p, bool snapX, bool snapY)
{
    // The cell is chosen from v itself and the origin's remainder is added afterwards: with cell
    // 30 and origin 16, 100 becomes 90 + 16 = 106 and 89 becomes 76. Cells under one unit leave v
    // alone, which also keeps the remainder from dividing by zero.
    auto snap = [](double v, float cell, double origin) {
        const int cellInt = truncInt(cell);
        if (cellInt < 1)
            return v;
        return truncInt(v / cell) * double(cell) + (truncInt(origin) % cellInt);
    };
    if (snapX)
        p.setX(snap(p.x(), grid.CellWidth, grid.GridRect.x()));
    if (snapY)
        p.setY(snap(p.y(), grid.CellHeight, grid.GridRect.y()));
    return p;
}

// The grid lives in page units, so the point is scaled down, snapped and scaled back. No viewport
// offset is applied, and the scales must not be 0.
QPointF SnapWindowPoint(const GridLayout &grid, QPointF p, bool snapX, bool snapY, double scaleX, double scaleY)
{
    const QPointF c = SnapCanvasPoint(grid, {p.x() / scaleX, p.y() / scaleY}, snapX, snapY);
    return {c.x() * scaleX, c.y() * scaleY};
}

QPointF SnapResizePoint(const GridLayout &grid, QPointF m, QPointF p1, QPointF p2, double scaleX, double scaleY)
{
    if (p1.y() == p2.y())
        return SnapWindowPoint(grid, m, true, false, scaleX, scaleY);
    if (p1.x() == p2.x())
        return SnapWindowPoint(grid, m, false, true, scaleX, scaleY);
    // The result has to stay on the line through p1 and p2, so the snapped point is moved onto it
    // along x or along y, whichever is shorter. For a line from (0, 0) to (200, 100) and a snapped
    // point (90, 60), the choices are (120, 60) and (90, 45); the second is nearer. The
    // axis-parallel cases above avoid a zero or infinite slope.
    const double k = (p2.y() - p1.y()) / (p2.x() - p1.x());
    const double q = p1.y() - k * p1.x();
    const QPointF s = SnapWindowPoint(grid, m, true, true, scaleX, scaleY);
    const QPointF a((s.y() - q) / k, s.y());
    const QPointF b(s.x(), k * s.x() + q);
    const double da = std::hypot(a.x() - s.x(), a.y() - s.y());
    const double db = std::hypot(b.x() - s.x(), b.y() - s.y());
    return da < db ? a : b;
}

MarginLayout BuildMarginLayout(const MarginInputs &in)
{
    MarginLayout ml;
    const double om = in.OuterMargin * 0.3;
    const double im = in.DoublePages ? in.InnerMargin * 0.3 : 0.0;
    const double sp = in.IsCover ? in.Spine * 0.3 : 0.0;
    // The spine is taken out before halving. With page width 630, spine 30, inner margin 15 and
    // outer margin 6 in page units, half is 300, the bind zone spans 285 to 345, and the outlines
    // span 6 to 285 and 345 to 624.
    const double half = (in.PageWidth - sp) * 0.5;
    ml.MarginRect = QRectF(om - 1, om - 1, in.PageWidth - 2 * om + 2, in.PageHeight - 2 * om + 2);
    if (im == 0) {
        ml.Outlines.push_back(ml.MarginRect);
        return ml;
    }
    ml.HasBindZone = true;
    ml.BindZoneRect = QRectF(half - im, 0, 2 * im + sp, in.PageHeight);
    if (in.LayoutCode != u"XR")
        ml.Outlines.push_back(QRectF(om, om, half - om - im, in.PageHeight - 2 * om));
    if (in.LayoutCode != u"LX")
        ml.Outlines.push_back(QRectF(half + sp + im, om, half - om - im, in.PageHeight - 2 * om));
    return ml;
}

bool RectContains(const QRectF &r, QPointF p)
{
    // The right and bottom edges are excluded, unlike in QRectF::contains, so a point on the
    // border of two adjoining rectangles belongs to one of them only.
    return p.x() >= r.left() && p.x() < r.left() + r.width() && p.y() >= r.top() && p.y() < r.top() + r.height();
}

} // namespace zv::ws
