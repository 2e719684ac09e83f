#pragma once

#include "editors/background_editor_model.h"
#include "wizard/product_catalogue.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QTimer>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QToolButton;
class QWidget;

namespace zv::ed {

class BackgroundEditorHost;

// The background editor: a modal dialog over one half (or the whole) of the current sheet with
// a colour page (one colour or a gradient with its angle), a photo page (the crop, dragged and
// resized by its corners with the ratio kept, and the photo tools) and a material page. Nothing
// reaches the album before OK, which stores through the host as one undo step. Esc and Cancel
// leave without a question; only the window's close box asks about unsaved changes.
class TForm_Background : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Background(BackgroundEditorHost &host, QWidget *parent = nullptr);
    ~TForm_Background() override;

    // Sets the half (0 whole sheet, 1 left, 2 right) and shows the dialog modally; the dialog's
    // result (1 OK, 2 Cancel or closed).
    int Execute(int half);

    int EditedHalf = 0;

    // The steps of showing, each also reachable by the tests.
    void LoadSpineOverlay();
    void LoadHalfIntoEditor();
    void DrawEditorPreview();
    void UpdateControlStates();
    void SaveBackgroundEdits();

    void aColor1Execute();
    void aColor2Execute();
    void aColorFilterExecute();
    void aEffectsExecute();
    void aRedEyeCorrectionExecute();
    void aReloadFromFileExecute();
    void aOKExecute();
    void AdvOfficeToolSelector1Select(int index);

    // A colour chosen in the picker ("kolorA" or "kolorB").
    void colorChosen(const QString &key, doc::ARGB color);

    // For the tests.
    const BackgroundEditorState &state() const { return m_model.s; }
    BackgroundEditorModel &model() { return m_model; }
    QLabel *previewImage() const { return Image1; }
    QLabel *handle(int number) const { return m_handles[number - 1]; }
    QTabWidget *pages() const { return m_pages; }
    QWidget *colorPage() const { return tsKolor; }
    QWidget *photoPage() const { return tsFotka; }
    QWidget *materialPage() const { return tsSkora; }
    QRadioButton *oneColor() const { return cbxColor; }
    QRadioButton *twoColors() const { return cbxGradient; }
    QSlider *angleSlider() const { return AdvTrackBar1; }
    QComboBox *materialSelector() const { return AdvOfficeToolSelector1; }
    QAction *action(const QString &name) const;
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    const QImage &workImage() const { return WorkImage; }
    const QImage &previewPicture() const { return m_previewPicture; }
    QRect stripRect() const { return m_stripRect; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void ApplyBackgroundFeatureSwitches();
    void LoadColorPage();
    void LoadPhotoPage();
    void LoadMaterialPage();
    void FillMaterialSelector();
    void PlacePreviewControl(int w, int h, QRect &bounds);
    void ShowPageLayout();
    void DrawColorPreview(QImage &out);
    void DrawPhotoPreview(QImage &out);
    void DrawMaterialPreview(QImage &out);
    void DrawStrip(QPainter &painter, const QRect &within);
    void PlaceCropHandles();
    void RefreshPhotoPreview();
    void AfterPhotoTool();
    bool EnsureWorkImage();
    void RepaintSwatches();
    void PageChanged(int index);
    void OpenColorPicker(QToolButton *button, doc::ARGB color, const QString &key);
    void ReleasePictures();

    bool previewEvent(QEvent *event);
    bool handleEvent(QLabel *handle, QEvent *event);
    QSize previewSize() const;
    QString n() const;

    BackgroundEditorHost &m_host;
    BackgroundEditorModel m_model;

    // The full picture being edited (the half's photo or the chosen material), none until a
    // tool needs it; the preview-size photo the crop is drawn over; the picture on screen.
    QImage WorkImage;
    QImage m_previewPhoto;
    QImage m_previewPicture;
    QImage SpineOverlay;
    int SpinePercent = 0;
    QRect m_stripRect;
    QList<wizard::CoverMaterial> m_materials;

    QRect m_colorBounds;
    QRect m_photoBounds;
    QRect m_materialBounds;
    bool m_gradientDrag = false;
    bool m_loading = false;
    QPoint m_cropOffset;
    QPoint m_handleOffset;
    QTimer timerPokazPodglad;

    QWidget *m_panel = nullptr;
    QLabel *Image1 = nullptr;
    QFrame *Shape1 = nullptr;
    QLabel *m_handles[4] = {};
    QTabWidget *m_pages = nullptr;
    QWidget *tsKolor = nullptr;
    QWidget *tsFotka = nullptr;
    QWidget *tsSkora = nullptr;
    QRadioButton *cbxColor = nullptr;
    QRadioButton *cbxGradient = nullptr;
    QToolButton *m_color1 = nullptr;
    QToolButton *m_color2 = nullptr;
    QLabel *m_angleLabel = nullptr;
    QSlider *AdvTrackBar1 = nullptr;
    QLabel *m_angleValue = nullptr;
    QComboBox *AdvOfficeToolSelector1 = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QList<QAction *> m_actions;
};

} // namespace zv::ed
