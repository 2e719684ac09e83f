/*
 * Builds the dialogs' common widgets from functions that keep no state: each works on the widgets
 * passed in and hands new ones back as its result or through reference parameters. The row height
 * given to NewChoiceList also decides the thumbnail size, because ThumbnailSide reads it back from
 * the list. NewPreviewPanel leaves view and frame unplaced until FitPreview is called.
 */
#include "editors/adjustment_dialog.h"

#include "document/geometry.h"
#include "document/lang_text.h"
#include "document/swatch.h"
#include "editors/preview_view.h"
#include "platform/imaging/bitmap.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace zv::ed {

QTableWidget *NewChoiceList(QWidget *parent, int rowHeight, int nameWidth)
{
    auto *list = new QTableWidget(0, 2, parent);
    list->setObjectName(QStringLiteral("SG1"));
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(rowHeight);
    list->setColumnWidth(0, 32);
    list->setColumnWidth(1, nameWidth);
    list->setShowGrid(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFixedWidth(32 + nameWidth + 4);
    return list;
}

QWidget *NewPreviewPanel(QWidget *parent, QSize size, QFrame *&frame, PreviewView *&view)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("PanelPreview"));
    panel->setFixedSize(size);
    // Siblings stack in order of creation, so the view made after the frame lies on top of it.
    frame = new QFrame(panel);
    frame->setObjectName(QStringLiteral("Shape1"));
    frame->setFrameShape(QFrame::Box);
    view = new PreviewView(panel);
    view->setObjectName(QStringLiteral("Image1"));
    return panel;
}

void FitPreview(const QImage *picture, QWidget *panel, PreviewView *view, QFrame *frame)
{
    const QSize size = picture && !picture->isNull() ? picture->size() : QSize(1, 1);
    const float r = float(size.width()) / float(size.width() + size.height());
    const QRect place = doc::FitControlInParent(panel->size(), r, 8);
    view->setGeometry(place);
    frame->setGeometry(place.adjusted(-2, -2, 2, 2));
}

void AddOkCancel(QWidget *parent, QHBoxLayout *row, QPushButton *&ok, QPushButton *&cancel)
{
    ok = new QPushButton(QStringLiteral("OK"), parent);
    ok->setObjectName(QStringLiteral("btnOK"));
    cancel = new QPushButton(QStringLiteral("Cancel"), parent);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    row->addWidget(ok);
    row->addWidget(cancel);
}

void SetUpDebounce(QTimer &timer, const QString &name)
{
    timer.setObjectName(name);
    // Calling start() on a running timer begins the 10 ms again, so a quick burst of calls ends in
    // one timeout.
    timer.setInterval(10);
    timer.setSingleShot(true);
}

int ThumbnailSide(const QTableWidget *list)
{
    // A row height of 56 gives 48, leaving 4 pixels above and below the centred thumbnail.
    return list->verticalHeader()->defaultSectionSize() - 8;
}

QImage ThumbnailCheckerboard(int side)
{
    QImage checker = imaging::newBitmap(side, side);
    doc::FillCheckerboard(checker);
    return checker;
}

void SetRowThumbnail(QTableWidget *list, int row, const QImage &thumbnail)
{
    auto *label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(QPixmap::fromImage(thumbnail));
    // The table takes ownership of the label, which is why it is created without a parent.
    list->setCellWidget(row, 0, label);
}

void ClearThumbnails(QTableWidget *list)
{
    // Only the cell widgets go; the rows and their names stay.
    for (int k = 0; k < list->rowCount(); ++k)
        list->removeCellWidget(k, 0);
}

} // namespace zv::ed
