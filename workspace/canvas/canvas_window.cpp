/*
 * Surrounds the canvas widget with its actions, popup menus, navigation bar, progress bar and
 * background drop panel. The mouse and drag events of the canvas and the drop panel pass through
 * eventFilter, which turns them into calls on the editor, the menus or the panel. Work on the
 * album goes out through the CanvasCommands and CanvasHost interfaces. Actions are found by object
 * name, so the same names tie together menus, buttons, enabled states and feature switches. Where
 * events may run in the middle of a job, a guard refuses a nested start or the record is looked up
 * again by its ID.
 */
#include "workspace/canvas/canvas_window.h"

#include "document/album.h"
#include "document/codecs.h"
#include "document/image_blob.h"
#include "document/log.h"
#include "platform/core/error.h"
#include "platform/core/folders.h"
#include "render/arkusz.h"
#include "render/bgcolor_file.h"
#include "workspace/canvas/apply_to_all.h"
#include "workspace/common/date_picker.h"
#include "workspace/common/dialog_service.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace zv::ws {

namespace {

constexpr int kNavPanelHeight = 33;
constexpr int kProgressHeight = 41;

// The submenu entries of the Apply menus; the window decides their state when a menu opens.
QString applyCaption()
{
    return QCoreApplication::translate("CanvasWindow", "Apply");
}

} // namespace

void UnavailableEditors::report() const
{
    DialogService::information(m_caption, m_text);
}

// Packs kind and file as UTF-8 text with a newline between them. ownDrag cuts at the first
// newline, so the kind must not contain one, while a newline in the file part would survive. The
// object has no parent: it belongs to the caller until a QDrag takes it over.
QMimeData *makeDragMimeData(const QString &kind, const QString &file)
{
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kDragMimeType), (kind + u'\n' + file).toUtf8());
    return mime;
}

// Reads back what makeDragMimeData packed. None is returned for a drag from another program, for
// one without the canvas's own format and for a text without a newline, so callers need only this
// one test before they accept anything.
std::optional<std::pair<QString, QString>> ownDrag(const QDropEvent &event)
{
    // A drag from another program has no source object in this one.
    const QMimeData *mime = event.mimeData();
    if (!event.source() || !mime || !mime->hasFormat(QString::fromLatin1(kDragMimeType)))
        return std::nullopt;
    const QString text = QString::fromUtf8(mime->data(QString::fromLatin1(kDragMimeType)));
    const qsizetype nl = text.indexOf(u'\n');
    if (nl < 0)
        return std::nullopt;
    return std::pair{text.left(nl), text.mid(nl + 1)};
}

// The order of the steps matters: createActions fills m_actions, from which the navigation panel
// and the menus then take their entries by name, and UpdateCanvasActions at the end needs the
// canvas and the actions to set the first enabled states.
CanvasWindow::CanvasWindow(CanvasHost &host, CanvasCommands &commands, QWidget *parent)
    : QWidget(parent), m_host(host), m_commands(commands)
{
    setObjectName(QStringLiteral("Form_WorkSpace"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_ws = new TForm_WorkSpace(host, this);
    m_ws->setObjectName(QStringLiteral("WorkSpaceCanvas"));
    // The context menu opens at the release, by the object under the mouse, not at the press.
    m_ws->setContextMenuPolicy(Qt::PreventContextMenu);
    // The filter sees the canvas's events before the canvas does and can keep them from it by
    // returning true.
    m_ws->installEventFilter(this);
    m_ws->setAcceptDrops(true);
    layout->addWidget(m_ws);
    setFocusProxy(m_ws);

    createActions();
    createNavigationPanel();
    createMenus();

    AdvSmoothProgressBar1 = new QProgressBar(this);
    AdvSmoothProgressBar1->setObjectName(QStringLiteral("AdvSmoothProgressBar1"));
    AdvSmoothProgressBar1->setFixedHeight(kProgressHeight);
    AdvSmoothProgressBar1->setTextVisible(true);
    AdvSmoothProgressBar1->setFormat(QString());
    AdvSmoothProgressBar1->hide();

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAutoFillBackground(true);
    Panel2->setStyleSheet(QStringLiteral("#Panel2 { background: white; border: 1px solid #808080; }"));
    Image2 = new QLabel(Panel2);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setScaledContents(true);
    // Two pixels inside the panel, so that its border stays visible; ShowBackgroundDropPanel sizes
    // the picture to match.
    Image2->move(2, 2);
    // A drag may be over the panel's border or over the picture, which are separate widgets, so
    // both accept drops and both are watched. dropPanelEvent brings the positions into the
    // picture's coordinates.
    for (QWidget *w : {Panel2, static_cast<QWidget *>(Image2)}) {
        w->setAcceptDrops(true);
        w->installEventFilter(this);
    }
    Panel2->hide();

    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("HalfHint"));
    m_hint->setWordWrap(true);
    m_hint->setMaximumWidth(200);
    m_hint->setStyleSheet(QStringLiteral("background: #FFFFE1; border: 1px solid #767676; padding: 2px;"));
    m_hint->hide();

    // Created without a parent widget, so Qt does not delete it with the window; the owning
    // pointer does.
    m_datePicker = std::make_unique<TForm_Calendar>();
    UpdateCanvasActions();
}

CanvasWindow::~CanvasWindow()
{
    // The canvas is a child and is deleted by the QWidget base class, after the members of this
    // class are gone. Events it still gets by then must not be filtered here.
    m_ws->removeEventFilter(this);
}

// --- Actions ------------------------------------------------------------------------------------

QAction *CanvasWindow::defineAction(const char *name, const QString &caption, const QString &hint,
                                    const std::function<void()> &handler)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    // Without a hint Qt takes the tool tip from the caption.
    if (!hint.isEmpty())
        a->setToolTip(hint);
    connect(a, &QAction::triggered, this, [handler] { handler(); });
    // The object name is the key by which the menus, the panel, the feature switches and the
    // enabling map find the action, so it has to be unique among the actions defined here.
    m_actions.insert(a->objectName(), a);
    return a;
}

