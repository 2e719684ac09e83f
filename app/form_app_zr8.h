#pragma once

#include "app/action_rules.h"
#include "app/gen_arkusz_geometry.h"
#include "app/key_dispatch.h"
#include "app/translator_library.h"
#include "calendar/obj_calendar.h"
#include "document/album.h"
#include "document/feature_switches.h"
#include "document/folders.h"
#include "document/master_database.h"
#include "document/object_clipboard.h"
#include "document/operation_services.h"
#include "document/settings.h"
#include "render/gen_arkusz_render.h"
#include "render/sheet_services.h"
#include "wizard/page_layout.h"
#include "workspace/strip/thumb_bar.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QTimer>

#include <QImage>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAction;
#include <QFrame>
class QLabel;
class QMenu;
class QToolButton;

namespace zv::ws {
class CanvasWindow;
class SaveLayoutPopup;
class TForm_StartPage;
class TInfoAbout;
class TSplashScreen;
class TForm_AlbumWizard;
class TForm_SendOrder;
}
namespace zv::library {
class TFrame_Files;
}
namespace zv::ed {
class TFrame_Tabela;
class TForm_Background;
}
namespace zv::doc {
class SettingsFile;
}

namespace zv::app {

class BackgroundEditorPort;
class CanvasDock;
class ClickSplitter;
class ModalFocusReturn;
class NavBar;
class NavBarPanel;
class PlaceholderCanvas;
class WorkSpaceCanvas;

// The main window: owns the album and master connections, the settings and folders, and is
// the view the album operations refresh. Its methods are doors to the plain classes of
// document/; this class only wires them to the window.
class TFormAppZR8 : public QMainWindow, public doc::AlbumView, public ws::ThumbBarHost {
    Q_OBJECT
public:
    TFormAppZR8();
    ~TFormAppZR8() override;

    // Album operations.
    void OpenAlbum(const QString &path);
    void CloseAlbum();
    bool CommitAlbum();
    // Commits the open album before the window leaves it (open another, close); when the commit
    // fails the user is asked whether to leave anyway and lose the changes since the last save.
    bool MayLeaveAlbum();
    void UndoToLastCommit();

    // Object, background and sheet operations (document/): doors that run them with the
    // window's renderers, sheet services and page layouts (form_app_zr8_operations.cpp).
    // Failures reach the caller's handler, and otherwise the application's exception hook.
    bool LocateObject(int objectId);
    bool StoreObject(const doc::TObj &obj, const QImage *full, const QImage *preview, const QImage *texture,
                     const QImage *shadow);
    bool StoreObjectImages(const doc::TObj &obj, const QImage *full, const QImage *texture, const QImage *shadow);
    bool StoreObjectFromImage(const doc::TObj &obj, const QImage *image);
    void RenderCurrentObjectTextures();
    void AddImageObject(double x, double y, const QString &kind, const QString &path);
    void AddContentObject(double x, double y, const QString &kind, const QString &path);
    void ReplacePhoto(doc::TObj &obj, const QString &path);
    void ApplyCalendarFile(doc::TObj &obj, const QString &path);
    bool RemoveDecorations(doc::TObj &obj);
    bool ClearPhoto(doc::TObj &obj);
    void DeleteObject(int objectId);
    void RotateFlipObject(doc::TObj &obj, const QString &mode);
    void SetObjectOrder(doc::TObj &obj, int position);
    void RenumberObjects();
    void ApplyLibraryItem(doc::TObj &obj, const QString &kind, const QString &path);
    QStringList ListUsedPhotoFiles();
    void ApplyLayoutFile(const QString &path);
    void OptionChanged(const QString &group, const QString &name, const QString &value);
    void ApplyBackgroundFile(const QString &path, int side);
    int SetSheetBackgroundFromFile(const QString &path, int side, const QString &crop);
    void SetSheetBackground(const QString &type, const QString &path, int side, const doc::ParamsText &lines,
                            const QImage *picture);
    void BackgroundToAllSheets();
    // The background editor on a half of the current sheet (0 whole, 1 left, 2 right), modal;
    // made at its first use and kept.
    void EditBackground(int half);
    ed::TForm_Background *backgroundEditor() const { return m_backgroundEditor.get(); }
    void ApplyParamsToAllSheets(const QList<std::pair<QString, QString>> &keys, const QStringList &content,
                                const QString &kind);
    void ApplyParamsToSheet(const QList<std::pair<QString, QString>> &keys, const QStringList &content,
                            const QString &kind);
    // Also the strip's sheet operations (ws::ThumbBarHost).
    void InsertSheet(int position) override;
    void DeleteSheet(int sheetId) override;
    void ReorderSheets(const QList<int> &sheetIds, int recNo) override;
    void UpdateSheetThumbnail();
    void RenderSheetThumbnail();
    void RenderOtherSheetThumbnail(int sheetId);
    void SwapPhotos(int a, int b);

