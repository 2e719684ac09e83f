#pragma once

// The fields of the object dialogs as plain values, and the rules the forms only wire: ranges,
// the offset picture of the shadow dialog, the frame dialog's enabling, the ".frame" and
// ".shadow" file lines, the text editor's ruler, tab stops and font size.

#include "document/codecs.h"
#include "document/shadow_frame.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zv::ed {

// --- Opacity --------------------------------------------------------------------------------------

struct OpacityParams {
    int Krycie = 100; // KRYCIE, 0..100
    bool operator==(const OpacityParams &) const = default;
};
OpacityParams ClampOpacity(OpacityParams p);

// --- Shadow ---------------------------------------------------------------------------------------

inline constexpr int kShadowBlurMax = 50;
inline constexpr int kShadowOffsetMax = 50;

struct ShadowParams {
    doc::ARGB Color = 0x99000000;
    int Blur = 10; // 0..50
    int DX = 10;   // -50..50, canvas units
    int DY = 10;
    bool operator==(const ShadowParams &) const = default;
};
// The ranges of the dialog's bars.
ShadowParams ClampShadow(ShadowParams p);
ShadowParams ShadowFromSpec(const doc::TShadow &s);
doc::TShadow ToShadow(const ShadowParams &p);
// The shadow text or file (ReadShadowSpec) clamped into the bars, so the bars and Cien agree on
// every load. A file that cannot be read throws zv::Exception.
ShadowParams ReadShadowParams(const QString &spec);

// The offset picture: a 105 x 73 panel, the object square at (32, 16), the shadow square moved by
// a fifth of the offset.
inline constexpr QSize kShadowPanelSize{105, 73};
inline constexpr QPoint kShadowObjectPos{32, 16};
QPoint ShadowSquarePos(const ShadowParams &p);
// The offsets a press at a point of an area of that size asks for (clamped).
QPoint OffsetsFromPoint(QPoint at, QSize area);
// The offsets after dragging the shadow square by delta pixels from the given offsets (clamped).
QPoint OffsetsAfterDrag(QPoint offsets, QPoint delta);
// The lines of a ".shadow" file: Color (RRGGBBAA), Blur, DX, DY.
QStringList ShadowFileLines(const ShadowParams &p);

// --- Photo frame ----------------------------------------------------------------------------------

inline constexpr int kFrameWidthMax = 100;
inline constexpr int kFrameAngleMax = 360;

// What the frame dialog shows and enables for a working frame.
struct FrameControlState {
    bool Rectangle = false;
    bool Ellipse = false;
    bool ShapeControls = false;    // colour 1, width, gradient box, Save, OK
    bool GradientControls = false; // colour 2, angle
    bool operator==(const FrameControlState &) const = default;
};
FrameControlState FrameControls(const doc::TStdFrame &frame);
// Width and angle into the bars' ranges.
doc::TStdFrame ClampFrame(doc::TStdFrame frame);
// The lines of a ".frame" file: Shape, Width, ColorA, and with a gradient ColorB and GradAngle.
QStringList FrameFileLines(const doc::TStdFrame &frame);

// --- Text editor ----------------------------------------------------------------------------------

inline constexpr int kMaxTabMarkers = 10;
inline constexpr int kTabMarkerWidth = 8;

// The alignment selector's values in order, and the frame-sides selector's.
const QStringList &TextAlignments();
const QStringList &TextFrameSides();
// The font size combo box's items.
const std::vector<int> &TextFontSizes();

// A typed size: the integer, or none (the previous size stays).
std::optional<int> ParseFontSize(const QString &text);
// The left edge of a marker put at p: down to a multiple of the marker width, not below 0.
int MarkerLeft(int p);
// A marker dragged from left by dx on a ruler of that width: inside the ruler, then down to a
// multiple of the marker width.
int DraggedMarkerLeft(int left, int dx, int rulerWidth);
// A tab stop in points as the text box gets it: trunc(left x 0.75), the ruler at the pinned 96 dpi.
int TabStopPoints(int left);
// The same stop in the text box's pixels on a screen of that resolution.
double TabStopPixels(int left, double logicalDpi);

struct RulerTick {
    int X = 0;
    int Top = 0;
    int Length = 0;
    bool operator==(const RulerTick &) const = default;
};
// Every 6 pixels from 0 a tick, 3 pixels long at multiples of 48, else 1, centred vertically.
std::vector<RulerTick> RulerTicks(int width, int height);

// The shadow the text editor renders with: none for an empty Cien or "NoShadow", and none (logged)
// for a ".shadow" file that cannot be read.
std::optional<doc::TShadow> TextObjectShadow(const QString &cien);

} // namespace zv::ed
