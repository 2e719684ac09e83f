// Draws the demo edition's small resource libraries: zv-mklibraries editionDir [programDir]
// A few photos, themes (pictures and colour files), frames with their masks, masks, effects,
// cliparts into the edition (its calendar templates are data/edition/Calendars), each library in
// sub-folders: a library's folder tree shows its sub-folders, and each lists its own files. Every picture is drawn from code with fixed values, so a build gives the
// same files again; nothing here is committed. With the program folder as second argument, the
// library bar's panel pictures go into its Images.

#include "render/bgcolor_file.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>

using namespace zv;

namespace {

// Set by save() and writeText() when a file can't be written, and not cleared again. A failure
// doesn't stop the run: the remaining pictures are still drawn, so one run reports each path that
// failed. main() then withholds the stamps and returns 1.
bool g_failed = false;
// Every file drawn, so the build can remove what an earlier version drew and this one does not.
QStringList g_drawn;

// Makes the parent folders, notes the path, then writes the picture. The format is passed
// explicitly instead of being taken from the file name, which matters for the frames' companions:
// "Gold.png.mask" has no suffix that names an image format. A quality of -1 leaves the choice to
// Qt.
void save(const QImage &img, const QString &path, const char *format, int quality = -1)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    g_drawn << path;
    if (!img.save(path, format, quality)) {
        std::fprintf(stderr, "zv-mklibraries: cannot write %s\n", qPrintable(path));
        g_failed = true;
    }
}

// Writes the stamps. A short write counts as a failure just like a file that can't be opened. The
// path is added to g_drawn too, but main() has built both lists by the time it calls this, so no
// stamp lists itself.
void writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    g_drawn << path;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size()) {
        std::fprintf(stderr, "zv-mklibraries: cannot write %s\n", qPrintable(path));
        g_failed = true;
    }
}

// Unlike save() and writeText(), this makes no folder, so the caller has to make it first. An
// exception derived from std::exception that leaves the writer ends in main()'s catch, before a
// stamp is written.
void writeBgColor(const QString &path, const render::BgColorFile &file)
{
    g_drawn << path;
    render::WriteBgColorFile(path, file);
}

// The fill isn't optional: a new QImage holds uninitialised pixels. The format has an alpha
// channel, which the frames' windows and the cliparts' surroundings need.
QImage blank(int w, int h, QColor fill = Qt::transparent)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

// Four curves, starting at the notch between the lobes, going down the left side to the tip and
// back up the right side as its mirror image. All control points lie within r, so the outline does
// too. For QRectF(40, 60, 520, 480) the notch is at (300, 194.4) and the tip at (300, 540).
QPainterPath heart(const QRectF &r)
{
    QPainterPath p;
    const double w = r.width(), h = r.height(), x = r.x(), y = r.y();
    p.moveTo(x + w / 2, y + h * 0.28);
    p.cubicTo(x + w * 0.5, y, x, y, x, y + h * 0.32);
    p.cubicTo(x, y + h * 0.62, x + w * 0.35, y + h * 0.78, x + w / 2, y + h);
    p.cubicTo(x + w * 0.65, y + h * 0.78, x + w, y + h * 0.62, x + w, y + h * 0.32);
    p.cubicTo(x + w, y, x + w * 0.5, y, x + w / 2, y + h * 0.28);
    return p;
}

