#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>

#include <deque>

class QPainter;

namespace zv::doc {
class ParamsText;
class TObj;
} // namespace zv::doc

namespace zv::render {

class BackgroundService;
class CalendarRenderer;
class ObjectImageRow;
class PhotoRenderer;
class RenderProgress;
class SheetSource;
class TextRenderer;
class TGenArkusz;

// The sheet renderer: one sheet, or one page of it, in one of the four render modes (0 from
// the stored textures, 1 a 512 x 512 texture, 2 full size, 3 print with bleed, wrap and the
// bind strip), and single objects for the canvas textures.
//
// A sheet render draws the background, then every object in z-order, each with its shadow just
// before it, covers the absent page of a one-sided sheet and lays the photo-pouch overlay over
// the cover; it ticks the progress once after the background and once per drawn object. The
// photos of one render are decoded in parallel, straight to the size the sheet needs; the
// drawing itself runs in order on the calling thread, so the result does not depend on timing.
//
// Every bitmap returned is a new Format_ARGB32_Premultiplied image owned by the caller; a null
// image is none. Objects that cannot be drawn (no size, an undecodable picture, an unknown kind)
// are logged and skipped; other failures (the datasets) reach the caller.
class SheetRenderer {
public:
    SheetRenderer(TGenArkusz &geometry, BackgroundService &background, PhotoRenderer &photos, TextRenderer &texts,
                  CalendarRenderer &calendars, RenderProgress *progress = nullptr);

    void setProgress(RenderProgress *progress) { m_progress = progress; }
    RenderProgress *progress() const { return m_progress; }

    // params: the sheet's PARAMS; sheet: its row, image row and objects.
    QImage RenderSheet(int mode, int side, const doc::ParamsText &params, SheetSource &sheet);
    // RenderSheet with the params of the sheet's row.
    QImage RenderCurrentSheet(int mode, int side, SheetSource &sheet);

    // One object: mode 0 its stored texture, else the renderer of its kind; source is a decoded
    // source picture handed on to the photo and clipart renderers (stays the caller's). The
    // object's opacity is applied.
    QImage RenderObjectBitmap(const doc::TObj &obj, int mode, const QImage *source, const ObjectImageRow &images);

    // Multiplies every pixel's alpha by KRYCIE / 100.
    static void ApplyObjectOpacity(QImage &bitmap, const doc::TObj &obj);

    // The spine strip (sheet 0) or the indentation strip (other sheets) over an image or a
    // drawing surface of the given size; nothing without a selected geometry or picture.
    void DrawSpineOverlay(QImage &image, int sheetNumber) const;
    void DrawSpineOverlayOnGraphics(QPainter &graphics, int width, int height, int sheetNumber) const;

    // The cover colour (OPKolor) with transparent photo windows, in the cover geometry's size
    // for the mode; none without a cover geometry.
    QImage RenderPouchCover(const doc::ParamsText &params, int mode) const;

    // Two pages side by side with a gap, each at the left page's size; one page: a copy of it.
    static QImage JoinPageImages(const QImage &left, const QImage &right, int gap);
    // Two background halves joined at the fold, dropping in print mode each half's edge and the
    // bind strip there; one half: a copy, without the bind strip of a one-sided sheet.
    static QImage JoinSheetHalves(const QImage &left, const QImage &right, int edge, int bind, const QString &uklad);

    // The scale and offset of the last sheet render: sheet pixels to image pixels.
    float ScaleX() const { return m_sx; }
    float ScaleY() const { return m_sy; }
    QPointF Origin() const { return m_origin; }

private:
    struct Prepared;
    void ComputeSheetOrigin(int mode, int side, const doc::ParamsText &params);
    QImage RenderSheetBackground(const doc::ParamsText &params, int mode, int side, const SheetSource &sheet);
    QImage RenderPrintSpreadBackground(const doc::ParamsText &params, const SheetSource &sheet);
    void ComputeScale(const QImage &image, int mode, int side);
    void DrawSheetObjects(QImage &image, int mode, int side, const doc::ParamsText &params, SheetSource &sheet);
    void RestoreBackground(QPainter &painter, const QRect &place, const doc::ParamsText &params, int mode, int side,
                           const SheetSource &sheet);
    void DrawObjectShadow(QPainter &painter, const doc::TObj &obj, const QByteArray &shadowTexture) const;
    bool DrawObject(QPainter &painter, const doc::TObj &obj, const QImage &bitmap) const;
    QImage RenderPrepared(Prepared &entry, int mode);
    void PrepareWhileDecoding(std::deque<Prepared> &entries, size_t current, int mode);
    void CoverUnusedHalf(QImage &image, const doc::ParamsText &params, int mode, const SheetSource &sheet);
    void DrawPouchOverlay(QImage &image, const doc::ParamsText &params, int mode) const;
    void Tick();

    TGenArkusz &m_geometry;
    BackgroundService &m_background;
    PhotoRenderer &m_photos;
    TextRenderer &m_texts;
    CalendarRenderer &m_calendars;
    RenderProgress *m_progress;
    bool m_wholeBackground = false; // the background of the last render covers the whole sheet
    float m_sx = 1;
    float m_sy = 1;
    QPointF m_origin;
};

} // namespace zv::render
