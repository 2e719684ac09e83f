/*
 * Shows the print sheets as a table beside a preview of the chosen one, and passes the generating
 * to m_files, which works on the same m_model and has this widget as its host. Row 0 of the model
 * holds the headings, so model row r is table row r - 1 throughout. A click or action goes to
 * m_files, and what it changes comes back through rowChanged, runProgress and the preview methods.
 * rowChanged handles pending events while a run is still on the stack, so the generate methods
 * test running() first and the table is disabled meanwhile.
 */
#include "workspace/send_order/page_grid.h"

#include "document/album.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv::ws {

namespace {

constexpr int kColumns = 8;
constexpr int kPreviewMargin = 8;
constexpr int kButtonSize = 33;
// Leaves a gap of 4 pixels between buttons of kButtonSize.
constexpr int kButtonStep = 37;

// The largest rectangle of an aspect (width / (width + height)) inside an area less a margin,
// centred in it.
QRect fitInParent(const QSize &area, double aspect, int margin)
{
    // Tries the full width first and falls back to the full height. Area 316 x 66, margin 8,
    // aspect 0.75: w = 300, h = 50, ratio = 3; the height 100 is too much, so the result is 150 x
    // 50 at (83, 8).
    const int w = area.width() - 2 * margin;
    const int h = area.height() - 2 * margin;
    // The null rectangle means that nothing fits, and callers test isValid(). An aspect of 1 would
    // divide by zero below.
    if (w <= 0 || h <= 0 || aspect <= 0 || aspect >= 1)
        return {};
    const double ratio = aspect / (1 - aspect); // width / height
    int fw = w;
    int fh = int(w / ratio);
    if (fh > h) {
        fh = h;
        fw = int(h * ratio);
    }
    return QRect(margin + (w - fw) / 2, margin + (h - fh) / 2, fw, fh);
}

} // namespace

TFramePageGrid::TFramePageGrid(doc::Album &album, render::GenArkuszRender &render, order::PrintFiles::Config config,
                               QWidget *parent)
    : QWidget(parent),
      m_files(std::make_unique<order::PrintFiles>(album, render, m_model, std::move(config),
                                                   static_cast<order::PrintFilesHost *>(this)))
{
    m_grid = new QTableWidget(0, kColumns, this);
    m_grid->setObjectName(QStringLiteral("SG2"));
    QStringList headers;
    for (int c = 0; c < kColumns; ++c)
        headers << m_model.DisplayText(0, c);
    m_grid->setHorizontalHeaderLabels(headers);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setShowGrid(true);
    // Fixed widths for the columns before the last; colKolej then takes whatever width is left
    // over.
    for (int c = 0; c < 7; ++c)
        m_grid->setColumnWidth(c, order::kPageGridWidths[c]);
    m_grid->horizontalHeader()->setSectionResizeMode(order::colKolej, QHeaderView::Stretch);
    // The hidden columns still get their texts in refreshRow.
    for (int c = order::colId; c < kColumns; ++c)
        m_grid->setColumnHidden(c, true);
    connect(m_grid, &QTableWidget::cellClicked, this, &TFramePageGrid::onCellClicked);
    // The table has no rows yet, so this cannot fire before the actions used by UpdateActions
    // exist.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { UpdateActions(); });

    m_aGenPage = new QAction(QStringLiteral("Generate page"), this);
    m_aGenAllPages = new QAction(QStringLiteral("Generate all selected pages"), this);
    m_aStop = new QAction(QStringLiteral("Stop"), this);
    connect(m_aGenPage, &QAction::triggered, this, &TFramePageGrid::generateCurrent);
    connect(m_aGenAllPages, &QAction::triggered, this, &TFramePageGrid::generateAll);
    connect(m_aStop, &QAction::triggered, this, [this] { m_files->Stop(); });

    m_generateButton = new QToolButton(this);
    // The button follows the enabled state of its default action, so UpdateActions sets only the
    // actions.
    m_generateButton->setDefaultAction(m_aGenPage);
    auto *menu = new QMenu(m_generateButton);
    menu->addAction(m_aGenAllPages);
    m_generateButton->setMenu(menu);
    m_generateButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_stopButton = new QToolButton(this);
    m_stopButton->setDefaultAction(m_aStop);

    m_runBar = new QProgressBar(this);
    // A range of 0 to 0 would show the moving busy bar; 0 to 1 at value 0 shows an empty one.
    m_runBar->setRange(0, 1);
    m_runBar->setValue(0);

    m_preview = new QWidget(this);
    m_preview->setMinimumSize(200, 200);
    m_text = new QLabel(m_preview);
    m_text->setTextFormat(Qt::RichText);
    m_text->setWordWrap(true);
    m_picture = new QLabel(m_preview);
    m_picture->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_picture->setLineWidth(2);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->hide();
    m_photoButtons = new QButtonGroup(this);
    m_photoButtons->setExclusive(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_generateButton);
    buttons->addWidget(m_stopButton);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addLayout(buttons);
    left->addWidget(m_grid, 1);
    left->addWidget(m_runBar);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(m_preview, 1);
    UpdateActions();
}

