/*
 * Runs the background operations on a real album file and checks the stored rows, the calls that
 * reached the fakes and what Undo restores. The operations start from the current sheet, so
 * goToSheet comes before them. Changes to a single sheet stay in the album's open transaction,
 * where ownScalar sees them and Undo can take them back. Operations over all sheets commit by
 * themselves, so their results are read with fileScalar through a second connection.
 */
#include "document/background_operations.h"
#include "tests/document/document_ops_fixture.h"

using namespace zv;
using namespace zv::doc;
using namespace zv::test;

namespace {

struct BackgroundFixture : OpsFixture {
    void SetUp() override
    {
        OpsFixture::SetUp();
        files = newTempFolder("bg");
    }
    // Returns the full path, ready to be passed to an operation. The folder already ends in a
    // separator, as the name is simply appended.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(files + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return files + name;
    }
    // With own set, the text comes from the album's transaction and includes changes not yet
    // committed. Pass false after an operation over all sheets, so that the check also proves the
    // commit.
    ParamsText sheetParams(int id, bool own = true)
    {
        const QString sql = "select PARAMS from ARKUSZE where ID = :id";
        return ParamsText((own ? ownScalar(sql, {{"id", id}}) : fileScalar(path, sql, {{"id", id}})).toString());
    }
    QString files;
};

} // namespace

TEST_F(BackgroundFixture, PhotoOnTheLeftHalfOfAWholeSheetBackgroundSplitsItAndUndoTakesItBack)
{
    goToSheet(11);
    // Commits first, which makes this state the one that Undo must return to.
    const QString before = committedDump();
    const QString photo = writeFile("p.jpg", jpegOf(300, 200, Qt::red));
    const QByteArray texture2 = ownScalar("select TEXTURA2 from ARKUSZEBIN where ARKUSZID = 11").toByteArray();
    BackgroundOperations ops(ctx);
    // Half 1 is the left page, 2 the right, and 0 the whole sheet. Sheet 11 starts with one
    // gradient across both pages (SZYK=CC), so a photo on the left forces a split into LR first.
    ops.ApplyBackgroundFile(photo, 1);

    EXPECT_TRUE(album->Modified);
    EXPECT_TRUE(sheets.calls.contains("Split 1"));
    // The canvas reloads both halves: the former whole-sheet background changed both.
    EXPECT_TRUE(view.calls.contains("reloadBackgrounds 0"));
    EXPECT_EQ(sheets.calls.count("RenderHalf 1"), 1);
    EXPECT_EQ(sheets.calls.count("RenderHalf 2"), 1);
    const ParamsText p = sheetParams(11);
    EXPECT_EQ(p.value("SZYK"), "LR");
    EXPECT_EQ(p.value("Typ1"), "FOTKA");
    // The colour keys of the former gradient must go once the half holds a photo.
    EXPECT_FALSE(p.contains("KolorA1"));
    // FF D8 are the first two bytes of a JPEG.
    EXPECT_TRUE(ownScalar("select FULLBIN1 from ARKUSZEBIN where ARKUSZID = 11").toByteArray().startsWith("\xFF\xD8"));
    // The right page's texture has to change although the photo went to the left, since its
    // background is now its own.
    EXPECT_NE(ownScalar("select TEXTURA2 from ARKUSZEBIN where ARKUSZID = 11").toByteArray(), texture2);
    EXPECT_EQ(view.thumbnailsDrawn, 1);
    // The dump covers the four document tables, blobs included, so a single leftover change in any
    // of them fails here.
    EXPECT_EQ(afterUndo(), before);
}

TEST_F(BackgroundFixture, OneColourFileRemovesTheGradientsSecondColour)
{
    goToSheet(11);
    // Without a ColorB line the fake service sets KolorB1 to an empty value, and the key must then
    // be gone from the stored text. Were it left at 0000FF, the sheet would still show a gradient.
    const QString file = writeFile("red.bgcolor", "ColorA=FF0000\r\nGradAngle=0\r\n");
    BackgroundOperations ops(ctx);
    ops.ApplyBackgroundFile(file, 0);
    const ParamsText p = sheetParams(11);
    EXPECT_EQ(p.value("KolorA1"), "FF0000");
    EXPECT_FALSE(p.contains("KolorB1"));
    EXPECT_EQ(p.value("SZYK"), "CC");
    EXPECT_TRUE(ownScalar("select FULLBIN1 from ARKUSZEBIN where ARKUSZID = 11").isNull());
}

