// Draws the demo lab's pictures: the data folder's pictures (start pages, logo, about box,
// calibration chart), the program folder's placeholders and markers, and the catalogue's
// pictures, which go into the master database as hex literals (30_pictures.sql).
//
// Not part of the build: run it by hand after changing a picture, and commit what it writes.
//   g++ -std=c++20 -fPIC make_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/make_pictures <repository>/data
// Every picture is drawn from code (no random numbers without a fixed seed), so a run gives the
// same files again.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

QString g_root;

const QColor kInk(0x2b, 0x3a, 0x55);
const QColor kAccent(0xd9, 0x6c, 0x2f);
const QColor kPaper(0xf7, 0xf4, 0xee);

QImage canvas(int w, int h, QColor fill = Qt::transparent)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

void save(const QImage &img, const QString &relative, const char *format = "PNG", int quality = -1)
{
    const QString path = g_root + u'/' + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!img.save(path, format, quality))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    else
        std::printf("%-40s %6lld bytes\n", qPrintable(relative), QFileInfo(path).size());
}

QByteArray encode(const QImage &img, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format, quality);
    return bytes;
}

QFont font(int pixelSize, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// A stack of three photo prints, the lab's mark.
void drawMark(QPainter &p, QPointF centre, qreal size)
{
    p.save();
    p.translate(centre);
    const QColor colours[] = {QColor(0x7f, 0xa7, 0xd9), QColor(0xe9, 0xb3, 0x4a), kAccent};
    const qreal angles[] = {-14, 6, -3};
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.rotate(angles[i]);
        const QRectF r(-size * 0.5, -size * 0.38, size, size * 0.76);
        p.setPen(QPen(QColor(0, 0, 0, 60), size * 0.02));
        p.setBrush(Qt::white);
        p.drawRect(r);
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        p.drawRect(r.adjusted(size * 0.06, size * 0.06, -size * 0.06, -size * 0.16));
        p.restore();
    }
    p.restore();
}

