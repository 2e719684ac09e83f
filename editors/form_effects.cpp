/*
 * Runs the modal effects dialog: slider, combo box and colour values are gathered into one
 * EffectValues, and ApplyEffect is run with them on a picture. FormShow builds a preview-size
 * copy; each update copies it into m_working, applies the effect there and draws it. Slider moves
 * go through a timer, while list, combo box and colour choices redraw at once. OK runs the same
 * effect on the caller's picture at scale 1, and done() drops the preview images. A slider's
 * number ties its control, its label and its EffectValues field together.
 */
#include "editors/form_effects.h"

#include "document/geometry.h"
#include "document/lang_text.h"
#include "document/swatch.h"
#include "editors/color_filter_model.h"
#include "editors/form_color.h"
#include "editors/adjustment_dialog.h"
#include "editors/preview_view.h"
#include "platform/imaging/bitmap.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zv::ed {

namespace {
// Used both when the list is made and when FillEffectList sets the row heights, so the two agree.
constexpr int kRowHeight = 32;

// Fallback captions by effect number. The position here is also the list row, the page index and
// the EffectKind value, so a reordering has to be done in all of them.
const char *const kEffectNames[kEffectCount] = {
    "Brightness and contrast", "Hue, saturation and lightness", "Color balance", "Blur", "Sharpen",
    "Tint", "Color curve", "Levels", "Color wash"};
} // namespace

