/*
 * Edits the shadow of one object, its colour, blur and offsets, while showing the result on the
 * object itself. The controls and the small sample panel all feed m_working, from which
 * rebuildPreview writes the object's parameter, renders a texture and hands it to the host. Slider
 * changes wait for the debounce timer, while a picked colour or an opened file renders at once.
 * loadObject has to run first, as it remembers the old parameter and fetches the object's texture,
 * and both are needed to take the preview back.
 */
#include "editors/form_shadow.h"

#include "document/log.h"
#include "document/obj.h"
#include "document/shadow_frame.h"
#include "platform/core/error.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv::ed {

namespace {
// Key of the object parameter that describes the shadow. restoreObject takes an empty value as no
// shadow, while loadState turns it into the default values.
const QString kCien = QStringLiteral("Cien");

QStringList shadowFilters()
{
    return {QStringLiteral("Standardowe cienie (*.shadow)"), QStringLiteral("Wszystkie pliki (*)")};
}

QSlider *newBar(QWidget *parent, const char *name, int min, int max)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(min, max);
    s->setMinimumWidth(180);
    return s;
}

QFrame *newSquare(QWidget *parent, const char *name, const QColor &color)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    // A child widget paints its palette's Window colour only with this set; without it the square
    // would be invisible.
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, color);
    f->setPalette(p);
    f->resize(41, 41);
    return f;
}
} // namespace

TForm_Shadow::TForm_Shadow(ObjectDialogHost &host, QWidget *parent) : ObjectDialog(host, 50, parent)
{
    setObjectName(QStringLiteral("Form_Shadow"));
    setWindowTitle(host.text(14000, QStringLiteral("Shadow")));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    m_color = NewColorButton(this, QStringLiteral("AdvGlowButton1"));
    connect(m_color, &QToolButton::clicked, this, [this] {
        PickColor(m_color, m_working.Color, QString(), [this](doc::ARGB c, const QString &) { colorPicked(c); });
    });
    grid->addWidget(new QLabel(tr("Color:"), this), 0, 0);
    grid->addWidget(m_color, 0, 1);
    m_blur = newBar(this, "AdvTrackBar1", 0, kShadowBlurMax);
    m_dx = newBar(this, "AdvTrackBar2", -kShadowOffsetMax, kShadowOffsetMax);
    m_dy = newBar(this, "AdvTrackBar3", -kShadowOffsetMax, kShadowOffsetMax);
    m_blurLabel = new QLabel(this);
    m_blurLabel->setObjectName(QStringLiteral("Label2"));
    m_dxLabel = new QLabel(this);
    m_dxLabel->setObjectName(QStringLiteral("Label4"));
    m_dyLabel = new QLabel(this);
    m_dyLabel->setObjectName(QStringLiteral("Label6"));
    const struct {
        const char *caption;
        QSlider *bar;
        QLabel *label;
    } rows[] = {{"Blur:", m_blur, m_blurLabel}, {"Offset X:", m_dx, m_dxLabel}, {"Offset Y:", m_dy, m_dyLabel}};
    int r = 1;
    for (const auto &row : rows) {
        grid->addWidget(new QLabel(tr(row.caption), this), r, 0);
        grid->addWidget(row.bar, r, 1);
        grid->addWidget(row.label, r, 2);
        ++r;
    }
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setFixedSize(kShadowPanelSize);
    m_panel->setAutoFillBackground(true);
    QPalette pp = m_panel->palette();
    pp.setColor(QPalette::Window, QColor(192, 192, 192));
    m_panel->setPalette(pp);
    m_shape2 = newSquare(m_panel, "Shape2", QColor(128, 128, 128));
    m_shape1 = newSquare(m_panel, "Shape1", QColor(166, 202, 240));
    m_shape1->move(kShadowObjectPos);
    // The object's square stays on top where it and the shadow's square overlap.
    m_shape1->raise();
    for (QWidget *w : {static_cast<QWidget *>(m_panel), static_cast<QWidget *>(m_shape1), static_cast<QWidget *>(m_shape2)})
        w->installEventFilter(this);
    // Column 3, rows 0 to 3: beside the colour row and the three slider rows.
    grid->addWidget(m_panel, 0, 3, 4, 1);
    layout->addLayout(grid);

    addFileRow(layout, [this] { aOpenExecute(); }, [this] { aSaveExecute(); }, [this] { aDeleteExecute(); });

    connect(m_blur, &QSlider::valueChanged, this, [this] { barsChanged(); });
    connect(m_dx, &QSlider::valueChanged, this, [this] { barsChanged(); });
    connect(m_dy, &QSlider::valueChanged, this, [this] { barsChanged(); });
}