QImage startPage(int w, int h, const QString &title, const QString &subtitle)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0x33, 0x4a, 0x6e));
    g.setColorAt(1, QColor(0x1c, 0x27, 0x3b));
    p.fillRect(img.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 18));
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(w * (0.75 + 0.05 * i), h * 0.15 * i), h * 0.5, h * 0.5);
    drawMark(p, QPointF(w * 0.24, h * 0.45), h * 0.36);
    p.setPen(Qt::white);
    p.setFont(font(h / 9, true));
    p.drawText(QRectF(w * 0.44, h * 0.28, w * 0.54, h * 0.2), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setPen(QColor(0xe9, 0xb3, 0x4a));
    p.setFont(font(h / 20));
    p.drawText(QRectF(w * 0.44, h * 0.48, w * 0.54, h * 0.2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               subtitle);
    p.setPen(QColor(255, 255, 255, 150));
    p.setFont(font(h / 28));
    p.drawText(QRectF(0, h * 0.88, w - h * 0.04, h * 0.1), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Demo Photo Lab"));
    return img;
}

QImage logo()
{
    QImage img = canvas(200, 48);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawMark(p, QPointF(26, 24), 30);
    p.setPen(kInk);
    p.setFont(font(18, true));
    p.drawText(QRectF(50, 2, 150, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Demo Photo"));
    p.setPen(kAccent);
    p.setFont(font(13, true));
    p.drawText(QRectF(50, 25, 150, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("LAB"));
    return img;
}

QImage aboutBox()
{
    QImage img = canvas(420, 260, kPaper);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, 420, 70), kInk);
    drawMark(p, QPointF(46, 35), 44);
    p.setPen(Qt::white);
    p.setFont(font(24, true));
    p.drawText(QRect(90, 0, 320, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zorvintelle"));
    p.setPen(kInk);
    p.setFont(font(13));
    p.drawText(QRect(24, 90, 372, 150), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Photo album designer of the Demo Photo Lab.\n\n"
                              "Orders: orders@demolab.test\nWeb: http://127.0.0.1:8080/"));
    return img;
}

// Grey steps, the colour primaries and a fine pattern: the usual monitor check.
QImage calibration()
{
    const int w = 640, h = 400;
    QImage img = canvas(w, h, Qt::black);
    QPainter p(&img);
    p.setFont(font(14));
    const int steps = 16;
    for (int i = 0; i < steps; ++i) {
        const int v = i * 255 / (steps - 1);
        const QRect r(20 + i * 600 / steps, 40, 600 / steps, 90);
        p.fillRect(r, QColor(v, v, v));
        p.setPen(v < 128 ? Qt::white : Qt::black);
        p.drawText(r.adjusted(0, 0, 0, -6), Qt::AlignHCenter | Qt::AlignBottom, QString::number(v * 100 / 255));
    }
    const QColor bars[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow};
    for (int i = 0; i < 6; ++i) {
        QLinearGradient g(20, 0, 620, 0);
        g.setColorAt(0, Qt::black);
        g.setColorAt(1, bars[i]);
        p.fillRect(QRect(20, 150 + i * 22, 600, 20), g);
    }
    for (int y = 290; y < 380; ++y)
        for (int x = 20; x < 320; ++x)
            img.setPixel(x, y, ((x + y) & 1) ? 0xffffffff : 0xff000000);
    p.fillRect(QRect(320, 290, 300, 90), QColor(187, 187, 187));
    p.setPen(Qt::white);
    p.drawText(QRect(20, 8, 600, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Every grey step should be told apart from its neighbours."));
    return img;
}

// A grey card with a pictogram and a caption, for objects that have no picture yet.
QImage placeholder(int w, int h, const QString &caption, int kind)
{
    QImage img = canvas(w, h, QColor(0xe4, 0xe6, 0xea));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x9a, 0xa3, 0xb0), 3, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(6, 6, w - 12, h - 12));
    const QPointF c(w * 0.5, h * 0.42);
    const qreal s = std::min(w, h) * 0.28;
    p.setPen(QPen(QColor(0x7a, 0x84, 0x94), s * 0.08));
    if (kind == 0) { // camera
        p.drawRoundedRect(QRectF(c.x() - s, c.y() - s * 0.6, s * 2, s * 1.3), s * 0.15, s * 0.15);
        p.drawEllipse(c + QPointF(0, s * 0.05), s * 0.42, s * 0.42);
        p.drawRect(QRectF(c.x() - s * 0.4, c.y() - s * 0.85, s * 0.8, s * 0.25));
    } else if (kind == 1) { // landscape
        QPainterPath path;
        path.moveTo(c.x() - s, c.y() + s * 0.6);
        path.lineTo(c.x() - s * 0.3, c.y() - s * 0.2);
        path.lineTo(c.x() + s * 0.1, c.y() + s * 0.2);
        path.lineTo(c.x() + s * 0.45, c.y() - s * 0.1);
        path.lineTo(c.x() + s, c.y() + s * 0.6);
        path.closeSubpath();
        p.drawPath(path);
        p.drawEllipse(c + QPointF(s * 0.55, -s * 0.55), s * 0.18, s * 0.18);
    } else { // calendar sheet
        const QRectF r(c.x() - s * 0.8, c.y() - s * 0.8, s * 1.6, s * 1.5);
        p.drawRect(r);
        p.drawLine(QPointF(r.left(), r.top() + s * 0.35), QPointF(r.right(), r.top() + s * 0.35));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x7a, 0x84, 0x94));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                p.drawRect(QRectF(r.left() + s * (0.15 + col * 0.36), r.top() + s * (0.5 + row * 0.3), s * 0.2,
                                  s * 0.16));
    }
    p.setPen(QColor(0x5a, 0x64, 0x74));
    p.setFont(font(std::max(12, h / 14)));
    p.drawText(QRectF(10, h * 0.72, w - 20, h * 0.2), Qt::AlignCenter | Qt::TextWordWrap, caption);
    return img;
}

QImage square(int size, QColor fill, QColor border)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(border, 1.5));
    p.setBrush(fill);
    p.drawRect(QRectF(2.5, 2.5, size - 5, size - 5));
    return img;
}

QImage rotateHandle()
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1f, 0x5f, 0xaf), 1.2));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(QColor(0x1f, 0x5f, 0xaf), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(4.5, 4.5, 7, 7), 30 * 16, 270 * 16);
    return img;
}

