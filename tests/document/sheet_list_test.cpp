/*
 * Runs sheet insertion, deletion, reordering and thumbnail drawing against an album database
 * supplied by OpsFixture. The tests compare two views: the album's own datasets and transaction,
 * and the file as a separate reader sees it. Insert and delete are expected to be committed on
 * return, while a reorder stays pending and can be undone, and thumbnails are stored uncommitted
 * without marking the album as modified. After an operation the sheet hook must be attached, since
 * it keeps the object dataset in step with the current sheet.
 */
#include "document/object_operations.h"
#include "document/sheet_list.h"
#include "document/sheet_thumbnails.h"
#include "tests/document/document_ops_fixture.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

using namespace zv;
using namespace zv::doc;
using namespace zv::test;

using SheetListFixture = OpsFixture;

TEST_F(SheetListFixture, InsertAfterTheCoverIsCommittedAndCurrent)
{
    SheetList list(ctx);
    // Starting on sheet 12 makes the change of the current sheet visible, since the new sheet has
    // to become current wherever the user was.
    goToSheet(12);
    list.InsertSheet(2);

    EXPECT_FALSE(album->Modified);
    const int newId = album->currentSheetId();
    // Positions count from 1 while KOLEJ starts at 0 with a cover, so position 2 gets KOLEJ 1 and
    // sheets 11 to 13 move up to 2, 3 and 4.
    EXPECT_EQ(committedSheetOrder(path), QStringLiteral("10:0 %1:1 11:2 12:3 13:4").arg(newId));
    EXPECT_EQ(fileScalar(path, "select UKLAD from ARKUSZE where ID = :id", {{"id", newId}}).toString(), "LR");
    EXPECT_EQ(fileScalar(path, "select count(*) from ARKUSZEBIN where ARKUSZID = :id", {{"id", newId}}).toInt(), 1);
    EXPECT_FALSE(fileScalar(path, "select TEXTURA2 from ARKUSZEBIN where ARKUSZID = :id", {{"id", newId}}).isNull());
    EXPECT_TRUE(ParamsText(fileScalar(path, "select PARAMS from ARKUSZE where ID = :id", {{"id", newId}}).toString())
                    .value("SZYK") == "CC");
    // A new sheet has no objects. A count above zero would mean that the dataset still shows the
    // objects of the sheet that was current before.
    EXPECT_EQ(album->sqlObiekty().recordCount(), 0);
    EXPECT_TRUE(album->sheetHookAttached());
    EXPECT_TRUE(view.calls.contains("fillThumbBar"));
    EXPECT_TRUE(view.calls.contains("loadSheetIntoScene"));
    EXPECT_EQ(view.thumbnailsDrawn > 0, true);
}

TEST_F(SheetListFixture, InsertAtOneWithoutACoverGivesKolejOne)
{
    // These flags are set before the SheetList is used, because the numbering and the layout of a
    // new sheet depend on them: position 1 gives KOLEJ 1 here, and UKLAD is "CC" instead of "LR".
    sheets.cover = false;
    sheets.dubel = false;
    SheetList list(ctx);
    list.InsertSheet(1);
    const int newId = album->currentSheetId();
    EXPECT_EQ(fileScalar(path, "select KOLEJ from ARKUSZE where ID = :id", {{"id", newId}}).toInt(), 1);
    EXPECT_EQ(fileScalar(path, "select UKLAD from ARKUSZE where ID = :id", {{"id", newId}}).toString(), "CC");
    EXPECT_EQ(fileScalar(path, "select KOLEJ from ARKUSZE where ID = 10").toInt(), 1);
    EXPECT_EQ(fileScalar(path, "select KOLEJ from ARKUSZE where ID = 13").toInt(), 4);
}

TEST_F(SheetListFixture, AddPositionKeepsALeftOnlyLastPageLast)
{
    SheetList list(ctx);
    // Four sheets put the append position at 5. Once the last one is "LX", the answer is 4, so a
    // new sheet goes in front of it.
    EXPECT_EQ(list.AddPosition(), 5);
    db::Query q(album->IBTransactionAlbum());
    q.setSql("update ARKUSZE set UKLAD = 'LX' where ID = 13");
    q.exec();
    // The update went through a separate query, so the open dataset still holds the old UKLAD
    // until it is reopened.
    album->sqlArkusze().close();
    album->sqlArkusze().open();
    EXPECT_EQ(list.AddPosition(), 4);
}

TEST_F(SheetListFixture, DeletingTheCurrentSheetShowsTheNextAndLeavesNoRowsBehind)
{
    SheetList list(ctx);
    goToSheet(11);
    ObjectOperations ops(ctx);
    // The photo must be listed before the deletion, or its absence afterwards would prove nothing.
    ASSERT_TRUE(ops.ListUsedPhotoFiles().contains("/photos/a.jpg"));
    list.DeleteSheet(11);

    EXPECT_FALSE(album->Modified);
    EXPECT_EQ(album->currentSheetId(), 12);
    EXPECT_EQ(committedSheetOrder(path), "10:0 12:1 13:2");
    EXPECT_EQ(fileScalar(path, "select count(*) from OBIEKTY where ARKUSZ_ID = 11").toInt(), 0);
    // The binary rows are counted by object id, because a join through OBIEKTY would find nothing
    // once the parent rows are gone, even if orphans were left.
    EXPECT_EQ(fileScalar(path, "select count(*) from OBIEKTYBIN where OBIEKTID between 200 and 203").toInt(), 0);
    EXPECT_EQ(fileScalar(path, "select count(*) from ARKUSZEBIN where ARKUSZID = 11").toInt(), 0);
    EXPECT_FALSE(ops.ListUsedPhotoFiles().contains("/photos/a.jpg"));
    EXPECT_TRUE(view.calls.contains("refreshUsedPhotoMarks"));
    EXPECT_TRUE(album->sheetHookAttached());
    // The sheet hook ran: the objects of the new current sheet are selected.
    EXPECT_EQ(album->sqlObiekty().recordCount(), 1);
}

