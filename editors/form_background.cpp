#include "editors/form_background.h"

#include "document/geometry.h"
#include "document/image_blob.h"
#include "document/log.h"
#include "document/swatch.h"
#include "editors/background_editor_host.h"
#include "editors/crop_math.h"
#include "editors/form_color.h"
#include "editors/form_color_filter.h"
#include "editors/form_effects.h"
#include "editors/form_red_eye.h"
#include "platform/core/error.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/drawing.h"
#include "render/background.h"
#include "render/gen_arkusz.h"
#include "render/sheet_image_row.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace zv::ed {

namespace {

const QString kTag = QStringLiteral("UBE");
constexpr int kHandleSize = 16;
constexpr QSize kPanelSize(500, 380);
constexpr QSize kMaterialIcon(100, 19);

QString tag(const char *routine, int line)
{
    return kTag + u'.' + QLatin1String(routine) + u'.' + QString::number(line);
}

// The material preview renders from a picture it is handed; the row is never read.
class NoPictures : public render::SheetImageRow {
public:
    QByteArray blob(const QString &) const override { return {}; }
    void setBlob(const QString &, const QByteArray &) override {}
};

// A picture column decoded; none (logged) when it is empty or damaged.
QImage decodeColumn(const QByteArray &bytes, const QString &column, const QString &logTag)
{
    if (bytes.isEmpty())
        return QImage();
    try {
        return imaging::decodeImage(bytes, {}, column);
    } catch (const Exception &e) {
        doc::LogError(logTag, e.message());
        return QImage();
    }
}

// The part of a 0.3-scale picture that shows the content rectangle, over a white bitmap of the
// preview size.
QImage contentPreview(const QImage &view, const doc::Rect &content, QSize size, double scale)
{
    QImage out = imaging::newBitmap(std::max(1, size.width()), std::max(1, size.height()), 0xFFFFFFFF);
    if (view.isNull())
        return out;
    QPainter painter(&out);
    imaging::drawImageArea(painter, QRectF(out.rect()), view,
                           QRectF(content.X * scale, content.Y * scale, content.Width * scale, content.Height * scale));
    return out;
}

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    void restore()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = true;
};

} // namespace