// Builds the controls first and connects the list and combo boxes last. Filling a combo box
// changes its index from -1 to 0 and emits a signal; handled that early, ComboBox1Change would
// reach for slider 6 before it exists.
TForm_Effects::TForm_Effects(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Effects"));
    setProperty("Tag", 9000);
    setWindowTitle(doc::LangTextOr(9000, "Effects"));
    setModal(true);

    aOK = new QAction(QStringLiteral("OK"), this);
    aOK->setObjectName(QStringLiteral("aOK"));
    aCancel = new QAction(QStringLiteral("Cancel"), this);
    aCancel->setObjectName(QStringLiteral("aCancel"));
    aReset = new QAction(QStringLiteral("Reset"), this);
    aReset->setObjectName(QStringLiteral("aReset"));
    aReset->setToolTip(QStringLiteral("Reset to default values"));

    auto *outer = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    outer->addLayout(body);

    SG1 = NewChoiceList(this, kRowHeight, 170);
    body->addWidget(SG1);

    auto *middle = new QVBoxLayout;
    m_viewPanel = NewPreviewPanel(this, QSize(420, 320), Shape1, Image1);
    middle->addWidget(m_viewPanel);

    // The pages have no tab bar: the list chooses them.
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("AdvOfficePager1"));
    for (int i = 0; i < kEffectCount; ++i) {
        auto *page = new QWidget(m_pages);
        page->setObjectName(QStringLiteral("e%1").arg(i));
        // The layout installs itself on the page; addSlider and the blocks for pages 6 and 8 fetch
        // it back through page->layout().
        new QGridLayout(page);
        m_pages->addWidget(page);
    }
    auto page = [this](int i) { return m_pages->widget(i); };
    // The first argument is the effect's page and the second the slider number, which values() and
    // setValues() use to find it again. The numbers run from 1 to 18 and do not follow the page
    // order.
    addSlider(page(0), 8, QStringLiteral("Brightness"), -255, 255, 0);
    addSlider(page(0), 9, QStringLiteral("Contrast"), -100, 100, 0);
    addSlider(page(1), 10, QStringLiteral("Hue"), -180, 180, 0);
    addSlider(page(1), 11, QStringLiteral("Saturation"), -100, 100, 0);
    addSlider(page(1), 12, QStringLiteral("Lightness"), -100, 100, 0);
    addSlider(page(2), 13, QStringLiteral("Cyan - Red"), -100, 100, 0);
    addSlider(page(2), 14, QStringLiteral("Magenta - Green"), -100, 100, 0);
    addSlider(page(2), 15, QStringLiteral("Yellow - Blue"), -100, 100, 0);
    addSlider(page(3), 1, QStringLiteral("Radius"), 0, 255, 0);
    addSlider(page(4), 2, QStringLiteral("Radius"), 0, 255, 0);
    addSlider(page(4), 3, QStringLiteral("Amount"), 0, 100, 0);
    addSlider(page(5), 4, QStringLiteral("Hue"), -180, 180, 0);
    addSlider(page(5), 5, QStringLiteral("Amount"), -100, 100, 0);
    {
        auto *grid = static_cast<QGridLayout *>(page(6)->layout());
        ComboBox1 = new QComboBox(page(6));
        ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
        ComboBox1->addItems({QStringLiteral("Exposure"), QStringLiteral("Density"), QStringLiteral("Contrast"),
                             QStringLiteral("Highlight"), QStringLiteral("Shadow"), QStringLiteral("Midtone"),
                             QStringLiteral("White Saturation"), QStringLiteral("Black Saturation")});
        ComboBox2 = new QComboBox(page(6));
        ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
        ComboBox2->addItems({QStringLiteral("All"), QStringLiteral("Red"), QStringLiteral("Green"),
                             QStringLiteral("Blue")});
        grid->addWidget(new QLabel(QStringLiteral("Adjustment"), page(6)), 0, 0);
        grid->addWidget(ComboBox1, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Channel"), page(6)), 1, 0);
        grid->addWidget(ComboBox2, 1, 1);
    }
    // Added after the combo boxes because addSlider appends below what the grid already holds: the
    // boxes take rows 0 and 1, so this slider gets row 2.
    addSlider(page(6), 6, QStringLiteral("Value"), -255, 255, 0);
    addSlider(page(7), 16, QStringLiteral("Highlight"), 0, 100, 100);
    addSlider(page(7), 17, QStringLiteral("Midtone"), -100, 100, 0);
    addSlider(page(7), 18, QStringLiteral("Shadow"), 0, 100, 0);
    {
        auto *grid = static_cast<QGridLayout *>(page(8)->layout());
        btnFogColor = new QPushButton(QStringLiteral("Color"), page(8));
        btnFogColor->setObjectName(QStringLiteral("btnFogColor"));
        grid->addWidget(btnFogColor, 0, 1);
    }
    addSlider(page(8), 7, QStringLiteral("Strength"), 0, 255, 0);
    // Has to follow addSlider, which sets a page step of 10. ComboBox1Change later replaces both
    // step and range to suit the chosen adjustment.
    m_sliders[6]->setPageStep(32);
    middle->addWidget(m_pages);
    body->addLayout(middle);

    auto *bottom = new QHBoxLayout;
    btnReset = new QPushButton(QStringLiteral("Reset"), this);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    btnReset->setToolTip(aReset->toolTip());
    bottom->addWidget(btnReset);
    bottom->addStretch();
    AddOkCancel(this, bottom, btnOK, btnCancel);
    outer->addLayout(bottom);

    SetUpDebounce(timerZmianaZaChwile, QStringLiteral("timerZmianaZaChwile"));
    connect(&timerZmianaZaChwile, &QTimer::timeout, this, [this] {
        timerZmianaZaChwile.stop();
        ZmianaTeraz();
    });
    // The buttons trigger the actions, and the actions hold the behaviour, so a click and a
    // triggered action take the same path.
    connect(aOK, &QAction::triggered, this, [this] { aOKExecute(); });
    connect(aCancel, &QAction::triggered, this, [this] { aCancelExecute(); });
    connect(aReset, &QAction::triggered, this, [this] { aResetExecute(); });
    connect(btnOK, &QPushButton::clicked, aOK, &QAction::trigger);
    connect(btnCancel, &QPushButton::clicked, aCancel, &QAction::trigger);
    connect(btnReset, &QPushButton::clicked, aReset, &QAction::trigger);
    connect(btnFogColor, &QPushButton::clicked, this, [this] { btnFogColorClick(); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { ZmianaTeraz(); });
    // The signal also comes for a move between columns of one row and, with row -1, when no cell
    // is current; neither is a change of effect.
    connect(SG1, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int) {
                if (row >= 0 && row != previousRow)
                    SG1RowChanging(row);
            });
    // WashColor already holds this value; the call is here to paint the swatch on the new button.
    setWashColor(0xFFFFFFFF);
}

