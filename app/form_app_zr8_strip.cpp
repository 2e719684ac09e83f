// The main window's side of the thumbnail strip: making it, and what the album operations
// refresh on it. The strip's sheet operations come back through ws::ThumbBarHost to the
// window's doors (form_app_zr8_operations.cpp) and its side to PlaceThumbBar.

#include "app/form_app_zr8.h"

#include "document/album.h"
#include "document/folders.h"
#include "document/ini_strings.h"
#include "render/arkusz.h"
#include "workspace/strip/thumb_bar.h"

namespace zv::app {

void TFormAppZR8::CreateThumbBar()
{
    // Its place in the strip splitter, its side and size come from PlaceThumbBar.
    ThumbBar = new ws::TFrame_ThumbBar(*m_album, *this, Panel1);
}

void TFormAppZR8::FreeThumbBar()
{
    delete ThumbBar;
    ThumbBar = nullptr;
}

void TFormAppZR8::SkinThumbBar()
{
    if (!ThumbBar)
        return;
    ThumbBar->LoadThumbBarPictures(m_folders->ProgramDir + QStringLiteral("Images/"));
}

// --- AlbumView: the strip ------------------------------------------------------------------------

void TFormAppZR8::loadPriceList(int productId)
{
    if (!ThumbBar)
        return;
    // Without the lab's database no page count is priced, so the strip offers no sheet more or less.
    if (!m_master.connected()) {
        ThumbBar->PriceList().clear();
        return;
    }
    ThumbBar->LoadPriceList(m_master.IBTransactionMaster(), productId);
}

void TFormAppZR8::fillThumbBar(doc::Album &album)
{
    if (!ThumbBar)
        return;
    // The thumbnails take the spread's proportions; before any album geometry, the strip's own.
    const render::TArkusz *spread = m_geometry.GenArkusz().Spread();
    ThumbBar->FillThumbBar(album.sqlArkusze(), spread ? spread->Aspect : 0.5f, m_settings->ThumbBarLeft);
}

void TFormAppZR8::clearThumbBar()
{
    if (ThumbBar)
        ThumbBar->ClearThumbBar();
}

void TFormAppZR8::selectThumb(int recNo)
{
    if (ThumbBar)
        ThumbBar->SelectThumb(recNo);
}

void TFormAppZR8::setCurrentThumbImage(const QImage &thumbnail)
{
    if (ThumbBar)
        ThumbBar->SetCurrentThumbImage(thumbnail);
}

void TFormAppZR8::setThumbImage(int recNo, const QImage &thumbnail)
{
    if (ThumbBar)
        ThumbBar->SetThumbImage(thumbnail, recNo);
}

} // namespace zv::app
