#pragma once

// Small geometry of the crop editors, the canvas and the object placement. "Float" is single
// precision, and every step is rounded to it, as the stored values expect.

#include "document/codecs.h"
#include "document/obj.h"

#include <QRect>
#include <QSize>
#include <QString>

namespace zv::doc {

struct PointF {
    float X = 0;
    float Y = 0;
    bool operator==(const PointF &) const = default;
};

// Turns the point about the centre by the angle, clockwise on screen (y down):
// x' = cx + dx cos a - dy sin a, y' = cy + dx sin a + dy cos a; results truncated toward zero.
void RotatePoint(int &x, int &y, int cx, int cy, float degrees);
PointF RotatePointF(PointF point, PointF centre, float degrees);

// Width plus height, in the object's own axes, of the box whose opposite corners are a and b:
// both turned back by the angle about their midpoint, then |dx| + |dy|.
float UnrotatedSpan(PointF a, PointF b, float degrees);

float PointDistance(PointF a, PointF b);

// The foot of the perpendicular from p to the line through a and b; a horizontal line gives
// (p.X, a.Y), a vertical one (a.X, p.Y).
PointF PerpendicularFoot(PointF p, PointF a, PointF b);

// For a crop corner dragged with the ratio locked: the foot of p on the diagonal a-b (a and b
// differ in both coordinates), slid back along it into the limits widened by half a pixel.
PointF ClipPointToRect(PointF p, PointF a, PointF b, int left, int top, int right, int bottom);

// The largest rectangle of ratio r = width / (width + height) that fits in (x, y, w, h), centred
// (integer halves truncated).
Rect FitRectWithRatio(int x, int y, int w, int h, float r);

// Scales both by length / width when width > height, else by length / height.
void ScaleToLongSide(float &width, float &height, float length);
// Scales both by min(boxWidth / width, boxHeight / height); this may enlarge.
void ScaleToFit(float &width, float &height, float boxWidth, float boxHeight);

// The place of a control of ratio r = width / (width + height) inside a parent's client area
// less the margin on each side, centred in the client area.
QRect FitControlInParent(QSize client, float r, int margin);

// Keeps an object's position inside the usable page area of a sheet geometry (any type with the
// integer fields Width, Height, OuterMargin, InnerMargin and the division code SZYK): between the
// outer margins, and on a one-sided sheet ("XR" right page only, "LX" left page only) on that
// page's side of the inner margin. Right and bottom are corrected first, so an object larger
// than the area sticks to the left and top limits. Sizes never change.
template <class Geometry>
void ClampObjectToPage(const Geometry &g, TObj &obj)
{
    const int half = g.Width / 2;
    const QString szyk = QString(g.SZYK);
    const int left = szyk == u"XR" ? half + g.InnerMargin : g.OuterMargin;
    const int right = szyk == u"LX" ? half - g.InnerMargin : g.Width - g.OuterMargin;
    if (obj.POZX + obj.SZER > right)
        obj.POZX = right - obj.SZER;
    if (obj.POZX < left)
        obj.POZX = left;
    const int top = g.OuterMargin;
    const int bottom = g.Height - g.OuterMargin;
    if (obj.POZY + obj.WYS > bottom)
        obj.POZY = bottom - obj.WYS;
    if (obj.POZY < top)
        obj.POZY = top;
}

} // namespace zv::doc