void TForm_Shadow::loadState()
{
    m_host.locateObject(*m_obj);
    m_objectTexture = m_host.storedTexture(*m_obj);
    try {
        m_working = ReadShadowParams(m_obj->PARAMS.value(kCien));
    } catch (const Exception &e) {
        // A Cien naming a ".shadow" file that is gone: the default shadow.
        doc::LogError(QStringLiteral("USH.LS.1"), e.message());
        m_working = ReadShadowParams(QString());
    }
    showWorking();
}

void TForm_Shadow::showWorking()
{
    // With signals on, the first setValue would run barsChanged, which reads all three bars.
    // Loading 5, 10, 20 into bars at 0 would set the blur to 5 and overwrite DX and DY with 0
    // before their bars were set. As barsChanged stays silent, the labels and the square are
    // updated here too.
    const QSignalBlocker b1(m_blur), b2(m_dx), b3(m_dy);
    SetSwatch(m_color, m_working.Color, true);
    m_blur->setValue(m_working.Blur);
    m_dx->setValue(m_working.DX);
    m_dy->setValue(m_working.DY);
    m_blurLabel->setText(QString::number(m_working.Blur));
    m_dxLabel->setText(QString::number(m_working.DX));
    m_dyLabel->setText(QString::number(m_working.DY));
    m_shape2->move(ShadowSquarePos(m_working));
}

void TForm_Shadow::loadObject()
{
    m_preview.reset();
    if (m_folder.isEmpty())
        m_folder = m_host.effectsFolder();
    // Must be taken before rebuildPreview below, which overwrites the parameter even when the user
    // changes nothing.
    m_rememberedCien = m_obj->PARAMS.value(kCien);
    // The working values are clamped into the bars on every load, so the bars and Cien agree.
    loadState();
    rebuildPreview();
    debounceTimer().stop();
    // Until OK the shadow shown is a preview: closing takes it back.
    setChanged(true);
}

// The numbers and the sample square follow the slider at once; only the costly render waits.
// Restarting the timer on each change merges a quick drag into few renders.
void TForm_Shadow::barsChanged()
{
    m_working.Blur = m_blur->value();
    m_working.DX = m_dx->value();
    m_working.DY = m_dy->value();
    m_blurLabel->setText(QString::number(m_working.Blur));
    m_dxLabel->setText(QString::number(m_working.DX));
    m_dyLabel->setText(QString::number(m_working.DY));
    m_shape2->move(ShadowSquarePos(m_working));
    if (m_obj)
        restartTimer();
}

void TForm_Shadow::applyPending()
{
    debounceTimer().stop();
    setChanged(true);
    rebuildPreview();
}

// Renders from the untouched m_objectTexture each time, so repeated changes do not add up. The
// host gets a pointer into m_preview, so the texture is assigned first.
void TForm_Shadow::rebuildPreview()
{
    m_obj->PARAMS.setValue(kCien, doc::FormatShadowParams(ToShadow(m_working)));
    m_preview = doc::RenderShadowTexture(m_objectTexture, ToShadow(m_working));
    m_host.previewObject(*m_obj, nullptr, &*m_preview);
}

void TForm_Shadow::colorPicked(doc::ARGB color)
{
    if (!m_obj)
        return;
    m_working.Color = color;
    SetSwatch(m_color, color, true);
    setChanged(true);
    rebuildPreview();
}

