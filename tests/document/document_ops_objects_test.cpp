/*
 * Runs the operations on the objects of an album sheet against a test album with a recording view,
 * then checks rows, flags and view calls. Many tests take the same path: read a record or write a
 * file, call an operation, query the result through the album, then undo and compare a whole dump
 * with the one taken in SetUp. A set Modified flag means there is a change to undo. Operations
 * that commit when done leave it clear, and their results are looked up in the album file instead.
 * The tests without the fixture check crops, pixels and orientation keys with no database.
 */
#include "document/object_operations.h"
#include "tests/document/document_ops_fixture.h"

#include <QDir>

using namespace zv;
using namespace zv::doc;
using namespace zv::test;

namespace {

// Puts each test on sheet 11, which holds objects 200 to 203. Objects added by the operations get
// ids below 200, and the queries use that to tell them from the ones already there.
struct ObjectOpsFixture : OpsFixture {
    void SetUp() override
    {
        OpsFixture::SetUp();
        goToSheet(11);
        // Taken before any operation runs, so a later dump equal to this one proves that nothing
        // of the change remains.
        before = committedDump();
        files = newTempFolder("files");
    }
    // Writes a one-colour picture and returns its path. Folder and name are joined as they are, so
    // files has to end with a separator. The format argument decides the encoding, not the suffix,
    // so a .png name needs "PNG" passed with it.
    QString writePicture(const QString &name, int w, int h, const char *format = "JPG")
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString p = files + name;
        image.save(p, format);
        return p;
    }
    // Counts through the album's own transaction, so changes that are not committed yet are
    // included.
    int objectCount(int sheet)
    {
        return ownScalar("select count(*) from OBIEKTY where ARKUSZ_ID = :s", {{"s", sheet}}).toInt();
    }
    QString before;
    QString files;
};

} // namespace

// Adding a picture does not commit what is pending, so both additions belong to one change and a
// single undo removes the two of them.
TEST_F(ObjectOpsFixture, TwoAddedPhotosAreTakenBackByOneUndo)
{
    ObjectOperations ops(ctx);
    const QString photo = writePicture("p.jpg", 400, 300);
    ops.AddImageObject(30, 30, "FOTKA", photo);
    // With 0.3 page units to a pixel, 60 becomes 60 / 0.3 = 200, the largest POZX expected below.
    // The sheet had four objects, so this one is the sixth and gets KOLEJ 6.
    ops.AddImageObject(60, 60, "FOTKA", photo);

    EXPECT_EQ(objectCount(11), 6);
    EXPECT_TRUE(album->Modified);
    EXPECT_TRUE(album->ObjectBinStale);
    EXPECT_EQ(view.calls.count("add 1"), 2);
    // Position from page units; z-order on top.
    EXPECT_EQ(ownScalar("select max(POZX) from OBIEKTY where ARKUSZ_ID = 11").toInt(), 200);
    EXPECT_EQ(ownScalar("select max(KOLEJ) from OBIEKTY where ARKUSZ_ID = 11").toInt(), 6);
    // Both new rows match, so "first 1" keeps the result to one value. FF D8 are the bytes a JPEG
    // file starts with.
    EXPECT_TRUE(ownScalar("select first 1 FULLBIN from OBIEKTYBIN where OBIEKTID < 200").toByteArray().startsWith("\xFF\xD8"));
    EXPECT_EQ(afterUndo(), before);
}

// Unlike a FOTKA, which is kept as JPEG, a KLIPART is PNG in both the full and the view picture.
// PNG can hold transparency, JPEG cannot.
TEST_F(ObjectOpsFixture, AddedClipartIsStoredAsPng)
{
    ObjectOperations ops(ctx);
    ops.AddImageObject(0, 0, "KLIPART", writePicture("c.png", 64, 32, "PNG"));
    EXPECT_TRUE(ownScalar("select FULLBIN from OBIEKTYBIN where OBIEKTID < 200").toByteArray().startsWith("\x89PNG"));
    EXPECT_TRUE(ownScalar("select VIEWBIN from OBIEKTYBIN where OBIEKTID < 200").toByteArray().startsWith("\x89PNG"));
}