// Defines the actions of the canvas in two groups: page and zoom actions, which set their own
// category and shortcuts, and the actions on the page or the object, which get their category in
// the loop at the end.
void CanvasWindow::createActions()
{
    using DS = db::DataSet;
    // The page actions differ only in the dataset move they run; it is passed as a member pointer,
    // which movePage calls on the sheets.
    const auto nav = [this](const char *name, const QString &hint, void (DS::*move)()) {
        QAction *a = defineAction(name, hint, hint, [this, move] { movePage(move); });
        a->setProperty("category", QStringLiteral("Nawigacja"));
        return a;
    };
    nav("aPageFirst", tr("First page"), &DS::first);
    nav("aPageLast", tr("Last page"), &DS::last);
    // The main window's message hook runs these keys while the actions are enabled; here they
    // are only shown.
    nav("aPagePrevious", tr("Previous page"), &DS::prior)->setShortcut(QKeySequence(Qt::Key_PageUp));
    nav("aPageNext", tr("Next page"), &DS::next)->setShortcut(QKeySequence(Qt::Key_PageDown));
    const auto zoom = [this](const char *name, const QString &hint, int key, std::function<void()> run) {
        QAction *a = defineAction(name, hint, hint, run);
        a->setProperty("category", QStringLiteral("Nawigacja"));
        // KeypadModifier ties the shortcut to the numeric pad; the same sign on the main keyboard
        // is a different key sequence.
        a->setShortcut(QKeySequence(Qt::KeypadModifier | Qt::Key(key)));
        return a;
    };
    zoom("aZoomIn", tr("Zoom in"), Qt::Key_Plus, [this] { zoomBy(100, 2); });
    zoom("aZoomOut", tr("Zoom out"), Qt::Key_Minus, [this] { zoomBy(-100, 2); });
    zoom("aZoomFit", tr("Zoom fit"), Qt::Key_Slash, [this] { zoomBy(0, 1); });
    // Runs while the map holds just the page and zoom actions. With the widget context a key
    // triggers its action only from a focused widget that carries the action, not from the whole
    // window.
    for (QAction *a : std::as_const(m_actions))
        a->setShortcutContext(Qt::WidgetShortcut);

    defineAction("aBackgroundEdit", tr("Background edit"), {}, [this] {
        m_ws->EditBackground(true);
        UpdateCanvasActions();
    });
    defineAction("aRotateLeft", tr("Rotate left"), {}, [this] { rotateFlip(QStringLiteral("LEWO")); });
    defineAction("aRotateRight", tr("Rotate right"), {}, [this] { rotateFlip(QStringLiteral("PRAWO")); });
    defineAction("aFlipHoriz", tr("Flip Horizontal"), {}, [this] { rotateFlip(QStringLiteral("POZIOM")); });
    defineAction("aFlipVert", tr("Flip Vertical"), {}, [this] { rotateFlip(QStringLiteral("PION")); });
    defineAction("aUseBackground1", tr("Apply background to both sides of the spread"), {},
                 [this] { aUseBackground1Execute(); });
    defineAction("aUseBackground2", tr("Apply background to all pages in the album"), {},
                 [this] { aUseBackground2Execute(); });
    // One handler serves all of these: applyAction derives the command from the action's name, so
    // a name changed here must be changed in applyCommandOf too.
    const struct {
        const char *name;
        QString caption;
    } applies[] = {
        {"aUseFrame1", tr("Apply frame to all images on the page")},
        {"aUseFrame2", tr("Apply frame to all images in the album")},
        {"aUseMask1", tr("Apply mask to all images on the page")},
        {"aUseMask2", tr("Apply mask to all images in the album")},
        {"aUseCalendar1", tr("Apply pattern of calendar for all calendars on the page")},
        {"aUseCalendar2", tr("Apply pattern of calendar for all calendars in the album")},
        {"aUseShadowA1", QStringLiteral("aUseShadowA1")},
        {"aUseShadowA2", QStringLiteral("aUseShadowA2")},
        {"aUseShadowB1", tr("Apply shadow to all objects on the page")},
        {"aUseShadowB2", tr("Apply shadow to all objects in the album")},
    };
    for (const auto &a : applies) {
        // Copied into the handler by value, because the local table is gone by the time the action
        // is triggered.
        const QString name = QString::fromLatin1(a.name);
        defineAction(a.name, a.caption, {}, [this, name] { applyAction(name); });
    }
    defineAction("aCalendarDate", tr("Date of calendar"), {}, [this] { aCalendarDateExecute(); });
    for (QAction *a : std::as_const(m_actions)) {
        // An invalid property means that no category was set, which leaves the "Nawigacja" of the
        // first group untouched.
        if (!a->property("category").isValid())
            a->setProperty("category", QStringLiteral("StronaObiekt"));
    }
}

// Builds the bar of page, zoom and turn buttons from the actions already defined. It starts
// hidden; AutoShowNavPanel brings it up when the mouse comes near the top edge.
void CanvasWindow::createNavigationPanel()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kNavPanelHeight);
    Panel1->setAutoFillBackground(true);
    Panel1->setStyleSheet(QStringLiteral("#Panel1 { background: rgba(40, 40, 40, 160); }"));
    auto *row = new QHBoxLayout(Panel1);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    const auto button = [&](const char *name) {
        QAction *a = m_actions.value(QString::fromLatin1(name));
        auto *b = new QToolButton(Panel1);
        b->setObjectName(QStringLiteral("btn") + a->objectName());
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        // A tool button takes the text and the enabled state from its default action but not the
        // visibility, so an action hidden by a feature switch has to hide its button through this
        // connection.
        connect(a, &QAction::visibleChanged, b, [b, a] { b->setVisible(a->isVisible()); });
        row->addWidget(b);
    };
    for (const char *n : {"aPageFirst", "aPagePrevious", "aPageNext", "aPageLast", "aZoomIn", "aZoomOut", "aZoomFit"})
        button(n);
    row->addStretch(1);
    for (const char *n : {"aRotateLeft", "aRotateRight", "aFlipHoriz", "aFlipVert"})
        button(n);
    Panel1->hide();
}

