/*
 * Builds the album, the fakes and the reading helpers that the operation tests share. OpsFixture
 * creates a fresh database file, opens it through Album and passes the operations a context made
 * of that album and the fakes. The fakes write down calls as short strings or store simple,
 * predictable results, so a test compares lists and rows instead of real drawings. Results can be
 * read in two ways: ownScalar uses the album's own transaction, while the helpers that take a path
 * open a second connection and see committed data.
 */
#pragma once

// A real album file with a cover and three spreads, opened through Album, and fakes of the
// canvas, the renderers and the background service, for the tests of the album operations.

#include "document/album.h"
#include "document/geometry.h"
#include "document/log.h"
#include "document/operation_services.h"
#include "document/params_text.h"
#include "platform/db/database.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/texture.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QStringList>

#include <map>

namespace zv::test {

inline const doc::DbCredentials kOpsCredentials{QStringLiteral("sysdba"), QStringLiteral("pinecrawl")};

// Sheet ids in KOLEJ order, each with its KOLEJ ("10:0 12:1"), as the album file holds them
// after a commit.
inline QString committedSheetOrder(const QString &path)
{
    // A connection of its own, so the order cannot come from the album's datasets or its open
    // transaction.
    db::Database db;
    db.connect({path, kOpsCredentials.user, kOpsCredentials.password});
    db::Transaction tr(db);
    db::Query q(tr);
    q.setSql("select ID, KOLEJ from ARKUSZE order by KOLEJ");
    q.exec();
    QStringList out;
    while (q.next())
        out << QStringLiteral("%1:%2").arg(q.asInt("ID")).arg(q.asInt("KOLEJ"));
    q.close();
    // Nothing was written, so the transaction is simply rolled back, after the query that runs in
    // it is closed.
    tr.rollback();
    return out.join(u' ');
}

// Stands in for the canvas. Most calls go into one list in the order they arrive, as a word
// followed by the arguments, so tests can look for an entry, count it or compare the order.
// Progress texts have a list of their own, and thumbnail drawings are only counted.
class OpsView : public doc::AlbumView {
public:
    QStringList calls;
    // Filled in by the test. An id without an entry has no shadow, and dropShadowTexture sets its
    // entry to false.
    std::map<int, bool> shadows;   // scene objects with a shadow texture
    int thumbnailsDrawn = 0;
    QColor thumbnailColour = Qt::red;
    QStringList progress;
    int selected = 0;

    void loadSheetIntoScene() override { calls << "loadSheetIntoScene"; }
    void redrawScene() override { calls << "redrawScene"; }
    void fillThumbBar(doc::Album &) override { calls << "fillThumbBar"; }
    void refreshUsedPhotoMarks() override { calls << "refreshUsedPhotoMarks"; }
    void updateActions() override { calls << "updateActions"; }
    void addObjectFromCurrentRow(bool select) override { calls << QStringLiteral("add %1").arg(select); }
    void removeSceneObject(int id) override { calls << QStringLiteral("remove %1").arg(id); }
    void selectObjectById(int id, bool) override
    {
        selected = id;
        calls << QStringLiteral("select %1").arg(id);
    }
    bool sceneObjectHasShadow(int id) const override
    {
        // find() leaves the map as it is; operator[] would insert an entry and is not available in
        // a const method.
        const auto it = shadows.find(id);
        return it != shadows.end() && it->second;
    }
    void dropShadowTexture(int id) override
    {
        shadows[id] = false;
        calls << QStringLiteral("dropShadow %1").arg(id);
    }
    void refreshObjectTextures(const doc::TObj &obj, const QImage *texture, const QImage *shadow) override
    {
        // Records whether each image was passed, not what is in it: "refresh 200 1 0" means that
        // object 200 got a texture and a null shadow.
        calls << QStringLiteral("refresh %1 %2 %3").arg(obj.ID).arg(texture != nullptr).arg(shadow != nullptr);
    }
    void moveObjectInList(int id, int position) override { calls << QStringLiteral("move %1 %2").arg(id).arg(position); }
    void reloadPageBackgrounds(int side) override { calls << QStringLiteral("reloadBackgrounds %1").arg(side); }
    void renderPageThumbnail(QImage &bitmap) override
    {
        // Counted here instead of listed in calls, so a test can demand an exact number of
        // drawings.
        ++thumbnailsDrawn;
        bitmap = QImage(200, 200, QImage::Format_RGB888);
        // The colour can be changed between two calls, which lets a test tell a newly drawn
        // thumbnail from an earlier one.
        bitmap.fill(thumbnailColour);
    }
    void setCurrentThumbImage(const QImage &) override { calls << "currentThumb"; }
    void setThumbImage(int recNo, const QImage &) override { calls << QStringLiteral("thumb %1").arg(recNo); }
    void stepProgress(const QString &text) override { progress << text; }
    void pictureNotRead(const QString &path) override { calls << QStringLiteral("notRead ") + path; }
};

// Textures are filled with a colour computed from what the render depends on, so a test can
// tell a re-rendered texture from the stored one.
class FakeRenderer : public doc::ObjectRenderer {
public:
    // Counts failed renders as well, since it goes up before failRenders is looked at.
    int renders = 0;
    bool failRenders = false;

