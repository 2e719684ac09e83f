#include "app/form_app_zr8.h"

#include "app/background_editor_port.h"
#include "editors/form_background.h"

#include "app/full_view_dock.h"
#include "workspace/about/info_about.h"

#include "app/canvas_dock.h"
#include "app/library_panels.h"
#include "app/modal_focus_return.h"
#include "app/placeholder_canvas.h"
#include "app/side_widgets.h"
#include "app/skin_images.h"
#include "app/window_layout.h"
#include "document/codecs.h"
#include "document/feature_switches.h"
#include "document/file_helpers.h"
#include "document/folders.h"
#include "document/lang_text.h"
#include "document/log.h"
#include "document/master_database.h"
#include "document/obj.h"
#include "document/object_operations.h"
#include "document/recent_albums.h"
#include "document/settings.h"
#include "document/settings_file.h"
#include "document/translation.h"
#include "editors/frame_tabela.h"
#include "platform/core/folders.h"
#include "platform/db/database.h"
#include "render/arkusz.h"
#include "workspace/album_wizard/form_album_wizard.h"
#include "workspace/canvas/canvas_editor.h"
#include "workspace/canvas/form_workspace.h"
#include "workspace/common/busy_cursor.h"
#include "workspace/common/dialog_service.h"
#include "workspace/library/frame_files.h"
#include "workspace/library/library_resources.h"
#include "workspace/library/photo_picker.h"
#include "workspace/library/photo_view.h"
#include "workspace/library/wizard_scenarios.h"
#include "workspace/send_order/form_send_order.h"
#include "workspace/skin/skin_engine.h"
#include "workspace/start_page/start_page.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

namespace zv::app {

namespace {
const QString kTitle = QStringLiteral("Zorvintelle");

// A window caption that never comes out empty while no language file is loaded.
QString captionText()
{
    const QString t = doc::LangText(1000);
    return t.isEmpty() ? kTitle : t;
}

const QStringList kAlwaysEnabled = {QStringLiteral("aOpenAlbum"), QStringLiteral("aClose"),
                                    QStringLiteral("aTranslator"), QStringLiteral("aMonitorCalibration")};

// The top-level widget an event's receiver belongs to: a widget's window, or the widget of a
// window the platform delivered the event to.
QWidget *receiverWindow(QObject *receiver)
{
    if (auto *w = qobject_cast<QWidget *>(receiver))
        return w->window();
    if (receiver && receiver->isWindowType()) {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->windowHandle() == receiver)
                return top;
    }
    return nullptr;
}

// Restores a flag on every way out of a scope.
struct FlagGuard {
    bool &flag;
    explicit FlagGuard(bool &f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
};
} // namespace

TFormAppZR8::TFormAppZR8()
    : m_geometry([this]() -> const doc::MasterParamSource * {
          return m_master.connected() ? &m_master.params() : nullptr;
      })
{
    setObjectName(QStringLiteral("FormAppZR8"));
    setProperty("Tag", QVariant(1000));
    timerPierwszyStart.setObjectName(QStringLiteral("timerPierwszyStart"));
    timerPierwszyStart.setInterval(100);
    timerPierwszyStart.setSingleShot(true);
    connect(&timerPierwszyStart, &QTimer::timeout, this, [this] { timerPierwszyStartTimer(); });
    timerPokazMiniatury.setObjectName(QStringLiteral("timerPokazMiniatury"));
    timerPokazMiniatury.setInterval(5);
    timerPokazMiniatury.setSingleShot(true);
    // The strip comes back at its saved size a moment after the click that asked for it.
    connect(&timerPokazMiniatury, &QTimer::timeout, this, [this] {
        timerPokazMiniatury.stop();
        const QList<int> sizes = AdvSplitter1->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        AdvSplitter1->setSizes({m_settings->ThumbBarSize, std::max(0, total - m_settings->ThumbBarSize)});
    });

    // Body: toolbar on top, below it the client area and the library bar on the right.
    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    AdvPanel1 = new QFrame(body);
    AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
    AdvPanel1->setFixedHeight(50);
    AdvPanel1->setFrameShape(QFrame::StyledPanel);
    bodyLayout->addWidget(AdvPanel1);

    AdvSplitter2 = new ClickSplitter(Qt::Horizontal, body);
    AdvSplitter2->setObjectName(QStringLiteral("AdvSplitter2"));
    AdvSplitter2->setChildrenCollapsible(false);
    bodyLayout->addWidget(AdvSplitter2, 1);

    Panel1 = new QWidget(AdvSplitter2);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The skin engine's key of the panel; a hint that is not shown, so no tooltip.
    Panel1->setProperty("Hint", QStringLiteral("TWorkSpace"));
    auto *p1Layout = new QVBoxLayout(Panel1);
    p1Layout->setContentsMargins(0, 0, 0, 0);
    AdvSplitter1 = new ClickSplitter(Qt::Vertical, Panel1);
    AdvSplitter1->setObjectName(QStringLiteral("AdvSplitter1"));
    p1Layout->addWidget(AdvSplitter1);

    m_workArea = new QWidget;
    auto *workAreaLayout = new QVBoxLayout(m_workArea);
    workAreaLayout->setContentsMargins(0, 0, 0, 0);
    Panel2 = new QWidget(m_workArea);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setProperty("Hint", QStringLiteral("TWorkSpace"));
    Panel2->setFocusPolicy(Qt::StrongFocus);
    auto *workLayout = new QVBoxLayout(Panel2);
    workLayout->setContentsMargins(0, 0, 0, 0);
    workAreaLayout->addWidget(Panel2);
    Panel2->hide();

    AdvNavBar1 = new NavBar(AdvSplitter2);
    AdvNavBar1->setObjectName(QStringLiteral("AdvNavBar1"));
    AdvNavBar1->setMinimumWidth(40);
    AdvSplitter2->addWidget(Panel1);
    AdvSplitter2->addWidget(AdvNavBar1);
    AdvSplitter2->setStretchFactor(0, 1);
    AdvSplitter2->setStretchFactor(1, 0);
    m_navHandleWidth = AdvSplitter2->handleWidth();
    setCentralWidget(body);

    createActions();
    createToolbar();

    resize(1072, 697);
    FormCreate();

    // Work panel enter and exit change what the object actions may do.
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        QWidget *cw = m_canvas ? m_canvas->widget() : nullptr;
        auto ours = [&](QWidget *w) { return w && (w == Panel2 || w == cw || (cw && cw->isAncestorOf(w))); };
        if (ours(old) != ours(now))
            UpdateActions();
    });
    qApp->installEventFilter(this);
    m_modalFocusReturn = std::make_unique<ModalFocusReturn>();
}