QImage swapSymbol()
{
    QImage img = canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(QRectF(1, 1, 30, 30));
    p.setPen(QPen(QColor(0x1f, 0x5f, 0xaf), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(8, 12), QPointF(23, 12));
    p.drawLine(QPointF(19, 8), QPointF(23, 12));
    p.drawLine(QPointF(24, 20), QPointF(9, 20));
    p.drawLine(QPointF(13, 24), QPointF(9, 20));
    return img;
}

// A warning triangle; severity 1 amber, 2 red.
QImage warning(int size, int severity)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tri;
    tri.moveTo(size * 0.5, size * 0.06);
    tri.lineTo(size * 0.96, size * 0.92);
    tri.lineTo(size * 0.04, size * 0.92);
    tri.closeSubpath();
    p.setPen(QPen(Qt::white, size * 0.06));
    p.setBrush(severity == 1 ? QColor(0xf0, 0xa8, 0x20) : QColor(0xd8, 0x2a, 0x20));
    p.drawPath(tri);
    p.setPen(Qt::white);
    p.setFont(font(int(size * 0.55), true));
    p.drawText(QRectF(0, size * 0.22, size, size * 0.7), Qt::AlignCenter, QStringLiteral("!"));
    return img;
}

// Status symbols of the order check: OK, and problem classes 1 to 3.
QImage symbol(int kind)
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(0x2e, 0x9a, 0x3c), QColor(0xf0, 0xa8, 0x20), QColor(0xe0, 0x6a, 0x10),
                              QColor(0xd8, 0x2a, 0x20)};
    p.setPen(Qt::NoPen);
    p.setBrush(colours[kind]);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (kind == 0) {
        p.drawLine(QPointF(4.5, 8.5), QPointF(7, 11));
        p.drawLine(QPointF(7, 11), QPointF(11.5, 5));
    } else {
        p.drawLine(QPointF(8, 4), QPointF(8, 9));
        p.drawPoint(QPointF(8, 12));
    }
    return img;
}

QImage groupPicture(bool expanded)
{
    QImage img = canvas(12, 12);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x60, 0x6a, 0x78), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.5, 0.5, 11, 11));
    p.setPen(QPen(QColor(0x2b, 0x3a, 0x55), 1.4));
    p.drawLine(QPointF(3, 6), QPointF(9, 6));
    if (!expanded)
        p.drawLine(QPointF(6, 3), QPointF(6, 9));
    return img;
}

QImage photoSelMark()
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(QColor(0x1f, 0x5f, 0xaf));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(4.5, 8.5), QPointF(7, 11));
    p.drawLine(QPointF(7, 11), QPointF(11.5, 5));
    return img;
}

// The spine and fold strips drawn over the canvas: a shaded vertical band.
QImage strip(QColor centre, bool rings)
{
    QImage img = canvas(32, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 32, 0);
    g.setColorAt(0, QColor(0, 0, 0, 0));
    g.setColorAt(0.5, centre);
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(img.rect(), g);
    if (rings) {
        p.setPen(QPen(QColor(0xc0, 0xc4, 0xcc), 2));
        p.setBrush(Qt::NoBrush);
        for (int y = 6; y < 64; y += 16)
            p.drawEllipse(QRectF(9, y, 14, 6));
    }
    return img;
}

// The rotary knob: a face and the dot that marks its angle (drawn rotated by the program).
// The knob's face (25 x 25) and its dot, a picture of its own size that the knob places around
// the face's centre.
QImage knob(bool dot)
{
    QImage img = dot ? canvas(5, 5) : canvas(25, 25);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (!dot) {
        QRadialGradient g(QPointF(9, 8), 16);
        g.setColorAt(0, QColor(0xf4, 0xf6, 0xf8));
        g.setColorAt(1, QColor(0x9c, 0xa6, 0xb4));
        p.setPen(QPen(QColor(0x60, 0x6a, 0x78), 1));
        p.setBrush(g);
        p.drawEllipse(QRectF(1, 1, 23, 23));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1f, 0x5f, 0xaf));
        p.drawEllipse(QRectF(0.5, 0.5, 4, 4));
    }
    return img;
}

QImage dropDownButton()
{
    QImage img(18, 18, QImage::Format_RGB32);
    img.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0xa0, 0xa6, 0xb0));
    p.drawRect(0, 0, 17, 17);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x48, 0x58));
    QPainterPath a;
    a.moveTo(5, 7);
    a.lineTo(13, 7);
    a.lineTo(9, 12);
    a.closeSubpath();
    p.drawPath(a);
    return img;
}

// Backgrounds behind library thumbnails: a soft photo-like scene behind frames and effects.
QImage kindBackground(QColor sky, QColor ground)
{
    QImage img = canvas(200, 160);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 160);
    g.setColorAt(0, sky.lighter(130));
    g.setColorAt(0.6, sky);
    g.setColorAt(0.61, ground);
    g.setColorAt(1, ground.darker(130));
    p.fillRect(img.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 200, 200));
    p.drawEllipse(QPointF(150, 40), 18, 18);
    return img;
}

