/*
 * Draws a rotary knob from two pictures and turns mouse positions into angles. One shared set of
 * pictures, toned in advance, serves all knobs. Each knob composes its picture when its angle, hot
 * state or enabled state changes, and paintEvent() merely copies the result. Only a drag emits the
 * change signal.
 */
#include "editors/knob.h"

#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/effects.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace zv::ed {

namespace {
// A missing file and an unreadable one both give a null image; only ImageError is absorbed.
QImage loadOrNull(const QString &path)
{
    try {
        if (auto image = imaging::loadImageFileIfExists(path))
            return imaging::toPremultiplied(*image);
    } catch (const imaging::ImageError &) {
    }
    return {};
}

QImage toned(const QImage &image, int saturation)
{
    // The effect works in place, so it gets a copy and the normal tone keeps its pixels.
    QImage out = image.copy();
    imaging::applyHueSaturationLightness(out, {0, saturation, 0});
    return out;
}

KnobImages &programImages()
{
    static KnobImages images;
    return images;
}
} // namespace

KnobImages ToneKnobImages(const QImage &face, const QImage &dot)
{
    KnobImages k;
    // The order must match the values of KnobTone, because PaintKnob() uses the tone as the index.
    k.face = {face, toned(face, 100), toned(face, -80)};
    k.dot = {dot, toned(dot, 100), toned(dot, -80)};
    return k;
}

KnobImages LoadKnobImages(const QString &folder)
{
    QString dir = folder;
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return ToneKnobImages(loadOrNull(dir + QStringLiteral("Knob25a.png")),
                          loadOrNull(dir + QStringLiteral("Knob25b.png")));
}

// Knobs that already exist keep their composed picture until their next repaintKnob().
void setKnobImages(KnobImages images)
{
    programImages() = std::move(images);
}

const KnobImages &knobImages()
{
    KnobImages &k = programImages();
    // Loads on first use if nothing was set. The application object must exist, as the program
    // folder is taken from it. While a picture is still null, the next call tries again.
    if (k.isNull() && QCoreApplication::instance())
        k = LoadKnobImages(QCoreApplication::applicationDirPath() + QStringLiteral("/Images/"));
    return k;
}

int KnobAngleAt(QSize knob, int x, int y)
{
    const int dx = x - knob.width() / 2;
    const int dy = y - knob.height() / 2;
    // In a 25 x 25 knob the centre is (12, 12). The point (12, 24) gives 90; (12, 0) gives -90,
    // which becomes 270. The cut is towards zero, so -45.7 becomes -45 and then 315. The centre
    // itself gives 0.
    int a = int(float(std::atan2(double(dy), double(dx))) * 180 * 0.3183098861837907);
    if (a < 0)
        a += 360;
    return a;
}

QImage PaintKnob(const KnobImages &images, int angle, KnobTone tone)
{
    QImage out = imaging::newBitmap(25, 25);
    const float theta = float(angle * 3.141592653589793 * 0.005555555555555556);
    const size_t t = size_t(tone);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!images.face[t].isNull())
        p.drawImage(QRectF(0, 0, 25, 25), images.face[t]);
    // At angle 0 the dot's corner is at (16.5, 10), at 90 it is at (10, 16.5).
    if (!images.dot[t].isNull())
        p.drawImage(QPointF(std::cos(theta) * 6.5 + 10, std::sin(theta) * 6.5 + 10), images.dot[t]);
    return out;
}

TKnob::TKnob(QWidget *parent) : QWidget(parent)
{
    setFixedSize(25, 25);
    setMouseTracking(true);
    repaintKnob();
}

void TKnob::setAngle(int degrees)
{
    // The remainder keeps the sign of a negative angle, hence the second step: -30 becomes 330,
    // and 725 becomes 5.
    m_angle = ((degrees % 360) + 360) % 360;
    repaintKnob();
}

KnobTone TKnob::tone() const
{
    // Disabled wins over hot, so a knob disabled under the pointer loses its highlight.
    if (!isEnabled())
        return KnobTone::Disabled;
    return m_hot ? KnobTone::Hot : KnobTone::Normal;
}

void TKnob::repaintKnob()
{
    m_picture = PaintKnob(knobImages(), m_angle, tone());
    update();
}

void TKnob::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
}

void TKnob::enterEvent(QEnterEvent *)
{
    m_hot = true;
    repaintKnob();
}

void TKnob::leaveEvent(QEvent *)
{
    m_hot = false;
    repaintKnob();
}

void TKnob::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        repaintKnob();
}

void TKnob::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking also delivers moves without a button, and those must not turn the knob.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pos = event->position().toPoint();
    const int a = KnobAngleAt(size(), pos.x(), pos.y());
    m_hot = true;
    const bool changed = a != m_angle;
    m_angle = a;
    repaintKnob();
    const QString hint = QString::number(a) + QChar(0x00B0);
    setToolTip(hint);
    QToolTip::showText(event->globalPosition().toPoint(), hint, this);
    // Emitted last, so a receiver that reads angle() or picture() finds the new state.
    if (changed)
        emit angleChanged(a);
}

} // namespace zv::ed
