/*
 * Edits the KRYCIE value of the selected object with one slider and shows the result on the
 * canvas. A slider move restarts the base dialog's debounce timer, and applyPending writes the
 * value into the object and rebuilds the preview images. storeObject hands those images over,
 * while restoreObject puts back the value that loadObject remembered.
 */
#include "editors/form_opacity.h"

#include "document/obj.h"
#include "document/shadow_frame.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace zv::ed {

TForm_Opacity::TForm_Opacity(ObjectDialogHost &host, QWidget *parent) : ObjectDialog(host, 100, parent)
{
    setObjectName(QStringLiteral("Form_Opacity"));
    setWindowTitle(host.text(13000, QStringLiteral("Opacity")));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("AdvTrackBar1"));
    m_slider->setRange(0, 100);
    m_slider->setMinimumWidth(220);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label2"));
    m_label->setMinimumWidth(40);
    row->addWidget(m_slider);
    row->addWidget(m_label);
    layout->addLayout(row);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Without a loaded object only the label follows the slider.
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) {
        m_label->setText(QString::number(v));
        if (m_obj)
            restartTimer();
    });
}

void TForm_Opacity::loadObject()
{
    m_images.reset();
    m_host.locateObject(*m_obj);
    // Remembered as found, before any clamping, so restoreObject gives back the exact old value
    // even if the slider cannot show it.
    m_remembered = OpacityParams{m_obj->KRYCIE};
    {
        // Unblocked, setValue would run the handler above and start the timer for an object nobody
        // has changed. The label is therefore set by hand below.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(ClampOpacity(m_remembered).Krycie);
    }
    m_label->setText(QString::number(m_slider->value()));
    debounceTimer().stop();
    setChanged(false);
}

void TForm_Opacity::applyPending()
{
    debounceTimer().stop();
    setChanged(true);
    m_obj->KRYCIE = m_slider->value();
    // The shadow fades with the object; an object without one gets none.
    m_images.rebuild(m_host, *m_obj);
}

void TForm_Opacity::storeObject()
{
    m_images.store(m_host, *m_obj);
}

void TForm_Opacity::restoreObject()
{
    m_obj->KRYCIE = m_remembered.Krycie;
    m_images.rebuild(m_host, *m_obj);
}

void TForm_Opacity::releaseState()
{
    m_images.reset();
}

} // namespace zv::ed
