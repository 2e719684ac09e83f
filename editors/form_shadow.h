#pragma once

// The shadow dialog: colour, blur and offset of the selected object's drop shadow (Cien and the
// shadow texture), with a preview on the canvas and ".shadow" files.

#include "editors/object_dialog.h"
#include "editors/object_dialog_params.h"

#include <QImage>

#include <optional>

class QFrame;
class QLabel;
class QSlider;
class QToolButton;

namespace zv::ed {

class TForm_Shadow : public ObjectDialog {
    Q_OBJECT
public:
    TForm_Shadow(ObjectDialogHost &host, QWidget *parent = nullptr);

    QSlider *blurBar() const { return m_blur; }
    QSlider *dxBar() const { return m_dx; }
    QSlider *dyBar() const { return m_dy; }
    QFrame *shadowSquare() const { return m_shape2; }
    QFrame *offsetPanel() const { return m_panel; }
    const ShadowParams &working() const { return m_working; }

    // The colour picker's answer.
    void colorPicked(doc::ARGB color);
    void aOpenExecute();
    void aSaveExecute();
    void aDeleteExecute();

protected:
    void loadObject() override;
    void applyPending() override;
    void storeObject() override;
    void restoreObject() override;
    void releaseState() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadState();
    void showWorking();
    void barsChanged();
    void rebuildPreview();

    QToolButton *m_color = nullptr;
    QSlider *m_blur = nullptr;
    QSlider *m_dx = nullptr;
    QSlider *m_dy = nullptr;
    QLabel *m_blurLabel = nullptr;
    QLabel *m_dxLabel = nullptr;
    QLabel *m_dyLabel = nullptr;
    QFrame *m_panel = nullptr;
    QFrame *m_shape1 = nullptr;
    QFrame *m_shape2 = nullptr;
    QPoint m_dragStart;

    QString m_rememberedCien;
    ShadowParams m_working;
    QImage m_objectTexture;
    std::optional<QImage> m_preview;
    QString m_folder;
};

} // namespace zv::ed
