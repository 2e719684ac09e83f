/*
 * Renders a photo object to a bitmap: it picks the stored picture for the mode, decodes it no
 * larger than the crop and output need, draws the crop, then applies effect, mask and frame in
 * that order. Texture mode works on a fixed-size square and the smaller stored view, other modes
 * on the object's own size and the full photo. Effect, mask and frame pictures are kept between
 * calls in one-entry caches, so runs of objects with the same decoration load them once. Failures
 * are logged and leave a null image or an undecorated photo.
 */
#include "render/photo_object.h"

#include "document/codecs.h"
#include "document/log.h"
#include "document/obj.h"
#include "document/params.h"
#include "platform/core/error.h"
#include "platform/core/folders.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/drawing.h"
#include "render/arkusz.h"
#include "render/gen_arkusz.h"
#include "document/units.h"
#include "render/photo_crop.h"
#include "render/sheet_objects.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zv::render {

using doc::truncToInt;

namespace {

constexpr int kTextureSize = 512;
// The picture area of a texture, leaving one pixel free on each side: 1 + 510 + 1 = 512.
constexpr int kTextureInner = 510;
constexpr QRgb kWhite = 0xFFFFFFFF;

// Joins the parts of a log code: RPO and 1 give UOP.RPO.1.
QString tag(const char *routine, int line)
{
    return QStringLiteral("UOP.") + QLatin1String(routine) + u'.' + QString::number(line);
}

QRectF toQRectF(const doc::RectF &r)
{
    return QRectF(r.X, r.Y, r.Width, r.Height);
}

// Asks the image reader for the size alone, without decoding the pixels. The format is recognised
// from the content because a stored blob has no file name. The result is invalid when the size
// cannot be read.
QSize headerSize(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.size();
}

} // namespace

bool IsEmptyPhotoPlace(const doc::TObj &obj)
{
    // The test is contains and not equality, so XFOTKA places count as well.
    return obj.TYP.contains(QStringLiteral("FOTKA")) && obj.PLIK.isEmpty();
}

PhotoSource DecodeForArea(const QByteArray &bytes, const QRectF &area, QSize target, const QString &what)
{
    const QSize full = headerSize(bytes);
    imaging::DecodeOptions options;
    // An empty area stands for the whole photo, provided its size could be read.
    const QRectF a = area.isEmpty() && full.isValid() ? QRectF(QPointF(0, 0), QSizeF(full)) : area;
    if (full.isValid() && a.width() > 0 && a.height() > 0 && !target.isEmpty()) {
        // The scale brings the area, not the whole photo, down to the target. For a 6000 x 4000
        // photo with a 3000 x 2000 area and a 1500 x 1000 target both factors are 0.5, and the
        // photo is decoded at 3000 x 2000. The cap of 1 prevents decoding above the stored size.
        const double fx = std::min(1.0, target.width() / a.width());
        const double fy = std::min(1.0, target.height() / a.height());
        const QSize scaled(std::max(1, int(std::ceil(full.width() * fx))), std::max(1, int(std::ceil(full.height() * fy))));
        if (scaled != full)
            options.scaledSize = scaled;
    }
    PhotoSource source;
    source.image = imaging::decodeImage(bytes, options, what);
    if (full.isValid() && full.width() > 0 && full.height() > 0) {
        // Measured from the decoded picture because rounding up shifts the factor slightly: a
        // width of 1001 at 0.5 decodes to 501, a scale of 501 / 1001. If the header size was
        // unreadable, the scales keep their initial values.
        source.scaleX = double(source.image.width()) / full.width();
        source.scaleY = double(source.image.height()) / full.height();
    }
    return source;
}

PhotoRenderer::PhotoRenderer(const TGenArkusz &geometry, QString imagesDir)
    : m_geometry(geometry),
      m_imagesDir(imagesDir.isEmpty() ? programDir() + QStringLiteral("Images/") : withTrailingSlash(imagesDir))
{
}