QImage errorThumb()
{
    QImage img = canvas(200, 160, QColor(0xf3, 0xe4, 0xe2));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xc8, 0x4a, 0x3a), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(78, 48), QPointF(122, 92));
    p.drawLine(QPointF(122, 48), QPointF(78, 92));
    p.setPen(QColor(0x8a, 0x3a, 0x30));
    p.setFont(font(13));
    p.drawText(QRect(0, 108, 200, 30), Qt::AlignCenter, QStringLiteral("Cannot show this file"));
    return img;
}

QImage scenarioThumb()
{
    QImage img = canvas(200, 160, kPaper);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x9a, 0xa3, 0xb0), 2));
    for (int i = 0; i < 3; ++i) {
        const QRectF page(18 + i * 58, 40, 50, 64);
        p.setBrush(Qt::white);
        p.drawRect(page);
        p.setBrush(QColor(0xc9, 0xd7, 0xea));
        p.drawRect(page.adjusted(6, 6, -6, -30 + i * 8));
    }
    p.setPen(kInk);
    p.setFont(font(13));
    p.drawText(QRect(0, 114, 200, 30), Qt::AlignCenter, QStringLiteral("Scenario"));
    return img;
}

// A colour ramp for the effect sliders' tracks.
QImage ramp(const QList<QColor> &stops)
{
    QImage img = canvas(256, 8);
    QPainter p(&img);
    QLinearGradient g(0, 0, 256, 0);
    for (int i = 0; i < stops.size(); ++i)
        g.setColorAt(qreal(i) / (stops.size() - 1), stops[i]);
    p.fillRect(img.rect(), g);
    return img;
}

// ---- catalogue pictures (into the master database) ----

QImage categoryIcon(int kind)
{
    QImage img = canvas(24, 24);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (kind == 1) {
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(0x7f, 0xa7, 0xd9));
        p.drawRect(QRectF(3.5, 4.5, 17, 15));
        p.setBrush(kAccent);
        p.drawRect(QRectF(3.5, 4.5, 3, 15));
    } else {
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 6.5, 9, 12));
        p.drawRect(QRectF(11.5, 6.5, 9, 12));
        p.setPen(QPen(kAccent, 1.6));
        p.drawLine(QPointF(11.5, 9), QPointF(11.5, 16));
    }
    return img;
}

// A product seen from the front: a closed book (with a cover) or an open booklet.
QImage productPicture(int product)
{
    QImage img = canvas(200, 132, QColor(0xf2, 0xf2, 0xf0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    if (product == 3) {
        p.drawRect(QRectF(28, 30, 150, 92));
        p.setBrush(Qt::white);
        p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 1));
        p.drawRect(QRectF(24, 26, 75, 90));
        p.drawRect(QRectF(99, 26, 75, 90));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x7f, 0xa7, 0xd9));
        p.drawRect(QRectF(32, 34, 59, 44));
        p.setBrush(QColor(0xe9, 0xb3, 0x4a));
        p.drawRect(QRectF(107, 34, 59, 74));
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1.5));
        p.drawLine(QPointF(99, 50), QPointF(99, 56));
        p.drawLine(QPointF(99, 86), QPointF(99, 92));
        return img;
    }
    p.drawRect(QRectF(58, 14, 96, 110));
    const QRectF cover(52, 8, 96, 110);
    if (product == 1) {
        QLinearGradient g(cover.topLeft(), cover.bottomRight());
        g.setColorAt(0, QColor(0x7f, 0xa7, 0xd9));
        g.setColorAt(1, QColor(0x33, 0x4a, 0x6e));
        p.setBrush(g);
        p.drawRect(cover);
        p.setBrush(QColor(0xe9, 0xb3, 0x4a));
        p.drawEllipse(QPointF(120, 38), 10, 10);
        QPainterPath hills;
        hills.moveTo(cover.left(), cover.bottom());
        hills.lineTo(cover.left(), 90);
        hills.quadTo(80, 66, 104, 86);
        hills.quadTo(126, 70, cover.right(), 88);
        hills.lineTo(cover.right(), cover.bottom());
        hills.closeSubpath();
        p.setBrush(QColor(0x3c, 0x6e, 0x3c));
        p.drawPath(hills);
    } else {
        p.setBrush(QColor(0x2a, 0x26, 0x24));
        p.drawRect(cover);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(74, 30, 52, 40));
        p.setBrush(QColor(0x7f, 0xa7, 0xd9));
        p.drawRect(QRectF(77, 33, 46, 34));
        p.setPen(QPen(QColor(0xd4, 0xaf, 0x37), 1));
        p.setFont(font(9, true));
        p.drawText(QRectF(cover.left(), 86, cover.width(), 14), Qt::AlignCenter, QStringLiteral("OUR YEAR"));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRect(QRectF(cover.left(), cover.top(), 5, cover.height()));
    return img;
}