TForm_Effects::~TForm_Effects() = default;

QWidget *TForm_Effects::view() const
{
    return Image1;
}

QImage TForm_Effects::shownPreview() const
{
    return Image1->composed();
}

// Adds one row of caption, slider and number label to the page's grid and files slider and label
// under the given number. The arrays have 19 slots and are indexed unchecked, so a number above 18
// needs larger arrays.
QSlider *TForm_Effects::addSlider(QWidget *page, int number, const QString &caption, int minimum, int maximum,
                                  int value)
{
    auto *grid = static_cast<QGridLayout *>(page->layout());
    const int row = grid->rowCount();
    auto *s = new QSlider(Qt::Horizontal, page);
    s->setObjectName(QStringLiteral("AdvTrackBar%1").arg(number));
    s->setRange(minimum, maximum);
    s->setPageStep(10);
    s->setValue(value);
    auto *label = new QLabel(page);
    label->setObjectName(QStringLiteral("LabelValue%1").arg(number));
    label->setMinimumWidth(36);
    label->setNum(value);
    grid->addWidget(new QLabel(caption, page), row, 0);
    grid->addWidget(s, row, 1);
    grid->addWidget(label, row, 2);
    m_sliders[size_t(number)] = s;
    m_valueLabels[size_t(number)] = label;
    // Connected after setValue, so the starting value does not start the preview timer.
    connect(s, &QSlider::valueChanged, this, [this] { ZmianaZaChwile(); });
    return s;
}

// The dialog borrows the picture for the length of exec(). The pointer is cleared afterwards, so a
// later show without a picture does not touch one that may be gone.
bool TForm_Effects::ApplyEffectTo(QImage &picture)
{
    setSourceImage(&picture);
    const bool ok = exec() == QDialog::Accepted;
    setSourceImage(nullptr);
    return ok;
}

// Reads the controls as they stand, for all nine effects and not just the selected one. The slider
// numbers must match the pairs in setValues(), or a value would come back on another slider.
EffectValues TForm_Effects::values() const
{
    EffectValues v;
    v.brightness = m_sliders[8]->value();
    v.contrast = m_sliders[9]->value();
    v.hue = m_sliders[10]->value();
    v.saturation = m_sliders[11]->value();
    v.lightness = m_sliders[12]->value();
    v.cyanRed = m_sliders[13]->value();
    v.magentaGreen = m_sliders[14]->value();
    v.yellowBlue = m_sliders[15]->value();
    v.blurRadius = m_sliders[1]->value();
    v.sharpenRadius = m_sliders[2]->value();
    v.sharpenAmount = m_sliders[3]->value();
    v.tintHue = m_sliders[4]->value();
    v.tintAmount = m_sliders[5]->value();
    v.curveAdjustment = ComboBox1->currentIndex();
    v.curveChannel = ComboBox2->currentIndex();
    v.curveValue = m_sliders[6]->value();
    v.levelsHighlight = m_sliders[16]->value();
    v.levelsMidtone = m_sliders[17]->value();
    v.levelsShadow = m_sliders[18]->value();
    v.washColor = WashColor;
    v.washAlpha = m_sliders[7]->value();
    return v;
}

