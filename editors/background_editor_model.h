#pragma once

// What the background editor computes, without its widgets: which pages a half offers, the
// colour, photo and material values read from the sheet's PARAMS, the crop in preview pixels,
// and the PARAMS text OK stores.

#include "document/codecs.h"
#include "document/geometry.h"
#include "document/params_text.h"

#include <QSize>
#include <QString>

namespace zv::ed {

enum class BackgroundPage { None, Color, Photo, Material };

// The half the editor works on: 0 the whole sheet, 1 left, 2 right. Half 0 of a sheet that is
// not one background ("CC" or no SZYK) edits its left half, so the right half is never lost.
int EditedHalfForSheet(const QString &szyk, int half);

// The key suffix of a half: "2" for half 2, else "1".
QString HalfSuffix(int half);

struct BackgroundEditorState {
    int EditedHalf = 0;
    QString EditedKind;
    bool Modified = false;

    // Colour page.
    doc::ARGB ColorA = 0xFFFFFFFF;
    doc::ARGB ColorB = 0xFFAAAAAA;
    int Angle = 0;
    bool Gradient = false;

    // Photo page: the stored crop in picture pixels, the crop in preview pixels from the
    // preview's top-left corner, its ratio width / (width + height), the part of the picture
    // the preview shows and the preview pixels per picture pixel.
    doc::Rect Crop;
    doc::RectF PreviewCrop;
    float CropAspect = 0;
    doc::Rect ContentRect;
    float Sx = 1;
    float Sy = 1;
    int PictureWidth = 1;
    int PictureHeight = 1;
    QString PhotoPath;

    // Material page.
    int MaterialId = 0;
    QString MaterialLayout;
    QString MaterialName;
};

class BackgroundEditorModel {
public:
    static constexpr float kMinCropSize = 64;

    // Reads the half's keys: the kind, and the values of each page the kind offers.
    void Load(const doc::ParamsText &params, int half, const QString &materialName);

    bool colorPageVisible() const;
    bool photoPageVisible() const;
    bool materialPageVisible() const;
    // The page shown first for the kind; None for a kind the editor has no page for.
    BackgroundPage firstPage() const;
    // The page of the current kind.
    BackgroundPage currentPage() const;
    // The user chose a page: the colour page makes the half a colour, the photo page a photo
    // (a pouch window stays one).
    void SelectPage(BackgroundPage page);

    // The photo preview of a picture's content rectangle at a size: the scale and the stored
    // crop in preview pixels.
    void SetPhotoPreview(const doc::Rect &content, QSize previewSize);
    // Crop edits in preview pixels.
    void MoveCrop(doc::PointF pointer, doc::PointF offset, QSize previewSize);
    void ResizeCrop(int handle, doc::PointF pointer, QSize previewSize);

    // The PARAMS text OK stores (params: the sheet's current text). Photo kinds take the crop
    // back to picture pixels into Crop; a colour clears the photo path. Throws ParamsTextError
    // when the text would outgrow its column.
    doc::ParamsText SaveLines(doc::ParamsText params);

    BackgroundEditorState s;
};

} // namespace zv::ed
