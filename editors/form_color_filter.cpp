/*
 * Runs a modal dialog that tries a colour matrix on a small preview and changes the caller's
 * picture only when OK is pressed. A matrix comes from a preset row, the nine sliders or an opened
 * file; whichever it is, the sliders are set, the preview is recomputed and then shown. Slider
 * moves go through a restartable timer, while the other sources act at once. Busy marks the
 * stretches where the code itself moves the sliders, so that those changes do not start the timer.
 * Showing the dialog rebuilds all its state and closing it releases the images.
 */
#include "editors/form_color_filter.h"

#include "document/geometry.h"
#include "document/lang_text.h"
#include "document/swatch.h"
#include "editors/adjustment_dialog.h"
#include "editors/preview_view.h"
#include "platform/imaging/bitmap.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv::ed {

namespace {
constexpr int kRowHeight = 32;

// The order is the slider index: entry 3, "Green into red", labels AdvTrackBar4 and position 3 of
// the array from sliderPositions(). Reordering the texts alone would mislabel the sliders.
const char *const kSliderHints[kColorFilterSliders] = {
    "Red into red",   "Green into green", "Blue into blue", "Green into red",  "Blue into red",
    "Blue into green", "Red into green",  "Red into blue",  "Green into blue",
};
} // namespace

TForm_ColorFilter::TForm_ColorFilter(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_ColorFilter"));
    setProperty("Tag", 8000);
    setWindowTitle(doc::LangTextOr(8000, "Color filter"));
    setModal(true);

    aOK = new QAction(QStringLiteral("OK"), this);
    aOK->setObjectName(QStringLiteral("aOK"));
    aCancel = new QAction(QStringLiteral("Cancel"), this);
    aCancel->setObjectName(QStringLiteral("aCancel"));
    aOpen = new QAction(QStringLiteral("Open"), this);
    aOpen->setObjectName(QStringLiteral("aOpen"));
    aOpen->setToolTip(QStringLiteral("Open filter from file"));
    aSave = new QAction(QStringLiteral("Save"), this);
    aSave->setObjectName(QStringLiteral("aSave"));
    aSave->setToolTip(QStringLiteral("Save filter to file"));
    aReload = new QAction(QStringLiteral("Reload"), this);
    aReload->setObjectName(QStringLiteral("aReload"));
    aReload->setToolTip(QStringLiteral("Reload current filter"));

    auto *outer = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    outer->addLayout(body);

    SG1 = NewChoiceList(this, kRowHeight, 150);
    body->addWidget(SG1);

    m_viewPanel = NewPreviewPanel(this, QSize(420, 360), Shape1, Image1);
    body->addWidget(m_viewPanel);

    auto *sliders = new QGridLayout;
    for (int k = 0; k < kColorFilterSliders; ++k) {
        auto *s = new QSlider(Qt::Vertical, this);
        s->setObjectName(QStringLiteral("AdvTrackBar%1").arg(k + 1));
        s->setProperty("Tag", k + 1);
        s->setRange(0, 100);
        s->setPageStep(10);
        s->setToolTip(QString::fromUtf8(kSliderHints[k]));
        s->setFixedHeight(300);
        sliders->addWidget(s, 0, k);
        m_sliders[size_t(k)] = s;
        connect(s, &QSlider::valueChanged, this, [this] { sliderChanged(); });
    }
    body->addLayout(sliders);

    auto *bottom = new QHBoxLayout;
    for (QAction *a : {aOpen, aSave, aReload}) {
        auto *b = new QToolButton(this);
        // The default action gives the tool button its enabled state and tooltip, so switching
        // aReload is enough. OK and Cancel are only connected by signal, which is why btnOK and
        // aOK are enabled separately everywhere.
        b->setDefaultAction(a);
        bottom->addWidget(b);
    }
    bottom->addStretch();
    AddOkCancel(this, bottom, btnOK, btnCancel);
    outer->addLayout(bottom);

    SetUpDebounce(timerMacierzWgSuwakow, QStringLiteral("timerMacierzWgSuwakow"));
    connect(&timerMacierzWgSuwakow, &QTimer::timeout, this, [this] { timerMacierzWgSuwakowTimer(); });
    connect(aOK, &QAction::triggered, this, [this] { aOKExecute(); });
    connect(aCancel, &QAction::triggered, this, [this] { aCancelExecute(); });
    connect(aOpen, &QAction::triggered, this, [this] { aOpenExecute(); });
    connect(aSave, &QAction::triggered, this, [this] { aSaveExecute(); });
    connect(aReload, &QAction::triggered, this, [this] { aReloadExecute(); });
    connect(btnOK, &QPushButton::clicked, aOK, &QAction::trigger);
    connect(btnCancel, &QPushButton::clicked, aCancel, &QAction::trigger);
    // This signal also comes when just the column changes; the handler drops that case by
    // comparing the rows.
    connect(SG1, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int) { SG1RowChanging(row, previousRow); });
}