// Turns a list of entries into a menu and calls itself for each submenu. The kind is passed down
// unchanged, so a submenu is filed under the object menu it belongs to.
QMenu *CanvasWindow::buildMenu(const std::vector<MenuEntry> &entries, QWidget *parent, CanvasMenu kind)
{
    auto *menu = new QMenu(parent);
    for (const MenuEntry &e : entries) {
        switch (e.kind) {
        case MenuEntry::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuEntry::Kind::Submenu: {
            QMenu *sub = buildMenu(e.items, menu, kind);
            sub->setObjectName(e.name);
            sub->setTitle(applyCaption());
            sub->menuAction()->setObjectName(e.name);
            menu->addMenu(sub);
            // Kept apart from the entries, so that popmenuFotka_OnPopup can disable the submenu
            // and the feature switches can hide it by its object name.
            m_applyMenus.insert(kind, sub);
            break;
        }
        case MenuEntry::Kind::Action: {
            // The canvas's own actions come first; only a name not defined here is asked of the
            // main window.
            QAction *a = m_actions.value(e.name);
            if (!a)
                a = m_commands.mainAction(e.name);
            if (!a)
                break; // an action the main window does not have (yet)
            menu->addAction(a);
            if (e.isDefault)
                menu->setDefaultAction(a);
            break;
        }
        }
    }
    return menu;
}

void CanvasWindow::createMenus()
{
    for (CanvasMenu kind : {CanvasMenu::Strona, CanvasMenu::Fotka, CanvasMenu::Klipart, CanvasMenu::Tekst,
                            CanvasMenu::Kalendarz}) {
        QMenu *m = buildMenu(menuEntries(kind), this, kind);
        m->setObjectName(menuObjectName(kind));
        m_menus.insert(kind, m);
    }
}

// Collects the sheet cursor, the zoom and the selection and lets canvasActionEnabling decide on
// the enabled states. With no open album or sheet dataset the record numbers keep their defaults.
// The states do not follow by themselves: whatever changes one of these inputs has to call this
// again.
void CanvasWindow::UpdateCanvasActions()
{
    CanvasActionInputs in;
    if (doc::Album *album = m_host.album()) {
        db::DataSet &sheets = album->sqlArkusze();
        if (sheets.isOpen()) {
            in.recNo = sheets.recNo();
            in.recCount = sheets.recordCount();
        }
    }
    in.zoom = editor().View.Zoom;
    in.zoomLimit = CanvasView::ZoomLimit;
    in.selected = editor().Scene.Selected;
    const QMap<QString, bool> on = canvasActionEnabling(in);
    for (auto it = on.constBegin(); it != on.constEnd(); ++it) {
        if (QAction *a = m_actions.value(it.key()))
            a->setEnabled(it.value());
    }
}

// Passes the switches to the canvas and then applies the visibility map to the menus. A name is
// tried first as an action and only then as the object name of an Apply submenu.
void CanvasWindow::ApplyWorkspaceFeatureSwitches(const doc::FeatureSwitches::Canvas &switches)
{
    m_ws->ApplyWorkspaceFeatureSwitches(switches);
    for (auto it = switches.visible.constBegin(); it != switches.visible.constEnd(); ++it) {
        if (QAction *a = m_actions.value(it.key())) {
            a->setVisible(it.value());
            continue;
        }
        // The search goes on after a match, since object menus may have submenus of the same name.
        for (QMenu *sub : std::as_const(m_applyMenus)) {
            if (sub->objectName() == it.key())
                sub->menuAction()->setVisible(it.value());
        }
    }
}

void CanvasWindow::movePage(void (db::DataSet::*move)())
{
    doc::Album *album = m_host.album();
    if (!album || !album->sqlArkusze().isOpen())
        return;
    // The sheet-change hook loads the sheet the cursor lands on.
    (album->sqlArkusze().*move)();
    // Runs after the move, as the states depend on the new record number.
    UpdateCanvasActions();
}

// Adds the step to the zoom and keeps it within 0 and ZoomLimit: from 2950 a step of 100 gives
// 3000, from 50 a step of -100 gives 0. A step of 0 does not mean "no change" but returns to the
// fitted page. The given number of frames is drawn at once.
void CanvasWindow::zoomBy(int step, int frames)
{
    CanvasEditor &ed = editor();
    CanvasView &v = ed.View;
    v.Zoom = step == 0 ? 0 : std::clamp(v.Zoom + step, 0, CanvasView::ZoomLimit);
    ed.RefitViewport();
    ed.ComputeHandlePoints();
    for (int i = 0; i < frames; ++i)
        m_ws->drawFrame();
    UpdateCanvasActions();
}

void CanvasWindow::rotateFlip(const QString &mode)
{
    if (doc::TObj *s = editor().Scene.Selected) {
        // A pending change is committed before the command gets the record, so that it is not
        // mixed up with the turn.
        editor().CommitSelectedObject();
        m_commands.RotateFlipObject(*s, mode);
    }
    UpdateCanvasActions();
}

// --- Apply to page or album -------------------------------------------------------------------

void CanvasWindow::pumpAndDraw()
{
    // The menu closes before the work starts.
    QCoreApplication::processEvents();
    // The events handled just before may have changed the selection or the sheet, so callers
    // should read such state again afterwards or fix beforehand what they mean to act on.
    m_ws->drawFrame();
}