TForm_Background::TForm_Background(BackgroundEditorHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("Form_Background"));
    setProperty("Tag", 3000);
    setModal(true);
    setWindowTitle(m_host.text(3000, QStringLiteral("Background")));

    const auto newAction = [this](const char *name, const QString &caption, const QString &hint,
                                  void (TForm_Background::*run)()) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint.isEmpty() ? caption : hint);
        connect(a, &QAction::triggered, this, run);
        m_actions << a;
        return a;
    };
    QAction *aColor1 = newAction("aColor1", tr("Color 1"), tr("Basic color"), &TForm_Background::aColor1Execute);
    QAction *aColor2 =
        newAction("aColor2", tr("Color 2"), tr("Additional Color (gradient)"), &TForm_Background::aColor2Execute);
    QAction *aColorFilter = newAction("aColorFilter", tr("Color filter"), {}, &TForm_Background::aColorFilterExecute);
    QAction *aEffects = newAction("aEffects", tr("Effects"), {}, &TForm_Background::aEffectsExecute);
    QAction *aRedEye =
        newAction("aRedEyeCorrection", tr("Red-eye correction"), {}, &TForm_Background::aRedEyeCorrectionExecute);
    QAction *aReload =
        newAction("aReloadFromFile", tr("Reload from file"), {}, &TForm_Background::aReloadFromFileExecute);

    // The preview panel: the picture, its frame and the four corner handles, placed by hand.
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("PanelPreview"));
    m_panel->setFixedSize(kPanelSize);
    Shape1 = new QFrame(m_panel);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Image1 = new QLabel(m_panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setMouseTracking(true);
    Image1->installEventFilter(this);
    const QImage handlePicture = [this] {
        try {
            if (auto p = imaging::loadImageFileIfExists(m_host.imagesDir() + QStringLiteral("Handle.png")))
                return p->scaled(kHandleSize, kHandleSize);
        } catch (const Exception &e) {
            doc::LogError(tag("FC", 1), e.message());
        }
        QImage square = imaging::newBitmap(kHandleSize, kHandleSize, 0xFFFFFFFF);
        QPainter painter(&square);
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, kHandleSize - 1, kHandleSize - 1);
        return square;
    }();
    const Qt::CursorShape cursors[4] = {Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,
                                        Qt::SizeBDiagCursor};
    for (int i = 0; i < 4; ++i) {
        auto *h = new QLabel(m_panel);
        h->setObjectName(QStringLiteral("imgUchwyt0%1").arg(i + 1));
        h->setFixedSize(kHandleSize, kHandleSize);
        h->setPixmap(QPixmap::fromImage(handlePicture));
        h->setCursor(cursors[i]);
        h->installEventFilter(this);
        h->hide();
        m_handles[i] = h;
    }

    // The pages.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    tsKolor = new QWidget;
    tsKolor->setObjectName(QStringLiteral("tsKolor"));
    tsFotka = new QWidget;
    tsFotka->setObjectName(QStringLiteral("tsFotka"));
    tsSkora = new QWidget;
    tsSkora->setObjectName(QStringLiteral("tsSkora"));
    m_pages->addTab(tsKolor, tr("Color"));
    m_pages->addTab(tsFotka, tr("Photo"));
    m_pages->addTab(tsSkora, tr("Material for cover"));

    auto *colorLayout = new QVBoxLayout(tsKolor);
    cbxColor = new QRadioButton(tr("One color"), tsKolor);
    cbxColor->setObjectName(QStringLiteral("cbxColor"));
    cbxGradient = new QRadioButton(tr("Two colors (gradient)"), tsKolor);
    cbxGradient->setObjectName(QStringLiteral("cbxGradient"));
    const auto colorButton = [this](QAction *a, QWidget *page) {
        auto *b = new QToolButton(page);
        b->setObjectName(QStringLiteral("btn") + a->objectName());
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIconSize(QSize(24, 16));
        return b;
    };
    m_color1 = colorButton(aColor1, tsKolor);
    m_color2 = colorButton(aColor2, tsKolor);
    m_angleLabel = new QLabel(tr("Gradient angle:"), tsKolor);
    AdvTrackBar1 = new QSlider(Qt::Horizontal, tsKolor);
    AdvTrackBar1->setObjectName(QStringLiteral("AdvTrackBar1"));
    AdvTrackBar1->setRange(0, 360);
    AdvTrackBar1->setPageStep(10);
    m_angleValue = new QLabel(QStringLiteral("0"), tsKolor);
    m_angleValue->setObjectName(QStringLiteral("lblAngle"));
    colorLayout->addWidget(cbxColor);
    colorLayout->addWidget(m_color1);
    colorLayout->addWidget(cbxGradient);
    colorLayout->addWidget(m_color2);
    colorLayout->addWidget(m_angleLabel);
    auto *angleRow = new QHBoxLayout;
    angleRow->addWidget(AdvTrackBar1, 1);
    angleRow->addWidget(m_angleValue);
    colorLayout->addLayout(angleRow);
    colorLayout->addStretch(1);

    auto *photoLayout = new QVBoxLayout(tsFotka);
    for (QAction *a : {aColorFilter, aEffects, aRedEye, aReload}) {
        auto *b = new QToolButton(tsFotka);
        b->setObjectName(QStringLiteral("btn") + a->objectName());
        b->setDefaultAction(a);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        photoLayout->addWidget(b);
    }
    photoLayout->addStretch(1);

    auto *materialLayout = new QVBoxLayout(tsSkora);
    AdvOfficeToolSelector1 = new QComboBox(tsSkora);
    AdvOfficeToolSelector1->setObjectName(QStringLiteral("AdvOfficeToolSelector1"));
    AdvOfficeToolSelector1->setIconSize(kMaterialIcon);
    materialLayout->addWidget(AdvOfficeToolSelector1);
    materialLayout->addStretch(1);

    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_ok->setDefault(true);

    auto *top = new QHBoxLayout;
    top->addWidget(m_panel);
    top->addWidget(m_pages, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addLayout(buttons);

    timerPokazPodglad.setObjectName(QStringLiteral("timerPokazPodglad"));
    timerPokazPodglad.setSingleShot(true);
    timerPokazPodglad.setInterval(10);
    connect(&timerPokazPodglad, &QTimer::timeout, this, [this] {
        timerPokazPodglad.stop();
        DrawEditorPreview();
    });

    connect(m_ok, &QPushButton::clicked, this, &TForm_Background::aOKExecute);
    connect(m_cancel, &QPushButton::clicked, this, &TForm_Background::reject);
    connect(m_pages, &QTabWidget::currentChanged, this, &TForm_Background::PageChanged);
    for (QRadioButton *r : {cbxColor, cbxGradient})
        connect(r, &QRadioButton::clicked, this, [this] {
            m_model.s.Gradient = cbxGradient->isChecked();
            DrawEditorPreview();
            m_model.s.Modified = true;
            UpdateControlStates();
        });
    connect(AdvTrackBar1, &QSlider::valueChanged, this, [this](int value) {
        m_angleValue->setText(QString::number(value));
        if (m_loading)
            return;
        m_model.s.Angle = value;
        m_model.s.Modified = true;
        timerPokazPodglad.start();
    });
    connect(AdvOfficeToolSelector1, &QComboBox::activated, this, &TForm_Background::AdvOfficeToolSelector1Select);
    connect(this, &QDialog::finished, this, [this] { ReleasePictures(); });
}