TFormAppZR8::~TFormAppZR8()
{
    // The children go after this body: nothing may reach the window while they do.
    qApp->removeEventFilter(this);
    m_modalFocusReturn.reset();
    disconnect(m_focusConnection);
    m_canvas = nullptr;
    library::setCalendarRenderer(nullptr);
    FormDestroy();
}

// --- Actions ----------------------------------------------------------------------------------

void TFormAppZR8::defineAction(int list, const char *name, const QString &caption, const QString &hint,
                               QKeyCombination key, std::function<void()> handler)
{
    auto *a = new QAction(caption, this);
    const QString n = QString::fromLatin1(name);
    a->setObjectName(n);
    if (!hint.isEmpty())
        a->setToolTip(hint);
    m_actions.insert(n, a);
    m_handlers.insert(n, handler);
    connect(a, &QAction::triggered, this, [this, n] { runAction(n); });
    if (key != QKeyCombination())
        m_keys.bind(list, n, key);
}

void TFormAppZR8::runAction(const QString &name)
{
    const auto it = m_handlers.constFind(name);
    if (it != m_handlers.constEnd() && *it)
        (*it)();
}

void TFormAppZR8::createActions()
{
    using K = QKeyCombination;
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

    defineAction(2, "aPhotoEdit", "Edit photo", {}, K(Qt::Key_Return), [this] { aObjectDialogExecute(QStringLiteral("aPhotoEdit")); });
    defineAction(2, "aPhotoFrame", "Photo frame", {}, K(Qt::Key_F4), [this] { aObjectDialogExecute(QStringLiteral("aPhotoFrame")); });
    defineAction(2, "aTextEdit", "Edit text", {}, K(Qt::Key_Return), [this] { aObjectDialogExecute(QStringLiteral("aTextEdit")); });
    defineAction(2, "aCalendarEdit", "Edition of calendar", {}, K(Qt::Key_Return), [this] { aObjectDialogExecute(QStringLiteral("aCalendarEdit")); });
    defineAction(2, "aOpacity", "Opacity", {}, K(Qt::Key_F5), [this] { aObjectDialogExecute(QStringLiteral("aOpacity")); });
    defineAction(2, "aShadow", "Object's shadow", {}, K(Qt::Key_F6), [this] { aObjectDialogExecute(QStringLiteral("aShadow")); });
    defineAction(2, "aDeleteMaskFrameObject", "Delete mask/frame/object", {}, K(Qt::Key_Delete),
                 [this] { aDeleteMaskFrameObjectExecute(); });
    defineAction(2, "aDeleteShadowObject", "Delete shadow/object", {}, K(Qt::Key_Delete),
                 [this] { aDeleteMaskFrameObjectExecute(); });
    defineAction(2, "aDeleteObject2", "Delete object", {}, K(ctrl, Qt::Key_Delete), [this] { aDeleteObjectExecute(); });
    defineAction(2, "aQuitObject", "aQuitObject", {}, K(Qt::Key_Escape), [this] { aQuitObjectExecute(); });
    defineAction(2, "aCut", "Cut", {}, K(ctrl, Qt::Key_X), [this] { aCutExecute(); });
    defineAction(2, "aCopy", "Copy", {}, K(ctrl, Qt::Key_C), [this] { aCopyExecute(); });
    defineAction(2, "aPaste", "Paste", {}, K(ctrl, Qt::Key_V), [this] { aPasteExecute(); });
    defineAction(2, "aRaiseToTop2", "Raise to top", {}, K(Qt::Key_Home), [this] {
        aSetObjectOrderExecute(m_canvas->sceneObjectCount());
    });
    defineAction(2, "aLowerToBottom2", "Lower to bottom", {}, K(Qt::Key_End), [this] { aSetObjectOrderExecute(1); });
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
        b->setVisible(a->isVisible());
        connect(a, &QAction::visibleChanged, b, [a, b] { b->setVisible(a->isVisible()); });
        layout->addWidget(b);
        m_buttons.insert(a->objectName(), b);
        return b;
    };
    auto separator = [&] {
        auto *s = new QFrame(AdvPanel1);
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
    open->setPopupMode(QToolButton::MenuButtonPopup);
    for (int i = 1; i <= doc::kRecentAlbumSlots; ++i) {
        QAction *item = popmenuOpenAlbum->addAction(QString());
        item->setObjectName(QStringLiteral("pmOpenAlbum%1").arg(i));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, item] { pmOpenAlbumX_OnClick(item); });
        m_recentItems << item;
    }
    // The open album is the first entry: it carries the mark while one is open.
    m_recentItems.first()->setCheckable(true);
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
    ++buttonNo;
    button("aClose"); // AdvGlowButton16
    separator();
    layout->addStretch(1);
    ImageLogo = new QLabel(AdvPanel1);
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    ImageLogo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ImageLogo->installEventFilter(this);
    layout->addWidget(ImageLogo);
}

QAction *TFormAppZR8::action(const QString &name) const
{
    return m_actions.value(name);
}

bool TFormAppZR8::actionEnabled(const QString &name) const
{
    if (kAlwaysEnabled.contains(name))
        return true;
    for (const auto &[n, on] : m_enabling.byName())
        if (n == name)
            return on;
    return false;
}