TEST_F(BackgroundFixture, APhotoThatDoesNotLoadGivesTheDefaultColourAndIsLogged)
{
    goToSheet(11);
    const QString bad = writeFile("bad.jpg", "nothing");
    BackgroundOperations ops(ctx);
    ops.ApplyBackgroundFile(bad, 2);
    // A picture that cannot be decoded leaves three traces: a log entry, a message through the
    // view and a plain colour on the half that was asked for.
    EXPECT_TRUE(logText().contains("[U1.ATF.1841]"));
    EXPECT_TRUE(sheets.calls.contains("SetColorBackground 2"));
    EXPECT_TRUE(view.calls.contains("notRead " + bad));
    EXPECT_EQ(sheetParams(11).value("Typ2"), "KOLOR");
}

TEST_F(BackgroundFixture, BackgroundToAllSheetsSkipsTheCoverAndIsCommittedAtItsEnd)
{
    goToSheet(12);
    const QString photo = writeFile("p.jpg", jpegOf(300, 200, Qt::red));
    BackgroundOperations ops(ctx);
    ops.ApplyBackgroundFile(photo, 0);
    album->CommitAlbum();
    // The source picture as stored. The other sheets must hold these same bytes, so copying may
    // not encode the photo anew.
    const QByteArray picture = ownScalar("select FULLBIN1 from ARKUSZEBIN where ARKUSZID = 12").toByteArray();
    // Moving to sheet 12 may have put calls in the list already; what is found below must come
    // from the operation.
    view.calls.clear();

    ops.BackgroundToAllSheets();

    EXPECT_FALSE(album->Modified);
    // The operation walks through the sheets, so it has to end on the sheet it started from, with
    // the picture dataset on the same sheet and the sheet-change hook attached again.
    EXPECT_EQ(album->currentSheetId(), 12);
    EXPECT_EQ(album->sqlArkuszeBin().asInt("ARKUSZID"), 12);
    EXPECT_TRUE(album->sheetHookAttached());
    EXPECT_TRUE(view.calls.contains("loadSheetIntoScene"));
    for (int id : {11, 13}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(sheetParams(id, false).value("Typ1"), "FOTKA");
        EXPECT_EQ(fileScalar(path, "select FULLBIN1 from ARKUSZEBIN where ARKUSZID = :id", {{"id", id}}).toByteArray(),
                  picture);
        // "BM" opens a Windows bitmap file, so each sheet passed over got its thumbnail too.
        EXPECT_TRUE(fileScalar(path, "select MINIATURA from ARKUSZE where ID = :id", {{"id", id}})
                        .toByteArray()
                        .startsWith("BM"));
    }
    EXPECT_EQ(sheetParams(10, false).value("Typ1"), "KOLOR");
    EXPECT_TRUE(fileScalar(path, "select FULLBIN1 from ARKUSZEBIN where ARKUSZID = 10").isNull());
    // An empty text comes first, then one step for each sheet after the cover. "Arkusz: 2" is
    // sheet 12, the source itself.
    EXPECT_EQ(view.progress, QStringList({"", "Arkusz: 1", "Arkusz: 2", "Arkusz: 3"}));
    // Nothing is left for an Undo to take back.
    const QString after = dumpAlbumFile(path);
    EXPECT_EQ(afterUndo(), after);
}