void PhotoRenderer::LoadNewPhotoSettings(const doc::MasterParamSource *master)
{
    const QString value = master ? master->MasterParam(QStringLiteral("inne_newfoto"), QStringLiteral("def_frame_34"),
                                                       QStringLiteral("1"))
                                 : QStringLiteral("1");
    // Only the exact text 1 switches the default frames on; without master parameters they are on.
    DefFrame34 = value == u"1";
}

void PhotoRenderer::InitPhotoObject(const TArkusz &geometry, QSize photo, doc::TObj &obj) const
{
    render::InitPhotoObject(geometry, photo, obj, DefFrame34);
}

// The texture size does not depend on the object, so an object without a size still gets a
// texture, while other modes return an empty size that callers have to check.
QSize PhotoRenderer::OutputSize(const doc::TObj &obj, int mode)
{
    if (mode == rmTexture)
        return QSize(kTextureInner, kTextureInner);
    if (obj.SZER <= 0 || obj.WYS <= 0)
        return QSize();
    return QSize(obj.SZER, obj.WYS);
}

// Goes together with SourceRect, which shrinks the crop for the same mode; changing one without
// the other would cut the wrong part of the photo.
QString PhotoRenderer::SourceColumn(int mode)
{
    return mode == rmTexture ? QStringLiteral("VIEWBIN") : QStringLiteral("FULLBIN");
}

QRectF PhotoRenderer::SourceRect(const doc::TObj &obj, int mode)
{
    doc::RectF r = doc::TextToRectF(obj.PARAMS.value(QStringLiteral("Kadr")));
    if (mode == rmTexture) {
        // The texture is drawn from the 0.3-scale view.
        r.X *= 0.3f;
        r.Y *= 0.3f;
        r.Width *= 0.3f;
        r.Height *= 0.3f;
    }
    return toQRectF(r);
}

QImage PhotoRenderer::RenderPhotoObject(const doc::TObj &obj, int mode, const QImage *source,
                                        const ObjectImageRow &images)
{
    if (source) {
        // Scales of 1 mean the crop from SourceRect is applied to the given picture unchanged, so
        // in texture mode the caller's picture has to be at view scale, not full size.
        const PhotoSource given{*source, 1.0, 1.0};
        return RenderPhotoFrom(obj, mode, &given);
    }
    if (obj.PLIK.isEmpty())
        return RenderPhotoFrom(obj, mode, nullptr);
    // Checked before decoding because the output size is the decode target. RenderPhotoFrom checks
    // again for calls that do not come through here.
    const QSize size = OutputSize(obj, mode);
    if (size.isEmpty()) {
        doc::LogError(tag("RPO", 1), QStringLiteral("Photo object %1 has no size (%2 x %3)").arg(obj.ID).arg(obj.SZER).arg(obj.WYS));
        return QImage();
    }
    const QRectF crop = SourceRect(obj, mode);
    if (crop.isEmpty())
        return RenderPhotoFrom(obj, mode, nullptr); // a malformed crop draws nothing of the photo
    const QString column = SourceColumn(mode);
    PhotoSource decoded;
    try {
        decoded = DecodeForArea(images.blob(column), crop, size,
                                QStringLiteral("Photo %1 (%2)").arg(obj.ID).arg(column));
    } catch (const imaging::ImageError &e) {
        doc::LogError(tag("RPO", 2), e.message());
        return QImage();
    }
    return RenderPhotoFrom(obj, mode, &decoded);
}

// The flag is set before loading, so a missing file is logged once and not tried again; the null
// image is returned from then on.
const QImage &PhotoRenderer::placeholder()
{
    if (!m_placeholderLoaded) {
        m_placeholderLoaded = true;
        try {
            m_placeholder = imaging::toPremultiplied(imaging::loadImageFile(m_imagesDir + QStringLiteral("InsertPhoto.png")));
        } catch (const Exception &e) {
            doc::LogError(tag("RPO", 3), e.message());
        }
    }
    return m_placeholder;
}

