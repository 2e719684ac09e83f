/*
 * Turns the shadow and frame texts that an object keeps under Cien and Ramka into values and back,
 * and paints the shadow texture from them. The shadow path reads the text, draws the object's
 * picture into a texture, reduces it to a silhouette, colours it and blurs it, in that order.
 * Frames come either from an object's text or from a file of named values, and both ways fill the
 * same structure, though with different defaults.
 */
#include "document/shadow_frame.h"

#include "document/ini_strings.h"
#include "document/obj.h"
#include "document/params_text.h"
#include "platform/core/error.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/color_matrix.h"
#include "platform/imaging/drawing.h"
#include "platform/imaging/effects.h"
#include "platform/imaging/texture.h"

#include <QFileInfo>
#include <QPainter>

namespace zv::doc {

namespace {
const QString kCien = QStringLiteral("Cien");
const QString kRamka = QStringLiteral("Ramka");

// Split at ";": an ending separator adds no item, and the empty text has none.
QStringList splitItems(const QString &text)
{
    // "a;b;" splits into "a", "b" and an empty item, which is dropped. The empty text splits into
    // one empty item, dropped as well, while empty fields in the middle stay and keep their
    // places.
    QStringList items = text.split(u';');
    if (text.isEmpty() || text.endsWith(u';'))
        items.removeLast();
    return items;
}
} // namespace

std::optional<QImage> RenderObjectShadow(const QImage &objectImage, const TObj &obj)
{
    const QString cien = obj.PARAMS.value(kCien);
    if (cien.isEmpty())
        return std::nullopt;
    return RenderShadowTexture(objectImage, ReadShadowSpec(cien));
}

QImage RenderShadowTexture(const QImage &objectImage, const TShadow &shadow)
{
    using namespace imaging;
    QImage texture = newBitmap(kTextureSize, kTextureSize);
    if (!objectImage.isNull()) {
        QPainter painter(&texture);
        // 51 + 410 + 51 = 512: the margin on each side gives the blur room to spread, since the
        // bitmap is not enlarged for it.
        drawImageSmooth(painter, QRectF(51, 51, 410, 410), objectImage);
    }
    ColorMatrix silhouette; // all zero
    // The colour entries stay zero, so the picture's own colours vanish and only its alpha
    // remains, scaled by the shadow's: an alpha of 128 gives a factor of about 0.502.
    silhouette.at(3, 3) = float(qAlpha(shadow.Color)) * (1.0f / 255.0f);
    silhouette.at(4, 4) = 1.0f;
    applyColorMatrix(texture, silhouette);
    // The three curves start from black, so each amount sets its channel's level. Before the
    // matrix they would have no effect, because it clears the colours.
    applyColorCurve(texture, ColorCurveParams{CurveAdjustment::Exposure, CurveChannel::Red, qRed(shadow.Color)});
    applyColorCurve(texture, ColorCurveParams{CurveAdjustment::Exposure, CurveChannel::Green, qGreen(shadow.Color)});
    applyColorCurve(texture, ColorCurveParams{CurveAdjustment::Exposure, CurveChannel::Blue, qBlue(shadow.Color)});
    applyBlur(texture, BlurParams{float(shadow.Blur), false});
    return texture;
}

QString FormatShadowParams(const TShadow &shadow)
{
    return QStringLiteral("%1;%2;%3;%4").arg(ARGBToText(shadow.Color, true)).arg(shadow.Blur).arg(shadow.DX).arg(shadow.DY);
}

void ClearNoShadow(TObj &obj)
{
    // An empty Cien is what RenderObjectShadow takes for no shadow.
    if (obj.PARAMS.value(kCien) == u"NoShadow")
        obj.PARAMS.setValue(kCien, QString());
}

TStdFrame ReadFrameFile(const QString &fileName)
{
    TIniStrings file;
    file.loadFromFile(fileName);
    const QStringList &lines = file.lines();
    TStdFrame frame;
    frame.Shape = paramValue(lines, QStringLiteral("Shape"));
    frame.Width = strToIntDef(paramValue(lines, QStringLiteral("Width")), 0);
    frame.ColorA = TextToARGB(paramValue(lines, QStringLiteral("ColorA")));
    const QString colorB = paramValue(lines, QStringLiteral("ColorB"));
    frame.ColorB = TextToARGB(colorB);
    frame.GradAngle = strToIntDef(paramValue(lines, QStringLiteral("GradAngle")), 0);
    // The text decides, not the colour read from it, so a second colour of "00000000" still makes
    // a gradient.
    frame.Gradient = !colorB.isEmpty();
    return frame;
}

TStdFrame ReadObjectFrame(const TObj &obj)
{
    return ParseFrameParams(obj.PARAMS.value(kRamka));
}

TStdFrame ParseFrameParams(const QString &text)
{
    // "Standard:Ellipse;20;FF0000FF;;45" leaves the items Ellipse, 20, FF0000FF, an empty one and
    // 45: width 20, no gradient, angle 45. A text of nine characters or fewer leaves no items and
    // gives the defaults.
    const QStringList items = splitItems(text.mid(9));
    TStdFrame frame;
    frame.Shape = items.value(0);
    frame.Width = items.size() > 1 ? strToIntDef(items[1], 10) : 10;
    const QString colorA = items.size() > 2 ? items[2] : QStringLiteral("FFFFFFFF");
    const QString colorB = items.value(3);
    frame.GradAngle = items.size() > 4 ? strToIntDef(items[4], 0) : 0;
    frame.ColorA = TextToARGB(colorA);
    frame.ColorB = TextToARGB(colorB);
    frame.Gradient = !colorB.isEmpty();
    return frame;
}

// Without a gradient the fourth field is written empty but keeps its separator, so the angle stays
// fifth and ParseFrameParams reads the frame back as plain.
QString FormatFrameParams(const TStdFrame &frame)
{
    // Joined piece by piece: a shape text read from a file is never taken as a placeholder.
    return QString::fromUtf16(kStandardFramePrefix) + frame.Shape + u';' + QString::number(frame.Width) + u';'
           + ARGBToText(frame.ColorA, true) + u';' + (frame.Gradient ? ARGBToText(frame.ColorB, true) : QString())
           + u';' + QString::number(frame.GradAngle);
}

QString CompanionMaskPath(const QString &framePicturePath)
{
    // Otherwise a file named just ".mask" in the working directory could be taken for the mask.
    if (framePicturePath.isEmpty())
        return {};
    const QString mask = framePicturePath + QStringLiteral(".mask");
    return QFileInfo::exists(mask) ? mask : QString();
}

} // namespace zv::doc