TForm_ColorFilter::~TForm_ColorFilter() = default;

QWidget *TForm_ColorFilter::view() const
{
    return Image1;
}

QImage TForm_ColorFilter::shownPreview() const
{
    return Image1->composed();
}

bool TForm_ColorFilter::FilterPicture(QImage &picture)
{
    // The pointer has to be set before exec(), because the show event builds the preview from it.
    // It is cleared afterwards so that the long-lived dialog keeps no pointer to a picture the
    // caller may destroy.
    setImage(&picture);
    const bool ok = exec() == QDialog::Accepted;
    setImage(nullptr);
    return ok;
}

ColorMatrix TForm_ColorFilter::MatrixFromSliders() const
{
    // The qualifier picks the free function; the bare name would find this member, which takes no
    // arguments.
    return ed::MatrixFromSliders(sliderPositions());
}

std::array<int, kColorFilterSliders> TForm_ColorFilter::sliderPositions() const
{
    std::array<int, kColorFilterSliders> p{};
    for (int k = 0; k < kColorFilterSliders; ++k)
        p[size_t(k)] = m_sliders[size_t(k)]->value();
    return p;
}

// Each value that really changes emits valueChanged, so callers that don't want a delayed
// recalculation set Busy first. The preview isn't updated here.
void TForm_ColorFilter::SlidersFromMatrix(const ColorMatrix &matrix)
{
    const auto p = ed::SlidersFromMatrix(matrix);
    for (int k = 0; k < kColorFilterSliders; ++k)
        m_sliders[size_t(k)]->setValue(p[size_t(k)]);
}

// Works on the preview alone; the view shows the result only after ShowPreview().
void TForm_ColorFilter::ApplyColorMatrix(const ColorMatrix &matrix)
{
    m_preview.apply(matrix);
}

void TForm_ColorFilter::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Running FormShow() for them would throw away the user's current filter.
    if (!event->spontaneous())
        FormShow();
}

void TForm_ColorFilter::FormShow()
{
    timerMacierzWgSuwakow.stop();
    m_preview.clear();
    Busy = true;
    // The view must get its size first, since BuildPreviewImages() scales to Image1->size().
    FitPreviewImage();
    BuildPreviewImages();
    SlidersFromMatrix(ColorMatrix::identity());
    ShowPreview();
    FillFilterList();
    BuildFilterThumbnails();
    // The list starts on row 0, "No filter", so there is nothing to confirm yet.
    btnOK->setEnabled(false);
    aOK->setEnabled(false);
    aReload->setEnabled(false);
    Busy = false;
    SG1->setFocus();
}

void TForm_ColorFilter::FitPreviewImage()
{
    FitPreview(Image, m_viewPanel, Image1, Shape1);
}

void TForm_ColorFilter::BuildPreviewImages()
{
    if (Image && !Image->isNull())
        m_preview.build(*Image, Image1->size());
}

void TForm_ColorFilter::ShowPreview()
{
    Image1->setPicture(m_preview.checkerboard(), m_preview.working(), m_preview.isOpaque());
}

void TForm_ColorFilter::FillFilterList()
{
    // Without the blocker, reopening with row 3 still current would report a change from 3 to 0,
    // and SG1RowChanging(), finding Busy set, would put row 3 back.
    const QSignalBlocker blocker(SG1);
    SG1->clearContents();
    SG1->setRowCount(kColorFilterPresets);
    static const char *const names[kColorFilterPresets] = {"No filter", "Black and white", "Sepia", "Antique",
                                                           "Violet tone", "Blue tone", "Green tone", "Warm yellow"};
    // The row number is both the text offset and the PresetMatrix() argument: row 2 asks for text
    // 8004 with "Sepia" as fallback. The names must therefore stay in preset order.
    for (int k = 0; k < kColorFilterPresets; ++k) {
        SG1->setRowHeight(k, kRowHeight);
        SG1->setItem(k, 1, new QTableWidgetItem(doc::LangTextOr(8002 + k, names[k])));
    }
    SG1->setCurrentCell(0, 1);
}

void TForm_ColorFilter::BuildFilterThumbnails()
{
    m_thumbnails.clear();
    if (!Image || Image->isNull())
        return;
    const int a = ThumbnailSide(SG1);
    const QImage checker = ThumbnailCheckerboard(a);
    // The picture is shrunk once and the small copy serves every preset, so the cost of a large
    // photo is paid a single time.
    const QImage stretched = StretchedCopy(*Image, QSize(a, a));
    for (int k = 0; k < kColorFilterPresets; ++k) {
        m_thumbnails.push_back(FilterThumbnail(stretched, checker, PresetMatrix(k)));
        SetRowThumbnail(SG1, k, m_thumbnails.back());
    }
}