// Adding and replacing share the rule: a file that cannot be decoded is reported to the log and to
// the view, and the operation ends before any row is touched.
TEST_F(ObjectOpsFixture, APictureThatDoesNotLoadIsLoggedAndChangesNothing)
{
    ObjectOperations ops(ctx);
    const QString bad = files + "bad.jpg";
    QFile f(bad);
    f.open(QIODevice::WriteOnly);
    f.write("not a picture");
    f.close();
    ops.AddImageObject(0, 0, "FOTKA", bad);
    EXPECT_FALSE(album->Modified);
    EXPECT_TRUE(logText().contains("[U1.DOFK.2048]"));
    EXPECT_TRUE(logText().contains("Error File: " + bad));
    EXPECT_EQ(view.calls.count("notRead " + bad), 1); // the user is told, not only the log
    TObj obj = objectRecord(200);
    ops.ReplacePhoto(obj, bad);
    EXPECT_TRUE(logText().contains("[U1.WF.2124]"));
    // The count covers the whole test: one report from the failed add, a second from the failed
    // replace.
    EXPECT_EQ(view.calls.count("notRead " + bad), 2);
    EXPECT_EQ(committedDump(), before);
}

TEST_F(ObjectOpsFixture, AddingATextCommitsFirstSoUndoTakesBackOnlyTheText)
{
    ObjectOperations ops(ctx);
    // Left pending on purpose. AddContentObject has to commit it, or the undo below would take
    // back the photo together with the text.
    ops.AddImageObject(0, 0, "FOTKA", writePicture("p.jpg", 400, 300));
    ops.AddContentObject(0, 0, "TEKST", QString());
    EXPECT_EQ(objectCount(11), 6);
    EXPECT_EQ(ownScalar("select TRESC from OBIEKTYBIN where OBIEKTID in (select ID from OBIEKTY where TYP = 'TEKST' and ID < 200)").toString(), "Hello\r\n");
    EXPECT_TRUE(ownScalar("select PLIK from OBIEKTY where TYP = 'TEKST' and ID < 200").isNull());
    // Removes only the text: of six objects the four old ones and the photo stay. The commit then
    // writes that state, so the file must show 5 objects and just the one TEKST the album began
    // with.
    undo();
    album->CommitAlbum();
    EXPECT_EQ(fileScalar(path, "select count(*) from OBIEKTY where ARKUSZ_ID = 11").toInt(), 5);
    EXPECT_EQ(fileScalar(path, "select count(*) from OBIEKTY where TYP = 'TEKST'").toInt(), 1);
}

TEST_F(ObjectOpsFixture, AFailedRenderAddsNoTextOrCalendar)
{
    ObjectOperations ops(ctx);
    // Makes the renderer fail before the object is added. The operation must then leave neither a
    // row nor a pending change, not an object without a picture.
    renderer.failRenders = true;
    ops.AddContentObject(0, 0, "TEKST", QString());
    EXPECT_FALSE(album->Modified);
    EXPECT_EQ(committedDump(), before);
}