// The action name and the selected object together give the command; when applyCommandOf returns
// none, nothing happens.
void CanvasWindow::applyAction(const QString &name)
{
    const std::optional<ApplyCommand> cmd = applyCommandOf(name, editor().Scene.Selected);
    if (cmd)
        ApplyToAll(cmd->kind, cmd->objectKind, cmd->wholeAlbum);
}

// Takes the parameters of the given kind from the selected object and hands them, as keys and
// content lines, to the command for the sheet or for the whole album. It ends without any effect
// on the album when another run is active, no album is open or nothing is selected.
void CanvasWindow::ApplyToAll(const QString &kind, const QString &objectKind, bool wholeAlbum)
{
    // pumpAndDraw handles events, so a second Apply action can arrive while the first is still at
    // work. The shared flag m_applyRunning lets the guard turn it away.
    ApplyGuard guard(m_applyRunning);
    if (!guard.entered() || !m_host.album())
        return;
    pumpAndDraw();
    // Read only after pumpAndDraw: a pointer taken before it could belong to a record that is
    // gone.
    const doc::TObj *sel = editor().Scene.Selected;
    if (!sel)
        return;
    editor().CommitSelectedObject();
    const ApplyParams taken =
        CollectApplyParams(kind, *sel, [](const QString &path) { return QFileInfo::exists(path); });
    doc::ParamKeys keys;
    // Only the first '=' splits a line: "Plik=a=b" gives the key "Plik" with the value "a=b". A
    // line without '=' or with nothing before it is left out.
    for (const QString &line : taken.params.lines()) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            keys.append({line.left(eq), line.mid(eq + 1)});
    }
    const QStringList content = taken.content;
    ShowApplyProgress(objectKind, wholeAlbum);
    // The destructor hides the bar on every way out, also when a command throws.
    struct Hide {
        CanvasWindow *w;
        ~Hide() { w->HideApplyProgress(); }
    } hide{this};
    if (wholeAlbum)
        m_commands.ApplyParamsToAllSheets(keys, content, objectKind);
    else
        m_commands.ApplyParamsToSheet(keys, content, objectKind);
}

void CanvasWindow::ShowApplyProgress(const QString &objectKind, bool wholeAlbum)
{
    doc::Album *album = m_host.album();
    if (!album)
        return;
    const int objects = countApplyObjects(*album, objectKind, wholeAlbum);
    const int sheets = wholeAlbum ? album->sqlArkusze().recordCount() : 1;
    AdvSmoothProgressBar1->setGeometry(applyProgressRect(size(), kProgressHeight));
    // One step for each object and one for each sheet: 30 objects on 4 sheets make a range of 34.
    AdvSmoothProgressBar1->setRange(0, objects + sheets);
    AdvSmoothProgressBar1->setValue(0);
    AdvSmoothProgressBar1->setFormat(QString());
    AdvSmoothProgressBar1->show();
    AdvSmoothProgressBar1->raise();
    // repaint draws at once; a plain update would wait for the event loop, which the command that
    // follows holds up.
    AdvSmoothProgressBar1->repaint();
}

// Moves the bar one step on and shows the text. While no bar is visible the call does nothing, so
// code that reports steps need not know whether a bar is up. Surplus steps stop at the maximum, as
// QProgressBar ignores a value outside its range.
void CanvasWindow::StepProgress(const QString &text)
{
    if (!AdvSmoothProgressBar1->isVisible())
        return;
    AdvSmoothProgressBar1->setFormat(text);
    AdvSmoothProgressBar1->setValue(std::min(AdvSmoothProgressBar1->value() + 1, AdvSmoothProgressBar1->maximum()));
    AdvSmoothProgressBar1->repaint();
}

void CanvasWindow::HideApplyProgress()
{
    AdvSmoothProgressBar1->hide();
}

// Carries the colour of one half over by way of a temporary file: the colour is written out as a
// background file and then applied to the whole sheet (side 0), the same way as a file dropped on
// the panel.
void CanvasWindow::CopyBackgroundColorToOtherHalf(const QString &suffix)
{
    doc::Album *album = m_host.album();
    if (!album)
        return;
    const doc::ParamsText params(album->sqlArkusze().asString(QStringLiteral("PARAMS")));
    QString path;
    try {
        path = tempFilePath(m_commands.tempDir(), QStringLiteral("ThemeColor.bgcolor"));
        render::WriteBgColorFile(path, bgColorOfHalf(params, suffix));
    } catch (const Exception &e) {
        // A failed write ends the copy here, before ApplyBackgroundFile, so the sheet keeps the
        // background it has.
        doc::LogError(QStringLiteral("UWS.UB.1"),
                      QStringLiteral("The background was not copied to the other half.\n") + e.message(), true);
        return;
    }
    // Declared only once the file is written; it removes the file after ApplyBackgroundFile has
    // returned or thrown.
    struct Remove {
        QString path;
        ~Remove() { QFile::remove(path); }
    } remove{path};
    m_commands.ApplyBackgroundFile(path, 0);
}

// Needs no temporary file, because the sheet's PARAMS already name the picture: suffix "1" reads
// the key "Plik1". That file is then applied with side 0.
void CanvasWindow::CopyBackgroundPhotoToOtherHalf(const QString &suffix)
{
    doc::Album *album = m_host.album();
    if (!album)
        return;
    const doc::ParamsText params(album->sqlArkusze().asString(QStringLiteral("PARAMS")));
    m_commands.ApplyBackgroundFile(params.value(QStringLiteral("Plik") + suffix), 0);
}

