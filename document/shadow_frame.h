#pragma once

// The object shadow texture, the standard photo frame with its text and file forms, and the
// shadow text.

#include "document/codecs.h"

#include <QImage>
#include <QString>

#include <optional>

namespace zv::doc {

class TObj;

// The standard frame of a photo object.
struct TStdFrame {
    QString Shape;       // "Rectangle" or "Ellipse"; anything else: no standard frame
    int Width = 0;       // in the frame unit of the photo renderer
    ARGB ColorA = 0;     // the frame colour, or the gradient's first colour
    ARGB ColorB = 0;     // the gradient's second colour
    int GradAngle = 0;   // degrees
    bool Gradient = false;
    bool operator==(const TStdFrame &) const = default;
};

// The prefix of a standard frame text; a Ramka value without it is the path of a frame picture.
inline constexpr const char16_t *kStandardFramePrefix = u"Standard:";

// The shadow texture of an object, or none when its Cien is empty.
std::optional<QImage> RenderObjectShadow(const QImage &objectImage, const TObj &obj);

// A new 512 x 512 texture: the object image stretched into (51, 51, 410, 410) of a transparent
// bitmap (the texture is drawn at 1.25 times the object's size, so the silhouette lands on the
// object's outline), turned into a black silhouette of the image's alpha times the shadow
// colour's alpha, lifted to the shadow colour channel by channel, and blurred by the shadow's
// blur with the edges not expanded (a blur outside 0..255 is refused and leaves it sharp).
QImage RenderShadowTexture(const QImage &objectImage, const TShadow &shadow);

// "RRGGBBAA;blur;dx;dy".
QString FormatShadowParams(const TShadow &shadow);

// Removes the marker "NoShadow" (exactly that text) from the object's Cien.
void ClearNoShadow(TObj &obj);

// Reads a ".frame" file (name=value lines): Shape as written, Width and GradAngle as integers
// (0 when missing or no number), the colours through TextToARGB; Gradient when ColorB has a text.
// A file that cannot be read throws zv::Exception.
TStdFrame ReadFrameFile(const QString &fileName);

// The standard frame of the object's Ramka (ParseFrameParams).
TStdFrame ReadObjectFrame(const TObj &obj);

// Reads "Standard:shape;width;colourA;colourB;angle": the first nine characters are dropped
// unread; missing or unreadable fields give an empty shape, width 10, colour A "FFFFFFFF", no
// colour B and angle 0. Never fails.
TStdFrame ParseFrameParams(const QString &text);

// "Standard:%s;%d;%s;%s;%d": colours as "RRGGBBAA", colour B only with the gradient.
QString FormatFrameParams(const TStdFrame &frame);

// The mask that belongs to a frame picture: its path with ".mask" appended when that file
// exists, else the empty text.
QString CompanionMaskPath(const QString &framePicturePath);

} // namespace zv::doc
