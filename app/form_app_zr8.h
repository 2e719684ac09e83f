#pragma once

#include "document/album.h"
#include "document/feature_switches.h"
#include "document/folders.h"
#include "document/master_database.h"
#include "document/settings.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>

class QAction;
class QLabel;

namespace zv::app {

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
    void UpdateActions();

    doc::Album &album() { return *m_album; }
    const doc::Folders &folders() const { return *m_folders; }
    doc::MasterDatabase &master() { return m_master; }
    const doc::Settings &settings() const { return *m_settings; }
    bool firstShowDone() const { return !FirstShow; }
    bool firstStartTimerRan() const { return m_firstStartTimerRan; }

    // AlbumView.
    void showWorkPanel(bool visible) override;
    void setAlbumCaption(const QString &fileName) override;
    void updateActions() override { UpdateActions(); }
    void beginBusy() override;
    void endBusy() override;

    bool FirstShow = true;
    QString CompanyId;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void timerPierwszyStartTimer();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    void aOpenAlbumExecute();

    std::unique_ptr<doc::Folders> m_folders;
    std::unique_ptr<doc::Settings> m_settings;
    doc::MasterDatabase m_master;
    doc::DbCredentials m_credentials;
    doc::FeatureSwitches m_switches;
    doc::MainWindowMasterParams m_masterParams;
    QString m_startupProblem;
    doc::AlbumGeometry m_geometry;
    std::unique_ptr<doc::Album> m_album;

    QWidget *Panel1 = nullptr; // window body: strip, work panel, library bar
    QWidget *Panel2 = nullptr; // work panel hosting the canvas
    QLabel *m_placeholder = nullptr;
    QAction *aOpenAlbum = nullptr;
    QAction *aExit = nullptr;
    QTimer timerPierwszyStart;
    bool m_firstStartTimerRan = false;
    bool m_closed = false;
};

} // namespace zv::app