ActionInputs TFormAppZR8::actionInputs() const
{
    ActionInputs in;
    in.open = m_album && m_album->AlbumOpen;
    in.modified = m_album && m_album->Modified;
    QWidget *cw = m_canvas ? m_canvas->widget() : nullptr;
    in.focus = Panel2->hasFocus() || (cw && cw->hasFocus());
    if (in.open) {
        if (const render::TArkusz *g = m_geometry.GenArkusz().Current())
            in.sheetTyp1 = g->Typ1;
    }
    if (m_canvas) {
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
    m_enabling = computeActionEnabling(actionInputs());
    for (const auto &[name, on] : m_enabling.byName()) {
        if (QAction *a = m_actions.value(name))
            a->setEnabled(on);
    }
    for (const QString &name : kAlwaysEnabled) {
        if (QAction *a = m_actions.value(name))
            a->setEnabled(true);
    }
    if (m_canvas)
        m_canvas->UpdateCanvasActions();
}

void TFormAppZR8::UpdateOptionalButtons()
{
    const bool info = QFileInfo::exists(m_folders->DataDir + QStringLiteral("Images/InfoAbout.png"));
    const bool help = m_master.connected()
                      && !m_master.params().MasterParam(QStringLiteral("internet"), QStringLiteral("pomoc"), {}).isEmpty();
    m_buttons.value(QStringLiteral("aInfo"))->setVisible(info);
    m_buttons.value(QStringLiteral("aHelp"))->setVisible(help);
    if (auto *s = AdvPanel1->findChild<QWidget *>(QStringLiteral("aoiSeparator50px08")))
        s->setVisible(info || help);
    const bool closeButton = QFileInfo::exists(m_folders->ProgramDir + QStringLiteral("Images/Icon32018_activ.png"));
    m_buttons.value(QStringLiteral("aClose"))->setVisible(closeButton);
    if (auto *s = AdvPanel1->findChild<QWidget *>(QStringLiteral("aoiSeparator50px09")))
        s->setVisible(closeButton);
    m_actions.value(QStringLiteral("aMonitorCalibration"))
        ->setVisible(QFileInfo::exists(m_folders->DataDir + QStringLiteral("Images/Calibration.png")));
}

// --- Lifecycle ----------------------------------------------------------------------------------

void TFormAppZR8::FormCreate()
{
    FirstShow = true;
    InitFolders();
    setWindowTitle(captionText());

    // The log: a data folder that is missing leaves it closed, and nothing is written.
    try {
        doc::ErrorLog::open(m_folders->DataDir + kTitle + QStringLiteral(".log"));
    } catch (const Exception &) {
    }
    doc::ErrorLog::setWarningBox(
        [](const QString &caption, const QString &text) { ws::DialogService::warning(caption, text); });
    // An impossible date text (a calendar's start date) beeps and is shown in a plain box.
    doc::setDateErrorService([](const QString &message) {
        QApplication::beep();
        ws::DialogService::message(kTitle, message);
    });
    ws::DialogService::setParentWindow(this);
    SetupColorPicker();

    m_settings = std::make_unique<doc::Settings>();
    try {
        m_credentials = doc::readDbCredentials(doc::editionConfigPath(m_folders->DataDir));
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("U1.FC.63"), e.message(), false);
    }
    m_album = std::make_unique<doc::Album>(*this, m_geometry, m_credentials);
    CreateOperations();
    Form_StartPage = new ws::TForm_StartPage([this] { return RecentAlbumList(); }, this);
    try {
        CreateSideFrames();
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("U1.FC.63"), e.message(), false);
    }
}

void TFormAppZR8::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (FirstShow)
        FormShow();
}

void TFormAppZR8::FormShow()
{
    SkinThumbBar();
    LoadSkinImages(*this, ImageLogo, {m_folders->ProgramDir, m_folders->DataDir});
    try {
        SkinAllForms(m_folders->ProgramDir + QStringLiteral("Images/"));
        if (!m_startupProblem.isEmpty())
            throw Exception(m_startupProblem);
        ConnectMaster();
        ReadSettings();
        LoadRecentAlbums();
        ShowSplash();
        ApplyWindowLayout();
        SetupLibraryPanels();
        LoadTranslatorLibrary();
        ApplyLanguage();
        DockCanvas();
        UpdateActions();
        UpdateOptionalButtons();
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("U1.FS.85"), e.message(), true);
    }
    QCoreApplication::processEvents();
    if (FirstShow)
        timerPierwszyStart.start();
    FirstShow = false;
}

void TFormAppZR8::DockCanvas()
{
    // Showing the canvas inside a visible panel creates its drawing context; the panel stays
    // hidden until an album is open.
    Panel2->show();
    m_canvas->widget()->show();
    CheckCanvasContext();
    Panel2->hide();
}

void TFormAppZR8::timerPierwszyStartTimer()
{
    timerPierwszyStart.stop();
    m_firstStartTimerRan = true;
    QCoreApplication::processEvents();
    try {
        if (m_album && m_album->IBDatabaseAlbum().connected())
            ws::DialogService::information(kTitle, QStringLiteral("Database ALBUM Connected!"));
        ApplyMasterParams();
        UpdateActions();
        if (AdvSmoothSplashScreen1)
            AdvSmoothSplashScreen1->CloseSplash();
        if (m_settingsRead)
            ShowCalibration(false);
        // A window closed meanwhile (a termination signal during the calibration) offers nothing more.
        if (!m_closed)
            ShowStartPage();
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("U1.tPST.115"), e.message(), false);
    }
}

bool TFormAppZR8::FormCloseQuery()
{
    // The optional translator library may veto closing.
    return m_translator.mayClose();
}

void TFormAppZR8::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // A commit that fails must not lose the user's edits behind their back: they are told and
    // may keep the window open to try again.
    if (!MayLeaveAlbum()) {
        event->ignore();
        return;
    }
    FormClose();
    m_closed = true;
    event->accept();
}

void TFormAppZR8::FormClose()
{
    try {
        if (m_album)
            m_album->CommitAlbum();
        m_master.Disconnect();
        doc::setCurrentMasterParams(nullptr);
        if (m_album && m_album->IBDatabaseAlbum().connected())
            m_album->IBDatabaseAlbum().disconnect();
        StopLibraryFrames();
        WriteSettings();
        SaveRecentAlbums();
        FreeSideFrames();
        if (!m_folders->TempDir.isEmpty())
            removeTree(m_folders->TempDir);
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("U1.FC.131"), e.message(), false);
    }
}

void TFormAppZR8::FormDestroy()
{
    try {
        FreeCanvas();
        FreeThumbBar();
        FreeOperations();
        m_album.reset();
        m_translator.unload();
        ws::DialogService::setParentWindow(nullptr);
        doc::ErrorLog::setWarningBox({});
        doc::setDateErrorService({});
        doc::ErrorLog::close();
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("U1.FD.143"), e.message(), false);
    }
}

// --- Folders, settings, master database ----------------------------------------------------------

void TFormAppZR8::InitFolders()
{
    try {
        m_folders = std::make_unique<doc::Folders>(doc::InitFolders());
    } catch (const Exception &e) {
        // No private temporary folder: the program runs without one rather than use a shared one.
        m_folders = std::make_unique<doc::Folders>(
            doc::makeFolders(programDir(), documentsDir(), dataDir(), QString()));
        m_folders->TempDir.clear();
        m_startupProblem = e.message();
    }
}

void TFormAppZR8::ConnectMaster()
{
    if (m_master.connected())
        ws::DialogService::information(kTitle, QStringLiteral("Database MASTER Connected!"));
    m_master.ConnectMaster(doc::masterDatabasePath(m_folders->DataDir), m_credentials);
    doc::setCurrentMasterParams(&m_master.params());
    ApplyFeatureSwitches();
}

