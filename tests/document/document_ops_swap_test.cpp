/*
 * Checks that two photo objects, also on different sheets, exchange their pictures while box,
 * frame and shadow stay where they are. A swap commits when done, so the results are read from the
 * album file by path. Further checks cover the current sheet, the thumbnails and the selection,
 * and the last test covers a swap that is refused.
 */
#include "document/object_operations.h"
#include "document/photo_swap.h"
#include "tests/document/document_ops_fixture.h"

using namespace zv;
using namespace zv::doc;
using namespace zv::test;

namespace {

struct SwapFixture : OpsFixture {
    // Gives the id of the image row that belongs to an object. A swap hands the rows over to the
    // other object instead of copying pictures, so these ids show who owns which.
    int imageRowOf(int objectId)
    {
        return fileScalar(path, "select ID from OBIEKTYBIN where OBIEKTID = :o", {{"o", objectId}}).toInt();
    }
    QString fileParams(int objectId)
    {
        return fileScalar(path, "select PARAMS from OBIEKTY where ID = :o", {{"o", objectId}}).toString();
    }
};

} // namespace

TEST_F(SwapFixture, PhotosOfTwoSheetsSwapPicturesKeepTheirBoxesAndAreCommitted)
{
    goToSheet(11);
    PhotoSwap swap(ctx);
    // Forgets the calls made while the sheet was loading, so the ones found below come from the
    // swap.
    view.calls.clear();
    // Dragged from sheet 12 (portrait 200 x 400) onto the landscape box of 200 on sheet 11.
    swap.SwapPhotos(210, 200);

    EXPECT_FALSE(album->Modified);
    EXPECT_EQ(imageRowOf(200), 310);
    EXPECT_EQ(imageRowOf(210), 300);
    EXPECT_EQ(fileScalar(path, "select PLIK from OBIEKTY where ID = 200").toString(), "/photos/b.jpg");
    EXPECT_EQ(fileScalar(path, "select PLIK from OBIEKTY where ID = 210").toString(), "/photos/a.jpg");
    const ParamsText a(fileParams(200));
    EXPECT_EQ(a.value("FotoSzer"), "200");
    EXPECT_EQ(a.value("FotoWys"), "400");
    // The largest centred crop of the new picture with the box's own proportions (3:2).
    EXPECT_EQ(a.value("Kadr"), "0;133;200;133");
    // Frame and shadow stay with the object.
    EXPECT_TRUE(a.value("Ramka").startsWith("Standard:"));
    // The box keeps its width although the new picture is portrait; only the crop adapts.
    EXPECT_EQ(fileScalar(path, "select SZER from OBIEKTY where ID = 200").toInt(), 300);
    // Both textures rendered for their own box.
    EXPECT_NE(fileScalar(path, "select TEXTURA from OBIEKTYBIN where OBIEKTID = 200").toByteArray(), textureOf(qRgb(9, 9, 9)));
    EXPECT_NE(fileScalar(path, "select TEXTURA from OBIEKTYBIN where OBIEKTID = 210").toByteArray(), textureOf(qRgb(9, 9, 9)));

    // The swap also touches sheet 12, yet sheet 11 must still be current, with its four objects
    // loaded and its hook attached.
    EXPECT_EQ(album->currentSheetId(), 11);
    EXPECT_EQ(album->sqlObiekty().recordCount(), 4);
    EXPECT_TRUE(view.calls.contains("currentThumb"));
    EXPECT_TRUE(view.calls.contains("thumb 3")); // sheet 12's strip entry
    EXPECT_EQ(view.selected, 200);
    EXPECT_TRUE(album->sheetHookAttached());
}

TEST_F(SwapFixture, SwappingBackGivesEachItsFirstFileAndImageRowWithCentredCrops)
{
    goToSheet(11);
    PhotoSwap swap(ctx);
    swap.SwapPhotos(210, 200);
    // The second argument is the object dropped on, here one of sheet 12, so that sheet is made
    // current first. The selection ends on that object.
    goToSheet(12);
    swap.SwapPhotos(200, 210);
    EXPECT_EQ(imageRowOf(200), 300);
    EXPECT_EQ(imageRowOf(210), 310);
    EXPECT_EQ(fileScalar(path, "select PLIK from OBIEKTY where ID = 200").toString(), "/photos/a.jpg");
    // Not the crop the user had, the centred one: 400 x 200 into 3:2 is 300 x 200 at x 50.
    EXPECT_EQ(ParamsText(fileParams(200)).value("Kadr"), "50;0;300;200");
    EXPECT_EQ(view.selected, 210);
}

// The recorded turns describe the picture, not the frame. They move to 200 with it, and 210 ends
// with no key because the picture it receives was never turned.
TEST_F(SwapFixture, APhotosTurnsGoWithItsPicture)
{
    goToSheet(11);
    {
        db::Query q(album->IBTransactionAlbum());
        q.setSql("update OBIEKTY set PARAMS = :p where ID = 210");
        ParamsText p(fileParams(210));
        p.setValue(kOrientationKey, "POZIOM;PRAWO");
        q.bind("p", p.text());
        q.exec();
        // Committed first, so the turns are part of the album before the swap starts.
        album->CommitAlbum();
    }
    PhotoSwap(ctx).SwapPhotos(210, 200);
    EXPECT_EQ(ParamsText(fileParams(200)).value(kOrientationKey), "POZIOM;PRAWO");
    EXPECT_FALSE(ParamsText(fileParams(210)).contains(kOrientationKey));
}

TEST_F(SwapFixture, ObjectsWithoutOneImageRowEachChangeNothing)
{
    goToSheet(11);
    {
        db::Query q(album->IBTransactionAlbum());
        q.setSql("delete from OBIEKTYBIN where OBIEKTID = 203");
        q.exec();
        album->CommitAlbum();
    }
    // Taken after the image row was deleted and committed, so the missing row belongs to the state
    // that must be kept.
    const QString before = dumpAlbumFile(path);
    PhotoSwap swap(ctx);
    EXPECT_THROW(swap.SwapPhotos(203, 200), Exception);
    // The swap reports the missing row by throwing, and the undo is left to the caller. The
    // comparison therefore describes the album after that undo.
    album->UndoToLastCommit();
    EXPECT_EQ(dumpAlbumFile(path), before);
    EXPECT_EQ(ownScalar("select PLIK from OBIEKTY where ID = 200").toString(), "/photos/a.jpg");
}