TFramePageGrid::~TFramePageGrid() = default;

// The log becomes a child of this widget and starts hidden. It gets the same stretch as the
// preview, so showLog can swap the two in one place. It must not be null.
void TFramePageGrid::setLogWidget(QWidget *log)
{
    m_log = log;
    m_log->setParent(this);
    m_log->hide();
    layout()->addWidget(m_log);
    static_cast<QHBoxLayout *>(layout())->setStretchFactor(m_log, 1);
}

void TFramePageGrid::showLog(bool shown)
{
    if (!m_log)
        return;
    m_preview->setVisible(!shown);
    m_log->setVisible(shown);
}

void TFramePageGrid::FillPageGrid(const doc::MasterParamSource &master)
{
    m_files->FillPageGrid(master);
    m_grid->clearContents();
    // The table is sized before refreshRows, because refreshRow skips model rows that have no
    // table row.
    m_grid->setRowCount(m_model.rowCount() - 1);
    refreshRows();
    // Selecting the first sheet gives the single-page action a row to work on.
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(0, order::colKolej);
    UpdateActions();
}

void TFramePageGrid::ResetPageGrid()
{
    m_model.ResetPageGrid(true);
    // Undoes the merged cells made by AddUploadRow, so both progress columns show separately
    // again.
    m_grid->clearSpans();
    refreshRows();
    UpdateActions();
}

QList<QToolButton *> TFramePageGrid::coverPhotoButtons() const
{
    QList<QToolButton *> list;
    // The cast holds because the group is filled with QToolButton objects only.
    for (QAbstractButton *b : m_photoButtons->buttons())
        list << static_cast<QToolButton *>(b);
    return list;
}

void TFramePageGrid::UpdateActions()
{
    // A hook replaces the rules below entirely, so it has to set the enabled states itself.
    if (m_updateHook) {
        m_updateHook();
        return;
    }
    const bool running = m_files->running();
    // With no current row, currentRow() is -1 and the model row becomes 0, the headings.
    m_aGenPage->setEnabled(!running && m_model.isDataRow(m_grid->currentRow() + 1));
    m_aGenAllPages->setEnabled(!running && m_model.rowCount() > 1);
    m_aStop->setEnabled(running);
    // Keeps clicks handled during a run from reaching the rows being worked on.
    m_grid->setEnabled(!running);
}

// Returns the model row, not the table row; later updates of this row need that number.
int TFramePageGrid::AddUploadRow(const QString &label, const QString &path)
{
    const int r = m_model.AddRow(label, path);
    m_grid->setRowCount(m_model.rowCount() - 1);
    // The row must exist in the table before its span is set. The cell at colGenerate then covers
    // the column after it too.
    m_grid->setSpan(r - 1, order::colGenerate, 1, 2);
    refreshRow(r);
    m_grid->setCurrentCell(r - 1, order::colKolej);
    return r;
}

void TFramePageGrid::refreshRows()
{
    for (int r = 1; r < m_model.rowCount(); ++r)
        refreshRow(r);
}