void TFormAppZR8::ApplyFeatureSwitches()
{
    // What was read before a bad value still applies; the bad value then ends the start-up block.
    // The switches name actions and components (toolbar separators) alike.
    auto apply = [this] {
        for (auto it = m_switches.mainWindow.visible.constBegin(); it != m_switches.mainWindow.visible.constEnd();
             ++it) {
            if (QAction *a = m_actions.value(it.key()))
                a->setVisible(*it);
            else if (auto *w = findChild<QWidget *>(it.key()))
                w->setVisible(*it);
        }
        if (CanvasDock *dock = canvasDock())
            dock->windowEditors().setPhotoEditorSwitches(m_switches.photoEditor.visible);
        // The canvas's switches come last.
        if (ws::CanvasWindow *cw = canvasWindow())
            cw->ApplyWorkspaceFeatureSwitches(m_switches.canvas);
    };
    try {
        doc::readFeatureSwitches(m_master.params(), m_switches);
    } catch (const Exception &) {
        apply();
        throw;
    }
    apply();
}

void TFormAppZR8::ApplyLanguage()
{
    QList<QObject *> forms;
    for (QWidget *w : QApplication::topLevelWidgets())
        forms << w;
    if (!forms.contains(this))
        forms << this;
    doc::ApplyLanguage(doc::languageFilePath(m_folders->ProgramDir, kTitle), forms, UiTextSetters());
    setAlbumCaption(m_album && m_album->AlbumOpen ? QFileInfo(m_album->path()).fileName() : QString());
}

void TFormAppZR8::ReadSettings()
{
    doc::SettingsFile file(doc::settingsFilePath(m_folders->DataDir));
    LibraryPanelSettings panels(m_libraryFrames);
    *m_settings = doc::ReadSettings(file, m_folders->DocumentsDir, m_folders->AlbumsDir(), m_master.params(), &panels);
    LoadColorPickerSettings(file);
    m_album->LastAlbumDir = m_settings->LastAlbumDir;
    albumWizard()->LoadWizardLayout(file);
    m_settingsRead = true;
}

void TFormAppZR8::WriteSettings()
{
    // A start-up block that failed before the settings were read leaves the user's file as it is.
    if (!m_settingsRead)
        return;
    if (!m_album->LastAlbumDir.isEmpty())
        m_settings->LastAlbumDir = m_album->LastAlbumDir;
    doc::SettingsFile file(doc::settingsFilePath(m_folders->DataDir));
    LibraryPanelSettings panels(m_libraryFrames);
    doc::WriteSettings(file, *m_settings, &panels);
    SaveColorPickerSettings(file);
    if (Form_AlbumWizard)
        Form_AlbumWizard->SaveWizardLayout(file);
}

