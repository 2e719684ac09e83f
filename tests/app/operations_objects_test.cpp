/*
 * Runs the main window's object commands on sheet 11 and checks the outcome in the album's own
 * transaction. Each test starts from the fixture's fresh album, where objects 200 and 201 hold
 * KOLEJ 1 and 2. A command that works on an object needs select() first, which also focuses the
 * work panel and refreshes the actions. Since run() refuses a disabled action, a passed run() also
 * confirms the enabling rules. The file chooser's reply is set in openFileAnswer beforehand, and
 * the dialogs shown are read back from dialogs.
 */
#include "document/params_text.h"
#include "platform/imaging/texture.h"
#include "tests/app/operations_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>

using namespace zv;
using test::OperationsTest;

// The whole add must be one undo step: a single aUndo removes the OBIEKTY row and its OBIEKTYBIN
// row, clears Modified and leaves nothing more to undo.
TEST_F(OperationsTest, AddPhotoStoresTheChosenFileAndUndoTakesItBack)
{
    const QString photo = writeJpeg("holiday.jpg", 600, 400, 0xFF3060C0);
    openFileAnswer = photo;
    ASSERT_EQ(objectCount(11), 2);

    ASSERT_TRUE(run("aAddPhoto"));

    // SetUp empties dialogs at its end, so the one entry is the file chooser and no message came
    // with it.
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].kind, ws::DialogService::Request::Kind::OpenFile);
    EXPECT_TRUE(dialogs[0].filters.value(0).contains("*.jpg"));
    ASSERT_EQ(objectCount(11), 3);
    // Kept for the check after the undo: by then the row is gone and newObjectId() would give 0.
    const int id = newObjectId();
    EXPECT_EQ(scalar("select TYP from OBIEKTY where ID = :id", {{"id", id}}).toString(), "FOTKA");
    EXPECT_EQ(scalar("select PLIK from OBIEKTY where ID = :id", {{"id", id}}).toString(), photo);
    // A new object goes to the end of the order: 200 has 1, 201 has 2, so this one gets 3.
    EXPECT_EQ(scalar("select KOLEJ from OBIEKTY where ID = :id", {{"id", id}}).toInt(), 3);
    // The new photo takes its frame from the sheet geometry, with the picture's size and a crop.
    EXPECT_GT(scalar("select SZER from OBIEKTY where ID = :id", {{"id", id}}).toInt(), 0);
    const doc::ParamsText params(scalar("select PARAMS from OBIEKTY where ID = :id", {{"id", id}}).toString());
    EXPECT_EQ(params.value("FotoSzer"), "600");
    EXPECT_FALSE(params.value("Kadr").isEmpty());
    EXPECT_FALSE(scalar("select FULLBIN from OBIEKTYBIN where OBIEKTID = :id", {{"id", id}}).isNull());
    EXPECT_FALSE(scalar("select VIEWBIN from OBIEKTYBIN where OBIEKTID = :id", {{"id", id}}).isNull());
    // The texture was rendered from the picture by the program's photo renderer.
    const QImage texture =
        imaging::textureFromBytes(scalar("select TEXTURA from OBIEKTYBIN where OBIEKTID = :id", {{"id", id}}).toByteArray());
    ASSERT_EQ(texture.size(), QSize(512, 512));
    // The tolerance of 8 allows for JPEG compression, which does not keep colours exactly.
    EXPECT_TRUE(test::near(test::pixelAt(texture, 256, 256), 0xFF3060C0, 8));
    EXPECT_TRUE(album().Modified);
    EXPECT_EQ(window->settings().LastImageDir, QFileInfo(photo).absolutePath() + u'/');
    // Qt stacks override cursors, so one left behind by the operation would stay over the whole
    // application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    ASSERT_TRUE(run("aUndo"));
    EXPECT_EQ(objectCount(11), 2);
    // objectCount() reads only OBIEKTY; an image row left without its object shows up only here.
    EXPECT_EQ(imageRowCount(id), 0);
    EXPECT_FALSE(album().Modified);
    // The sheet was reloaded: still sheet 11, with its two objects.
    EXPECT_EQ(album().currentSheetId(), 11);
    EXPECT_EQ(album().sqlObiekty().recordCount(), 2);
    EXPECT_FALSE(window->actionEnabled("aUndo"));
}

