/*
 * Builds the album's renderers around one sheet geometry and forwards sheet and object requests to
 * them, reading the resolution thresholds afresh for each sheet so that a newly set up album takes
 * effect.
 */
#include "render/gen_arkusz_render.h"

#include "document/album.h"
#include "document/obj.h"
#include "document/params_text.h"
#include "render/gen_arkusz.h"
#include "render/sheet_objects.h"

namespace zv::render {

// Members are built in the order the class declares them: m_calendars may refer to
// m_placeholderCalendars, m_sheets refers to the renderers before it and m_objects to m_sheets, so
// each has to stay declared after what it refers to.
GenArkuszRender::GenArkuszRender(doc::Album &album, TGenArkusz &geometry, QString imagesDir,
                                 CalendarRenderer *calendars)
    : m_album(album), m_geometry(geometry), m_background(geometry, imagesDir), m_photos(geometry, imagesDir),
      m_texts(geometry), m_placeholderCalendars(imagesDir),
      m_calendars(calendars ? *calendars : m_placeholderCalendars), m_sheets(geometry, m_background, m_photos, m_texts, m_calendars),
      m_objects(album, geometry, m_sheets, m_photos, m_calendars)
{
}

doc::QualityThresholds GenArkuszRender::thresholds() const
{
    return {m_geometry.Dpi(), m_geometry.LowRes1(), m_geometry.LowRes2()};
}

QImage GenArkuszRender::RenderSheet(int mode, int side, const doc::ParamsText &params)
{
    AlbumSheetSource source(m_album, thresholds());
    return m_sheets.RenderSheet(mode, side, params, source);
}

QImage GenArkuszRender::RenderCurrentSheet(int mode, int side)
{
    AlbumSheetSource source(m_album, thresholds());
    return m_sheets.RenderCurrentSheet(mode, side, source);
}

QImage GenArkuszRender::RenderObjectBitmap(const doc::TObj &obj, int mode, const QImage *source)
{
    return m_objects.RenderObjectBitmap(obj, mode, source);
}

} // namespace zv::render