void TFormAppZR8::ApplyMasterParams()
{
    m_masterParams = doc::ReadMainWindowMasterParams(m_master.params());
    CompanyId = m_masterParams.CompanyId;
    if (Form_SendOrder)
        Form_SendOrder->ShowStepTexts();
    ImageLogo->setToolTip(m_masterParams.LogoHint);
    ImageLogo->setCursor(m_masterParams.LogoHandCursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_renderers->photos().LoadNewPhotoSettings(m_master.connected() ? &m_master.params() : nullptr);
}

// --- Side panels and layout ----------------------------------------------------------------------

void TFormAppZR8::CreateSideFrames()
{
    CreateThumbBar();
    AdvSplitter1->addWidget(ThumbBar);
    AdvSplitter1->addWidget(m_workArea);
    AdvSplitter1->setStretchFactor(0, 0);
    AdvSplitter1->setStretchFactor(1, 1);
    AdvSplitter1->setCollapsible(0, true);
    AdvSplitter1->setCollapsible(1, false);

    CreateLibraryFrames();
    const int image = AdvNavBar1->panelCount();
    NavBarPanel *options = AdvNavBar1->addPanel(QStringLiteral("NavBarPanelOPTIONS"), QStringLiteral("Options"), image);
    FOpcje = new ed::TFrame_Tabela(options);
    FOpcje->setObjectName(QStringLiteral("FOpcje"));
    FOpcje->LoadGroupPictures(m_folders->ProgramDir + QStringLiteral("Images/"));
    options->layout()->addWidget(FOpcje);
    // The side panels' image lists: one entry per panel, built-in entries empty.
    QList<QImage> large(image + 1), small(image + 1);
    LoadImageListPngs(large, m_folders->ProgramDir, QStringLiteral("IconRP32"));
    LoadImageListPngs(small, m_folders->ProgramDir, QStringLiteral("IconRP16"));
    AdvNavBar1->setTabImages(std::move(large), std::move(small));
    auto *calibrate = new QToolButton(options);
    calibrate->setObjectName(QStringLiteral("btnMonitorCalibration"));
    calibrate->setDefaultAction(m_actions.value(QStringLiteral("aMonitorCalibration")));
    calibrate->setToolButtonStyle(Qt::ToolButtonTextOnly);
    calibrate->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    calibrate->setFixedHeight(25);
    connect(calibrate->defaultAction(), &QAction::visibleChanged, calibrate,
            [calibrate] { calibrate->setVisible(calibrate->defaultAction()->isVisible()); });
    options->layout()->addWidget(calibrate);
    AdvNavBar1->setSplitterPosition(AdvNavBar1->panelCount());

    // The OpenGL canvas in the work panel (the placeholder when it gets no context).
    CreateCanvas();

    connect(AdvSplitter1, &QSplitter::splitterMoved, this, [this](int pos, int) { AdvSplitter1CanResize(pos); });
    connect(AdvSplitter1, &ClickSplitter::handleDoubleClicked, this, [this] { AdvSplitter1DblClick(); });
    connect(AdvSplitter1, &ClickSplitter::handleClicked, this, [this] { AdvSplitter1Click(); });
    connect(AdvSplitter2, &QSplitter::splitterMoved, this, [this](int pos, int) {
        AdvSplitter2CanResize(AdvSplitter2->width() - pos - AdvSplitter2->handleWidth());
    });
    connect(AdvSplitter2, &ClickSplitter::handleDoubleClicked, this, [this] { AdvSplitter2DblClick(); });
    connect(AdvNavBar1, &NavBar::mouseMovedOver, this, [this](QPoint p) { AdvNavBar1MouseMove(p); });
    connect(AdvNavBar1, &NavBar::mouseLeft, this, [this] { AdvNavBar1MouseLeave(); });
    connect(AdvNavBar1, &NavBar::tabClicked, this, [this](int i) { AdvNavBar1Click(i); });
    connect(AdvNavBar1, &NavBar::activePanelChanged, this, [this](int i) { AdvNavBar1Change(i); });
}

void TFormAppZR8::ApplyWindowLayout()
{
    // The lab's skin over every window made so far; the windows made later take it when made.
    if (m_master.connected()) {
        QList<QObject *> forms;
        for (QWidget *w : QApplication::topLevelWidgets())
            forms << w;
        ws::GUI().ApplySkin(m_master.IBTransactionMaster(), ThumbBar, forms);
    }
    PlaceThumbBar(m_settings->ThumbBarLeft, m_settings->ThumbBarSize);
    AdvNavBar1->setActivePanelIndex(0);
    AdvNavBar1->setSplitterPosition(m_settings->RPSplitPos);
    applyNavBarWidth();
}

void TFormAppZR8::applyNavBarWidth()
{
    const bool expanded = !AdvNavBar1->collapsed();
    if (expanded) {
        AdvNavBar1->setMinimumWidth(40);
        AdvNavBar1->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        AdvNavBar1->setFixedWidth(kNavBarCollapsedWidth);
    }
    AdvSplitter2->setHandleWidth(expanded ? m_navHandleWidth : 0);
    if (QSplitterHandle *h = AdvSplitter2->handle(1))
        h->setEnabled(expanded);
    const int w = expanded ? navBarWidth(m_settings->RightPanelSize) : kNavBarCollapsedWidth;
    const int total = std::max(AdvSplitter2->width(), width());
    AdvSplitter2->setSizes({std::max(0, total - w), w});
}

void TFormAppZR8::PlaceThumbBar(bool left, int size)
{
    m_settings->ThumbBarLeft = left;
    m_settings->ThumbBarSize = size;
    if (!ThumbBar)
        return;
    AdvSplitter1->setOrientation(left ? Qt::Horizontal : Qt::Vertical);
    ThumbBar->setProperty("gradientHorizontal", left);
    // A top strip shows only while an open album has more than one sheet.
    int shown = size;
    if (!left) {
        const bool several = m_album && m_album->AlbumOpen && m_album->sqlArkusze().isOpen()
                             && m_album->sqlArkusze().recordCount() > 1;
        shown = several ? size : 0;
    }
    const int total = left ? std::max(AdvSplitter1->width(), 400) : std::max(AdvSplitter1->height(), 400);
    AdvSplitter1->setSizes({shown, std::max(0, total - shown)});
}

void TFormAppZR8::FreeSideFrames()
{
    // The strip, the library frames in their order and the options frame; the empty panels stay
    // until the window goes.
    FreeThumbBar();
    for (const LibraryPanelDef &def : kLibraryPanels)
        delete m_libraryFrames.take(QString::fromLatin1(def.frame));
    delete FOpcje;
    FOpcje = nullptr;
}

QString TFormAppZR8::LayoutFileMaskOfCurrentSheet() const
{
    const render::TGenArkusz &gen = m_geometry.GenArkusz();
    const render::TArkusz *g = gen.Current();
    // Also while the album opens: its first sheet is shown before the open completes.
    if (!g || !m_album || !m_album->sqlArkusze().isOpen() || m_album->sqlArkusze().isEmpty())
        return {};
    LayoutMaskInput in;
    in.kolej = m_album->sqlArkusze().asInt(QStringLiteral("KOLEJ"));
    in.coverKind = gen.CoverKind();
    in.dubel = gen.Dubel();
    in.szyk = g->SZYK;
    in.bind = g->Bind;
    in.spine = g->Spine;
    in.width = g->Width;
    in.height = g->Height;
    return LayoutFileMask(in);
}

void TFormAppZR8::UpdateLayoutsFrameMask()
{
    const QString mask = LayoutFileMaskOfCurrentSheet();
    if (mask.isEmpty())
        return;
    setLayoutsMask(mask);
}

void TFormAppZR8::setLayoutsMask(const QString &mask)
{
    library::TFrame_Files *layouts = m_libraryFrames.value(QStringLiteral("FUklady"));
    if (layouts && layouts->fileMask() != mask)
        layouts->SetFileMask(mask);
}

// --- Strip splitter and library bar --------------------------------------------------------------

void TFormAppZR8::AdvSplitter1CanResize(int newSize)
{
    const int size = thumbSplitterSize(newSize);
    if (size != newSize) {
        const QList<int> sizes = AdvSplitter1->sizes();
        AdvSplitter1->setSizes({size, sizes.value(0) + sizes.value(1) - size});
    }
    if (size != 0)
        m_settings->ThumbBarSize = size;
}

void TFormAppZR8::AdvSplitter1DblClick()
{
    const QList<int> sizes = AdvSplitter1->sizes();
    AdvSplitter1->setSizes({0, sizes.value(0) + sizes.value(1)});
}

void TFormAppZR8::AdvSplitter1Click()
{
    if (AdvSplitter1->sizes().value(0) == 0)
        timerPokazMiniatury.start();
}

void TFormAppZR8::AdvSplitter2CanResize(int newSize)
{
    const NavBarResize r = navSplitterResize(newSize, width());
    if (r.expanded)
        m_settings->RightPanelSize = r.size;
    AdvNavBar1->setCollapsed(!r.expanded);
    AdvNavBar1CollapsChange();
}

void TFormAppZR8::AdvSplitter2DblClick()
{
    AdvNavBar1->setCollapsed(true);
    AdvNavBar1CollapsChange();
}

void TFormAppZR8::AdvNavBar1CollapsChange()
{
    AdvNavBar1->setSplitterPosition(AdvNavBar1->collapsed() ? AdvNavBar1->panelCount() : m_settings->RPSplitPos);
    applyNavBarWidth();
    if (AdvNavBar1->collapsed())
        CloseLibraryPreview();
}

void TFormAppZR8::AdvNavBar1MouseMove(QPoint pos)
{
    HoverTabIndex = AdvNavBar1->tabAt(pos);
    if (AdvNavBar1->collapsed()) {
        NavBarPanel *p = AdvNavBar1->panel(HoverTabIndex >= 0 ? HoverTabIndex : AdvNavBar1->activePanelIndex());
        if (p)
            AdvNavBar1->setCollapsedCaption(p->caption() + QString(90, u' '));
    }
    // The tabs shown as small buttons, which carry no caption, name their panel in their tool
    // tips (NavBar), also while the bar is collapsed.
}

void TFormAppZR8::AdvNavBar1MouseLeave()
{
    if (NavBarPanel *p = AdvNavBar1->activePanel())
        AdvNavBar1->setCollapsedCaption(p->caption() + QString(90, u' '));
}

void TFormAppZR8::AdvNavBar1Click(int index)
{
    if (!AdvNavBar1->collapsed())
        return;
    if (index >= 0)
        AdvNavBar1->setActivePanelIndex(index);
    AdvNavBar1->setCollapsed(false);
    AdvNavBar1CollapsChange();
}

void TFormAppZR8::AdvNavBar1Change(int index)
{
    ReselectLibraryFrames(index);
}

// --- Application hooks ---------------------------------------------------------------------------

bool TFormAppZR8::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ImageLogo && event->type() == QEvent::MouseButtonRelease) {
        ImageLogoClick();
        return false;
    }
    return ApplicationEvents1Message(watched, event);
}

