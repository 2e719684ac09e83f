#pragma once

// The order wizard's print-file step: the page grid SG2 (check box, sheet, generation and
// upload bars), the run's progress bar, Generate (with "Generate all selected pages" in its
// menu) and Stop, and the preview panel with the cover-photo buttons. The rows are
// order::PageGridModel and the work order::PrintFiles; this widget shows them and sends the
// clicks there. The order wizard embeds it.

#include "order/page_grid_model.h"
#include "order/print_files.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QLabel;
class QProgressBar;
class QTableWidget;
class QToolButton;

namespace zv::doc {
class Album;
class MasterParamSource;
} // namespace zv::doc
namespace zv::render {
class GenArkuszRender;
}

namespace zv::ws {

class TFramePageGrid : public QWidget, private order::PrintFilesHost {
    Q_OBJECT
public:
    TFramePageGrid(doc::Album &album, render::GenArkuszRender &render, order::PrintFiles::Config config,
                   QWidget *parent = nullptr);
    ~TFramePageGrid() override;

    // The rows from the album and the export settings (the wizard calls it when it is shown);
    // ResetPageGrid with the boxes removed when it closes.
    void FillPageGrid(const doc::MasterParamSource &master);
    void ResetPageGrid();

    order::PageGridModel &model() { return m_model; }
    order::PrintFiles &files() { return *m_files; }

    QTableWidget *SG2() const { return m_grid; }
    QAction *aGenPage() const { return m_aGenPage; }
    QAction *aGenAllPages() const { return m_aGenAllPages; }
    QAction *aStop() const { return m_aStop; }
    QProgressBar *runBar() const { return m_runBar; }
    QLabel *previewPicture() const { return m_picture; }
    QLabel *previewLabel() const { return m_text; }
    // The cover-photo buttons now shown.
    QList<QToolButton *> coverPhotoButtons() const;

    // Enables the actions and the grid from the run flag; with a hook set (the order wizard's
    // UpdateOrderSteps), the hook decides instead.
    void UpdateActions();
    void setUpdateHook(std::function<void()> hook) { m_updateHook = std::move(hook); }

    // The send log in the preview panel's place (log shown) or the preview again; the grid with
    // its bars and Stop stays in view either way. setLogWidget adopts the log, hidden.
    void setLogWidget(QWidget *log);
    void showLog(bool shown);

    // A row of the upload's own (columns 2 and 3 merged, no box), made current; its row number.
    int AddUploadRow(const QString &label, const QString &path);
    // Shows the model's row again.
    void refreshRow(int row);

signals:
    // After every generation run and every box change: the wizard refreshes its steps.
    void generatedCountChanged(int count);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // order::PrintFilesHost
    void rowChanged(int row) override;
    void runProgress(int sheetsDone, int sheetsTotal) override;
    void previewText(const QString &html) override;
    void previewImage(const QImage &image, int trim) override;
    void coverPhotoButtons(int count, int shown) override;

    void refreshRows();
    void onCellClicked(int tableRow, int column);
    void generateCurrent();
    void generateAll();
    void placePicture();
    void AdvGlowButtonXFotka_OnClick(int photo);

    order::PageGridModel m_model;
    std::unique_ptr<order::PrintFiles> m_files;
    QTableWidget *m_grid = nullptr;
    QProgressBar *m_runBar = nullptr;
    QAction *m_aGenPage = nullptr;
    QAction *m_aGenAllPages = nullptr;
    QAction *m_aStop = nullptr;
    QToolButton *m_generateButton = nullptr;
    QToolButton *m_stopButton = nullptr;
    QWidget *m_preview = nullptr;
    QWidget *m_log = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_picture = nullptr;
    QButtonGroup *m_photoButtons = nullptr;
    std::function<void()> m_updateHook;
    int m_sheetsDone = 0;
    int m_sheetsTotal = 0;
    QPixmap m_shown;      // the trimmed preview, reduced once to at most the panel's size
    QSize m_shownAspect;  // the trimmed area's size, for the picture's proportions
};

} // namespace zv::ws
