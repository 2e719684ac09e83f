/*
 * Turns the settings of the object dialogs into values within their ranges, and back into file
 * lines and object shadows, keeping no state between calls beyond constant lists. Shadow text
 * passes through ReadShadowSpec, ShadowFromSpec and ClampShadow in that order. The panel functions
 * convert between offsets and pixels at five units to a pixel, and the ruler functions snap
 * markers to a grid and compute tab stops from a marker's left edge.
 */
#include "editors/object_dialog_params.h"

#include "document/log.h"
#include "platform/core/error.h"

#include <algorithm>
#include <cmath>

namespace zv::ed {

OpacityParams ClampOpacity(OpacityParams p)
{
    p.Krycie = std::clamp(p.Krycie, 0, 100);
    return p;
}

ShadowParams ClampShadow(ShadowParams p)
{
    p.Blur = std::clamp(p.Blur, 0, kShadowBlurMax);
    p.DX = std::clamp(p.DX, -kShadowOffsetMax, kShadowOffsetMax);
    p.DY = std::clamp(p.DY, -kShadowOffsetMax, kShadowOffsetMax);
    return p;
}

ShadowParams ShadowFromSpec(const doc::TShadow &s)
{
    return ShadowParams{s.Color, s.Blur, s.DX, s.DY};
}

doc::TShadow ToShadow(const ShadowParams &p)
{
    doc::TShadow s;
    s.Color = p.Color;
    s.Blur = p.Blur;
    s.DX = p.DX;
    s.DY = p.DY;
    return s;
}

ShadowParams ReadShadowParams(const QString &spec)
{
    return ClampShadow(ShadowFromSpec(doc::ReadShadowSpec(spec)));
}

// The division truncates towards zero, so offsets from -4 to 4 do not move the square. DX = 10 and
// DY = -12 give (32 + 2, 16 - 2) = (34, 14).
QPoint ShadowSquarePos(const ShadowParams &p)
{
    return {kShadowObjectPos.x() + p.DX / 5, kShadowObjectPos.y() + p.DY / 5};
}

QPoint OffsetsFromPoint(QPoint at, QSize area)
{
    // The centre is halved as an integer before scaling: a 105 x 73 panel has it at (52, 36), so a
    // press at (60, 30) gives 300 - 260 = 40 and 150 - 180 = -30.
    const int dx = at.x() * 5 - (area.width() / 2) * 5;
    const int dy = at.y() * 5 - (area.height() / 2) * 5;
    return {std::clamp(dx, -kShadowOffsetMax, kShadowOffsetMax), std::clamp(dy, -kShadowOffsetMax, kShadowOffsetMax)};
}

QPoint OffsetsAfterDrag(QPoint offsets, QPoint delta)
{
    return {std::clamp(offsets.x() + delta.x() * 5, -kShadowOffsetMax, kShadowOffsetMax),
            std::clamp(offsets.y() + delta.y() * 5, -kShadowOffsetMax, kShadowOffsetMax)};
}

QStringList ShadowFileLines(const ShadowParams &p)
{
    return {QStringLiteral("Color=") + doc::ARGBToText(p.Color, true), QStringLiteral("Blur=%1").arg(p.Blur),
            QStringLiteral("DX=%1").arg(p.DX), QStringLiteral("DY=%1").arg(p.DY)};
}

FrameControlState FrameControls(const doc::TStdFrame &frame)
{
    FrameControlState s;
    s.Rectangle = frame.Shape == u"Rectangle";
    s.Ellipse = frame.Shape == u"Ellipse";
    s.ShapeControls = s.Rectangle || s.Ellipse;
    s.GradientControls = s.ShapeControls && frame.Gradient;
    return s;
}

doc::TStdFrame ClampFrame(doc::TStdFrame frame)
{
    frame.Width = std::clamp(frame.Width, 0, kFrameWidthMax);
    frame.GradAngle = std::clamp(frame.GradAngle, 0, kFrameAngleMax);
    return frame;
}

QStringList FrameFileLines(const doc::TStdFrame &frame)
{
    QStringList lines{QStringLiteral("Shape=") + frame.Shape, QStringLiteral("Width=%1").arg(frame.Width),
                      QStringLiteral("ColorA=") + doc::ARGBToText(frame.ColorA, true)};
    if (frame.Gradient)
        lines << QStringLiteral("ColorB=") + doc::ARGBToText(frame.ColorB, true)
              << QStringLiteral("GradAngle=%1").arg(frame.GradAngle);
    return lines;
}

const QStringList &TextAlignments()
{
    static const QStringList values{"LT", "CT", "RT", "LC", "CC", "RC", "LB", "CB", "RB"};
    return values;
}

const QStringList &TextFrameSides()
{
    static const QStringList values{QString(), "TBLR", "TB", "LR", "T", "B", "L", "R"};
    return values;
}

const std::vector<int> &TextFontSizes()
{
    static const std::vector<int> sizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return sizes;
}

std::optional<int> ParseFontSize(const QString &text)
{
    // Spaces around the number are ignored, while "12.5" and an empty text give none. The range is
    // not checked here, so 0 or a negative number comes back as typed.
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return size;
}

int MarkerLeft(int p)
{
    return std::max(0, p) / kTabMarkerWidth * kTabMarkerWidth;
}

int DraggedMarkerLeft(int left, int dx, int rulerWidth)
{
    int l = std::max(0, left + dx);
    // The inner max keeps the limit at 0 on a ruler narrower than a marker. With left 80, dx 30
    // and width 100, 110 is cut to 92 and then snapped down to 88.
    l = std::min(l, std::max(0, rulerWidth - kTabMarkerWidth));
    return l / kTabMarkerWidth * kTabMarkerWidth;
}

int TabStopPoints(int left)
{
    return int(std::trunc(left * 0.75));
}

// Goes through the truncated points, so the position agrees with TabStopPoints: left 16 is 12
// points, which is 20 pixels at 120 dpi.
double TabStopPixels(int left, double logicalDpi)
{
    return TabStopPoints(left) * logicalDpi / 72.0;
}

std::vector<RulerTick> RulerTicks(int width, int height)
{
    std::vector<RulerTick> ticks;
    for (int x = 0; x < width; x += 6) {
        // x moves in steps of 6, so x % 16 is 0 only at 0, 48, 96 and so on. At height 20 a long
        // tick starts at 8 and a short one at 9.
        const int length = x % 16 == 0 ? 3 : 1;
        ticks.push_back({x, (height - length) / 2, length});
    }
    return ticks;
}

// Unlike ReadShadowParams, this returns the values unclamped and lets no zv::Exception from the
// reading through.
std::optional<doc::TShadow> TextObjectShadow(const QString &cien)
{
    if (cien.isEmpty() || cien == u"NoShadow")
        return std::nullopt;
    try {
        return doc::ReadShadowSpec(cien);
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UOT.LS.1"), e.message());
        return std::nullopt;
    }
}

} // namespace zv::ed