bool TFormAppZR8::ApplicationEvents1Message(QObject *receiver, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        if (m_rerouting || !m_canvas)
            return false;
        auto *we = static_cast<QWheelEvent *>(event);
        const QPoint global = we->globalPosition().toPoint();
        // The window the wheel was delivered to lies under the mouse; only when the point is
        // outside it (a captured mouse) ask the window system.
        QWidget *under = nullptr;
        if (QWidget *top = receiverWindow(receiver); top && top->rect().contains(top->mapFromGlobal(global)))
            under = top->childAt(top->mapFromGlobal(global));
        if (!under)
            under = QApplication::widgetAt(global);
        if (!under)
            return false;
        QWidget *cw = m_canvas->widget();
        if (under == cw || cw->isAncestorOf(under)) {
            if (const int direction = ws::WheelDirection(we->angleDelta(), we->modifiers()))
                m_canvas->HandleCanvasWheel(direction > 0, we->modifiers());
            return true;
        }
        // The wheel acts on what is under the mouse, not on the focused control.
        auto *target = qobject_cast<QWidget *>(receiver);
        if (target && target != under && !target->isAncestorOf(under) && !under->isAncestorOf(target)) {
            // A sent event is not passed on to the parents by Qt, so do it here until one takes it.
            FlagGuard guard(m_rerouting);
            for (QWidget *w = under; w; w = w->parentWidget()) {
                QWheelEvent copy(w->mapFromGlobal(we->globalPosition()), we->globalPosition(), we->pixelDelta(),
                                 we->angleDelta(), we->buttons(), we->modifiers(), we->phase(), we->inverted(),
                                 we->source());
                QApplication::sendEvent(w, &copy);
                if (copy.isAccepted() || w->isWindow())
                    break;
            }
            return true;
        }
        return false;
    }

    if (event->type() != QEvent::KeyPress)
        return false;
    auto *target = qobject_cast<QWidget *>(receiver);
    if (!target || target->window() != this)
        return false;
    // Once per key press: the focused control gets it first, its parents only when it is passed
    // on. A step may move the focus to one of those parents (a sheet change), so a press passed
    // on is told by the event and its chain of receivers, not by the focus.
    auto *ke = static_cast<QKeyEvent *>(event);
    const bool passedOn = event == m_keyEvent && ke->timestamp() == m_keyTimestamp && m_keyReceiver
                          && m_keyReceiver->parentWidget() == target;
    m_keyEvent = event;
    m_keyTimestamp = ke->timestamp();
    m_keyReceiver = target;
    if (passedOn)
        return false;
    QWidget *focus = QApplication::focusWidget();
    if (target != focus && !(focus == nullptr && target == this))
        return false;
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this)
        return false;

    const bool keypad = ke->modifiers().testFlag(Qt::KeypadModifier);
    QAction *canvasAction = nullptr;
    if (m_canvas) {
        switch (ke->key()) {
        case Qt::Key_PageUp: canvasAction = m_canvas->aPagePrevious(); break;
        case Qt::Key_PageDown: canvasAction = m_canvas->aPageNext(); break;
        case Qt::Key_Plus: canvasAction = keypad ? m_canvas->aZoomIn() : nullptr; break;
        case Qt::Key_Minus: canvasAction = keypad ? m_canvas->aZoomOut() : nullptr; break;
        case Qt::Key_Slash: canvasAction = keypad ? m_canvas->aZoomFit() : nullptr; break;
        default: break;
        }
    }
    if (canvasAction && canvasAction->isEnabled())
        canvasAction->trigger(); // the key goes on to the control

    // The window sees keys first: Alt alone is swallowed.
    if (ke->key() == Qt::Key_Alt)
        return true;

    int key = ke->key();
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
    const QString name = m_keys.dispatch(QKeyCombination(mods, Qt::Key(key)),
                                         [this](const QString &n) { return actionEnabled(n); });
    if (name.isEmpty())
        return false;
    runAction(name);
    return true;
}

void TFormAppZR8::ImageLogoClick()
{
    ws::DialogService::openExternalAddress(ImageLogo->toolTip(), QStringLiteral("U1.ILC.1"));
}

// --- Action handlers -----------------------------------------------------------------------------

void TFormAppZR8::featureUnavailable()
{
    ws::DialogService::information(captionText(), doc::LangTextOr(1011, QStringLiteral("This function is not available yet.")));
}

void TFormAppZR8::aNewAlbumExecute()
{
    // The open album stays open behind the wizard, committed; a generated album replaces it.
    // A failed commit asks as closing does.
    if (!MayLeaveAlbum()) {
        UpdateActions();
        return;
    }
    ws::TForm_AlbumWizard *wizard = albumWizard();
    if (m_masterParams.SkipPhotosStep)
        wizard->SkipPhotosStep();
    ws::TForm_AlbumWizard::GenerationContext context;
    context.folders = *m_folders;
    context.credentials = m_credentials;
    context.companyId = CompanyId;
    context.lastAlbumDir = m_album->LastAlbumDir;
    context.calendars = &Calendars();
    context.openAlbum = [this](const QString &path) {
        m_album->LastAlbumDir = QFileInfo(path).absolutePath() + u'/';
        if (m_album->IBDatabaseAlbum().connected())
            CloseAlbum();
        OpenAlbum(path);
    };
    wizard->setGenerationContext(std::move(context));
    wizard->exec();
    UpdateActions();
}

ws::TForm_SendOrder *TFormAppZR8::sendOrderWizard()
{
    if (!Form_SendOrder) {
        ws::SendOrderContext context{*m_album, *m_renderers, m_master.params()};
        context.masterTransaction = m_master.connected() ? &m_master.IBTransactionMaster() : nullptr;
        context.programDir = m_folders->ProgramDir;
        context.dataDir = m_folders->DataDir;
        context.tempDir = m_folders->TempDir;
        context.companyId = CompanyId;
        context.applicationTitle = QApplication::applicationDisplayName();
        context.lastExportDir = &m_settings->LastExportDir;
        Form_SendOrder = new ws::TForm_SendOrder(std::move(context), this);
        ws::GUI().SkinLateWindow(*Form_SendOrder);
    }
    return Form_SendOrder;
}