void TForm_Effects::setValues(const EffectValues &v)
{
    // The adjustment goes before the sliders: its change signal runs ComboBox1Change, which gives
    // slider 6 a new range. With the old range still in place, a curve value outside it would be
    // cut off.
    ComboBox1->setCurrentIndex(v.curveAdjustment);
    ComboBox2->setCurrentIndex(v.curveChannel);
    const std::pair<int, int> pairs[] = {
        {8, v.brightness},     {9, v.contrast},         {10, v.hue},         {11, v.saturation},
        {12, v.lightness},     {13, v.cyanRed},         {14, v.magentaGreen}, {15, v.yellowBlue},
        {1, v.blurRadius},     {2, v.sharpenRadius},    {3, v.sharpenAmount}, {4, v.tintHue},
        {5, v.tintAmount},     {6, v.curveValue},       {16, v.levelsHighlight}, {17, v.levelsMidtone},
        {18, v.levelsShadow},  {7, v.washAlpha}};
    // Each slider that really changes restarts the update timer, so a whole set of values leads to
    // one delayed preview and not eighteen.
    for (const auto &[n, value] : pairs)
        m_sliders[size_t(n)]->setValue(value);
    setWashColor(v.washColor);
    ShowParameterValues();
}

// The visible page, not the list's current row, decides the effect. The clamp turns an index of -1
// into effect 0.
EffectKind TForm_Effects::selectedEffect() const
{
    return EffectKind(std::clamp(m_pages->currentIndex(), 0, kEffectCount - 1));
}

// Moving the list to another row already switches the page through SG1RowChanging; the second call
// covers the case where no row change is signalled. FormShow goes back to effect 0, so a choice
// made before showing does not last.
void TForm_Effects::selectEffect(EffectKind kind)
{
    SG1->setCurrentCell(int(kind), 1);
    m_pages->setCurrentIndex(int(kind));
}

// Stores the colour and repaints the button's swatch but leaves the preview alone;
// btnFogColorClick asks for the redraw itself.
void TForm_Effects::setWashColor(QRgb color)
{
    WashColor = color;
    QImage swatch = doc::ColorSwatchPicture(color, true);
    btnFogColor->setIcon(QIcon(QPixmap::fromImage(swatch)));
}

// The selected effect and the values are read at the moment of the call, so a page change must
// come before it. PreviewScale is the factor PreparePreviewImages computed for the current
// picture.
void TForm_Effects::ApplySelectedEffect(QImage &image, bool preview) const
{
    ApplyEffect(image, selectedEffect(), values(), preview ? PreviewScale : 1.0f);
}

// Spontaneous show events come from the window system, for example when a minimized window is
// restored. Running FormShow on those would throw the user back to the first effect.
void TForm_Effects::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// The order matters: PlacePreview sizes Image1, PreparePreviewImages builds its copies at that
// size, and after that there is something to draw. The images of the last use are dropped first,
// so a show without a picture starts with an empty preview.
void TForm_Effects::FormShow()
{
    timerZmianaZaChwile.stop();
    m_previewCopy = m_working = m_checkerboard = QImage();
    LoadSliderPictures();
    FillEffectList();
    BuildPresetThumbnails();
    // FillEffectList selects row 0 with the list's signals blocked, so the page has to be set by
    // hand.
    m_pages->setCurrentIndex(0);
    PlacePreview();
    PreparePreviewImages();
    ShowParameterValues();
    DrawPreview();
    SG1->setFocus();
    ApplySelectedEffect(m_working, true);
    DrawPreview();
}

// Gives the colour sliders a picture as their groove. A slider whose file is missing keeps its
// plain look.
void TForm_Effects::LoadSliderPictures()
{
    // The mark on slider 10 stands for the whole set: once its picture was found, later shows skip
    // the work; until then they look for the files again.
    if (m_sliders[10]->property("zvTrack").toBool())
        return;
    const QString images = QCoreApplication::applicationDirPath() + QStringLiteral("/Images/");
    const std::pair<int, const char *> tracks[] = {{10, "TrackBarSlider_Hue.png"},
                                                   {4, "TrackBarSlider_Hue.png"},
                                                   {13, "TrackBarSlider_CyanRed.png"},
                                                   {14, "TrackBarSlider_MagentaGreen.png"},
                                                   {15, "TrackBarSlider_YellowBlue.png"}};
    for (const auto &[n, file] : tracks) {
        const QString path = images + QString::fromLatin1(file);
        if (!QFile::exists(path))
            continue;
        m_sliders[size_t(n)]->setStyleSheet(
            QStringLiteral("QSlider::groove:horizontal { border-image: url(%1); height: 8px; }"
                           "QSlider::handle:horizontal { background: white; border: 1px solid gray; width: 7px;"
                           " margin: -4px 0; }")
                .arg(path));
        m_sliders[size_t(n)]->setProperty("zvTrack", true);
    }
}

