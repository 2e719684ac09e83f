/*
 * Gives the canvas tests an album they can open and edit, and records what the canvas asks of its
 * surroundings. buildAlbum turns a list of SpreadObject into rows, and openOnSpread opens the
 * resulting file and moves to sheet 11. The album calls back into the same FakeCanvasHost, which
 * forwards scene calls to editor and geometry calls to gen, so editor has to be set before the
 * opening if the scene is to follow it. Edits travel the other way, through storeObjectImages into
 * the object rows, where rowValue reads them back.
 */
#pragma once

// A real album file with a cover and a spread holding a photo, a text and a clipart (textures
// are synthetic raw blobs), opened through doc::Album, with a fake host that stands in for the
// main window: the sheet geometry, the one write path (recorded and written to the rows), the
// renderers and the photo crop services.

#include "document/album.h"
#include "document/codecs.h"
#include "document/log.h"
#include "platform/db/database.h"
#include "platform/imaging/texture.h"
#include "render/gen_arkusz.h"
#include "tests/render/fake_params.h"
#include "tests/support/test_env.h"
#include "tests/support/window_album.h"
#include "workspace/canvas/canvas_editor.h"
#include "workspace/canvas/canvas_host.h"

#include <QFile>
#include <QImage>
#include <QVariantMap>

#include <algorithm>
#include <memory>
#include <vector>

namespace zv::test {

// A 512 x 512 texture blob of one premultiplied colour, with a darker band in its top rows so
// the orientation shows.
inline QByteArray solidTextureBlob(QRgb argb, int bytes = int(imaging::kTextureBytes))
{
    QImage image(imaging::kTextureSize, imaging::kTextureSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgba(argb));
    // The band halves red, green and blue but keeps alpha, so 0xFFC03020 gets a band of
    // 0xFF601810. Black stays black: the 0x80000000 shadow blob is uniform and shows no
    // orientation.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < imaging::kTextureSize; ++x)
            image.setPixel(x, y, qRgba(qRed(argb) / 2, qGreen(argb) / 2, qBlue(argb) / 2, qAlpha(argb)));
    // This constructor copies the pixels, so the blob stays valid after the local image is gone.
    QByteArray blob(reinterpret_cast<const char *>(image.constBits()), imaging::kTextureBytes);
    // A smaller byte count cuts the blob short, for tests that need one of the wrong length. The
    // default leaves it whole.
    blob.resize(bytes);
    return blob;
}

// Album parameters of a 200 x 200 mm book at 300 dpi with a cover.
inline FakeGeometryParams book20Params()
{
    FakeGeometryParams p;
    p.album("album", "szablonid", "1").album("album", "dpi", "300").album("album", "dubel", "T");
    p.album("album", "DefBgColor", "FFFFFF");
    p.album("strona", "szer", "200").album("strona", "wys", "200");
    p.album("rozkladowka", "bind", "N").album("rozkladowka", "bind_mm", "0").album("rozkladowka", "wciecie", "T");
    p.album("rozkladowka", "mbzew", "10").album("rozkladowka", "mbwew", "10");
    p.album("rozkladowka", "spad", "3").album("rozkladowka", "obwyk", "0");
    p.album("okladka", "okladka", "T").album("okladka", "szer", "203").album("okladka", "wys", "206");
    p.album("okladka", "grzbietszer", "10").album("okladka", "rodzaj", "FOTO");
    p.album("okladka", "wewstrona", "COLOR").album("okladka", "CovInsColor", "FFFFFF");
    p.album("okladka", "mbzew", "15").album("okladka", "mbwew", "10");
    p.album("okladka", "spad", "3").album("okladka", "obwyk", "15");
    return p;
}

// An object of the spread: its row and its image row's texture, shadow and content.
struct SpreadObject {
    // standardObjects fills this struct by position, so moving or inserting a field changes what
    // its lists mean.
    int id;
    int kolej;
    QString typ;
    int x, y, w, h, obrot;
    QString plik;
    QString params;
    QByteArray texture;
    QByteArray shadow;
    QString tresc;
};

// The album file: sheet 10 the cover, sheet 11 a spread with the given objects.
inline QString buildAlbum(const std::vector<SpreadObject> &objects, const QString &spreadLayout = QStringLiteral("LR"))
{
    RenderAlbumBuilder b;
    b.sheet({10, 0, QStringLiteral("CC"), QStringLiteral("SZYK=CC\r\nTyp1=KOLOR\r\n"), solidTextureBlob(0xFFE0E0C0),
             solidTextureBlob(0xFFE0E0C0)});
    // The layout code goes into the sheet's own field and into its SZYK line, so the two agree.
    // The two blobs differ in colour, which lets a test tell them apart.
    b.sheet({11, 1, spreadLayout, QStringLiteral("SZYK=%1\r\nTyp1=KOLOR\r\nTyp2=KOLOR\r\n").arg(spreadLayout),
             solidTextureBlob(0xFFF4F0E8), solidTextureBlob(0xFFE8F0F4)});
    // Every object lands on sheet 11; the cover gets none. Ids and kolej values are taken as
    // given, so the caller keeps the ids distinct.
    for (const SpreadObject &o : objects) {
        ObjectRow row;
        row.id = o.id;
        row.sheet = 11;
        row.kolej = o.kolej;
        row.typ = o.typ;
        row.x = o.x, row.y = o.y, row.w = o.w, row.h = o.h;
        row.obrot = o.obrot;
        row.plik = o.plik;
        row.params = o.params;
        row.texture = o.texture;
        row.shadow = o.shadow;
        row.tresc = o.tresc;
        b.object(row);
    }
    return b.finish();
}

// The standard sheet: a photo, a text and a clipart with a shadow.
inline std::vector<SpreadObject> standardObjects()
{
    // The three unrotated rectangles do not overlap: x runs 300 to 1200, 2700 to 3900 and 1500 to
    // 2100. A point inside one object therefore hits no other. The photo's 900 x 600 frame has the
    // same 3:2 proportions as its 3000 x 2000 picture.
    return {
        {200, 1, "FOTKA", 300, 300, 900, 600, 0, "/photos/a.jpg",
         "Kadr=0;0;3000;2000\r\nFotoSzer=3000\r\nFotoWys=2000\r\n", solidTextureBlob(0xFFC03020), {}, {}},
        {201, 2, "TEKST", 2700, 400, 1200, 400, 0, "", "Font=Tahoma;20;0\r\n", solidTextureBlob(0xFF2040C0), {},
         "Hello"},
        {202, 3, "KLIPART", 1500, 1200, 600, 600, 0, "/cliparts/star.png",
         "PngSzer=1000\r\nPngWys=1000\r\nCien=00000080;4;10;10\r\n", solidTextureBlob(0xFF20A040),
         solidTextureBlob(0x80000000), {}},
    };
}

// What the canvas stored through the write path.
struct StoredEdit {
    doc::TObj obj;
    // The flags say whether a non-null image came with the call; the pixels themselves are not
    // kept.
    bool texture = false;
    bool shadow = false;
};

// One object plays three roles: the host of the editor, and the view and geometry of the album it
// owns. album() returns null until the album's database is connected, so code under test can also
// meet the state without an open album.
class FakeCanvasHost : public ws::CanvasHost, public doc::AlbumView, public doc::AlbumGeometry {
public:
    FakeCanvasHost() : gen(programDir() + QStringLiteral("Images/")), params(book20Params())
    {
        // Created in the constructor body, when all members already exist, because the album
        // receives references to this very object.
        albumObj = std::make_unique<doc::Album>(*this, *this, kRenderCredentials);
    }