ws::TForm_AlbumWizard *TFormAppZR8::albumWizard()
{
    if (!Form_AlbumWizard) {
        Form_AlbumWizard = new ws::TForm_AlbumWizard(m_master, m_folders->DataDir, m_folders->ProgramDir, this);
        Form_AlbumWizard->setScenarioSource(library::MakeWizardScenarioSource());
        // The photo step's folder tree and photo list.
        auto *picker = new library::TFrmDirsFiles;
        picker->setObjectName(QStringLiteral("FPliki"));
        ws::TForm_AlbumWizard *wizard = Form_AlbumWizard;
        picker->SetOwnerCallbacks(nullptr, 0, [wizard](const QString &path) { wizard->PhotoListDoubleClicked(path); });
        ws::TForm_AlbumWizard::PhotoSource source;
        source.widget = picker;
        source.selectedPaths = [picker] { return picker->FrmFiles1->selectedPaths(); };
        source.currentFolder = [picker] { return picker->CurrentFolder(); };
        source.showPreview = [](const QString &path, QWidget *anchor) {
            library::TForm_PhotoView::instance().ShowImagePreview(path, anchor, false);
        };
        source.markAdded = [picker](const QSet<QString> &added) { picker->FrmFiles1->setAddedPhotos(added); };
        source.startBrowsing = [picker] {
            picker->StartBrowsing(QStringLiteral("PLIKG"), QString(),
                                  QStringLiteral("*.jpeg;*.jpg;*.png;*.gif;*.tiff;*.tif;*.bmp"));
        };
        source.stopBrowsing = [picker] { picker->StopBrowsing(); };
        source.loadSettings = [picker](const QString &section, const doc::SettingsFile &file) {
            picker->LoadSettings(section, file);
        };
        source.saveSettings = [picker](const QString &section, doc::SettingsFile &file) {
            picker->SaveSettings(section, file);
        };
        Form_AlbumWizard->setPhotoSource(std::move(source));
        if (QWidget *area = Form_AlbumWizard->findChild<QWidget *>(QStringLiteral("AdvPanel5")))
            picker->FrmFiles1->setPreviewAnchor(area);
        ws::GUI().SkinLateWindow(*Form_AlbumWizard);
    }
    return Form_AlbumWizard;
}

void TFormAppZR8::aOpenAlbumExecute()
{
    const QString path = ws::DialogService::openFile(
        captionText(), m_album->LastAlbumDir.isEmpty() ? m_folders->AlbumsDir() : m_album->LastAlbumDir,
        {doc::LangTextOr(1003, QStringLiteral("Albums")) + QStringLiteral(" (*.kdv2 *.fdb)"),
         doc::LangTextOr(1004, QStringLiteral("All files")) + QStringLiteral(" (*)")});
    if (!path.isEmpty() && MayLeaveAlbum()) {
        doc::BusyCursor busy(*this);
        m_album->OpenAlbum(path);
    }
    UpdateActions();
}

void TFormAppZR8::aUndoExecute()
{
    UndoToLastCommit();
    UpdateSheetThumbnail();
}

void TFormAppZR8::aFullViewExecute()
{
    if (!m_album->AlbumOpen)
        return;
    const int sheetId = m_album->currentSheetId();
    m_album->CommitAlbum();
    {
        FullViewDock host(*this);
        ws::TForm_FullView view(host, this);
        view.setWindowState(Qt::WindowMaximized);
        view.exec();
    }
    // The main hook again; the editor follows the sheet the view was closed on.
    m_album->setSheetHook({});
    m_album->attachSheetHook();
    if (m_album->currentSheetId() != sheetId)
        m_album->sqlArkuszeAfterScroll();
    UpdateActions();
}

void TFormAppZR8::aAddPhotoExecute()
{
    const QStringList filters = {
        doc::LangTextOr(1005, QStringLiteral("All pictures")) + QStringLiteral(" (*.jpeg *.jpg *.png *.gif *.tiff *.tif *.bmp "
                                                                      "*.JPEG *.JPG *.PNG *.GIF *.TIFF *.TIF *.BMP)"),
        doc::LangTextOr(1006, QStringLiteral("JPEG pictures")) + QStringLiteral(" (*.jpeg *.jpg *.JPEG *.JPG)"),
        doc::LangTextOr(1007, QStringLiteral("PNG pictures")) + QStringLiteral(" (*.png *.PNG)"),
        doc::LangTextOr(1008, QStringLiteral("GIF pictures")) + QStringLiteral(" (*.gif *.GIF)"),
        doc::LangTextOr(1009, QStringLiteral("TIFF pictures")) + QStringLiteral(" (*.tiff *.tif *.TIFF *.TIF)"),
        doc::LangTextOr(1010, QStringLiteral("Bitmap pictures")) + QStringLiteral(" (*.bmp *.BMP)"),
        doc::LangTextOr(1004, QStringLiteral("All files")) + QStringLiteral(" (*)")};
    const QString path = ws::DialogService::openFile(captionText(), m_settings->LastImageDir, filters);
    if (!path.isEmpty()) {
        QCoreApplication::processEvents();
        doc::BusyCursor busy(*this);
        AddImageObject(0, 0, QStringLiteral("FOTKA"), path);
    }
    Panel2->setFocus();
    UpdateActions();
}

void TFormAppZR8::pictureNotRead(const QString &path)
{
    ws::DialogService::warning(captionText(),
                               doc::LangTextOr(1012, QStringLiteral("This picture cannot be read, so it was not placed:"))
                                   + u'\n' + path);
}

void TFormAppZR8::aAddTextExecute()
{
    AddContentObject(0, 0, QStringLiteral("TEKST"), QString());
    // The text editor opens on the new text.
    ws::CanvasWindow *cw = canvasWindow();
    if (doc::TObj *selected = cw ? cw->workSpace().SelectedObject() : nullptr; selected && selected->TYP == u"TEKST")
        canvasDock()->windowEditors().EditText(*selected);
    UpdateActions();
}

void TFormAppZR8::aEditBackgroundExecute()
{
    if (!m_album || !m_album->AlbumOpen)
        return;
    const render::TArkusz *g = GenArkusz().Current();
    if (!g)
        return;
    // A one-sided sheet edits its only page; every other sheet starts from half 0.
    const int half = g->SZYK == u"XR" ? 2 : g->SZYK == u"LX" ? 1 : 0;
    bool editable = false;
    if (ws::CanvasWindow *cw = canvasWindow()) {
        editable = cw->workSpace().CheckBackgroundEditable(half, true);
    } else {
        editable = ws::BackgroundHalfEditable(m_album->sqlArkusze().asString(QStringLiteral("PARAMS")), half);
        if (!editable)
            ws::DialogService::information(captionText(), doc::LangText(6017));
    }
    if (editable)
        EditBackground(half);
    UpdateActions();
}