// Places points * 2 corners at equal angles, outer and inner radius in turn. With 5 points that is
// 10 corners, 36 degrees apart.
QPainterPath star(QPointF c, double outer, double inner, int points)
{
    QPainterPath p;
    for (int i = 0; i < points * 2; ++i) {
        // Starting at -90 degrees puts the first tip straight up, since y grows downwards: centre
        // (300, 310) with outer radius 290 starts at (300, 20).
        const double a = -M_PI / 2 + i * M_PI / points;
        const double r = i % 2 ? inner : outer;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i == 0 ? p.moveTo(pt) : p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

// A holiday photo without a photograph: sky, sun or moon, sea or hills, a few details.
QImage photo(int w, int h, QColor skyTop, QColor skyBottom, QColor ground, bool sea, double sunX, int seed)
{
    // The image starts uninitialised, so the sky has to fill the whole rectangle before anything
    // else is drawn.
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, skyTop);
    sky.setColorAt(1, skyBottom);
    p.fillRect(img.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 170));
    p.drawEllipse(QPointF(w * sunX, h * 0.28), h * 0.07, h * 0.07);
    if (sea) {
        QLinearGradient water(0, h * 0.6, 0, h);
        water.setColorAt(0, ground.lighter(130));
        water.setColorAt(1, ground);
        p.fillRect(QRectF(0, h * 0.6, w, h * 0.4), water);
        p.setBrush(QColor(240, 220, 170));
        // The path is left open along the bottom edge; filling closes it. The curve runs from 0.85
        // of the height at the left to 0.9 at the right, so the sand covers the lower part of the
        // water.
        QPainterPath sand(QPointF(0, h));
        sand.lineTo(0, h * 0.85);
        sand.quadTo(w * 0.5, h * 0.78, w, h * 0.9);
        sand.lineTo(w, h);
        p.drawPath(sand);
    } else {
        // Three ridges from far to near, with their feet at 0.55, 0.70 and 0.85 of the height. The
        // nearer ones are drawn later and hide the lower part of those behind.
        for (int row = 0; row < 3; ++row) {
            QPainterPath hill(QPointF(0, h));
            const double base = h * (0.55 + 0.15 * row);
            hill.lineTo(0, base);
            // Four humps, each a quarter of the width. The control point lies 0.08, 0.11 or 0.14
            // of the height above the base, and the curve rises half that far. With seed 2 in row
            // 0 the four values are 0.14, 0.08, 0.11 and 0.14.
            for (int i = 0; i < 4; ++i)
                hill.quadTo(w * (i + 0.5) / 4, base - h * (0.08 + 0.03 * ((seed + i + row) % 3)), w * (i + 1) / 4, base);
            hill.lineTo(w, h);
            // darker(100) leaves the colour unchanged; the next two rows use 125 and 150, so
            // nearer hills are darker.
            p.setBrush(ground.darker(100 + 25 * row));
            p.drawPath(hill);
        }
    }
    return img;
}

// dir must end in a slash, because the file names are appended to it directly. The same holds for
// the other library functions below.
void photos(const QString &dir)
{
    save(photo(1600, 1067, QColor(70, 140, 220), QColor(190, 225, 250), QColor(20, 90, 150), true, 0.7, 1),
         dir + QStringLiteral("Beach.jpg"), "JPEG", 90);
    save(photo(1600, 1067, QColor(250, 120, 60), QColor(255, 210, 140), QColor(90, 110, 60), false, 0.3, 2),
         dir + QStringLiteral("Hills at dusk.jpg"), "JPEG", 90);
    save(photo(1067, 1600, QColor(20, 30, 80), QColor(90, 80, 140), QColor(40, 60, 70), false, 0.5, 3),
         dir + QStringLiteral("Night.jpg"), "JPEG", 90);
    save(photo(1600, 1200, QColor(120, 180, 230), QColor(230, 240, 250), QColor(60, 140, 70), false, 0.8, 4),
         dir + QStringLiteral("Meadow.jpg"), "JPEG", 90);
    save(photo(1200, 1200, QColor(150, 200, 240), QColor(250, 250, 255), QColor(10, 110, 160), true, 0.2, 5),
         dir + QStringLiteral("Bay.png"), "PNG");
}

