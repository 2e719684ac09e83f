#include "document/obj.h"

#include "document/codecs.h"
#include "document/units.h"
#include "platform/core/error.h"

#include <cmath>
#include <limits>

namespace zv::doc {

namespace {

// The object's size as width plus height in whole millimetres; 0 while the album has no
// resolution.
int sizeInMm(qint32 width, qint32 height, int albumDpi)
{
    if (albumDpi == 0)
        return 0;
    return truncToInt((double(width) + double(height)) * 25.4 / albumDpi);
}

// Image pixels (width plus height) per inch over that size; 0 for an object under one
// millimetre, which cannot be graded.
int effectiveResolution(double imagePixels, int sizeMm)
{
    if (sizeMm == 0)
        return 0;
    return truncToInt(imagePixels * 25.4 / sizeMm);
}

} // namespace

float TObj::aspectOf(int width, int height)
{
    const double sum = double(width) + double(height);
    if (sum == 0)
        return 0.5f;
    return float(double(width) / sum);
}

void TObj::UpdateQuality(const QualityThresholds &album)
{
    if (TYP.contains(QLatin1String("FOTKA"))) {
        const Rect crop = TextToRect(PARAMS.value(QStringLiteral("Kadr")));
        Dpi = effectiveResolution(double(crop.Width) + double(crop.Height), sizeInMm(SZER, WYS, album.Dpi));
    } else if (TYP == u"KLIPART") {
        const double pixels = double(strToIntDef(PARAMS.value(QStringLiteral("PngSzer")), 0))
                              + double(strToIntDef(PARAMS.value(QStringLiteral("PngWys")), 0));
        Dpi = effectiveResolution(pixels, sizeInMm(SZER, WYS, album.Dpi));
    } else {
        Dpi = 0;
    }
    Quality = Dpi < album.LowRes2 ? 2 : (Dpi < album.LowRes1 ? 1 : 0);
}

} // namespace zv::doc