void TFramePageGrid::refreshRow(int r)
{
    if (!m_model.isDataRow(r) || r - 1 >= m_grid->rowCount())
        return;
    const int t = r - 1;
    const order::PageRow &row = m_model.row(r);
    // Creates the cell on first use, as after clearContents or for a new row. The flags leave out
    // user checking, so Qt never toggles a tick itself; clicks go through onCellClicked.
    auto item = [&](int c) {
        QTableWidgetItem *it = m_grid->item(t, c);
        if (!it) {
            it = new QTableWidgetItem;
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            m_grid->setItem(t, c, it);
        }
        return it;
    };
    QTableWidgetItem *box = item(order::colCheck);
    if (row.HasCheckBox)
        box->setData(Qt::CheckStateRole, row.Checked ? Qt::Checked : Qt::Unchecked);
    else
        box->setData(Qt::CheckStateRole, QVariant());
    QTableWidgetItem *sheet = item(order::colKolej);
    sheet->setText(m_model.DisplayText(r, order::colKolej));
    sheet->setForeground(row.FontBlack ? QColor(Qt::black) : QColor(QRgb(order::kGreyText)));
    for (int c = order::colId; c < kColumns; ++c)
        item(c)->setText(m_model.DisplayText(r, c));

    auto bar = [&](int c, const order::ProgressCell &cell) {
        auto *widget = qobject_cast<QProgressBar *>(m_grid->cellWidget(t, c));
        if (!cell.Shown) {
            if (widget)
                m_grid->removeCellWidget(t, c);
            return;
        }
        if (!widget) {
            widget = new QProgressBar;
            widget->setTextVisible(false);
            m_grid->setCellWidget(t, c, widget);
        }
        // A maximum of 0 would turn the bar into a busy indicator, and QProgressBar ignores values
        // outside its range, so both are bounded. Position 12 of 10 shows as 10.
        widget->setRange(0, qMax(cell.Maximum, 1));
        widget->setValue(qBound(0, cell.Position, qMax(cell.Maximum, 1)));
    };
    bar(order::colGenerate, row.Generate);
    bar(order::colSend, row.Send);
}

void TFramePageGrid::rowChanged(int row)
{
    refreshRow(row);
    // Only the row being generated moves the run bar, which counts thousandths of a sheet. With 2
    // of 5 sheets done and position 30 of 120, within is 250 and the bar stands at 2250 of 5000.
    if (m_files->running() && row == m_model.ProgressRow && m_sheetsTotal > 0) {
        const order::ProgressCell &cell = m_model.row(row).Generate;
        const int within = cell.Maximum > 0 ? qMin(cell.Position, cell.Maximum) * 1000 / cell.Maximum : 0;
        m_runBar->setValue(qMin(m_sheetsDone * 1000 + within, m_sheetsTotal * 1000));
    }
    // Comes before the events are handled, so that Stop is already enabled when a click on it
    // arrives.
    UpdateActions();
    // The window keeps painting and Stop can be pressed.
    QCoreApplication::processEvents();
}

void TFramePageGrid::runProgress(int sheetsDone, int sheetsTotal)
{
    // Kept for rowChanged, which adds the part of the current sheet to the finished ones.
    m_sheetsDone = sheetsDone;
    m_sheetsTotal = sheetsTotal;
    m_runBar->setRange(0, qMax(sheetsTotal, 1) * 1000);
    m_runBar->setValue(sheetsDone * 1000);
}

void TFramePageGrid::previewText(const QString &html)
{
    m_text->setText(html);
    // Placed just under the row of photo buttons, which ends at 4 + kButtonSize.
    m_text->setGeometry(4, kButtonSize + 8, qMax(m_preview->width() - 8, 0), 40);
    m_text->show();
}

// Hides the old picture first, so a null image leaves the panel without one. The trim is cut from
// every side; if nothing would remain, the whole image is shown.
void TFramePageGrid::previewImage(const QImage &image, int trim)
{
    m_picture->hide();
    m_picture->clear();
    m_shown = QPixmap();
    if (image.isNull())
        return;
    QRect area = image.rect().adjusted(trim, trim, -trim, -trim);
    if (area.isEmpty())
        area = image.rect();
    // Taken from the source area, since the reduced size is rounded and would shift the
    // proportions slightly.
    m_shownAspect = area.size();
    // Reduced once, to at most the panel's size; the full print image is not kept.
    const QRect fit = fitInParent(m_preview->size(), double(area.width()) / (area.width() + area.height()),
                                  kPreviewMargin);
    // A panel too small for any picture gets a 400 x 400 limit instead, so a 2000 x 1000 area
    // becomes 400 x 200. The lower bound of one pixel keeps very narrow areas from vanishing.
    const QSize target = fit.isValid() ? fit.size() : QSize(400, 400);
    QImage reduced(area.size().scaled(target, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)),
                   QImage::Format_ARGB32_Premultiplied);
    // Transparent parts of the image appear as white paper.
    reduced.fill(Qt::white);
    {
        QPainter p(&reduced);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(reduced.rect(), image, area);
    }
    m_shown = QPixmap::fromImage(reduced);
    m_text->hide();
    placePicture();
}

