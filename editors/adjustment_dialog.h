#pragma once

#include <QImage>
#include <QString>

class QFrame;
class QHBoxLayout;
class QPushButton;
class QTableWidget;
class QTimer;
class QWidget;

namespace zv::ed {

class PreviewView;

// The plumbing the two adjustment dialogs (colour filter, effects) share: the list of choices
// with its thumbnail column, the framed preview panel, the OK / Cancel pair and the debounce
// timer. Each dialog keeps its own controls and only calls these.

// The list of choices "SG1": a thumbnail column 32 wide and a name column nameWidth wide, one
// row selected at a time, no editing.
QTableWidget *NewChoiceList(QWidget *parent, int rowHeight, int nameWidth);

// The preview panel "PanelPreview" of the given size with the frame "Shape1" and the view
// "Image1" in it.
QWidget *NewPreviewPanel(QWidget *parent, QSize size, QFrame *&frame, PreviewView *&view);

// Places the view in its panel in the picture's proportions (a square for no picture) and the
// frame just around it.
void FitPreview(const QImage *picture, QWidget *panel, PreviewView *view, QFrame *frame);

// Adds the buttons "btnOK" and "btnCancel" at the end of the row.
void AddOkCancel(QWidget *parent, QHBoxLayout *row, QPushButton *&ok, QPushButton *&cancel);

// The single-shot 10 ms timer that gathers slider moves into one preview update.
void SetUpDebounce(QTimer &timer, const QString &name);

// The side of a list thumbnail and a checkerboard of that size.
int ThumbnailSide(const QTableWidget *list);
QImage ThumbnailCheckerboard(int side);

// Shows the thumbnail in the row's first cell; ClearThumbnails takes them all away again.
void SetRowThumbnail(QTableWidget *list, int row, const QImage &thumbnail);
void ClearThumbnails(QTableWidget *list);

} // namespace zv::ed
