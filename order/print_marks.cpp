/*
 * Draws the cutting marks straight into the pixels of an image: triangles at the edges, dashed
 * lines along the cut and slanted lines across the corners. ReadPrintMarkSettings picks the
 * album's switches for cover or inner sheets and the current sheet's widths, and DrawPrintMarks
 * turns the switches into calls, measured from the bleed or from bleed plus wrap. Black is always
 * paired with white, so a mark shows on dark and on light pictures.
 */
#include "order/print_marks.h"

#include "document/params.h"
#include "render/gen_arkusz.h"

#include <QPainter>
#include <QPen>
#include <QPoint>

#include <algorithm>
#include <array>
#include <cmath>

namespace zv::order {

namespace {

const QColor kBlack(0, 0, 0, 255);
const QColor kWhite(255, 255, 255, 255);

// A surface with the default settings: no antialiasing, no transform.
bool canDraw(const QImage &image)
{
    // QPainter cannot begin on a null image.
    return !image.isNull() && image.width() > 0 && image.height() > 0;
}

QPen solidPen(const QColor &colour)
{
    QPen pen(colour, 1.0);
    // A flat cap leaves out the line's end point, so a dash of 15 steps covers 15 pixels, not 16.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The black pen's dash pattern, 15 pixels drawn and 15 left, measured along the line from its
// first point. Drawn dash by dash on the very pixels of the white line (its steps along the
// major axis), so that the lengths hold on the slanted lines too.
constexpr double kDash = 15.0;

void drawBlackDashes(QPainter &painter, const QLine &line)
{
    const QPoint d = line.p2() - line.p1();
    const int steps = std::max(std::abs(d.x()), std::abs(d.y()));
    // A line of no length would divide by zero below.
    if (steps == 0)
        return;
    const double length = std::hypot(double(d.x()), double(d.y()));
    const double perStep = length / steps;
    auto at = [&](double t) {
        // Whole steps keep the dash ends on the line's own pixels. For a corner line of 100 by
        // 100, length is 141.4 and perStep 1.414, so t = 15 gives 11 steps.
        const double k = std::round(t / perStep);
        return line.p1() + QPoint(int(std::lround(d.x() * k / steps)), int(std::lround(d.y() * k / steps)));
    };
    // The last dash is cut at the line's end: at length 40 the dashes run from 0 to 15 and from 30
    // to 40.
    for (double t = 0; t < length; t += 2 * kDash)
        painter.drawLine(QLine(at(t), at(std::min(t + kDash, length))));
}

// Each line white first, then the dashed black over it.
template <size_t N>
void drawDashedLines(QImage &image, const std::array<QLine, N> &lines)
{
    QPainter painter(&image);
    const QPen white = solidPen(kWhite);
    const QPen black = solidPen(kBlack);
    for (const QLine &line : lines) {
        painter.setPen(white);
        painter.drawLine(line);
        painter.setPen(black);
        drawBlackDashes(painter, line);
    }
}

} // namespace

PrintMarkSettings ReadPrintMarkSettings(const doc::AlbumParams &params, const render::TGenArkusz &geometry)
{
    const render::TArkusz *current = geometry.Current();
    if (!current)
        return {};
    const QString section = geometry.CurrentIsCover() ? QStringLiteral("okladka") : QStringLiteral("rozkladowka");
    PrintMarkSettings s;
    s.SpadRysuj = params.AlbumParamInt(section, QStringLiteral("spad_rysuj"), 0);
    s.ObwykRysuj = params.AlbumParamInt(section, QStringLiteral("obwyk_rysuj"), 0);
    s.Bleed = current->Bleed;
    s.Wrap = current->Wrap;
    return s;
}

void DrawPrintMarks(QImage &image, const PrintMarkSettings &settings)
{
    const int s = settings.Bleed;
    const int edge = settings.Bleed + settings.Wrap;
    // Values outside the range switch the group off instead of being masked: SpadRysuj 5 draws
    // nothing, though its lowest bit is set. ObwykRysuj 6 is 4 + 2, so it gives dashes and
    // diagonals but no triangles.
    const int spad = settings.SpadRysuj >= 1 && settings.SpadRysuj <= 3 ? settings.SpadRysuj : 0;
    const int obwyk = settings.ObwykRysuj >= 1 && settings.ObwykRysuj <= 7 ? settings.ObwykRysuj : 0;
    if (spad & 1)
        DrawCornerTriangles(image, s);
    if (spad & 2)
        DrawDashedTrimLines(image, s);
    if (obwyk & 1)
        DrawCornerTriangles(image, edge);
    if (obwyk & 2)
        DrawDashedTrimLines(image, edge);
    // From 2 * edge the diagonal passes through the point where the two cut lines cross: for edge
    // 30 it runs from (0, 60) to (60, 0) through (30, 30).
    if (obwyk & 4)
        DrawCornerDiagonals(image, 2 * edge);
}

void DrawCornerTriangles(QImage &image, int a)
{
    if (!canDraw(image))
        return;
    const int W = image.width();
    const int H = image.height();
    // With a = 50, t is 10 and h is 25: the first pair has its tip at (25, 50) and its base on the
    // left edge, black from 50 to 60 and white from 40 to 50. The tip stays outside the cut. Below
    // a = 5, t is 0 and the triangles have no area to fill.
    const int t = a / 5;
    const int h = a / 2;
    struct Triangle {
        bool black;
        QPoint p[3];
    };
    const Triangle triangles[] = {
        {true, {{0, a + t}, {0, a}, {h, a}}},
        {false, {{0, a - t}, {0, a}, {h, a}}},
        {true, {{a - t, 0}, {a, 0}, {a, h}}},
        {false, {{a + t, 0}, {a, 0}, {a, h}}},
        {true, {{W - a - t, 0}, {W - a, 0}, {W - a, h}}},
        {false, {{W - a + t, 0}, {W - a, 0}, {W - a, h}}},
        {false, {{W, a - t}, {W, a}, {W - h, a}}},
        {true, {{W, a + t}, {W, a}, {W - h, a}}},
        {false, {{W, H - a - t}, {W, H - a}, {W - h, H - a}}},
        {true, {{W, H - a + t}, {W, H - a}, {W - h, H - a}}},
        {false, {{W - a + t, H}, {W - a, H}, {W - a, H - h}}},
        {true, {{W - a - t, H}, {W - a, H}, {W - a, H - h}}},
        {false, {{a + t, H}, {a, H}, {a, H - h}}},
        {true, {{a - t, H}, {a, H}, {a, H - h}}},
        {true, {{0, H - a + t}, {0, H - a}, {h, H - a}}},
        {false, {{0, H - a - t}, {0, H - a}, {h, H - a}}},
    };
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    for (const Triangle &tri : triangles) {
        painter.setBrush(tri.black ? kBlack : kWhite);
        painter.drawPolygon(tri.p, 3, Qt::OddEvenFill);
    }
}

void DrawDashedTrimLines(QImage &image, int a)
{
    if (!canDraw(image))
        return;
    const int W = image.width();
    const int H = image.height();
    drawDashedLines<4>(image, {QLine(0, a, W, a), QLine(0, H - a, W, H - a), QLine(a, 0, a, H),
                               QLine(W - a, 0, W - a, H)});
}

void DrawCornerDiagonals(QImage &image, int d)
{
    if (!canDraw(image))
        return;
    const int W = image.width();
    const int H = image.height();
    drawDashedLines<4>(image, {QLine(0, d, d, 0), QLine(W - d, 0, W, d), QLine(W, H - d, W - d, H),
                               QLine(d, H, 0, H - d)});
}

} // namespace zv::order
