/*
 * Edits a standard frame for the selected photo. The controls and opened files change the working
 * copy m_working, and applyFrame writes it into the object's PARAMS and rebuilds the preview.
 * Clicks, colours and files are applied at once, while the two sliders go through the debounce
 * timer. loadObject remembers the two PARAMS strings it found, so that restoreObject can write
 * them back.
 */
#include "editors/form_photo_frame.h"

#include "document/log.h"
#include "document/obj.h"
#include "document/shadow_frame.h"
#include "platform/core/error.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv::ed {

namespace {
// Keys into the object's PARAMS: the first holds the formatted standard frame, the second the
// mask, which is emptied whenever a frame is applied.
const QString kRamka = QStringLiteral("Ramka");
const QString kMaska = QStringLiteral("Maska");

QStringList frameFilters()
{
    return {QStringLiteral("Ramki standardowe (*.frame)"), QStringLiteral("Wszystkie pliki (*)")};
}
} // namespace

TForm_PhotoFrame::TForm_PhotoFrame(ObjectDialogHost &host, QWidget *parent) : ObjectDialog(host, 10, parent)
{
    setObjectName(QStringLiteral("Form_PhotoFrame"));
    setWindowTitle(host.text(12000, QStringLiteral("Photo frame")));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    m_rect = new QRadioButton(tr("Rectangle"), this);
    m_rect->setObjectName(QStringLiteral("rbRectangle"));
    m_ellipse = new QRadioButton(tr("Ellipse"), this);
    m_ellipse->setObjectName(QStringLiteral("rbEllipse"));
    m_shapes = new QButtonGroup(this);
    m_shapes->addButton(m_rect);
    m_shapes->addButton(m_ellipse);
    grid->addWidget(m_rect, 0, 0);
    grid->addWidget(m_ellipse, 0, 1);
    m_color1 = NewColorButton(this, QStringLiteral("AdvGlowButton1"));
    m_color2 = NewColorButton(this, QStringLiteral("AdvGlowButton2"));
    grid->addWidget(m_color1, 0, 2);
    m_widthCaption = new QLabel(tr("Width:"), this);
    m_width = new QSlider(Qt::Horizontal, this);
    m_width->setObjectName(QStringLiteral("AdvTrackBar1"));
    m_width->setRange(0, kFrameWidthMax);
    m_widthLabel = new QLabel(this);
    m_widthLabel->setObjectName(QStringLiteral("Label2"));
    grid->addWidget(m_widthCaption, 1, 0);
    grid->addWidget(m_width, 1, 1);
    grid->addWidget(m_widthLabel, 1, 2);
    m_gradient = new QCheckBox(tr("Two colors (gradient)"), this);
    m_gradient->setObjectName(QStringLiteral("cbxGradient"));
    grid->addWidget(m_gradient, 2, 0, 1, 2);
    grid->addWidget(m_color2, 2, 2);
    m_angleCaption = new QLabel(tr("Angle:"), this);
    m_angle = new QSlider(Qt::Horizontal, this);
    m_angle->setObjectName(QStringLiteral("AdvTrackBar2"));
    m_angle->setRange(0, kFrameAngleMax);
    m_angleLabel = new QLabel(this);
    m_angleLabel->setObjectName(QStringLiteral("Label4"));
    grid->addWidget(m_angleCaption, 3, 0);
    grid->addWidget(m_angle, 3, 1);
    grid->addWidget(m_angleLabel, 3, 2);
    layout->addLayout(grid);

    const FileRow row = addFileRow(
        layout, [this] { aOpenExecute(); }, [this] { aSaveExecute(); }, [this] { aDeleteExecute(); });
    // Kept because updateControls disables saving and OK together with the shape controls.
    m_save = row.save;
    m_ok = row.ok;

    // buttonClicked does not fire for setChecked, so loadState can set the two buttons without
    // applying a frame to the object.
    connect(m_shapes, &QButtonGroup::buttonClicked, this, [this](QAbstractButton *b) {
        if (!m_obj)
            return;
        m_working.Shape = b == m_rect ? QStringLiteral("Rectangle") : QStringLiteral("Ellipse");
        setChanged(true);
        applyFrame();
        updateControls();
    });
    connect(m_gradient, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_obj)
            return;
        m_working.Gradient = on;
        setChanged(true);
        applyFrame();
        updateControls();
    });
    // A drag sends many values, so each one is only noted in m_working and the object is left to
    // the timer and applyPending.
    connect(m_width, &QSlider::valueChanged, this, [this](int v) {
        m_widthLabel->setText(QString::number(v));
        if (!m_obj)
            return;
        m_working.Width = v;
        restartTimer();
    });
    connect(m_angle, &QSlider::valueChanged, this, [this](int v) {
        m_angleLabel->setText(QString::number(v));
        if (!m_obj)
            return;
        m_working.GradAngle = v;
        restartTimer();
    });
    connect(m_color1, &QToolButton::clicked, this, [this] {
        PickColor(m_color1, m_working.ColorA, QStringLiteral("kolorA"),
                  [this](doc::ARGB c, const QString &k) { colorPicked(c, k); });
    });
    connect(m_color2, &QToolButton::clicked, this, [this] {
        PickColor(m_color2, m_working.ColorB, QStringLiteral("kolorB"),
                  [this](doc::ARGB c, const QString &k) { colorPicked(c, k); });
    });
}