// Signals stay blocked while rows are made and row 0 is selected; otherwise SG1RowChanging would
// run in the middle of FormShow.
void TForm_Effects::FillEffectList()
{
    const QSignalBlocker blocker(SG1);
    SG1->clearContents();
    SG1->setRowCount(kEffectCount);
    for (int i = 0; i < kEffectCount; ++i) {
        SG1->setRowHeight(i, kRowHeight);
        // Text numbers follow the effect number: effect 0 reads 9001 and effect 8 reads 9009.
        // Number 9000 is the window title.
        SG1->setItem(i, 1, new QTableWidgetItem(doc::LangTextOr(9001 + i, kEffectNames[i])));
    }
    SG1->setCurrentCell(0, 1);
}

// Runs each effect with its preset on a small square copy of the picture, so the thumbnails show
// typical results and not the sliders' current values. Without a picture the rows stay as text.
void TForm_Effects::BuildPresetThumbnails()
{
    m_thumbnails.clear();
    if (!SourceImage || SourceImage->isNull())
        return;
    const int s = ThumbnailSide(SG1);
    const QImage checker = ThumbnailCheckerboard(s);
    const QImage stretched = StretchedCopy(*SourceImage, QSize(s, s));
    QImage work = imaging::newBitmap(s, s);
    for (int i = 0; i < kEffectCount; ++i) {
        {
            // The painter lives in its own block so that it has finished with the bitmap before
            // the bitmap is copied and altered.
            QPainter p(&work);
            p.drawImage(0, 0, stretched);
        }
        // A QImage copy shares its pixels until one side is written to, so the effect on the cell
        // leaves work as it was.
        QImage cell = work;
        ApplyEffect(cell, EffectKind(i), EffectPreset(EffectKind(i)));
        m_thumbnails.push_back(FramedThumbnail(cell, checker));
        work = cell; // the next row draws over what this one left
        SetRowThumbnail(SG1, i, m_thumbnails.back());
    }
}

void TForm_Effects::PlacePreview()
{
    FitPreview(SourceImage, m_viewPanel, Image1, Shape1);
}

// Keeps two copies at view size: m_previewCopy stays untouched, m_working takes the effect. Image1
// must already have its final size.
void TForm_Effects::PreparePreviewImages()
{
    if (!SourceImage || SourceImage->isNull())
        return;
    const QSize view = Image1->size();
    PreviewScale = PreviewScaleFor(view, SourceImage->size());
    m_checkerboard = imaging::newBitmap(view.width(), view.height());
    doc::FillCheckerboard(m_checkerboard);
    m_previewCopy = StretchedCopy(*SourceImage, view);
    // Every effect keeps an opaque picture opaque.
    m_opaque = isOpaque(m_previewCopy);
    ResetPreviewCopy();
}

// Each update starts again from the untouched copy, so effects do not pile up: brightness moved to
// 10 and then to 20 shows 20, not 30.
void TForm_Effects::ResetPreviewCopy()
{
    m_working = m_previewCopy.copy();
}

void TForm_Effects::ShowParameterValues()
{
    // Slot 0 is unused because slider numbers start at 1; the null test also passes over a number
    // without a slider.
    for (size_t n = 1; n < m_sliders.size(); ++n) {
        if (m_sliders[n])
            m_valueLabels[n]->setNum(m_sliders[n]->value());
    }
}

void TForm_Effects::DrawPreview()
{
    if (m_working.isNull())
        Image1->clear();
    else
        Image1->setPicture(m_checkerboard, m_working, m_opaque);
}