// Each call takes off one layer and returns which one it was. The step is chosen from what the
// object still has, so three calls on a fully decorated photo are needed to remove it.
TEST_F(ObjectOpsFixture, DeleteKeyRemovesDecorationsThenThePhotoThenTheObject)
{
    ObjectOperations ops(ctx);
    // Tells the view that object 200 shows a shadow, which the first step must then drop from the
    // scene as well as from the row.
    view.shadows[200] = true;
    TObj obj = objectRecord(200);

    EXPECT_EQ(ops.DeleteKey(obj), ObjectOperations::DeleteStep::Decorations);
    EXPECT_TRUE(album->Modified);
    // Only the picture size and the crop survive; every decoration key is gone, while the photo
    // itself stays in place.
    EXPECT_EQ(ownScalar("select PARAMS from OBIEKTY where ID = 200").toString(),
              "FotoSzer=400\r\nFotoWys=200\r\nKadr=0;0;300;200\r\n");
    EXPECT_TRUE(ownScalar("select TEXCIEN from OBIEKTYBIN where OBIEKTID = 200").isNull());
    EXPECT_TRUE(view.calls.contains("dropShadow 200"));
    const QString decorated = before;
    EXPECT_EQ(afterUndo(), decorated);

    // The undo restored the row but not obj, which the first step had changed in memory. Without a
    // fresh read the next call would find no decorations and go straight to the photo.
    obj = objectRecord(200);
    ASSERT_EQ(ops.DeleteKey(obj), ObjectOperations::DeleteStep::Decorations);
    EXPECT_EQ(ops.DeleteKey(obj), ObjectOperations::DeleteStep::Photo);
    // Emptying the photo commits when done: nothing is left for Undo.
    EXPECT_FALSE(album->Modified);
    EXPECT_TRUE(fileScalar(path, "select PLIK from OBIEKTY where ID = 200").isNull());
    EXPECT_TRUE(fileScalar(path, "select FULLBIN from OBIEKTYBIN where OBIEKTID = 200").isNull());
    EXPECT_EQ(fileScalar(path, "select KRYCIE from OBIEKTY where ID = 200").toInt(), 100);
    EXPECT_TRUE(fileScalar(path, "select PARAMS from OBIEKTY where ID = 200").isNull());
    // The committed empty frame is the new point that undo returns to, so the deletion below is
    // compared with this dump and no longer with before.
    const QString emptied = dumpAlbumFile(path);

    // Works on the same obj as the two calls before, so each step must keep the record in line
    // with the row it changed.
    EXPECT_EQ(ops.DeleteKey(obj), ObjectOperations::DeleteStep::Object);
    EXPECT_TRUE(album->Modified);
    EXPECT_EQ(objectCount(11), 3);
    // The others are renumbered 1..3 in their order.
    EXPECT_EQ(ownScalar("select KOLEJ from OBIEKTY where ID = 201").toInt(), 1);
    EXPECT_EQ(ownScalar("select KOLEJ from OBIEKTY where ID = 203").toInt(), 3);
    EXPECT_TRUE(view.calls.contains("remove 200"));
    EXPECT_EQ(afterUndo(), emptied);
}

TEST_F(ObjectOpsFixture, DeleteKeyOnAnEmptyPhotoDeletesIt)
{
    ObjectOperations ops(ctx);
    TObj obj = objectRecord(203);
    // False means there was no photo to clear. DeleteKey then goes on to the object itself, so a
    // single key press is enough for an empty frame.
    EXPECT_FALSE(ops.ClearPhoto(obj));
    EXPECT_EQ(ops.DeleteKey(obj), ObjectOperations::DeleteStep::Object);
    // The image row has to go with its object; otherwise it would stay behind with no owner.
    EXPECT_EQ(ownScalar("select count(*) from OBIEKTYBIN where OBIEKTID = 203").toInt(), 0);
}

