// The main window: making and closing it, its folders, settings and master database, the
// application-wide event hooks, and the album view it is for the album operations. The other
// parts of the window are in form_app_zr8_*.cpp.

#include "app/form_app_zr8.h"

#include "app/background_editor_port.h"
#include "editors/form_background.h"

#include "workspace/about/info_about.h"

#include "app/canvas_dock.h"
#include "app/library_panels.h"
#include "app/modal_focus_return.h"
#include "app/side_widgets.h"
#include "app/skin_images.h"
#include "document/lang_text.h"
#include "document/log.h"
#include "document/settings_file.h"
#include "platform/core/folders.h"
#include "workspace/common/busy_cursor.h"
#include "workspace/common/dialog_service.h"
#include "workspace/library/library_resources.h"
#include "workspace/library/wizard_scenarios.h"
#include "workspace/send_order/form_send_order.h"
#include "workspace/start_page/start_page.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

namespace zv::app {

namespace {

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

QString TFormAppZR8::captionText()
{
    const QString t = doc::LangText(1000);
    return t.isEmpty() ? kTitle : t;
}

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
