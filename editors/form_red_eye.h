#pragma once

#include "editors/red_eye_model.h"

#include <QDialog>
#include <QTimer>

#include <array>

class QAction;
class QComboBox;
class QFrame;
class QPushButton;

namespace zv::ed {

class RedEyePhotoView;
class RedEyeSelectionShape;

// The red-eye correction: the user zooms into the working photo, marks an eye with a circle,
// ellipse or rectangle and corrects it with one of two methods; one step of undo, or the photo
// reloaded from its source file. The caller hands over a copy of its full-size photo and takes
// it back on OK.
class TForm_RedEyeCorrection : public QDialog {
    Q_OBJECT
public:
    explicit TForm_RedEyeCorrection(QWidget *parent = nullptr);
    ~TForm_RedEyeCorrection() override;

    // The entry point of the photo and background editors: shows the dialog modally on a copy of
    // the picture; on OK the picture is replaced by the corrected copy and true is returned.
    // orientation: the photo's turns and mirrors since its file was placed (the document's
    // orientation key), made again on a reload from the file.
    bool CorrectPicture(QImage &picture, const QString &sourceFile, const QString &orientation = QString());

    // The working photo and its source path, set by the caller before showing.
    void setImage(QImage image) { Image = std::move(image); }
    const QImage &image() const { return Image; }
    QImage takeImage() { return std::move(Image); }
    void setSourceFile(const QString &path) { SourceFile = path; }
    void setSourceOrientation(const QString &key) { m_sourceOrientation = key; }
    const QString &sourceFile() const { return SourceFile; }

    void aOKExecute();
    void aCancelExecute();
    void aMethod1Execute();
    void aMethod2Execute();
    void aUndoExecute();
    // Throws imaging::ImageError when the source file can no longer be decoded.
    void aReloadFromFileExecute();

    // The selection in the view panel's coordinates (visible or not).
    const Selection &selection() const { return m_selection; }
    void setSelection(const Selection &s);
    bool selectionVisible() const;
    RedEyeShape shape() const;
    void setShape(RedEyeShape shape);

    // For the tests.
    const RedEyeView &viewState() const { return m_view; }
    QWidget *viewPanel() const { return AdvPanel2; }
    QWidget *view() const;
    QWidget *selectionShape() const;
    QFrame *handle(int number) const { return m_handles[size_t(number - 1)]; }
    QFrame *toolPanel() const { return AdvSmoothPanel2; }
    QAction *method1Action() const { return aMethod1; }
    QAction *method2Action() const { return aMethod2; }
    QAction *undoAction() const { return aUndo; }
    QAction *reloadAction() const { return aReloadFromFile; }
    QTimer &redrawTimer() { return timerPokaz; }
    bool hasUndo() const { return !UndoImage.isNull() || !m_undoArea.isNull(); }
    // The view's scaled copy of the photo (none while zoomed in far enough to draw from the photo).
    QImage viewPicture() const;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void FormClose();
    void FormResize();
    void FitView();
    void PlaceView();
    void DrawView();
    void UpdateRedEyeActions();
    void ShowSelection(bool visible, bool handles);
    void ShowToolPanel(bool visible);
    void hideSelection();
    void viewMouse(QEvent *event);
    void shapeMouse(QEvent *event);
    void handleMouse(int number, QEvent *event);
    void wheelOverView(QWheelEvent *event);
    void timerPokazTimer();
    void timerPrzesunPodgladTimer();
    void runMethod(int method);

    QImage Image;
    QString SourceFile;
    QString m_sourceOrientation;
    // The one step of undo: the whole photo before the last correction, or, as a correction
    // changes only its area, just that area's pixels and where they go (the whole photo is made
    // from them when a reload replaces the rest).
    QImage UndoImage;
    QImage m_undoArea;
    QPoint m_undoAt;
    void clearUndo();
    RedEyeView m_view;
    Selection m_selection;
    QPoint m_pressPoint;
    QPoint m_panPoint;
    bool m_selecting = false;

    QWidget *AdvPanel2 = nullptr;
    RedEyePhotoView *Image1 = nullptr;
    QFrame *Shape1 = nullptr;
    RedEyeSelectionShape *Shape2 = nullptr;
    std::array<QFrame *, 8> m_handles{};
    QFrame *AdvSmoothPanel2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *btnMethod1 = nullptr;
    QPushButton *btnMethod2 = nullptr;
    QAction *aOK = nullptr;
    QAction *aCancel = nullptr;
    QAction *aMethod1 = nullptr;
    QAction *aMethod2 = nullptr;
    QAction *aReloadFromFile = nullptr;
    QAction *aUndo = nullptr;
    QTimer timerPokaz;
    QTimer timerPrzesunPodglad;
};

// The program's one red-eye correction, made on first use.
TForm_RedEyeCorrection &Form_RedEyeCorrection();

} // namespace zv::ed