void TForm_Shadow::aOpenExecute()
{
    const QString file = askOpenFile(m_folder, shadowFilters());
    if (file.isEmpty())
        return;
    try {
        // If reading throws, the assignment never happens and the current shadow stays as it was.
        m_working = ReadShadowParams(file);
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("USH.OP.1"), e.message(), true);
        return;
    }
    setChanged(true);
    rebuildPreview();
    // Reads back the parameter that rebuildPreview has just written, which brings the sliders,
    // labels and swatch in line with the file.
    loadState();
}

void TForm_Shadow::aSaveExecute()
{
    const QString file = askSaveFile(m_folder, shadowFilters(), QStringLiteral(".shadow"));
    if (!file.isEmpty())
        SaveLinesOrLog(ShadowFileLines(m_working), file, QStringLiteral("USH.SV.1"));
}

void TForm_Shadow::aDeleteExecute()
{
    if (!m_obj)
        return;
    // A slider change still waiting would otherwise render later and write the shadow back into
    // the parameter.
    debounceTimer().stop();
    m_obj->PARAMS.setValue(kCien, QString());
    m_host.dropShadowTexture(*m_obj);
    m_host.storeObjectImages(*m_obj, nullptr, nullptr);
    closeStored(QDialog::Rejected);
}

// Only the image is left to store, since rebuildPreview wrote the parameter together with it.
void TForm_Shadow::storeObject()
{
    m_host.storeObjectImages(*m_obj, nullptr, m_preview ? &*m_preview : nullptr);
}

// Puts the remembered parameter back and renders its shadow anew, as no old texture was kept. If
// that fails, or there was no shadow, m_preview stays empty and the host gets null.
void TForm_Shadow::restoreObject()
{
    m_obj->PARAMS.setValue(kCien, m_rememberedCien);
    m_preview.reset();
    if (!m_rememberedCien.isEmpty()) {
        try {
            m_preview = doc::RenderShadowTexture(m_objectTexture, doc::ReadShadowSpec(m_rememberedCien));
        } catch (const Exception &e) {
            doc::LogError(QStringLiteral("USH.RS.1"), e.message());
        }
    } else if (m_host.hasShadowTexture(*m_obj)) {
        m_host.dropShadowTexture(*m_obj);
    }
    m_host.previewObject(*m_obj, nullptr, m_preview ? &*m_preview : nullptr);
}

// Runs only after storing or restoring, which still need these images.
void TForm_Shadow::releaseState()
{
    m_objectTexture = QImage();
    m_preview.reset();
}

bool TForm_Shadow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if ((t == QEvent::MouseButtonPress || t == QEvent::MouseMove) && m_obj) {
        auto *me = static_cast<QMouseEvent *>(event);
        const QPoint at = me->position().toPoint();
        // A move event has no button of its own, button() being NoButton, so a drag is recognised
        // by the buttons held down.
        const bool left = t == QEvent::MouseButtonPress ? me->button() == Qt::LeftButton
                                                         : bool(me->buttons() & Qt::LeftButton);
        if (watched == m_shape2) {
            if (t == QEvent::MouseButtonPress) {
                m_dragStart = at;
            } else if (left) {
                // Positions are relative to the square, which itself moves with the offsets.
                // Pressed at (20, 20) and moved to (23, 20), the step is (3, 0); once the square
                // has followed by 3 pixels, the cursor is at (20, 20) again. Hence m_dragStart
                // stays fixed during the drag.
                const QPoint o = OffsetsAfterDrag({m_dx->value(), m_dy->value()}, at - m_dragStart);
                m_dx->setValue(o.x());
                m_dy->setValue(o.y());
            }
            // Left unhandled, the event would pass on to m_panel, whose branch below would make
            // the offsets jump to the cursor.
            return true;
        }
        if (left && (watched == m_panel || watched == m_shape1)) {
            // The point is in the watched widget's own coordinates, so that widget's size goes
            // with it.
            const QPoint o = OffsetsFromPoint(at, static_cast<QWidget *>(watched)->size());
            m_dx->setValue(o.x());
            m_dy->setValue(o.y());
            return true;
        }
    }
    return ObjectDialog::eventFilter(watched, event);
}

} // namespace zv::ed
