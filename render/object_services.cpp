/*
 * Gives the album operations one door to the object renderers and to the set-up of new objects.
 * Renders take their stored picture from the album's object image dataset, while new photos,
 * cliparts and texts are sized from the sheet geometry selected at the time of the call. Calendar
 * work goes to the calendar renderer, and crop fitting to the shared crop arithmetic.
 */
#include "render/object_services.h"

#include "document/album.h"
#include "document/log.h"
#include "document/shadow_frame.h"
#include "render/calendar_object.h"
#include "render/clipart_object.h"
#include "render/gen_arkusz.h"
#include "render/photo_crop.h"
#include "render/photo_object.h"
#include "render/sheet_objects.h"
#include "render/sheet_renderer.h"
#include "render/text_object.h"

namespace zv::render {

AlbumObjectRenderer::AlbumObjectRenderer(doc::Album &album, TGenArkusz &geometry, SheetRenderer &renderer,
                                         PhotoRenderer &photos, CalendarRenderer &calendars)
    : m_album(album), m_geometry(geometry), m_renderer(renderer), m_photos(photos), m_calendars(calendars)
{
}

QImage AlbumObjectRenderer::RenderObjectBitmap(const doc::TObj &obj, int mode, const QImage *source)
{
    // The row adapter is told the object's ID before the renderer gets it, since the renderer
    // reads the stored picture through it.
    DataSetObjectImageRow row(m_album.sqlObiektyBin());
    row.setObjectId(obj.ID);
    return m_renderer.RenderObjectBitmap(obj, mode, source, row);
}

std::optional<QImage> AlbumObjectRenderer::RenderObjectShadow(const QImage &render, const doc::TObj &obj)
{
    return doc::RenderObjectShadow(render, obj);
}

// Returns none after logging what was being created; the initialisers then leave the object
// untouched.
const TArkusz *AlbumObjectRenderer::geometryFor(const char *what) const
{
    const TArkusz *g = m_geometry.Current();
    if (!g)
        doc::LogError(QStringLiteral("UGA.IO.1"),
                      QStringLiteral("No sheet geometry is selected for a new %1").arg(QLatin1String(what)));
    return g;
}

void AlbumObjectRenderer::InitPhotoObject(doc::TObj &obj, const QImage &image)
{
    if (const TArkusz *g = geometryFor("photo"))
        m_photos.InitPhotoObject(*g, image.size(), obj);
}

void AlbumObjectRenderer::InitClipartObject(doc::TObj &obj, const QImage &image)
{
    if (const TArkusz *g = geometryFor("clipart"))
        render::InitClipartObject(*g, image.size(), obj);
}

void AlbumObjectRenderer::InitTextObject(doc::TObj &obj)
{
    if (const TArkusz *g = geometryFor("text"))
        TextRenderer::InitTextObject(*g, obj);
}

void AlbumObjectRenderer::InitCalendarObject(doc::TObj &obj)
{
    // Calendars take the album's page size, not the selected geometry, so this one works without a
    // selected sheet.
    m_calendars.InitCalendarObject(obj, m_geometry.PageWidth(), m_geometry.PageHeight());
}

void AlbumObjectRenderer::ReplaceCalendarTemplate(doc::TObj &obj)
{
    m_calendars.ReplaceCalendarTemplate(obj);
}

void AlbumObjectRenderer::FitCropToFrame(doc::TObj &obj)
{
    // Without the render:: qualifier this would call itself.
    render::FitCropToFrame(obj);
}

} // namespace zv::render
