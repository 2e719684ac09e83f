/*
 * Runs a modal dialog that edits one object and either stores or undoes the changes at the end.
 * Execute() sets the object, lets the derived dialog load it and blocks until the dialog closes;
 * done() then calls the store or restore hook and always releases the working state if an object
 * is set. Between the two, restartTimer() delays the costly update until the input pauses. The
 * object pointer is set only during Execute(), so late events can test it. The remaining functions
 * supply the shared file buttons, preview images and colour buttons.
 */
#include "editors/object_dialog.h"

#include "document/ini_strings.h"
#include "document/log.h"
#include "document/shadow_frame.h"
#include "document/swatch.h"
#include "editors/form_color.h"
#include "platform/core/error.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <QPixmap>
#include <QToolButton>

namespace zv::ed {

ObjectDialog::ObjectDialog(ObjectDialogHost &host, int debounceMs, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_host(host)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(debounceMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // A timeout outside Execute() has no object to work on and is ignored.
        if (m_obj)
            applyPending();
    });
}

ObjectDialog::FileRow ObjectDialog::addFileRow(QBoxLayout *layout, std::function<void()> open,
                                              std::function<void()> save, std::function<void()> remove)
{
    FileRow row;
    auto *files = new QHBoxLayout;
    const struct {
        const char *name;
        const char *caption;
        std::function<void()> slot;
    } actions[] = {{"aOpen", "Open", std::move(open)},
                   {"aSave", "Save", std::move(save)},
                   {"aDelete", "Delete", std::move(remove)}};
    for (const auto &a : actions) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(a.name));
        b->setText(tr(a.caption));
        // The button's connection keeps its own copy of the action, as the local table is gone
        // once this method returns.
        connect(b, &QToolButton::clicked, this, [slot = a.slot] { slot(); });
        files->addWidget(b);
        if (QLatin1String(a.name) == QLatin1String("aSave"))
            row.save = b;
    }
    files->addStretch();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    row.ok = buttons->button(QDialogButtonBox::Ok);
    files->addWidget(buttons);
    layout->addLayout(files);
    // OK and Cancel both end in done(), where the object is stored or restored.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return row;
}

QString ObjectDialog::askOpenFile(QString &folder, const QStringList &filters)
{
    const QString file = m_host.openFile(windowTitle(), folder, filters);
    // The object is tested after the file dialog returns, since this dialog may have been closed
    // meanwhile. On an empty result the folder stays as it was.
    if (file.isEmpty() || !m_obj)
        return {};
    folder = QFileInfo(file).absolutePath() + u'/';
    return file;
}

QString ObjectDialog::askSaveFile(QString &folder, const QStringList &filters, const QString &suffix)
{
    QString file = m_host.saveFile(windowTitle(), folder, filters);
    if (file.isEmpty())
        return {};
    // The suffix must bring its own dot: "glow" with ".shadow" becomes "glow.shadow", while
    // "glow.txt" is left alone.
    if (QFileInfo(file).suffix().isEmpty())
        file += suffix;
    folder = QFileInfo(file).absolutePath() + u'/';
    return file;
}

// The shadow is made from the texture, so the texture comes first. Without a texture or a shadow
// texture, the old shadow is dropped rather than shown with the new picture. The host gets null
// for whatever is absent.
void ObjectPreview::rebuild(ObjectDialogHost &host, doc::TObj &obj)
{
    texture = host.renderObjectBitmap(obj);
    if (texture && host.hasShadowTexture(obj))
        shadow = doc::RenderObjectShadow(*texture, obj);
    else
        shadow.reset();
    host.previewObject(obj, texture ? &*texture : nullptr, shadow ? &*shadow : nullptr);
}

// Hands over the images of the last rebuild() without rendering again, so that must have run after
// the last change.
void ObjectPreview::store(ObjectDialogHost &host, const doc::TObj &obj) const
{
    host.storeObjectImages(obj, texture ? &*texture : nullptr, shadow ? &*shadow : nullptr);
}

void ObjectPreview::reset()
{
    texture.reset();
    shadow.reset();
}

// A failed save is logged and goes no further, so the caller is not told of it.
void SaveLinesOrLog(const QStringList &lines, const QString &file, const QString &tag)
{
    try {
        doc::TIniStrings ini;
        ini.setLines(lines);
        ini.saveToFile(file);
    } catch (const Exception &e) {
        doc::LogError(tag, e.message(), true);
    }
}

int ObjectDialog::Execute(doc::TObj &obj)
{
    // Set before loadObject(), so that the hook can already use the object.
    m_obj = &obj;
    m_changed = false;
    m_timer.stop();
    loadObject();
    const int result = exec();
    m_obj = nullptr;
    return result;
}

// Each call starts the wait afresh, so a quick run of slider steps leads to one update after the
// last of them.
void ObjectDialog::restartTimer()
{
    m_timer.stop();
    m_timer.start();
}

// An Exception from a hook is logged and the dialog still closes with the given result. Without an
// object, only the base class runs.
void ObjectDialog::done(int result)
{
    if (m_obj) {
        try {
            if (result == QDialog::Accepted) {
                // A move made within the debounce is applied, not lost.
                if (m_timer.isActive()) {
                    m_timer.stop();
                    applyPending();
                }
                storeObject();
                m_changed = false;
            } else {
                // The timer is stopped before the restore; a pending update could otherwise put
                // the cancelled values back.
                m_timer.stop();
                if (m_changed)
                    restoreObject();
                m_changed = false;
            }
        } catch (const Exception &e) {
            doc::LogError(QStringLiteral("UOD.DN.1"), e.message(), true);
        }
        // Covers the path where a hook has thrown or started the timer again; no update may fire
        // after the state is released.
        m_timer.stop();
        releaseState();
    }
    QDialog::done(result);
}

// Closes without the store and restore hooks by calling the base class's done() directly.
void ObjectDialog::closeStored(int result)
{
    m_timer.stop();
    m_changed = false;
    releaseState();
    QDialog::done(result);
}

QToolButton *NewColorButton(QWidget *parent, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIconSize(QSize(16, 16));
    b->setAutoRaise(false);
    return b;
}

void SetSwatch(QToolButton *button, doc::ARGB color, bool enabled)
{
    button->setIcon(QIcon(QPixmap::fromImage(doc::ColorSwatchPicture(color, enabled))));
    button->setEnabled(enabled);
}

// The key is passed through the picker and comes back with the colour, so one handler can tell
// several buttons apart. The anchor is in screen coordinates.
void PickColor(QToolButton *button, doc::ARGB color, const QString &key,
               std::function<void(doc::ARGB color, const QString &key)> picked)
{
    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
    Form_Color().ShowColorPicker(
        anchor, color, true, button->window(),
        [picked = std::move(picked)](const QVariant &, ARGB c, const QString &k) {
            if (picked)
                picked(c, k);
        },
        {}, key);
}

} // namespace zv::ed