void TForm_PhotoFrame::loadState()
{
    m_host.locateObject(*m_obj);
    const FrameControlState s = FrameControls(m_working);
    // While loading, the slider handlers must not write m_working or start the timer. The labels
    // are set by hand at the end for the same reason.
    const QSignalBlocker b1(m_width), b2(m_angle);
    // Neither shape checked for a picture frame or no frame.
    m_shapes->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, so both can be cleared only while
    // exclusivity is off.
    m_rect->setChecked(s.Rectangle);
    m_ellipse->setChecked(s.Ellipse);
    m_shapes->setExclusive(true);
    m_gradient->setChecked(m_working.Gradient);
    SetSwatch(m_color1, m_working.ColorA, true);
    SetSwatch(m_color2, m_working.ColorB, m_working.Gradient);
    // The bars clamp, and what they hold is the frame's value from now on.
    const doc::TStdFrame clamped = ClampFrame(m_working);
    m_working.Width = clamped.Width;
    m_working.GradAngle = clamped.GradAngle;
    m_width->setValue(m_working.Width);
    m_angle->setValue(m_working.GradAngle);
    m_widthLabel->setText(QString::number(m_width->value()));
    m_angleLabel->setText(QString::number(m_angle->value()));
}

void TForm_PhotoFrame::updateControls()
{
    const FrameControlState s = FrameControls(m_working);
    for (QWidget *w : {static_cast<QWidget *>(m_color1), static_cast<QWidget *>(m_width),
                       static_cast<QWidget *>(m_widthLabel), static_cast<QWidget *>(m_widthCaption),
                       static_cast<QWidget *>(m_gradient), static_cast<QWidget *>(m_save),
                       static_cast<QWidget *>(m_ok)})
        w->setEnabled(s.ShapeControls);
    for (QWidget *w : {static_cast<QWidget *>(m_angle), static_cast<QWidget *>(m_angleLabel),
                       static_cast<QWidget *>(m_angleCaption)})
        w->setEnabled(s.GradientControls);
    // This has the last word on the second swatch: loadState, which goes by the Gradient flag
    // alone, is followed by this method in both of its callers.
    SetSwatch(m_color2, m_working.ColorB, s.GradientControls);
}

