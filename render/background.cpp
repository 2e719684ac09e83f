/*
 * Draws one side of a sheet's background from its parameter keys and image row, and edits those
 * two when a background is set, split, merged or refitted. RenderBackgroundHalf reads the side's
 * Typ key and hands over to one renderer, which checks the geometry, decodes its picture column
 * and paints. The photo, colour, absent-page and on-screen pouch renderers get their bitmap from
 * outputBitmap, which may use the canvas lent for that one render. The other shared state is
 * m_pouchWindow: Target() passes it to the margin and crop rules, so a pouch window has to be read
 * before they are asked.
 */
#include "render/background.h"

#include "document/log.h"
#include "document/params_text.h"
#include "platform/core/error.h"
#include "platform/core/folders.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/drawing.h"
#include "platform/imaging/texture.h"
#include "render/background_keys.h"
#include "render/gen_arkusz.h"
#include "render/sheet_image_row.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <climits>
#include <cmath>
#include <optional>

namespace zv::render {

namespace {

const QString kTag = QStringLiteral("UBG");

// Builds the log tag from a routine code and a position within it: tag("RPB", 1) gives
// "UBG.RPB.1". The numbers tell apart the failures of one routine, so keep them distinct.
QString tag(const char *routine, int line)
{
    return kTag + u'.' + QLatin1String(routine) + u'.' + QString::number(line);
}

// Goes by the half alone. BackgroundSuffix also looks at SZYK and gives "1" for both sides of a
// "CC" sheet.
QString suffixOf(int half)
{
    return half == 2 ? QStringLiteral("2") : QStringLiteral("1");
}

// A half has one outer edge and one at the fold. Side 0, the whole sheet, has outer edges on both
// left and right, so the width sums treat it differently.
bool isHalf(int side)
{
    return side == 1 || side == 2;
}

constexpr QRgb kWhite = 0xFFFFFFFF;

// A picture column decoded; a null image (logged when the column holds something that cannot
// be decoded, or when it is empty and missing is a fault) when there is nothing to draw.
QImage decodeBytes(const QByteArray &bytes, const QString &column, const QString &logTag, bool logMissing)
{
    // An empty column is told apart from a damaged one: it is logged only on request, while bytes
    // that fail to decode are logged in either case.
    if (bytes.isEmpty()) {
        if (logMissing)
            doc::LogError(logTag, QStringLiteral("The sheet has no background picture in %1").arg(column));
        return QImage();
    }
    // Only Exception is turned into a log entry and a null image; anything else thrown passes
    // through to the caller.
    try {
        return imaging::decodeImage(bytes, {}, column);
    } catch (const Exception &e) {
        doc::LogError(logTag, e.message());
        return QImage();
    }
}

QImage decodeColumn(const SheetImageRow &row, const QString &column, const QString &logTag, bool logMissing)
{
    return decodeBytes(row.blob(column), column, logTag, logMissing);
}

QRectF toQRectF(const doc::RectF &r)
{
    return QRectF(r.X, r.Y, r.Width, r.Height);
}

// Crops are stored in pixels of the FULLBIN picture. A factor of 0.3 turns one into pixels of the
// smaller VIEWBIN picture, so X 1000 becomes 300.
doc::RectF scaled(const doc::RectF &r, double k)
{
    return {float(r.X * k), float(r.Y * k), float(r.Width * k), float(r.Height * k)};
}

} // namespace

// The geometry is held by reference, so it must outlive the service, and a newly selected sheet
// takes effect at the next call. The folder is kept with a trailing slash because file names are
// appended to it directly.
BackgroundService::BackgroundService(const TGenArkusz &geometry, QString imagesDir)
    : m_geometry(geometry),
      m_imagesDir(imagesDir.isEmpty() ? programDir() + QStringLiteral("Images/") : withTrailingSlash(imagesDir))
{
}

// Takes a fresh snapshot at each call. With no sheet selected the geometry fields stay 0, from
// which the margin rules give zero margins instead of failing.
BackgroundTarget BackgroundService::Target() const
{
    BackgroundTarget t;
    if (const TArkusz *g = m_geometry.Current())
        t.Sheet = *g;
    t.IsCover = m_geometry.CurrentIsCover();
    t.PouchWindow = m_pouchWindow;
    return t;
}

BleedMargins BackgroundService::ImageBleedMargins(int imageWidth, int imageHeight, int half) const
{
    // The render:: prefix is required here and in the forwarders below: the member of the same
    // name hides the free function, so an unqualified call would not compile.
    return render::ImageBleedMargins(Target(), imageWidth, imageHeight, half);
}

doc::Rect BackgroundService::BackgroundContentRect(int imageWidth, int imageHeight, int half) const
{
    return render::BackgroundContentRect(Target(), imageWidth, imageHeight, half);
}

float BackgroundService::BackgroundTargetAspect(int half) const
{
    return render::BackgroundTargetAspect(Target(), half);
}

QString BackgroundService::DefaultBackgroundCrop(int width, int height, int half) const
{
    return render::DefaultBackgroundCrop(Target(), width, height, half);
}

// Guards the renderers that dereference m_geometry.Current() or take an output size from it. The
// entry is logged under the caller's tag, so it shows which renderer was refused.
bool BackgroundService::hasGeometry(const QString &logTag) const
{
    if (m_geometry.Current())
        return true;
    doc::LogError(logTag, QStringLiteral("No sheet geometry is selected for the background"));
    return false;
}

// Gives the bitmap a renderer paints on, filled with the colour, or a null image when the size is
// refused. The lent canvas is used only when its size matches exactly; otherwise a new bitmap is
// made and the canvas stays in m_canvas until RenderBackgroundHalf drops it.
QImage BackgroundService::outputBitmap(const QString &szyk, int side, int mode, QRgb fill, const QString &logTag)
{
    int w = 0, h = 0;
    m_geometry.SheetOutputSize(szyk, side, mode, w, h);
    // Checked before anything is allocated, so a zero or excessive size ends in a log entry.
    if (!imaging::isSaneSize(QSize(w, h))) {
        doc::LogError(logTag, QStringLiteral("A background of %1 x %2 pixels cannot be made").arg(w).arg(h));
        return QImage();
    }
    if (!m_canvas.isNull() && m_canvas.size() == QSize(w, h)) {
        // Moved out, so that it is not shared and fill() writes into the lent memory.
        QImage canvas = std::move(m_canvas);
        m_canvas = QImage();
        // The canvas is filled with a raw premultiplied pixel, so the colour is converted first:
        // half-transparent red 0x80FF0000 is written as 0x80800000.
        imaging::fillBitmap(canvas, qPremultiply(fill));
        return canvas;
    }
    return imaging::newBitmap(w, h, fill);
}

QImage BackgroundService::RenderBackgroundHalf(const doc::ParamsText &params, int side, int mode,
                                               const SheetImageRow &row)
{
    // Declared ahead of the first return, so its destructor empties m_canvas on every way out, an
    // exception included. Without it a canvas that went unused could be painted on by a later
    // render of the same size.
    struct GiveBack {
        QImage &canvas;
        ~GiveBack() { canvas = QImage(); }
    } giveBack{m_canvas};
    // The stored texture needs neither the parameters nor a selected geometry, so this comes
    // before the key lookup.
    if (mode == rmCached)
        return imaging::textureFromBytes(row.blob(side == 2 ? QStringLiteral("TEXTURA2") : QStringLiteral("TEXTURA1")));
    if (mode != rmTexture && mode != rmFullSize && mode != rmPrint)
        return QImage();
    // On a "CC" sheet both sides read Typ1; otherwise side 2 reads Typ2 and sides 0 and 1 read
    // Typ1.
    const QString typ = params.value(QStringLiteral("Typ") + BackgroundSuffix(params.value(QStringLiteral("SZYK")), side));
    if (typ == u"FOTKA")
        return RenderPhotoBackground(params, side, mode, row);
    if (typ == u"KOLOR")
        return RenderColorBackground(params, side, mode);
    // An exact comparison, so that "OPouchNULL" is not taken for an absent page and goes on to the
    // pouch renderer below.
    if (typ == u"NULL")
        return RenderEmptyHalf(side, mode);
    if (typ.contains(QStringLiteral("SKORA")))
        return RenderMaterialBackground(params, side, mode, row);
    if (typ.contains(QStringLiteral("OPouch")))
        return RenderPouchWindow(params, side, mode, row);
    return QImage();
}

// Draws the cropped part of the photo stretched over the side. Once the output bitmap exists it is
// returned even if the crop is empty, so the caller gets a blank side of the right size and not a
// null image.
QImage BackgroundService::RenderPhotoBackground(const doc::ParamsText &params, int side, int mode,
                                                const SheetImageRow &row)
{
    if (!hasGeometry(tag("RPB", 1)))
        return QImage();
    const QString szyk = params.value(QStringLiteral("SZYK"));
    const QString n = BackgroundSuffix(szyk, side);
    doc::RectF crop = doc::TextToRectF(params.value(QStringLiteral("Kadr") + n));
    // Decided on the stored crop: the print margins would widen an empty one into a corner.
    const bool cropEmpty = !(crop.Width > 0 && crop.Height > 0);
    // With a crop of X 100 and width 800, the left texture shows 100 to 500 and the right one 500
    // to 900.
    if (mode == rmTexture && szyk == u"CC") {
        // A texture shows its own half of the one crop.
        if (side == 2)
            crop.X += crop.Width * 0.5f;
        crop.Width *= 0.5f;
    }
    QImage picture;
    if (mode == rmTexture) {
        picture = decodeColumn(row, QStringLiteral("VIEWBIN") + n, tag("RPB", 2), true);
        // The crop is scaled to match the VIEWBIN picture just read; the modes that read FULLBIN
        // use it as stored.
        crop = scaled(crop, 0.3);
    } else {
        picture = decodeColumn(row, QStringLiteral("FULLBIN") + n, tag("RPB", 3), true);
        if (mode == rmPrint) {
            // Widens the crop by the picture area that falls under bleed, wrap and bind. With
            // Outer 20, Inner 30 and a crop of X 100, width 500, side 1 takes 80 to 630 and side 2
            // takes 70 to 620, since the right page has its fold on the left.
            const BleedMargins m = ImageBleedMargins(picture.width(), picture.height(), side);
            crop.X -= side == 2 ? m.Inner : m.Outer;
            crop.Y -= m.Outer;
            crop.Width += isHalf(side) ? m.Outer + m.Inner : 2 * m.Outer;
            crop.Height += 2 * m.Outer;
        }
    }
    QImage out = outputBitmap(szyk, side, mode, mode == rmPrint ? kWhite : 0, tag("RPB", 4));
    if (out.isNull())
        return out;
    // Tested after the bitmap is made, so the side keeps its background fill. The log entry is
    // written only if a picture was there, because a missing one has already been logged by
    // decodeColumn.
    if (cropEmpty) {
        if (!picture.isNull())
            doc::LogError(tag("RPB", 5), QStringLiteral("The crop of the background photo is empty or unreadable"));
        return out;
    }
    QPainter painter(&out);
    imaging::drawImageArea(painter, QRectF(out.rect()), picture, toQRectF(crop));
    return out;
}

// KolorA alone gives a plain fill; the mere presence of KolorB, whatever its value, makes it a
// gradient from KolorA to KolorB at the angle GradKat, or 0 if that is not a number.
QImage BackgroundService::RenderColorBackground(const doc::ParamsText &params, int side, int mode)
{
    if (!hasGeometry(tag("RCB", 1)))
        return QImage();
    const QString szyk = params.value(QStringLiteral("SZYK"));
    const QString n = BackgroundSuffix(szyk, side);
    const doc::ARGB a = doc::TextToARGB(params.value(QStringLiteral("KolorA") + n));
    const bool gradient = params.contains(QStringLiteral("KolorB") + n);
    // A plain colour covers the whole bitmap (the brush's rectangle below always does): the
    // colour over transparent is the colour, so it is the fill and nothing is painted over it.
    QImage out = outputBitmap(szyk, side, mode, gradient ? 0 : a, tag("RCB", 2));
    if (out.isNull() || !gradient)
        return out;
    const int w = out.width();
    const int h = out.height();

    // The brush spans the print area, so the visible part shows what will be printed.
    QRectF rect = render::GradientRect(Target(), side, mode, w, h);
    // For a 200 pixel texture with Outer 10 and Inner 0, the left brush spans -10 to 410 and the
    // right one -210 to 210. The left texture thus ends at brush position 210, exactly where the
    // right one begins.
    if (mode == rmTexture && szyk == u"CC") {
        // Each texture of a whole-sheet gradient shows its half of the one brush.
        if (side == 2)
            rect.moveLeft(rect.x() - rect.width());
        rect.setWidth(rect.width() * 2);
    }

    QPainter painter(&out);
    const doc::ARGB b = doc::TextToARGB(params.value(QStringLiteral("KolorB") + n));
    const int angle = strToIntDef(params.value(QStringLiteral("GradKat") + n), 0);
    painter.fillRect(rect, imaging::linearGradientBrush(rect, a, b, float(angle)));
    return out;
}

QImage BackgroundService::RenderEmptyHalf(int side, int mode)
{
    // Print is tested first, so an absent page in print returns none without a log entry even when
    // no geometry is selected.
    if (mode == rmPrint || !hasGeometry(tag("REH", 1)))
        return QImage();
    QImage out = outputBitmap(m_geometry.Current()->SZYK, side, mode, doc::TextToARGB(m_geometry.CovInsColor()),
                              tag("REH", 2));
    if (out.isNull())
        return out;
    QPainter painter(&out);
    DrawAbsentPageStripes(painter, out.width(), out.height(), 15);
    return out;
}

// Lays parallel diagonal lines side by side, black and white in turn, starting beyond the top left
// corner. For 300 x 400 the diagonal is 500, so l is 1000, the pen 25 wide, the step 35 and the
// count 40.
void DrawAbsentPageStripes(QPainter &painter, int width, int height, int alpha)
{
    const double w = width;
    const double h = height;
    const int l = int(std::trunc(2 * std::sqrt(w * w + h * h)));
    const int lw = l / 40;
    // Reached when the diagonal is under 20 pixels; it also keeps the loop bound below from
    // dividing by 0.
    if (lw <= 0)
        return; // too small for stripes
    // Moving a 45 degree line by this step along an axis shifts it by about one pen width across,
    // so neighbouring stripes touch without a visible gap.
    const int step = int(std::trunc(std::sqrt(2.0 * lw * lw)));
    QPen white(QColor(255, 255, 255, alpha), lw, Qt::SolidLine, Qt::FlatCap);
    QPen black(QColor(0, 0, 0, alpha), lw, Qt::SolidLine, Qt::FlatCap);
    for (int c = 0; c < l / lw; ++c) {
        painter.setPen(c % 2 ? white : black);
        // Both ends lie one step outside the left and top edges, which keeps the flat pen ends out
        // of the picture.
        painter.drawLine(QPointF(-step, double(c) * step), QPointF(double(c) * step, -step));
    }
}

// Sizes its own bitmap from the sheet without going through outputBitmap, so a lent canvas is not
// used for a material.
QImage BackgroundService::RenderMaterialBackground(const doc::ParamsText &params, int side, int mode,
                                                   const SheetImageRow &row, const QImage *picture)
{
    if (!hasGeometry(tag("RMB", 1)))
        return QImage();
    QImage loaded;
    if (!picture) {
        // Both sides read the columns of half 1: one material picture serves the whole sheet, and
        // the side only chooses which part of it is shown.
        loaded = decodeColumn(row, mode == rmTexture ? QStringLiteral("VIEWBIN1") : QStringLiteral("FULLBIN1"),
                              tag("RMB", 2), true);
        picture = &loaded;
    }
    // The material lies on the board: no bleed or wrap in any mode; a texture is drawn at the
    // scale of the 0.3 view.
    const TArkusz &g = *m_geometry.Current();
    // Computed in 64 bits so that multiplying by 3 cannot overflow. A sheet 4000 wide gives a
    // texture of 1200, or 600 for one half.
    qint64 width = mode == rmTexture ? qint64(g.Width) * 3 / 10 : g.Width;
    const qint64 height = mode == rmTexture ? qint64(g.Height) * 3 / 10 : g.Height;
    if (isHalf(side))
        width /= 2;
    if (!imaging::isSaneSize(QSize(int(std::min<qint64>(width, INT_MAX)), int(std::min<qint64>(height, INT_MAX))))) {
        doc::LogError(tag("RMB", 3), QStringLiteral("A background of %1 x %2 pixels cannot be made").arg(width).arg(height));
        return QImage();
    }
    QImage out = imaging::newBitmap(int(width), int(height), 0);
    // Without a picture the side comes back transparent at its full size, as it does for a
    // SkoraUklad other than "K" or "R".
    if (picture->isNull())
        return out;
    const QString layout = params.value(QStringLiteral("SkoraUklad"));
    QPainter painter(&out);
    if (layout == u"K") {
        // Tiled at the picture's own size, the right page continuing the left one's tiling
        // across the fold. A brush does the repeating, whatever the picture's size.
        painter.setBrushOrigin(side == 2 ? -int(width) : 0, 0);
        // With a half 600 wide and a tile of 250, the shifted origin makes the right page begin at
        // tile column 100, where the left page stopped.
        painter.fillRect(out.rect(), QBrush(*picture));
    } else if (layout == u"R") {
        // The picture is stretched over the sheet: a half takes its own half of the picture, side
        // 0 takes all of it.
        const int pw = picture->width();
        const int ph = picture->height();
        const QRectF src(side == 2 ? pw / 2 : 0, 0, isHalf(side) ? pw / 2 : pw, ph);
        imaging::drawImageArea(painter, QRectF(out.rect()), *picture, src);
    }
    return out;
}

QImage BackgroundService::RenderPouchWindow(const doc::ParamsText &params, int side, int mode,
                                            const SheetImageRow &row)
{
    if (!hasGeometry(tag("RPW", 1)))
        return QImage();
    const QString szyk = params.value(QStringLiteral("SZYK"));
    const QString n = BackgroundSuffix(szyk, side);
    // An "OPouchNULL" half prints nothing at all, while another pouch kind without a photo still
    // prints a white window.
    if (mode == rmPrint && params.value(QStringLiteral("Typ") + n) == u"OPouchNULL")
        return QImage();
    // Must come before ImageBleedMargins below, which reads the window size through Target().
    m_pouchWindow = doc::TextToRect(params.value(QStringLiteral("OPOkno") + n));

    const QString column = (mode == rmTexture ? QStringLiteral("VIEWBIN") : QStringLiteral("FULLBIN")) + n;
    const QByteArray bytes = row.blob(column);
    QImage picture;
    QRectF src;
    if (bytes.isEmpty()) {
        // No photo in the window yet: the placeholder asks for one, on screen only; in print
        // the window stays blank paper, since the editor's hint is no part of the book.
        if (mode != rmPrint) {
            if (auto placeholder = [&]() -> std::optional<QImage> {
                    try {
                        return imaging::loadImageFileIfExists(m_imagesDir + QStringLiteral("InsertBgPhoto.png"));
                    } catch (const Exception &e) {
                        doc::LogError(tag("RPW", 2), e.message());
                        return std::nullopt;
                    }
                }())
                picture = *placeholder;
        }
        // The placeholder is shown uncropped; if there is none, this rectangle is empty.
        src = QRectF(picture.rect());
    } else {
        picture = decodeBytes(bytes, column, tag("RPW", 3), true);
        doc::RectF crop = doc::TextToRectF(params.value(QStringLiteral("Kadr") + n));
        if (mode == rmTexture)
            crop = scaled(crop, 0.3);
        src = toQRectF(crop);
    }

    const TArkusz &g = *m_geometry.Current();
    if (mode == rmPrint) {
        // The window's photo with its own bleed, not the whole half.
        const BleedMargins m = ImageBleedMargins(picture.width(), picture.height(), side);
        // An empty crop stays empty (nothing drawn); the bleed would widen it into a corner.
        if (src.width() > 0 && src.height() > 0)
            src.adjust(-m.Outer, -m.Outer, m.Outer, m.Outer);
        // Bleed and wrap are added on all four edges, since the window has no fold of its own. A
        // window of 500 x 300 with Bleed 10 and Wrap 20 gives a bitmap of 560 x 360.
        const double c = 2.0 * (qint64(g.Bleed) + g.Wrap);
        const QSize size(int(std::trunc(m_pouchWindow.Width + c)), int(std::trunc(m_pouchWindow.Height + c)));
        if (!imaging::isSaneSize(size)) {
            doc::LogError(tag("RPW", 4),
                          QStringLiteral("A pouch window of %1 x %2 pixels cannot be made").arg(size.width()).arg(size.height()));
            return QImage();
        }
        QImage out = imaging::newBitmap(size.width(), size.height(), kWhite);
        QPainter painter(&out);
        imaging::drawImageArea(painter, QRectF(out.rect()), picture, src);
        return out;
    }

    QImage out = outputBitmap(szyk, side, mode, 0, tag("RPW", 5));
    if (out.isNull())
        return out;
    // The window is stored in cover pixels, so it is placed by the cover's size even if another
    // sheet is selected; the current sheet stands in when there is no cover.
    const TArkusz *cover = m_geometry.Cover() ? m_geometry.Cover() : &g;
    QRectF window(m_pouchWindow.X, m_pouchWindow.Y, m_pouchWindow.Width, m_pouchWindow.Height);
    // Moves the window from cover coordinates to those of the right half: on a cover 4000 wide, X
    // 2500 becomes 500.
    if (side == 2)
        window.moveLeft(window.x() - 0.5 * cover->Width);
    if (mode == rmTexture) {
        if (cover->Width <= 0 || cover->Height <= 0)
            return out;
        // Maps half a cover onto the texture. With a cover of 4000 x 2000 and a texture of 600 x
        // 600 both factors are 0.3, so X 500 lands at 150. The size check above prevents a
        // division by 0.
        const double kx = out.width() / (0.5 * cover->Width);
        const double ky = double(out.height()) / cover->Height;
        window = QRectF(window.x() * kx, window.y() * ky, window.width() * kx, window.height() * ky);
    }
    QPainter painter(&out);
    imaging::drawImageArea(painter, window, picture, src);
    return out;
}

void BackgroundService::StoreBackgroundTexture(const QImage &image, int half, SheetImageRow &row) const
{
    QImage texture = imaging::newBitmap(imaging::kTextureSize, imaging::kTextureSize, kWhite);
    if (!image.isNull()) {
        QPainter painter(&texture);
        imaging::drawImageSmooth(painter, QRectF(texture.rect()), image);
    }
    // If the texture cannot be turned into bytes, the row keeps the texture it had.
    if (const auto bytes = imaging::textureBytes(texture))
        row.setBlob(half == 2 ? QStringLiteral("TEXTURA2") : QStringLiteral("TEXTURA1"), *bytes);
}

void BackgroundService::SetDefaultColorBackground(doc::ParamsText &params) const
{
    render::SetDefaultColorBackground(params, m_geometry.DefBgColor());
}

void BackgroundService::SetColorBackground(doc::ParamsText &params, int half) const
{
    render::SetColorBackground(params, half, m_geometry.DefBgColor());
}

void BackgroundService::SetPhotoBackground(const QString &file, int width, int height, int half,
                                           doc::ParamsText &params, QString crop) const
{
    if (crop.isEmpty())
        crop = DefaultBackgroundCrop(width, height, half);
    SetPhotoBackgroundKeys(params, file, width, height, half, crop);
}

// Stores the window in m_pouchWindow, which is why this setter is not const while
// SetPhotoBackground is.
void BackgroundService::SetPouchWindowPhoto(const QString &file, int width, int height, int half,
                                            doc::ParamsText &params, QString crop)
{
    m_pouchWindow = doc::TextToRect(params.value(QStringLiteral("OPOkno") + suffixOf(half)));
    if (crop.isEmpty())
        crop = DefaultBackgroundCrop(width, height, half);
    SetPouchWindowPhotoKeys(params, file, width, height, half, crop);
}

// The half that is not being replaced keeps the old picture, with a new default crop fitted to
// that half. When half 2 is replaced the row stays untouched, because half 1 already owns the
// picture columns.
void BackgroundService::SplitSpreadBackground(doc::ParamsText &params, int half, SheetImageRow &row) const
{
    const QByteArray full1 = row.blob(QStringLiteral("FULLBIN1"));
    // Only the picture's size is needed: read from its header. An empty or unreadable picture
    // counts 0 × 0, and the crop comes out all zero.
    QSize size(0, 0);
    if (!full1.isEmpty()) {
        QBuffer buffer;
        buffer.setData(full1);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        size = reader.size();
        if (!size.isValid()) {
            doc::LogError(tag("SSB", 1), QStringLiteral("The background picture in FULLBIN1 cannot be read"));
            size = QSize(0, 0);
        }
    }
    const int keep = half == 1 ? 2 : 1;
    SplitSpreadBackgroundKeys(params, half, DefaultBackgroundCrop(size.width(), size.height(), keep));
    if (half == 1) {
        row.setBlob(QStringLiteral("FULLBIN2"), full1);
        row.setBlob(QStringLiteral("VIEWBIN2"), row.blob(QStringLiteral("VIEWBIN1")));
    }
}

bool BackgroundService::MergeToWholeSpread(doc::ParamsText &params, QByteArray &full1, const QByteArray &full2,
                                           QByteArray &view1, const QByteArray &view2) const
{
    // The keys decide: if they cannot be merged, the picture arguments are left as they were.
    if (!MergeToWholeSpreadKeys(params))
        return false;
    full1 = full2;
    view1 = view2;
    return true;
}

void BackgroundService::RefitPhotoBackgrounds(doc::ParamsText &params) const
{
    // The key edit calls back for each crop it needs, so the refit follows the geometry selected
    // at that moment.
    render::RefitPhotoBackgrounds(params, [this](int w, int h, int half) { return DefaultBackgroundCrop(w, h, half); });
}

} // namespace zv::render