QImage PhotoRenderer::RenderPhotoFrom(const doc::TObj &obj, int mode, const PhotoSource *source)
{
    const QSize size = OutputSize(obj, mode);
    if (size.isEmpty()) {
        doc::LogError(tag("RPO", 1), QStringLiteral("Photo object %1 has no size (%2 x %3)").arg(obj.ID).arg(obj.SZER).arg(obj.WYS));
        return QImage();
    }
    // An XFOTKA object starts on opaque white, other types on a zero fill that leaves uncovered
    // parts transparent.
    QImage result = imaging::newBitmap(size.width(), size.height(), obj.TYP == u"XFOTKA" ? kWhite : 0);
    if (!source && mode == rmPrint && IsEmptyPhotoPlace(obj))
        return result; // an empty place prints as its blank paper
    {
        // This painter lives in its own block so that it has finished before the steps below open
        // painters on the same bitmap or replace it.
        QPainter painter(&result);
        const QRectF target(0, 0, size.width(), size.height());
        if (source) {
            const QRectF r = SourceRect(obj, mode);
            // Converts the crop to the pixels of the decoded picture: at a scale of 0.5, a crop at
            // x 1000 and 3000 wide becomes x 500 and 1500 wide.
            const QRectF scaled(r.x() * source->scaleX, r.y() * source->scaleY, r.width() * source->scaleX,
                                r.height() * source->scaleY);
            // With a PLIK but no source neither branch draws, so the placeholder appears only in
            // places that have no photo.
            imaging::drawImageArea(painter, target, source->image, scaled);
        } else if (obj.PLIK.isEmpty()) {
            const QImage &picture = placeholder();
            imaging::drawImageArea(painter, target, picture, QRectF(picture.rect()));
        }
    }
    // The frame comes last so that a picture mask does not cut into it.
    ApplyPhotoEffect(result, obj.PARAMS.value(QStringLiteral("Efekt")));
    ApplyPhotoMask(result, obj.PARAMS.value(QStringLiteral("Maska")));
    ApplyPhotoFrame(result, obj, mode);
    if (mode == rmTexture) {
        QImage texture = imaging::newBitmap(kTextureSize, kTextureSize);
        QPainter painter(&texture);
        // Drawing at 1, 1 centres the 510-pixel result in the 512-pixel texture.
        painter.drawImage(QPoint(1, 1), result);
        painter.end();
        return texture;
    }
    return result;
}

const QImage &PhotoRenderer::cachedPicture(QImage &cache, QString &cachePath, const QString &path)
{
    if (path != cachePath) {
        // The path is remembered before the load, so a broken file is logged once and gives a null
        // image until another path is asked for. The returned reference is to the cache itself and
        // changes with the next path.
        cachePath = path;
        cache = QImage();
        try {
            cache = imaging::toPremultiplied(imaging::loadImageFile(path));
        } catch (const Exception &e) {
            doc::LogError(tag("CP", 1), e.message());
        }
    }
    return cache;
}

void PhotoRenderer::ApplyPhotoEffect(QImage &bitmap, const QString &path)
{
    if (bitmap.isNull() || !imaging::pictureFileExists(path))
        return;
    // The overlay is stretched over the whole bitmap, whatever its own proportions.
    const QImage &overlay = cachedPicture(m_effect, m_effectPath, path);
    if (overlay.isNull())
        return;
    QPainter painter(&bitmap);
    imaging::drawImageSmooth(painter, QRectF(bitmap.rect()), overlay);
}