void TForm_PhotoFrame::loadObject()
{
    m_images.reset();
    // The host's folder is only a starting point; once m_folder holds a path, later loads keep it.
    if (m_folder.isEmpty())
        m_folder = m_host.framesFolder();
    m_working = doc::ReadObjectFrame(*m_obj);
    // This may clamp the width and angle in m_working, but the object's own PARAMS stay as they
    // were until the first applyFrame.
    loadState();
    m_rememberedMask = m_obj->PARAMS.value(kMaska);
    m_rememberedFrame = m_obj->PARAMS.value(kRamka);
    debounceTimer().stop();
    setChanged(false);
    updateControls();
}

void TForm_PhotoFrame::applyPending()
{
    debounceTimer().stop();
    setChanged(true);
    applyFrame();
}

void TForm_PhotoFrame::applyFrame()
{
    // A standard frame replaces any mask.
    m_obj->PARAMS.setValue(kRamka, doc::FormatFrameParams(m_working));
    m_obj->PARAMS.setValue(kMaska, QString());
    rebuildPreview();
}

void TForm_PhotoFrame::rebuildPreview()
{
    m_images.rebuild(m_host, *m_obj);
}

// Does nothing without a loaded object. Any key other than "kolorA" sets the second colour, whose
// swatch is shown active only while the gradient is on.
void TForm_PhotoFrame::colorPicked(doc::ARGB color, const QString &key)
{
    if (!m_obj)
        return;
    if (key == u"kolorA") {
        m_working.ColorA = color;
        SetSwatch(m_color1, color, true);
    } else {
        m_working.ColorB = color;
        SetSwatch(m_color2, color, m_working.Gradient);
    }
    setChanged(true);
    applyFrame();
}

void TForm_PhotoFrame::aOpenExecute()
{
    const QString file = askOpenFile(m_folder, frameFilters());
    if (file.isEmpty())
        return;
    // If reading throws, the assignment never happens: the error is logged, and m_working and the
    // object keep the frame they had.
    try {
        m_working = doc::ReadFrameFile(file);
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UPF.OP.1"), e.message(), true);
        return;
    }
    // Clamped before applyFrame, so that PARAMS receive the same width and angle that loadState
    // then shows on the sliders.
    m_working = ClampFrame(m_working);
    setChanged(true);
    applyFrame();
    loadState();
    updateControls();
}

void TForm_PhotoFrame::aSaveExecute()
{
    // An empty name saves nothing. The lines come from m_working, so a slider move still waiting
    // for the timer is saved too.
    const QString file = askSaveFile(m_folder, frameFilters(), QStringLiteral(".frame"));
    if (!file.isEmpty())
        SaveLinesOrLog(FrameFileLines(m_working), file, QStringLiteral("UPF.SV.1"));
}

void TForm_PhotoFrame::aDeleteExecute()
{
    if (!m_obj)
        return;
    // A slider change still waiting would otherwise reach applyPending and write the frame back
    // after it was deleted.
    debounceTimer().stop();
    doc::ClearNoShadow(*m_obj);
    m_obj->PARAMS.setValue(kMaska, QString());
    m_obj->PARAMS.setValue(kRamka, QString());
    rebuildPreview();
    // The preview without frame and mask is stored right here, and the dialog then closes through
    // closeStored although its result is Rejected.
    m_images.store(m_host, *m_obj);
    closeStored(QDialog::Rejected);
}

void TForm_PhotoFrame::storeObject()
{
    doc::ClearNoShadow(*m_obj);
    m_images.store(m_host, *m_obj);
}

// Writes both remembered strings before the rebuild, so the preview is made from the old frame and
// mask together, never from a mixed pair.
void TForm_PhotoFrame::restoreObject()
{
    m_obj->PARAMS.setValue(kMaska, m_rememberedMask);
    m_obj->PARAMS.setValue(kRamka, m_rememberedFrame);
    rebuildPreview();
}

void TForm_PhotoFrame::releaseState()
{
    m_images.reset();
}

} // namespace zv::ed