// Copies the background of the half last pointed at to the other half. The type of that half
// chooses the way: KOLOR goes through a file with the colour, FOTKA through the stored picture
// path, and with any other type nothing is copied.
void CanvasWindow::aUseBackground1Execute()
{
    ApplyGuard guard(m_applyRunning);
    const render::TArkusz *g = editor().geometry();
    if (!guard.entered() || !g)
        return;
    // Half and type are fixed before events are handled in pumpAndDraw, so nothing that happens
    // there can change which background is meant.
    const QString half = backgroundHalfAt(editor().View.PageWidth, editor().LastCanvasPoint.x());
    const QString kind = half == u"1" ? g->Typ1 : g->Typ2;
    pumpAndDraw();
    if (kind == u"KOLOR")
        CopyBackgroundColorToOtherHalf(half);
    else if (kind == u"FOTKA")
        CopyBackgroundPhotoToOtherHalf(half);
}

void CanvasWindow::aUseBackground2Execute()
{
    ApplyGuard guard(m_applyRunning);
    if (!guard.entered() || !m_host.album())
        return;
    pumpAndDraw();
    // Unlike ApplyToAll, this needs no selected object; the range covers the whole album because
    // the background goes to all of its sheets.
    ShowApplyProgress(QStringLiteral("XXX"), true);
    struct Hide {
        CanvasWindow *w;
        ~Hide() { w->HideApplyProgress(); }
    } hide{this};
    m_commands.BackgroundToAllSheets();
}

// --- Editors and the calendar date ------------------------------------------------------------

void CanvasWindow::EditSelectedObject()
{
    CanvasEditor &ed = editor();
    doc::TObj *sel = ed.Scene.Selected;
    if (!sel)
        return;
    // Moves the album's object dataset to this record's row before any editor opens.
    m_host.locateObject(*sel);
    DblClickInputs in;
    in.selected = sel;
    in.editObjectEnabled = m_commands.editObjectEnabled();
    in.photoDblClickEdit = ed.PhotoDblClickEdit;
    in.calendarDblClickEdit = ed.CalendarDblClickEdit;
    // dblClickTarget decides from the record, from whether editing is enabled and from the two
    // double click options. A target other than the three named ends without opening an editor.
    switch (dblClickTarget(in)) {
    case DblClickTarget::PhotoEditor: m_commands.editors().EditPhoto(*sel); break;
    case DblClickTarget::TextEditor: m_commands.editors().EditText(*sel); break;
    case DblClickTarget::CalendarEditor: EditSelectedCalendar(); break;
    default: break;
    }
}

