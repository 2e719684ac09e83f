#pragma once

// The program's renderers around its one sheet geometry, with the render doors of the geometry
// service: a sheet or an object rendered from the current rows of the open album.

#include "render/background.h"
#include "render/calendar_object.h"
#include "render/object_services.h"
#include "render/photo_object.h"
#include "render/sheet_renderer.h"
#include "render/text_object.h"

#include <QImage>
#include <QString>

namespace zv::doc {
class Album;
class ParamsText;
class TObj;
} // namespace zv::doc

namespace zv::render {

class RenderProgress;
class TGenArkusz;

class GenArkuszRender {
public:
    // imagesDir: the program's pictures (placeholders, spine strips); empty means the program
    // folder's "Images/". calendars: the calendar subsystem's renderer (it stays the caller's and
    // must outlive this); none draws every calendar as the placeholder picture.
    GenArkuszRender(doc::Album &album, TGenArkusz &geometry, QString imagesDir = QString(),
                    CalendarRenderer *calendars = nullptr);
    GenArkuszRender(const GenArkuszRender &) = delete;
    GenArkuszRender &operator=(const GenArkuszRender &) = delete;

    // The current sheet row of the album (its objects in the object dataset) in a mode and a
    // side, with the given PARAMS lines or with its own; none (logged) without a geometry.
    QImage RenderSheet(int mode, int side, const doc::ParamsText &params);
    QImage RenderCurrentSheet(int mode, int side);
    // One object; source: a decoded picture of it (stays the caller's), or none to decode the
    // stored one from the album's current object image row.
    QImage RenderObjectBitmap(const doc::TObj &obj, int mode, const QImage *source = nullptr);

    // Where the long renders report their steps (none: nowhere).
    void setProgress(RenderProgress *progress) { m_sheets.setProgress(progress); }
    RenderProgress *progress() const { return m_sheets.progress(); }

    TGenArkusz &geometry() { return m_geometry; }
    BackgroundService &background() { return m_background; }
    PhotoRenderer &photos() { return m_photos; }
    TextRenderer &texts() { return m_texts; }
    CalendarRenderer &calendars() { return m_calendars; }
    SheetRenderer &sheets() { return m_sheets; }
    // The object renderers as the album operations reach them.
    AlbumObjectRenderer &objects() { return m_objects; }

private:
    doc::QualityThresholds thresholds() const;

    doc::Album &m_album;
    TGenArkusz &m_geometry;
    BackgroundService m_background;
    PhotoRenderer m_photos;
    TextRenderer m_texts;
    PlaceholderCalendarRenderer m_placeholderCalendars;
    CalendarRenderer &m_calendars;
    SheetRenderer m_sheets;
    AlbumObjectRenderer m_objects;
};

} // namespace zv::render
