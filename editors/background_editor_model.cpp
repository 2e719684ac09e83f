/*
 * Holds the values of one edited half and converts them between PARAMS keys, picture pixels and
 * preview pixels. Load fills the state, SetPhotoPreview derives the scale and the preview crop,
 * crop edits change that preview crop, and SaveLines turns it back into picture pixels and text.
 * EditedKind decides both which pages are offered and which keys are written. For photo kinds
 * SetPhotoPreview must run between Load and any crop edit or save, because Load resets the preview
 * geometry to its defaults.
 */
#include "editors/background_editor_model.h"

#include "editors/crop_math.h"
#include "platform/core/error.h"

namespace zv::ed {

namespace {
const QString kFoto = QStringLiteral("FOTKA");
const QString kKolor = QStringLiteral("KOLOR");
const QString kPouch = QStringLiteral("OPouchFOTO");
const QString kSkora = QStringLiteral("SKORA");

QString key(const char *name, const QString &n)
{
    // The half's suffix completes the key: "Typ" with "2" gives "Typ2".
    return QString::fromLatin1(name) + n;
}

QString orDefault(const QString &value, const char *def)
{
    return value.isEmpty() ? QString::fromLatin1(def) : value;
}
} // namespace

int EditedHalfForSheet(const QString &szyk, int half)
{
    // Half 0 stays 0 for "CC" or an empty text and becomes 1 for any other; halves 1 and 2 pass
    // through unchanged.
    if (half == 0 && !szyk.isEmpty() && szyk != u"CC")
        return 1;
    return half;
}

QString HalfSuffix(int half)
{
    return half == 2 ? QStringLiteral("2") : QStringLiteral("1");
}

void BackgroundEditorModel::Load(const doc::ParamsText &params, int half, const QString &materialName)
{
    const QString szyk = params.value(QStringLiteral("SZYK"));
    // Starting from a fresh state drops everything left from the half loaded before, including
    // Modified, the preview crop and the scale.
    BackgroundEditorState fresh;
    fresh.EditedHalf = EditedHalfForSheet(szyk, half);
    const QString n = HalfSuffix(fresh.EditedHalf);
    fresh.EditedKind = params.value(key("Typ", n));

    fresh.ColorA = doc::TextToARGB(orDefault(params.value(key("KolorA", n)), "FFFFFF"));
    fresh.ColorB = doc::TextToARGB(orDefault(params.value(key("KolorB", n)), "AAAAAA"));
    fresh.Angle = strToIntDef(params.value(key("GradKat", n)), 0);
    // The presence of the key decides, not its value; ColorB has its default either way, so a
    // plain colour still has a second one at hand.
    fresh.Gradient = params.contains(key("KolorB", n));

    fresh.PictureWidth = strToIntDef(params.value(key("FotoSzer", n)), 1);
    fresh.PictureHeight = strToIntDef(params.value(key("FotoWys", n)), 1);
    fresh.Crop = doc::TextToRect(params.value(key("Kadr", n)));
    fresh.CropAspect = crop::CropAspect(fresh.Crop);
    fresh.PhotoPath = params.value(key("Plik", n));

    // These keys carry no half suffix, so either half reads the same material.
    fresh.MaterialId = strToIntDef(params.value(QStringLiteral("SkoraID")), 0);
    fresh.MaterialLayout = params.value(QStringLiteral("SkoraUklad"));
    fresh.MaterialName = materialName;
    s = fresh;
}

bool BackgroundEditorModel::colorPageVisible() const
{
    // A photo half offers the colour page as well, so the user can switch; a pouch window offers
    // the photo page alone.
    return s.EditedKind == kFoto || s.EditedKind == kKolor;
}

bool BackgroundEditorModel::photoPageVisible() const
{
    return s.EditedKind == kFoto || s.EditedKind == kPouch;
}

bool BackgroundEditorModel::materialPageVisible() const
{
    return s.EditedKind.contains(kSkora);
}

BackgroundPage BackgroundEditorModel::firstPage() const
{
    return currentPage();
}

BackgroundPage BackgroundEditorModel::currentPage() const
{
    if (s.EditedKind == kFoto || s.EditedKind == kPouch)
        return BackgroundPage::Photo;
    if (s.EditedKind == kKolor)
        return BackgroundPage::Color;
    if (s.EditedKind.contains(kSkora))
        return BackgroundPage::Material;
    return BackgroundPage::None;
}

void BackgroundEditorModel::SelectPage(BackgroundPage page)
{
    // The material page and a pouch window keep their kind, yet Modified is set for every choice.
    if (page == BackgroundPage::Color)
        s.EditedKind = kKolor;
    else if (page == BackgroundPage::Photo && s.EditedKind != kPouch)
        s.EditedKind = kFoto;
    s.Modified = true;
}

void BackgroundEditorModel::SetPhotoPreview(const doc::Rect &content, QSize previewSize)
{
    s.ContentRect = content;
    // A preview 300 wide showing 1200 picture pixels gives 0.25; an empty content rectangle gives
    // 1 instead of dividing by zero.
    s.Sx = content.Width > 0 ? float(previewSize.width()) / float(content.Width) : 1.0f;
    s.Sy = content.Height > 0 ? float(previewSize.height()) / float(content.Height) : 1.0f;
    // The preview crop is derived from Crop, which edits leave alone until SaveLines, so another
    // call here replaces crop edits not yet saved.
    s.PreviewCrop = crop::BackgroundCropToPreview(s.Crop, content, s.Sx, s.Sy);
    s.CropAspect = crop::CropAspect(s.Crop);
}

void BackgroundEditorModel::MoveCrop(doc::PointF pointer, doc::PointF offset, QSize previewSize)
{
    s.PreviewCrop = crop::MoveTo(s.PreviewCrop, pointer, offset, float(previewSize.width()),
                                 float(previewSize.height()));
    s.Modified = true;
}

void BackgroundEditorModel::ResizeCrop(int handle, doc::PointF pointer, QSize previewSize)
{
    // A crop without a ratio (none stored) has no diagonal to follow.
    if (s.CropAspect <= 0 || s.CropAspect >= 1)
        return;
    // The ratio comes from the stored crop and not from the preview crop being dragged, so
    // repeated resizing cannot make it drift.
    s.PreviewCrop = crop::ResizeFromCorner(s.PreviewCrop, handle, pointer, s.CropAspect, kMinCropSize,
                                           float(previewSize.width()), float(previewSize.height()));
    s.Modified = true;
}

// Works on its own copy of the text, so the caller's stays as it was if a setValue throws. A kind
// that matches no branch returns the text unchanged.
doc::ParamsText BackgroundEditorModel::SaveLines(doc::ParamsText params)
{
    const QString n = HalfSuffix(s.EditedHalf);
    const auto storeCrop = [&] {
        // Crop is updated first and the text written from it, so state and PARAMS agree.
        s.Crop = crop::BackgroundCropToPicture(s.PreviewCrop, s.ContentRect, s.Sx, s.Sy);
        params.setValue(key("Kadr", n), doc::RectToText(s.Crop.X, s.Crop.Y, s.Crop.Width, s.Crop.Height));
    };
    if (s.EditedKind == kKolor) {
        params.setValue(key("Typ", n), kKolor);
        params.setValue(key("KolorA", n), doc::ARGBToText(s.ColorA, false));
        params.setValue(key("KolorB", n), s.Gradient ? doc::ARGBToText(s.ColorB, false) : QString());
        params.setValue(key("GradKat", n), s.Gradient ? QString::number(s.Angle) : QString());
        // Emptying the photo keys keeps values of the former photo from staying with a colour
        // half.
        for (const char *k : {"Plik", "Kadr", "FotoSzer", "FotoWys"})
            params.setValue(key(k, n), QString());
        s.PhotoPath.clear();
    } else if (s.EditedKind == kFoto) {
        // The path and picture size are not written here; they remain as params already holds
        // them.
        params.setValue(key("Typ", n), kFoto);
        storeCrop();
        for (const char *k : {"KolorA", "KolorB", "GradKat"})
            params.setValue(key(k, n), QString());
    } else if (s.EditedKind.contains(kSkora)) {
        params.setValue(QStringLiteral("SkoraID"), QString::number(s.MaterialId));
        params.setValue(QStringLiteral("SkoraUklad"), s.MaterialLayout);
    } else if (s.EditedKind.contains(kPouch)) {
        // A pouch window changes nothing but its crop; its kind and its other keys stay.
        storeCrop();
    }
    return params;
}

} // namespace zv::ed
