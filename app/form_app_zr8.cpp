#include "app/form_app_zr8.h"

#include "document/folders.h"
#include "document/lang_text.h"
#include "document/log.h"
#include "document/master_database.h"
#include "document/settings.h"
#include "document/settings_file.h"
#include "document/translation.h"
#include "document/feature_switches.h"
#include "platform/core/folders.h"
#include "platform/db/database.h"
#include "workspace/dialog_service.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace zv::app {

namespace {
const QString kTitle = QStringLiteral("Zorvintelle");

// A window caption that never comes out empty while no language file is loaded.
QString captionText()
{
    const QString t = doc::LangText(1000);
    return t.isEmpty() ? kTitle : t;
}
} // namespace

TFormAppZR8::TFormAppZR8()
{
    setObjectName(QStringLiteral("FormAppZR8"));
    setProperty("Tag", QVariant(1000));
    timerPierwszyStart.setObjectName(QStringLiteral("timerPierwszyStart"));
    timerPierwszyStart.setInterval(100);
    timerPierwszyStart.setSingleShot(true);
    connect(&timerPierwszyStart, &QTimer::timeout, this, [this] { timerPierwszyStartTimer(); });

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFocusPolicy(Qt::StrongFocus);
    auto *workLayout = new QVBoxLayout(Panel2);
    workLayout->setContentsMargins(0, 0, 0, 0);
    m_placeholder = new QLabel(Panel2);
    m_placeholder->setAlignment(Qt::AlignCenter);
    workLayout->addWidget(m_placeholder);
    layout->addWidget(Panel2);
    Panel2->hide();
    setCentralWidget(Panel1);

    aOpenAlbum = new QAction(QStringLiteral("&Open album..."), this);
    aOpenAlbum->setObjectName(QStringLiteral("aOpenAlbum"));
    aOpenAlbum->setShortcut(QKeySequence::Open);
    connect(aOpenAlbum, &QAction::triggered, this, [this] { aOpenAlbumExecute(); });
    aExit = new QAction(QStringLiteral("E&xit"), this);
    aExit->setObjectName(QStringLiteral("aExit"));
    connect(aExit, &QAction::triggered, this, &QWidget::close);
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(aOpenAlbum);
    file->addSeparator();
    file->addAction(aExit);

    resize(1072, 697);
    FormCreate();
}

TFormAppZR8::~TFormAppZR8()
{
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
    ws::DialogService::setParentWindow(this);

    m_settings = std::make_unique<doc::Settings>();
    try {
        m_credentials = doc::readDbCredentials(doc::editionConfigPath(m_folders->DataDir));
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("U1.FC.63"), e.message(), false);
    }
    m_album = std::make_unique<doc::Album>(*this, m_geometry, m_credentials);
}

void TFormAppZR8::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (FirstShow)
        FormShow();
}

void TFormAppZR8::FormShow()
{
    try {
        if (!m_startupProblem.isEmpty())
            throw Exception(m_startupProblem);
        ConnectMaster();
        ReadSettings();
        ApplyLanguage();
        // The work panel stays hidden until an album is open.
        Panel2->hide();
        UpdateActions();
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("U1.FS.85"), e.message(), true);
    }
    QCoreApplication::processEvents();
    if (FirstShow)
        timerPierwszyStart.start();
    FirstShow = false;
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
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("U1.tPST.115"), e.message(), false);
    }
}

bool TFormAppZR8::FormCloseQuery()
{
    // The optional translator library may veto closing once it is loaded.
    return true;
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
    if (m_album && m_album->IBDatabaseAlbum().connected() && !m_album->CommitAlbum()) {
        const bool closeAnyway = ws::DialogService::question(
            kTitle, doc::LangText(1050).isEmpty()
                        ? QStringLiteral("The album could not be saved. Close anyway and lose the changes "
                                         "since the last save?")
                        : doc::LangText(1050));
        if (!closeAnyway) {
            event->ignore();
            return;
        }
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
        WriteSettings();
        if (!m_folders->TempDir.isEmpty())
            removeTree(m_folders->TempDir);
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("U1.FC.131"), e.message(), false);
    }
}

void TFormAppZR8::FormDestroy()
{
    try {
        m_album.reset();
        ws::DialogService::setParentWindow(nullptr);
        doc::ErrorLog::setWarningBox({});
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
    auto apply = [this] {
        for (QAction *action : findChildren<QAction *>()) {
            const auto it = m_switches.mainWindow.visible.constFind(action->objectName());
            if (it != m_switches.mainWindow.visible.constEnd())
                action->setVisible(*it);
        }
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
    doc::ApplyLanguage(doc::languageFilePath(m_folders->ProgramDir, kTitle), forms);
    setAlbumCaption(m_album && m_album->AlbumOpen ? QFileInfo(m_album->path()).fileName() : QString());
}

void TFormAppZR8::ReadSettings()
{
    doc::SettingsFile file(doc::settingsFilePath(m_folders->DataDir));
    *m_settings = doc::ReadSettings(file, m_folders->DocumentsDir, m_master.params());
    m_album->LastAlbumDir = m_settings->LastAlbumDir;
}

void TFormAppZR8::WriteSettings()
{
    if (!m_album->LastAlbumDir.isEmpty())
        m_settings->LastAlbumDir = m_album->LastAlbumDir;
    doc::SettingsFile file(doc::settingsFilePath(m_folders->DataDir));
    doc::WriteSettings(file, *m_settings);
}

void TFormAppZR8::ApplyMasterParams()
{
    m_masterParams = doc::ReadMainWindowMasterParams(m_master.params());
    CompanyId = m_masterParams.CompanyId;
}

void TFormAppZR8::UpdateActions()
{
    if (aOpenAlbum)
        aOpenAlbum->setEnabled(true);
}

// --- Album doors -------------------------------------------------------------------------------

void TFormAppZR8::OpenAlbum(const QString &path)
{
    m_album->OpenAlbum(path);
    UpdateActions();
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

void TFormAppZR8::aOpenAlbumExecute()
{
    const QString path = ws::DialogService::openFile(
        captionText(), m_album->LastAlbumDir.isEmpty() ? m_folders->DocumentsDir : m_album->LastAlbumDir,
        {QStringLiteral("Albums (*.kdv2 *.fdb)")});
    if (path.isEmpty())
        return;
    m_album->CommitAlbum();
    OpenAlbum(path);
}

// --- AlbumView ---------------------------------------------------------------------------------

void TFormAppZR8::showWorkPanel(bool visible)
{
    Panel2->setVisible(visible);
}

void TFormAppZR8::setAlbumCaption(const QString &fileName)
{
    setWindowTitle(fileName.isEmpty() ? captionText() : captionText() + QStringLiteral("  -  ") + fileName);
    m_placeholder->setText(fileName);
}

void TFormAppZR8::beginBusy()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TFormAppZR8::endBusy()
{
    QApplication::restoreOverrideCursor();
}

} // namespace zv::app
