#pragma once

#include "editors/color_filter_model.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QTableWidget;
class QToolButton;

namespace zv::ed {

class PreviewView;

// The colour filter: a 5 x 5 colour matrix chosen from the built-in filters, set with nine
// sliders or opened from a ".cmx" file, tried on a view-size preview and applied to the caller's
// full picture on OK. The caller's picture is not owned and is changed only by OK.
class TForm_ColorFilter : public QDialog {
    Q_OBJECT
public:
    // File dialogs (caption, first folder, filter) -> chosen path or "": the main window's.
    struct FileDialogs {
        std::function<QString(const QString &, const QString &, const QString &)> open;
        std::function<QString(const QString &, const QString &, const QString &)> save;
    };

    explicit TForm_ColorFilter(QWidget *parent = nullptr);
    ~TForm_ColorFilter() override;

    // The entry point of the photo and background editors: shows the dialog modally for the
    // picture (a full-size copy the editor holds); true when OK filtered it.
    bool FilterPicture(QImage &picture);

    // The caller's picture, set before showing.
    void setImage(QImage *image) { Image = image; }
    // The folder "ColorMatrix/" of the data folder and the file dialogs, from the main window.
    void setMatrixDir(const QString &folder) { m_matrixDir = folder; }
    const QString &matrixDir() const { return m_matrixDir; }
    void setFileDialogs(FileDialogs dialogs) { m_dialogs = std::move(dialogs); }

    ColorMatrix MatrixFromSliders() const;
    void SlidersFromMatrix(const ColorMatrix &matrix);
    // Restarts the working preview from the photo and applies the matrix to it.
    void ApplyColorMatrix(const ColorMatrix &matrix);

    // The debounce timer's tick: the slider matrix tried on the preview and shown.
    void timerMacierzWgSuwakowTimer();

    void aOKExecute();
    void aCancelExecute();
    // Throw zv::Exception when the chosen file cannot be read or written (the dialog stays open).
    void aOpenExecute();
    void aSaveExecute();
    void aReloadExecute();

    // For the tests and the callers.
    QTableWidget *list() const { return SG1; }
    QSlider *slider(int number) const { return m_sliders[size_t(number - 1)]; }
    std::array<int, kColorFilterSliders> sliderPositions() const;
    QPushButton *okButton() const { return btnOK; }
    QAction *reloadAction() const { return aReload; }
    QTimer &debounceTimer() { return timerMacierzWgSuwakow; }
    QWidget *view() const;
    // What the view shows now: the checkerboard with the working preview over it.
    QImage shownPreview() const;
    const FilterPreview &preview() const { return m_preview; }
    const std::vector<QImage> &thumbnails() const { return m_thumbnails; }
    bool isBusy() const { return Busy; }
    void setBusy(bool busy) { Busy = busy; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    void FormClose();
    void FitPreviewImage();
    void BuildPreviewImages();
    void ShowPreview();
    void FillFilterList();
    void BuildFilterThumbnails();
    void SG1RowChanging(int row, int previousRow);
    void sliderChanged();
    QString fileFilter() const;

    QImage *Image = nullptr;
    bool Busy = false;
    QString m_matrixDir;
    FileDialogs m_dialogs;
    FilterPreview m_preview;
    std::vector<QImage> m_thumbnails;

    QTableWidget *SG1 = nullptr;
    QWidget *m_viewPanel = nullptr;
    PreviewView *Image1 = nullptr;
    QFrame *Shape1 = nullptr;
    std::array<QSlider *, kColorFilterSliders> m_sliders{};
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QAction *aOK = nullptr;
    QAction *aCancel = nullptr;
    QAction *aOpen = nullptr;
    QAction *aSave = nullptr;
    QAction *aReload = nullptr;
    QTimer timerMacierzWgSuwakow;
};

// The program's one colour filter, made on first use.
TForm_ColorFilter &Form_ColorFilter();

} // namespace zv::ed
