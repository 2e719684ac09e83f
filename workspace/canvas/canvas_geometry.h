#pragma once

// The plain geometry of the canvas: the page fitted into the window with zoom and pan, window
// points to canvas units, the grid and the margins. No OpenGL here; the canvas widget draws what
// these compute.

#include "document/codecs.h"
#include "document/obj.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <vector>

namespace zv::ws {

// The page in canvas units (stored pixels x 0.3) fitted into the client area.
struct CanvasView {
    static constexpr int ZoomLimit = 3000;

    float PageWidth = 0;
    float PageHeight = 0;
    float ViewMargin = 8.0f;   // window pixels of free border around the fitted page
    int Zoom = 0;              // whole pixels added to the fitted page size
    int PanX = 0;              // window pixels off the centred position
    int PanY = 0;              // counted upwards
    int ClientWidth = 0;
    int ClientHeight = 0;
    QRect Viewport;            // x, y from the client area's bottom-left corner
    double ScaleX = 1;         // window pixels per canvas unit
    double ScaleY = 1;

    // Fits the page with the anchor (window pixels from the viewport's centre, b upwards) kept in
    // place; nothing while there is no page.
    void FitViewport(double a, double b);
    void RefitViewport() { FitViewport(0, 0); }

    // Window y of the viewport's top edge (window pixels grow downwards).
    int ViewportTop() const { return ClientHeight - Viewport.y() - Viewport.height(); }
    // A window point in page-relative window pixels.
    QPointF PageRelative(double x, double y) const { return {x - Viewport.x(), y - ViewportTop()}; }
    // A window point in canvas units, each coordinate truncated toward zero.
    QPoint CanvasToPage(int x, int y) const;
    // Whether a window point lies on a drawn pixel of the page; on a one-sided sheet ("XR" or
    // "LX") only on the half that is part of the page.
    bool PointOnPage(int x, int y, const QString &layoutCode) const;
    bool hasPage() const { return PageWidth > 0 && PageHeight > 0; }
};

// An object's unturned rectangle in window pixels from the client's top-left corner (where the
// selection frame is drawn), each value truncated.
QRect ObjectWindowRect(const CanvasView &view, const doc::TObj &obj);
// Top-left corner, in window pixels, of a label of the given size centred on the object.
QPoint StatusLabelOrigin(const CanvasView &view, const doc::TObj &obj, int labelWidth, int labelHeight);

// One coloured segment of the grid in canvas units.
struct GridSegment {
    QPointF From;
    QPointF To;
    float Depth = 0;
    doc::ARGB Color = 0;
};

// The canvas settings of the sections "Grid" and "Show".
struct GridSettings {
    // Largest density accepted: beyond it the grid would be thinner than a window pixel anyway.
    static constexpr int MaxDensity = 1000;

    bool Enabled = false;
    bool Visible = false;
    bool InMargins = false;
    bool Cross = false;
    int DensityX = 10;
    int DensityY = 20;
    int Line2Every = 10;
    doc::ARGB Color1 = 0xFF000000;
    doc::ARGB Color2 = 0xFF000000;
    int ShowMargins = 0;       // 0 never, 1 only on violation, 2 always
};

enum class SettingEffect { None, Grid, Show };

// Applies one setting (section, key and value compared exactly). A density or line interval
// that is not between 1 and MaxDensity, or a margins mode outside 0..2, is refused with a log
// entry and the setting keeps its value. Returns which list the caller must rebuild: Grid for
// every call in the section "Grid" (also an unknown key), Show for "Show", None otherwise.
SettingEffect ApplyCanvasSetting(GridSettings &settings, const QString &section, const QString &key,
                                 const QString &value);

// The grid of a page: its rectangle, its cell and its segments.
struct GridLayout {
    QRectF GridRect;
    float CellWidth = 0;
    float CellHeight = 0;
    std::vector<GridSegment> Segments;
};

// The grid over a page of the given canvas size; outerMargin in stored pixels. A cell narrower
// than one hundredth of a canvas unit draws no segments on that axis.
GridLayout BuildGridLayout(const GridSettings &settings, float pageWidth, float pageHeight, int outerMargin);

// Grid snap of a point in canvas units: the grid line at or before it (truncation). An axis whose
// cell is below one canvas unit is left as it is (the cell would divide by zero).
QPointF SnapCanvasPoint(const GridLayout &grid, QPointF point, bool snapX, bool snapY);
// The same for a point in page-relative window pixels.
QPointF SnapWindowPoint(const GridLayout &grid, QPointF point, bool snapX, bool snapY, double scaleX, double scaleY);
// Snap of a resize point on its drag line through p1 (dragged) and p2 (anchor), window pixels.
QPointF SnapResizePoint(const GridLayout &grid, QPointF m, QPointF p1, QPointF p2, double scaleX, double scaleY);

// The page margins and the bind zone, canvas units.
struct MarginLayout {
    QRectF MarginRect;              // usable area inside the outer margin, widened by 1
    QRectF BindZoneRect;            // empty when the sheet has no bind zone
    bool HasBindZone = false;
    std::vector<QRectF> Outlines;   // line loops drawn at depth 95
};

struct MarginInputs {
    float PageWidth = 0;
    float PageHeight = 0;
    int OuterMargin = 0;   // stored pixels
    int InnerMargin = 0;
    int Spine = 0;
    bool DoublePages = false;
    bool IsCover = false;
    QString LayoutCode;
};

MarginLayout BuildMarginLayout(const MarginInputs &in);

// Inside as a region test: left <= x < right and top <= y < bottom.
bool RectContains(const QRectF &r, QPointF p);

} // namespace zv::ws
