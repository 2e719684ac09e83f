// The main window's start: the splash and the start page, the recent-album list and the optional
// translator library.

#include "app/form_app_zr8.h"

#include "document/lang_text.h"
#include "document/log.h"
#include "document/recent_albums.h"
#include "platform/core/error.h"
#include "platform/imaging/codec.h"
#include "workspace/start_page/start_page.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace zv::app {

namespace {
ws::StartPageParams startPageParams(doc::MasterDatabase &master)
{
    // Without a master database the switches keep their defaults.
    return master.connected() ? ws::ReadStartPageParams(master.params()) : ws::StartPageParams{};
}
} // namespace

// --- Splash and start page ------------------------------------------------------------------------

void TFormAppZR8::ShowSplash()
{
    const ws::StartPageParams params = startPageParams(m_master);
    if (!params.splash)
        return;
    QPixmap picture;
    try {
        if (std::optional<QImage> image =
                imaging::loadImageFileIfExists(m_folders->DataDir + QStringLiteral("Images/StartPage1.png")))
            picture = QPixmap::fromImage(*image);
    } catch (const Exception &e) {
        // A damaged picture costs the splash only, not the rest of the start-up.
        doc::LogError(QStringLiteral("U1.SS.1"), e.message(), false);
    }
    // Without a picture the splash would be an empty window of no size: none is shown.
    if (picture.isNull())
        return;
    if (!AdvSmoothSplashScreen1)
        AdvSmoothSplashScreen1 = std::make_unique<ws::TSplashScreen>();
    AdvSmoothSplashScreen1->ShowSplash(picture, params.splashFades, params.splashAlphaOnly);
}

void TFormAppZR8::ShowStartPage()
{
    const ws::StartPageParams params = startPageParams(m_master);
    if (!params.startPage)
        return;
    if (!Form_StartPage->LoadStartPagePicture(m_folders->DataDir + QStringLiteral("Images/StartPage2.png")))
        return;
    Form_StartPage->ShowModal(params.startPageFades);
    if (m_closed)
        return; // ended by a termination signal: no choice is carried out on a closed window
    switch (Form_StartPage->choice()) {
    case ws::TForm_StartPage::Choice::Create:
        aNewAlbumExecute();
        break;
    case ws::TForm_StartPage::Choice::Open:
        aOpenAlbumExecute();
        break;
    case ws::TForm_StartPage::Choice::OpenFile:
        pmOpenAlbumX_OnClick(Form_StartPage->chosenItem());
        break;
    case ws::TForm_StartPage::Choice::None:
        break;
    }
}

// --- Recent albums -------------------------------------------------------------------------------

void TFormAppZR8::LoadRecentAlbums()
{
    const QStringList paths = doc::ReadRecentAlbums(doc::recentAlbumsFilePath(m_folders->DataDir));
    for (int i = 0; i < m_recentItems.size(); ++i) {
        const QString path = paths.value(i);
        m_recentItems[i]->setData(path);
        m_recentItems[i]->setText(ws::pathMenuCaption(path));
        m_recentItems[i]->setVisible(!path.isEmpty());
    }
    m_recentLoaded = true;
}

void TFormAppZR8::SaveRecentAlbums()
{
    // A start that failed before the list was read leaves the user's file as it is.
    if (!m_recentLoaded)
        return;
    doc::WriteRecentAlbums(doc::recentAlbumsFilePath(m_folders->DataDir), RecentAlbumList());
}

QStringList TFormAppZR8::RecentAlbumList() const
{
    QStringList list;
    for (const QAction *item : m_recentItems) {
        const QString path = item->data().toString();
        if (!path.isEmpty())
            list << path;
    }
    return list;
}

void TFormAppZR8::AddRecentAlbum(const QString &path)
{
    const QStringList list = doc::AddRecentAlbum(RecentAlbumList(), path);
    for (int i = 0; i < m_recentItems.size(); ++i) {
        const QString entry = list.value(i);
        m_recentItems[i]->setData(entry);
        m_recentItems[i]->setText(ws::pathMenuCaption(entry));
        m_recentItems[i]->setVisible(!entry.isEmpty());
    }
}

void TFormAppZR8::popmenuOpenAlbum_OnPopup()
{
    for (QAction *item : m_recentItems) {
        const QString path = item->data().toString();
        item->setEnabled(!path.isEmpty() && QFileInfo::exists(path));
        item->setVisible(!path.isEmpty());
    }
    m_recentItems.first()->setChecked(m_album && m_album->IBDatabaseAlbum().connected());
}

void TFormAppZR8::pmOpenAlbumX_OnClick(const QAction *item)
{
    const QString path = item ? item->data().toString() : QString();
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        doc::BusyCursor busy(*this);
        OpenAlbum(path);
    }
    UpdateActions();
}

// --- Translator library --------------------------------------------------------------------------

void TFormAppZR8::LoadTranslatorLibrary()
{
    LoadTranslatorLibrary(m_folders->ProgramDir);
}

void TFormAppZR8::LoadTranslatorLibrary(const QString &folder)
{
    m_translator.load(folder);
}

void TFormAppZR8::aTranslatorExecute()
{
    m_translator.generate(doc::languageTable().text());
}

void TFormAppZR8::TranslatorCommand(const QString &command)
{
    if (command == u"RELOAD")
        ApplyLanguage();
}

} // namespace zv::app