void TForm_ColorFilter::SG1RowChanging(int row, int previousRow)
{
    if (row < 0 || row == previousRow)
        return;
    if (Busy) {
        // A move from row 2 to 5 while Busy is undone by selecting 2 again. Unblocked, that would
        // re-enter this handler as a move from 5 to 2 and be undone in turn.
        const QSignalBlocker blocker(SG1);
        SG1->setCurrentCell(previousRow, 1);
        return;
    }
    Busy = true;
    timerMacierzWgSuwakow.stop();
    const ColorMatrix preset = PresetMatrix(row);
    SlidersFromMatrix(preset);
    ApplyColorMatrix(preset);
    ShowPreview();
    btnOK->setEnabled(row != 0);
    aOK->setEnabled(row != 0);
    aReload->setEnabled(false);
    Busy = false;
}

void TForm_ColorFilter::sliderChanged()
{
    // Every change restarts the wait, so a drag through 30 values recalculates the preview when
    // the slider rests, not 30 times.
    timerMacierzWgSuwakow.stop();
    if (!Busy)
        timerMacierzWgSuwakow.start();
}

void TForm_ColorFilter::timerMacierzWgSuwakowTimer()
{
    timerMacierzWgSuwakow.stop();
    if (Busy)
        return;
    ApplyColorMatrix(MatrixFromSliders());
    ShowPreview();
    // The sliders may now differ from the selected row's preset, so Reload can bring it back.
    aReload->setEnabled(true);
    btnOK->setEnabled(true);
    aOK->setEnabled(true);
}

// Drops slider moves or an opened matrix and returns to the preset of the row still selected in
// the list.
void TForm_ColorFilter::aReloadExecute()
{
    Busy = true;
    timerMacierzWgSuwakow.stop();
    const int row = SG1->currentRow();
    const ColorMatrix preset = PresetMatrix(row);
    SlidersFromMatrix(preset);
    ApplyColorMatrix(preset);
    ShowPreview();
    Busy = false;
    aReload->setEnabled(false);
    btnOK->setEnabled(row != 0);
    aOK->setEnabled(row != 0);
}

QString TForm_ColorFilter::fileFilter() const
{
    return doc::LangTextOr(8001, "Color matrices") + QStringLiteral(" (*.cmx);;") + doc::LangTextOr(1004, "All files") +
           QStringLiteral(" (*)");
}

void TForm_ColorFilter::aOpenExecute()
{
    if (!m_dialogs.open)
        return;
    const QString path = m_dialogs.open(aOpen->toolTip(), m_matrixDir, fileFilter());
    if (path.isEmpty())
        return;
    // Reading comes before Busy is set: if it throws, the sliders, preview and flag are left as
    // they were.
    const ColorMatrix matrix = ReadCmxFile(path);
    Busy = true;
    timerMacierzWgSuwakow.stop();
    SlidersFromMatrix(matrix);
    ApplyColorMatrix(matrix);
    ShowPreview();
    Busy = false;
    aReload->setEnabled(true);
    btnOK->setEnabled(true);
    aOK->setEnabled(true);
}

void TForm_ColorFilter::aSaveExecute()
{
    if (!m_dialogs.save)
        return;
    QString path = m_dialogs.save(aSave->toolTip(), m_matrixDir, fileFilter());
    if (path.isEmpty())
        return;
    // Only a name without a suffix is extended: "warm" becomes "warm.cmx", while "warm.txt" is
    // kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".cmx");
    WriteCmxFile(MatrixFromSliders(), path);
}

void TForm_ColorFilter::aOKExecute()
{
    // The sliders are read as they stand, so a change still waiting for the timer is applied too.
    timerMacierzWgSuwakow.stop();
    if (Image && !Image->isNull()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ApplyColorMatrix(MatrixFromSliders());
        // The caller's picture is changed in place before accept(), so it is finished when
        // FilterPicture() returns true.
        imaging::applyColorMatrix(*Image, MatrixFromSliders());
        QApplication::restoreOverrideCursor();
    }
    accept();
}

void TForm_ColorFilter::aCancelExecute()
{
    reject();
}

// accept() and reject() both end here, so the clean-up runs however the dialog is closed.
void TForm_ColorFilter::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TForm_ColorFilter::FormClose()
{
    timerMacierzWgSuwakow.stop();
    ClearThumbnails(SG1);
    m_thumbnails.clear();
    m_preview.clear();
    Image1->clear();
}

TForm_ColorFilter &Form_ColorFilter()
{
    // Created without a parent on the first call, which needs an existing QApplication. It is
    // never deleted, so no widget is destroyed during static destruction.
    static TForm_ColorFilter *form = new TForm_ColorFilter;
    return *form;
}

} // namespace zv::ed