TEST_F(ObjectOpsFixture, TurningLeftThenRightGivesBackBoxCropAndPicture)
{
    ObjectOperations ops(ctx);
    TObj obj = objectRecord(200);
    const QImage picture = imaging::decodeImage(fileScalar(path, "select FULLBIN from OBIEKTYBIN where OBIEKTID = 200").toByteArray());

    ops.RotateFlipObject(obj, "LEWO");
    // The box turns about its centre: 300 x 200 at (100, 100) has its centre at (250, 200), and
    // 200 x 300 around the same point starts at (150, 50).
    EXPECT_EQ(QRect(obj.POZX, obj.POZY, obj.SZER, obj.WYS), QRect(150, 50, 200, 300));
    EXPECT_EQ(obj.PARAMS.value("FotoSzer"), "200");
    // The crop 0;0;300;200 of a 400 x 200 picture turns left with it. The new x is the old y, 0,
    // and the new y is 400 - 0 - 300 = 100, with width and height exchanged.
    EXPECT_EQ(obj.PARAMS.value("Kadr"), "0;100;200;300");
    // Committed when done.
    EXPECT_FALSE(album->Modified);
    EXPECT_EQ(fileScalar(path, "select SZER from OBIEKTY where ID = 200").toInt(), 200);
    const QImage turned = imaging::decodeImage(fileScalar(path, "select FULLBIN from OBIEKTYBIN where OBIEKTID = 200").toByteArray());
    EXPECT_EQ(turned.size(), QSize(200, 400));

    // Uses the record left by the first turn. Here the crop's x becomes 400 - 100 - 300 = 0 and
    // its y the old x, 0, which is the crop the test began with.
    ops.RotateFlipObject(obj, "PRAWO");
    EXPECT_EQ(QRect(obj.POZX, obj.POZY, obj.SZER, obj.WYS), QRect(100, 100, 300, 200));
    EXPECT_EQ(obj.PARAMS.value("Kadr"), "0;0;300;200");
    const QImage back = imaging::decodeImage(fileScalar(path, "select FULLBIN from OBIEKTYBIN where OBIEKTID = 200").toByteArray());
    ASSERT_EQ(back.size(), picture.size());
    // The dark mark of the top-left corner is back there (JPEG: close, not exact).
    EXPECT_LT(qGray(back.pixel(2, 0)), 80);
    // The far end of the top row must be light. Without this check a wholly dark picture would
    // pass too.
    EXPECT_GT(qGray(back.pixel(390, 0)), 80);
}

// The key keeps the sum of all turns, not a list of them. It has one fixed form: at most one
// mirror, POZIOM, written first, then the quarter turns.
TEST_F(ObjectOpsFixture, TurnsAreRecordedSoTheFileCanBeTurnedTheSameWay)
{
    ObjectOperations ops(ctx);
    TObj obj = objectRecord(200);
    ops.RotateFlipObject(obj, "LEWO");
    ops.RotateFlipObject(obj, "POZIOM");
    const auto stored = [&] {
        return ParamsText(fileScalar(path, "select PARAMS from OBIEKTY where ID = 200").toString()).value(kOrientationKey);
    };
    // Turning left and then mirroring gives the same picture as mirroring first and then turning
    // right, so the two steps are stored in that order.
    EXPECT_EQ(stored(), "POZIOM;PRAWO");
    ops.RotateFlipObject(obj, "POZIOM");
    ops.RotateFlipObject(obj, "PRAWO");
    // Back to the file's own orientation: no key is left.
    EXPECT_EQ(stored(), "");
    EXPECT_FALSE(ParamsText(fileScalar(path, "select PARAMS from OBIEKTY where ID = 200").toString()).contains(kOrientationKey));

    // Another file in the frame starts as that file is.
    ops.RotateFlipObject(obj, "PION");
    // A vertical mirror has no entry of its own in the key. It equals a horizontal mirror followed
    // by half a turn, that is two PRAWO.
    ASSERT_EQ(stored(), "POZIOM;PRAWO;PRAWO");
    ops.ReplacePhoto(obj, writePicture("new.jpg", 900, 300));
    EXPECT_FALSE(obj.PARAMS.contains(kOrientationKey));
}