void themes(const QString &dir)
{
    {
        QImage img = blank(1800, 1200, QColor(0xf4, 0xee, 0xe2));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Every second row is shifted by half a step: y = 0 starts at x = 0, y = 120 at x = 60, y
        // = 240 at 0 again. Dots on the edge are cut off by the picture.
        for (int y = 0; y < 1200; y += 120)
            for (int x = (y / 120) % 2 * 60; x < 1800; x += 120) {
                p.setBrush(QColor(0xe3, 0xd3, 0xb8));
                p.drawEllipse(QPointF(x, y), 14, 14);
            }
        save(img, dir + QStringLiteral("Patterns/Linen dots.jpg"), "JPEG", 88);
    }
    {
        QImage img = blank(1800, 1200);
        QPainter p(&img);
        QLinearGradient g(0, 0, 1800, 1200);
        g.setColorAt(0, QColor(0x1d, 0x3b, 0x5c));
        g.setColorAt(1, QColor(0x6c, 0x9a, 0xc4));
        p.fillRect(img.rect(), g);
        p.setPen(QPen(QColor(255, 255, 255, 40), 6));
        // Each line climbs 1200 pixels to the right over the full height. Starting at -1200 is
        // what covers the upper left: that first line ends at (0, 0). The last start below 1800 is
        // 1770.
        for (int i = -1200; i < 1800; i += 90)
            p.drawLine(i, 1200, i + 1200, 0);
        save(img, dir + QStringLiteral("Patterns/Blue stripes.jpg"), "JPEG", 88);
    }
    {
        QImage img = blank(1800, 1200);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The corners are about 1082 pixels from the centre, so a radius of 1100 lets the gradient
        // run almost to its end colour there.
        QRadialGradient g(900, 600, 1100);
        g.setColorAt(0, QColor(0xfb, 0xe7, 0xc6));
        g.setColorAt(1, QColor(0xd9, 0x8c, 0x5f));
        p.fillRect(img.rect(), g);
        p.setPen(Qt::NoPen);
        // Nine hearts from left to right, their tops cycling through 200, 480 and 760. The last
        // one ends at x = 1760, inside the 1800 pixels.
        for (int i = 0; i < 9; ++i) {
            p.setBrush(QColor(255, 255, 255, 50));
            p.drawPath(heart(QRectF(100 + i * 190, 200 + (i % 3) * 280, 140, 130)));
        }
        save(img, dir + QStringLiteral("Patterns/Warm hearts.png"), "PNG");
    }
    // writeBgColor() makes no folder, so this must come before the two calls below.
    QDir().mkpath(dir + QStringLiteral("Colours"));
    writeBgColor(dir + QStringLiteral("Colours/Cream.bgcolor"), {QStringLiteral("F5EBD7"), std::nullopt, QStringLiteral("0")});
    writeBgColor(dir + QStringLiteral("Colours/Sunset.bgcolor"),
                 {QStringLiteral("F6A04D"), QStringLiteral("7B3F8C"), QStringLiteral("90")});
}

// A frame: an opaque border round a transparent window of the mask's shape.
QImage frame(int w, int h, QColor colour, const QPainterPath &window, bool pattern)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, colour.lighter(140));
    g.setColorAt(0.5, colour);
    g.setColorAt(1, colour.darker(140));
    p.fillRect(img.rect(), g);
    if (pattern) {
        p.setPen(QPen(colour.darker(170), 3));
        // The lines slant down to the left, so the starts must run on past the right edge to w +
        // h. Stopping at w would leave the lower right triangle without stripes.
        for (int i = 0; i < w + h; i += 24)
            p.drawLine(i, 0, i - h, h);
    }
    // Clear makes the covered pixels transparent whatever the brush colour, but a brush must be
    // set for the path to be filled. The pen is switched off because the stripe pen would
    // otherwise clear a further rim around the window. Antialiasing leaves the window's edge
    // partly transparent.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(window);
    return img;
}

