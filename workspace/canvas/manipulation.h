#pragma once

// Direct manipulation on the canvas as plain computations: hit tests, handle points, mouse
// modes and the steps of a move, rotation and resize of the selected record. The canvas editor
// calls these and does the drawing and storing around them.

#include "document/codecs.h"
#include "document/geometry.h"
#include "document/obj.h"
#include "workspace/canvas/canvas_geometry.h"
#include "workspace/canvas/canvas_scene.h"

#include <QPoint>
#include <QString>

#include <array>

namespace zv::ws {

// Mouse modes.
enum MouseModes : int { mmNone = 0, mmRotate = 9, mmMove = 10, mmSwap = 11 };

// Hit ids besides an object's display list id.
enum HitIds : int { hitNone = 0, hitHandleBase = 400, hitSwapIcon = 411, hitLowRes1 = 421, hitLowRes2 = 422 };

// Cursor table indices.
enum CursorIndex : int { curDefault = 0, curSizeNWSE = 1, curSizeNS = 2, curSizeNESW = 3, curSizeWE = 4,
                         curRotate = 5, curMove = 6 };

// Points in page-relative window pixels: 0 the centre, 1..8 the handles clockwise from the
// top-left corner, 9 the rotate handle; and the swap icon's point. All but the centre turned
// with the object.
struct HandlePoints {
    std::array<doc::PointF, 10> P{};
    doc::PointF Swap;
};

HandlePoints ComputeHandlePoints(const doc::TObj &sel, double scaleX, double scaleY);

// The top-most record under a window point (the last in list order whose turned rectangle holds
// the point in canvas units), among those of the kind (all for an empty kind; TYP equal, or
// containing it with contains set). Records without area never match.
doc::TObj *HitTestObjects(const CanvasScene &scene, const CanvasView &view, int x, int y,
                          const QString &kind = QString(), bool contains = false);

// The hit id under a page-relative window point for the selection: a handle (401..409, the
// lowest index of those hit), a low-resolution icon (421, 422), the swap icon (411) or 0.
int HitTestHandles(const doc::TObj &sel, const HandlePoints &points, doc::PointF p, bool handlesEnabled,
                   bool swapIconShown);

// Mouse mode, anchor handle and cursor for a hit id with the selection (none: mode 0).
struct MouseModeChoice {
    int Mode = mmNone;
    int Anchor = 0;
    int Cursor = curDefault;
};
MouseModeChoice ChooseMouseMode(const doc::TObj *sel, int hitId);

// Whether the selection frame shows the swap icon: a photo with a file, more than 40 by 40
// window pixels on screen.
bool SwapIconRule(const doc::TObj &sel, double scaleX, double scaleY);

// Kinds beginning with "X" are fixed in place: no handles, no moves.
inline bool isLockedKind(const QString &typ)
{
    return typ.startsWith(u'X');
}

// Points a resize press takes.
struct DragPoints {
    doc::PointF Dragged;
    doc::PointF Anchor;
    doc::PointF FixedAnchor;
    doc::PointF Centre;
};

// Keyboard state of one mouse step.
struct StepKeys {
    bool Ctrl = false;
    bool Shift = false;
};

// Move step (canvas units): axis lock with Ctrl, the unsnapped accumulator, snap to the grid
// with the grid enabled and Shift up. lastPoint becomes the (locked) point.
void MoveSelected(doc::TObj &sel, DragRect &acc, QPoint p, QPoint pressPoint, QPoint &lastPoint, StepKeys keys,
                  bool gridEnabled, const GridLayout &grid);
// The displayed top-left corner of the object onto the grid.
void SnapToGrid(doc::TObj &sel, const GridLayout &grid, bool snapX, bool snapY);
// Rotation step (canvas units): the rotate handle follows the mouse; 15-degree steps with Ctrl.
void RotateSelected(doc::TObj &sel, QPoint p, bool ctrl);

// Resize step (canvas units) for modes 1..8. Sizes never fall below one stored pixel.
void ResizeSelected(doc::TObj &sel, int mode, int anchorHandle, const DragPoints &drag, QPoint p,
                    double scaleX, double scaleY, StepKeys keys, bool gridEnabled, const GridLayout &grid);

// Keeps the unturned centre on the usable page (stored pixels, sheet width and height).
void ClampCentreToPage(doc::TObj &sel, int sheetWidth, int sheetHeight, const QString &layoutCode);

// The crop after an Alt-drag step from last to mouse (window pixels): opposite to the mouse by
// 3.333 source pixels per window pixel, in the photo's own axes when it is turned. Not clamped.
doc::Rect PanCropRect(doc::Rect crop, QPoint mouse, QPoint last, int obrot);

// Centimetres of a stored length at the album resolution.
double pixelsToCm(int pixels, int dpi);

} // namespace zv::ws
