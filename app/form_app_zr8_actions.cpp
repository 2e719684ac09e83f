// The main window's actions: defining them with their keys and handlers, the toolbar, and the
// enabling that app/action_rules.h decides from the window's state.

#include "app/form_app_zr8.h"

#include "app/placeholder_canvas.h"
#include "app/skin_images.h"
#include "document/recent_albums.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace zv::app {

namespace {

// These names stay usable whatever the rules compute: UpdateActions switches them on after
// applying the computed values, and actionEnabled answers true for them before it looks anything
// up. The strings must match the names given to defineAction; a name with no action behind it is
// silently skipped.
const QStringList kAlwaysEnabled = {QStringLiteral("aOpenAlbum"), QStringLiteral("aClose"),
                                    QStringLiteral("aTranslator"), QStringLiteral("aMonitorCalibration")};

} // namespace

// --- Actions ----------------------------------------------------------------------------------

void TFormAppZR8::defineAction(int list, const char *name, const QString &caption, const QString &hint,
                               QKeyCombination key, std::function<void()> handler)
{
    // The name ties the parts together: it is the object name and the key into m_actions,
    // m_handlers and m_keys, so it has to be unique. The key is bound in m_keys under a list
    // number instead of being set as the QAction's shortcut. This lets one key serve several
    // actions: Return belongs to aEditObject in list 1 and to aPhotoEdit, aTextEdit and
    // aCalendarEdit in list 2.
    auto *a = new QAction(caption, this);
    const QString n = QString::fromLatin1(name);
    a->setObjectName(n);
    // With an empty hint Qt falls back to the caption as the tooltip, which is what the actions of
    // list 2 rely on.
    if (!hint.isEmpty())
        a->setToolTip(hint);
    m_actions.insert(n, a);
    m_handlers.insert(n, handler);
    // The lambda keeps the name and not the handler, so a click takes the same route through
    // runAction as a call by name.
    connect(a, &QAction::triggered, this, [this, n] { runAction(n); });
    if (key != QKeyCombination())
        m_keys.bind(list, n, key);
}

void TFormAppZR8::runAction(const QString &name)
{
    // An unknown name or an empty handler does nothing. Enabling is not looked at here: a disabled
    // QAction does not emit triggered, but a caller that comes with a name has to ask
    // actionEnabled itself.
    const auto it = m_handlers.constFind(name);
    if (it != m_handlers.constEnd() && *it)
        (*it)();
}

