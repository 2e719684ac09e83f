/*
 * Hands the album operations' geometry, background and rendering requests on to the render
 * classes. It holds only references, so the album, geometry, background service and renderer must
 * outlive it. Nothing is cached here: geometry answers are read at each call. Work on stored sheet
 * images goes through a row object built on the spot over the album's sheet-image dataset, so the
 * dataset must already stand on the wanted record when the call is made.
 */
#include "render/sheet_services.h"

#include "document/album.h"
#include "document/params_text.h"
#include "platform/db/database.h"
#include "render/background.h"
#include "render/background_keys.h"
#include "render/bgcolor_file.h"
#include "render/gen_arkusz.h"
#include "render/sheet_image_row.h"
#include "render/sheet_objects.h"
#include "render/sheet_renderer.h"

namespace zv::render {

AlbumSheetServices::AlbumSheetServices(doc::Album &album, TGenArkusz &geometry, BackgroundService &background,
                                       SheetRenderer &renderer)
    : m_album(album), m_geometry(geometry), m_background(background), m_renderer(renderer)
{
}

std::optional<doc::PageGeometry> AlbumSheetServices::currentGeometry() const
{
    const TArkusz *g = m_geometry.Current();
    // Without a selected geometry the caller gets an empty optional, which it must test before
    // use.
    if (!g)
        return std::nullopt;
    return doc::PageGeometry{g->Width, g->Height, g->OuterMargin, g->InnerMargin, g->SZYK};
}

doc::Rect AlbumSheetServices::sheetContentRect(bool withMargins) const
{
    return m_geometry.SheetContentRect(withMargins);
}

bool AlbumSheetServices::hasCover() const
{
    return m_geometry.Cover() != nullptr;
}

bool AlbumSheetServices::doublePages() const
{
    return m_geometry.Dubel();
}

doc::QualityThresholds AlbumSheetServices::qualityThresholds() const
{
    return {m_geometry.Dpi(), m_geometry.LowRes1(), m_geometry.LowRes2()};
}

void AlbumSheetServices::SetDefaultColorBackground(doc::ParamsText &params)
{
    m_background.SetDefaultColorBackground(params);
}

void AlbumSheetServices::SetColorBackground(doc::ParamsText &params, int half)
{
    m_background.SetColorBackground(params, half);
}

void AlbumSheetServices::SetPhotoBackground(const QString &file, int width, int height, int half,
                                            doc::ParamsText &params, const QString &crop)
{
    m_background.SetPhotoBackground(file, width, height, half, params, crop);
}

void AlbumSheetServices::SetPouchWindowPhoto(const QString &file, int width, int height, int half,
                                             doc::ParamsText &params, const QString &crop)
{
    m_background.SetPouchWindowPhoto(file, width, height, half, params, crop);
}

void AlbumSheetServices::SplitSpreadBackground(doc::ParamsText &params, int half)
{
    // A temporary view of the current sheet-image record, built for this one call and not kept.
    DataSetSheetImageRow row(m_album.sqlArkuszeBin());
    m_background.SplitSpreadBackground(params, half, row);
}

void AlbumSheetServices::FitBackgroundToLayout(doc::ParamsText &params, const QString &uklad)
{
    // The qualifier is needed: the bare name would find this member first and call itself without
    // end.
    render::FitBackgroundToLayout(params, uklad);
}

bool AlbumSheetServices::MergeToWholeSpread(doc::ParamsText &params, QByteArray &full1, const QByteArray &full2,
                                            QByteArray &view1, const QByteArray &view2)
{
    return m_background.MergeToWholeSpread(params, full1, full2, view1, view2);
}

void AlbumSheetServices::RefitPhotoBackgrounds(doc::ParamsText &params)
{
    m_background.RefitPhotoBackgrounds(params);
}

void AlbumSheetServices::ApplyColorFile(doc::ParamsText &params, int half, const QString &path)
{
    // The file is read before ApplyBgColorFile is entered, so a read that throws leaves params
    // unchanged.
    ApplyBgColorFile(params, half, ReadBgColorFile(path));
}

QImage AlbumSheetServices::RenderBackgroundHalf(const doc::ParamsText &params, int half, int mode)
{
    const DataSetSheetImageRow row(m_album.sqlArkuszeBin());
    return m_background.RenderBackgroundHalf(params, half, mode, row);
}

void AlbumSheetServices::StoreBackgroundTexture(const QImage &image, int half)
{
    DataSetSheetImageRow row(m_album.sqlArkuszeBin());
    m_background.StoreBackgroundTexture(image, half, row);
}

QImage AlbumSheetServices::RenderCurrentSheetThumbnailSource()
{
    db::DataSet &sheets = m_album.sqlArkusze();
    // The dataset must be open before its emptiness is asked, hence the order of the two tests.
    if (!sheets.isOpen() || sheets.isEmpty())
        return QImage();
    // The source carries the thresholds of the geometry selected now, and also supplies the sheet
    // number for the overlay below.
    AlbumSheetSource source(m_album, qualityThresholds());
    QImage image = m_renderer.RenderCurrentSheet(rmCached, sideWhole, source);
    // Drawn last so that the strip lies over the finished sheet; number 0 gets the spine strip,
    // other numbers the indentation strip.
    m_renderer.DrawSpineOverlay(image, source.kolej());
    return image;
}

} // namespace zv::render