    // What the operations run with: the album and the services above it; the renderers of the
    // sheet geometry (RenderSheet, RenderCurrentSheet, RenderObjectBitmap); the page layouts.
    const doc::OperationContext &operationContext() const { return *m_operations; }
    render::GenArkuszRender &renderers() { return *m_renderers; }
    render::AlbumSheetServices &sheetServices() { return *m_sheetServices; }
    wizard::TForm_PageLayout &pageLayouts() { return *m_pageLayouts; }
    // The clipboard the object clipboard uses (tests put their own in).
    void setClipboard(doc::ClipboardText *clipboard);

    // Lifecycle steps.
    void InitFolders();
    void ConnectMaster();
    void ApplyFeatureSwitches();
    void ApplyLanguage();
    void ReadSettings();
    void WriteSettings();
    void ApplyMasterParams();

    // The splash while the window sets itself up and the start page offered once after it
    // (form_app_zr8_start.cpp).
    void ShowSplash();
    void ShowStartPage();
    ws::TSplashScreen *splash() const { return AdvSmoothSplashScreen1.get(); }
    ws::TForm_StartPage *startPage() const { return Form_StartPage; }

    // The recent-album list: the Open button's menu, kept in "LastAlbums.txt" between runs.
    void LoadRecentAlbums();
    void SaveRecentAlbums();
    void AddRecentAlbum(const QString &path);
    QStringList RecentAlbumList() const;
    void popmenuOpenAlbum_OnPopup();
    // Opens the album a recent-album item names (the window's own or the start page's).
    void pmOpenAlbumX_OnClick(const QAction *item);
    QMenu *recentAlbumMenu() const { return popmenuOpenAlbum; }
    QList<QAction *> recentAlbumItems() const { return m_recentItems; }

    // The optional translator library: from the program folder, or from folder (tests).
    void LoadTranslatorLibrary();
    void LoadTranslatorLibrary(const QString &folder);
    void TranslatorCommand(const QString &command);
    const TranslatorLibrary &translator() const { return m_translator; }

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
    void PlaceThumbBar(bool left, int size) override;
    void SetupLibraryPanels();
    void FreeSideFrames();
    // The library bar's browsers (app/form_app_zr8_library.cpp).
    void CreateLibraryFrames();
    void SetupLibraryFrame(library::TFrame_Files *frame, const QString &kind, const QString &root, const QString &mask);
    void StopLibraryFrames();
    // The calendars panel's actions follow the canvas selection.
    void UpdateCalendarFrameActions();
    void ReselectLibraryFrames(int panelIndex);
    void CloseLibraryPreview();
    void UpdateLayoutsFrameMask();
    QString LayoutFileMaskOfCurrentSheet() const;

    // The application's message hook: wheel routing, page and zoom keys, the actions' keys.
    // True when the event was consumed.
    bool ApplicationEvents1Message(QObject *receiver, QEvent *event);

    // The album wizard that "New" shows, made at its first use and kept until exit.
    ws::TForm_AlbumWizard *albumWizard();
    // The order wizard that "Order" shows, made at its first use.
    ws::TForm_SendOrder *sendOrderWizard();