// Every sequence of turns and mirrors, made again from its key, gives the same pixels as made
// step by step.
TEST(PhotoOrientation, TheKeyRedoesEverySequenceOfTurnsAndMirrors)
{
    // The sides differ and all six pixels have their own colour, so a wrong turn, a wrong mirror
    // or exchanged sides cannot pass unnoticed.
    QImage picture(3, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.setPixel(x, y, qRgb(40 * x, 100 * y, 7));
    // Expected keys in the fixed form. Three right turns are written as one LEWO, and a mirror
    // that comes after a turn reverses it when moved to the front: PRAWO, POZIOM becomes
    // POZIOM;LEWO. Opposite steps cancel out, as in LEWO, PRAWO.
    const struct {
        QStringList modes;
        QString key;
    } cases[] = {
        {{}, ""},
        {{"PRAWO"}, "PRAWO"},
        {{"LEWO"}, "LEWO"},
        {{"PRAWO", "PRAWO"}, "PRAWO;PRAWO"},
        {{"LEWO", "PRAWO"}, ""},
        {{"POZIOM"}, "POZIOM"},
        {{"PION"}, "POZIOM;PRAWO;PRAWO"},
        {{"POZIOM", "PION"}, "PRAWO;PRAWO"},
        {{"PRAWO", "POZIOM"}, "POZIOM;LEWO"},
        {{"LEWO", "PION"}, "POZIOM;LEWO"},
        {{"PION", "PRAWO", "POZIOM", "LEWO", "LEWO"}, "LEWO"},
        {{"POZIOM", "POZIOM"}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.modes.join(' ').toStdString());
        QString key;
        QImage stepwise = picture;
        // Key and pixels advance side by side, so the key built from all steps can be compared
        // with the picture that went through them one at a time.
        for (const QString &mode : c.modes) {
            key = ComposeOrientation(key, mode);
            stepwise = RotateFlipImage(stepwise, mode);
        }
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(ApplyOrientation(picture, key), stepwise);
    }
    // A damaged key: what is no mode is skipped.
    EXPECT_EQ(ApplyOrientation(picture, "PRAWO;SIDEWAYS"), RotateFlipImage(picture, "PRAWO"));
}

// FotoSzer and FotoWys must already hold the size after the turn when RotateFlipCrop is called; it
// works out the new crop from them.
TEST(RotateFlipCropTest, EachModeMapsTheCropIntoTheTurnedPicture)
{
    struct Case {
        const char *mode;
        const char *size; // of the turned picture
        const char *expected;
    };
    // Crop (10, 20, 100, 50) of a 400 x 300 picture.
    const Case cases[] = {
        {"LEWO", "300x400", "20;290;50;100"},
        {"PRAWO", "300x400", "230;10;50;100"},
        {"POZIOM", "400x300", "290;20;100;50"},
        {"PION", "400x300", "10;230;100;50"},
        {"OTHER", "400x300", "10;20;100;50"},
    };
    // For LEWO, y is the turned height less the old x and width: 400 - 10 - 100 = 290. For PRAWO,
    // x is 300 - 20 - 50 = 230. The mirrors change one coordinate and keep the size, and an
    // unknown mode leaves the crop alone.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        TObj obj;
        const QStringList wh = QString(c.size).split('x');
        obj.PARAMS.setValue("FotoSzer", wh[0]);
        obj.PARAMS.setValue("FotoWys", wh[1]);
        obj.PARAMS.setValue("Kadr", "10;20;100;50");
        RotateFlipCrop(obj, c.mode);
        EXPECT_EQ(obj.PARAMS.value("Kadr"), c.expected);
    }
}