TEST_F(BackgroundFixture, AOneSidedSourceBecomesWholeAndARightOnlySheetGetsItOnItsRight)
{
    {
        db::Query q(album->IBTransactionAlbum());
        // Makes sheet 13 a right-only sheet with its photo in half 2. The line breaks are spelled
        // with ascii_char because an SQL string has no backslash escapes.
        q.setSql("update ARKUSZE set UKLAD = 'XR', PARAMS = 'SZYK=XR' || ascii_char(13) || ascii_char(10) || "
                 "'Typ1=NULL' || ascii_char(13) || ascii_char(10) || 'Typ2=FOTKA' where ID = 13");
        q.exec();
        q.setSql("update ARKUSZEBIN set FULLBIN2 = :f where ARKUSZID = 13");
        q.bind("f", jpegOf(20, 20, Qt::red));
        q.exec();
        album->CommitAlbum();
        // The updates went past the datasets, which still hold the old rows. They are reopened so
        // that the operation reads the new ones.
        album->sqlArkusze().close();
        album->sqlArkusze().open();
        album->RefreshBinDatasets(true, true);
    }
    goToSheet(13);
    BackgroundOperations ops(ctx);
    ops.BackgroundToAllSheets();
    // Merged to a whole-sheet background: the right page's picture moved to half 1.
    EXPECT_EQ(sheetParams(11, false).value("SZYK"), "CC");
    EXPECT_FALSE(fileScalar(path, "select FULLBIN1 from ARKUSZEBIN where ARKUSZID = 11").isNull());
    // Sheet 13 is right-only itself, so the merged background is fitted back to XR: the picture
    // goes to half 2 and half 1 stays empty.
    EXPECT_EQ(sheetParams(13, false).value("SZYK"), "XR");
    EXPECT_TRUE(fileScalar(path, "select FULLBIN1 from ARKUSZEBIN where ARKUSZID = 13").isNull());
    EXPECT_FALSE(fileScalar(path, "select FULLBIN2 from ARKUSZEBIN where ARKUSZID = 13").isNull());
    EXPECT_TRUE(sheets.calls.contains("Refit"));
}

TEST_F(BackgroundFixture, ParamsToAllSheetsWriteEveryObjectAndStoreATextLeftEmpty)
{
    goToSheet(11);
    BackgroundOperations ops(ctx);
    // Removing the clipart's two keys leaves its text empty: it must still be stored.
    ops.ApplyParamsToAllSheets({{"PngSzer", ""}, {"PngWys", ""}, {"Align", "CC"}}, {}, "KLIPART");
    EXPECT_EQ(fileScalar(path, "select PARAMS from OBIEKTY where ID = 202").toString(), "Align=CC\r\n");
    EXPECT_FALSE(album->Modified);

    // Align was the last key left, so removing it empties the text, which has to reach the file as
    // NULL instead of the old value staying behind.
    ops.ApplyParamsToAllSheets({{"Align", ""}}, {}, "KLIPART");
    EXPECT_TRUE(fileScalar(path, "select PARAMS from OBIEKTY where ID = 202").isNull());

    view.progress.clear();
    // An empty type name matches objects of all types, among them 203, whose parameter text was
    // empty before.
    ops.ApplyParamsToAllSheets({{"Opis", "x"}}, {}, QString());
    for (int id : {200, 201, 202, 203, 210}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ParamsText(fileScalar(path, "select PARAMS from OBIEKTY where ID = :id", {{"id", id}}).toString())
                      .value("Opis"),
                  "x");
    }
    // The cover is included here, unlike in BackgroundToAllSheets, and objects are counted within
    // their sheet.
    EXPECT_EQ(view.progress.mid(0, 3), QStringList({"Okładka", "Arkusz: 1", "Arkusz: 1, Obiekt: 1"}));
    EXPECT_EQ(album->currentSheetId(), 11);
    EXPECT_TRUE(album->sheetHookAttached());
}

TEST_F(BackgroundFixture, ParamsToTheSheetAreTakenBackByUndo)
{
    goToSheet(11);
    const QString before = committedDump();
    BackgroundOperations ops(ctx);
    // The type limits the change to text objects: 201 gets the font and the new content, while
    // clipart 202 on the same sheet keeps its parameters.
    ops.ApplyParamsToSheet({{"Font", "Serif;20;1"}}, {"New text"}, "TEKST");
    EXPECT_TRUE(album->Modified);
    EXPECT_EQ(ParamsText(ownScalar("select PARAMS from OBIEKTY where ID = 201").toString()).value("Font"), "Serif;20;1");
    // The lines are stored with CR LF after each of them, the last one included.
    EXPECT_EQ(ownScalar("select TRESC from OBIEKTYBIN where OBIEKTID = 201").toString(), "New text\r\n");
    EXPECT_EQ(ownScalar("select PARAMS from OBIEKTY where ID = 202").toString(), "PngSzer=64\r\nPngWys=64\r\n");
    EXPECT_EQ(afterUndo(), before);
}

