#pragma once

// The opacity dialog: KRYCIE of the selected object with a preview on the canvas.

#include "editors/object_dialog.h"
#include "editors/object_dialog_params.h"

#include <QImage>

#include <optional>

class QLabel;
class QSlider;

namespace zv::ed {

class TForm_Opacity : public ObjectDialog {
    Q_OBJECT
public:
    TForm_Opacity(ObjectDialogHost &host, QWidget *parent = nullptr);

    QSlider *slider() const { return m_slider; }
    QLabel *valueLabel() const { return m_label; }
    OpacityParams remembered() const { return m_remembered; }

protected:
    void loadObject() override;
    void applyPending() override;
    void storeObject() override;
    void restoreObject() override;
    void releaseState() override;

private:
    QSlider *m_slider = nullptr;
    QLabel *m_label = nullptr;
    OpacityParams m_remembered;
    ObjectPreview m_images;
};

} // namespace zv::ed