    // Not owned and null until a test sets it. The scene callbacks below check it and do nothing
    // without it.
    ws::CanvasEditor *editor = nullptr;
    // gen and params are declared before albumObj and so are destroyed after it. A geometry
    // callback during the album's destruction would still find them.
    render::TGenArkusz gen;
    FakeGeometryParams params;
    std::unique_ptr<doc::Album> albumObj;
    std::vector<StoredEdit> stores;
    int renders = 0;

    // CanvasHost.
    doc::Album *album() override { return albumObj && albumObj->IBDatabaseAlbum().connected() ? albumObj.get() : nullptr; }
    const render::TGenArkusz &genArkusz() const override { return gen; }
    void storeObjectImages(const doc::TObj &obj, const QImage *, const QImage *texture, const QImage *shadow) override
    {
        stores.push_back({obj, texture != nullptr, shadow != nullptr});
        db::DataSet &rows = albumObj->sqlObiekty();
        // The values go to the row the data set stands on, so the cursor has to be moved before
        // edit(). The object's ID must be among the rows of the set.
        rows.locate("ID", obj.ID);
        rows.edit();
        // Position, size, rotation and PARAMS reach the row. The images do not, so the row's
        // texture and shadow keep their earlier content after a store.
        rows.setValue("POZX", obj.POZX);
        rows.setValue("POZY", obj.POZY);
        rows.setValue("SZER", obj.SZER);
        rows.setValue("WYS", obj.WYS);
        rows.setValue("OBROT", obj.OBROT);
        rows.setValue("PARAMS", obj.PARAMS.text());
        rows.post();
        // An object can be stored without being in the scene, hence the lookup first. The redraw
        // comes after the texture refresh so that it shows the new images.
        if (editor && editor->FindSceneObject(obj.ID)) {
            editor->RefreshObjectTextures(*editor->FindSceneObject(obj.ID), texture, shadow);
            editor->RedrawScene();
        }
    }
    void locateObject(const doc::TObj &obj) override { albumObj->sqlObiekty().locate("ID", obj.ID); }
    std::optional<QImage> renderObjectBitmap(const doc::TObj &obj, int) override
    {
        // Counts object renderings, so a test can check whether an edit caused one. Pouch covers
        // are not counted.
        ++renders;
        QImage image(imaging::kTextureSize, imaging::kTextureSize, QImage::Format_ARGB32_Premultiplied);
        // The colours are close to the stored blobs but not equal: the text is 40,60,200 here and
        // 32,64,192 in standardObjects. A pixel can thus tell a fresh rendering from a loaded
        // texture. The size argument is ignored.
        image.fill(obj.TYP == u"TEKST" ? QColor(40, 60, 200) : QColor(200, 50, 30));
        return image;
    }
    std::optional<QImage> renderPouchCover(const QStringList &) override
    {
        QImage image(imaging::kTextureSize, imaging::kTextureSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }
    QString imagesDir() const override { return programDir() + QStringLiteral("Images/"); }
    void replacePhoto(doc::TObj &target, const QString &file) override
    {
        // Only the request is noted; target stays unchanged. For object 200 and file F the entry
        // reads "replacePhoto 200 F".
        calls << QStringLiteral("replacePhoto %1 %2").arg(target.ID).arg(file);
    }
    void addImageObject(QPoint at, const QString &kind, const QString &file) override
    {
        // kind and file are inserted by one two-argument arg() call, so a percent sign inside kind
        // is not taken for a placeholder. Kind K and file F at (10, 20) give "addImageObject 10,20
        // K F".
        calls << QStringLiteral("addImageObject %1,%2 %3 %4").arg(at.x()).arg(at.y()).arg(kind, file);
    }
    void applyCalendarFile(doc::TObj &target, const QString &file) override
    {
        calls << QStringLiteral("applyCalendarFile %1 %2").arg(target.ID).arg(file);
    }
    void addContentObject(QPoint at, const QString &kind, const QString &file) override
    {
        calls << QStringLiteral("addContentObject %1,%2 %3 %4").arg(at.x()).arg(at.y()).arg(kind, file);
    }
    void editBackground(int side) override { calls << QStringLiteral("editBackground %1").arg(side); }
    void startDragImage(const QString &kind, const QString &file, const QImage &bitmap) override
    {
        calls << QStringLiteral("startDragImage %1 %2 %3x%4").arg(kind, file).arg(bitmap.width()).arg(bitmap.height());
    }
    // Requests in the order they arrived, one string each. Stores and renderings are kept apart,
    // in stores and renders.
    QStringList calls;

    // AlbumView.
    void loadSheetIntoScene() override
    {
        // Needs a current sheet in gen, so selectCurrentGeometry has to run before this; otherwise
        // the scene is left as it is.
        if (editor && gen.Current())
            editor->LoadSheetIntoScene(*gen.Current());
    }
    void commitSelectedObject() override
    {
        if (editor)
            editor->CommitSelectedObject();
    }
    void redrawScene() override
    {
        if (editor)
            editor->RedrawScene();
    }
    void clearScene() override
    {
        if (editor)
            editor->ClearScene();
    }

    // AlbumGeometry.
    void setupAlbumGeometry(doc::Album &) override { gen.SetupAlbumGeometry(params); }
    void selectCurrentGeometry(doc::Album &a) override { gen.SelectCurrentGeometry(a.sqlArkusze()); }
    void clearCurrentGeometry() override { gen.ClearCurrentGeometry(); }

    // Opens the album and goes to the spread.
    void openOnSpread(const QString &path)
    {
        albumObj->OpenAlbum(path);
        // One step is enough because sheet 10 comes first and the spread second.
        albumObj->sqlArkusze().next();
    }
    // A value of an object row as the album's transaction sees it now.
    QVariant rowValue(int id, const QString &column)
    {
        db::Query q(albumObj->IBTransactionAlbum());
        // SQL parameters can carry values but not column names, so the column is pasted into the
        // text and must be a plain identifier.
        q.setSql(QStringLiteral("select %1 from OBIEKTY where ID = :id").arg(column));
        q.bind("id", id);
        q.exec();
        // An id without a row gives an invalid QVariant. The value is taken before close() ends
        // the result set.
        const QVariant v = q.next() ? q.value(column) : QVariant();
        q.close();
        return v;
    }
};

// A log file for one test, read back as text.
class TestLog {
public:
    // ErrorLog is opened and closed through static calls, so two TestLog objects must not be alive
    // at once. Create it before the code whose entries are wanted.
    TestLog()
    {
        m_path = newTempFolder(QStringLiteral("log")) + QStringLiteral("test.log");
        doc::ErrorLog::open(m_path);
    }
    ~TestLog() { doc::ErrorLog::close(); }
    QString text() const
    {
        QFile f(m_path);
        f.open(QIODevice::ReadOnly);
        return QString::fromLocal8Bit(f.readAll());
    }

private:
    QString m_path;
};

} // namespace zv::test