void TFormAppZR8::createActions()
{
    using K = QKeyCombination;
    // A default QKeyCombination is what defineAction recognises as "no key". This method has to
    // run before createToolbar, which looks the actions up by name and uses them at once.
    const K none;
    const auto ctrl = Qt::ControlModifier;
    defineAction(1, "aNewAlbum", "New", "New album", none, [this] { aNewAlbumExecute(); });
    defineAction(1, "aOpenAlbum", "Open", "Open album", none, [this] { aOpenAlbumExecute(); });
    defineAction(1, "aUndo", "Undo", "Undo last change", K(ctrl, Qt::Key_Z), [this] { aUndoExecute(); });
    defineAction(1, "aFullView", "Preview", "Full preview", K(Qt::Key_F11), [this] { aFullViewExecute(); });
    defineAction(1, "aAddPhoto", "Add photo", "Add photo", none, [this] { aAddPhotoExecute(); });
    defineAction(1, "aAddText", "Add text", "Add text", none, [this] { aAddTextExecute(); });
    defineAction(1, "aEditBackground", "Edit background", "Edit background", none,
                 [this] { aEditBackgroundExecute(); });
    defineAction(1, "aEditObject", "Edit object", "Edit object", K(Qt::Key_Return), [this] { aEditObjectExecute(); });
    defineAction(1, "aDeleteObject", "Delete object", "Delete object", K(ctrl, Qt::Key_Delete),
                 [this] { aDeleteObjectExecute(); });
    // The count is read when the action runs, not when it is defined. Positions count from 1 at
    // the bottom, so with five objects this asks for position 5, while aLowerToBottom asks for 1.
    defineAction(1, "aRaiseToTop", "Raise to top", "Raise to top", K(Qt::Key_Home), [this] {
        aSetObjectOrderExecute(m_canvas->sceneObjectCount());
    });
    defineAction(1, "aLowerToBottom", "Lower to bottom", "Lower to bottom", K(Qt::Key_End),
                 [this] { aSetObjectOrderExecute(1); });
    defineAction(1, "aSendOrder", "Order", "Prepare an order, send an album to realize", none,
                 [this] { aSendOrderExecute(); });
    defineAction(1, "aInfo", "Info", "Information about software", none, [this] { aInfoExecute(); });
    defineAction(1, "aHelp", "Help", "Help for software", none, [this] { aHelpExecute(); });
    defineAction(1, "aClose", "Close", "Close", none, [this] { close(); });
    defineAction(1, "aTranslator", "aTranslator", {},
                 K(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, Qt::Key_F9),
                 [this] { aTranslatorExecute(); });

    // The dialog actions share one handler and pass their own name, by which aObjectDialogExecute
    // picks the editor. A renamed action needs the same change in that string.
    defineAction(2, "aPhotoEdit", "Edit photo", {}, K(Qt::Key_Return), [this] { aObjectDialogExecute(QStringLiteral("aPhotoEdit")); });
    defineAction(2, "aPhotoFrame", "Photo frame", {}, K(Qt::Key_F4), [this] { aObjectDialogExecute(QStringLiteral("aPhotoFrame")); });
    defineAction(2, "aTextEdit", "Edit text", {}, K(Qt::Key_Return), [this] { aObjectDialogExecute(QStringLiteral("aTextEdit")); });
    defineAction(2, "aCalendarEdit", "Edition of calendar", {}, K(Qt::Key_Return), [this] { aObjectDialogExecute(QStringLiteral("aCalendarEdit")); });
    defineAction(2, "aOpacity", "Opacity", {}, K(Qt::Key_F5), [this] { aObjectDialogExecute(QStringLiteral("aOpacity")); });
    defineAction(2, "aShadow", "Object's shadow", {}, K(Qt::Key_F6), [this] { aObjectDialogExecute(QStringLiteral("aShadow")); });
    // This action and aDeleteShadowObject share the Delete key and the handler. The handler is not
    // told which of them ran; it passes on just the selected object.
    defineAction(2, "aDeleteMaskFrameObject", "Delete mask/frame/object", {}, K(Qt::Key_Delete),
                 [this] { aDeleteMaskFrameObjectExecute(); });
    defineAction(2, "aDeleteShadowObject", "Delete shadow/object", {}, K(Qt::Key_Delete),
                 [this] { aDeleteMaskFrameObjectExecute(); });
    // A second action over the same handler as aDeleteObject. It needs its own name because the
    // maps are keyed by name, and the two are shown, enabled and bound to keys separately.
    defineAction(2, "aDeleteObject2", "Delete object", {}, K(ctrl, Qt::Key_Delete), [this] { aDeleteObjectExecute(); });
    defineAction(2, "aQuitObject", "aQuitObject", {}, K(Qt::Key_Escape), [this] { aQuitObjectExecute(); });
    defineAction(2, "aCut", "Cut", {}, K(ctrl, Qt::Key_X), [this] { aCutExecute(); });
    defineAction(2, "aCopy", "Copy", {}, K(ctrl, Qt::Key_C), [this] { aCopyExecute(); });
    defineAction(2, "aPaste", "Paste", {}, K(ctrl, Qt::Key_V), [this] { aPasteExecute(); });
    defineAction(2, "aRaiseToTop2", "Raise to top", {}, K(Qt::Key_Home), [this] {
        aSetObjectOrderExecute(m_canvas->sceneObjectCount());
    });
    defineAction(2, "aLowerToBottom2", "Lower to bottom", {}, K(Qt::Key_End), [this] { aSetObjectOrderExecute(1); });
    // Moves the object one step: KOLEJ 3 asks for position 4, and aLower would ask for 2. The
    // selection is read at the moment of the call, and without one nothing happens.
    defineAction(2, "aRaise", "Raise", {}, K(ctrl, Qt::Key_Home), [this] {
        if (const doc::TObj *o = m_canvas->selectedObject())
            aSetObjectOrderExecute(o->KOLEJ + 1);
    });
    defineAction(2, "aLower", "Lower", {}, K(ctrl, Qt::Key_End), [this] {
        if (const doc::TObj *o = m_canvas->selectedObject())
            aSetObjectOrderExecute(o->KOLEJ - 1);
    });
    defineAction(2, "aMonitorCalibration", "Monitor calibration", {}, none, [this] { aMonitorCalibrationExecute(); });
}

