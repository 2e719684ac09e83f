/*
 * Stores changed objects through ObjectStore and checks the object row, its image row, the canvas
 * calls and the log. Each test starts on sheet 11 with a dump of the committed state, changes a
 * loaded TObj, stores it and reads the result back. Values are read through ownScalar while the
 * store is still uncommitted, and through fileScalar for what the album file holds. A store first
 * commits the change before it and leaves its own open, so one undo takes back exactly one store;
 * comparing afterUndo() with the first dump relies on that.
 */
#include "document/object_store.h"
#include "tests/document/document_ops_fixture.h"

using namespace zv;
using namespace zv::doc;
using namespace zv::test;

namespace {

// The sheet is chosen before the dump, as a store finds its object through the cursor of the
// current sheet. The dump comes last and so describes the state a test really starts from.
struct StoreFixture : OpsFixture {
    void SetUp() override
    {
        OpsFixture::SetUp();
        goToSheet(11);
        before = committedDump();
    }
    QString before;
};

// A column name cannot be a bound parameter, so it is put into the statement text; pass only fixed
// names. The id is bound.
QByteArray blobOf(zv::test::OpsFixture &f, const char *column, int objectId)
{
    return f.ownScalar(QStringLiteral("select %1 from OBIEKTYBIN where OBIEKTID = :id").arg(column), {{"id", objectId}})
        .toByteArray();
}

} // namespace

TEST_F(StoreFixture, RowOnlyStoreLeavesTheImageRowAndUndoTakesItBack)
{
    ObjectStore store(ctx);
    TObj obj = objectRecord(200);
    obj.POZX = 555;
    const QByteArray fullBefore = blobOf(*this, "FULLBIN", 200);
    // Drops the calls made during setup, so that a refresh found later can only come from the
    // store.
    view.calls.clear();

    // With all three images null only the object row changes. The two zeros in "refresh 200 0 0"
    // go with that; a store that renders texture and shadow reports "1 1" instead.
    ASSERT_TRUE(store.StoreObjectImages(obj, nullptr, nullptr, nullptr));

    EXPECT_TRUE(album->Modified);
    EXPECT_EQ(ownScalar("select POZX from OBIEKTY where ID = 200").toInt(), 555);
    EXPECT_EQ(blobOf(*this, "FULLBIN", 200), fullBefore);
    EXPECT_TRUE(view.calls.contains("refresh 200 0 0"));
    EXPECT_TRUE(view.calls.contains("redrawScene"));
    EXPECT_EQ(view.thumbnailsDrawn, 1);
    EXPECT_EQ(afterUndo(), before);
}

TEST_F(StoreFixture, TextAndCalendarAlwaysRewriteTheirContent)
{
    ObjectStore store(ctx);
    TObj obj = objectRecord(201);
    obj.TRESC = QStringList{"New", "lines"};
    ASSERT_TRUE(store.StoreObjectImages(obj, nullptr, nullptr, nullptr));
    // Every line is stored with CR LF after it, the last one too, although no image was passed in.
    EXPECT_EQ(ownScalar("select TRESC from OBIEKTYBIN where OBIEKTID = 201").toString(), "New\r\nlines\r\n");
    EXPECT_EQ(afterUndo(), before);
}

TEST_F(StoreFixture, FullImageIsJpegForPhotosAndPngForCliparts)
{
    const QByteArray clipartBefore = fileScalar(path, "select FULLBIN from OBIEKTYBIN where OBIEKTID = 202").toByteArray();
    struct Case {
        int id;
        const char *magic;
    };
    // The expected starts are the JPEG and PNG signatures. The escape \x89 ends at the P because P
    // is no hex digit.
    for (const Case &c : {Case{200, "\xFF\xD8"}, Case{202, "\x89PNG"}}) {
        SCOPED_TRACE(c.id);
        ObjectStore store(ctx);
        TObj obj = objectRecord(c.id);
        QImage full(100, 60, QImage::Format_ARGB32);
        full.fill(Qt::magenta);
        QImage texture(512, 512, QImage::Format_ARGB32_Premultiplied);
        texture.fill(Qt::cyan);
        ASSERT_TRUE(store.StoreObjectImages(obj, &full, &texture, nullptr));
        EXPECT_TRUE(blobOf(*this, "FULLBIN", c.id).startsWith(c.magic));
        const QImage view = imaging::decodeImage(blobOf(*this, "VIEWBIN", c.id));
        // Both sides shrink by the same factor of 0.3: 100 x 60 becomes 30 x 18. The local view
        // hides the fixture's canvas of that name inside this loop.
        EXPECT_EQ(view.size(), QSize(30, 18));
        EXPECT_EQ(blobOf(*this, "TEXTURA", c.id), *imaging::textureBytes(texture));
    }
    // Undo takes back the last store alone; the first was committed by the second's own commit.
    undo();
    // fileScalar reads the file, so the undone state is committed before it is looked at.
    album->CommitAlbum();
    EXPECT_EQ(fileScalar(path, "select FULLBIN from OBIEKTYBIN where OBIEKTID = 202").toByteArray(), clipartBefore);
    EXPECT_TRUE(fileScalar(path, "select FULLBIN from OBIEKTYBIN where OBIEKTID = 200").toByteArray().startsWith("\xFF\xD8"));
}

