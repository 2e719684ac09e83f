#pragma once

#include "editors/effects_model.h"

#include <QDialog>
#include <QTimer>

#include <array>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTableWidget;

namespace zv::ed {

class PreviewView;

// The effects dialog: one of nine image effects, chosen from a list with thumbnails, set with
// sliders and tried on a preview-size copy; OK applies it to the caller's picture at full size.
// The controls keep their values from one use to the next until Reset.
class TForm_Effects : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Effects(QWidget *parent = nullptr);
    ~TForm_Effects() override;

    // The entry point of the photo and background editors: shows the dialog modally for the
    // picture (a full-size copy the editor holds); true when OK changed it.
    bool ApplyEffectTo(QImage &picture);

    // The caller's picture, set before showing; changed in place by OK only.
    void setSourceImage(QImage *image) { SourceImage = image; }

    // The controls' values and the selected effect.
    EffectValues values() const;
    void setValues(const EffectValues &values);
    EffectKind selectedEffect() const;
    void selectEffect(EffectKind kind);
    QRgb washColor() const { return WashColor; }
    void setWashColor(QRgb color);
    float previewScale() const { return PreviewScale; }

    // Applies the selected effect with the controls' values: to the working preview at the
    // preview's scale, or to the caller's picture at full size.
    void ApplySelectedEffect(QImage &image, bool preview) const;

    // The immediate update: the selected effect tried on a fresh preview copy and shown.
    void ZmianaTeraz();

    void aOKExecute();
    void aCancelExecute();
    void aResetExecute();
    void btnFogColorClick();

    // For the tests.
    QTableWidget *list() const { return SG1; }
    QStackedWidget *pages() const { return m_pages; }
    QSlider *slider(int number) const { return m_sliders[size_t(number)]; }
    QLabel *valueLabel(int number) const { return m_valueLabels[size_t(number)]; }
    QComboBox *adjustmentBox() const { return ComboBox1; }
    QComboBox *channelBox() const { return ComboBox2; }
    QTimer &changeTimer() { return timerZmianaZaChwile; }
    QImage shownPreview() const;
    const QImage &workingPreview() const { return m_working; }
    const QImage &previewCopy() const { return m_previewCopy; }
    const std::vector<QImage> &thumbnails() const { return m_thumbnails; }
    QWidget *view() const;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    void FormClose();
    void LoadSliderPictures();
    void FillEffectList();
    void BuildPresetThumbnails();
    void PlacePreview();
    void PreparePreviewImages();
    void ResetPreviewCopy();
    void ShowParameterValues();
    void DrawPreview();
    void SG1RowChanging(int row);
    void ZmianaZaChwile();
    void ComboBox1Change();
    void ResetParameters();
    QSlider *addSlider(QWidget *page, int number, const QString &caption, int minimum, int maximum, int value);

    QImage *SourceImage = nullptr;
    float PreviewScale = 1.0f;
    QRgb WashColor = 0xFFFFFFFF;
    QImage m_checkerboard;
    QImage m_previewCopy;
    QImage m_working;
    bool m_opaque = false;
    std::vector<QImage> m_thumbnails;

    QTableWidget *SG1 = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_viewPanel = nullptr;
    PreviewView *Image1 = nullptr;
    QFrame *Shape1 = nullptr;
    std::array<QSlider *, 19> m_sliders{};
    std::array<QLabel *, 19> m_valueLabels{};
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QPushButton *btnFogColor = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnReset = nullptr;
    QAction *aOK = nullptr;
    QAction *aCancel = nullptr;
    QAction *aReset = nullptr;
    QTimer timerZmianaZaChwile;
};

// The program's one effects dialog, made on first use.
TForm_Effects &Form_Effects();

} // namespace zv::ed