void TFormAppZR8::createToolbar()
{
    // Buttons and separators get their object names from running counters, so the order of the
    // calls below matters. UpdateOptionalButtons finds separators 08 and 09 by name; one more
    // separator earlier in the row would make it hide the wrong ones.
    auto *layout = new QHBoxLayout(AdvPanel1);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    int buttonNo = 0;
    int separatorNo = 0;
    auto button = [&](const char *actionName) {
        ++buttonNo;
        QAction *a = m_actions.value(QString::fromLatin1(actionName));
        auto *b = new QToolButton(AdvPanel1);
        b->setObjectName(QStringLiteral("AdvGlowButton%1").arg(buttonNo));
        b->setDefaultAction(a);
        // The toolbar's image list holds a picture per button, in their order.
        a->setProperty(kImageIndexProperty, buttonNo - 1);
        // Images come with the skin; until then the caption shows.
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setProperty("Tag", 32);
        // A tool button outside a QToolBar does not follow its action's visibility, so the state
        // is copied once here and then on each change. UpdateOptionalButtons hides some buttons
        // directly, without touching the action.
        b->setVisible(a->isVisible());
        connect(a, &QAction::visibleChanged, b, [a, b] { b->setVisible(a->isVisible()); });
        layout->addWidget(b);
        // Keyed by the action's name, not by the AdvGlowButton number.
        m_buttons.insert(a->objectName(), b);
        return b;
    };
    auto separator = [&] {
        auto *s = new QFrame(AdvPanel1);
        // The number is padded to two digits, so the third separator becomes aoiSeparator50px03.
        s->setObjectName(QStringLiteral("aoiSeparator50px%1").arg(++separatorNo, 2, 10, QChar(u'0')));
        s->setFrameShape(QFrame::VLine);
        s->setFrameShadow(QFrame::Sunken);
        layout->addWidget(s);
    };
    button("aNewAlbum");
    QToolButton *open = button("aOpenAlbum");
    popmenuOpenAlbum = new QMenu(open);
    popmenuOpenAlbum->setObjectName(QStringLiteral("popmenuOpenAlbum"));
    open->setMenu(popmenuOpenAlbum);
    // The arrow opens the menu, while a click on the button itself still triggers aOpenAlbum.
    open->setPopupMode(QToolButton::MenuButtonPopup);
    // The entries are made once, hidden and without text. Object names count from 1 while
    // m_recentItems counts from 0, so pmOpenAlbum1 is m_recentItems[0]. The handler receives the
    // item that was clicked.
    for (int i = 1; i <= doc::kRecentAlbumSlots; ++i) {
        QAction *item = popmenuOpenAlbum->addAction(QString());
        item->setObjectName(QStringLiteral("pmOpenAlbum%1").arg(i));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, item] { pmOpenAlbumX_OnClick(item); });
        m_recentItems << item;
    }
    // The open album is the first entry: it carries the mark while one is open.
    m_recentItems.first()->setCheckable(true);
    // aboutToShow is emitted just before the menu appears, so entries changed in the handler are
    // already right when it is drawn.
    connect(popmenuOpenAlbum, &QMenu::aboutToShow, this, [this] { popmenuOpenAlbum_OnPopup(); });
    separator();
    button("aUndo");
    separator();
    button("aFullView");
    separator();
    button("aAddPhoto");
    button("aAddText");
    separator();
    button("aEditBackground");
    button("aEditObject");
    button("aDeleteObject");
    separator();
    button("aRaiseToTop");
    button("aLowerToBottom");
    separator();
    button("aSendOrder");
    separator();
    button("aInfo");  // AdvGlowButton13
    button("aHelp");  // AdvGlowButton14
    separator();
    // Number 15 is left out on purpose of the numbering: aClose becomes AdvGlowButton16 and takes
    // image index 15. Without this step both would drop by one.
    ++buttonNo;
    button("aClose"); // AdvGlowButton16
    separator();
    // The stretch takes up the free width and so keeps the logo at the right edge.
    layout->addStretch(1);
    ImageLogo = new QLabel(AdvPanel1);
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    ImageLogo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The window's eventFilter sees the logo's events before the label does.
    ImageLogo->installEventFilter(this);
    layout->addWidget(ImageLogo);
}

QAction *TFormAppZR8::action(const QString &name) const
{
    // Gives null for a name that was never defined.
    return m_actions.value(name);
}

bool TFormAppZR8::actionEnabled(const QString &name) const
{
    // Answers from the result stored by the last UpdateActions, so a change of state shows here
    // after the next update and not before. A name the rules do not list counts as disabled.
    if (kAlwaysEnabled.contains(name))
        return true;
    for (const auto &[n, on] : m_enabling.byName())
        if (n == name)
            return on;
    return false;
}

