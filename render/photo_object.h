#pragma once

#include "document/shadow_frame.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace zv::doc {
class TObj;
class MasterParamSource;
} // namespace zv::doc

namespace zv::render {

class ObjectImageRow;
class TGenArkusz;
struct TArkusz;

// A picture decoded for drawing one object: the image and how many of its pixels stand for one
// pixel of the stored picture (below 1 when it was reduced while decoding).
struct PhotoSource {
    QImage image;
    double scaleX = 1.0;
    double scaleY = 1.0;
};

// Whether the object is a photo place ("FOTKA" or "XFOTKA") still waiting for its photo.
// Such a place shows the placeholder picture that asks for one on the canvas, the strip, the
// full view and the library, but draws nothing in print: the editor's hint is no part of the
// customer's book.
bool IsEmptyPhotoPlace(const doc::TObj &obj);

// Decodes a stored picture for drawing area (in the stored picture's own pixels) onto target
// pixels (an empty area: the whole picture): reduced while decoding as far as that keeps the area at least target's size (a JPEG
// through its DCT scaling), never enlarged. Safe to call from any thread. Throws
// imaging::ImageError for empty or undecodable bytes.
PhotoSource DecodeForArea(const QByteArray &bytes, const QRectF &area, QSize target, const QString &what);

// The photo object's renderer ("FOTKA" and "XFOTKA") with its three picture caches (mask, frame
// picture, effect overlay) and the new-photo setting. One instance serves the whole program.
class PhotoRenderer {
public:
    // imagesDir holds the placeholder "InsertPhoto.png"; empty means the program folder's
    // "Images/". The standard frame's width is measured on geometry's spread.
    explicit PhotoRenderer(const TGenArkusz &geometry, QString imagesDir = QString());

    // A new photo gets a 4:3 or 3:4 frame instead of the photo's own proportions.
    bool DefFrame34 = true;
    // DefFrame34 := the master parameter inne_newfoto/def_frame_34 (default "1") is exactly "1".
    void LoadNewPhotoSettings(const doc::MasterParamSource *master);
    void InitPhotoObject(const TArkusz &geometry, QSize photo, doc::TObj &obj) const;

    // The photo in a mode: 512 x 512 in mode 1 (the photo in (1, 1, 510, 510)), else SZER x WYS.
    // source: a decoded source picture (stays the caller's); none: the image row's VIEWBIN in
    // mode 1, FULLBIN otherwise, or the placeholder picture when PLIK is empty (in print: the
    // blank bitmap, transparent or white, without effect, mask or frame). None (logged)
    // when the object has no size or its stored picture cannot be decoded. Opacity is the
    // caller's.
    QImage RenderPhotoObject(const doc::TObj &obj, int mode, const QImage *source, const ObjectImageRow &images);
    // The same with a source decoded ahead (DecodeForArea over SourceRect).
    QImage RenderPhotoFrom(const doc::TObj &obj, int mode, const PhotoSource *source);

    // What a render in the mode draws: the output size (empty when the object has no size),
    // the column of the stored picture and the crop in that picture's pixels.
    static QSize OutputSize(const doc::TObj &obj, int mode);
    static QString SourceColumn(int mode);
    static QRectF SourceRect(const doc::TObj &obj, int mode);

    // The steps of a render, also used alone by the library thumbnails and layout previews.
    void ApplyPhotoEffect(QImage &bitmap, const QString &path);
    void ApplyPhotoMask(QImage &bitmap, const QString &path);
    void ApplyPhotoFrame(QImage &bitmap, const doc::TObj &obj, int mode);
    void DrawFrameFromParams(QImage &bitmap, const doc::TStdFrame &frame, const QString &ramka, int objWidth,
                             int objHeight, int mode);
    void DrawStandardFrame(QImage &bitmap, const doc::TStdFrame &frame, int objWidth, int objHeight, int mode);
    void ApplyEllipseMask(QImage &bitmap, int inset);
    void DrawFrameImage(QImage &bitmap, const QString &path);
    // Each pixel's alpha := alpha AND NOT the mask pixel's blue byte (straight colour), so black
    // keeps the photo and white cuts it. Both must have one size; a failure is logged and leaves
    // bitmap as it was.
    static void CombineMaskAlpha(QImage &bitmap, const QImage &mask);

private:
    // A picture file through a one-entry cache; null (logged) when it cannot be loaded.
    const QImage &cachedPicture(QImage &cache, QString &cachePath, const QString &path);
    const QImage &placeholder();

    const TGenArkusz &m_geometry;
    QString m_imagesDir;
    QImage m_mask;
    QString m_maskKey;
    QImage m_framePicture;
    QString m_framePath;
    QImage m_effect;
    QString m_effectPath;
    QImage m_placeholder;
    bool m_placeholderLoaded = false;
};

} // namespace zv::render
