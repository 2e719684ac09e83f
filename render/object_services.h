#pragma once

#include "document/operation_services.h"

namespace zv::doc {
class Album;
}

namespace zv::render {

class CalendarRenderer;
class PhotoRenderer;
class SheetRenderer;
class TGenArkusz;
struct TArkusz;

// The object renderers and the initialisers of new objects as the album operations reach them:
// renders read the album's current object image row, new objects take the selected sheet
// geometry. Without a selected geometry a new object keeps its fields (logged).
class AlbumObjectRenderer : public doc::ObjectRenderer {
public:
    AlbumObjectRenderer(doc::Album &album, TGenArkusz &geometry, SheetRenderer &renderer, PhotoRenderer &photos,
                        CalendarRenderer &calendars);

    QImage RenderObjectBitmap(const doc::TObj &obj, int mode, const QImage *source) override;
    std::optional<QImage> RenderObjectShadow(const QImage &render, const doc::TObj &obj) override;
    void InitPhotoObject(doc::TObj &obj, const QImage &image) override;
    void InitClipartObject(doc::TObj &obj, const QImage &image) override;
    void InitTextObject(doc::TObj &obj) override;
    void InitCalendarObject(doc::TObj &obj) override;
    void ReplaceCalendarTemplate(doc::TObj &obj) override;
    void FitCropToFrame(doc::TObj &obj) override;

private:
    const TArkusz *geometryFor(const char *what) const;

    doc::Album &m_album;
    TGenArkusz &m_geometry;
    SheetRenderer &m_renderer;
    PhotoRenderer &m_photos;
    CalendarRenderer &m_calendars;
};

} // namespace zv::render