// A mask as the photo renderer reads it: the photo stays where the mask is black and goes where
// it is white (the new alpha is the old one less the mask's blue), so the shape is black on
// opaque white. Transparency would read as black, and keep the whole photo.
QImage mask(int w, int h, const QPainterPath &shape)
{
    QImage img = blank(w, h, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(shape);
    return img;
}

// One path serves both a frame's window and its companion mask, at the same 800 by 600 size, so
// the two match. Changing a shape or the size in only one of them would leave gaps or let the
// photo show outside the window.
void framesAndMasks(const QString &frames, const QString &masks)
{
    QPainterPath rect;
    rect.addRect(QRectF(60, 60, 680, 480));
    QPainterPath oval;
    oval.addEllipse(QRectF(70, 60, 660, 480));
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(50, 50, 700, 500), 60, 60);
    // Each frame picture with its companion mask (its path + ".mask"), which cuts the photo to
    // the frame's window when the frame is dropped on it.
    const struct {
        const char *file;
        QColor colour;
        // A reference to one of the paths above, which must therefore outlive this table.
        const QPainterPath &window;
        bool pattern;
    } framed[] = {
        {"Classic/Gold.png", QColor(0xc9, 0xa2, 0x3f), rect, false},
        {"Classic/Walnut oval.png", QColor(0x6b, 0x45, 0x2a), oval, true},
        {"Modern/White rounded.png", QColor(0xee, 0xee, 0xee), rounded, false},
    };
    for (const auto &f : framed) {
        // The full frame path, suffix included, is kept because the companion's name is built on
        // it: "Classic/Gold.png" gets "Classic/Gold.png.mask".
        const QString path = frames + QLatin1String(f.file);
        save(frame(800, 600, f.colour, f.window, f.pattern), path, "PNG");
        save(mask(800, 600, f.window), path + QStringLiteral(".mask"), "PNG");
    }
    // The masks of the frames' windows, and two more shapes.
    save(mask(800, 600, oval), masks + QStringLiteral("Shapes/Oval.png"), "PNG");
    save(mask(800, 600, rounded), masks + QStringLiteral("Shapes/Rounded.png"), "PNG");
    save(mask(600, 600, heart(QRectF(40, 60, 520, 480))), masks + QStringLiteral("Shapes/Heart.png"), "PNG");
    save(mask(600, 600, star(QPointF(300, 310), 290, 130, 5)), masks + QStringLiteral("Shapes/Star.png"), "PNG");
}

void effects(const QString &dir)
{
    {
        QImage img = blank(800, 600);
        QPainter p(&img);
        // A corner is exactly 500 pixels from the centre (400 across, 300 down), so the darkest
        // value, alpha 200, falls on the corners. Up to 0.55 of the radius, 275 pixels, the
        // picture stays fully transparent.
        QRadialGradient g(400, 300, 500);
        g.setColorAt(0.55, QColor(0, 0, 0, 0));
        g.setColorAt(1, QColor(0, 0, 0, 200));
        p.fillRect(img.rect(), g);
        save(img, dir + QStringLiteral("Light/Vignette.png"), "PNG");
    }
    {
        QImage img = blank(800, 600);
        QPainter p(&img);
        // Sixty nested outlines, each one pixel wide and one pixel further in, with alpha falling
        // from 255 at the edge to 19 at i = 59. Antialiasing is left off, so neighbouring rings
        // meet without blending into each other.
        for (int i = 0; i < 60; ++i) {
            p.setPen(QPen(QColor(255, 255, 255, 255 - i * 4), 1));
            p.setBrush(Qt::NoBrush);
            // An outline reaches one pixel beyond the rectangle's width and height, hence 799 and
            // 599 for a picture of 800 by 600.
            p.drawRect(QRect(i, i, 799 - 2 * i, 599 - 2 * i));
        }
        save(img, dir + QStringLiteral("Light/Soft edge.png"), "PNG");
    }
    {
        QImage img = blank(800, 600);
        QPainter p(&img);
        QLinearGradient g(0, 0, 0, 600);
        // Both stops have the same colour and differ only in alpha, so the tint fades out
        // downwards without changing its hue.
        g.setColorAt(0, QColor(255, 190, 90, 110));
        g.setColorAt(1, QColor(255, 190, 90, 0));
        p.fillRect(img.rect(), g);
        save(img, dir + QStringLiteral("Light/Warm light.png"), "PNG");
    }
}

