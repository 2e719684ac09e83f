#pragma once

// The canvas window docked into the main window's work panel: the OpenGL canvas with its
// navigation bar, its own actions (pages, zoom, rotate and flip, the apply commands, the
// calendar date), the context menus of the empty page and of each object kind, the progress bar
// of the apply commands and the background drop panel. What it decides lives in
// canvas_actions.h; this class wires it to the widgets and to the main window.

#include "calendar/calendar_editor_model.h"
#include "document/background_operations.h"
#include "document/feature_switches.h"
#include "platform/db/database.h"
#include "workspace/canvas/background_drop.h"
#include "workspace/canvas/canvas_actions.h"
#include "workspace/canvas/form_workspace.h"

#include <QImage>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QDropEvent;
class QLabel;
class QMenu;
class QMimeData;
class QPainter;
class QProgressBar;
class QToolButton;

namespace zv::ws {

class TForm_Calendar;

// The object editors a double click opens. An editor that is not there yet says so.
class ObjectEditors {
public:
    virtual ~ObjectEditors() = default;
    virtual void EditPhoto(doc::TObj &obj) = 0;     // the photo editor, modal
    virtual void EditText(doc::TObj &obj) = 0;      // the text editor, modal
    // The calendar editor, modal, on the object's template, aspect and date; true after OK, with
    // the edited values in values.
    virtual bool EditCalendar(const doc::TObj &obj, cal::CalendarEditValues &values) = 0;
};

// Every editor answers with the program's "not available" box.
class UnavailableEditors : public ObjectEditors {
public:
    UnavailableEditors(QString caption, QString text) : m_caption(std::move(caption)), m_text(std::move(text)) {}
    void EditPhoto(doc::TObj &) override { report(); }
    void EditText(doc::TObj &) override { report(); }
    bool EditCalendar(const doc::TObj &, cal::CalendarEditValues &) override
    {
        report();
        return false;
    }
    void report() const;

private:
    QString m_caption;
    QString m_text;
};

// What the window's commands need of the main window: its actions shown in the menus, the album
// operations they run and a few services.
class CanvasCommands {
public:
    virtual ~CanvasCommands() = default;

    // The main window's action of that object name, none when it has none.
    virtual QAction *mainAction(const QString &name) = 0;
    // Whether the main window's "Edit object" is enabled.
    virtual bool editObjectEnabled() = 0;

    virtual void RotateFlipObject(doc::TObj &obj, const QString &mode) = 0;
    virtual void ApplyParamsToSheet(const doc::ParamKeys &keys, const QStringList &content, const QString &kind) = 0;
    virtual void ApplyParamsToAllSheets(const doc::ParamKeys &keys, const QStringList &content,
                                        const QString &kind) = 0;
    virtual void BackgroundToAllSheets() = 0;
    virtual void ApplyBackgroundFile(const QString &path, int side) = 0;

    virtual ObjectEditors &editors() = 0;
    // The temporary folder, ending with '/'.
    virtual QString tempDir() const = 0;
    // A numbered text of the language file, or the fallback.
    virtual QString text(int number, const QString &fallback) const = 0;
    // The window whose caption stays active while the date picker is up.
    virtual QWidget *callerWindow() = 0;
    // The spine or indentation strip of a sheet over a drawing of that size.
    virtual void drawSpineOverlay(QPainter &painter, int width, int height, int sheetNumber) {}
};

// The mime type of drags that start inside this program: "kind\nfile" in UTF-8.
inline constexpr const char *kDragMimeType = "application/x-zorvintelle-drag";
QMimeData *makeDragMimeData(const QString &kind, const QString &file);
// The kind and file of a drag that started inside this program (the source is one of our
// widgets and it carries our type); none for anything else.
std::optional<std::pair<QString, QString>> ownDrag(const QDropEvent &event);

class CanvasWindow : public QWidget {
    Q_OBJECT
public:
    CanvasWindow(CanvasHost &host, CanvasCommands &commands, QWidget *parent = nullptr);
    ~CanvasWindow() override;