void PhotoRenderer::ApplyPhotoMask(QImage &bitmap, const QString &path)
{
    if (bitmap.isNull() || !imaging::pictureFileExists(path))
        return;
    // The mask is cached already scaled, so both path and bitmap size have to match. The cache is
    // shared with ApplyEllipseMask, which marks its entry with a key of its own.
    if (path != m_maskKey || m_mask.isNull() || m_mask.size() != bitmap.size()) {
        // Cleared first, so a failed load leaves no stale mask behind and the next call tries
        // again; the photo stays unmasked.
        m_maskKey.clear();
        m_mask = QImage();
        QImage picture;
        try {
            picture = imaging::loadImageFile(path);
        } catch (const Exception &e) {
            doc::LogError(tag("APM", 1), e.message());
            return;
        }
        m_mask = imaging::newBitmap(bitmap.width(), bitmap.height());
        QPainter painter(&m_mask);
        imaging::drawImageSmooth(painter, QRectF(m_mask.rect()), picture);
        painter.end();
        m_maskKey = path;
    }
    CombineMaskAlpha(bitmap, m_mask);
}

// Works on a copy and assigns it to the bitmap last, so a size mismatch or failed conversion is
// logged and leaves the photo as it was.
void PhotoRenderer::CombineMaskAlpha(QImage &bitmap, const QImage &mask)
{
    try {
        if (bitmap.size() != mask.size())
            throw Exception(QStringLiteral("The mask is %1 x %2 pixels, the photo %3 x %4")
                                .arg(mask.width()).arg(mask.height()).arg(bitmap.width()).arg(bitmap.height()));
        // The combination works on straight colour, the form the mask pictures are drawn for.
        QImage straight = bitmap.convertToFormat(QImage::Format_ARGB32);
        const QImage m = mask.convertToFormat(QImage::Format_ARGB32);
        if (straight.isNull() || m.isNull())
            throw Exception(QStringLiteral("Out of memory while masking a photo"));
        for (int y = 0; y < straight.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(straight.scanLine(y));
            const auto *maskLine = reinterpret_cast<const QRgb *>(m.constScanLine(y));
            for (int x = 0; x < straight.width(); ++x) {
                // Only the mask's blue channel counts: black keeps the photo's alpha and white
                // clears it. For an opaque pixel the result is 255 minus blue, so blue 64 gives
                // 191.
                const uint alpha = qAlpha(line[x]) & ~uint(qBlue(maskLine[x])) & 0xFFu;
                line[x] = (line[x] & 0x00FFFFFFu) | (alpha << 24);
            }
        }
        // The result stays straight ARGB32 if the bitmap came in that way and is premultiplied
        // otherwise.
        QImage combined = straight.convertToFormat(bitmap.format() == QImage::Format_ARGB32
                                                       ? QImage::Format_ARGB32
                                                       : QImage::Format_ARGB32_Premultiplied);
        if (combined.isNull())
            throw Exception(QStringLiteral("Out of memory while masking a photo"));
        bitmap = std::move(combined);
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UOP.DM.963"), e.message());
    }
}

void PhotoRenderer::ApplyPhotoFrame(QImage &bitmap, const doc::TObj &obj, int mode)
{
    const QString ramka = obj.PARAMS.value(QStringLiteral("Ramka"));
    doc::TStdFrame frame;
    // These opaque black colours are placeholders for the picture frame path, which does not use
    // them; a standard frame replaces the whole structure.
    frame.ColorA = 0xFF000000;
    frame.ColorB = 0xFF000000;
    if (ramka.startsWith(QString::fromUtf16(doc::kStandardFramePrefix)))
        frame = doc::ReadObjectFrame(obj);
    DrawFrameFromParams(bitmap, frame, ramka, obj.SZER, obj.WYS, mode);
}

void PhotoRenderer::DrawFrameFromParams(QImage &bitmap, const doc::TStdFrame &frame, const QString &ramka,
                                        int objWidth, int objHeight, int mode)
{
    if (ramka.isEmpty() || bitmap.isNull())
        return;
    // Ramka holds either a standard frame, recognised by its prefix, or the path of a frame
    // picture. A path without a file draws nothing.
    if (ramka.startsWith(QString::fromUtf16(doc::kStandardFramePrefix)))
        DrawStandardFrame(bitmap, frame, objWidth, objHeight, mode);
    else if (imaging::pictureFileExists(ramka))
        DrawFrameImage(bitmap, ramka);
}

