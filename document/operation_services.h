#pragma once

// What the object, sheet and background operations need of the renderers, the object kinds'
// editors and the page layouts. Those live in layers above the document (render/, calendar/,
// wizard/), which implement these interfaces; tests use fakes.

#include "document/codecs.h"
#include "document/obj.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace zv::doc {

class Album;
class ParamsText;
class TIniStrings;

// The selected sheet geometry as the object placement and the paste need it, in pixels at the
// album resolution (the fields ClampObjectToPage reads).
struct PageGeometry {
    int Width = 0;
    int Height = 0;
    int OuterMargin = 0;
    int InnerMargin = 0;
    QString SZYK;
};

// The object renderers and the initialisers of new objects (photo, clipart, text, calendar).
class ObjectRenderer {
public:
    virtual ~ObjectRenderer() = default;

    // One object in a render mode (1: the 512 x 512 texture). source is a decoded picture of the
    // object (its 0.3 view) or none, when the renderer decodes the stored one itself from the
    // current image row. A null image when no bitmap can be made.
    virtual QImage RenderObjectBitmap(const TObj &obj, int mode, const QImage *source) = 0;
    // The shadow texture of an object from its render; none when the object has no shadow.
    virtual std::optional<QImage> RenderObjectShadow(const QImage &render, const TObj &obj) = 0;

    // Defaults of a new object for the current sheet geometry.
    virtual void InitPhotoObject(TObj &obj, const QImage &image) = 0;
    virtual void InitClipartObject(TObj &obj, const QImage &image) = 0;
    virtual void InitTextObject(TObj &obj) = 0;
    // TRESC already holds the template.
    virtual void InitCalendarObject(TObj &obj) = 0;
    // Fits the template now in TRESC to the object's proportions.
    virtual void ReplaceCalendarTemplate(TObj &obj) = 0;
    // Kadr := the largest centred crop of the source (FotoSzer x FotoWys) with the object's
    // proportions.
    virtual void FitCropToFrame(TObj &obj) = 0;
};

// The sheet geometry and the background service of the renderer, for the current rows of the
// sheet and sheet-image datasets.
class SheetServices {
public:
    virtual ~SheetServices() = default;

    // The geometry selected for the current sheet (AlbumGeometry::selectCurrentGeometry), or none.
    virtual std::optional<PageGeometry> currentGeometry() const = 0;
    // The usable area of the selected sheet (x, y, width, height).
    virtual Rect sheetContentRect(bool withMargins) const = 0;
    virtual bool hasCover() const = 0;
    // The album's double-page flag: new sheets get "LR" when set, else "CC".
    virtual bool doublePages() const = 0;
    virtual QualityThresholds qualityThresholds() const = 0;

    // Background key edits (the image row, where one is touched, is in edit state).
    virtual void SetDefaultColorBackground(ParamsText &params) = 0;
    virtual void SetColorBackground(ParamsText &params, int half) = 0;
    virtual void SetPhotoBackground(const QString &file, int width, int height, int half, ParamsText &params,
                                    const QString &crop) = 0;
    virtual void SetPouchWindowPhoto(const QString &file, int width, int height, int half, ParamsText &params,
                                     const QString &crop) = 0;
    virtual void SplitSpreadBackground(ParamsText &params, int half) = 0;
    virtual void FitBackgroundToLayout(ParamsText &params, const QString &uklad) = 0;
    virtual bool MergeToWholeSpread(ParamsText &params, QByteArray &full1, const QByteArray &full2,
                                    QByteArray &view1, const QByteArray &view2) = 0;
    virtual void RefitPhotoBackgrounds(ParamsText &params) = 0;
    // The keys of a ".bgcolor" file on a half (Typ, KolorA, KolorB, GradKat).
    virtual void ApplyColorFile(ParamsText &params, int half, const QString &path) = 0;

    // A half (1 or 2) of the current sheet's background rendered in a mode from the current
    // image row, and stored as that half's texture into the row (the caller posts).
    virtual QImage RenderBackgroundHalf(const ParamsText &params, int half, int mode) = 0;
    virtual void StoreBackgroundTexture(const QImage &image, int half) = 0;

    // The sheet under the sheet cursor, whole, composed from the stored textures, with the
    // spine or indentation strip for its KOLEJ drawn over it; null when nothing can be drawn.
    virtual QImage RenderCurrentSheetThumbnailSource() = 0;
};

// The page-layout applier (its own form).
class PageLayouts {
public:
    virtual ~PageLayouts() = default;
    // Applies the layout to the current sheet; does not commit.
    virtual void ApplyPageLayout(const TIniStrings &layout, bool rebuildTextures) = 0;
};

// What every operation is given: the album and the services above it.
struct OperationContext {
    Album &album;
    ObjectRenderer &renderer;
    SheetServices &sheets;
    PageLayouts &layouts;
};

} // namespace zv::doc
