/*
 * Exchanges the pictures of two photo objects by reading both records, crossing file name and size
 * keys in memory, and then writing the tables. The image rows are not copied; they change owner
 * instead. After that each object's textures are rendered anew on its own sheet, the result is
 * committed, and workspace and thumbnails are brought up to date. The helpers share one album
 * query, so each must finish with it before the next one starts.
 */
#include "document/photo_swap.h"

#include "document/album.h"
#include "platform/db/database.h"

namespace zv::doc {

int PhotoSwap::ReadSwapObject(int objectId, TObj &record)
{
    db::Query &q = m_ctx.album.sqlQuery1();
    q.close();
    q.clearBindings();
    q.setSql(QStringList{QStringLiteral("select ARKUSZ_ID, SZER, WYS, PLIK, PARAMS"), QStringLiteral("from OBIEKTY"),
                         QStringLiteral("where ID = :id")});
    q.bind(QStringLiteral("id"), objectId);
    q.exec();
    if (!q.next()) {
        q.close();
        throw Exception(QStringLiteral("Object %1 does not exist").arg(objectId), Exception::Kind::NotFound);
    }
    record.ID = objectId;
    const int sheet = q.asInt(QStringLiteral("ARKUSZ_ID"));
    record.SZER = q.asInt(QStringLiteral("SZER"));
    record.WYS = q.asInt(QStringLiteral("WYS"));
    record.PLIK = q.asString(QStringLiteral("PLIK"));
    record.PARAMS.setText(q.asString(QStringLiteral("PARAMS")));
    // The aspect is derived from the box, not the picture, so it stays valid when the picture is
    // exchanged.
    record.Aspect = TObj::aspectOf(record.SZER, record.WYS);
    q.close();
    return sheet;
}

void PhotoSwap::WriteSwapObject(int objectId, const TObj &record)
{
    // Only the file and the parameters are written. Box size and sheet keep their stored values,
    // which is what leaves each object in its place.
    db::Query &q = m_ctx.album.sqlQuery1();
    q.close();
    q.clearBindings();
    q.setSql(QStringList{QStringLiteral("update OBIEKTY"), QStringLiteral("set"), QStringLiteral("  PLIK = :plik,"),
                         QStringLiteral("  PARAMS = :params"), QStringLiteral("where ID = :id")});
    q.bind(QStringLiteral("plik"), record.PLIK);
    q.bind(QStringLiteral("params"), record.PARAMS.text());
    q.bind(QStringLiteral("id"), objectId);
    q.exec();
    q.close();
}

void PhotoSwap::SwapObjectImageRows(int a, int b)
{
    db::Query &q = m_ctx.album.sqlQuery1();
    q.close();
    q.clearBindings();
    q.setSql(QStringList{QStringLiteral("select ID, OBIEKTID"), QStringLiteral("from OBIEKTYBIN"),
                         QStringLiteral("where OBIEKTID in (:oid1, :oid2)")});
    q.bind(QStringLiteral("oid1"), a);
    q.bind(QStringLiteral("oid2"), b);
    q.exec();
    int rows[2] = {0, 0};
    int owners[2] = {0, 0};
    int found = 0;
    while (found < 2 && q.next()) {
        rows[found] = q.asInt(QStringLiteral("ID"));
        owners[found] = q.asInt(QStringLiteral("OBIEKTID"));
        ++found;
    }
    q.close();
    // Equal owners mean both rows belong to one object, so the other has none. This also stops a
    // swap of an object with itself.
    if (found < 2 || owners[0] == owners[1])
        throw Exception(QStringLiteral("Objects %1 and %2 do not have one image row each").arg(a).arg(b),
                        Exception::Kind::NotFound);
    q.setSql(QStringList{QStringLiteral("update OBIEKTYBIN"), QStringLiteral("set OBIEKTID = :obiektid"),
                         QStringLiteral("where ID = :id")});
    for (int i = 0; i < 2; ++i) {
        q.clearBindings();
        // Crosses the owners: if row 10 belongs to object 3 and row 11 to object 7, row 10 gets 7
        // and row 11 gets 3. The order in which the select returned them does not matter.
        q.bind(QStringLiteral("obiektid"), owners[1 - i]);
        q.bind(QStringLiteral("id"), rows[i]);
        q.exec();
        q.close();
    }
}

void PhotoSwap::RefreshSwappedObject(int sheetId, int objectId)
{
    // The swapped row's sheet may be another than the current one: its rows are read anew.
    m_ctx.album.SelectSheetObjects(sheetId);
    // Rendering works on the current object row, so the object must be located first. If it is not
    // found, no textures are made.
    if (m_store.LocateObject(objectId))
        m_store.RenderCurrentObjectTextures();
}

void PhotoSwap::SwapPhotos(int a, int b)
{
    Album &album = m_ctx.album;
    album.CommitAlbum();
    TObj recordA;
    TObj recordB;
    const int sheetA = ReadSwapObject(a, recordA);
    const int sheetB = ReadSwapObject(b, recordB);
    // The picture's size and its turns go with it.
    const auto keys = {QStringLiteral("FotoSzer"), QStringLiteral("FotoWys"), QStringLiteral("Orientacja")};
    // Both sides are saved before either record changes, since the first assignment would
    // overwrite what the second one needs.
    const QString plikA = recordA.PLIK;
    const QString plikB = recordB.PLIK;
    QStringList sizesA;
    QStringList sizesB;
    for (const QString &key : keys) {
        sizesA << recordA.PARAMS.value(key);
        sizesB << recordB.PARAMS.value(key);
    }
    int i = 0;
    recordA.PLIK = plikB;
    recordB.PLIK = plikA;
    for (const QString &key : keys) {
        // An absent key reads as empty, and setting empty deletes the line. So if only B has
        // Orientacja, A gains the key and B loses it.
        recordA.PARAMS.setValue(key, sizesB[i]);
        recordB.PARAMS.setValue(key, sizesA[i]);
        ++i;
    }
    // The crop is computed from FotoSzer and FotoWys, so it must follow the exchange of those
    // keys.
    m_ctx.renderer.FitCropToFrame(recordA);
    m_ctx.renderer.FitCropToFrame(recordB);
    // The image rows first: when they are not one each, nothing has changed yet.
    SwapObjectImageRows(a, b);
    WriteSwapObject(a, recordA);
    WriteSwapObject(b, recordB);

    RefreshSwappedObject(sheetA, a);
    // b comes last so that the object rows end on its sheet, the current one.
    RefreshSwappedObject(sheetB, b);
    album.CommitAlbum();
    album.LoadSheetIntoWorkspace();
    m_thumbnails.UpdateSheetThumbnail();
    // The current sheet's thumbnail is already done, so only a's sheet is left, and only when it
    // is a different one.
    if (sheetA != sheetB)
        m_thumbnails.RenderOtherSheetThumbnail(sheetA);
    album.view().selectObjectById(b, true);
}

} // namespace zv::doc