    // The key is made of size, parameters and text, so an object of 300 by 200 starts it with
    // "300x200". A change in one of these gives another colour, while a change of position,
    // rotation or opacity leaves it alone. The first three bytes of the hash become red, green and
    // blue.
    static QRgb colourFor(const doc::TObj &obj)
    {
        const QByteArray key = (QString::number(obj.SZER) + u'x' + QString::number(obj.WYS) + obj.PARAMS.text()
                                + obj.TRESC.join(u'|'))
                                   .toUtf8();
        const QByteArray h = QCryptographicHash::hash(key, QCryptographicHash::Md5);
        return qRgb(uchar(h[0]), uchar(h[1]), uchar(h[2]));
    }
    QImage RenderObjectBitmap(const doc::TObj &obj, int mode, const QImage *) override
    {
        ++renders;
        if (failRenders)
            return {};
        QImage image(512, 512, QImage::Format_ARGB32_Premultiplied);
        image.fill(colourFor(obj));
        return image;
    }
    std::optional<QImage> RenderObjectShadow(const QImage &, const doc::TObj &obj) override
    {
        // The presence of Cien alone decides; its values do not alter the image. Without it the
        // result is nullopt, meaning that there is no shadow, as opposed to an empty one.
        if (obj.PARAMS.value(QStringLiteral("Cien")).isEmpty())
            return std::nullopt;
        QImage image(512, 512, QImage::Format_ARGB32_Premultiplied);
        image.fill(qRgba(0, 0, 0, 128));
        return image;
    }
    void InitPhotoObject(doc::TObj &obj, const QImage &image) override
    {
        // A new photo gets a fixed frame of 300 x 200 whatever the picture's size; the picture's
        // own measures go into FotoSzer and FotoWys.
        obj.SZER = 300;
        obj.WYS = 200;
        obj.KRYCIE = 100;
        obj.PARAMS.setValue(QStringLiteral("FotoSzer"), QString::number(image.width()));
        obj.PARAMS.setValue(QStringLiteral("FotoWys"), QString::number(image.height()));
        // Has to come last, because the crop is worked out from the frame size and the two picture
        // measures set above.
        FitCropToFrame(obj);
    }
    void InitClipartObject(doc::TObj &obj, const QImage &image) override
    {
        // Clipart takes its size from the picture, pixel for pixel, and needs no crop.
        obj.SZER = image.width();
        obj.WYS = image.height();
        obj.KRYCIE = 100;
        obj.PARAMS.setValue(QStringLiteral("PngSzer"), QString::number(image.width()));
        obj.PARAMS.setValue(QStringLiteral("PngWys"), QString::number(image.height()));
    }
    void InitTextObject(doc::TObj &obj) override
    {
        obj.SZER = 400;
        obj.WYS = 100;
        obj.KRYCIE = 100;
        obj.TRESC = QStringList{QStringLiteral("Hello")};
        obj.PARAMS.setValue(QStringLiteral("Font"), QStringLiteral("Sans;12;0"));
    }
    void InitCalendarObject(doc::TObj &obj) override
    {
        obj.SZER = 300;
        obj.WYS = 300;
        obj.KRYCIE = 100;
        obj.PARAMS.setValue(QStringLiteral("CalendarType"), QStringLiteral("Month"));
    }
    void ReplaceCalendarTemplate(doc::TObj &obj) override
    {
        // Differs from the "Month" that InitCalendarObject sets, so the stored parameters show
        // which of the two ran.
        obj.PARAMS.setValue(QStringLiteral("CalendarType"), QStringLiteral("Week"));
    }
    void FitCropToFrame(doc::TObj &obj) override
    {
        // An empty value turns into 0, so both picture measures must be set before this call.
        const int w = obj.PARAMS.value(QStringLiteral("FotoSzer")).toInt();
        const int h = obj.PARAMS.value(QStringLiteral("FotoWys")).toInt();
        // Fits a rectangle with the frame's aspect into the picture and stores it as Kadr, in
        // picture pixels.
        const doc::Rect r = doc::FitRectWithRatio(0, 0, w, h, doc::TObj::aspectOf(obj.SZER, obj.WYS));
        obj.PARAMS.setValue(QStringLiteral("Kadr"), doc::RectToText(r.X, r.Y, r.Width, r.Height));
    }
};

// The background service reduced to what the operations' own rules can be checked against.
class FakeSheets : public doc::SheetServices {
public:
    // Holds a reference, so the album must outlive each use of this object.
    explicit FakeSheets(doc::Album &album) : m_album(album) {}
    // Public and open to change: a test sets these fields to the layout it needs before it runs an
    // operation.
    doc::PageGeometry geometry{1000, 800, 0, 0, QStringLiteral("LR")};
    doc::Rect contentRect{0, 0, 1000, 800};
    bool cover = true;
    bool dubel = true;
    QStringList calls;