// Scales from m_shown each time, not from the pixmap on the label, so repeated resizing does not
// add up losses.
void TFramePageGrid::placePicture()
{
    if (m_shown.isNull() || m_shownAspect.isEmpty())
        return;
    const QRect fit = fitInParent(m_preview->size(),
                                  double(m_shownAspect.width()) / (m_shownAspect.width() + m_shownAspect.height()),
                                  kPreviewMargin);
    if (!fit.isValid())
        return;
    // The frame 2 pixels outside the picture on every side.
    m_picture->setGeometry(fit.adjusted(-2, -2, 2, 2));
    m_picture->setPixmap(m_shown.scaled(fit.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_picture->show();
    // Puts the picture beneath its siblings, so the photo buttons stay visible and clickable.
    m_picture->lower();
}

void TFramePageGrid::coverPhotoButtons(int count, int shown)
{
    for (QAbstractButton *b : m_photoButtons->buttons()) {
        m_photoButtons->removeButton(b);
        // Deferred deletion lets a button whose click is still being handled outlive this call.
        b->deleteLater();
    }
    // A single photo leaves nothing to choose, so the old buttons go and none replace them.
    if (count < 2)
        return;
    QFont bold = font();
    bold.setBold(true);
    for (int i = 1; i <= count; ++i) {
        auto *b = new QToolButton(m_preview);
        b->setText(QString::number(i));
        // Photo numbers start at 1: the third button stands at 4 + 37 * 2 = 78.
        b->setGeometry(4 + kButtonStep * (i - 1), 4, kButtonSize, kButtonSize);
        b->setCheckable(true);
        b->setChecked(i == shown);
        b->setFont(bold);
        b->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid black; border-radius: 0px; }"
                                        "QToolButton:checked { background: #c0c0c0; }"));
        m_photoButtons->addButton(b, i);
        connect(b, &QToolButton::clicked, this, [this, b] { AdvGlowButtonXFotka_OnClick(b->text().toInt()); });
        b->show();
    }
}

void TFramePageGrid::AdvGlowButtonXFotka_OnClick(int photo)
{
    m_files->PreviewExport(m_grid->currentRow() + 1, photo);
}

void TFramePageGrid::onCellClicked(int tableRow, int column)
{
    const int r = tableRow + 1;
    // Even when the click goes no further, the row, the count and the actions are refreshed, so a
    // change made to the row by the model shows at once.
    if (!m_model.CanClickCell(r, column)) {
        refreshRow(r);
        emit generatedCountChanged(m_model.GeneratedCount);
        UpdateActions();
        return;
    }
    // A true result is answered with a beep. The call is also told whether the preview is visible,
    // which it is not while the log is shown.
    if (m_files->SG2Click(r, m_preview->isVisible()))
        QApplication::beep();
    m_grid->setFocus();
}

void TFramePageGrid::generateCurrent()
{
    const int r = m_grid->currentRow() + 1;
    // The action can arrive during a run through the events handled in rowChanged, and a second
    // run must not start inside the first.
    if (m_files->running() || !m_model.isDataRow(r))
        return;
    // Override cursors form a stack, so each set needs its restore once the run has returned.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_files->aGenPageExecute(r);
    QApplication::restoreOverrideCursor();
    refreshRows();
    UpdateActions();
    emit generatedCountChanged(m_model.GeneratedCount);
    // A disabled widget loses the keyboard focus, so the table gets it back after UpdateActions
    // has enabled it.
    m_grid->setFocus();
}

void TFramePageGrid::generateAll()
{
    if (m_files->running())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_files->aGenAllPagesExecute();
    QApplication::restoreOverrideCursor();
    // The run may have touched many rows, so the whole table is brought in line with the model.
    refreshRows();
    UpdateActions();
    emit generatedCountChanged(m_model.GeneratedCount);
    m_grid->setFocus();
}

void TFramePageGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the reduced picture is scaled again; the print image is not needed.
    placePicture();
}

} // namespace zv::ws