TEST(RotateFlipImageTest, TurnsAndMirrorsAsNamed)
{
    // One red and one blue pixel in a row are enough to tell left from right. A vertical mirror
    // leaves a single row as it is, so PION still starts with red.
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    // LEWO: the right end goes to the top.
    EXPECT_EQ(RotateFlipImage(image, "LEWO").pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(RotateFlipImage(image, "PRAWO").pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(RotateFlipImage(image, "POZIOM").pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(RotateFlipImage(image, "PION").pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(RotateFlipImage(image, "LEWO").size(), QSize(1, 2));
}

TEST_F(ObjectOpsFixture, ChangingTheZOrderIsTakenBackByUndo)
{
    ObjectOperations ops(ctx);
    TObj obj = objectRecord(200);
    // Object 200 moves to the top and the other three close up to 1, 2, 3 without changing their
    // own order, so KOLEJ stays free of gaps and duplicates.
    ops.SetObjectOrder(obj, 4);
    EXPECT_TRUE(album->Modified);
    EXPECT_EQ(obj.KOLEJ, 4);
    EXPECT_TRUE(view.calls.contains("move 200 4"));
    QStringList order;
    for (int id : {200, 201, 202, 203})
        order << ownScalar("select KOLEJ from OBIEKTY where ID = :id", {{"id", id}}).toString();
    EXPECT_EQ(order.join(','), "4,1,2,3");
    EXPECT_EQ(afterUndo(), before);
}

// What an item does depends on its kind and on the file's suffix: description files are turned
// into values, others are stored as a path.
TEST_F(ObjectOpsFixture, LibraryItemsSetTheirKeysAndUndoTakesThemBack)
{
    ObjectOperations ops(ctx);
    const QString frame = files + "gold.frame";
    {
        // The inner block destroys the QFile, which closes it and flushes its data, before the
        // operation reads the file.
        QFile f(frame);
        f.open(QIODevice::WriteOnly);
        f.write("Shape=Rectangle\r\nWidth=12\r\nColorA=FF0000\r\n");
    }
    const QString capitals = files + "gold.FRAME";
    QFile::copy(frame, capitals);
    const QString shadow = files + "soft.shadow";
    {
        QFile f(shadow);
        f.open(QIODevice::WriteOnly);
        f.write("Color=11223344\r\nBlur=7\r\nX=3\r\nY=4\r\n");
    }

    TObj obj = objectRecord(202);
    ops.ApplyLibraryItem(obj, "RAMKA", frame);
    EXPECT_TRUE(obj.PARAMS.value("Ramka").startsWith("Standard:Rectangle;12;"));
    // Frame and mask exclude each other. No mask key may stand beside the new frame here, and at
    // the end no frame key beside the new mask.
    EXPECT_FALSE(obj.PARAMS.contains("Maska"));
    EXPECT_TRUE(album->Modified);
    EXPECT_EQ(afterUndo(), before);

    obj = objectRecord(202);
    ops.ApplyLibraryItem(obj, "RAMKA", capitals);
    // The suffix is compared with its case: a .FRAME file is not read as a description, so its
    // path becomes the value.
    EXPECT_EQ(obj.PARAMS.value("Ramka"), capitals);

    obj = objectRecord(202);
    obj.PARAMS.setValue("Efekt", "/effects/old.png");
    // A .shadow file given as an effect sets Cien and renders the shadow texture. The effect
    // already chosen has to stay.
    ops.ApplyLibraryItem(obj, "EFEKT", shadow);
    EXPECT_EQ(obj.PARAMS.value("Efekt"), "/effects/old.png");
    EXPECT_FALSE(obj.PARAMS.value("Cien").isEmpty());
    EXPECT_FALSE(ownScalar("select TEXCIEN from OBIEKTYBIN where OBIEKTID = 202").isNull());

    obj = objectRecord(202);
    ops.ApplyLibraryItem(obj, "MASKA", "/masks/heart.png");
    EXPECT_EQ(obj.PARAMS.value("Maska"), "/masks/heart.png");
    EXPECT_FALSE(obj.PARAMS.contains("Ramka"));
}

TEST_F(ObjectOpsFixture, FramePictureCommentBringsOrTakesAwayTheShadow)
{
    QImage withShadow(8, 8, QImage::Format_ARGB32);
    withShadow.fill(Qt::transparent);
    // The parts of the comment are separated by the byte 03, at which ReadPngComment splits them.
    // The escape ends there because S is no hex digit.
    imaging::setUserComment(withShadow, QByteArray("Name=gold\x03Shadow=NoShadow"));
    const QString brings = files + "brings.png";
    ASSERT_TRUE(withShadow.save(brings, "PNG"));
    QImage plain(8, 8, QImage::Format_ARGB32);
    plain.fill(Qt::transparent);
    const QString none = files + "none.png";
    ASSERT_TRUE(plain.save(none, "PNG"));

    EXPECT_EQ(ReadPngComment(brings), QStringList({"Name=gold", "Shadow=NoShadow"}));
    ParamsText params;
    ApplyFrameFile(params, brings);
    EXPECT_EQ(params.value("Cien"), "NoShadow");
    // A frame without a comment removes the NoShadow that an earlier frame brought, but the real
    // shadow set below must outlast the same call.
    ApplyFrameFile(params, none);
    EXPECT_FALSE(params.contains("Cien"));
    params.setValue("Cien", "000000FF;1;2;3");
    ApplyFrameFile(params, none);
    EXPECT_EQ(params.value("Cien"), "000000FF;1;2;3");
}

TEST_F(ObjectOpsFixture, UsedPhotoListNamesEachPhotoFileOnce)
{
    zv::db::Query q(album->IBTransactionAlbum());
    // A second use of a file that object 200 already has; it must not be listed twice. The next
    // row is of type XFOTKA, whose file must not be listed at all.
    q.setSql("insert into OBIEKTY (ID, ARKUSZ_ID, KOLEJ, TYP, PLIK) values (500, 13, 1, 'FOTKA', '/photos/a.jpg')");
    q.exec();
    q.setSql("insert into OBIEKTY (ID, ARKUSZ_ID, KOLEJ, TYP, PLIK) values (501, 13, 2, 'XFOTKA', '/photos/x.jpg')");
    q.exec();
    ObjectOperations ops(ctx);
    QStringList files = ops.ListUsedPhotoFiles();
    // Sorted because the list promises no order. That b.jpg from sheet 12 is in it shows that the
    // whole album is searched, not just the current sheet.
    files.sort();
    EXPECT_EQ(files, QStringList({"/photos/a.jpg", "/photos/b.jpg"}));
}

TEST_F(ObjectOpsFixture, ReplacedPhotoGetsItsPictureAndACentredCropAndUndoTakesItBack)
{
    ObjectOperations ops(ctx);
    TObj obj = objectRecord(200);
    const QString photo = writePicture("new.jpg", 900, 300);
    ops.ReplacePhoto(obj, photo);
    EXPECT_EQ(ownScalar("select PLIK from OBIEKTY where ID = 200").toString(), photo);
    // The box is 300 x 200, so 3:2. The largest such crop of 900 x 300 takes the full height and
    // 300 * 3 / 2 = 450 of the width, centred at (900 - 450) / 2 = 225.
    EXPECT_EQ(obj.PARAMS.value("Kadr"), "225;0;450;300");
    EXPECT_TRUE(album->Modified);
    EXPECT_TRUE(view.calls.contains("refreshUsedPhotoMarks"));
    EXPECT_EQ(afterUndo(), before);
}

TEST_F(ObjectOpsFixture, CalendarFileIsStoredButNotOfferedForUndo)
{
    ObjectOperations ops(ctx);
    const QString calendar = files + "year.calendar";
    {
        QFile f(calendar);
        f.open(QIODevice::WriteOnly);
        f.write("<calendar>\r\n</calendar>\r\n");
    }
    TObj obj = objectRecord(201);
    // Changes the type only in the record in memory; the operation goes by what it is handed.
    obj.TYP = "KALENDARZ";
    ops.ApplyCalendarFile(obj, calendar);
    EXPECT_FALSE(album->Modified);
    // The template names no type, yet the calendar gets Week and a date, so neither key is left
    // unset.
    EXPECT_EQ(obj.PARAMS.value("CalendarType"), "Week");
    EXPECT_FALSE(obj.PARAMS.value("Data").isEmpty());
    EXPECT_EQ(ownScalar("select PLIK from OBIEKTY where ID = 201").toString(), calendar);
}

TEST_F(ObjectOpsFixture, LayoutFileCommitsFirstAndUndoTakesItBack)
{
    ObjectOperations ops(ctx);
    const QString layout = files + "a.layout";
    {
        QFile f(layout);
        f.open(QIODevice::WriteOnly);
        f.write("[Background]\r\n");
    }
    // Plays the part of a layout that removes an object. It deletes through the album's
    // transaction, so undo can restore the row, and reopens the dataset, which would otherwise
    // still show the old rows.
    layouts.apply = [this] {
        zv::db::Query q(album->IBTransactionAlbum());
        q.setSql("delete from OBIEKTY where ID = 201");
        q.exec();
        album->sqlObiekty().close();
        album->sqlObiekty().open();
    };
    ops.ApplyLayoutFile(layout);
    EXPECT_EQ(layouts.applied, 1);
    EXPECT_TRUE(album->Modified);
    // With 201 gone, the remaining objects are renumbered without a gap, and 203 moves from fourth
    // to third place.
    EXPECT_EQ(ownScalar("select KOLEJ from OBIEKTY where ID = 203").toInt(), 3);
    EXPECT_TRUE(view.calls.contains("loadSheetIntoScene"));
    EXPECT_EQ(afterUndo(), before);
}

TEST_F(ObjectOpsFixture, AddedCalendarKeepsItsTemplateAsContent)
{
    ObjectOperations ops(ctx);
    const QString calendar = files + "month.calendar";
    {
        QFile f(calendar);
        f.open(QIODevice::WriteOnly);
        f.write("<calendar>\r\n<month/>\r\n</calendar>\r\n");
    }
    // The template text is copied into TRESC with its line breaks intact, and PLIK keeps the path.
    // The position follows the usual scale: 15 / 0.3 = 50.
    ops.AddContentObject(15, 15, "KALENDARZ", calendar);
    EXPECT_TRUE(album->Modified);
    EXPECT_EQ(ownScalar("select TRESC from OBIEKTYBIN where OBIEKTID in (select ID from OBIEKTY where TYP = 'KALENDARZ')")
                  .toString(),
              "<calendar>\r\n<month/>\r\n</calendar>\r\n");
    EXPECT_EQ(ownScalar("select PLIK from OBIEKTY where TYP = 'KALENDARZ'").toString(), calendar);
    EXPECT_EQ(ownScalar("select POZX from OBIEKTY where TYP = 'KALENDARZ'").toInt(), 50);
    EXPECT_EQ(afterUndo(), before);
}

TEST_F(ObjectOpsFixture, NewObjectsArePushedInsideThePage)
{
    ObjectOperations ops(ctx);
    sheets.geometry = {1000, 800, 40, 20, "XR"};
    TObj obj;
    // The size has to be set before the call, because the right and bottom limits depend on it.
    obj.SZER = 300;
    obj.WYS = 200;
    // On this page x may not be less than 1000 / 2 + 20 = 520. The y of 290 / 0.3 = 966 is beyond
    // the lowest place, 800 - 40 - 200 = 560, and is pulled back to it.
    ops.PlaceNewObject(0, 290, obj);
    // Right-only page: left limit at half + inner margin; bottom at height - outer margin.
    EXPECT_EQ(obj.POZX, 520);
    EXPECT_EQ(obj.POZY, 560);
    // Page units to pixels truncate toward zero.
    ops.PlaceNewObject(0, 59.99, obj);
    // 59.99 / 0.3 is about 199.97; rounding would give 200.
    EXPECT_EQ(obj.POZY, 199);
}