    TForm_WorkSpace &workSpace() { return *m_ws; }
    CanvasEditor &editor() { return m_ws->editor(); }
    QAction *action(const QString &name) const { return m_actions.value(name); }
    QMenu *menu(CanvasMenu menu) const { return m_menus.value(menu); }
    QMenu *applySubmenu(CanvasMenu menu) const { return m_applyMenus.value(menu); }
    // The menu the last right release opened, none when it opened none.
    QMenu *lastOpenedMenu() const { return m_lastMenu; }
    CanvasMenu lastOpenedMenuKind() const { return m_lastMenuKind; }
    QProgressBar *progressBar() const { return AdvSmoothProgressBar1; }
    QWidget *navigationPanel() const { return Panel1; }
    QWidget *dropPanel() const { return Panel2; }
    QLabel *dropPicture() const { return Image2; }
    QLabel *halfHint() const { return m_hint; }
    int dropPick() const { return m_pickTag; }
    TForm_Calendar *datePicker() const { return m_datePicker.get(); }
    bool applyRunning() const { return m_applyRunning; }

    // Operations other windows call.
    void UpdateCanvasActions();
    void ApplyWorkspaceFeatureSwitches(const doc::FeatureSwitches::Canvas &switches);
    // The double click's editor for the selection (also the main window's "Edit object").
    void EditSelectedObject();
    void EditSelectedCalendar();
    void CalendarDateChosen(const QDate &date);

    // The apply commands.
    void ApplyToAll(const QString &kind, const QString &objectKind, bool wholeAlbum);
    void ShowApplyProgress(const QString &objectKind, bool wholeAlbum);
    void StepProgress(const QString &text);
    void HideApplyProgress();
    void CopyBackgroundColorToOtherHalf(const QString &suffix);
    void CopyBackgroundPhotoToOtherHalf(const QString &suffix);

    // The background drop panel.
    void ShowBackgroundDropPanel();
    void HideBackgroundDropPanel();
    int PickBackgroundHalf(int x);
    // The end of every drag of this program, dropped or not: the drop panel goes and the
    // canvas forgets its drop target.
    void DragEnded();
    // A drop of this program's drag on the miniature: the file becomes the background of the
    // last pick's half (or of the whole sheet); refused while nothing is picked.
    bool MiniaturaTla_OnDragDrop(const QString &file);
    const QImage &backgroundPreview() const { return BackgroundPreview; }

    // Event steps of the window (the widget's events call them; tests may too).
    void FormDblClick();
    void FormMouseUpRight(int x, int y);
    void AutoShowNavPanel(int y);
    // Opens a menu as the release would, at a screen position.
    void openMenu(CanvasMenu menu, const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createActions();
    QAction *defineAction(const char *name, const QString &caption, const QString &hint,
                          const std::function<void()> &handler);
    void createNavigationPanel();
    void createMenus();
    QMenu *buildMenu(const std::vector<MenuEntry> &entries, QWidget *parent, CanvasMenu kind);
    void popmenuStrona_OnPopup();
    void popmenuFotka_OnPopup();
    void popmenuTKK_OnPopup();
    void movePage(void (db::DataSet::*move)());
    void zoomBy(int step, int frames);
    void rotateFlip(const QString &mode);
    void applyAction(const QString &name);
    void aUseBackground1Execute();
    void aUseBackground2Execute();
    void aCalendarDateExecute();
    void pumpAndDraw();
    void ShowHalfHint(int pick);
    bool dropPanelEvent(QObject *watched, QEvent *event);
    bool canvasDragEvent(QEvent *event);

    CanvasHost &m_host;
    CanvasCommands &m_commands;
    TForm_WorkSpace *m_ws = nullptr;            // child
    QWidget *Panel1 = nullptr;                  // navigation bar, child
    QProgressBar *AdvSmoothProgressBar1 = nullptr;
    QWidget *Panel2 = nullptr;                  // background drop panel
    QLabel *Image2 = nullptr;
    QLabel *m_hint = nullptr;
    QMap<QString, QAction *> m_actions;
    QMap<CanvasMenu, QMenu *> m_menus;
    QMap<CanvasMenu, QMenu *> m_applyMenus;
    QMenu *m_lastMenu = nullptr;
    CanvasMenu m_lastMenuKind = CanvasMenu::None;
    std::unique_ptr<TForm_Calendar> m_datePicker;
    int m_dateObjectId = 0;
    QImage BackgroundPreview;
    int m_pickTag = BackgroundDrop::kNone;
    bool m_pressOnPage = false;
    bool m_applyRunning = false;
};

} // namespace zv::ws