    std::optional<doc::PageGeometry> currentGeometry() const override { return geometry; }
    doc::Rect sheetContentRect(bool) const override { return contentRect; }
    bool hasCover() const override { return cover; }
    bool doublePages() const override { return dubel; }
    doc::QualityThresholds qualityThresholds() const override { return {300, 150, 100}; }

    void SetDefaultColorBackground(doc::ParamsText &p) override
    {
        // Resets the sheet to one white background, layout included; SetColorBackground below
        // leaves SZYK as it is.
        p.setValue("SZYK", "CC");
        p.setValue("Typ1", "KOLOR");
        p.setValue("KolorA1", "FFFFFF");
    }
    void SetColorBackground(doc::ParamsText &p, int half) override
    {
        // Half 0, the whole sheet, shares the keys of half 1; only half 2 has keys ending in 2.
        // The other methods here follow the same rule.
        const QString n = half == 2 ? "2" : "1";
        p.setValue("Typ" + n, "KOLOR");
        p.setValue("KolorA" + n, "FFFFFF");
        calls << QStringLiteral("SetColorBackground %1").arg(half);
    }
    void SetPhotoBackground(const QString &file, int w, int h, int half, doc::ParamsText &p, const QString &) override
    {
        const QString n = half == 2 ? "2" : "1";
        // Only a photo for the whole sheet sets the layout. For a single page SZYK keeps its
        // value, so a split must have been made beforehand.
        if (half == 0)
            p.setValue("SZYK", "CC");
        p.setValue("Typ" + n, "FOTKA");
        p.setValue("Plik" + n, file);
        p.setValue("FotoSzer" + n, QString::number(w));
        p.setValue("FotoWys" + n, QString::number(h));
    }
    void SetPouchWindowPhoto(const QString &file, int, int, int half, doc::ParamsText &p, const QString &) override
    {
        // Writes the file name and leaves the Typ key alone, so the pouch window stays a window.
        p.setValue(half == 2 ? "Plik2" : "Plik1", file);
    }
    void SplitSpreadBackground(doc::ParamsText &p, int half) override
    {
        p.setValue("SZYK", "LR");
        // Half 2 inherits the type of the former whole background. The split therefore has to run
        // before half 1 gets its new content; after a photo was set there, Typ2 would become FOTKA
        // too.
        p.setValue("Typ2", p.value("Typ1"));
        calls << QStringLiteral("Split %1").arg(half);
    }
    void FitBackgroundToLayout(doc::ParamsText &p, const QString &uklad) override
    {
        // A one-sided layout such as "XR" is copied to SZYK and "CC" makes the background whole.
        // With "LR" nothing changes, so a sheet of two pages may keep a background that spans
        // both.
        if (uklad.contains(u'X'))
            p.setValue("SZYK", uklad);
        else if (uklad == u"CC")
            p.setValue("SZYK", "CC");
    }
    bool MergeToWholeSpread(doc::ParamsText &p, QByteArray &full1, const QByteArray &full2, QByteArray &view1,
                            const QByteArray &view2) override
    {
        // Read before SZYK is overwritten, as the old value tells whether the background was
        // one-sided.
        const bool moved = p.value("SZYK").startsWith(u'X');
        p.setValue("SZYK", "CC");
        if (moved) {
            // The right page's pictures move to half 1, where a whole-sheet background is kept.
            // The caller's half 2 arrays are const and stay filled, and the result tells the
            // caller that a move took place.
            full1 = full2;
            view1 = view2;
        }
        return moved;
    }
    void RefitPhotoBackgrounds(doc::ParamsText &) override { calls << "Refit"; }
    void ApplyColorFile(doc::ParamsText &p, int half, const QString &path) override
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        // Lines are split at CR LF only, so test files must be written with both characters; with
        // a bare line feed the whole content would be one line.
        const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        const QString n = half == 2 ? "2" : "1";
        p.setValue("Typ" + n, "KOLOR");
        p.setValue("KolorA" + n, doc::paramValue(lines, "ColorA"));
        // A key missing from the file yields an empty value. "ColorA=FF0000" alone therefore
        // clears a second colour that an earlier gradient left.
        p.setValue("KolorB" + n, doc::paramValue(lines, "ColorB"));
        p.setValue("GradKat" + n, doc::paramValue(lines, "GradAngle"));
    }
    QImage RenderBackgroundHalf(const doc::ParamsText &p, int half, int) override
    {
        calls << QStringLiteral("RenderHalf %1").arg(half);
        QImage image(512, 512, QImage::Format_ARGB32_Premultiplied);
        // The half is part of the key, so the two pages differ even with the same parameters, and
        // a change to one parameter changes both textures.
        const QByteArray h = QCryptographicHash::hash((p.text() + QString::number(half)).toUtf8(),
                                                      QCryptographicHash::Md5);
        image.fill(qRgb(uchar(h[0]), uchar(h[1]), uchar(h[2])));
        return image;
    }
    void StoreBackgroundTexture(const QImage &image, int half) override
    {
        // Writes to the current row of the picture dataset, so that dataset must already stand on
        // the sheet being drawn.
        m_album.sqlArkuszeBin().setBlob(half == 2 ? "TEXTURA2" : "TEXTURA1", *imaging::textureBytes(image));
    }
    QImage RenderCurrentSheetThumbnailSource() override
    {
        QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::blue);
        // The left half red: a squeezed thumbnail keeps it on its left half.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                image.setPixel(x, y, qRgb(255, 0, 0));
        return image;
    }