TEST_F(SheetListFixture, DeletingTheLastSheetShowsThePreviousAndAnotherKeepsTheCurrent)
{
    SheetList list(ctx);
    goToSheet(13);
    list.DeleteSheet(13);
    EXPECT_EQ(album->currentSheetId(), 12);
    // Sheet 10 is not the current one, so deleting it must leave the user on sheet 12.
    list.DeleteSheet(10);
    EXPECT_EQ(album->currentSheetId(), 12);
    // Numbering follows the album's cover geometry, not which rows remain.
    EXPECT_EQ(committedSheetOrder(path), "11:0 12:1");
    EXPECT_EQ(album->sqlObiekty().recordCount(), 1);
}

TEST_F(SheetListFixture, ReorderIsTakenBackByUndo)
{
    SheetList list(ctx);
    goToSheet(11);
    const QString before = committedDump();
    // The second argument is the 1-based place of the sheet to show: the third id in the new order
    // is 11, which was current before.
    list.ReorderSheets({10, 13, 11, 12}, 3);
    EXPECT_TRUE(album->Modified);
    EXPECT_TRUE(album->SheetOrderChanged);
    EXPECT_EQ(album->sqlArkusze().recNo(), 3);
    EXPECT_EQ(album->currentSheetId(), 11);
    EXPECT_TRUE(view.calls.contains("updateActions"));
    // The dump covers the committed state from before the reorder, and undo has to lead back to
    // exactly that.
    EXPECT_EQ(afterUndo(), before);
}

TEST(SheetThumbnailTest, IsA200Square24BitBmpSqueezedFromAWideSheet)
{
    QImage wide(400, 200, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    // Only the left half is painted red. Squeezing 400 pixels into 200 moves the colour edge from
    // x = 200 to x = 100, so the samples at 50 and 150 lie well clear of any blending.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            wide.setPixel(x, y, qRgb(255, 0, 0));
    const QByteArray bmp = ThumbnailToBmp(MakeSheetThumbnail(wide));
    ASSERT_TRUE(bmp.startsWith("BM"));
    // BITMAPINFOHEADER: width, height, bits per pixel.
    const auto le32 = [&bmp](int at) { return qFromLittleEndian<qint32>(bmp.constData() + at); };
    // The BMP file header takes 14 bytes, so width is at 14 + 4 = 18, height at 22 and the bit
    // count at 28. A positive height means that the rows are stored bottom up.
    EXPECT_EQ(le32(18), 200);
    EXPECT_EQ(le32(22), 200);
    EXPECT_EQ(qFromLittleEndian<quint16>(bmp.constData() + 28), 24);
    // QBuffer wants a non-const pointer, but the reader only reads from it, so the const array is
    // not changed.
    QBuffer buffer(const_cast<QByteArray *>(&bmp));
    QImage back = QImageReader(&buffer, "bmp").read();
    EXPECT_EQ(back.pixel(50, 100), qRgb(255, 0, 0));
    EXPECT_EQ(back.pixel(150, 100), qRgb(0, 0, 255));
}

TEST_F(SheetListFixture, ThumbnailsAreStoredWithoutCommittingAndOtherSheetsKeepTheCursor)
{
    SheetThumbnails thumbnails(ctx);
    goToSheet(11);
    thumbnails.UpdateSheetThumbnail();
    EXPECT_FALSE(album->Modified);
    EXPECT_TRUE(view.calls.contains("currentThumb"));
    // The album's own connection sees the BMP while the file still has null, which shows that the
    // thumbnail is waiting in the open transaction.
    EXPECT_TRUE(ownScalar("select MINIATURA from ARKUSZE where ID = 11").toByteArray().startsWith("BM"));
    EXPECT_TRUE(fileScalar(path, "select MINIATURA from ARKUSZE where ID = 11").isNull());

    // Drawing sheet 13 needs that sheet's data, yet the sheet, object and binary datasets must all
    // be back on sheet 11 afterwards, or the user's next edit would land on the wrong sheet.
    thumbnails.RenderOtherSheetThumbnail(13);
    EXPECT_EQ(album->currentSheetId(), 11);
    EXPECT_EQ(album->sqlObiekty().recordCount(), 4);
    EXPECT_EQ(album->sqlArkuszeBin().asInt("ARKUSZID"), 11);
    EXPECT_TRUE(album->sheetHookAttached());
    EXPECT_TRUE(view.calls.contains("thumb 4"));
    EXPECT_TRUE(ownScalar("select MINIATURA from ARKUSZE where ID = 13").toByteArray().startsWith("BM"));
}
