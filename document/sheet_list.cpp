/*
 * Inserts, deletes and reorders the sheets of an album and keeps KOLEJ, their order number, in
 * step with their positions, counting from 0 with a cover and from 1 without. Each change commits
 * earlier work first, keeps the scroll handling off while the sheet cursor walks over the rows,
 * and then reopens the dataset and puts the cursor back on a chosen sheet. The views are refreshed
 * last, from the reopened data.
 */
#include "document/sheet_list.h"

#include "document/album.h"
#include "document/background_operations.h"
#include "document/operation_helpers.h"
#include "document/params_text.h"
#include "platform/db/database.h"

namespace zv::doc {

int SheetList::AddPosition()
{
    db::DataSet &sheets = m_ctx.album.sqlArkusze();
    const int n = sheets.recordCount();
    // An empty album has no last record to look at, so its first sheet goes to position 1.
    if (n == 0)
        return 1;
    db::ScrollHookPause pause(sheets);
    const int keep = sheets.recNo();
    sheets.setRecNoSilently(n);
    const bool leftOnly = sheets.asString(QStringLiteral("UKLAD")).trimmed() == u"LX";
    sheets.setRecNoSilently(keep);
    // With five sheets the answer is 6, or 5 when the last one is "LX"; InsertSheet then moves
    // that page to 6.
    return leftOnly ? n : n + 1;
}

void SheetList::InsertSheet(int position)
{
    Album &album = m_ctx.album;
    BusyCursor busy(album.view());
    // Earlier edits are committed here so that the rollback further down takes back this insertion
    // alone.
    album.CommitAlbum();
    SheetHookOff hookOff(album);
    const int current = album.currentSheetId();

    db::DataSet &sheets = album.sqlArkusze();
    db::DataSet &bin = album.sqlArkuszeBin();
    // Runs from the last record down, so no two sheets share a number on the way: inserting at 3
    // of 5 without a cover turns 5 into 6, 4 into 5 and 3 into 4. A position past the last record
    // renumbers nothing.
    for (int r = sheets.recordCount(); r >= position && r >= 1; --r) {
        sheets.setRecNoSilently(r);
        sheets.edit();
        sheets.setValue(QStringLiteral("KOLEJ"), sheets.asInt(QStringLiteral("KOLEJ")) + 1);
        sheets.post();
    }

    sheets.append();
    const db::PendingRow pendingSheet(sheets);
    bin.append();
    const db::PendingRow pendingImages(bin);
    {
        // The row has its ID as soon as it is appended. It is kept because the image row refers to
        // it and the cursor must find the sheet again after the reopening.
        const int newId = sheets.asInt(QStringLiteral("ID"));
        // With a cover record 1 has KOLEJ 0, so position 4 gets 3; without one it gets 4.
        sheets.setValue(QStringLiteral("KOLEJ"), m_ctx.sheets.hasCover() ? position - 1 : position);
        sheets.setValue(QStringLiteral("UKLAD"), m_ctx.sheets.doublePages() ? QStringLiteral("LR") : QStringLiteral("CC"));
        ParamsText lines;
        m_ctx.sheets.SetDefaultColorBackground(lines);
        BackgroundOperations backgrounds(m_ctx);
        backgrounds.SetColorBackgroundFromFile(QString(), 0, lines);
        sheets.setValue(QStringLiteral("PARAMS"), lines.text());
        backgrounds.StoreBackgroundTextures(lines, QString(), 0);
        sheets.post();
        // The sheet row is posted before the image row that names it in ARKUSZID.
        const bool stored = writeSecondRow(sheets, newId, [&] {
            bin.setValue(QStringLiteral("ARKUSZID"), newId);
            bin.post();
        }, QStringLiteral("U1.WA.1400"));
        if (!stored) {
            // The renumbering of the later sheets goes back too: the album is as at the start.
            bin.cancel();
            album.IBTransactionAlbum().rollbackRetaining();
            album.Modified = false;
            sheets.close();
            sheets.open();
            LocateId(sheets, current);
            album.SelectSheetObjects(album.currentSheetId());
            return;
        }
        album.CommitAlbum();

        sheets.close();
        sheets.open();
        LocateId(sheets, newId);
        album.SelectSheetObjects(newId);
    }
    // The canvas must show the new sheet first, because the thumbnail is taken from what the
    // canvas draws.
    album.LoadSheetIntoWorkspace();
    m_thumbnails.UpdateSheetThumbnail();
    album.view().fillThumbBar(album);
    album.view().updateLayoutsFrameMask();
    hookOff.attach();
    album.view().updateActions();
}

void SheetList::DeleteSheet(int sheetId)
{
    Album &album = m_ctx.album;
    int current = album.currentSheetId();
    album.CommitAlbum();
    bool reload = false;
    {
        SheetHookOff hookOff(album);
        db::DataSet &sheets = album.sqlArkusze();
        // An unknown id ends the call with nothing deleted.
        if (!LocateId(sheets, sheetId))
            return;
        // The object and image rows go first, by the sheet's id: the rows of an album file
        // whose tables lack the cascading references must not stay behind either.
        db::Query &q = album.sqlQuery1();
        // The order matters: the first statement finds the image rows through OBIEKTY, so it must
        // run while the object rows still exist.
        for (const char *sql :
             {"delete from OBIEKTYBIN where OBIEKTID in (select ID from OBIEKTY where ARKUSZ_ID = :arkid)",
              "delete from OBIEKTY where ARKUSZ_ID = :arkid", "delete from ARKUSZEBIN where ARKUSZID = :arkid"}) {
            q.close();
            q.clearBindings();
            q.setSql(QString::fromLatin1(sql));
            q.bind(QStringLiteral("arkid"), sheetId);
            q.exec();
            q.close();
        }
        sheets.remove();
        // When the current sheet itself goes, the id is asked for again after the removal, so that
        // the cursor is later placed on a sheet that still exists.
        if (sheetId == current) {
            current = album.currentSheetId();
            reload = true;
        }
        const int base = m_ctx.sheets.hasCover() ? 0 : 1;
        const int n = sheets.recordCount();
        for (int r = 1; r <= n; ++r) {
            sheets.setRecNoSilently(r);
            // Only rows whose number is off are written. After deleting the third of five sheets
            // without a cover, record 3 holds 4 and gets 1 + 3 - 1 = 3.
            if (sheets.asInt(QStringLiteral("KOLEJ")) != base + r - 1) {
                sheets.edit();
                sheets.setValue(QStringLiteral("KOLEJ"), base + r - 1);
                sheets.post();
            }
        }
        album.CommitAlbum();
        // The image datasets still hold the deleted rows in their buffers.
        album.RefreshBinDatasets(true, true);
        sheets.close();
        sheets.open();
        LocateId(sheets, current);
        if (!reload)
            album.SelectSheetObjects(current);
        album.view().fillThumbBar(album);
        album.view().updateLayoutsFrameMask();
    }
    // The scroll handling was off while the cursor moved, so its work is done by hand here, once
    // the block with SheetHookOff has ended.
    if (reload)
        album.sqlArkuszeAfterScroll();
    album.view().refreshUsedPhotoMarks();
    album.view().updateActions();
}

void SheetList::ReorderSheets(const QList<int> &sheetIds, int recNo)
{
    Album &album = m_ctx.album;
    const int base = m_ctx.sheets.hasCover() ? 0 : 1;
    album.CommitAlbum();
    {
        SheetHookOff hookOff(album);
        db::DataSet &sheets = album.sqlArkusze();
        // The place in the list gives the number: without a cover the ids 7, 5, 9 get KOLEJ 1, 2,
        // 3. An id that is not found is passed over, and the ones after it keep the numbers of
        // their places.
        for (int j = 0; j < sheetIds.size(); ++j) {
            if (!LocateId(sheets, sheetIds[j]))
                continue;
            if (sheets.asInt(QStringLiteral("KOLEJ")) != base + j) {
                sheets.edit();
                sheets.setValue(QStringLiteral("KOLEJ"), base + j);
                sheets.post();
            }
        }
        album.Modified = true;
        album.SheetOrderChanged = true;
        sheets.close();
        sheets.open();
        // recNo counts in the new order, so it can be used only after the reopening.
        sheets.setRecNoSilently(recNo);
    }
    album.view().updateCanvasActions();
    album.view().updateActions();
}

} // namespace zv::doc