void cliparts(const QString &dir)
{
    {
        QImage img = blank(400, 400);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xa0, 0x6a, 0x00), 6));
        p.setBrush(QColor(0xff, 0xc8, 0x2e));
        p.drawPath(star(QPointF(200, 210), 180, 75, 5));
        save(img, dir + QStringLiteral("Shapes/Star.png"), "PNG");
    }
    {
        QImage img = blank(400, 400);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x8a, 0x10, 0x22), 6));
        p.setBrush(QColor(0xe0, 0x30, 0x4a));
        p.drawPath(heart(QRectF(30, 40, 340, 320)));
        save(img, dir + QStringLiteral("Shapes/Heart.png"), "PNG");
    }
    {
        QImage img = blank(300, 500);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(90, 90, 90), 3));
        p.drawLine(150, 330, 140, 490);
        // The gradient's centre lies up and left of the balloon's own centre (150, 170), which
        // gives a highlight on that side. Beyond 160 pixels the last colour simply continues.
        QRadialGradient g(120, 120, 160);
        g.setColorAt(0, QColor(0x9f, 0xd8, 0xff));
        g.setColorAt(1, QColor(0x1f, 0x6f, 0xc0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QRectF(30, 20, 240, 300));
        save(img, dir + QStringLiteral("Sky/Balloon.png"), "PNG");
    }
    {
        QImage img = blank(400, 400);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xf0, 0x90, 0x10), 14, Qt::SolidLine, Qt::RoundCap));
        // Twelve rays, 30 degrees apart, from radius 120 to 180. The disc has radius 100 and the
        // round caps add 7 pixels, so a gap of 13 remains between the disc and the rays.
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            p.drawLine(QPointF(200 + 120 * std::cos(a), 200 + 120 * std::sin(a)),
                       QPointF(200 + 180 * std::cos(a), 200 + 180 * std::sin(a)));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xd0, 0x30));
        p.drawEllipse(QPointF(200, 200), 100, 100);
        save(img, dir + QStringLiteral("Sky/Sun.png"), "PNG");
    }
}