    doc::Album &album() { return *m_album; }
    const doc::Folders &folders() const { return *m_folders; }
    // The calendar renderer (its name files and folders serve the calendar editor too).
    cal::TForm_ObjCalendar &Calendars();
    doc::MasterDatabase &master() { return m_master; }
    const doc::FeatureSwitches &featureSwitches() const { return m_switches; }
    const doc::Settings &settings() const { return *m_settings; }
    render::TGenArkusz &GenArkusz() { return m_geometry.GenArkusz(); }
    WorkSpaceCanvas &canvas() { return *m_canvas; }
    PlaceholderCanvas *placeholderCanvas() { return m_placeholderCanvas; }
    // The OpenGL canvas window; none while the placeholder stands in (form_app_zr8_canvas.cpp).
    ws::CanvasWindow *canvasWindow() const;
    CanvasDock *canvasDock() const { return m_canvasDock.get(); }
    // Which canvas windows made from now on dock: the OpenGL one, or the placeholder that draws
    // nothing (window tests that select objects without a scene).
    enum class CanvasKind { OpenGL, Placeholder };
    static void setCanvasKind(CanvasKind kind);
    NavBar *navBar() const { return AdvNavBar1; }
    // The thumbnail strip; none once the side frames are freed (form_app_zr8_strip.cpp).
    ws::TFrame_ThumbBar *thumbBar() const { return ThumbBar; }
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
    void addRecentAlbum(const QString &path) override { AddRecentAlbum(path); }
    void loadSheetIntoScene() override;
    void redrawScene() override;
    void clearScene() override;
    void placeThumbBar() override;
    void loadPriceList(int productId) override;
    void fillThumbBar(doc::Album &album) override;
    void clearThumbBar() override;
    void selectThumb(int recNo) override;
    void setCurrentThumbImage(const QImage &thumbnail) override;
    void setThumbImage(int recNo, const QImage &thumbnail) override;
    void setLayoutsMask(const QString &mask) override;
    void refreshUsedPhotoMarks() override;
    void clearUsedPhotoMarks() override;
    void updateLayoutsFrameMask() override { UpdateLayoutsFrameMask(); }
    void focusWorkPanel() override;
    void updateActions() override { UpdateActions(); }
    void beginBusy() override;
    void endBusy() override;
    void commitSelectedObject() override;
    void addObjectFromCurrentRow(bool select) override;
    void removeSceneObject(int objectId) override;
    void clearSelection() override;
    void selectObjectById(int objectId, bool redraw) override;
    bool sceneObjectHasShadow(int objectId) const override;
    void dropShadowTexture(int objectId) override;
    void refreshObjectTextures(const doc::TObj &obj, const QImage *texture, const QImage *shadow) override;
    void moveObjectInList(int objectId, int position) override;
    void renumberSceneObjects() override;
    void reloadPageBackgrounds(int side) override;
    void renderPageThumbnail(QImage &bitmap) override;
    void updateCanvasActions() override;
    void stepProgress(const QString &text) override;
    void processEvents() override;
    void applyCanvasSetting(const QString &group, const QString &name, const QString &value) override;
    bool deleteDecorationsActionVisible() const override;
    void setLastImageDir(const QString &dir) override;
    void pictureNotRead(const QString &path) override;
    void setDefaultFrame34(bool on) override;
    void bindOptionsFrame(doc::Album &album) override;
    void SetupColorPicker();
    void LoadColorPickerSettings(doc::SettingsFile &file);
    void SaveColorPickerSettings(doc::SettingsFile &file);
    void clearOptionsFrame() override;

    bool FirstShow = true;
    QString CompanyId;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The program's own name (its log and language files, boxes shown before a language is
    // loaded) and the window caption, which never comes out empty while no language is loaded.
    static inline const QString kTitle = QStringLiteral("Zorvintelle");
    static QString captionText();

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
    // The canvas: made with the window, the placeholder when it gets no OpenGL context, freed
    // before the album.
    void CreateCanvas();
    void UsePlaceholderCanvas();
    void CheckCanvasContext();
    void FreeCanvas();
    void ImageLogoClick();
    void featureUnavailable();

    // Action handlers.
    void aNewAlbumExecute();
    void aOpenAlbumExecute();
    void aUndoExecute();
    void aFullViewExecute();
    // The calibration window: always from its button, at start only when the user wants it.
    void ShowCalibration(bool always);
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
    void aObjectDialogExecute(const QString &action);
    void aDeleteMaskFrameObjectExecute();
    void aQuitObjectExecute();
    void aCutExecute();
    void aCopyExecute();
    void aPasteExecute();
    // The operations' services, made with the album; freed before it.
    void CreateOperations();
    void FreeOperations();
    // The strip, made with the side frames and freed before the album it reads.
    void CreateThumbBar();
    void FreeThumbBar();
    // The strip's look until a skin engine gives it the lab's: its defaults and the program's pictures.
    void SkinThumbBar();
    std::optional<int> selectedObjectId() const;
    bool clipboardFolderReady() const;
    void aMonitorCalibrationExecute();

