// Draws the preview picture of each scenario of the demo edition from the scenario itself: the
// opening layout, a middle one and the closing one as small spreads with their backgrounds and
// photo, text and calendar places, on the scenario's preview colour. The info box stays clear
// of them.
//   zv-mkscenariopreviews <output folder> <scenario files...>
// Each preview is written as the scenario's file name with ".png" appended.

#include "document/codecs.h"
#include "platform/core/error.h"
#include "wizard/scenario_file.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdio>

using namespace zv;

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 600;

QColor colorOf(const QString &text)
{
    const doc::ARGB c = doc::TextToARGB(text);
    return QColor(qRed(c), qGreen(c), qBlue(c));
}

// A calendar place: a month page with its title band and a grid of days, the last column the
// Sundays. The band's colour marks a calendar in the preview and is used for nothing else.
const QColor kCalendarBand(0xB8, 0x3A, 0x46);

void drawCalendar(QPainter &p, const QRectF &place)
{
    p.fillRect(place, Qt::white);
    p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(place);
    const QRectF band(place.left(), place.top(), place.width(), place.height() * 0.22);
    p.fillRect(band, kCalendarBand);
    p.fillRect(QRectF(band.left() + band.width() * 0.3, band.top() + band.height() * 0.35, band.width() * 0.4,
                      band.height() * 0.3),
               Qt::white);
    const QRectF days = place.adjusted(place.width() * 0.06, band.height() + place.height() * 0.06,
                                       -place.width() * 0.06, -place.height() * 0.06);
    const qreal cw = days.width() / 7.0;
    const qreal ch = days.height() / 5.0;
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 7; ++column) {
            p.setBrush(column == 6 ? QColor(0xE8, 0xA8, 0xA8) : QColor(0xB4, 0xBC, 0xC6));
            p.drawRect(QRectF(days.left() + column * cw + cw * 0.18, days.top() + row * ch + ch * 0.2, cw * 0.64,
                              ch * 0.6));
        }
    }
}

// One spread: both halves' colours, a fold, then the places of the layout's objects.
void drawSpread(QPainter &p, const QRect &box, const QDomElement &layout)
{
    const QDomElement bg = layout.firstChildElement(QStringLiteral("Background"));
    const QString left = wizard::ScenarioInfoText(bg, QStringLiteral("KolorA1"), QStringLiteral("FFFFFF"));
    const QString right = wizard::ScenarioInfoText(bg, QStringLiteral("KolorA2"), left);
    p.fillRect(QRect(box.left(), box.top(), box.width() / 2, box.height()), colorOf(left));
    p.fillRect(QRect(box.left() + box.width() / 2, box.top(), box.width() - box.width() / 2, box.height()), colorOf(right));
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    p.drawLine(box.center().x(), box.top(), box.center().x(), box.bottom());
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(0, 0, -1, -1));

    for (QDomElement o = layout.firstChildElement(QStringLiteral("Object")); !o.isNull();
         o = o.nextSiblingElement(QStringLiteral("Object"))) {
        const doc::RectF r = doc::TextToRectF(wizard::ScenarioInfoText(o, QStringLiteral("Rect"), QString()));
        const QRectF place(box.left() + r.X * box.width() / 100.0, box.top() + r.Y * box.height() / 100.0,
                           r.Width * box.width() / 100.0, r.Height * box.height() / 100.0);
        const QString type = wizard::ScenarioInfoText(o, QStringLiteral("Type"), QString());
        if (type == u"KALENDARZ") {
            drawCalendar(p, place);
            continue;
        }
        if (type == u"TEKST") {
            p.setPen(QPen(QColor(0x33, 0x33, 0x33), 2));
            for (int i = 1; i <= 2; ++i) {
                const qreal y = place.top() + place.height() * i / 3.0;
                p.drawLine(QPointF(place.left() + 4, y), QPointF(place.right() - 4 - (i - 1) * place.width() / 4, y));
            }
            continue;
        }
        // A photo place: sky, a sun and two hills, as the other demo pictures draw a photo.
        p.fillRect(place, QColor(0x9f, 0xc4, 0xe0));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf3, 0xc6, 0x5f));
        const qreal s = std::min(place.width(), place.height()) / 6.0;
        p.drawEllipse(QPointF(place.right() - 2 * s, place.top() + 2 * s), s, s);
        QPainterPath hills;
        hills.moveTo(place.bottomLeft());
        hills.quadTo(QPointF(place.left() + place.width() * 0.3, place.top() + place.height() * 0.45),
                     QPointF(place.left() + place.width() * 0.6, place.bottom() - place.height() * 0.25));
        hills.quadTo(QPointF(place.left() + place.width() * 0.8, place.top() + place.height() * 0.55), place.bottomRight());
        hills.closeSubpath();
        p.setBrush(QColor(0x5d, 0x8a, 0x4e));
        p.drawPath(hills);
    }
}

void drawPreview(const QString &scenario, const QString &out)
{
    wizard::ScenarioDocument doc;
    doc.Load(scenario);
    const wizard::ScenarioInfo info = wizard::ReadScenarioInfo(doc.info());
    const QList<QDomElement> layouts = doc.layouts();

    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(colorOf(info.BgColor));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // The spreads stand on the side away from the info box.
    const QRect infoBox = wizard::PlaceScenarioInfoPanel(kWidth, kHeight, info);
    const bool boxLeft = infoBox.center().x() < kWidth / 2;
    const int spreadWidth = 480;
    const int spreadHeight = 160;
    const int x = boxLeft ? kWidth - spreadWidth - 40 : 40;
    QList<QDomElement> shown;
    if (!layouts.isEmpty())
        shown << layouts.first();
    if (layouts.size() > 2)
        shown << layouts[layouts.size() / 2];
    if (layouts.size() > 1)
        shown << layouts.last();
    for (int i = 0; i < shown.size(); ++i) {
        const QRect box(x + (i % 2) * 30, 30 + i * (spreadHeight + 25), spreadWidth, spreadHeight);
        p.fillRect(box.translated(6, 6), QColor(0, 0, 0, 40));
        drawSpread(p, box, shown[i]);
    }
    p.end();
    if (!img.save(out, "PNG"))
        throw Exception(QStringLiteral("Cannot write %1").arg(out), Exception::Kind::IO);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: zv-mkscenariopreviews <output folder> <scenario files...>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    try {
        for (int i = 2; i < argc; ++i) {
            const QString scenario = QString::fromLocal8Bit(argv[i]);
            drawPreview(scenario, wizard::ScenarioPreviewPath(folder + u'/' + QFileInfo(scenario).fileName()));
        }
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