TForm_Background::~TForm_Background() = default;

QAction *TForm_Background::action(const QString &name) const
{
    for (QAction *a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

QString TForm_Background::n() const
{
    return HalfSuffix(m_model.s.EditedHalf);
}

QSize TForm_Background::previewSize() const
{
    return Image1->size();
}

int TForm_Background::Execute(int half)
{
    EditedHalf = half;
    return exec();
}

void TForm_Background::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm_Background::FormShow()
{
    ReleasePictures();
    m_gradientDrag = false;
    ApplyBackgroundFeatureSwitches();
    LoadSpineOverlay();
    Image1->unsetCursor();
    LoadHalfIntoEditor();
    ShowPageLayout();
    DrawEditorPreview();
    m_model.s.Modified = false;
    UpdateControlStates();
}

void TForm_Background::ApplyBackgroundFeatureSwitches()
{
    for (const char *name : {"aColorFilter", "aEffects"})
        if (QAction *a = action(QString::fromLatin1(name)))
            a->setVisible(m_host.actionVisible(QString::fromLatin1(name)));
}

void TForm_Background::ReleasePictures()
{
    WorkImage = QImage();
    m_previewPhoto = QImage();
    m_previewPicture = QImage();
    SpineOverlay = QImage();
    SpinePercent = 0;
    m_materials.clear();
}

void TForm_Background::LoadSpineOverlay()
{
    SpineOverlay = QImage();
    SpinePercent = 0;
    const render::TGenArkusz &gen = m_host.genArkusz();
    const render::TArkusz *g = gen.Current();
    if (!g || g->Spine == 0 || g->Width <= 0)
        return;
    if (doc::ParamsText(m_host.sheetParams()).value(QStringLiteral("SZYK")) != u"CC")
        return;
    const QString file = gen.CurrentIsCover() ? QStringLiteral("SpineNormal.png") : QStringLiteral("Indentation.png");
    try {
        if (auto p = imaging::loadImageFileIfExists(m_host.imagesDir() + file))
            SpineOverlay = *p;
    } catch (const Exception &e) {
        doc::LogError(tag("LSO", 1), e.message());
    }
    SpinePercent = int(qint64(g->Spine) * 100 / g->Width);
}

void TForm_Background::LoadHalfIntoEditor()
{
    m_loading = true;
    const doc::ParamsText params(m_host.sheetParams());
    m_model.Load(params, EditedHalf,
                 m_host.albumParam(QStringLiteral("okladka"), QStringLiteral("skoranazwa"), QString()));
    m_pages->setTabVisible(0, m_model.colorPageVisible());
    m_pages->setTabVisible(1, m_model.photoPageVisible());
    m_pages->setTabVisible(2, m_model.materialPageVisible());
    const QString kind = m_model.s.EditedKind;
    if (kind == u"FOTKA") {
        LoadPhotoPage();
        LoadColorPage();
        m_pages->setCurrentWidget(tsFotka);
    } else if (kind == u"KOLOR") {
        LoadColorPage();
        m_pages->setCurrentWidget(tsKolor);
    } else if (kind.contains(QStringLiteral("SKORA"))) {
        LoadMaterialPage();
        m_pages->setCurrentWidget(tsSkora);
    } else if (kind == u"OPouchFOTO") {
        m_host.backgrounds().setPouchWindow(doc::TextToRect(params.value(QStringLiteral("OPOkno") + n())));
        LoadPhotoPage();
        m_pages->setCurrentWidget(tsFotka);
    }
    m_pages->setVisible(m_model.firstPage() != BackgroundPage::None);
    m_loading = false;
}

void TForm_Background::PlacePreviewControl(int w, int h, QRect &bounds)
{
    const float ratio = w + h > 0 ? float(w) / float(w + h) : 0.5f;
    bounds = doc::FitControlInParent(m_panel->size(), ratio, 8);
    if (bounds.width() < 1 || bounds.height() < 1)
        bounds.setSize(bounds.size().expandedTo(QSize(1, 1)));
    Image1->setGeometry(bounds);
    Shape1->setGeometry(bounds.adjusted(-2, -2, 2, 2));
}

void TForm_Background::LoadColorPage()
{
    const render::TArkusz *g = m_host.genArkusz().Current();
    const int w = g ? (m_model.s.EditedHalf == 0 ? g->Width : g->Width / 2) : 1;
    PlacePreviewControl(w, g ? g->Height : 1, m_colorBounds);
    cbxColor->setChecked(!m_model.s.Gradient);
    cbxGradient->setChecked(m_model.s.Gradient);
    AdvTrackBar1->setValue(m_model.s.Angle);
    m_angleValue->setText(QString::number(m_model.s.Angle));
    RepaintSwatches();
}

void TForm_Background::LoadPhotoPage()
{
    BackgroundEditorState &s = m_model.s;
    QImage view = decodeColumn(m_host.sheetPicture(QStringLiteral("VIEWBIN") + n()), QStringLiteral("VIEWBIN") + n(),
                               tag("LPP", 1));
    const doc::Rect content = m_host.backgrounds().BackgroundContentRect(s.PictureWidth, s.PictureHeight, s.EditedHalf);
    PlacePreviewControl(content.Width, content.Height, m_photoBounds);
    m_previewPhoto = contentPreview(view, content, previewSize(), 0.3);
    m_model.SetPhotoPreview(content, previewSize());
}

void TForm_Background::LoadMaterialPage()
{
    m_previewPhoto = decodeColumn(m_host.sheetPicture(QStringLiteral("VIEWBIN1")), QStringLiteral("VIEWBIN1"),
                                  tag("LMP", 1));
    FillMaterialSelector();
    const render::TArkusz *g = m_host.genArkusz().Current();
    const int w = g ? (m_model.s.EditedHalf == 0 ? g->Width : g->Width / 2) : 1;
    PlacePreviewControl(w, g ? g->Height : 1, m_materialBounds);
}

void TForm_Background::FillMaterialSelector()
{
    AdvOfficeToolSelector1->clear();
    AdvOfficeToolSelector1->setCurrentIndex(-1);
    m_materials = m_host.productMaterials();
    for (const wizard::CoverMaterial &m : std::as_const(m_materials)) {
        QImage icon = imaging::newBitmap(kMaterialIcon.width(), kMaterialIcon.height(), 0);
        const QImage picture = decodeColumn(m.Picture, QStringLiteral("FOTO"), tag("FMS", 1));
        if (!picture.isNull()) {
            QPainter painter(&icon);
            imaging::drawImageSmooth(painter, QRectF(icon.rect()), picture);
        }
        AdvOfficeToolSelector1->addItem(QIcon(QPixmap::fromImage(icon)), m.Name, m.Id);
        if (m.Id == m_model.s.MaterialId)
            AdvOfficeToolSelector1->setCurrentIndex(AdvOfficeToolSelector1->count() - 1);
    }
}

void TForm_Background::PageChanged(int index)
{
    if (m_loading)
        return;
    QWidget *page = m_pages->widget(index);
    if (page == tsKolor)
        m_model.SelectPage(BackgroundPage::Color);
    else if (page == tsFotka)
        m_model.SelectPage(BackgroundPage::Photo);
    else
        m_model.SelectPage(BackgroundPage::Material);
    ShowPageLayout();
    DrawEditorPreview();
}

void TForm_Background::ShowPageLayout()
{
    const BackgroundPage page = m_model.currentPage();
    const bool photo = page == BackgroundPage::Photo;
    if (page == BackgroundPage::Color) {
        Image1->setGeometry(m_colorBounds);
    } else if (photo) {
        Image1->setGeometry(m_photoBounds);
    } else if (page == BackgroundPage::Material) {
        Image1->setGeometry(m_materialBounds);
    }
    Shape1->setGeometry(Image1->geometry().adjusted(-2, -2, 2, 2));
    for (QLabel *h : m_handles) {
        h->setVisible(photo);
        h->raise();
    }
    if (!photo)
        Image1->unsetCursor();
}

void TForm_Background::DrawEditorPreview()
{
    const QSize size = previewSize();
    QImage out = imaging::newBitmap(std::max(1, size.width()), std::max(1, size.height()), 0xFFFFFFFF);
    switch (m_model.currentPage()) {
    case BackgroundPage::Color:
        DrawColorPreview(out);
        break;
    case BackgroundPage::Photo:
        DrawPhotoPreview(out);
        break;
    case BackgroundPage::Material:
        DrawMaterialPreview(out);
        break;
    case BackgroundPage::None:
        break;
    }
    m_previewPicture = out;
    Image1->setPixmap(QPixmap::fromImage(out));
    if (m_model.currentPage() == BackgroundPage::Photo)
        PlaceCropHandles();
}

void TForm_Background::DrawStrip(QPainter &painter, const QRect &within)
{
    m_stripRect = QRect();
    if (SpineOverlay.isNull() || SpinePercent <= 0)
        return;
    const int w = within.width() * SpinePercent / 100;
    m_stripRect = QRect(within.x() + (within.width() - w) / 2, within.y(), w, within.height());
    imaging::drawImageSmooth(painter, QRectF(m_stripRect), SpineOverlay);
}

void TForm_Background::DrawColorPreview(QImage &out)
{
    const BackgroundEditorState &s = m_model.s;
    // The part of the gradient the printed page shows.
    const QRectF rect =
        render::GradientRect(m_host.backgrounds().Target(), s.EditedHalf, render::rmTexture, out.width(), out.height());
    QPainter painter(&out);
    if (cbxGradient->isChecked())
        painter.fillRect(rect, imaging::linearGradientBrush(rect, s.ColorA, s.ColorB, float(AdvTrackBar1->value())));
    else
        painter.fillRect(rect, QColor::fromRgba(s.ColorA));
    DrawStrip(painter, out.rect());
}

void TForm_Background::DrawPhotoPreview(QImage &out)
{
    const QRect c = crop::WholePixels(m_model.s.PreviewCrop);
    QPainter painter(&out);
    if (!m_previewPhoto.isNull())
        painter.drawImage(0, 0, m_previewPhoto);
    QRegion outside = QRegion(out.rect()).subtracted(QRegion(c));
    painter.save();
    painter.setClipRegion(outside);
    painter.fillRect(out.rect(), QColor(255, 255, 255, 128));
    render::DrawAbsentPageStripes(painter, out.width(), out.height(), 16);
    painter.restore();
    painter.setPen(QPen(QColor(0, 0, 0, 64), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(c);
    DrawStrip(painter, c);
}

void TForm_Background::DrawMaterialPreview(QImage &out)
{
    const BackgroundEditorState &s = m_model.s;
    doc::ParamsText params;
    params.setValue(QStringLiteral("SZYK"), QStringLiteral("CC"));
    params.setValue(QStringLiteral("Typ1"), QStringLiteral("SKORA"));
    params.setValue(QStringLiteral("SkoraID"), QString::number(s.MaterialId));
    params.setValue(QStringLiteral("SkoraUklad"), s.MaterialLayout);
    NoPictures row;
    const QImage material =
        m_host.backgrounds().RenderMaterialBackground(params, 0, render::rmTexture, row, &m_previewPhoto);
    QPainter painter(&out);
    if (!material.isNull())
        imaging::drawImageSmooth(painter, QRectF(out.rect()), material);
    DrawStrip(painter, out.rect());
}

void TForm_Background::PlaceCropHandles()
{
    const doc::RectF &c = m_model.s.PreviewCrop;
    const QPoint origin = Image1->pos();
    for (int i = 1; i <= 4; ++i) {
        const doc::PointF p = crop::Corner(c, i);
        m_handles[i - 1]->move(origin.x() - kHandleSize / 2 + int(p.X), origin.y() - kHandleSize / 2 + int(p.Y));
    }
}

void TForm_Background::RepaintSwatches()
{
    m_color1->setIcon(QIcon(QPixmap::fromImage(doc::ColorSwatchPicture(m_model.s.ColorA, true))));
    m_color2->setIcon(QIcon(QPixmap::fromImage(doc::ColorSwatchPicture(m_model.s.ColorB, cbxGradient->isChecked()))));
}

void TForm_Background::UpdateControlStates()
{
    const bool gradient = cbxGradient->isChecked();
    if (QAction *a = action(QStringLiteral("aColor2")))
        a->setEnabled(gradient);
    AdvTrackBar1->setEnabled(gradient);
    m_angleLabel->setEnabled(gradient);
    m_angleValue->setEnabled(gradient);
    RepaintSwatches();
    const QString &path = m_model.s.PhotoPath;
    if (QAction *a = action(QStringLiteral("aReloadFromFile")))
        a->setEnabled(!path.isEmpty() && QFileInfo(path).isFile());
}

void TForm_Background::OpenColorPicker(QToolButton *button, doc::ARGB color, const QString &key)
{
    // Just below the button.
    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
    Form_Color().ShowColorPicker(
        anchor, color, false, this,
        [this](const QVariant &, doc::ARGB chosen, const QString &k) { colorChosen(k, chosen); }, QVariant(), key);
}

void TForm_Background::aColor1Execute()
{
    OpenColorPicker(m_color1, m_model.s.ColorA, QStringLiteral("kolorA"));
}

void TForm_Background::aColor2Execute()
{
    OpenColorPicker(m_color2, m_model.s.ColorB, QStringLiteral("kolorB"));
}

void TForm_Background::colorChosen(const QString &key, doc::ARGB color)
{
    color |= 0xFF000000u;
    if (key == u"kolorA")
        m_model.s.ColorA = color;
    else if (key == u"kolorB")
        m_model.s.ColorB = color;
    else
        return;
    RepaintSwatches();
    DrawEditorPreview();
    m_model.s.Modified = true;
}

bool TForm_Background::EnsureWorkImage()
{
    if (!WorkImage.isNull())
        return true;
    const QString column = QStringLiteral("FULLBIN") + n();
    WorkImage = decodeColumn(m_host.sheetPicture(column), column, tag("EWI", 1));
    if (WorkImage.isNull()) {
        doc::LogError(tag("EWI", 2), QStringLiteral("The background photo of the sheet cannot be read"));
        return false;
    }
    WorkImage = WorkImage.convertToFormat(QImage::Format_ARGB32);
    return true;
}

void TForm_Background::RefreshPhotoPreview()
{
    const QImage view = doc::ScaleImage(WorkImage, 0.3f);
    m_previewPhoto = contentPreview(view, m_model.s.ContentRect, previewSize(), 0.3);
}

void TForm_Background::AfterPhotoTool()
{
    RefreshPhotoPreview();
    DrawEditorPreview();
    m_model.s.Modified = true;
    UpdateControlStates();
}

void TForm_Background::aColorFilterExecute()
{
    WaitCursor wait;
    if (!EnsureWorkImage())
        return;
    wait.restore();
    if (Form_ColorFilter().FilterPicture(WorkImage))
        AfterPhotoTool();
}

void TForm_Background::aEffectsExecute()
{
    WaitCursor wait;
    if (!EnsureWorkImage())
        return;
    wait.restore();
    if (Form_Effects().ApplyEffectTo(WorkImage))
        AfterPhotoTool();
}

void TForm_Background::aRedEyeCorrectionExecute()
{
    WaitCursor wait;
    if (!EnsureWorkImage())
        return;
    wait.restore();
    QImage copy = WorkImage.convertToFormat(QImage::Format_ARGB32);
    if (Form_RedEyeCorrection().CorrectPicture(copy, m_model.s.PhotoPath)) {
        WorkImage = copy.convertToFormat(QImage::Format_ARGB32);
        AfterPhotoTool();
    }
}

void TForm_Background::aReloadFromFileExecute()
{
    const QString &path = m_model.s.PhotoPath;
    if (path.isEmpty())
        return;
    QImage loaded;
    {
        WaitCursor wait;
        try {
            // Only through the checked loader: the path comes from the album.
            loaded = imaging::loadImageFile(path);
        } catch (const Exception &e) {
            doc::LogError(tag("RFF", 1), e.message());
            wait.restore();
            m_host.showMessage(windowTitle(), e.message());
            return;
        }
    }
    // The stored crop is in pixels of the picture as it was; another size would put it elsewhere.
    if (loaded.width() != m_model.s.PictureWidth || loaded.height() != m_model.s.PictureHeight) {
        const QString text = tr("The file no longer holds a picture of the size of the background photo (%1 x %2); "
                                "it was not reloaded.")
                                 .arg(m_model.s.PictureWidth)
                                 .arg(m_model.s.PictureHeight);
        doc::LogError(tag("RFF", 2), QStringLiteral("%1: %2 x %3 instead of %4 x %5")
                                         .arg(path)
                                         .arg(loaded.width())
                                         .arg(loaded.height())
                                         .arg(m_model.s.PictureWidth)
                                         .arg(m_model.s.PictureHeight));
        m_host.showMessage(windowTitle(), text);
        return;
    }
    WorkImage = loaded.convertToFormat(QImage::Format_ARGB32);
    AfterPhotoTool();
}

void TForm_Background::AdvOfficeToolSelector1Select(int index)
{
    if (index < 0 || index >= m_materials.size())
        return;
    const wizard::CoverMaterial &m = m_materials[index];
    AdvOfficeToolSelector1->setCurrentIndex(index);
    m_model.s.MaterialId = m.Id;
    m_model.s.MaterialLayout = m.Layout;
    m_model.s.MaterialName = m.Name;
    WorkImage = decodeColumn(m.Picture, QStringLiteral("FOTO"), tag("ATS", 1));
    m_previewPhoto = WorkImage.isNull() ? QImage() : doc::ScaleImage(WorkImage, 0.3f);
    m_model.s.Modified = true;
    DrawEditorPreview();
}

void TForm_Background::SaveBackgroundEdits()
{
    m_host.CommitAlbum();
    const doc::ParamsText lines = m_model.SaveLines(doc::ParamsText(m_host.sheetParams()));
    const BackgroundEditorState &s = m_model.s;
    if (s.EditedKind.contains(QStringLiteral("SKORA"))) {
        m_host.setAlbumParam(QStringLiteral("okladka"), QStringLiteral("skoraid"), QString::number(s.MaterialId));
        m_host.setAlbumParam(QStringLiteral("okladka"), QStringLiteral("skoranazwa"), s.MaterialName);
    }
    m_host.SetSheetBackground(s.EditedKind, s.PhotoPath, s.EditedHalf, lines, WorkImage.isNull() ? nullptr : &WorkImage);
    m_host.UpdateActions();
}

void TForm_Background::aOKExecute()
{
    // A slider move still waiting for its timer is in the model already.
    timerPokazPodglad.stop();
    if (m_model.s.Modified) {
        try {
            SaveBackgroundEdits();
        } catch (const Exception &e) {
            doc::LogError(tag("OK", 1), e.message());
            m_host.showMessage(windowTitle(), e.message());
            return;
        }
    }
    m_model.s.Modified = false;
    done(QDialog::Accepted);
}

void TForm_Background::reject()
{
    // Esc and Cancel leave without a question.
    timerPokazPodglad.stop();
    m_model.s.Modified = false;
    done(QDialog::Rejected);
}

void TForm_Background::closeEvent(QCloseEvent *event)
{
    if (!m_model.s.Modified) {
        event->accept();
        done(QDialog::Rejected);
        return;
    }
    switch (m_host.askYesNoCancel(m_host.text(3000, QStringLiteral("Background")),
                                  m_host.text(3001, QStringLiteral("The background has been changed. Do you want to save the changes?")))) {
    case BackgroundEditorHost::Answer::Yes:
        event->ignore();
        aOKExecute();
        break;
    case BackgroundEditorHost::Answer::No:
        event->accept();
        reject();
        break;
    case BackgroundEditorHost::Answer::Cancel:
        event->ignore();
        break;
    }
}

bool TForm_Background::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1)
        return previewEvent(event);
    for (QLabel *h : m_handles)
        if (watched == h)
            return handleEvent(h, event);
    return QDialog::eventFilter(watched, event);
}

bool TForm_Background::previewEvent(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *me = static_cast<QMouseEvent *>(event);
    const QPointF pos = me->position();
    const BackgroundPage page = m_model.currentPage();
    BackgroundEditorState &s = m_model.s;
    if (type == QEvent::MouseButtonPress) {
        m_cropOffset = QPoint(int(pos.x() - s.PreviewCrop.X), int(pos.y() - s.PreviewCrop.Y));
        if (me->button() == Qt::LeftButton && page == BackgroundPage::Color && cbxGradient->isChecked())
            m_gradientDrag = true;
        return true;
    }
    if (type == QEvent::MouseButtonRelease) {
        m_gradientDrag = false;
        return true;
    }
    const bool left = me->buttons() & Qt::LeftButton;
    if (m_gradientDrag && left) {
        AdvTrackBar1->setValue(crop::GradientAngleAt(int(pos.x()), int(pos.y()), previewSize().width(),
                                                     previewSize().height()));
        return true;
    }
    if (page != BackgroundPage::Photo)
        return true;
    if (!left) {
        if (crop::Contains(s.PreviewCrop, float(pos.x()), float(pos.y())))
            Image1->setCursor(Qt::SizeAllCursor);
        else
            Image1->unsetCursor();
    } else if (Image1->cursor().shape() == Qt::SizeAllCursor && Image1->testAttribute(Qt::WA_SetCursor)) {
        m_model.MoveCrop({float(pos.x()), float(pos.y())}, {float(m_cropOffset.x()), float(m_cropOffset.y())},
                         previewSize());
        DrawEditorPreview();
    }
    return true;
}

bool TForm_Background::handleEvent(QLabel *handle, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove)
        return false;
    auto *me = static_cast<QMouseEvent *>(event);
    const QPoint pos = me->position().toPoint();
    if (type == QEvent::MouseButtonPress) {
        m_handleOffset = pos;
        return true;
    }
    if (!(me->buttons() & Qt::LeftButton))
        return true;
    const int number = handle->objectName().right(2).toInt();
    // Where the handle's centre follows the pointer, in the preview's coordinates.
    const QPoint centre = handle->pos() + pos + QPoint(kHandleSize / 2, kHandleSize / 2) - m_handleOffset - Image1->pos();
    m_model.ResizeCrop(number, {float(centre.x()), float(centre.y())}, previewSize());
    DrawEditorPreview();
    return true;
}

} // namespace zv::ed