// Hands the calendar editor a copy of the record's aspect, content and date, and writes the values
// back only when the dialog is accepted. A cancelled dialog ends the method before the record is
// changed, but the commit made before it stays.
void CanvasWindow::EditSelectedCalendar()
{
    CanvasEditor &ed = editor();
    doc::TObj *sel = ed.Scene.Selected;
    if (!sel || sel->TYP != u"KALENDARZ")
        return;
    // A move still waiting for its release is stored first, as a step of its own.
    ed.CommitSelectedObject();
    const int id = sel->ID;
    cal::CalendarEditValues values;
    values.Aspect = sel->Aspect;
    values.Content = sel->TRESC.join(u'\n');
    values.Date = doc::TextToDate(sel->PARAMS.value(QStringLiteral("Data")));
    if (!m_commands.editors().EditCalendar(*sel, values))
        return;
    // The record is looked up again: the modal dialog ran the event loop.
    doc::TObj *rec = ed.FindSceneObject(id);
    if (!rec || rec->TYP != u"KALENDARZ")
        return;
    // RerenderSelected and the commit below work on the selection, so the edited calendar has to
    // be the selected object again.
    if (ed.Scene.Selected != rec)
        ed.SelectObject(rec, false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    QStringList lines = values.Content.split(u'\n');
    // Splitting an empty text gives one empty line, and a closing line break gives another.
    // Trailing empty lines are cut, so "a\n\n" is stored as one line and "" as none; empty lines
    // in the middle stay.
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    rec->TRESC = lines;
    rec->PARAMS.setValue(QStringLiteral("Data"), doc::DateToText(values.Date));
    rec->PARAMS.setValue(QStringLiteral("CalendarType"), values.CalendarType);
    if (values.Aspect != rec->Aspect) {
        // The sum of the sides stays, and so does the top-left corner.
        rec->Aspect = values.Aspect;
        // Aspect is the width's share of width plus height, not their quotient. With 600 x 400 and
        // a new Aspect of 0.5 the sum is 1000 and the size becomes 500 x 500. The height is taken
        // as the remainder, so truncating the width does not change the sum.
        const int sum = rec->SZER + rec->WYS;
        rec->SZER = int(std::trunc(float(sum) * values.Aspect));
        rec->WYS = sum - rec->SZER;
    }
    // Rendered anew (with its shadow) and stored at once through the one write path: one undo step.
    ed.RerenderSelected();
    // Marks the record as changed, since no mouse release follows that would do so; the next line
    // then commits it.
    ed.EditPending = true;
    ed.CommitSelectedObject();
    ed.RedrawScene();
    m_host.updateActions();
}

// A selected object takes the double click for its own editor. Without one the background editor
// may open, if the press was on the page and the background action has not been hidden by a
// feature switch.
void CanvasWindow::FormDblClick()
{
    CanvasEditor &ed = editor();
    if (!ed.hasSheet())
        return;
    if (ed.Scene.Selected) {
        EditSelectedObject();
        return;
    }
    const QAction *bg = m_actions.value(QStringLiteral("aBackgroundEdit"));
    DblClickInputs in;
    // Set by the last ordinary press. Qt sends press, release and then the double click, so this
    // describes the first of the two clicks.
    in.pressOnPage = m_pressOnPage;
    in.backgroundEditVisible = bg->isVisible();
    if (dblClickTarget(in) == DblClickTarget::BackgroundEditor)
        m_ws->EditBackground(false);
}

void CanvasWindow::aCalendarDateExecute()
{
    doc::TObj *sel = editor().Scene.Selected;
    if (!sel || sel->TYP != u"KALENDARZ")
        return;
    // The press point is in canvas coordinates while the picker is placed on the screen. The
    // rectangle of size zero built from it stands for that single point.
    const QPoint at = m_ws->mapToGlobal(editor().PressWindowPoint);
    const QDate start = doc::TextToDate(sel->PARAMS.value(QStringLiteral("Data")));
    // The picker is not modal: the date goes to the calendar it was opened for.
    m_dateObjectId = sel->ID;
    // A calendar whose "Data" does not give a valid date opens the picker at today's date.
    m_datePicker->ShowDatePicker(QRect(at, QSize(0, 0)), m_commands.callerWindow(),
                                 start.isValid() ? start : QDate::currentDate(),
                                 [this](const QDate &d) { CalendarDateChosen(d); });
}

// Runs later, when the picker reports a date. By then the calendar may be deleted or another sheet
// on screen, so it is looked up by the ID kept at the opening. When that finds no calendar, or the
// date is invalid, nothing changes.
void CanvasWindow::CalendarDateChosen(const QDate &date)
{
    CanvasEditor &ed = editor();
    doc::TObj *rec = ed.FindSceneObject(m_dateObjectId);
    if (!rec || rec->TYP != u"KALENDARZ" || !date.isValid())
        return;
    // Comes before the change of selection, so that a pending edit is stored for the object it was
    // made on.
    ed.CommitSelectedObject();
    if (ed.Scene.Selected != rec)
        ed.SelectObject(rec, false);
    rec->PARAMS.setValue(QStringLiteral("Data"), doc::DateToText(date));
    // Rendered anew (with its shadow) and stored at once through the one write path.
    ed.RerenderSelected();
    ed.EditPending = true;
    ed.CommitSelectedObject();
    ed.RedrawScene();
}

// --- Mouse events as the user sees them -----------------------------------------------------

void CanvasWindow::openMenu(CanvasMenu kind, const QPoint &globalPos)
{
    // Records the kind and the menu first, then sets the enabled states for the current selection
    // just before the menu shows. Text, clip art and calendar share one preparation, while page
    // and photo have their own.
    QMenu *m = m_menus.value(kind);
    m_lastMenuKind = kind;
    m_lastMenu = m;
    if (!m)
        return;
    if (kind == CanvasMenu::Strona)
        popmenuStrona_OnPopup();
    else if (kind == CanvasMenu::Fotka)
        popmenuFotka_OnPopup();
    else
        popmenuTKK_OnPopup();
    // popup returns at once while the menu is still open; the chosen action is triggered later,
    // from the event loop.
    m->popup(globalPos);
}

// The right button serves both panning and the menu: a release that ends a pan opens nothing.
// Otherwise the selected object, or the page under the point, decides which menu opens.
void CanvasWindow::FormMouseUpRight(int x, int y)
{
    CanvasEditor &ed = editor();
    // Read before mouseRelease, which handles the end of the pan and may reset the flag.
    const bool panned = ed.Panning;
    ed.mouseRelease(x, y, MouseButton::Right, {});
    // Cleared before the checks, so that a release that opens no menu does not leave the previous
    // one recorded.
    m_lastMenu = nullptr;
    m_lastMenuKind = CanvasMenu::None;
    if (panned || !ed.hasSheet())
        return;
    const CanvasMenu kind = menuForRelease(ed.Scene.Selected, ed.View.PointOnPage(x, y, ed.Scene.LayoutCode));
    if (kind == CanvasMenu::None)
        return;
    ed.SkipNextPan = true;
    openMenu(kind, QCursor::pos());
}

void CanvasWindow::popmenuStrona_OnPopup()
{
    const render::TArkusz *g = editor().geometry();
    doc::Album *album = m_host.album();
    if (!g || !album)
        return;
    // The answer depends on the half under the last canvas point and on the sheet's KOLEJ, so it
    // has to be worked out at each opening.
    const PagePopupState s = pagePopupState(*g, editor().View.PageWidth, editor().LastCanvasPoint.x(),
                                            album->sqlArkusze().asInt(QStringLiteral("KOLEJ")));
    m_actions.value(QStringLiteral("aUseBackground1"))->setEnabled(s.useBackground1);
    m_actions.value(QStringLiteral("aUseBackground2"))->setEnabled(s.useBackground2);
}

// Sets the frame and mask entries and the Apply submenu, then goes on to popmenuTKK_OnPopup,
// because the shadow entries have to be set for photos too.
void CanvasWindow::popmenuFotka_OnPopup()
{
    const doc::TObj *sel = editor().Scene.Selected;
    if (!sel)
        return;
    const ObjectPopupState s = objectPopupState(CanvasMenu::Fotka, *sel);
    for (const char *n : {"aUseFrame1", "aUseFrame2", "aUseMask1", "aUseMask2"})
        m_actions.value(QString::fromLatin1(n))->setEnabled(s.enabled.value(QString::fromLatin1(n)));
    m_applyMenus.value(CanvasMenu::Fotka)->setEnabled(s.applySubmenuEnabled);
    popmenuTKK_OnPopup();
}

void CanvasWindow::popmenuTKK_OnPopup()
{
    const doc::TObj *sel = editor().Scene.Selected;
    if (!sel)
        return;
    // Asked with the kind Klipart for every object, photos included, since only the shadow entries
    // are taken from the answer.
    const ObjectPopupState s = objectPopupState(CanvasMenu::Klipart, *sel);
    // The captions of the A pair depend on the object. Until this sets them, the two actions carry
    // their own names as captions.
    if (s.shadowCaptionTexts) {
        m_actions.value(QStringLiteral("aUseShadowA1"))->setText(m_commands.text(s.shadowCaptionTexts->first, {}));
        m_actions.value(QStringLiteral("aUseShadowA2"))->setText(m_commands.text(s.shadowCaptionTexts->second, {}));
    }
    for (const char *n : {"aUseShadowA1", "aUseShadowA2", "aUseShadowB1", "aUseShadowB2"})
        m_actions.value(QString::fromLatin1(n))->setEnabled(s.enabled.value(QString::fromLatin1(n)));
}

// Shows the bar when the mouse is in the top 16 pixels (33 / 2, so y from 0 to 15) and hides it on
// a move further down. Only moves over the canvas arrive here, so the bar stays while the mouse is
// on it.
void CanvasWindow::AutoShowNavPanel(int y)
{
    const bool show = m_host.album() && editor().hasSheet() && y < kNavPanelHeight / 2;
    if (show && !Panel1->isVisible()) {
        Panel1->setGeometry(0, 0, width(), kNavPanelHeight);
        Panel1->show();
        Panel1->raise();
    } else if (!show && Panel1->isVisible()) {
        Panel1->hide();
    }
}

// Returning true ends an event here, anything else lets the canvas have it. Presses, moves and
// left releases are only observed and go on; double clicks, right releases and drags are handled
// completely here and do not reach the canvas's own handlers.
bool CanvasWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel2 || watched == Image2)
        return dropPanelEvent(watched, event);
    if (watched != m_ws)
        return QWidget::eventFilter(watched, event);
    // An exception must not pass through Qt's event dispatch, so it ends here in the log and the
    // event counts as handled.
    try {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *me = static_cast<QMouseEvent *>(event);
            const QPoint p = me->position().toPoint();
            // Kept for FormDblClick, which opens the background editor only for a press on the
            // page.
            m_pressOnPage = editor().View.PointOnPage(p.x(), p.y(), editor().Scene.LayoutCode);
            break;
        }
        case QEvent::MouseButtonDblClick: {
            // The platform reports the second press as the double click: it starts no
            // selection and no drag, and opens the editor.
            auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() == Qt::LeftButton)
                FormDblClick();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() != Qt::RightButton)
                break;
            const QPoint p = me->position().toPoint();
            m_ws->setFocus();
            FormMouseUpRight(p.x(), p.y());
            return true;
        }
        case QEvent::MouseMove: {
            auto *me = static_cast<QMouseEvent *>(event);
            // With a button held the user is dragging or panning, and the bar must not come up in
            // the way.
            if (me->buttons() == Qt::NoButton)
                AutoShowNavPanel(int(me->position().y()));
            break;
        }
        case QEvent::Leave:
            // Moving onto the bar is also a leave of the canvas. Without this test the bar would
            // vanish the moment the mouse reached it.
            if (!Panel1->underMouse())
                Panel1->hide();
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return canvasDragEvent(event);
        default:
            break;
        }
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UWS.FMU.1"), e.message());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool CanvasWindow::canvasDragEvent(QEvent *event)
{
    // One cast serves all three events, because Qt derives the enter and move events from
    // QDropEvent.
    auto *drag = static_cast<QDropEvent *>(event);
    const std::optional<std::pair<QString, QString>> own = ownDrag(*drag);
    if (!own) {
        // Foreign drags are refused but still reported as handled, so the canvas does not get to
        // see them.
        drag->ignore();
        return true;
    }
    const QPoint p = drag->position().toPoint();
    if (event->type() == QEvent::Drop) {
        {
            // The inner block ends the wait cursor as soon as the drop is done, also when it
            // throws.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            struct Restore {
                ~Restore() { QApplication::restoreOverrideCursor(); }
            } restore;
            editor().FormDragDrop(own->first, own->second, p.x(), p.y());
        }
        drag->acceptProposedAction();
        m_ws->setFocus();
        return true;
    }
    const bool accept = editor().FormDragOver(own->first, own->second, p.x(), p.y());
    // The mouse is over the canvas, so no half is meant; -1 lies left of the picture and takes the
    // mark off the panel.
    if (Panel2->isVisible())
        PickBackgroundHalf(-1);
    // The enter is always taken, so that the moves that follow are seen; each move says whether
    // the point under the mouse takes the drop.
    if (event->type() == QEvent::DragEnter || accept)
        drag->acceptProposedAction();
    else
        drag->ignore();
    return true;
}