TEST_F(BackgroundFixture, TheEditorsPhotoGoesToItsHalfAndUndoTakesItBack)
{
    goToSheet(11);
    const QString before = committedDump();
    ParamsText lines = sheetParams(11);
    lines.setValue("SZYK", "LR");
    lines.setValue("Typ2", "FOTKA");
    // A colour left over from an earlier background; storing a photo has to drop it.
    lines.setValue("KolorA2", "123456");
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    BackgroundOperations ops(ctx);
    ops.SetSheetBackground("FOTKA", QString(), 2, lines, &picture);

    EXPECT_TRUE(album->Modified);
    EXPECT_TRUE(view.calls.contains("reloadBackgrounds 2"));
    EXPECT_FALSE(sheetParams(11).contains("KolorA2"));
    EXPECT_TRUE(ownScalar("select FULLBIN2 from ARKUSZEBIN where ARKUSZID = 11").toByteArray().startsWith("\xFF\xD8"));
    // The view copy keeps the picture's 2:1 shape: 100 x 50 becomes 30 x 15.
    EXPECT_EQ(imaging::decodeImage(ownScalar("select VIEWBIN2 from ARKUSZEBIN where ARKUSZID = 11").toByteArray()).size(),
              QSize(30, 15));
    EXPECT_TRUE(ownScalar("select FULLBIN1 from ARKUSZEBIN where ARKUSZID = 11").isNull());
    // One render of the right half and none of the left: the editor's change must not touch the
    // other page.
    EXPECT_EQ(sheets.calls.count("RenderHalf 2"), 1);
    EXPECT_EQ(sheets.calls.count("RenderHalf 1"), 0);
    album->CommitAlbum(); // the editor commits before it stores
    ops.SetSheetBackground("KOLOR", writeFile("c.bgcolor", "ColorA=00FF00\r\n"), 2, sheetParams(11), nullptr);
    EXPECT_EQ(sheetParams(11).value("KolorA2"), "00FF00");
    EXPECT_TRUE(ownScalar("select FULLBIN2 from ARKUSZEBIN where ARKUSZID = 11").isNull());
    undo();
    // The commit above lies between the two stores, so Undo takes back the colour alone and the
    // photo of the first store returns.
    EXPECT_FALSE(ownScalar("select FULLBIN2 from ARKUSZEBIN where ARKUSZID = 11").isNull());
    (void)before;
}

TEST_F(BackgroundFixture, APouchWindowTakesThePhotoOfItsHalf)
{
    goToSheet(10);
    {
        db::Query q(album->IBTransactionAlbum());
        q.setSql("update ARKUSZE set PARAMS = 'SZYK=LR' || ascii_char(13) || ascii_char(10) || 'Typ1=OPouchFOTO' || "
                 "ascii_char(13) || ascii_char(10) || 'Typ2=OPouchFOTO' where ID = 10");
        q.exec();
        // The update ran as plain SQL, so the current row must be read again before the operation
        // looks at the Typ keys.
        album->sqlArkusze().refresh();
    }
    BackgroundOperations ops(ctx);
    ops.ApplyBackgroundFile(writeFile("w.jpg", jpegOf(40, 40, Qt::red)), 1);
    // The window stays a window: the photo's path and picture are stored for half 1, and the other
    // window remains empty.
    EXPECT_EQ(sheetParams(10).value("Plik1"), files + "w.jpg");
    EXPECT_FALSE(ownScalar("select FULLBIN1 from ARKUSZEBIN where ARKUSZID = 10").isNull());
    EXPECT_TRUE(ownScalar("select FULLBIN2 from ARKUSZEBIN where ARKUSZID = 10").isNull());

    ops.ApplyBackgroundFile(writeFile("bad.jpg", "no"), 2);
    EXPECT_TRUE(logText().contains("[U1.ATO.1957]"));
    // A picture that fails to load must not leave its path behind in the sheet's parameters.
    EXPECT_FALSE(sheetParams(10).contains("Plik2"));
}