private:
    doc::Album &m_album;
};

// Counts layout changes and lets the test supply what a layout would do to the album.
class FakeLayouts : public doc::PageLayouts {
public:
    std::function<void()> apply;
    int applied = 0;
    void ApplyPageLayout(const doc::TIniStrings &, bool) override
    {
        ++applied;
        // The hook is optional, and calling an empty std::function would throw.
        if (apply)
            apply();
    }
};

inline void execSql(db::Transaction &tr, const QString &sql, const QVariantMap &binds = {})
{
    db::execute(tr, sql, binds);
}

// The first quarter of the top row is black, so with a width of 300 the pixels 0 to 74. The
// picture is thus not a single flat colour.
inline QByteArray jpegOf(int w, int h, QColor c)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    for (int x = 0; x < w / 4; ++x)
        image.setPixel(x, 0, qRgb(0, 0, 0));
    return imaging::encodeImage(image, QStringLiteral("image/jpeg"));
}

// Has the size and pixel format that the fakes render, so a stored texture and a rendered one
// differ in colour alone.
inline QByteArray textureOf(QRgb c)
{
    QImage image(512, 512, QImage::Format_ARGB32_Premultiplied);
    image.fill(c);
    return *imaging::textureBytes(image);
}

// Sheets 10 (cover, KOLEJ 0), 11, 12, 13. On sheet 11: a photo 200 (with a frame and a shadow),
// a text 201, a clipart 202, an empty photo 203. On sheet 12: a photo 210 (portrait picture).
inline QString buildOpsAlbum()
{
    // Works on a fresh copy for each call, so tests cannot see each other's changes.
    const QString path = freshAlbumCopy();
    db::Database db;
    db.connect({path, kOpsCredentials.user, kOpsCredentials.password});
    db::Transaction tr(db);
    for (int i = 0; i < 4; ++i) {
        // Ids 10 to 13 go with KOLEJ 0 to 3. The cover's layout is CC and the spreads have LR, yet
        // all four start with the same gradient across the whole sheet.
        execSql(tr, "insert into ARKUSZE (ID, KOLEJ, UKLAD, PARAMS) values (:id, :k, :u, :p)",
                {{"id", 10 + i}, {"k", i}, {"u", i == 0 ? "CC" : "LR"},
                 {"p", QStringLiteral("SZYK=CC\r\nTyp1=KOLOR\r\nKolorA1=00FF00\r\nKolorB1=0000FF\r\n")}});
        // The picture rows have ids of their own, 100 to 103, and belong to a sheet through
        // ARKUSZID. The two textures differ, so a test can see which page was redrawn.
        execSql(tr, "insert into ARKUSZEBIN (ID, ARKUSZID, TEXTURA1, TEXTURA2) values (:id, :s, :t1, :t2)",
                {{"id", 100 + i}, {"s", 10 + i}, {"t1", textureOf(qRgb(1, 2, 3))}, {"t2", textureOf(qRgb(4, 5, 6))}});
    }
    // Adds an object's main row and its picture row, whose id is the object's plus 100. An empty
    // QVariant is stored as NULL. The picture serves as both full and view copy, and all objects
    // get a texture and a shadow texture, even those without Cien.
    const auto object = [&](int id, int sheet, int kolej, const char *typ, const QVariant &plik, const char *params,
                            const QVariant &full, const QVariant &tresc) {
        execSql(tr,
                "insert into OBIEKTY (ID, ARKUSZ_ID, KOLEJ, TYP, POZX, POZY, SZER, WYS, OBROT, KRYCIE, PLIK, PARAMS) "
                "values (:id, :s, :k, :t, 100, 100, 300, 200, 0, 80, :plik, :params)",
                {{"id", id}, {"s", sheet}, {"k", kolej}, {"t", typ}, {"plik", plik}, {"params", QString(params)}});
        execSql(tr,
                "insert into OBIEKTYBIN (ID, OBIEKTID, FULLBIN, VIEWBIN, TEXTURA, TEXCIEN, TRESC) "
                "values (:id, :o, :f, :v, :t, :c, :tr)",
                {{"id", id + 100}, {"o", id}, {"f", full}, {"v", full}, {"t", textureOf(qRgb(9, 9, 9))},
                 {"c", textureOf(qRgba(0, 0, 0, 100))}, {"tr", tresc}});
    };
    // The crop fits the data: a 400 x 200 picture in a 300 x 200 frame shows a 300 x 200 part of
    // it.
    object(200, 11, 1, "FOTKA", "/photos/a.jpg",
           "FotoSzer=400\r\nFotoWys=200\r\nKadr=0;0;300;200\r\nRamka=Standard:Rectangle;10;FFFFFFFF;;0\r\n"
           "Cien=000000FF;10;5;5\r\n",
           jpegOf(400, 200, Qt::green), QVariant());
    object(201, 11, 2, "TEKST", QVariant(), "Font=Sans;12;0\r\n", QVariant(), QStringLiteral("Line one\r\nLine two"));
    object(202, 11, 3, "KLIPART", "/cliparts/star.png", "PngSzer=64\r\nPngWys=64\r\n",
           imaging::encodeImage(QImage(64, 64, QImage::Format_ARGB32), QStringLiteral("image/png")), QVariant());
    object(203, 11, 4, "FOTKA", QVariant(), "", QVariant(), QVariant());
    object(210, 12, 1, "FOTKA", "/photos/b.jpg", "FotoSzer=200\r\nFotoWys=400\r\nKadr=0;0;200;400\r\n",
           jpegOf(200, 400, Qt::yellow), QVariant());
    // The album opens the file through another connection, which would not see these rows without
    // the commit.
    tr.commit();
    db.disconnect();
    return path;
}