void PhotoRenderer::DrawStandardFrame(QImage &bitmap, const doc::TStdFrame &frame, int objWidth, int objHeight,
                                      int mode)
{
    const int w = bitmap.width();
    const int h = bitmap.height();
    // Reaches one pixel beyond the bitmap on each side, so the smoothed outer edge of a
    // rectangular frame falls outside the picture.
    QRectF R(-1, -1, w + 2, h + 2);
    const TArkusz *spread = m_geometry.Spread();
    // The band width is a share of the spread's width + height, so equal frames look alike on
    // objects of different sizes: 10000 pixels in all and a frame width of 20 give 50 pixels.
    // Without a spread it is 0.
    const float t = spread ? float(spread->Width + spread->Height) * float(frame.Width) * 0.00025f : 0.0f;
    const bool ellipse = frame.Shape == u"Ellipse";
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    if (ellipse) {
        const int i = mode == rmTexture ? 2 : 0;
        R.adjust(i, i, -i, -i);
        path.addEllipse(R);
        // The photo is cut to the ellipse before the band is painted. The outline in R lies one
        // pixel outside the mask's ellipse, so a wide enough band covers the hard mask edge.
        ApplyEllipseMask(bitmap, i);
    } else {
        path.addRect(R);
    }
    float tx = t;
    float ty = t;
    if (mode == rmTexture) {
        // The band keeps its width on the page once the texture is stretched over the object.
        tx = objWidth > 0 ? t * 512.0f / float(objWidth) : t;
        ty = objHeight > 0 ? t * 512.0f / float(objHeight) : t;
    }
    const int ix = truncToInt(tx);
    const int iy = truncToInt(ty);
    // With the odd-even rule the area inside both outlines stays unfilled, leaving only the band.
    // When ix and iy truncate to 0 the outlines coincide and nothing is filled.
    const QRectF Q = R.adjusted(ix, iy, -ix, -iy);
    if (ellipse)
        path.addEllipse(Q);
    else
        path.addRect(Q);
    const QBrush brush = frame.Gradient ? imaging::linearGradientBrush(R, frame.ColorA, frame.ColorB, float(frame.GradAngle))
                                        : QBrush(QColor::fromRgba(frame.ColorA));
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, brush);
}

void PhotoRenderer::ApplyEllipseMask(QImage &bitmap, int inset)
{
    if (bitmap.isNull())
        return;
    static const QString kEllipseKey = QStringLiteral("ELIPSA");
    if (m_maskKey != kEllipseKey || m_mask.isNull() || m_mask.size() != bitmap.size()) {
        m_mask = QImage(bitmap.size(), QImage::Format_RGB32);
        // White outside and black inside, the colours CombineMaskAlpha reads as clear and keep.
        m_mask.fill(kWhite);
        QPainter painter(&m_mask);
        // Without smoothing every mask pixel is pure black or white, so a photo pixel keeps its
        // alpha or loses it entirely.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QRect(inset, inset, bitmap.width() - 2 * inset, bitmap.height() - 2 * inset));
        painter.end();
        m_maskKey = kEllipseKey;
    }
    CombineMaskAlpha(bitmap, m_mask);
}

void PhotoRenderer::DrawFrameImage(QImage &bitmap, const QString &path)
{
    // Frame pictures have a cache separate from the effect's, so an object using both does not
    // reload them in turn.
    const QImage &picture = cachedPicture(m_framePicture, m_framePath, path);
    if (picture.isNull())
        return;
    QPainter painter(&bitmap);
    imaging::drawImageSmooth(painter, QRectF(bitmap.rect()), picture);
}

} // namespace zv::render