void TFormAppZR8::aEditObjectExecute()
{
    // The canvas's double-click editor of the selected object.
    if (ws::CanvasWindow *cw = canvasWindow())
        cw->EditSelectedObject();
    else
        featureUnavailable();
    UpdateActions();
}

void TFormAppZR8::aDeleteObjectExecute()
{
    if (!m_canvas->selectedObject())
        return;
    {
        doc::BusyCursor busy(*this);
        DeleteObject(m_canvas->selectedObject()->ID);
    }
    UpdateActions();
}

void TFormAppZR8::aSetObjectOrderExecute(int position)
{
    if (!m_canvas->selectedObject())
        return;
    {
        doc::BusyCursor busy(*this);
        doc::TObj obj = *m_canvas->selectedObject();
        SetObjectOrder(obj, position);
    }
    UpdateActions();
}

void TFormAppZR8::aSendOrderExecute()
{
    if (!m_album->AlbumOpen)
        return;
    int sheetId = m_album->currentSheetId();
    int objectId = m_canvas->selectedObject() ? m_canvas->selectedObject()->ID : 0;
    {
        // The order wizard walks the sheets with its own hook; ours comes back however it ends.
        struct Reattach {
            doc::Album &a;
            ~Reattach() { a.attachSheetHook(); }
        } reattach{*m_album};
        m_album->detachSheetHook();
        m_album->CommitAlbum();
        ws::TForm_SendOrder *wizard = sendOrderWizard();
        if (wizard->exec() == ws::TForm_SendOrder::kShowProblem) {
            sheetId = wizard->problemSheetId();
            objectId = wizard->problemObjectId();
        }
        m_album->setSheetHook({});
        m_album->detachSheetHook();
        m_album->sqlArkusze().locate(QStringLiteral("ID"), sheetId);
    }
    m_album->sqlArkuszeAfterScroll();
    if (objectId != 0)
        selectObjectById(objectId, true);
    UpdateActions();
}

void TFormAppZR8::aInfoExecute()
{
    if (!m_about) {
        m_about = std::make_unique<ws::TInfoAbout>([this](bool frozen) {
            if (ws::CanvasWindow *cw = canvasWindow())
                cw->workSpace().FreezeCanvas(frozen);
        });
    }
    m_about->ShowAbout(m_folders->DataDir + QStringLiteral("Images/InfoAbout.png"));
}

void TFormAppZR8::aHelpExecute()
{
    const QString address = m_master.connected()
                                ? m_master.params().MasterParam(QStringLiteral("internet"), QStringLiteral("pomoc"), {})
                                : QString();
    ws::DialogService::openExternalAddress(address, QStringLiteral("U1.aH.1"));
}

void TFormAppZR8::aObjectDialogExecute(const QString &action)
{
    if (!m_canvas->selectedObject())
        return;
    // The dialog edits the canvas's own record of the object in place.
    ws::CanvasWindow *cw = canvasWindow();
    doc::TObj *selected = cw ? cw->workSpace().SelectedObject() : nullptr;
    if (selected && action == u"aCalendarEdit") {
        // The canvas opens the editor and stores its result.
        cw->EditSelectedCalendar();
    } else if (!selected || !canvasDock()->windowEditors().EditWithAction(action, *selected)) {
        featureUnavailable();
    }
    UpdateActions();
}

void TFormAppZR8::aDeleteMaskFrameObjectExecute()
{
    if (!m_canvas->selectedObject())
        return;
    {
        doc::BusyCursor busy(*this);
        doc::TObj obj = *m_canvas->selectedObject();
        doc::ObjectOperations(*m_operations).DeleteKey(obj);
    }
    UpdateActions();
}

void TFormAppZR8::aQuitObjectExecute()
{
    if (!m_canvas->selectedObject())
        return;
    m_canvas->dropSelection();
    m_canvas->redrawScene();
}

void TFormAppZR8::aMonitorCalibrationExecute()
{
    ShowCalibration(true);
}

void TFormAppZR8::ShowCalibration(bool always)
{
    ws::TForm_Calibration calibration(m_settings->CalibrationAtStart, this);
    calibration.ShowCalibration(always, m_folders->DataDir + QStringLiteral("Images/Calibration.png"));
}

// --- Album doors -------------------------------------------------------------------------------

void TFormAppZR8::OpenAlbum(const QString &path)
{
    if (MayLeaveAlbum())
        m_album->OpenAlbum(path);
    UpdateActions();
}

bool TFormAppZR8::MayLeaveAlbum()
{
    if (!m_album || !m_album->IBDatabaseAlbum().connected() || m_album->CommitAlbum())
        return true;
    return ws::DialogService::question(
        kTitle, doc::LangText(1050).isEmpty()
                    ? QStringLiteral("The album could not be saved. Close anyway and lose the changes since the "
                                     "last save?")
                    : doc::LangText(1050));
}

void TFormAppZR8::CloseAlbum()
{
    m_album->CloseAlbum();
    UpdateActions();
}

bool TFormAppZR8::CommitAlbum()
{
    return m_album->CommitAlbum();
}

void TFormAppZR8::UndoToLastCommit()
{
    m_album->UndoToLastCommit();
    m_album->sqlArkuszeAfterScroll();
}

// --- AlbumView ---------------------------------------------------------------------------------

void TFormAppZR8::showWorkPanel(bool visible)
{
    Panel2->setVisible(visible);
}

void TFormAppZR8::setAlbumCaption(const QString &fileName)
{
    setWindowTitle(fileName.isEmpty() ? captionText() : captionText() + QStringLiteral("  -  ") + fileName);
}

void TFormAppZR8::loadSheetIntoScene()
{
    if (m_canvas)
        m_canvas->loadSheetIntoScene();
}

void TFormAppZR8::redrawScene()
{
    if (m_canvas)
        m_canvas->redrawScene();
}

void TFormAppZR8::clearScene()
{
    if (m_canvas)
        m_canvas->clearScene();
}

void TFormAppZR8::placeThumbBar()
{
    PlaceThumbBar(m_settings->ThumbBarLeft, m_settings->ThumbBarSize);
}

void TFormAppZR8::focusWorkPanel()
{
    Panel2->setFocus();
}

void TFormAppZR8::beginBusy()
{
    ws::applicationBusyCursor().beginBusy();
}

void TFormAppZR8::endBusy()
{
    ws::applicationBusyCursor().endBusy();
}

} // namespace zv::app