// Clears both places in which a drag leaves traces: the panel with its hint, and the drag state of
// the editor.
void CanvasWindow::DragEnded()
{
    HideBackgroundDropPanel();
    editor().EndDrag();
}

void CanvasWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Panel1->setGeometry(0, 0, width(), kNavPanelHeight);
    // The bar goes away on a resize and returns with the next mouse move near the top edge.
    Panel1->hide();
    if (AdvSmoothProgressBar1->isVisible())
        AdvSmoothProgressBar1->setGeometry(applyProgressRect(size(), kProgressHeight));
}

// --- Background drop panel --------------------------------------------------------------------

void CanvasWindow::ShowBackgroundDropPanel()
{
    const render::TArkusz *g = editor().geometry();
    doc::Album *album = m_host.album();
    // No panel is offered without a sheet and an album, or when the type of the first half
    // contains "SKORA".
    if (!g || !album || g->Typ1.contains(QLatin1String("SKORA")))
        return;
    const QSize ps = BackgroundDrop::panelSize(g->Aspect);
    // 100 lies below the showing zone at the top edge, so this call hides the navigation bar,
    // which would share the place of the drop panel.
    AutoShowNavPanel(100);
    Panel2->setGeometry((width() - ps.width()) / 2, 4, ps.width(), ps.height());
    Image2->setGeometry(2, 2, ps.width() - 4, ps.height() - 4);

    // The two half textures side by side, 512 pixels each, unmarked. It is kept as a member so
    // that each change of the pick can draw its mark on a fresh copy.
    BackgroundPreview = QImage(1024, 512, QImage::Format_ARGB32_Premultiplied);
    BackgroundPreview.fill(Qt::white);
    {
        QPainter p(&BackgroundPreview);
        const db::DataSet &images = album->sqlArkuszeBin();
        p.drawImage(0, 0, doc::BlobToTexture(images, QStringLiteral("TEXTURA1")));
        p.drawImage(512, 0, doc::BlobToTexture(images, QStringLiteral("TEXTURA2")));
        if (g->Spine != 0)
            m_commands.drawSpineOverlay(p, 1024, 512, album->sqlArkusze().asInt(QStringLiteral("KOLEJ")));
    }
    Image2->clear();
    // Makes the next pick count as a change, so the picture is drawn anew even if the pick is the
    // same as when the panel was last hidden.
    m_pickTag = BackgroundDrop::kNotDrawn;
    PickBackgroundHalf(-1);
    Panel2->show();
    Panel2->raise();
    Image2->update();
}

