/*
 * Declares a dialog in which the controls, the colour picker and the frame files all edit one
 * working frame, m_working. Private helpers carry it to the controls, to the object and to the
 * preview, and two remembered strings lead back to the state before editing.
 */
#pragma once

// The photo frame dialog: a standard frame (rectangle or ellipse, one colour or a gradient) for
// the selected photo, with a preview on the canvas and ".frame" files.

#include "editors/object_dialog.h"
#include "editors/object_dialog_params.h"

#include <QImage>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;

namespace zv::ed {

class TForm_PhotoFrame : public ObjectDialog {
    Q_OBJECT
public:
    TForm_PhotoFrame(ObjectDialogHost &host, QWidget *parent = nullptr);

    QRadioButton *rectangle() const { return m_rect; }
    QRadioButton *ellipse() const { return m_ellipse; }
    QCheckBox *gradient() const { return m_gradient; }
    QSlider *widthBar() const { return m_width; }
    QSlider *angleBar() const { return m_angle; }
    QToolButton *color1() const { return m_color1; }
    QToolButton *color2() const { return m_color2; }
    QToolButton *saveButton() const { return m_save; }
    QPushButton *okButton() const { return m_ok; }
    // The frame as edited; it can be ahead of the object while a slider change waits for the
    // timer.
    const doc::TStdFrame &working() const { return m_working; }

    // The colour picker's answer for "kolorA" or "kolorB".
    void colorPicked(doc::ARGB color, const QString &key);
    void aOpenExecute();
    void aSaveExecute();
    // Empties frame and mask, stores the result and closes the dialog.
    void aDeleteExecute();

protected:
    void loadObject() override;
    void applyPending() override;
    void storeObject() override;
    void restoreObject() override;
    void releaseState() override;

private:
    // Shows m_working in the controls and clamps its width and angle; updateControls must follow
    // to set what is enabled.
    void loadState();
    void updateControls();
    void applyFrame();
    void rebuildPreview();

    QButtonGroup *m_shapes = nullptr;
    QRadioButton *m_rect = nullptr;
    QRadioButton *m_ellipse = nullptr;
    QToolButton *m_color1 = nullptr;
    QToolButton *m_color2 = nullptr;
    QSlider *m_width = nullptr;
    QSlider *m_angle = nullptr;
    QLabel *m_widthLabel = nullptr;
    QLabel *m_angleLabel = nullptr;
    QLabel *m_widthCaption = nullptr;
    QLabel *m_angleCaption = nullptr;
    QCheckBox *m_gradient = nullptr;
    QToolButton *m_save = nullptr;
    QPushButton *m_ok = nullptr;

    // PARAMS strings as loadObject found them, written back by restoreObject.
    QString m_rememberedMask;
    QString m_rememberedFrame;
    doc::TStdFrame m_working;
    ObjectPreview m_images;
    // Filled from the host when loadObject finds it empty.
    QString m_folder;
};

} // namespace zv::ed