// Black leather: fine grain from fixed noise, tiled by the program at its own size.
QImage leather()
{
    const int n = 128;
    QImage img(n, n, QImage::Format_RGB32);
    std::mt19937 rng(1234);
    std::normal_distribution<double> noise(0, 1);
    std::vector<double> field(size_t(n * n));
    for (double &v : field)
        v = noise(rng);
    // Two blur passes with wrap-around, so the tile repeats without seams.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<double> out(field.size());
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                double s = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        s += field[size_t(((y + dy + n) % n) * n + (x + dx + n) % n)];
                out[size_t(y * n + x)] = s / 9;
            }
        field.swap(out);
    }
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int v = std::clamp(int(38 + field[size_t(y * n + x)] * 40), 0, 255);
            img.setPixel(x, y, qRgb(v, v * 92 / 100, v * 86 / 100));
        }
    return img;
}

// Natural linen: a woven pattern, stretched over the whole cover.
QImage linen()
{
    const int w = 512, h = 256;
    QImage img(w, h, QImage::Format_RGB32);
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> jitter(-6, 6);
    std::vector<int> rows(static_cast<size_t>(h));
    std::vector<int> cols(static_cast<size_t>(w));
    for (int &r : rows)
        r = jitter(rng);
    for (int &c : cols)
        c = jitter(rng);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool warp = ((x / 2) + (y / 2)) % 2 == 0;
            const int v = 200 + (warp ? rows[size_t(y)] : cols[size_t(x)]) + (warp ? 4 : -4);
            img.setPixel(x, y, qRgb(v, v * 95 / 100, v * 84 / 100));
        }
    return img;
}

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

