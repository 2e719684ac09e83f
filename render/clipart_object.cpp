/*
 * Sizes new clipart objects and renders them by stretching the whole picture over the output
 * bitmap. RenderClipartObject takes the caller's picture or decodes the stored one, and both ways
 * end in RenderClipartFrom, which does the drawing. ClipartOutputSize gives both the same size; an
 * empty one skips the decoding and is logged by RenderClipartFrom.
 */
#include "render/clipart_object.h"

#include "document/log.h"
#include "document/obj.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/drawing.h"
#include "render/arkusz.h"
#include "document/units.h"
#include "render/photo_crop.h"
#include "render/photo_object.h"
#include "render/sheet_objects.h"

#include <QPainter>

namespace zv::render {

using doc::truncToInt;

void InitClipartObject(const TArkusz &geometry, QSize picture, doc::TObj &obj)
{
    const int w = picture.width();
    const int h = picture.height();
    obj.TYP = QStringLiteral("KLIPART");
    // On a 3000 x 2000 geometry s is 1000; a 300 x 100 picture has r = 0.75, so SZER is 750 and
    // WYS the remaining 250. A picture without pixels counts as square, which also avoids dividing
    // by zero.
    const int s = (geometry.Width + geometry.Height) * 40 / 200;
    const float r = w + h > 0 ? float(w) / float(w + h) : 0.5f;
    obj.SZER = truncToInt(float(s) * r);
    obj.WYS = s - obj.SZER;
    obj.Aspect = r;
    obj.OBROT = 0;
    obj.KRYCIE = 100;
    obj.PARAMS.setValue(QStringLiteral("PngSzer"), QString::number(w));
    obj.PARAMS.setValue(QStringLiteral("PngWys"), QString::number(h));
}

QSize ClipartOutputSize(const doc::TObj &obj, int mode)
{
    if (mode == rmTexture)
        return QSize(512, 512);
    // A default QSize counts as empty, which is what both callers test for.
    if (obj.SZER <= 0 || obj.WYS <= 0)
        return QSize();
    return QSize(obj.SZER, obj.WYS);
}

QImage RenderClipartFrom(const doc::TObj &obj, int mode, const PhotoSource *source)
{
    const QSize size = ClipartOutputSize(obj, mode);
    if (size.isEmpty()) {
        doc::LogError(QStringLiteral("UOK.RCO.1"),
                      QStringLiteral("Clipart object %1 has no size (%2 x %3)").arg(obj.ID).arg(obj.SZER).arg(obj.WYS));
        return QImage();
    }
    QImage result = imaging::newBitmap(size.width(), size.height());
    // Without a usable picture the bitmap is returned as created.
    if (source && !source->image.isNull()) {
        QPainter painter(&result);
        imaging::drawImageArea(painter, QRectF(result.rect()), source->image, QRectF(source->image.rect()));
    }
    return result;
}

QImage RenderClipartObject(const doc::TObj &obj, int mode, const QImage *source, const ObjectImageRow &images)
{
    if (source) {
        const PhotoSource given{*source, 1.0, 1.0};
        return RenderClipartFrom(obj, mode, &given);
    }
    const QSize size = ClipartOutputSize(obj, mode);
    // Stays without an image when decoding fails, so the call at the end still returns a bitmap.
    // Only ImageError is caught; other exceptions reach the caller.
    PhotoSource decoded;
    if (!size.isEmpty()) {
        const QString column = PhotoRenderer::SourceColumn(mode);
        try {
            decoded = DecodeForArea(images.blob(column), QRectF(), size,
                                    QStringLiteral("Clipart %1 (%2)").arg(obj.ID).arg(column));
        } catch (const imaging::ImageError &e) {
            doc::LogError(QStringLiteral("UOK.RCO.2"), e.message());
        }
    }
    return RenderClipartFrom(obj, mode, &decoded);
}

} // namespace zv::render