void CanvasWindow::HideBackgroundDropPanel()
{
    Panel2->hide();
    m_hint->hide();
    editor().Scene.DropTarget = nullptr;
}


// Finds the half under x in the picture and keeps it in m_pickTag, which the drop reads later.
// Drag moves come in quick succession, so picture and hint are redrawn only when the pick differs
// from the last one.
int CanvasWindow::PickBackgroundHalf(int x)
{
    BackgroundDrop::PickInput in;
    in.x = x;
    in.pictureWidth = Image2->width();
    in.previousPick = m_pickTag;
    in.layoutCode = editor().Scene.LayoutCode;
    in.pouchCover = editor().Scene.IsCover && editor().Scene.PouchOverlay != nullptr;
    // Right after the show the panel is not yet visible but must be drawn.
    in.panelVisible = Panel2->isVisible() || m_pickTag == BackgroundDrop::kNotDrawn;
    const int pick = BackgroundDrop::pick(in);
    if (pick != m_pickTag) {
        QImage shown(Image2->size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::white);
        QPainter p(&shown);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Drawn from the unmarked preview, scaled to the label, so an earlier mark does not
        // remain.
        p.drawImage(QRect(QPoint(0, 0), shown.size()), BackgroundPreview);
        // Negative picks stand for no half and leave the picture without a mark.
        if (pick >= 0) {
            const QRect r = BackgroundDrop::highlightRect(pick, shown.size());
            p.fillRect(r, QColor(64, 64, 255, 127));
            p.setPen(QPen(QColor(0, 0, 127), 2));
            p.drawRect(r);
        }
        // The painter has to be finished before the image it draws on is turned into a pixmap.
        p.end();
        Image2->setPixmap(QPixmap::fromImage(shown));
        m_pickTag = pick;
        ShowHalfHint(pick);
    }
    return pick;
}

void CanvasWindow::ShowHalfHint(int pick)
{
    QString text;
    if (pick == BackgroundDrop::kBoth)
        text = m_commands.text(6012, tr("Background of both pages"));
    else if (pick == BackgroundDrop::kLeft)
        text = m_commands.text(6013, tr("Background of the left page"));
    else if (pick == BackgroundDrop::kRight)
        text = m_commands.text(6014, tr("Background of the right page"));
    // A pick that names no half leaves the text empty, which takes the hint away.
    if (text.isEmpty()) {
        m_hint->hide();
        return;
    }
    m_hint->setText(text);
    // The size must fit the new text first, because the position is computed from it.
    m_hint->adjustSize();
    const QPoint at = BackgroundDrop::hintPosition(pick, Image2->size(), m_hint->size());
    // The position is relative to the picture, but the hint is a child of the window, so it is
    // mapped up to the window.
    m_hint->move(Image2->mapTo(this, at));
    m_hint->show();
    m_hint->raise();
}

// Applies the file to the half marked last. It returns false, with nothing changed, while no half
// is marked or the panel is hidden.
bool CanvasWindow::MiniaturaTla_OnDragDrop(const QString &file)
{
    if (m_pickTag < 0 || !Panel2->isVisible())
        return false;
    const int side = m_pickTag;
    // The drag ends with the drop; the panel goes before the album work starts.
    HideBackgroundDropPanel();
    m_commands.ApplyBackgroundFile(file, side);
    return true;
}

// Handles the drags over the panel and its picture; other events return false and go on to the
// widget they were meant for.
bool CanvasWindow::dropPanelEvent(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *de = static_cast<QDragMoveEvent *>(event);
        const auto drag = ownDrag(*de);
        // A position on the panel's border counts on the picture inside it.
        QPoint p = de->position().toPoint();
        if (watched == Panel2)
            p = Image2->mapFrom(Panel2, p);
        // The border lies outside the picture, so its left edge maps to -2. It is raised to 0,
        // because a negative x would count as no half.
        if (!drag || PickBackgroundHalf(std::max(p.x(), 0)) == BackgroundDrop::kNone) {
            de->ignore();
            return true;
        }
        // Coming from the canvas, the drag may have left an object marked as its target. The mark
        // is taken off and a frame drawn, so that only the panel shows where the drop would go.
        if (editor().Scene.DropTarget) {
            editor().Scene.DropTarget = nullptr;
            m_ws->drawFrame();
        }
        de->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *de = static_cast<QDropEvent *>(event);
        const auto drag = ownDrag(*de);
        // The drop goes to the half marked by the last move; its own position is not evaluated
        // again.
        if (!drag || m_pickTag < 0) {
            de->ignore();
            return true;
        }
        de->acceptProposedAction();
        MiniaturaTla_OnDragDrop(drag->second);
        return true;
    }
    default:
        return false;
    }
}

} // namespace zv::ws
