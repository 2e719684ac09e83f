#pragma once

// The rotary knob: a 25 x 25 control for an angle in whole degrees (0 right, growing clockwise
// on screen), dragged round with the left button. Its picture is drawn from a face and a dot
// picture in one of three tones.

#include <QImage>
#include <QWidget>

#include <array>

namespace zv::ed {

enum class KnobTone { Normal = 0, Hot = 1, Disabled = 2 };

// The face and dot pictures in the three tones: as loaded, with saturation +100 (hot), and with
// saturation -80 (disabled), through the hue-saturation-lightness effect.
struct KnobImages {
    std::array<QImage, 3> face;
    std::array<QImage, 3> dot;
    bool isNull() const { return face[0].isNull() || dot[0].isNull(); }
};
// "Knob25a.png" (face) and "Knob25b.png" (dot) of the folder (the program folder's "Images/").
// A picture that is missing or cannot be read stays null (the knob then draws what it has).
KnobImages LoadKnobImages(const QString &folder);
KnobImages ToneKnobImages(const QImage &face, const QImage &dot);

// The program's knob pictures, loaded during the skin set-up; knobs read them when they paint.
void setKnobImages(KnobImages images);
const KnobImages &knobImages();

// The angle of a point in the knob's own coordinates: atan2 about the centre (integer halves),
// truncated, 0..359.
int KnobAngleAt(QSize knob, int x, int y);
// The 25 x 25 picture for an angle: the face stretched over it, the dot at its own size with its
// top-left corner at (cos a x 6.5 + 10, sin a x 6.5 + 10).
QImage PaintKnob(const KnobImages &images, int angle, KnobTone tone);

class TKnob : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int angle READ angle WRITE setAngle NOTIFY angleChanged)
public:
    explicit TKnob(QWidget *parent = nullptr);

    int angle() const { return m_angle; }
    // Held in 0..359; repaints. Emits angleChanged only for a drag by the user.
    void setAngle(int degrees);
    bool isHot() const { return m_hot; }
    KnobTone tone() const;
    const QImage &picture() const { return m_picture; }
    QSize sizeHint() const override { return QSize(25, 25); }

signals:
    void angleChanged(int degrees);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void repaintKnob();

    int m_angle = 0;
    bool m_hot = false;
    QImage m_picture;
};

} // namespace zv::ed