// The library bar's panel pictures: "IconRP32" and "IconRP16" with the panel's image index
// (three digits) in the program's Images folder. Each is drawn at 64 pixels and reduced, one
// sign a panel: photo, backgrounds, frame, mask, effect, clipart, calendar, layout, options.
void panelPictures(const QString &images)
{
    const QColor ink(0x2e, 0x4a, 0x62);
    const QColor accent(0xdc, 0x6e, 0x2e);
    const QColor sky(0x9f, 0xc4, 0xe0);
    const QColor hill(0x5d, 0x8a, 0x4e);
    using Draw = void (*)(QPainter &, QColor, QColor, QColor, QColor);
    // Lambdas without captures convert to plain function pointers, which is why the four colours
    // are passed in each call. A sign leaves the colours it doesn't use unnamed.
    const Draw signs[] = {
        // Files: a photo with sky, sun and hill.
        [](QPainter &p, QColor ink, QColor accent, QColor sky, QColor hill) {
            p.setPen(QPen(ink, 3));
            p.setBrush(sky);
            p.drawRoundedRect(QRectF(6, 12, 52, 40), 4, 4);
            p.setPen(Qt::NoPen);
            p.setBrush(accent);
            p.drawEllipse(QPointF(44, 24), 6, 6);
            QPainterPath h;
            h.moveTo(8, 50);
            // The curve rises only half way to its control point, so the hill's top is at y = 38.
            h.quadTo(24, 26, 40, 50);
            h.closeSubpath();
            p.setBrush(hill);
            p.drawPath(h);
        },
        // Themes: two background swatches, a colour over a gradient.
        [](QPainter &p, QColor ink, QColor accent, QColor, QColor) {
            QLinearGradient g(0, 8, 0, 44);
            g.setColorAt(0, QColor(0xf3, 0xa2, 0x5b));
            g.setColorAt(1, QColor(0x6b, 0x3a, 0x7a));
            p.setPen(QPen(ink, 3));
            p.setBrush(g);
            p.drawRect(QRectF(22, 6, 36, 36));
            p.setBrush(QColor(0xf6, 0xec, 0xda));
            p.drawRect(QRectF(6, 22, 36, 36));
            p.setPen(Qt::NoPen);
            p.setBrush(accent);
            p.drawEllipse(QPointF(24, 40), 6, 6);
        },
        // Frames: a gilt frame around an empty window.
        [](QPainter &p, QColor ink, QColor, QColor, QColor) {
            // Both rectangles are in one path, and the default odd-even fill leaves the inner one
            // empty. That gives a band 10 pixels wide on each side; two separate drawRect calls
            // would fill the window.
            QPainterPath f;
            f.addRect(QRectF(6, 10, 52, 44));
            f.addRect(QRectF(16, 20, 32, 24));
            p.setPen(QPen(ink, 2));
            p.setBrush(QColor(0xc9, 0xa2, 0x3f));
            p.drawPath(f);
        },
        // Masks: a heart cut out of a card.
        [](QPainter &p, QColor ink, QColor, QColor, QColor) {
            p.setPen(QPen(ink, 3));
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(6, 6, 52, 52), 6, 6);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawPath(heart(QRectF(14, 16, 36, 34)));
        },
        // Effects: a sparkle with its rays.
        [](QPainter &p, QColor ink, QColor accent, QColor, QColor) {
            p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
            for (int i = 0; i < 8; ++i) {
                const double a = i * M_PI / 4;
                p.drawLine(QPointF(32 + 20 * std::cos(a), 32 + 20 * std::sin(a)),
                           QPointF(32 + 28 * std::cos(a), 32 + 28 * std::sin(a)));
            }
            p.setPen(Qt::NoPen);
            p.setBrush(accent);
            // The star's outer radius of 17 stays inside the rays, which start at 20.
            p.drawPath(star(QPointF(32, 32), 17, 6, 4));
        },
        // Cliparts: a star sticker beside a balloon.
        [](QPainter &p, QColor ink, QColor, QColor sky, QColor) {
            p.setPen(QPen(ink, 2));
            p.setBrush(sky);
            p.drawEllipse(QRectF(34, 6, 24, 30));
            p.drawLine(QPointF(46, 36), QPointF(44, 58));
            // The star comes last because it overlaps the balloon's left side and has to lie on
            // top.
            p.setBrush(QColor(0xff, 0xc8, 0x2e));
            p.drawPath(star(QPointF(24, 38), 20, 8, 5));
        },
        // Calendars: a month page under its title band.
        [](QPainter &p, QColor ink, QColor accent, QColor, QColor) {
            p.setPen(QPen(ink, 3));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(8, 8, 48, 50));
            // The 3 pixel outline reaches 1.5 pixels inwards from x = 8, so the band starts at 9.5
            // and ends at 54.5, just touching the outline without covering it.
            p.fillRect(QRectF(9.5, 9.5, 45, 12), accent);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 4; ++column)
                    p.drawRect(QRectF(14 + column * 10, 27 + row * 9, 6, 5));
        },
        // Layouts: a page divided into three places.
        [](QPainter &p, QColor ink, QColor, QColor sky, QColor) {
            p.setPen(QPen(ink, 3));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(6, 8, 52, 48));
            p.setPen(Qt::NoPen);
            p.setBrush(sky);
            // The gaps are 4 pixels wide, and the two right places with their gap (17 + 4 + 17)
            // are as high as the left one, 38.
            p.drawRect(QRectF(11, 13, 24, 38));
            p.drawRect(QRectF(39, 13, 14, 17));
            p.drawRect(QRectF(39, 34, 14, 17));
        },
        // Options: three sliders.
        [](QPainter &p, QColor ink, QColor accent, QColor, QColor) {
            const double knobs[] = {40, 20, 32};
            for (int i = 0; i < 3; ++i) {
                // The tracks lie at y = 14, 32 and 50. Each knob is drawn after its own track, so
                // it covers the line.
                const double y = 14 + i * 18;
                p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(8, y), QPointF(56, y));
                p.setPen(QPen(ink, 2));
                p.setBrush(accent);
                p.drawEllipse(QPointF(knobs[i], y), 6, 6);
            }
        },
    };
    for (int i = 0; i < int(std::size(signs)); ++i) {
        QImage big = blank(64, 64);
        {
            // The inner scope ends the painter before the finished picture is scaled.
            QPainter p(&big);
            p.setRenderHint(QPainter::Antialiasing);
            signs[i](p, ink, accent, sky, hill);
        }
        // Both sizes are reduced from the same 64 pixel drawing, not one from the other. The index
        // is padded to three digits: i = 3 gives IconRP32003.png and IconRP16003.png.
        for (int size : {32, 16})
            save(big.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                 images + QStringLiteral("IconRP%1%2.png").arg(size).arg(i, 3, 10, QLatin1Char('0')), "PNG");
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Qt reads this variable when the application object is created, so it has to be set before
    // that. The offscreen platform lets the tool run without a display; a platform already chosen
    // in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The count includes the program's own name, so 2 means the edition alone and 3 adds the
    // program folder. Wrong usage returns 2, a failed run 1.
    if (args.size() != 2 && args.size() != 3) {
        std::fprintf(stderr, "usage: zv-mklibraries editionDir [programDir]\n");
        return 2;
    }
    // The added slash also makes the prefix tests below exact: without it, a path under "/a/ed2"
    // would count as one under "/a/ed".
    const QString edition = QDir(args[1]).absolutePath() + u'/';
    const QString program = args.size() == 3 ? QDir(args[2]).absolutePath() + u'/' : QString();
    try {
        photos(edition + QStringLiteral("Photos/"));
        themes(edition + QStringLiteral("Themes/"));
        framesAndMasks(edition + QStringLiteral("Frames/"), edition + QStringLiteral("Masks/"));
        effects(edition + QStringLiteral("Effects/"));
        cliparts(edition + QStringLiteral("Cliparts/"));
        if (!program.isEmpty())
            panelPictures(program + QStringLiteral("Images/"));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "zv-mklibraries: %s\n", e.what());
        return 1;
    }
    // After a failure no stamp is written, so an earlier one stays as it was and an incomplete
    // list doesn't replace it.
    if (!g_failed) {
        // The stamp lists what was drawn, one path under the edition a line; the panel pictures
        // are listed beside the program in ".panelpictures", one path under the program folder
        // a line.
        QByteArray list;
        QByteArray panels;
        // The edition is tested first, so when it lies inside the program folder its files still
        // go into its own list. Removing the prefix with its slash leaves entries such as
        // "Photos/Beach.jpg".
        for (const QString &path : std::as_const(g_drawn)) {
            if (path.startsWith(edition))
                list += path.mid(edition.size()).toUtf8() + '\n';
            else if (!program.isEmpty() && path.startsWith(program))
                panels += path.mid(program.size()).toUtf8() + '\n';
        }
        if (!program.isEmpty())
            writeText(program + QStringLiteral(".panelpictures"), panels);
        writeText(edition + QStringLiteral(".libraries"), list);
    }
    // The flag is read again here because writing the stamps can fail as well.
    return g_failed ? 1 : 0;
}