void writePictureSql(const QString &path)
{
    struct Blob {
        QString table, column;
        int id;
        QByteArray bytes;
        QString what;
    };
    const QList<Blob> blobs{
        {QStringLiteral("KATEGORIE"), QStringLiteral("IKONA"), 1, encode(categoryIcon(1), "PNG"),
         QStringLiteral("tab icon of the photo books")},
        {QStringLiteral("KATEGORIE"), QStringLiteral("IKONA"), 2, encode(categoryIcon(2), "PNG"),
         QStringLiteral("tab icon of the booklets")},
        {QStringLiteral("ALBUMY"), QStringLiteral("IKONA"), 1, encode(productPicture(1), "PNG"),
         QStringLiteral("classic photo book")},
        {QStringLiteral("ALBUMY"), QStringLiteral("IKONA"), 2, encode(productPicture(2), "PNG"),
         QStringLiteral("leather photo book")},
        {QStringLiteral("ALBUMY"), QStringLiteral("IKONA"), 3, encode(productPicture(3), "PNG"),
         QStringLiteral("stapled booklet")},
        {QStringLiteral("SKORY"), QStringLiteral("FOTO"), 1, encode(leather(), "JPEG", 85),
         QStringLiteral("black leather, a seamless tile")},
        {QStringLiteral("SKORY"), QStringLiteral("FOTO"), 2, encode(linen(), "JPEG", 80),
         QStringLiteral("natural linen, stretched")},
    };
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return;
    }
    QString sql = QStringLiteral(
        "-- Pictures of the catalogue as binary literals (PNG and JPEG files), written by\n"
        "-- make_pictures.cpp in this folder; do not edit by hand. Each stays below 30 KB, so that one\n"
        "-- statement fits the engine's limit.\n");
    for (const Blob &b : blobs) {
        if (b.bytes.size() > 30000)
            std::fprintf(stderr, "%s %d is %lld bytes: too large for one statement\n", qPrintable(b.table), b.id,
                         b.bytes.size());
        sql += QStringLiteral("\n-- %1 (%2 bytes)\nUPDATE %3 SET %4 = x'%5' WHERE ID = %6;\n")
                   .arg(b.what)
                   .arg(b.bytes.size())
                   .arg(b.table, b.column, hex(b.bytes))
                   .arg(b.id);
        std::printf("%-40s %6lld bytes\n", qPrintable(b.table + u' ' + QString::number(b.id)), b.bytes.size());
    }
    f.write(sql.toLatin1());
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_pictures <repository>/data\n");
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);

    // The lab's pictures in the data folder.
    save(startPage(480, 300, QStringLiteral("Zorvintelle"), QStringLiteral("Your photo album, printed by us.")),
         QStringLiteral("edition/Images/StartPage1.png"));
    save(startPage(640, 400, QStringLiteral("Zorvintelle"),
                   QStringLiteral("Create a new album or open one you have started.")),
         QStringLiteral("edition/Images/StartPage2.png"));
    save(logo(), QStringLiteral("edition/Images/Logo.png"));
    save(aboutBox(), QStringLiteral("edition/Images/InfoAbout.png"));
    save(calibration(), QStringLiteral("edition/Images/Calibration.png"));

    // The program's placeholders and markers.
    save(placeholder(400, 300, QStringLiteral("Drop a photo here"), 0), QStringLiteral("program/Images/InsertPhoto.png"));
    save(placeholder(400, 300, QStringLiteral("Drop a background photo here"), 1),
         QStringLiteral("program/Images/InsertBgPhoto.png"));
    save(placeholder(400, 300, QStringLiteral("Choose a calendar template"), 2),
         QStringLiteral("program/Images/InsertCalendar.png"));
    save(square(16, Qt::white, QColor(0x1f, 0x5f, 0xaf)), QStringLiteral("program/Images/Handle.png"));
    save(rotateHandle(), QStringLiteral("program/Images/HandleRotare.png"));
    save(swapSymbol(), QStringLiteral("program/Images/SwappingImages.png"));
    save(warning(32, 1), QStringLiteral("program/Images/LowResolution01.png"));
    save(warning(32, 2), QStringLiteral("program/Images/LowResolution02.png"));
    save(strip(QColor(0, 0, 0, 90), false), QStringLiteral("program/Images/SpineNormal.png"));
    save(strip(QColor(0, 0, 0, 70), true), QStringLiteral("program/Images/SpineMetalBind.png"));
    save(strip(QColor(0, 0, 0, 50), false), QStringLiteral("program/Images/Indentation.png"));
    save(symbol(0), QStringLiteral("program/Images/SymbolOK.png"));
    save(symbol(1), QStringLiteral("program/Images/SymbolErr1.png"));
    save(symbol(2), QStringLiteral("program/Images/SymbolErr2.png"));
    save(symbol(3), QStringLiteral("program/Images/SymbolErr3.png"));
    save(groupPicture(false), QStringLiteral("program/Images/GroupCollapsed.png"));
    save(groupPicture(true), QStringLiteral("program/Images/GroupExpanded.png"));
    save(photoSelMark(), QStringLiteral("program/Images/PhotoSel.png"));
    save(knob(false), QStringLiteral("program/Images/Knob25a.png"));
    save(knob(true), QStringLiteral("program/Images/Knob25b.png"));
    save(dropDownButton(), QStringLiteral("program/Images/BtnDropDown.bmp"), "BMP");
    save(kindBackground(QColor(0x9c, 0xc4, 0xe4), QColor(0x6a, 0x9a, 0x5a)), QStringLiteral("program/Images/MiniBgFrame.png"));
    save(kindBackground(QColor(0xe4, 0xc8, 0x9c), QColor(0x8a, 0x6a, 0x4a)), QStringLiteral("program/Images/MiniBgEffect.png"));
    save(errorThumb(), QStringLiteral("program/Images/MiniBgError.png"));
    save(scenarioThumb(), QStringLiteral("program/Images/Scenario.png"));
    save(ramp({Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta, Qt::red}),
         QStringLiteral("program/Images/TrackBarSlider_Hue.png"));
    save(ramp({Qt::cyan, Qt::red}), QStringLiteral("program/Images/TrackBarSlider_CyanRed.png"));
    save(ramp({Qt::magenta, Qt::green}), QStringLiteral("program/Images/TrackBarSlider_MagentaGreen.png"));
    save(ramp({Qt::yellow, Qt::blue}), QStringLiteral("program/Images/TrackBarSlider_YellowBlue.png"));

    // The catalogue's pictures, into the master database.
    writePictureSql(g_root + QStringLiteral("/master/30_pictures.sql"));
    return 0;
}