    std::unique_ptr<doc::Folders> m_folders;
    std::unique_ptr<doc::Settings> m_settings;
    std::unique_ptr<ws::TInfoAbout> m_about;
    doc::MasterDatabase m_master;
    doc::DbCredentials m_credentials;
    doc::FeatureSwitches m_switches;
    doc::MainWindowMasterParams m_masterParams;
    QString m_startupProblem;
    GenArkuszGeometry m_geometry;
    std::unique_ptr<doc::Album> m_album;
    // The calendar renderer, made when first needed (the library panels or the first album) and
    // kept to exit, so its name files are read once.
    std::unique_ptr<cal::TForm_ObjCalendar> m_calendars;
    std::unique_ptr<render::GenArkuszRender> m_renderers;
    std::unique_ptr<render::AlbumSheetServices> m_sheetServices;
    std::unique_ptr<wizard::TForm_PageLayout> m_pageLayouts;
    std::unique_ptr<BackgroundEditorPort> m_backgroundPort;
    std::unique_ptr<ed::TForm_Background> m_backgroundEditor;
    // The layouts panel's save pop-up, made when first asked for.
    ws::SaveLayoutPopup *m_saveLayoutPopup = nullptr;
    std::unique_ptr<doc::OperationContext> m_operations;
    std::unique_ptr<doc::ClipboardText> m_systemClipboard;
    doc::ClipboardText *m_clipboard = nullptr;

    // Window body.
    QFrame *AdvPanel1 = nullptr;   // toolbar
    QLabel *ImageLogo = nullptr;
    QMenu *popmenuOpenAlbum = nullptr;
    QList<QAction *> m_recentItems; // pmOpenAlbum1 .. pmOpenAlbum5: the path in data, shown as it stands
    bool m_recentLoaded = false;
    std::unique_ptr<ws::TSplashScreen> AdvSmoothSplashScreen1;
    ws::TForm_StartPage *Form_StartPage = nullptr; // a child of the window
    TranslatorLibrary m_translator{[this](const QString &command) { TranslatorCommand(command); }};
    ClickSplitter *AdvSplitter2 = nullptr; // body | library bar
    QWidget *Panel1 = nullptr;     // strip and work panel
    ClickSplitter *AdvSplitter1 = nullptr; // strip | work area
    ws::TFrame_ThumbBar *ThumbBar = nullptr;
    QWidget *m_workArea = nullptr; // keeps the strip's size while the work panel is hidden
    QWidget *Panel2 = nullptr;     // work panel hosting the canvas
    NavBar *AdvNavBar1 = nullptr;
    QMap<QString, library::TFrame_Files *> m_libraryFrames;
    ed::TFrame_Tabela *FOpcje = nullptr;
    int m_navHandleWidth = 0;

    PlaceholderCanvas *m_placeholderCanvas = nullptr;
    WorkSpaceCanvas *m_canvas = nullptr;
    std::unique_ptr<CanvasDock> m_canvasDock;

    QMap<QString, QAction *> m_actions;
    QMap<QString, std::function<void()>> m_handlers;
    QMap<QString, QToolButton *> m_buttons;
    ActionEnabling m_enabling;
    KeyDispatch m_keys;
    bool m_rerouting = false;
    bool m_settingsRead = false;
    // The key press last seen by the key hook and the control it was last delivered to.
    const QEvent *m_keyEvent = nullptr;
    quint64 m_keyTimestamp = 0;
    QPointer<QWidget> m_keyReceiver;
    QMetaObject::Connection m_focusConnection;
    std::unique_ptr<ModalFocusReturn> m_modalFocusReturn;

    ws::TForm_AlbumWizard *Form_AlbumWizard = nullptr; // a child of the window
    ws::TForm_SendOrder *Form_SendOrder = nullptr;     // made at the first order, kept
    QTimer timerPierwszyStart;
    QTimer timerPokazMiniatury;
    bool m_firstStartTimerRan = false;
    bool m_closed = false;
};

} // namespace zv::app
