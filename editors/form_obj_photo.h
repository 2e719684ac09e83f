#pragma once

#include "editors/crop_math.h"
#include "editors/object_dialog_host.h"

#include <QDialog>
#include <QImage>
#include <QMap>
#include <QTimer>

#include <array>
#include <functional>

class QAction;
class QFrame;
class QPushButton;

namespace zv::doc {
class TObj;
}

namespace zv::ed {

class PhotoCropImage;
class PhotoCropHandle;

// The photo editor: which part of the source photo a photo object shows, drawn as a window over
// the photo's view that is moved with the mouse and resized with eight handles; the frame's
// proportions forced to 1:1, 4:3, 3:4 or the photo's own; the colour filter, effects and red-eye
// correction on the full-size photo, or the photo reloaded from its file. OK stores the crop, the
// frame reshaped to it and the photo through the one write path as one undo step; Cancel stores
// nothing. The crop lives in the form until then.
class TForm_ObjPhoto : public QDialog {
    Q_OBJECT
public:
    TForm_ObjPhoto(ObjectDialogHost &host, QWidget *parent);
    ~TForm_ObjPhoto() override;

    // Opens the editor modally on the canvas's photo ("FOTKA" or "XFOTKA"); the modal result.
    // A photo whose view picture cannot be read is logged on screen and not opened.
    int Execute(doc::TObj &obj);

    // Shows or hides the colour filter and the effects as the master's switches say.
    void ApplyPhotoFeatureSwitches(const QMap<QString, bool> &visible);

    void CommitPhotoEdit();
    void SetFrameRatio(float ratio);
    void aFrameRatioMaxExecute();
    // The image tools; a picture that cannot be read is logged on screen and changes nothing.
    void aColorFilterExecute();
    void aEffectsExecute();
    void aRedEyeCorrectionExecute();
    void aReloadFromFileExecute();
    void aOKExecute();
    void aCancelExecute();

    // What the editor holds while it is open.
    const crop::PhotoCrop &cropView() const { return m_crop; }
    float frameRatio() const { return m_ratio; }
    bool modified() const { return m_modified; }
    bool proportionsChanged() const { return m_proportionsChanged; }
    bool fullImageChanged() const { return m_fullChanged; }
    const QImage &fullImage() const { return m_full; }
    QSize viewSize() const;
    QWidget *view() const;
    QWidget *handle(int number) const;
    QAction *action(const QString &name) const;
    // The view's cursor follows the pointer; activation only reads where it is.
    void UpdateViewCursor(QPoint viewPoint);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class PhotoCropImage;
    friend class PhotoCropHandle;

    bool LoadPhotoIntoEditor();
    void SetEditorPreview(const QImage &photo);
    void UpdateProportionControls();
    void UpdateReloadAction();
    void RedrawEditor();
    void PlaceCropHandles();
    // Loads FULLBIN unless the full image is there; false (logged on screen) when it cannot be read.
    bool EnsureFullImage();
    // After a tool's OK: whether it really changed the picture, the view rebuilt from it.
    // Runs a picture tool (filter, effect) on the full photo; a change is kept as the tools' edit.
    void RunImageTool(const std::function<bool(QImage &)> &tool);
    void AfterImageTool(const QImage &before);
    void ReleaseState();

    void viewPressed(QPoint p);
    void viewMoved(QPoint p, bool leftButton);
    void handlePressed(PhotoCropHandle &handle, QPoint p);
    void handleMoved(PhotoCropHandle &handle, QPoint p);

    ObjectDialogHost &m_host;
    doc::TObj *m_obj = nullptr;

    QWidget *AdvPanel2 = nullptr;
    QFrame *Shape1 = nullptr;
    PhotoCropImage *Image1 = nullptr;
    std::array<PhotoCropHandle *, 8> m_handles{};
    QAction *aFrameRatio1x1 = nullptr;
    QAction *aFrameRatio4x3 = nullptr;
    QAction *aFrameRatio3x4 = nullptr;
    QAction *aFrameRatioMax = nullptr;
    QAction *aColorFilter = nullptr;
    QAction *aEffects = nullptr;
    QAction *aRedEyeCorrection = nullptr;
    QAction *aReloadFromFile = nullptr;
    QAction *aOK = nullptr;
    QAction *aCancel = nullptr;
    QTimer Timer1;

    crop::PhotoCrop m_crop;
    float m_sx = 1;
    float m_sy = 1;
    int m_fotoSzer = 1;
    int m_fotoWys = 1;
    float m_ratio = 0.5f;
    bool m_modified = false;
    bool m_proportionsChanged = false;
    bool m_fullChanged = false;
    QImage m_full;
    QString m_sourcePath;
    QImage m_back;
    QImage m_cached;
    QPoint m_pressOffset;
    QPoint m_handlePress;
};

} // namespace zv::ed