TEST_F(OperationsTest, AddPhotoCancelledOrUnreadableChangesNothing)
{
    // An empty answer stands for a cancelled chooser. run() still returns true, because it reports
    // only that the action was enabled and triggered.
    openFileAnswer.clear();
    ASSERT_TRUE(run("aAddPhoto"));
    EXPECT_EQ(objectCount(11), 2);

    // The file exists and has the right extension, so the failure comes from decoding its content
    // and not from finding it.
    QFile broken(files + "broken.jpg");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // QFile buffers its writes; closing puts the bytes on disk before the action reads them.
    broken.close();
    openFileAnswer = broken.fileName();
    ASSERT_TRUE(run("aAddPhoto"));
    EXPECT_EQ(objectCount(11), 2);
    EXPECT_FALSE(album().Modified);
    EXPECT_TRUE(test::readFile(dataDir + "Zorvintelle.log").contains("[U1.DOFK.2048]"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(OperationsTest, AddTextStoresATextWithItsTexture)
{
    ASSERT_TRUE(run("aAddText"));
    ASSERT_EQ(objectCount(11), 3);
    const int id = newObjectId();
    EXPECT_EQ(scalar("select TYP from OBIEKTY where ID = :id", {{"id", id}}).toString(), "TEKST");
    EXPECT_FALSE(scalar("select TEXTURA from OBIEKTYBIN where OBIEKTID = :id", {{"id", id}}).isNull());
    // The text commits before it is added: one Undo takes back only the text.
    ASSERT_TRUE(run("aUndo"));
    EXPECT_EQ(objectCount(11), 2);
}

TEST_F(OperationsTest, DeleteObjectRemovesTheSelectedObjectAndUndoBringsItBack)
{
    select(201);
    ASSERT_TRUE(run("aDeleteObject"));
    EXPECT_EQ(objectCount(11), 1);
    EXPECT_EQ(scalar("select count(*) from OBIEKTY where ID = 201").toInt(), 0);
    EXPECT_TRUE(album().Modified);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    ASSERT_TRUE(run("aUndo"));
    EXPECT_EQ(objectCount(11), 2);
    // The undo must give the object its old place in the order too, not just bring the row back.
    EXPECT_EQ(scalar("select KOLEJ from OBIEKTY where ID = 201").toInt(), 2);
}

// The same action removes one layer per run, depending on what the object still has: first Ramka,
// Cien and the shadow texture, then the photo file with its picture data, and at last the object
// itself.
TEST_F(OperationsTest, DeleteKeyTakesTheDecorationsThenThePhotoThenTheObject)
{
    select(200);
    ASSERT_TRUE(run("aDeleteMaskFrameObject"));
    doc::ParamsText params(scalar("select PARAMS from OBIEKTY where ID = 200").toString());
    EXPECT_TRUE(params.value("Ramka").isEmpty());
    EXPECT_TRUE(params.value("Cien").isEmpty());
    EXPECT_EQ(scalar("select PLIK from OBIEKTY where ID = 200").toString(), "/photos/a.jpg");
    EXPECT_TRUE(scalar("select TEXCIEN from OBIEKTYBIN where OBIEKTID = 200").isNull());

    select(200);
    ASSERT_TRUE(run("aDeleteMaskFrameObject"));
    EXPECT_TRUE(scalar("select PLIK from OBIEKTY where ID = 200").isNull());
    EXPECT_TRUE(scalar("select FULLBIN from OBIEKTYBIN where OBIEKTID = 200").isNull());

    // This also checks that the emptied object is still there, as select() asserts that the canvas
    // has 200 selected.
    select(200);
    ASSERT_TRUE(run("aDeleteMaskFrameObject"));
    EXPECT_EQ(scalar("select count(*) from OBIEKTY where ID = 200").toInt(), 0);
    // The photo that was second is first now.
    EXPECT_EQ(scalar("select KOLEJ from OBIEKTY where ID = 201").toInt(), 1);
}

// KOLEJ must stay a sequence without gaps or duplicates: when 200 goes from 1 to 2, 201 has to
// move down to 1, and back again.
TEST_F(OperationsTest, RaiseAndLowerMoveTheSelectedObjectInTheOrder)
{
    select(200);
    ASSERT_TRUE(run("aRaiseToTop"));
    EXPECT_EQ(scalar("select KOLEJ from OBIEKTY where ID = 200").toInt(), 2);
    EXPECT_EQ(scalar("select KOLEJ from OBIEKTY where ID = 201").toInt(), 1);

    select(200);
    ASSERT_TRUE(run("aLowerToBottom"));
    EXPECT_EQ(scalar("select KOLEJ from OBIEKTY where ID = 200").toInt(), 1);
    EXPECT_EQ(scalar("select KOLEJ from OBIEKTY where ID = 201").toInt(), 2);
}

TEST_F(OperationsTest, CopyThenPasteOnAnotherSheetAndCutThenUndo)
{
    select(201);
    ASSERT_TRUE(run("aCopy"));
    // A copy has two parts, the marked text on the clipboard and the data files in TempDir, so
    // both are checked.
    EXPECT_TRUE(clipboard.value.contains("Schowek=ZorvintelleObject"));
    const QString temp = window->folders().TempDir;
    EXPECT_TRUE(QFileInfo::exists(temp + doc::kClipboardParamsFile));
    EXPECT_TRUE(QFileInfo::exists(temp + doc::kClipboardTexturaFile));

    goToSheet(12);
    QApplication::setActiveWindow(window.get());
    // Sheet 12 has no object to pass to select(), so its focus and refresh steps are done by hand.
    // Without UpdateActions, run() would see the enabled state from before the copy and the change
    // of sheet.
    window->workPanel()->setFocus();
    window->UpdateActions();
    ASSERT_TRUE(run("aPaste"));
    ASSERT_EQ(objectCount(12), 1);
    EXPECT_EQ(scalar("select PLIK from OBIEKTY where ARKUSZ_ID = 12").toString(), "/photos/b.jpg");

    goToSheet(11);
    select(201);
    ASSERT_TRUE(run("aCut"));
    EXPECT_EQ(objectCount(11), 1);
    ASSERT_TRUE(run("aUndo"));
    EXPECT_EQ(objectCount(11), 2);
}

// A copy whose files cannot be written is shown, leaves the clipboard as it was (nothing to paste)
// and a cut keeps its object.
TEST_F(OperationsTest, ACopyThatCannotBeWrittenIsShownAndACutKeepsItsObject)
{
    ASSERT_TRUE(test::blockFolder(window->folders().TempDir));
    // Text that is not an object serves twice: an overwritten clipboard would be noticed, and
    // aPaste has to stay disabled with it.
    clipboard.value = "some text";
    for (const char *action : {"aCopy", "aCut"}) {
        SCOPED_TRACE(action);
        // Emptied in each round, so that the count of one below covers this action's message
        // alone.
        dialogs.clear();
        select(201);
        // The action is enabled and does run; the failure comes only while it writes, so it shows
        // in the dialog and not in the result of run().
        ASSERT_TRUE(run(action));
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_EQ(dialogs[0].caption, "U1.CO.2470");
        EXPECT_EQ(clipboard.value, "some text");
        EXPECT_EQ(objectCount(11), 2);
        EXPECT_FALSE(window->actionEnabled("aPaste"));
    }
}

TEST_F(OperationsTest, WithoutAnObjectOnTheClipboardPasteStaysDisabled)
{
    select(201);
    clipboard.value = "some text";
    // select() refreshed the actions before the clipboard text changed, so they need another
    // refresh.
    window->UpdateActions();
    EXPECT_FALSE(window->actionEnabled("aPaste"));
    EXPECT_FALSE(run("aPaste"));
    EXPECT_EQ(objectCount(11), 2);
}

TEST_F(OperationsTest, TheNewPhotoOptionDecidesTheFrameOfTheNextPhoto)
{
    const QString photo = writeJpeg("wide.jpg", 400, 200, 0xFF808080);
    // Adds the photo without the file chooser, reads its crop and deletes it again, so that both
    // calls start from the same two objects.
    const auto addedCrop = [&] {
        window->AddImageObject(0, 0, QStringLiteral("FOTKA"), photo);
        const int id = scalar("select max(ID) from OBIEKTY where ARKUSZ_ID = 11 and ID not in (200, 201)").toInt();
        const QString kadr = doc::ParamsText(scalar("select PARAMS from OBIEKTY where ID = :id", {{"id", id}}).toString())
                                 .value("Kadr");
        window->DeleteObject(id);
        return kadr;
    };
    window->OptionChanged("NewPhoto", "DefFrame34", "0");
    EXPECT_EQ(addedCrop(), "0;0;400;200");
    // A centred 4:3 crop of the wide picture.
    window->OptionChanged("NewPhoto", "DefFrame34", "1");
    // At the full height of 200 a 4:3 crop is about 266.7 wide, which leaves about 66.7 on either
    // side of the 400; in stored whole numbers that is 67 and 265.
    EXPECT_EQ(addedCrop(), "67;0;265;200");
}
