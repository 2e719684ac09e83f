/*
 * Checks the window's operations on whole sheets: inserting, deleting, reordering, backgrounds,
 * thumbnails and layouts. They are called directly on the window, while undo goes through its
 * action and so must be enabled as well. Backgrounds, thumbnails and layouts go to the album's
 * current sheet, which is 11 after SetUp, so a test moves with goToSheet() before using another.
 * The starting order is cover 10 at KOLEJ 0, then 11 at 1 and 12 at 2, and the results are read
 * back from the album's transaction.
 */
#include "document/params_text.h"
#include "platform/core/folders.h"
#include "platform/imaging/texture.h"
#include "render/bgcolor_file.h"
#include "render/sheet_services.h"
#include "tests/app/operations_fixture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

using namespace zv;
using test::OperationsTest;

namespace {
// Gives the pixel in the middle of a 512 x 512 texture. A blob that is null or does not decode
// gives 0, transparent black, so a missing texture fails the colour comparison instead of reading
// from a null image.
QRgb textureCentre(const QVariant &blob)
{
    const QImage t = imaging::textureFromBytes(blob.toByteArray());
    return t.isNull() ? 0 : test::pixelAt(t, 256, 256);
}
} // namespace

TEST_F(OperationsTest, InsertedSheetGetsTheDefaultBackgroundRenderedAndIsCurrent)
{
    // Position 2 of an album with a cover: right after it, with KOLEJ 1.
    window->InsertSheet(2);
    ASSERT_EQ(scalar("select count(*) from ARKUSZE").toInt(), 4);
    // The inserted sheet becomes the current one, which is how its generated ID is found.
    const int id = album().currentSheetId();
    EXPECT_NE(id, 11);
    EXPECT_EQ(scalar("select KOLEJ from ARKUSZE where ID = :id", {{"id", id}}).toInt(), 1);
    // The sheets behind the new one each move up by one: 11 from 1 to 2, 12 from 2 to 3.
    EXPECT_EQ(scalar("select KOLEJ from ARKUSZE where ID = 11").toInt(), 2);
    EXPECT_EQ(scalar("select KOLEJ from ARKUSZE where ID = 12").toInt(), 3);
    EXPECT_EQ(scalar("select UKLAD from ARKUSZE where ID = :id", {{"id", id}}).toString().trimmed(), "LR");
    const doc::ParamsText params(scalar("select PARAMS from ARKUSZE where ID = :id", {{"id", id}}).toString());
    EXPECT_EQ(params.value("Typ1"), "KOLOR");
    // Both half textures were rendered by the background service in the album's default colour.
    EXPECT_TRUE(test::near(textureCentre(scalar("select TEXTURA1 from ARKUSZEBIN where ARKUSZID = :id", {{"id", id}})),
                           0xFFFFFFFF));
    EXPECT_TRUE(test::near(textureCentre(scalar("select TEXTURA2 from ARKUSZEBIN where ARKUSZID = :id", {{"id", id}})),
                           0xFFFFFFFF));
    // An insert leaves no pending change, unlike a background file, which sets Modified.
    EXPECT_FALSE(album().Modified);
    // The object dataset has to follow the current sheet: empty on the new one, and back to two
    // records when 11 is shown again after the delete.
    EXPECT_EQ(album().sqlObiekty().recordCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Deleting the current sheet shows the one after it and renumbers the rest.
    window->DeleteSheet(id);
    EXPECT_EQ(scalar("select count(*) from ARKUSZE").toInt(), 3);
    EXPECT_EQ(scalar("select count(*) from ARKUSZEBIN where ARKUSZID = :id", {{"id", id}}).toInt(), 0);
    EXPECT_EQ(album().currentSheetId(), 11);
    EXPECT_EQ(scalar("select KOLEJ from ARKUSZE where ID = 11").toInt(), 1);
    EXPECT_EQ(album().sqlObiekty().recordCount(), 2);
}

TEST_F(OperationsTest, DeletingASheetTakesItsObjectsAndTheirImageRows)
{
    // Sheet 11 is deleted while 12 is current, so 12 must stay current even though its KOLEJ drops
    // from 2 to 1.
    goToSheet(12);
    window->DeleteSheet(11);
    EXPECT_EQ(scalar("select count(*) from OBIEKTY where ID in (200, 201)").toInt(), 0);
    EXPECT_EQ(imageRowCount(200), 0);
    EXPECT_EQ(imageRowCount(201), 0);
    EXPECT_EQ(album().currentSheetId(), 12);
    EXPECT_EQ(scalar("select KOLEJ from ARKUSZE where ID = 12").toInt(), 1);
    // Both photos of the album were on sheet 11, so no used file remains.
    EXPECT_TRUE(window->ListUsedPhotoFiles().isEmpty());
}

TEST_F(OperationsTest, ReorderIsTakenBackByUndo)
{
    // The position in the list becomes KOLEJ: 10 keeps 0, 12 gets 1 and 11 gets 2.
    window->ReorderSheets({10, 12, 11}, 3);
    EXPECT_EQ(scalar("select KOLEJ from ARKUSZE where ID = 12").toInt(), 1);
    EXPECT_EQ(scalar("select KOLEJ from ARKUSZE where ID = 11").toInt(), 2);
    EXPECT_TRUE(album().SheetOrderChanged);
    ASSERT_TRUE(run("aUndo"));
    EXPECT_EQ(scalar("select KOLEJ from ARKUSZE where ID = 11").toInt(), 1);
    EXPECT_EQ(scalar("select KOLEJ from ARKUSZE where ID = 12").toInt(), 2);
}

TEST_F(OperationsTest, ColourFileOnTheRightPageThroughTheWindow)
{
    const QString file = files + "blue.bgcolor";
    render::WriteBgColorFile(file, {QStringLiteral("0000FF"), std::nullopt, QStringLiteral("0")});
    window->ApplyBackgroundFile(file, 2);
    const doc::ParamsText params(scalar("select PARAMS from ARKUSZE where ID = 11").toString());
    // The sheet was built with SZYK=CC; a colour on the right page alone turns it into LR, and the
    // undo below has to restore CC.
    EXPECT_EQ(params.value("SZYK"), "LR");
    EXPECT_EQ(params.value("KolorA2"), "0000FF");
    // The parameter holds RRGGBB, while QRgb has alpha in front, so 0000FF is compared as opaque
    // 0xFF0000FF.
    EXPECT_TRUE(test::near(textureCentre(scalar("select TEXTURA2 from ARKUSZEBIN where ARKUSZID = 11")), 0xFF0000FF));
    EXPECT_TRUE(album().Modified);
    ASSERT_TRUE(run("aUndo"));
    EXPECT_EQ(doc::ParamsText(scalar("select PARAMS from ARKUSZE where ID = 11").toString()).value("SZYK"), "CC");
}

TEST_F(OperationsTest, RenderedThumbnailOfTheCurrentSheetIsStored)
{
    window->RenderSheetThumbnail();
    QByteArray bmp = scalar("select MINIATURA from ARKUSZE where ID = 11").toByteArray();
    // QBuffer works on the caller's array without owning it, so bmp has to outlive the reader.
    QBuffer buffer(&bmp);
    const QImage thumbnail = QImageReader(&buffer, "bmp").read();
    ASSERT_EQ(thumbnail.size(), QSize(200, 200));
    // The white sheet with the green photo 200 (100, 100, 300 x 200 of 2362 x 787) on it.
    EXPECT_TRUE(test::near(thumbnail.pixel(190, 190), 0xFFFFFFFF));
    // The sheet is stretched to the square, with x scaled by 200/2362 and y by 200/787. The photo
    // therefore covers about x 8 to 34 and y 25 to 76, and (20, 50) lies near its middle.
    EXPECT_TRUE(test::near(thumbnail.pixel(20, 50), 0xFF00FF00, 12));
}

TEST_F(OperationsTest, LayoutFileFillsTheSheetThroughThePageLayoutsAndUndoTakesItBack)
{
    // Sheet 12 starts without objects, so the counts below are the layout's own.
    goToSheet(12);
    const QString layout = dataDir + "Layouts/Pages/Photos1Text.ID72.layout";
    ASSERT_TRUE(QFileInfo::exists(layout));
    window->ApplyLayoutFile(layout);
    EXPECT_EQ(scalar("select count(*) from OBIEKTY where ARKUSZ_ID = 12 and TYP = 'FOTKA'").toInt(), 1);
    EXPECT_EQ(scalar("select count(*) from OBIEKTY where ARKUSZ_ID = 12 and TYP = 'TEKST'").toInt(), 1);
    // Every new object has its texture, rendered by the window's renderers.
    EXPECT_EQ(scalar("select count(*) from OBIEKTYBIN b join OBIEKTY o on o.ID = b.OBIEKTID "
                     "where o.ARKUSZ_ID = 12 and b.TEXTURA is not null")
                  .toInt(),
              2);
    EXPECT_TRUE(album().Modified);
    // The photo and the text came with one layout, so one undo has to remove both.
    ASSERT_TRUE(run("aUndo"));
    EXPECT_EQ(objectCount(12), 0);
}

// The temporary folder taken away under the running program (another program's exit, a cleaner):
// a layout's colour background still reaches the sheet. Where the folder cannot be made again,
// the layout is taken back whole and the user is told.
TEST_F(OperationsTest, ALayoutsColourSurvivesALostTemporaryFolderOrTheLayoutIsTakenBackAndShown)
{
    const QString layout = dataDir + "Layouts/Pages/Photos2Cream.ID72.layout";
    ASSERT_TRUE(QFileInfo::exists(layout));
    const QString temp = window->folders().TempDir;
    // Makes sure that the folder removed next really contains this run's TempDir; otherwise the
    // loss would not be tested.
    ASSERT_TRUE(temp.startsWith(privateBaseDir() + "Qelvox_zr8/"));
    ASSERT_TRUE(removeTree(privateBaseDir() + "Qelvox_zr8")); // with every run's folder
    goToSheet(12);
    window->ApplyLayoutFile(layout);
    // The folder is made again silently, so the user sees no message.
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(doc::ParamsText(scalar("select PARAMS from ARKUSZE where ID = 12").toString()).value("KolorA1"), "F5F0E6");
    EXPECT_EQ(scalar("select count(*) from OBIEKTY where ARKUSZ_ID = 12 and TYP = 'FOTKA'").toInt(), 2);
    // The colour file that passes through TempDir must not be left there.
    EXPECT_FALSE(QFileInfo::exists(temp + "PageLayout.bgcolor"));

    goToSheet(11);
    const QString params = scalar("select PARAMS from ARKUSZE where ID = 11").toString();
    ASSERT_TRUE(test::blockFolder(temp));
    dialogs.clear();
    window->ApplyLayoutFile(layout);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].caption, "U1.ALF.2550");
    // chopped(1) drops the closing slash of TempDir, so the message may name the folder with or
    // without it.
    EXPECT_TRUE(dialogs[0].text.contains(temp.chopped(1))) << qPrintable(dialogs[0].text);
    // Its photos were placed before its background failed: they are gone again.
    EXPECT_EQ(scalar("select PARAMS from ARKUSZE where ID = 11").toString(), params);
    // This count shows that the original objects survived; the next one, that none of the layout's
    // photos stayed beside them.
    EXPECT_EQ(scalar("select count(*) from OBIEKTY where ARKUSZ_ID = 11 and ID in (200, 201)").toInt(), 2);
    EXPECT_EQ(objectCount(11), 2);
    EXPECT_EQ(album().sqlObiekty().recordCount(), 2);
    EXPECT_FALSE(album().Modified);
}
