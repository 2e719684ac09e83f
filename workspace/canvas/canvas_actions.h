#pragma once

// The canvas window's rules without widgets: which context menu a right release opens and what
// it holds, which items a menu enables when it opens, which page, zoom, rotate and flip actions
// are enabled, what a double click opens, and which apply command an action runs.

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zv::doc {
class TObj;
}
namespace zv::render {
struct TArkusz;
}

namespace zv::ws {

enum class CanvasMenu { None, Strona, Fotka, Klipart, Tekst, Kalendarz };

// The menu of a right release: by the selection's kind, the empty page's without one; none for
// another kind or outside the page.
CanvasMenu menuForRelease(const doc::TObj *selected, bool onPage);
// "popmenuStrona" ...; empty for None.
QString menuObjectName(CanvasMenu menu);
// The "Apply" submenu of a menu: "pmUse0" ... "pmUse4".
QString applySubmenuName(CanvasMenu menu);

// One entry of a menu: an action by object name (this window's or the main window's), a
// separator, or the "Apply" submenu with its entries.
struct MenuEntry {
    enum class Kind { Action, Separator, Submenu } kind = Kind::Action;
    QString name;                  // action or submenu object name
    bool isDefault = false;        // shown bold: what a double click would do
    std::vector<MenuEntry> items;  // the submenu's entries
};
std::vector<MenuEntry> menuEntries(CanvasMenu menu);

// The window's own actions, in their order ("aPageFirst" ... "aCalendarDate").
const QStringList &canvasActionNames();

// Enabled state of the page, zoom, rotate and flip actions.
struct CanvasActionInputs {
    int recNo = 0;       // 1-based record number of the sheet cursor; 0 without sheets
    int recCount = 0;
    int zoom = 0;
    int zoomLimit = 3000;
    const doc::TObj *selected = nullptr;
};
QMap<QString, bool> canvasActionEnabling(const CanvasActionInputs &in);

// A selection the rotate and flip actions can turn: a photo with a file, or a clipart.
bool canRotateFlip(const doc::TObj *selected);

// What the empty page's menu enables: the background of the half under the last press copied
// to the spread, and to every sheet but the cover.
struct PagePopupState {
    bool useBackground1 = false;
    bool useBackground2 = false;
    int half = 1;
};
PagePopupState pagePopupState(const render::TArkusz &geometry, double pageWidth, double lastCanvasX,
                              int sheetKolej);

// What an object menu enables when it opens, and the captions (numbered texts) of the
// selection-kind shadow actions (none: they keep the captions they had).
struct ObjectPopupState {
    QMap<QString, bool> enabled;
    bool applySubmenuEnabled = true;
    std::optional<std::pair<int, int>> shadowCaptionTexts;
};
ObjectPopupState objectPopupState(CanvasMenu menu, const doc::TObj &selected);

// What a double click opens.
enum class DblClickTarget { None, PhotoEditor, TextEditor, CalendarEditor, BackgroundEditor };
struct DblClickInputs {
    const doc::TObj *selected = nullptr;
    bool editObjectEnabled = false;   // the main window's "Edit object"
    bool photoDblClickEdit = true;    // F015
    bool calendarDblClickEdit = true; // F012
    bool pressOnPage = false;
    bool backgroundEditVisible = true; // F021
};
DblClickTarget dblClickTarget(const DblClickInputs &in);

// The apply command of an action: what is taken from the selection, which objects get it and
// whether the whole album does.
struct ApplyCommand {
    QString kind;        // "RAMKA", "MASKA", "CIEN", "KALENDARZ"
    QString objectKind;  // a TYP exactly; empty: every kind
    bool wholeAlbum = false;
};
// For "aUseFrame1" ... "aUseShadowB2"; the selection-kind shadow takes the selection's TYP.
std::optional<ApplyCommand> applyCommandOf(const QString &action, const doc::TObj *selected);

// A bulk apply pumps window messages while it runs; a second one started from them is refused.
class ApplyGuard {
public:
    explicit ApplyGuard(bool &running) : m_running(running), m_entered(!running) { if (m_entered) m_running = true; }
    ~ApplyGuard() { if (m_entered) m_running = false; }
    ApplyGuard(const ApplyGuard &) = delete;
    ApplyGuard &operator=(const ApplyGuard &) = delete;
    bool entered() const { return m_entered; }

private:
    bool &m_running;
    bool m_entered;
};

} // namespace zv::ws
