#pragma once

// The pattern every object dialog follows: it edits the canvas's selected object in place with a
// preview on the canvas, debounces slider moves with a single-shot timer, stores through the one
// write path on OK and puts the object back on Cancel and on a close by any route (Esc, the
// window's close button).

#include "editors/object_dialog_host.h"

#include "document/codecs.h"

#include <QDialog>
#include <QTimer>

#include <QImage>

#include <functional>
#include <optional>

class QBoxLayout;
class QPushButton;
class QToolButton;

namespace zv::doc {
class TObj;
}

namespace zv::ed {

class ObjectDialog : public QDialog {
    Q_OBJECT
public:
    ObjectDialog(ObjectDialogHost &host, int debounceMs, QWidget *parent);

    // Opens the dialog modally on the object, which stays the caller's and is edited in place.
    int Execute(doc::TObj &obj);

    doc::TObj *editedObject() const { return m_obj; }
    bool changed() const { return m_changed; }
    QTimer &debounceTimer() { return m_timer; }

    // OK: a change still waiting for the timer is applied first, then stored.
    void done(int result) override;

protected:
    // Loads the controls from the object; the object is set.
    virtual void loadObject() = 0;
    // The timer's tick: the pending change reaches the object and the canvas.
    virtual void applyPending() = 0;
    // OK.
    virtual void storeObject() = 0;
    // Cancel or close after a change.
    virtual void restoreObject() = 0;
    // After every close: the dialog lets go of its bitmaps.
    virtual void releaseState() {}

    void restartTimer();
    // The bottom row of the dialogs with settings files: the tool buttons "aOpen", "aSave" and
    // "aDelete" calling open, save and remove, then OK and Cancel.
    struct FileRow {
        QToolButton *save = nullptr;
        QPushButton *ok = nullptr;
    };
    FileRow addFileRow(QBoxLayout *layout, std::function<void()> open, std::function<void()> save,
                       std::function<void()> remove);
    // Asks for a file to open in the folder; "" when none was chosen or no object is being
    // edited. The folder follows the choice.
    QString askOpenFile(QString &folder, const QStringList &filters);
    // Asks for a file to save in the folder, with the suffix added where none was typed; the
    // folder follows the choice.
    QString askSaveFile(QString &folder, const QStringList &filters, const QString &suffix);
    void setChanged(bool changed) { m_changed = changed; }
    // Closes without storing or restoring (the dialog's own Delete has stored already).
    void closeStored(int result);

    ObjectDialogHost &m_host;
    doc::TObj *m_obj = nullptr;

private:
    QTimer m_timer;
    bool m_changed = false;
};

// The dialogs that change how the object itself looks: its bitmap and the shadow that goes with
// it, rendered again for the canvas preview after each change, stored on OK and let go after
// closing.
struct ObjectPreview {
    std::optional<QImage> texture;
    std::optional<QImage> shadow;

    // Renders the object and, where it has one, its shadow, and shows both on the canvas.
    void rebuild(ObjectDialogHost &host, doc::TObj &obj);
    void store(ObjectDialogHost &host, const doc::TObj &obj) const;
    void reset();
};

// Writes the lines to the file; a failure goes to the log under the tag and on screen.
void SaveLinesOrLog(const QStringList &lines, const QString &file, const QString &tag);

// A colour button showing a swatch of its colour (drawn disabled when the colour is not in use).
QToolButton *NewColorButton(QWidget *parent, const QString &name);
void SetSwatch(QToolButton *button, doc::ARGB color, bool enabled);
// Opens the program's colour picker under the button with the colour, alpha editing on; the
// picked colour goes to picked with the key.
void PickColor(QToolButton *button, doc::ARGB color, const QString &key,
               std::function<void(doc::ARGB color, const QString &key)> picked);

} // namespace zv::ed
