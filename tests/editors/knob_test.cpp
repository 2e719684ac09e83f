/*
 * Checks the angle knob from the inside out: the angle computed for a point, the picture painted
 * for an angle and tone, and the widget that joins the two under mouse events. The widget's
 * picture is compared with a direct PaintKnob call on the same images, so the painting tests also
 * vouch for what the widget shows.
 */
#include "editors/knob.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace zv::ed;

namespace {
KnobImages programKnob()
{
    return LoadKnobImages(QStringLiteral(ZV_PROGRAM_DIR "/Images"));
}

// Sends the move straight to the widget with the given buttons held; no press comes before it.
void move(QWidget *w, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The spread between the strongest and weakest channel, 0 for any grey and at most 255. It is not
// divided by the brightness, so it serves only for comparing.
double saturation(QRgb c)
{
    const int hi = std::max({qRed(c), qGreen(c), qBlue(c)}), lo = std::min({qRed(c), qGreen(c), qBlue(c)});
    return hi - lo;
}
} // namespace

TEST(Knob, AngleOfAPointAboutTheCentre)
{
    struct Row {
        int x, y, angle;
    };
    // The centre is (12, 12) and y grows downwards, so angles run clockwise and straight below is
    // 90. For (20, 11) the offsets are 8 and -1, giving -7, and 360 is added: 353. The centre
    // itself has no direction and gives 0.
    const Row rows[] = {{12, 24, 90}, {12, 0, 270}, {0, 12, 180}, {24, 12, 0}, {24, 24, 45}, {0, 0, 225},
                        {20, 11, 353} /* -7.1 truncated to -7 */, {12, 12, 0}};
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        EXPECT_EQ(KnobAngleAt(QSize(25, 25), r.x, r.y), r.angle);
    }
}

TEST(Knob, TheDotCirclesTheFaceAndTheTonesComeFromTheSaturation)
{
    const KnobImages k = programKnob();
    ASSERT_FALSE(k.isNull());
    EXPECT_EQ(k.dot[0].size(), QSize(5, 5));
    // The dot's centre is 6.5 from the face's centre (12.5) in the angle's direction.
    const QImage right = PaintKnob(k, 0, KnobTone::Normal);
    const QImage down = PaintKnob(k, 90, KnobTone::Normal);
    const QRgb dot = k.dot[0].pixel(2, 2);
    // The dot's centre is at 12.5 + 6.5 = 19, so its left edge at 16.5 falls on pixel 16 and its
    // middle pixel, 2 further, on 18.
    EXPECT_EQ(right.pixel(18, 12), dot);
    EXPECT_EQ(down.pixel(12, 18), dot);
    EXPECT_NE(right.pixel(12, 18), dot);
    // Hot is more saturated than normal, disabled less.
    EXPECT_GT(saturation(k.dot[1].pixel(2, 2)), saturation(dot));
    EXPECT_LT(saturation(k.dot[2].pixel(2, 2)), saturation(dot));
    EXPECT_LT(saturation(k.face[2].pixel(12, 20)), saturation(k.face[0].pixel(12, 20)));
}

TEST(Knob, DraggingWithTheLeftButtonSetsTheAngleAndNothingElseDoes)
{
    // Installed before the knob is created, as the widget paints from these shared images.
    setKnobImages(programKnob());
    TKnob knob;
    knob.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&knob));
    QSignalSpy changed(&knob, &TKnob::angleChanged);

    move(&knob, QPoint(12, 24), Qt::NoButton); // hovering
    EXPECT_EQ(knob.angle(), 0);
    EXPECT_EQ(changed.count(), 0);

    move(&knob, QPoint(12, 24), Qt::LeftButton);
    EXPECT_EQ(knob.angle(), 90);
    EXPECT_EQ(knob.property("angle").toInt(), 90);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 90);
    EXPECT_EQ(knob.toolTip(), QString::fromUtf8("90°"));
    EXPECT_EQ(knob.picture(), PaintKnob(knobImages(), 90, KnobTone::Hot));

    move(&knob, QPoint(0, 12), Qt::LeftButton);
    EXPECT_EQ(knob.angle(), 180);
    EXPECT_EQ(changed.count(), 2);

    // Setting it from code repaints without a change signal; the angle is held in 0..359.
    knob.setAngle(450);
    // 450 - 360 = 90.
    EXPECT_EQ(knob.angle(), 90);
    EXPECT_EQ(changed.count(), 2);

    // Disabled: the desaturated tone whatever the hover state.
    knob.setEnabled(false);
    EXPECT_EQ(knob.tone(), KnobTone::Disabled);
    EXPECT_EQ(knob.picture(), PaintKnob(knobImages(), 90, KnobTone::Disabled));
    // Hovering would otherwise ask for the hot tone; the disabled one has to win.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), knob.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&knob, &enter);
    EXPECT_EQ(knob.picture(), PaintKnob(knobImages(), 90, KnobTone::Disabled));
}
