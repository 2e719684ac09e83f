#pragma once

#include "app/action_rules.h"
#include "app/gen_arkusz_geometry.h"
#include "app/key_dispatch.h"
#include "document/album.h"
#include "document/feature_switches.h"
#include "document/folders.h"
#include "document/master_database.h"
#include "document/settings.h"

#include <QMainWindow>
#include <QMap>
#include <QTimer>

#include <functional>
#include <memory>

class QAction;
#include <QFrame>
class QLabel;
class QMenu;
class QToolButton;

namespace zv::app {

class ClickSplitter;
class NavBar;
class NavBarPanel;
class PlaceholderCanvas;
class WorkSpaceCanvas;

// The main window: owns the album and master connections, the settings and folders, and is
// the view the album operations refresh. Its methods are doors to the plain classes of
// document/; this class only wires them to the window.
class TFormAppZR8 : public QMainWindow, public doc::AlbumView {
    Q_OBJECT
public:
    TFormAppZR8();
    ~TFormAppZR8() override;

    // Album operations.
    void OpenAlbum(const QString &path);
    void CloseAlbum();
    bool CommitAlbum();
    void UndoToLastCommit();

    // Lifecycle steps.
    void InitFolders();
    void ConnectMaster();
    void ApplyFeatureSwitches();
    void ApplyLanguage();
    void ReadSettings();
    void WriteSettings();
    void ApplyMasterParams();

    // Actions: the one place that computes which are enabled.
    void UpdateActions();
    void UpdateOptionalButtons();
    ActionInputs actionInputs() const;
    // The state the rules gave an action (also for a hidden one, which Qt reports disabled).
    bool actionEnabled(const QString &name) const;
    QAction *action(const QString &name) const;
    const KeyDispatch &keys() const { return m_keys; }

    // Side panels and layout.
    void CreateSideFrames();
    void ApplyWindowLayout();
    void PlaceThumbBar(bool left, int size);
    void SetupLibraryPanels();
    void FreeSideFrames();
    void UpdateLayoutsFrameMask();
    QString LayoutFileMaskOfCurrentSheet() const;

    // The application's message hook: wheel routing, page and zoom keys, the actions' keys.
    // True when the event was consumed.
    bool ApplicationEvents1Message(QObject *receiver, QEvent *event);

    doc::Album &album() { return *m_album; }
    const doc::Folders &folders() const { return *m_folders; }
    doc::MasterDatabase &master() { return m_master; }
    const doc::Settings &settings() const { return *m_settings; }
    render::TGenArkusz &GenArkusz() { return m_geometry.GenArkusz(); }
    WorkSpaceCanvas &canvas() { return *m_canvas; }
    PlaceholderCanvas *placeholderCanvas() { return m_placeholderCanvas; }
    NavBar *navBar() const { return AdvNavBar1; }
    QWidget *thumbBar() const { return ThumbBar; }
    QWidget *workPanel() const { return Panel2; }
    ClickSplitter *thumbSplitter() const { return AdvSplitter1; }
    ClickSplitter *navSplitter() const { return AdvSplitter2; }
    bool firstShowDone() const { return !FirstShow; }
    bool firstStartTimerRan() const { return m_firstStartTimerRan; }
    int HoverTabIndex = -1;

    // Navigation bar and strip events (also driven by tests).
    void AdvSplitter1CanResize(int newSize);
    void AdvSplitter1DblClick();
    void AdvSplitter1Click();
    void AdvSplitter2CanResize(int newSize);
    void AdvSplitter2DblClick();
    void AdvNavBar1CollapsChange();
    void AdvNavBar1MouseMove(QPoint pos);
    void AdvNavBar1MouseLeave();
    void AdvNavBar1Click(int index);
    void AdvNavBar1Change(int index);

    // AlbumView.
    void showWorkPanel(bool visible) override;
    void setAlbumCaption(const QString &fileName) override;
    void loadSheetIntoScene() override;
    void redrawScene() override;
    void clearScene() override;
    void placeThumbBar() override;
    void setLayoutsMask(const QString &mask) override;
    void updateLayoutsFrameMask() override { UpdateLayoutsFrameMask(); }
    void focusWorkPanel() override;
    void updateActions() override { UpdateActions(); }
    void beginBusy() override;
    void endBusy() override;

    bool FirstShow = true;
    QString CompanyId;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void timerPierwszyStartTimer();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();

    void createActions();
    void createToolbar();
    void defineAction(int list, const char *name, const QString &caption, const QString &hint,
                      QKeyCombination key, std::function<void()> handler);
    void runAction(const QString &name);
    void applyNavBarWidth();
    void DockCanvas();
    void ImageLogoClick();
    void featureUnavailable();

    // Action handlers.
    void aNewAlbumExecute();
    void aOpenAlbumExecute();
    void aUndoExecute();
    void aFullViewExecute();
    void aAddPhotoExecute();
    void aAddTextExecute();
    void aEditBackgroundExecute();
    void aEditObjectExecute();
    void aDeleteObjectExecute();
    void aSetObjectOrderExecute(int position);
    void aSendOrderExecute();
    void aInfoExecute();
    void aHelpExecute();
    void aTranslatorExecute();
    void aObjectDialogExecute();
    void aDeleteMaskFrameObjectExecute();
    void aQuitObjectExecute();
    void aClipboardExecute();
    void aMonitorCalibrationExecute();

    std::unique_ptr<doc::Folders> m_folders;
    std::unique_ptr<doc::Settings> m_settings;
    doc::MasterDatabase m_master;
    doc::DbCredentials m_credentials;
    doc::FeatureSwitches m_switches;
    doc::MainWindowMasterParams m_masterParams;
    QString m_startupProblem;
    GenArkuszGeometry m_geometry;
    std::unique_ptr<doc::Album> m_album;

    // Window body.
    QFrame *AdvPanel1 = nullptr;   // toolbar
    QLabel *ImageLogo = nullptr;
    QMenu *popmenuOpenAlbum = nullptr;
    ClickSplitter *AdvSplitter2 = nullptr; // body | library bar
    QWidget *Panel1 = nullptr;     // strip and work panel
    ClickSplitter *AdvSplitter1 = nullptr; // strip | work area
    QFrame *ThumbBar = nullptr;
    QWidget *m_workArea = nullptr; // keeps the strip's size while the work panel is hidden
    QWidget *Panel2 = nullptr;     // work panel hosting the canvas
    NavBar *AdvNavBar1 = nullptr;
    QMap<QString, QFrame *> m_libraryFrames;
    QFrame *FOpcje = nullptr;
    int m_navHandleWidth = 0;

    PlaceholderCanvas *m_placeholderCanvas = nullptr;
    WorkSpaceCanvas *m_canvas = nullptr;

    QMap<QString, QAction *> m_actions;
    QMap<QString, std::function<void()>> m_handlers;
    QMap<QString, QToolButton *> m_buttons;
    ActionEnabling m_enabling;
    KeyDispatch m_keys;
    bool m_rerouting = false;
    QMetaObject::Connection m_focusConnection;

    QTimer timerPierwszyStart;
    QTimer timerPokazMiniatury;
    bool m_firstStartTimerRan = false;
    bool m_closed = false;
};

} // namespace zv::app
