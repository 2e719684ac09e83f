#pragma once

// The full view: a borderless, maximised modal window that shows the album's sheets one at a
// time as they print (full size, whole sheet), with paging, zoom from fit to 100 % and panning.
// While it is up it is the album's sheet-change hook, so moving the sheet cursor renders here
// and the canvas is not touched.

#include "render/render_progress.h"
#include "workspace/full_view/full_view_model.h"

#include <QDialog>
#include <QImage>
#include <QTimer>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QWidget;

namespace zv::doc {
class Album;
}

namespace zv::ws {

// What the full view needs of the program around it.
class FullViewHost {
public:
    virtual ~FullViewHost() = default;
    virtual doc::Album &album() = 0;
    // The current sheet row rendered in full size, whole sheet, with the renderer's ticks going
    // to progress; null when it cannot be made (logged by the renderer).
    virtual QImage renderCurrentSheet(render::RenderProgress &progress) = 0;
    // The current sheet geometry's size in pixels and the album's resolution.
    virtual QSize currentSheetSize() const = 0;
    virtual int dpi() const = 0;
    virtual bool hasCover() const = 0;
    virtual void drawSpineOverlay(QPainter &painter, int width, int height, int sheetNumber) = 0;
};

class TForm_FullView : public QDialog, public render::RenderProgress {
public:
    explicit TForm_FullView(FullViewHost &host, QWidget *parent = nullptr);
    ~TForm_FullView() override;

    // The sheet-change hook while the window is up.
    void sqlArkuszeAfterScroll();
    void StepProgress();
    void TickRenderProgress() override { StepProgress(); }

    void aPageFirstExecute();
    void aPageLastExecute();
    void aPagePreviousExecute();
    void aPageNextExecute();
    void aZoomInExecute();
    void aZoomOutExecute();
    void aZoomFitExecute();
    void aZoom100ProcExecute();
    void UpdateViewActions();

    QAction *action(const QString &name) const;
    const FullViewModel &model() const { return m_model; }
    const QImage &sheetBitmap() const { return m_bitmap; }
    QLabel *image() const { return Image1; }
    QComboBox *pages() const { return CurvyCombo1; }
    QWidget *toolbar() const { return AdvSmoothPanel1; }
    // The picture as last painted at the current zoom (what the user sees).
    const QImage &painted() const { return m_painted; }
    // Flushes the delayed repaint after zoom steps at once.
    void flushRepaint();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void firstActivation();
    void RenderSheetImage();
    void PaintSheet();
    void placeImage();
    void UpdateImageCursor();
    void FillPageList();
    void showToolbar(bool show);
    QAction *defineAction(const char *name, const QString &hint, QKeySequence key, void (TForm_FullView::*slot)());
    QPointF imagePoint(QPointF panelPoint) const;

    FullViewHost &m_host;
    FullViewModel m_model;
    QImage m_bitmap;
    QImage m_painted;
    QPointF m_relative{0.5, 0.5};
    QPoint m_pressPoint;
    QPoint m_currentPoint;
    bool m_firstActivation = true;
    bool m_rendering = false;

    QWidget *AdvPanel2 = nullptr;
    QLabel *Image1 = nullptr;
    QWidget *Shape1 = nullptr;
    QWidget *AdvSmoothPanel1 = nullptr;
    QComboBox *CurvyCombo1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QProgressBar *AdvSmoothProgressBar1 = nullptr;
    QTimer timerPokazArkusz;
    QTimer timerPrzesunPodglad;
    QList<QAction *> m_actions;
};

} // namespace zv::ws
