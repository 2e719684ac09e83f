#pragma once

#include "document/codecs.h"
#include "render/background_geometry.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace zv::doc {
class ParamsText;
}

class QPainter;

namespace zv::render {

class SheetImageRow;

// The faint diagonal stripes of the absent page over width × height, both pens with the alpha;
// nothing when the area is too small for a stripe.
void DrawAbsentPageStripes(QPainter &painter, int width, int height, int alpha);
class TGenArkusz;

// The background of a sheet: rendering a side of it from the sheet's PARAMS keys and image row
// in every render mode, storing the half textures, and the key edits that need the selected
// geometry (the default crop) or the image row. The background editor, the sheet renderer, the
// sheet operations and the album generator share the one instance.
//
// Every render returns a new Format_ARGB32_Premultiplied bitmap, or a null image for none. The
// geometry of the sheet must be selected (TGenArkusz::SelectGeometry) before a render. Input
// that cannot make a background (no selected geometry, a size of 0 or beyond the bitmap limits,
// a picture column that is empty or cannot be decoded) is logged and gives none or a side with
// nothing drawn, as below; a failure of the datasets reaches the caller.
class BackgroundService {
public:
    // imagesDir holds the placeholder picture "InsertBgPhoto.png"; empty means the program
    // folder's "Images/".
    explicit BackgroundService(const TGenArkusz &geometry, QString imagesDir = QString());

    // One side (0 whole, 1 left, 2 right) in a mode. Mode 0 returns the stored texture of half 1
    // or 2; the others dispatch on the kind of the side's half: "FOTKA", "KOLOR", "NULL", a kind
    // containing "SKORA" or "OPouch"; any other kind (or none) gives none.
    QImage RenderBackgroundHalf(const doc::ParamsText &params, int side, int mode, const SheetImageRow &row);

    // The bitmap the next RenderBackgroundHalf draws into when the side comes out at exactly its
    // size, in place of a new one: the sheet renderer lends views into the print sheet, so that
    // the halves are painted where they end up. The returned image is then that bitmap (compare
    // constBits()); it is given back after the one render whatever happens.
    void lendCanvas(QImage canvas) { m_canvas = std::move(canvas); }

    // The renderers the dispatcher calls.
    QImage RenderPhotoBackground(const doc::ParamsText &params, int side, int mode, const SheetImageRow &row);
    QImage RenderColorBackground(const doc::ParamsText &params, int side, int mode);
    // The absent page: the cover's inside colour under faint diagonal stripes; none in print.
    QImage RenderEmptyHalf(int side, int mode);
    // picture: the material picture to use instead of the row's (stays the caller's).
    QImage RenderMaterialBackground(const doc::ParamsText &params, int side, int mode, const SheetImageRow &row,
                                    const QImage *picture = nullptr);
    QImage RenderPouchWindow(const doc::ParamsText &params, int side, int mode, const SheetImageRow &row);

    // A 512 × 512 white square with image (when not null) stretched over it, stored as the
    // texture of half 2 (TEXTURA2) or else half 1 (TEXTURA1) of the row; the caller posts it.
    void StoreBackgroundTexture(const QImage &image, int half, SheetImageRow &row) const;

    // The margin and crop rules for the selected geometry and the last pouch window.
    BackgroundTarget Target() const;
    BleedMargins ImageBleedMargins(int imageWidth, int imageHeight, int half) const;
    doc::Rect BackgroundContentRect(int imageWidth, int imageHeight, int half) const;
    float BackgroundTargetAspect(int half) const;
    QString DefaultBackgroundCrop(int width, int height, int half) const;

    // The pouch window last read, in cover pixels; every pouch render and pouch photo replaces it.
    const doc::Rect &PouchWindow() const { return m_pouchWindow; }
    void setPouchWindow(const doc::Rect &window) { m_pouchWindow = window; }

    // Key edits (background_keys.h) with what they need from here.
    void SetDefaultColorBackground(doc::ParamsText &params) const;
    void SetColorBackground(doc::ParamsText &params, int half) const;
    // An empty crop takes the default crop of the half for a picture of width × height.
    void SetPhotoBackground(const QString &file, int width, int height, int half, doc::ParamsText &params,
                            QString crop) const;
    // Reads the window of the half (OPOkno<n>) first, so the default crop fits the window.
    void SetPouchWindowPhoto(const QString &file, int width, int height, int half, doc::ParamsText &params,
                             QString crop);
    // Splits a whole-sheet background before half is replaced; for half 1 the half-2 picture
    // columns of the row become copies of half 1's. The row must be in edit state.
    void SplitSpreadBackground(doc::ParamsText &params, int half, SheetImageRow &row) const;
    // full1, full2, view1, view2: copies of FULLBIN1, FULLBIN2, VIEWBIN1, VIEWBIN2; the right
    // page's pictures move into the first two when the keys moved.
    bool MergeToWholeSpread(doc::ParamsText &params, QByteArray &full1, const QByteArray &full2, QByteArray &view1,
                            const QByteArray &view2) const;
    void RefitPhotoBackgrounds(doc::ParamsText &params) const;

private:
    QImage outputBitmap(const QString &szyk, int side, int mode, QRgb fill, const QString &tag);
    bool hasGeometry(const QString &tag) const;

    const TGenArkusz &m_geometry;
    QString m_imagesDir;
    doc::Rect m_pouchWindow;
    QImage m_canvas;
};

} // namespace zv::render
