/*
 * Writes a changed object back into the album's two datasets, its object row and its image row,
 * then brings the canvas and sheet thumbnail up to date. StoreObjectImages and
 * StoreObjectFromImage prepare pictures and end in StoreObject, which commits, finds the rows,
 * posts them and sets Modified. RenderCurrentObjectTextures stands apart: it starts from the row
 * the object cursor is already on and fills only texture fields. The dataset cursors are shared
 * state, so StoreObject checks where they stand before it writes.
 */
#include "document/object_store.h"

#include "document/album.h"
#include "document/image_blob.h"
#include "document/log.h"
#include "document/operation_helpers.h"
#include "document/text_lines.h"
#include "platform/db/database.h"

namespace zv::doc {

namespace {
const QString kStoreTag = QStringLiteral("U1.SO.2240");
const QString kTextureTag = QStringLiteral("U1.SO.2282");
const QString kRenderTag = QStringLiteral("U1.RCOT.2330");

// These types keep their text in TRESC, so StoreObject needs an image row for them even when no
// picture is given.
bool hasContent(const QString &typ)
{
    return typ == u"TEKST" || typ == u"KALENDARZ";
}
} // namespace

void WriteObjectRow(const TObj &obj, db::DataSet &objects)
{
    objects.setValue(QStringLiteral("KOLEJ"), obj.KOLEJ);
    objects.setValue(QStringLiteral("POZX"), obj.POZX);
    objects.setValue(QStringLiteral("POZY"), obj.POZY);
    objects.setValue(QStringLiteral("SZER"), obj.SZER);
    objects.setValue(QStringLiteral("WYS"), obj.WYS);
    objects.setValue(QStringLiteral("OBROT"), obj.OBROT);
    objects.setValue(QStringLiteral("KRYCIE"), obj.KRYCIE);
    objects.setValue(QStringLiteral("PLIK"), obj.PLIK);
    // Always written: a text whose last key was removed must not keep the old keys.
    objects.setValue(QStringLiteral("PARAMS"), obj.PARAMS.text());
}

// The cursor moves only when it is not already on the object. The ID is read again afterwards, so
// the answer depends on the row actually reached, not on what locate returned.
bool ObjectStore::LocateObject(int objectId)
{
    db::DataSet &objects = m_ctx.album.sqlObiekty();
    if (!objects.isOpen() || objects.isEmpty())
        return false;
    if (objects.asInt(QStringLiteral("ID")) != objectId)
        objects.locate(QStringLiteral("ID"), objectId);
    return objects.asInt(QStringLiteral("ID")) == objectId;
}

bool ObjectStore::LocateObjectImages(int objectId)
{
    db::DataSet &images = m_ctx.album.sqlObiektyBin();
    if (!images.isOpen() || images.isEmpty())
        return false;
    if (images.asInt(QStringLiteral("OBIEKTID")) != objectId)
        images.locate(QStringLiteral("OBIEKTID"), objectId);
    return images.asInt(QStringLiteral("OBIEKTID")) == objectId;
}

bool ObjectStore::StoreObject(const TObj &obj, const QImage *full, const QImage *preview, const QImage *texture,
                              const QImage *shadow)
{
    Album &album = m_ctx.album;
    // The commit comes before the rows are looked up, so it stands even when the store then
    // returns false.
    album.CommitAlbum();

    // The full picture and its preview count only as a pair; if either is missing or null, FULLBIN
    // and VIEWBIN both stay. Texture and shadow are tested by pointer alone, so a null image
    // behind a valid pointer still opens the row, where it is logged and its field kept.
    const bool withFull = full && preview && !full->isNull() && !preview->isNull();
    const bool writeImages = withFull || texture || shadow || hasContent(obj.TYP);

    // Both rows are found before anything is written, so a failed locate never leaves the
    // cursor's row (another object) overwritten with this object's values.
    if (!LocateObject(obj.ID)) {
        LogError(kStoreTag, QStringLiteral("Object %1 was not stored: it is not on the current sheet").arg(obj.ID));
        return false;
    }
    // A plain move of a photo, with no pictures passed, does not need the image row and is stored
    // without it.
    if (writeImages && !LocateObjectImages(obj.ID)) {
        LogError(kStoreTag, QStringLiteral("Object %1 was not stored: it has no image row").arg(obj.ID));
        return false;
    }

    db::DataSet &objects = album.sqlObiekty();
    objects.edit();
    WriteObjectRow(obj, objects);
    objects.post();

    if (writeImages) {
        db::DataSet &images = album.sqlObiektyBin();
        images.edit();
        {
            // The guard spans the writes up to post, where StoreImageBlob may throw, and is gone
            // before the canvas is refreshed.
            const db::PendingRow pending(images);
            if (withFull) {
                // Clipart goes in as PNG, which can keep transparency; other types become JPEG,
                // which has no alpha channel.
                const bool png = obj.TYP == u"KLIPART";
                StoreImageBlob(*full, images, QStringLiteral("FULLBIN"), png);
                StoreImageBlob(*preview, images, QStringLiteral("VIEWBIN"), png);
            }
            if (texture)
                StoreTextureLogged(*texture, images, QStringLiteral("TEXTURA"), kTextureTag);
            if (shadow)
                StoreTextureLogged(*shadow, images, QStringLiteral("TEXCIEN"), kTextureTag);
            if (hasContent(obj.TYP))
                images.setValue(QStringLiteral("TRESC"), joinTextLines(obj.TRESC));
            images.post();
        }
    }

    album.view().refreshObjectTextures(obj, texture, shadow);
    album.view().redrawScene();
    m_thumbnails.UpdateSheetThumbnail();
    album.Modified = true;
    return true;
}

bool ObjectStore::StoreObjectImages(const TObj &obj, const QImage *full, const QImage *texture, const QImage *shadow)
{
    if (full && !full->isNull()) {
        // With the factor 0.3, a 4000 x 3000 picture gets a 1200 x 900 preview.
        const QImage preview = ScaleImage(*full, 0.3f);
        return StoreObject(obj, full, &preview, texture, shadow);
    }
    return StoreObject(obj, nullptr, nullptr, texture, shadow);
}

bool ObjectStore::StoreObjectFromImage(const TObj &obj, const QImage *image)
{
    if (!image || image->isNull())
        return StoreObject(obj, nullptr, nullptr, nullptr, nullptr);
    const QImage preview = ScaleImage(*image, 0.3f);
    // The texture is rendered from the new preview, because the stored row still holds the old
    // picture at this point.
    const QImage texture = m_ctx.renderer.RenderObjectBitmap(obj, 1, &preview);
    std::optional<QImage> shadow;
    if (!texture.isNull() && m_ctx.album.view().sceneObjectHasShadow(obj.ID))
        shadow = m_ctx.renderer.RenderObjectShadow(texture, obj);
    // A failed render is passed on as no texture, so the row and the full picture are still stored
    // while TEXTURA keeps its value.
    return StoreObject(obj, image, &preview, texture.isNull() ? nullptr : &texture, shadow ? &*shadow : nullptr);
}

void ObjectStore::RenderCurrentObjectTextures()
{
    Album &album = m_ctx.album;
    db::DataSet &objects = album.sqlObiekty();
    const int id = objects.asInt(QStringLiteral("ID"));
    if (!LocateObjectImages(id)) {
        LogError(kRenderTag, QStringLiteral("Object %1 has no image row; its textures were not rendered").arg(id));
        return;
    }
    db::DataSet &images = album.sqlObiektyBin();
    TObj obj(objects, images, m_ctx.sheets.qualityThresholds());
    // Rendering comes before edit, so a failed render leaves the image row unopened and unchanged.
    const QImage texture = m_ctx.renderer.RenderObjectBitmap(obj, 1, nullptr);
    if (texture.isNull()) {
        LogError(kRenderTag, QStringLiteral("Object %1 could not be rendered").arg(id));
        return;
    }
    std::optional<QImage> shadow;
    // The object's own Cien decides here, not the canvas as in StoreObjectFromImage; when it is
    // empty, TEXCIEN is not written.
    if (!obj.PARAMS.value(QStringLiteral("Cien")).isEmpty())
        shadow = m_ctx.renderer.RenderObjectShadow(texture, obj);
    images.edit();
    StoreTextureLogged(texture, images, QStringLiteral("TEXTURA"), kTextureTag);
    if (shadow)
        StoreTextureLogged(*shadow, images, QStringLiteral("TEXCIEN"), kTextureTag);
    images.post();
}

} // namespace zv::doc