void TForm_Effects::SG1RowChanging(int row)
{
    // The redraw below already uses the current values, so a pending delayed one is not needed.
    timerZmianaZaChwile.stop();
    m_pages->setCurrentIndex(row);
    // The copy is null before a picture is prepared and again after FormClose; then the page
    // changes and nothing is drawn.
    if (m_previewCopy.isNull())
        return;
    ResetPreviewCopy();
    ApplySelectedEffect(m_working, true);
    DrawPreview();
}

// Runs on each slider step. The numbers follow at once, while the costlier effect waits: stopping
// and starting the timer begins its wait anew, so a steady drag does not compute the effect at
// each step.
void TForm_Effects::ZmianaZaChwile()
{
    ShowParameterValues();
    timerZmianaZaChwile.stop();
    timerZmianaZaChwile.start();
}

void TForm_Effects::ZmianaTeraz()
{
    if (m_previewCopy.isNull())
        return;
    ResetPreviewCopy();
    ApplySelectedEffect(m_working, true);
    DrawPreview();
}

void TForm_Effects::ComboBox1Change()
{
    const SliderRange range = CurveValueRange(ComboBox1->currentIndex());
    QSlider *s = m_sliders[6];
    {
        // The range moves the value into it; the immediate update below shows it.
        const QSignalBlocker blocker(s);
        // Should the value be 200 and the new range end at 100, the slider moves to 100. With its
        // signals blocked the label would still read 200, hence ShowParameterValues below.
        s->setRange(range.minimum, range.maximum);
        s->setPageStep(range.pageStep);
    }
    ShowParameterValues();
    ZmianaTeraz();
}

void TForm_Effects::btnFogColorClick()
{
    const QRect button(btnFogColor->mapToGlobal(QPoint(0, 0)), btnFogColor->size());
    Form_Color().ShowColorPicker(
        button, WashColor, false, this,
        [this](const QVariant &, ARGB color, const QString &) {
            // The alpha byte is forced to 255, because the wash's strength has its own slider,
            // number 7. A picked 0x00336699 is stored as 0xFF336699.
            setWashColor(color | 0xFF000000u);
            ZmianaTeraz();
        },
        QVariant::fromValue(static_cast<QObject *>(this)), QString());
}

// Puts the controls of all nine pages back to the defaults of EffectValues, while the selected
// effect stays. The preview follows through the sliders' timer.
void TForm_Effects::ResetParameters()
{
    EffectValues defaults;
    setValues(defaults);
}

void TForm_Effects::aResetExecute()
{
    ResetParameters();
    ShowParameterValues();
}

void TForm_Effects::aOKExecute()
{
    // The controls are read as they stand, so a change still waiting for the timer is applied too.
    timerZmianaZaChwile.stop();
    // The effect is written into the caller's picture before accept() ends exec(), so
    // ApplyEffectTo returns with the result in place. Without a picture the dialog still closes as
    // accepted.
    if (SourceImage && !SourceImage->isNull()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ApplySelectedEffect(*SourceImage, false);
        QApplication::restoreOverrideCursor();
    }
    accept();
}

void TForm_Effects::aCancelExecute()
{
    reject();
}

// OK, Cancel, Escape and the window's close button all end here, so the clean-up needs no copy in
// each handler.
void TForm_Effects::done(int result)
{
    FormClose();
    QDialog::done(result);
}

// Frees the images but leaves the sliders, boxes and colour alone, so the next use finds them as
// they were. The null m_previewCopy then makes the update methods return early.
void TForm_Effects::FormClose()
{
    ClearThumbnails(SG1);
    m_thumbnails.clear();
    timerZmianaZaChwile.stop();
    m_checkerboard = m_previewCopy = m_working = QImage();
    Image1->clear();
}

TForm_Effects &Form_Effects()
{
    // The static holds a pointer and the dialog is not deleted, so no widget destructor runs among
    // the static ones after QApplication has gone. The first call needs a QApplication.
    static TForm_Effects *form = new TForm_Effects;
    return *form;
}

} // namespace zv::ed