ActionInputs TFormAppZR8::actionInputs() const
{
    // Gathers the window's state into plain values, so that the rules need no access to widgets,
    // album or canvas. Where the album, canvas or clipboard is absent, the fields that depend on
    // it stay off or keep their defaults.
    ActionInputs in;
    in.open = m_album && m_album->AlbumOpen;
    in.modified = m_album && m_album->Modified;
    QWidget *cw = m_canvas ? m_canvas->widget() : nullptr;
    in.focus = Panel2->hasFocus() || (cw && cw->hasFocus());
    // An open album may still have no current sheet, hence the second test.
    if (in.open) {
        if (const render::TArkusz *g = m_geometry.GenArkusz().Current())
            in.sheetTyp1 = g->Typ1;
    }
    if (m_canvas) {
        // With nothing selected the object fields keep their defaults, so sel has to be read
        // before them. hasCien is derived: it is true when the object's "Cien" parameter is not
        // empty.
        if (const doc::TObj *o = m_canvas->selectedObject()) {
            in.sel = true;
            in.typ = o->TYP;
            in.plik = o->PLIK;
            in.kolej = o->KOLEJ;
            in.tresLines = o->TRESC.size();
            in.cien = o->PARAMS.value(QStringLiteral("Cien"));
            in.hasCien = !in.cien.isEmpty();
        }
        in.sceneCount = m_canvas->sceneObjectCount();
    }
    // The clipboard the paste reads.
    in.clipboardHasObject = !m_folders->TempDir.isEmpty() && m_clipboard
                            && !doc::ClipboardObjectKind(m_clipboard->text(), m_folders->TempDir).isEmpty();
    in.F006 = m_switches.mainWindow.F006;
    in.F012 = m_switches.mainWindow.F012;
    in.F015 = m_switches.mainWindow.F015;
    // Visibility is itself an input to the rules. It is read from the action, not from its toolbar
    // button, and an action that does not exist counts as hidden.
    auto visible = [this](const char *name) {
        const QAction *a = m_actions.value(QString::fromLatin1(name));
        return a && a->isVisible();
    };
    in.visDeleteObject = visible("aDeleteObject");
    in.visRaise = visible("aRaise");
    in.visPhotoEdit = visible("aPhotoEdit");
    in.visPhotoFrame = visible("aPhotoFrame");
    in.visCalendarEdit = visible("aCalendarEdit");
    in.visDeleteObject2 = visible("aDeleteObject2");
    in.visCut = visible("aCut");
    in.visCopy = visible("aCopy");
    in.visPaste = visible("aPaste");
    return in;
}

void TFormAppZR8::UpdateActions()
{
    // The result is stored first, for actionEnabled, and then copied to the actions; buttons
    // follow through their default action. Handlers call this last, once the album and selection
    // have settled.
    m_enabling = computeActionEnabling(actionInputs());
    for (const auto &[name, on] : m_enabling.byName()) {
        if (QAction *a = m_actions.value(name))
            a->setEnabled(on);
    }
    // Has to come after the loop above, because it overrides a computed "off" for these names.
    for (const QString &name : kAlwaysEnabled) {
        if (QAction *a = m_actions.value(name))
            a->setEnabled(true);
    }
    // There may be no canvas, as after FreeCanvas when no placeholder was ever made.
    if (m_canvas)
        m_canvas->UpdateCanvasActions();
}

void TFormAppZR8::UpdateOptionalButtons()
{
    // Works on the buttons that createToolbar stored, so it must run after it. The folder strings
    // are joined without a separator and therefore have to end in a slash.
    const bool info = QFileInfo::exists(m_folders->DataDir + QStringLiteral("Images/InfoAbout.png"));
    // The connection is tested first, so the parameters are read only while the master database is
    // connected.
    const bool help = m_master.connected()
                      && !m_master.params().MasterParam(QStringLiteral("internet"), QStringLiteral("pomoc"), {}).isEmpty();
    m_buttons.value(QStringLiteral("aInfo"))->setVisible(info);
    m_buttons.value(QStringLiteral("aHelp"))->setVisible(help);
    // This separator follows Info and Help and serves both, so it goes only when both are hidden.
    if (auto *s = AdvPanel1->findChild<QWidget *>(QStringLiteral("aoiSeparator50px08")))
        s->setVisible(info || help);
    const bool closeButton = QFileInfo::exists(m_folders->ProgramDir + QStringLiteral("Images/Icon32018_activ.png"));
    m_buttons.value(QStringLiteral("aClose"))->setVisible(closeButton);
    if (auto *s = AdvPanel1->findChild<QWidget *>(QStringLiteral("aoiSeparator50px09")))
        s->setVisible(closeButton);
    // Calibration has no toolbar button, so here the action itself is hidden.
    m_actions.value(QStringLiteral("aMonitorCalibration"))
        ->setVisible(QFileInfo::exists(m_folders->DataDir + QStringLiteral("Images/Calibration.png")));
}

} // namespace zv::app
