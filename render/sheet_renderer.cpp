#include "render/sheet_renderer.h"

#include "document/codecs.h"
#include "document/log.h"
#include "document/obj.h"
#include "document/params_text.h"
#include "platform/core/error.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/color_matrix.h"
#include "platform/imaging/drawing.h"
#include "platform/imaging/jpeg_area.h"
#include "platform/imaging/texture.h"
#include "render/background.h"
#include "render/calendar_object.h"
#include "render/clipart_object.h"
#include "render/gen_arkusz.h"
#include "document/units.h"
#include "render/photo_crop.h"
#include "render/photo_object.h"
#include "render/render_progress.h"
#include "render/sheet_objects.h"
#include "render/text_object.h"

#include <QPainter>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <future>
#include <optional>
#include <utility>

namespace zv::render {

using doc::truncToInt;

namespace {

constexpr double kCanvasToSheet = 3.3333333333333335;

QString tag(const char *routine, int line)
{
    return QStringLiteral("UGA.") + QLatin1String(routine) + u'.' + QString::number(line);
}

bool isPhoto(const doc::TObj &obj)
{
    return obj.TYP.contains(QStringLiteral("FOTKA"));
}

bool isClipart(const doc::TObj &obj)
{
    return obj.TYP == u"KLIPART";
}

QImage copyArea(const QImage &image, const QRect &area)
{
    if (image.isNull() || area.isEmpty())
        return QImage();
    return imaging::toPremultiplied(image).copy(area);
}

// A decode that failed is kept as its message, to be logged in drawing order.
struct DecodeResult {
    PhotoSource source;
    QString error;
    bool inPlace = false; // drawn straight onto the sheet
    bool placeTouched = false; // a decode onto the sheet that failed: rows may have been written
};

// What drawing the object may paint, for telling whether a photo decoded ahead straight onto
// the sheet can come before it: the object, its shadow, turned, and a pixel of smoothing round.
QRectF paintedBounds(const doc::TObj &obj, double sx, double sy, QPointF origin)
{
    QRectF r(obj.POZX * sx + origin.x(), obj.POZY * sy + origin.y(), obj.SZER * sx, obj.WYS * sy);
    const QString cien = obj.PARAMS.value(QStringLiteral("Cien"));
    if (!cien.isEmpty()) {
        try {
            const doc::TShadow shadow = doc::ReadShadowSpec(cien);
            const double w = obj.SZER, h = obj.WYS;
            r |= QRectF(sx * (obj.POZX - w * 0.125 + shadow.DX * kCanvasToSheet) + origin.x(),
                        sy * (obj.POZY - h * 0.125 + shadow.DY * kCanvasToSheet) + origin.y(), w * 1.25 * sx,
                        h * 1.25 * sy);
        } catch (const Exception &) {
            // no shadow is drawn
        }
    }
    if (obj.OBROT != 0) {
        const double radius = std::hypot(r.width(), r.height()) / 2;
        r = QRectF(r.center() - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    }
    return r.adjusted(-2, -2, 2, 2);
}

// A photo that only covers its own rectangle with the crop of its picture: nothing turned, no
// opacity, shadow, effect, mask or frame. Such a one can be decoded straight onto the sheet.
bool isPlainPhoto(const doc::TObj &obj)
{
    for (const char *key : {"Cien", "Efekt", "Maska", "Ramka"}) {
        if (!obj.PARAMS.value(QLatin1String(key)).isEmpty())
            return false;
    }
    return isPhoto(obj) && obj.OBROT == 0 && obj.KRYCIE >= 100;
}

} // namespace

// One object of the sheet as read from the cursor, with what its drawing needs.
struct SheetRenderer::Prepared {
    doc::TObj obj;
    QByteArray texture;  // mode 0
    QByteArray shadow;   // TEXCIEN, when the object has a shadow
    QByteArray picture;  // the stored picture to decode ahead
    QRectF area;         // the part of it the object shows (empty: all of it)
    QSize target;        // the pixels it is drawn onto
    bool decodeAhead = false;
    QRect place;         // where on the sheet it may be decoded straight onto (empty: not)
    bool inPlace = false; // it was
    bool placeTouched = false; // its decode onto the sheet failed part way
    bool drawsNothing = false; // an empty photo place in print
    std::future<DecodeResult> decoded;
    std::optional<QImage> bitmap; // made ahead, while a photo before it decoded
};

SheetRenderer::SheetRenderer(TGenArkusz &geometry, BackgroundService &background, PhotoRenderer &photos,
                             TextRenderer &texts, CalendarRenderer &calendars, RenderProgress *progress)
    : m_geometry(geometry), m_background(background), m_photos(photos), m_texts(texts), m_calendars(calendars),
      m_progress(progress)
{
}

void SheetRenderer::Tick()
{
    if (m_progress)
        m_progress->TickRenderProgress();
}

QImage SheetRenderer::RenderCurrentSheet(int mode, int side, SheetSource &sheet)
{
    return RenderSheet(mode, side, doc::ParamsText(sheet.paramsText()), sheet);
}

QImage SheetRenderer::RenderSheet(int mode, int side, const doc::ParamsText &params, SheetSource &sheet)
{
    m_geometry.SelectGeometry(params, sheet.kolej(), sheet.uklad());
    const TArkusz *g = m_geometry.Current();
    if (!g) {
        doc::LogError(tag("RS", 1), QStringLiteral("The sheet has no geometry to render"));
        return QImage();
    }
    ComputeSheetOrigin(mode, side, params);
    const QString &uklad = m_geometry.Uklad();
    if (mode == rmPrint && ((side == sideLeft && uklad == u"XR") || (side == sideRight && uklad == u"LX")))
        return QImage(); // the absent page of a one-sided sheet
    QImage image = RenderSheetBackground(params, mode, side, sheet);
    Tick();
    if (image.isNull())
        return image;
    ComputeScale(image, mode, side);
    m_geometry.setOrigin(QPoint(truncToInt(m_origin.x()), truncToInt(m_origin.y())));
    DrawSheetObjects(image, mode, side, params, sheet);
    if (mode != rmPrint) {
        CoverUnusedHalf(image, params, mode, sheet);
        DrawPouchOverlay(image, params, mode);
    }
    return image;
}

void SheetRenderer::ComputeSheetOrigin(int mode, int side, const doc::ParamsText &params)
{
    const TArkusz &g = *m_geometry.Current();
    QPoint origin(0, 0);
    if (mode == rmPrint) {
        const int e = g.Bleed + g.Wrap;
        if (params.value(QStringLiteral("Typ1")).contains(QStringLiteral("OPouch"))) {
            const doc::Rect r = doc::TextToRect(params.value(side == sideRight ? QStringLiteral("OPOkno2")
                                                                               : QStringLiteral("OPOkno1")));
            origin = QPoint(e - r.X, e - r.Y);
        } else {
            const int c = side == sideRight ? g.Width / 2 - g.Bind : 0;
            origin = QPoint(e - c, e);
        }
    }
    m_geometry.setOrigin(origin);
    m_origin = QPointF(origin);
    m_sx = m_sy = 1;
}

QImage SheetRenderer::RenderSheetBackground(const doc::ParamsText &params, int mode, int side, const SheetSource &sheet)
{
    const TArkusz &g = *m_geometry.Current();
    const SheetImageRow &row = sheet.sheetImages();
    QImage image;
    m_wholeBackground = side == sideWhole;
    if (g.SZYK == u"CC" && mode != rmCached) {
        image = m_background.RenderBackgroundHalf(params, 0, mode, row);
        m_wholeBackground = true;
    } else if (side == sideWhole && mode == rmPrint) {
        image = RenderPrintSpreadBackground(params, sheet);
    } else if (side == sideWhole) {
        const QImage left = m_background.RenderBackgroundHalf(params, 1, mode, row);
        const QImage right = m_background.RenderBackgroundHalf(params, 2, mode, row);
        const int edge = mode == rmPrint ? g.Wrap + g.Bleed : 0;
        const int bind = mode == rmPrint ? g.Bind : 0;
        image = JoinSheetHalves(left, right, edge, bind, m_geometry.Uklad());
    } else {
        image = m_background.RenderBackgroundHalf(params, side, mode, row);
    }
    return image.isNull() ? image : imaging::toPremultiplied(image);
}

// The two halves of a print spread painted straight into the sheet bitmap through views into it,
// as JoinSheetHalves would join them: no half bitmaps and no join, which for a print spread were
// two more sheet-size buffers to fault in and copy. A half that does not come out at its print
// size (or none) takes the join.
QImage SheetRenderer::RenderPrintSpreadBackground(const doc::ParamsText &params, const SheetSource &sheet)
{
    const TArkusz &g = *m_geometry.Current();
    const SheetImageRow &row = sheet.sheetImages();
    const int cut = g.Wrap + g.Bleed + g.Bind; // what each half loses at the fold
    int w = 0, h = 0;
    m_geometry.SheetOutputSize(params.value(QStringLiteral("SZYK")), sideLeft, rmPrint, w, h);
    const int hw = w - cut;
    const int shift = hw - cut; // where the right half's own left edge lands in the sheet
    auto join = [&] {
        const QImage left = m_background.RenderBackgroundHalf(params, sideLeft, rmPrint, row);
        const QImage right = m_background.RenderBackgroundHalf(params, sideRight, rmPrint, row);
        return JoinSheetHalves(left, right, g.Wrap + g.Bleed, g.Bind, m_geometry.Uklad());
    };
    if (shift < 0 || !imaging::isSaneSize(QSize(w, h)) || !imaging::isSaneSize(QSize(2 * hw, h)))
        return join();
    QImage image = imaging::allocateBitmap(QSize(2 * hw, h), QImage::Format_ARGB32_Premultiplied, imaging::Pages::Ordinary);
    uchar *bits = image.bits();
    auto view = [&](int x) {
        return QImage(bits + qsizetype(x) * 4, w, h, image.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
    };
    m_background.lendCanvas(view(0));
    QImage left = m_background.RenderBackgroundHalf(params, sideLeft, rmPrint, row);
    if (left.isNull() || left.constBits() != bits) {
        const QImage right = m_background.RenderBackgroundHalf(params, sideRight, rmPrint, row);
        return JoinSheetHalves(left, right, g.Wrap + g.Bleed, g.Bind, m_geometry.Uklad());
    }
    left = QImage();
    // The right half's view covers the left half's last pixels before the fold: kept aside.
    const QImage fold = image.copy(QRect(shift, 0, cut, h));
    m_background.lendCanvas(view(shift));
    QImage right = m_background.RenderBackgroundHalf(params, sideRight, rmPrint, row);
    const bool rightInPlace = !right.isNull() && right.constBits() == bits + qsizetype(shift) * 4;
    if (rightInPlace)
        right = QImage();
    if (cut > 0) {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(shift, 0), fold);
    }
    if (rightInPlace)
        return image;
    return JoinSheetHalves(image.copy(QRect(0, 0, w, h)), right, g.Wrap + g.Bleed, g.Bind, m_geometry.Uklad());
}

void SheetRenderer::ComputeScale(const QImage &image, int mode, int side)
{
    if (mode == rmPrint || mode == rmFullSize) {
        // A page of a divided background in full size starts at its own left edge.
        if (mode == rmFullSize && side == sideRight && !m_wholeBackground)
            m_origin.setX(-(m_geometry.Current()->Width / 2));
        return;
    }
    // Modes 0 and 1 draw the sheet (or the page the image holds) scaled into the image.
    const TArkusz &g = *m_geometry.Current();
    const int covered = m_wholeBackground ? g.Width : g.Width / 2;
    if (covered <= 0 || g.Height <= 0)
        return;
    m_sx = float(double(image.width()) / covered);
    m_sy = float(double(image.height()) / g.Height);
    if (side == sideRight && !m_wholeBackground)
        m_origin.setX(-double(g.Width / 2) * m_sx);
}

void SheetRenderer::DrawSheetObjects(QImage &image, int mode, int side, const doc::ParamsText &params,
                                     SheetSource &sheet)
{
    // A plain photo at full scale whose rectangle lies on the sheet and under nothing drawn
    // before it is decoded straight onto its place (no picture of its own, no copy); its decode
    // may run while earlier objects are drawn, since they touch other pixels, and the drawing
    // waits for it before anything later, which may lie over it.
    const bool mayDecodeInPlace = (mode == rmPrint || mode == rmFullSize) && m_sx == 1.0f && m_sy == 1.0f;
    std::vector<QRectF> paintedBefore;

    // The decodes run ahead of the drawing, a few at a time, so that no more decoded pictures
    // are held than there are cores to make them; the first ones start as their rows are read.
    const size_t ahead = size_t(std::max(2, QThread::idealThreadCount()));
    std::deque<Prepared> entries;
    size_t launched = 0;
    uchar *const sheetBits = image.bits();
    const qsizetype sheetStride = image.bytesPerLine();
    auto launchUpTo = [&](size_t end) {
        for (; launched < std::min(end, entries.size()); ++launched) {
            Prepared &p = entries[launched];
            if (!p.decodeAhead)
                continue;
            const QString what = QStringLiteral("Object %1 (%2)").arg(p.obj.ID).arg(PhotoRenderer::SourceColumn(mode));
            imaging::PixelPlace place;
            if (!p.place.isEmpty())
                place = {sheetBits + qsizetype(p.place.y()) * sheetStride + qsizetype(p.place.x()) * 4, sheetStride,
                         p.place.size()};
            p.decoded = std::async(std::launch::async,
                                   [bytes = std::move(p.picture), area = p.area, target = p.target, what, place] {
                DecodeResult r;
                try {
                    if (place.topLeft && imaging::decodeJpegAreaInto(bytes, area, place, what))
                        r.inPlace = true;
                    else
                        r.source = DecodeForArea(bytes, area, target, what);
                } catch (const Exception &e) {
                    r.error = e.message();
                    // A decode straight onto the sheet may have written rows before it failed.
                    r.placeTouched = place.topLeft != nullptr;
                }
                return r;
            });
        }
    };

    SheetObjectCursor &cursor = sheet.objects();
    for (bool more = cursor.first(); more; more = cursor.next()) {
        Prepared p;
        p.obj = cursor.object();
        const ObjectImageRow &images = cursor.images();
        if (!p.obj.PARAMS.value(QStringLiteral("Cien")).isEmpty())
            p.shadow = images.blob(QStringLiteral("TEXCIEN"));
        if (mode == rmCached) {
            p.texture = images.blob(QStringLiteral("TEXTURA"));
        } else if (mode == rmPrint && IsEmptyPhotoPlace(p.obj)) {
            p.drawsNothing = true;
        } else if (isPhoto(p.obj) && !p.obj.PLIK.isEmpty()) {
            p.area = PhotoRenderer::SourceRect(p.obj, mode);
            p.target = PhotoRenderer::OutputSize(p.obj, mode);
            p.decodeAhead = !p.area.isEmpty() && !p.target.isEmpty();
        } else if (isClipart(p.obj)) {
            p.target = ClipartOutputSize(p.obj, mode);
            p.decodeAhead = !p.target.isEmpty();
        }
        if (p.decodeAhead)
            p.picture = images.pictureToDecode(PhotoRenderer::SourceColumn(mode));
        if (mayDecodeInPlace) {
            const QRect r(truncToInt(p.obj.POZX * m_sx + m_origin.x()), truncToInt(p.obj.POZY * m_sy + m_origin.y()),
                          p.obj.SZER, p.obj.WYS);
            const bool free = std::none_of(paintedBefore.begin(), paintedBefore.end(),
                                           [&](const QRectF &b) { return b.intersects(QRectF(r)); });
            if (p.decodeAhead && isPlainPhoto(p.obj) && r.size() == p.target && image.rect().contains(r) && free)
                p.place = r;
            if (p.obj.SZER > 0 && p.obj.WYS > 0 && !p.drawsNothing)
                paintedBefore.push_back(paintedBounds(p.obj, m_sx, m_sy, m_origin));
        }
        entries.push_back(std::move(p));
        launchUpTo(ahead);
    }

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (size_t i = 0; i < entries.size(); ++i) {
        launchUpTo(i + ahead);
        Prepared &p = entries[i];
        if (p.obj.SZER <= 0 || p.obj.WYS <= 0) {
            doc::LogError(tag("DSO", 1), QStringLiteral("Object %1 has no size (%2 x %3) and is not drawn")
                                             .arg(p.obj.ID).arg(p.obj.SZER).arg(p.obj.WYS));
            if (p.decoded.valid())
                p.decoded.wait();
            continue;
        }
        if (p.drawsNothing) {
            Tick(); // drawn as it should be: not at all
            p = Prepared();
            continue;
        }
        if (p.decoded.valid())
            PrepareWhileDecoding(entries, i, mode);
        DrawObjectShadow(painter, p.obj, p.shadow);
        const QImage bitmap = RenderPrepared(p, mode);
        if (p.placeTouched)
            RestoreBackground(painter, p.place, params, mode, side, sheet);
        if (p.inPlace || DrawObject(painter, p.obj, bitmap))
            Tick();
        p = Prepared(); // what is drawn is let go at once
    }
}

// A photo decoded straight onto its place that failed part way leaves nothing of it there, as
// an unreadable photo draws nothing: only the background lay under that place (nothing drawn
// before it touches it, nothing after it is drawn yet), so the place is painted from the
// background again. This costs a background render, but only on such a failure.
void SheetRenderer::RestoreBackground(QPainter &painter, const QRect &place, const doc::ParamsText &params, int mode,
                                      int side, const SheetSource &sheet)
{
    QImage background;
    try {
        background = RenderSheetBackground(params, mode, side, sheet);
    } catch (const Exception &e) {
        doc::LogError(tag("RB", 1), e.message());
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (background.isNull())
        painter.fillRect(place, Qt::white);
    else
        painter.drawImage(place.topLeft(), background, place);
    painter.restore();
}

// While the photo about to be drawn is still decoding, the thread that draws makes the bitmaps
// of the objects after it that no decode waits on (texts, calendars): they do not depend on the
// sheet, so only when they are drawn matters. (What making one logs may then come before the
// failure of a photo drawn under it.)
void SheetRenderer::PrepareWhileDecoding(std::deque<Prepared> &entries, size_t current, int mode)
{
    if (mode == rmCached)
        return;
    for (size_t k = current + 1; k < entries.size(); ++k) {
        if (entries[current].decoded.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            return;
        Prepared &later = entries[k];
        const bool drawnFromItsRecord = later.obj.TYP == u"TEKST" || later.obj.TYP == u"KALENDARZ";
        if (!drawnFromItsRecord || later.bitmap || later.obj.SZER <= 0 || later.obj.WYS <= 0)
            continue;
        later.bitmap = RenderObjectBitmap(later.obj, mode, nullptr, EmptyObjectImageRow());
    }
}

QImage SheetRenderer::RenderPrepared(Prepared &p, int mode)
{
    if (mode == rmCached) {
        QImage texture = imaging::textureFromBytes(p.texture);
        if (p.obj.KRYCIE < 100)
            ApplyObjectOpacity(texture, p.obj);
        return texture;
    }
    if (p.decodeAhead) {
        DecodeResult r = p.decoded.get();
        if (r.inPlace) {
            p.inPlace = true;
            return QImage();
        }
        p.placeTouched = r.placeTouched;
        if (!r.error.isEmpty()) {
            doc::LogError(tag("ROB", 2), r.error);
            if (isPhoto(p.obj))
                return QImage(); // a photo that cannot be decoded is left out
        }
        QImage bitmap = isPhoto(p.obj) ? m_photos.RenderPhotoFrom(p.obj, mode, &r.source)
                                       : RenderClipartFrom(p.obj, mode, &r.source);
        if (!bitmap.isNull() && p.obj.KRYCIE < 100)
            ApplyObjectOpacity(bitmap, p.obj);
        return bitmap;
    }
    if (p.bitmap)
        return *std::exchange(p.bitmap, std::nullopt);
    return RenderObjectBitmap(p.obj, mode, nullptr, EmptyObjectImageRow());
}

QImage SheetRenderer::RenderObjectBitmap(const doc::TObj &obj, int mode, const QImage *source,
                                         const ObjectImageRow &images)
{
    QImage bitmap;
    if (mode == rmCached) {
        bitmap = imaging::textureFromBytes(images.blob(QStringLiteral("TEXTURA")));
    } else if (isPhoto(obj)) {
        bitmap = m_photos.RenderPhotoObject(obj, mode, source, images);
    } else if (isClipart(obj)) {
        bitmap = RenderClipartObject(obj, mode, source, images);
    } else if (obj.TYP == u"TEKST") {
        bitmap = m_texts.RenderTextObject(obj, mode);
    } else if (obj.TYP == u"KALENDARZ") {
        bitmap = m_calendars.RenderCalendarObject(obj, mode, 0);
    } else {
        doc::LogError(tag("ROB", 1), QStringLiteral("Object %1 is of the unknown kind '%2'").arg(obj.ID).arg(obj.TYP));
        return QImage();
    }
    if (!bitmap.isNull()) {
        bitmap = imaging::toPremultiplied(bitmap);
        if (obj.KRYCIE < 100)
            ApplyObjectOpacity(bitmap, obj);
    }
    return bitmap;
}

void SheetRenderer::ApplyObjectOpacity(QImage &bitmap, const doc::TObj &obj)
{
    if (bitmap.isNull())
        return;
    imaging::applyColorMatrix(bitmap, imaging::ColorMatrix::opacity(float(obj.KRYCIE) * 0.01f));
}

void SheetRenderer::DrawObjectShadow(QPainter &painter, const doc::TObj &obj, const QByteArray &shadowTexture) const
{
    const QString cien = obj.PARAMS.value(QStringLiteral("Cien"));
    if (cien.isEmpty())
        return;
    doc::TShadow shadow;
    try {
        shadow = doc::ReadShadowSpec(cien);
    } catch (const Exception &e) {
        doc::LogError(tag("DOS", 1), e.message());
        return;
    }
    const float w = float(obj.SZER);
    const float h = float(obj.WYS);
    const float sw = w * 1.25f * m_sx;
    const float sh = h * 1.25f * m_sy;
    const float x = float(m_sx * (obj.POZX - w * 0.125f + shadow.DX * kCanvasToSheet) + m_origin.x());
    const float y = float(m_sy * (obj.POZY - h * 0.125f + shadow.DY * kCanvasToSheet) + m_origin.y());
    const QRectF rect(x, y, sw, sh);
    const QImage texture = imaging::textureFromBytes(shadowTexture);
    painter.save();
    if (obj.OBROT != 0) {
        const QPointF c = rect.center();
        painter.translate(c);
        painter.rotate(obj.OBROT);
        painter.translate(-c);
    }
    imaging::drawImageSmooth(painter, rect, texture);
    painter.restore();
}

bool SheetRenderer::DrawObject(QPainter &painter, const doc::TObj &obj, const QImage &bitmap) const
{
    if (bitmap.isNull())
        return false;
    const int x = truncToInt(obj.POZX * m_sx + m_origin.x());
    const int y = truncToInt(obj.POZY * m_sy + m_origin.y());
    const int w = truncToInt(obj.SZER * m_sx);
    const int h = truncToInt(obj.WYS * m_sy);
    painter.save();
    if (obj.OBROT != 0) {
        const QPointF c(x + w / 2, y + h / 2);
        painter.translate(c);
        painter.rotate(obj.OBROT);
        painter.translate(-c);
    }
    if (w > 0 && h > 0)
        imaging::drawImageSmooth(painter, QRectF(x, y, w, h), bitmap);
    painter.restore();
    return true;
}

void SheetRenderer::CoverUnusedHalf(QImage &image, const doc::ParamsText &params, int mode, const SheetSource &sheet)
{
    const QString &uklad = m_geometry.Uklad();
    const bool leftAbsent = uklad == u"XR";
    if (!leftAbsent && uklad != u"LX")
        return;
    const TArkusz &g = *m_geometry.Current();
    const QImage half = m_background.RenderBackgroundHalf(params, leftAbsent ? 1 : 2, mode, sheet.sheetImages());
    if (half.isNull())
        return;
    // The absent page at its place in the image: the right half of an image of the whole
    // sheet, else where the page's sheet pixels land (outside an image of the other page).
    int x = truncToInt(m_origin.x());
    if (!leftAbsent)
        x = m_wholeBackground ? image.width() / 2 : truncToInt(m_origin.x() + double(g.Width / 2) * m_sx);
    QPainter painter(&image);
    painter.drawImage(QPoint(x, 0), half);
}

void SheetRenderer::DrawPouchOverlay(QImage &image, const doc::ParamsText &params, int mode) const
{
    if (!params.value(QStringLiteral("Typ1")).contains(QStringLiteral("OPouch")))
        return;
    const QImage cover = RenderPouchCover(params, mode);
    if (cover.isNull())
        return;
    QPainter painter(&image);
    painter.drawImage(QPoint(0, 0), cover);
}

QImage SheetRenderer::RenderPouchCover(const doc::ParamsText &params, int mode) const
{
    const TArkusz *c = m_geometry.Cover();
    if (!c || c->Width <= 0 || c->Height <= 0) {
        doc::LogError(tag("RPC", 1), QStringLiteral("The album has no cover geometry for the pouch cover"));
        return QImage();
    }
    QSize size(c->Width, c->Height);
    if (mode == rmCached)
        size = QSize(1024, 512);
    else if (mode == rmTexture)
        size = QSize(512, 512);
    const double kx = double(size.width()) / c->Width;
    const double ky = double(size.height()) / c->Height;
    QImage cover = imaging::newBitmap(size.width(), size.height(),
                                      qPremultiply(doc::TextToARGB(params.value(QStringLiteral("OPKolor")))));
    QPainter painter(&cover);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    auto window = [&](const char *typKey, const char *windowKey) {
        if (params.value(QLatin1String(typKey)) != u"OPouchFOTO")
            return;
        const doc::RectF r = doc::TextToRectF(params.value(QLatin1String(windowKey)));
        painter.fillRect(QRectF(r.X * kx, r.Y * ky, r.Width * kx, r.Height * ky), Qt::transparent);
    };
    window("Typ1", "OPOkno1");
    window("Typ2", "OPOkno2");
    painter.end();
    return cover;
}

void SheetRenderer::DrawSpineOverlay(QImage &image, int sheetNumber) const
{
    if (image.isNull())
        return;
    QPainter painter(&image);
    DrawSpineOverlayOnGraphics(painter, image.width(), image.height(), sheetNumber);
}

void SheetRenderer::DrawSpineOverlayOnGraphics(QPainter &graphics, int width, int height, int sheetNumber) const
{
    const TArkusz *g = m_geometry.Current();
    if (!g || g->Width <= 0)
        return;
    const QImage &picture = sheetNumber == 0 ? m_geometry.SpinePicture() : m_geometry.IndentationPicture();
    if (picture.isNull())
        return;
    const float p = float(double(g->Spine) * 100.0 / g->Width);
    const float x = float(width * p * 0.01);
    const QRectF strip(truncToInt((width - x) * 0.5), 0, truncToInt(x), height);
    if (strip.width() <= 0 || strip.height() <= 0)
        return;
    imaging::drawImageSmooth(graphics, strip, picture);
}

QImage SheetRenderer::JoinPageImages(const QImage &left, const QImage &right, int gap)
{
    if (left.isNull() && right.isNull())
        return QImage();
    if (left.isNull())
        return imaging::toPremultiplied(right).copy();
    if (right.isNull())
        return imaging::toPremultiplied(left).copy();
    QImage joined = imaging::newBitmap(2 * left.width() + gap, left.height());
    QPainter painter(&joined);
    painter.drawImage(QRect(0, 0, left.width(), left.height()), left);
    painter.drawImage(QRect(left.width() + gap, 0, left.width(), left.height()), right);
    painter.end();
    return joined;
}

QImage SheetRenderer::JoinSheetHalves(const QImage &left, const QImage &right, int edge, int bind, const QString &uklad)
{
    if (!left.isNull() && !right.isNull()) {
        const int hw = left.width() - edge - bind;
        const int h = left.height();
        if (hw <= 0 || h <= 0) {
            doc::LogError(tag("JSH", 1), QStringLiteral("Halves of %1 pixels cannot lose %2 at the fold").arg(left.width()).arg(edge + bind));
            return QImage();
        }
        QImage joined = imaging::newBitmap(2 * hw, h);
        QPainter painter(&joined);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), left, QRect(0, 0, hw, h));
        painter.drawImage(QPoint(hw, 0), right, QRect(edge + bind, 0, hw, h));
        painter.end();
        return joined;
    }
    const QImage &one = left.isNull() ? right : left;
    if (one.isNull())
        return QImage();
    const int w = one.width();
    if (uklad == u"XR")
        return copyArea(one, QRect(bind, 0, w - bind, one.height()));
    if (uklad == u"LX")
        return copyArea(one, QRect(0, 0, w - bind, one.height()));
    return copyArea(one, one.rect());
}

} // namespace zv::render