// Everything the album file holds in its four document tables, as another connection sees it.
inline QString dumpAlbumFile(const QString &path)
{
    db::Database db;
    db.connect({path, kOpsCredentials.user, kOpsCredentials.password});
    db::Transaction tr(db);
    QStringList out;
    // Turns each row into one line of name and value pairs. Reading the columns from the query
    // means that a dump covers whatever the table holds.
    const auto table = [&](const QString &sql) {
        db::Query q(tr);
        q.setSql(sql);
        q.exec();
        while (q.next()) {
            QStringList row;
            for (const QString &c : q.columnNames()) {
                const QVariant v = q.value(c);
                // Blobs are cut down to the first eight hex digits of their MD5, which keeps a
                // failed comparison readable. In other columns NULL is written as <null>, so it
                // does not look like an empty text.
                if (v.typeId() == QMetaType::QByteArray)
                    row << c + u'#'
                               + QString::fromLatin1(
                                   QCryptographicHash::hash(v.toByteArray(), QCryptographicHash::Md5).toHex().left(8));
                else
                    row << c + u'=' + (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            out << row.join(u' ');
        }
        q.close();
    };
    // Sorted by id, so two dumps of equal content are equal strings whatever order the rows were
    // written in.
    table("select * from ARKUSZE order by ID");
    table("select * from ARKUSZEBIN order by ID");
    table("select * from OBIEKTY order by ID");
    table("select * from OBIEKTYBIN order by ID");
    tr.rollback();
    db.disconnect();
    return out.join(u'\n');
}

// Connects anew for each value, so a change that the album has not committed does not show up
// here.
inline QVariant fileScalar(const QString &path, const QString &sql, const QVariantMap &binds = {})
{
    db::Database db;
    db.connect({path, kOpsCredentials.user, kOpsCredentials.password});
    db::Transaction tr(db);
    const QVariant v = db::selectValue(tr, sql, binds);
    tr.rollback();
    db.disconnect();
    return v;
}

// The order of the members matters, as they are built from top to bottom: view and geometry go
// into the album, the album into sheets, and all of them into ctx. Moving ctx or sheets above the
// album would bind them to an object that does not exist yet.
struct OpsFixture : ::testing::Test {
    OpsView view;
    doc::AlbumGeometry geometry;
    std::unique_ptr<doc::Album> album = std::make_unique<doc::Album>(view, geometry, kOpsCredentials);
    FakeRenderer renderer;
    FakeSheets sheets{*album};
    FakeLayouts layouts;
    doc::OperationContext ctx{*album, renderer, sheets, layouts};
    QString path;
    QString logPath;

    void SetUp() override
    {
        logPath = newTempFolder("log") + "ops.log";
        // Opened before the album, so that messages written while it opens are caught as well.
        doc::ErrorLog::open(logPath);
        path = buildOpsAlbum();
        album->OpenAlbum(path);
        // A fatal failure in SetUp makes the test framework leave out the test body, so tests need
        // not check that the album is open.
        ASSERT_TRUE(album->AlbumOpen);
    }
    void TearDown() override
    {
        // The album goes while the log is still open. From here on sheets holds a reference to a
        // deleted object and must not be used.
        album.reset();
        doc::ErrorLog::close();
    }
    QString logText() const
    {
        // Reads the file anew on each call, so it returns what has been logged up to that moment.
        QFile f(logPath);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    // Moves to a sheet as the strip does (the sheet-change hook runs and commits).
    void goToSheet(int id) { album->sqlArkusze().locate("ID", id); }
    // The object as the canvas holds it: a record of its current row.
    doc::TObj objectRecord(int id)
    {
        // Moves the object dataset to this row and leaves it there, so an operation run next
        // starts from this object.
        album->sqlObiekty().locate("ID", id);
        return doc::TObj(album->sqlObiekty(), album->sqlObiektyBin(), sheets.qualityThresholds());
    }
    // Undo, then a commit, so another connection sees what the album holds after the Undo.
    QString afterUndo()
    {
        undo();
        album->CommitAlbum();
        return dumpAlbumFile(path);
    }
    // Undo as the window runs it: the rollback, then the sheet reloaded through its hook.
    void undo()
    {
        album->UndoToLastCommit();
        // After the rollback the datasets must be brought back in line with the file, which is
        // what the hook does for the current sheet.
        album->sqlArkuszeAfterScroll();
    }
    // The commit does two things: it makes the state visible to the second connection and sets the
    // point that a later Undo returns to. Taking the dump after an operation would therefore make
    // that operation permanent.
    QString committedDump()
    {
        album->CommitAlbum();
        return dumpAlbumFile(path);
    }
    // What the album's own transaction sees.
    QVariant ownScalar(const QString &sql, const QVariantMap &binds = {})
    {
        return db::selectValue(album->IBTransactionAlbum(), sql, binds);
    }
};

} // namespace zv::test
