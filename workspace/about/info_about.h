#pragma once

// Two picture windows the lab supplies through the data folder's "Images": the about box (its
// picture with the program's title, version and two links, up until it loses the focus or is
// clicked) and the monitor calibration window (a test picture, offered at start when the user
// wants it).

#include <QDialog>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;

namespace zv::ws {

class TInfoAbout : public QWidget {
public:
    // freeze: the canvas is shown as a still picture while the box is up (true) and live again
    // when it goes (false).
    explicit TInfoAbout(std::function<void(bool)> freeze, QWidget *parent = nullptr);

    // Shows the box over picture (the data folder's "Images/InfoAbout.png"); false (logged) when
    // the picture is missing or cannot be read.
    bool ShowAbout(const QString &picture);

    // The links: caption and address (an address that is no web or mail address is not opened).
    void setLink(int index, const QString &caption, const QString &address);
    QLabel *label(int tag) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(bool)> m_freeze;
    QPixmap m_picture;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
};

class TForm_Calibration : public QDialog {
public:
    // atStart: the user's "show on startup" switch, changed at once by the check box.
    TForm_Calibration(bool &atStart, QWidget *parent = nullptr);

    // Shows the picture modally when always is true or the switch is on and the picture exists;
    // false when nothing was shown (a picture that cannot be read is logged).
    bool ShowCalibration(bool always, const QString &picture);
    // Loads the picture and sizes the window round it without showing it (the modal part is
    // ShowCalibration's); false when there is no readable picture.
    bool prepare(const QString &picture);
    QCheckBox *checkBox() const { return CheckBox1; }
    QLabel *image() const { return Image1; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool &m_atStart;
    QLabel *Image1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
};

} // namespace zv::ws