TEST_F(StoreFixture, TextureOnlyKeepsTheSourceImage)
{
    ObjectStore store(ctx);
    TObj obj = objectRecord(200);
    const QByteArray fullBefore = blobOf(*this, "FULLBIN", 200);
    QImage texture(512, 512, QImage::Format_ARGB32_Premultiplied);
    texture.fill(Qt::cyan);
    ASSERT_TRUE(store.StoreObjectImages(obj, nullptr, &texture, nullptr));
    EXPECT_EQ(blobOf(*this, "FULLBIN", 200), fullBefore);
    EXPECT_EQ(blobOf(*this, "TEXTURA", 200), *imaging::textureBytes(texture));
}

TEST_F(StoreFixture, RemovingTheLastKeyStoresTheEmptyText)
{
    ObjectStore store(ctx);
    TObj obj = objectRecord(202);
    // Setting an empty value removes the key. With both keys gone PARAMS is empty, and the column
    // then reads back as null.
    obj.PARAMS.setValue("PngSzer", "");
    obj.PARAMS.setValue("pngwys", ""); // letter case does not matter
    ASSERT_TRUE(obj.PARAMS.isEmpty());
    ASSERT_TRUE(store.StoreObjectImages(obj, nullptr, nullptr, nullptr));
    EXPECT_TRUE(ownScalar("select PARAMS from OBIEKTY where ID = 202").isNull());
}

TEST_F(StoreFixture, AStoreWhoseLocateFailsWritesNothingAndIsLogged)
{
    ObjectStore store(ctx);
    TObj obj = objectRecord(200);
    obj.ID = 210; // an object of another sheet: not in the object cursor
    obj.POZX = 1;
    // The object has to be located before anything is written. When that fails the store returns
    // false, the album is not marked as modified and the file stays as it was.
    EXPECT_FALSE(store.StoreObjectImages(obj, nullptr, nullptr, nullptr));
    EXPECT_FALSE(album->Modified);
    EXPECT_EQ(committedDump(), before);
    EXPECT_TRUE(logText().contains("U1.SO.2240"));
}

TEST_F(StoreFixture, ATextureThatCannotBeStoredIsLoggedAndTheOldOneKept)
{
    ObjectStore store(ctx);
    TObj obj = objectRecord(200);
    const QByteArray old = blobOf(*this, "TEXTURA", 200);
    QImage tiny(10, 10, QImage::Format_ARGB32_Premultiplied);
    tiny.fill(Qt::red);
    // A 10 x 10 texture is refused, where the other tests store 512 x 512. That is logged but does
    // not fail the store, which still returns true.
    ASSERT_TRUE(store.StoreObjectImages(obj, nullptr, &tiny, nullptr));
    EXPECT_EQ(blobOf(*this, "TEXTURA", 200), old);
    EXPECT_TRUE(logText().contains("U1.SO.2282"));
}

TEST_F(StoreFixture, StoreCommitsTheEarlierChangeSoUndoTakesBackOnlyThisOne)
{
    ObjectStore store(ctx);
    TObj first = objectRecord(200);
    first.POZX = 111;
    ASSERT_TRUE(store.StoreObjectImages(first, nullptr, nullptr, nullptr));
    TObj second = objectRecord(202);
    second.POZY = 222;
    // This store commits the 111 of the first one before writing its own row. The undo therefore
    // puts POZY back to 100 and leaves POZX at 111.
    ASSERT_TRUE(store.StoreObjectImages(second, nullptr, nullptr, nullptr));
    undo();
    album->CommitAlbum();
    EXPECT_EQ(fileScalar(path, "select POZX from OBIEKTY where ID = 200").toInt(), 111);
    EXPECT_EQ(fileScalar(path, "select POZY from OBIEKTY where ID = 202").toInt(), 100);
}

TEST_F(StoreFixture, StoreFromImageRendersTextureAndShadowWhenTheCanvasShowsOne)
{
    ObjectStore store(ctx);
    // Makes the fake canvas report a shadow for this object; the shadow column is expected to
    // change because of it.
    view.shadows[200] = true;
    TObj obj = objectRecord(200);
    QImage picture(80, 40, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QByteArray oldShadow = blobOf(*this, "TEXCIEN", 200);
    ASSERT_TRUE(store.StoreObjectFromImage(obj, &picture));
    EXPECT_TRUE(view.calls.contains("refresh 200 1 1"));
    EXPECT_NE(blobOf(*this, "TEXCIEN", 200), oldShadow);
    QImage expected(512, 512, QImage::Format_ARGB32_Premultiplied);
    expected.fill(zv::test::FakeRenderer::colourFor(obj));
    EXPECT_EQ(blobOf(*this, "TEXTURA", 200), *imaging::textureBytes(expected));
}

TEST_F(StoreFixture, RenderCurrentObjectTexturesWritesTexturesWithoutCommitOrCanvas)
{
    ObjectStore store(ctx);
    // The render call takes no id and works on the row the cursor stands on, so the object has to
    // be located first.
    ASSERT_TRUE(store.LocateObject(200));
    view.calls.clear();
    store.RenderCurrentObjectTextures();
    EXPECT_TRUE(view.calls.isEmpty());
    EXPECT_NE(blobOf(*this, "TEXTURA", 200), zv::test::textureOf(qRgb(9, 9, 9)));
    // Getting the first dump back after an undo shows that the rendering was left uncommitted.
    EXPECT_EQ(afterUndo(), before);
}
