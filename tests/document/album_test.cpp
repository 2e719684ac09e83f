/*
 * Drives an Album on real database files made for each test and checks it from three sides: its
 * datasets, the calls it makes on its view, and what a second connection reads from the same file.
 * The helpers build a file through their own connection, commit and disconnect, and then a test
 * hands the path to OpenAlbum. The tests cover open, sheet change, edit, commit, undo, close, and
 * the schema upgrade that runs during the open. The fixture catches warning boxes and log lines,
 * so a refused open is checked by its tag as well as by the album's state.
 */
#include "document/album.h"
#include "document/log.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

using namespace zv;
using namespace zv::doc;

namespace {

const DbCredentials kCredentials{QStringLiteral("sysdba"), QStringLiteral("pinecrawl")};

// Records what the album asked of the layers above it.
class FakeView : public AlbumView {
public:
    QStringList calls;
    // A start value that differs from the empty string lets a test tell a caption that was cleared
    // from one that was not set at all.
    QString caption = QStringLiteral("<unset>");
    int busyDepth = 0;
    int pendingEdits = 0; // a canvas edit waiting to be stored
    std::function<void()> onCommitSelected;

    void showWorkPanel(bool v) override { calls << (v ? "showWorkPanel" : "hideWorkPanel"); }
    void commitSelectedObject() override
    {
        // The count drops before the callback runs, so a nested call made from within it does not
        // store the same edit twice. With no callback set the edit stays pending, because calling
        // an empty std::function would throw.
        if (pendingEdits > 0 && onCommitSelected) {
            --pendingEdits;
            onCommitSelected();
        }
    }
    void loadSheetIntoScene() override { calls << "loadSheetIntoScene"; }
    void redrawScene() override { calls << "redrawScene"; }
    void clearScene() override { calls << "clearScene"; }
    void fillThumbBar(Album &) override { calls << "fillThumbBar"; }
    void clearThumbBar() override { calls << "clearThumbBar"; }
    void selectThumb(int n) override { calls << QStringLiteral("selectThumb %1").arg(n); }
    void setAlbumCaption(const QString &f) override { caption = f; }
    void addRecentAlbum(const QString &p) override { calls << "addRecentAlbum"; }
    void updateActions() override { calls << "updateActions"; }
    void beginBusy() override { ++busyDepth; }
    void endBusy() override { --busyDepth; }
};

void exec(db::Transaction &tr, const QString &sql, const QVariantMap &binds = {})
{
    db::execute(tr, sql, binds);
}

// Returns the first column of the first row, found by the name the result gives it. Without a row
// the result is an invalid QVariant, so isNull() is true and toString() is empty.
QVariant scalar(db::Transaction &tr, const QString &sql)
{
    db::Query q(tr);
    q.setSql(sql);
    q.exec();
    const QVariant v = q.next() ? q.value(q.columnNames().value(0)) : QVariant();
    q.close();
    return v;
}

// An album file with three sheets (the cover and two spreads) and objects on the first spread.
QString albumWithSheets()
{
    const QString path = test::freshAlbumCopy();
    db::Database db;
    db.connect({path, kCredentials.user, kCredentials.password});
    db::Transaction tr(db);
    for (int i = 0; i < 3; ++i) {
        // The loop gives sheet IDs 10, 11 and 12 with KOLEJ 0, 1 and 2; only the first has UKLAD
        // CC. Each gets one image row, 100 to 102, tied to it by ARKUSZID.
        exec(tr, "insert into ARKUSZE (ID, KOLEJ, UKLAD, PARAMS) values (:id, :k, :u, :p)",
             {{"id", 10 + i}, {"k", i}, {"u", i == 0 ? "CC" : "LR"}, {"p", QStringLiteral("SZYK=LR\r\nTyp1=KOLOR")}});
        exec(tr, "insert into ARKUSZEBIN (ID, ARKUSZID) values (:id, :s)", {{"id", 100 + i}, {"s", 10 + i}});
    }
    // The only object belongs to sheet 11, so sheets 10 and 12 start empty. Its image row 300
    // points back to object 200.
    exec(tr, "insert into OBIEKTY (ID, ARKUSZ_ID, KOLEJ, TYP, POZX, POZY, SZER, WYS, OBROT, KRYCIE) "
             "values (200, 11, 1, 'FOTKA', 10, 20, 300, 200, 0, 100)");
    exec(tr, "insert into OBIEKTYBIN (ID, OBIEKTID) values (300, 200)");
    tr.commit();
    db.disconnect();
    return path;
}

// Members are built in the order of declaration and destroyed in reverse, so view and geometry
// exist before album is constructed from them and outlive it.
struct AlbumFixture : ::testing::Test {
    FakeView view;
    AlbumGeometry geometry;
    std::unique_ptr<Album> album = std::make_unique<Album>(view, geometry, kCredentials);
    QStringList shownBoxes;

    void SetUp() override
    {
        logPath = test::newTempFolder("log") + "test.log";
        ErrorLog::open(logPath);
        // The handler keeps the caption, which carries the tag the tests compare, and drops the
        // message. It captures this, so TearDown has to replace it before the fixture is gone.
        ErrorLog::setWarningBox([this](const QString &caption, const QString &) { shownBoxes << caption; });
    }
    void TearDown() override
    {
        album.reset();
        ErrorLog::setWarningBox({});
        ErrorLog::close();
    }
    QString logText() const
    {
        QFile f(logPath);
        f.open(QIODevice::ReadOnly);
        return QString::fromLocal8Bit(f.readAll());
    }
    // The value as another connection sees it: what the album file holds after commits.
    QVariant committed(const QString &path, const QString &sql)
    {
        // A connection of its own is the point here: reading through the album's transaction would
        // also show changes not yet committed.
        db::Database db;
        db.connect({path, kCredentials.user, kCredentials.password});
        db::Transaction tr(db);
        const QVariant v = scalar(tr, sql);
        tr.rollback();
        db.disconnect();
        return v;
    }
    QString logPath;
};

} // namespace

TEST_F(AlbumFixture, OpensOnTheFirstSheetWithItsObjects)
{
    const QString path = albumWithSheets();
    album->OpenAlbum(path);

    EXPECT_TRUE(album->AlbumOpen);
    EXPECT_FALSE(album->Modified);
    EXPECT_EQ(album->currentSheetId(), 10);
    EXPECT_EQ(album->sqlArkusze().recordCount(), 3);
    EXPECT_EQ(album->sqlArkuszeBin().asInt("ARKUSZID"), 10);
    EXPECT_EQ(view.caption, "album.kdv2");
    EXPECT_EQ(album->LastAlbumDir, QFileInfo(path).absolutePath() + "/");
    // The first load does not redraw; the hook ran once, then the strip was filled.
    EXPECT_EQ(view.calls.count("loadSheetIntoScene"), 1);
    EXPECT_EQ(view.calls.count("redrawScene"), 0);
    EXPECT_LT(view.calls.indexOf("loadSheetIntoScene"), view.calls.indexOf("fillThumbBar"));
    EXPECT_EQ(view.busyDepth, 0);

    // Moving the sheet cursor selects that sheet's objects and their image row.
    album->sqlArkusze().next();
    EXPECT_EQ(album->currentSheetId(), 11);
    EXPECT_EQ(album->sqlObiekty().recordCount(), 1);
    EXPECT_EQ(album->sqlObiektyBin().asInt("ID"), 300);
    EXPECT_EQ(album->sqlArkuszeBin().asInt("ARKUSZID"), 11);
    // This is the second load, so unlike the first it redraws. The thumb number counts from 1,
    // which makes sheet 11 number 2 although its KOLEJ is 1.
    EXPECT_EQ(view.calls.count("redrawScene"), 1);
    EXPECT_TRUE(view.calls.contains("selectThumb 2"));
}

// The image datasets hold the rows of the selected sheet only, read when the sheet is selected:
// rows written by statements (a photo swap across sheets) are seen, rows of other sheets never
// are, and no other sheet's image row is ever current, not even for a sheet that lost its own
// (an edit of its background must not land on the sheet shown before).
TEST_F(AlbumFixture, ASheetChangeReadsOnlyThatSheetsImageRows)
{
    const QString path = albumWithSheets();
    album->OpenAlbum(path);
    ASSERT_TRUE(album->AlbumOpen);
    EXPECT_EQ(album->sqlArkuszeBin().recordCount(), 1);
    EXPECT_TRUE(album->sqlObiektyBin().isEmpty());   // the cover has no objects

    // Written behind the datasets' backs, on the sheet not shown and on the one that is.
    db::Transaction &tr = album->IBTransactionAlbum();
    exec(tr, "insert into OBIEKTY (ID, ARKUSZ_ID, KOLEJ, TYP, POZX, POZY, SZER, WYS, OBROT, KRYCIE) "
             "values (201, 11, 2, 'FOTKA', 10, 20, 300, 200, 0, 100)");
    exec(tr, "insert into OBIEKTYBIN (ID, OBIEKTID) values (301, 201)");
    exec(tr, "insert into OBIEKTY (ID, ARKUSZ_ID, KOLEJ, TYP, POZX, POZY, SZER, WYS, OBROT, KRYCIE) "
             "values (202, 12, 1, 'FOTKA', 10, 20, 300, 200, 0, 100)");
    exec(tr, "insert into OBIEKTYBIN (ID, OBIEKTID) values (302, 202)");
    // Sheet 12 loses its image row but keeps an object, so the move from 11 to 12 shows whether
    // the row of sheet 11 wrongly stays current.
    exec(tr, "delete from ARKUSZEBIN where ARKUSZID = 12");

    struct Case {
        int recNo;
        int sheetId;
        bool sheetImageRow;
        QList<int> imageRows;
    };
    // The order matters. Record 2 finds row 301 next to 300, record 3 has 302 but no sheet image,
    // record 1 has no object rows, and the return to record 2 must read the same two rows again.
    for (const Case &c : {Case{2, 11, true, {300, 301}}, Case{3, 12, false, {302}}, Case{1, 10, true, {}},
                          Case{2, 11, true, {300, 301}}}) {
        SCOPED_TRACE(c.sheetId);
        album->sqlArkusze().setRecNo(c.recNo);
        ASSERT_EQ(album->currentSheetId(), c.sheetId);
        db::DataSet &sheetImages = album->sqlArkuszeBin();
        EXPECT_EQ(sheetImages.recordCount(), c.sheetImageRow ? 1 : 0);
        if (c.sheetImageRow)
            EXPECT_EQ(sheetImages.asInt("ARKUSZID"), c.sheetId);
        db::DataSet &images = album->sqlObiektyBin();
        QList<int> ids;
        if (!images.isEmpty()) {
            // Walking the image rows here only collects IDs, so the scroll hook is paused and the
            // record number set silently. The pause ends with this block, before the object cursor
            // moves below.
            db::ScrollHookPause pause(images);
            for (int r = 1; r <= images.recordCount(); ++r) {
                images.setRecNoSilently(r);
                ids << images.asInt("ID");
            }
        }
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.imageRows);
        // The object cursor still places the image row of its object.
        if (!album->sqlObiekty().isEmpty()) {
            album->sqlObiekty().last();
            EXPECT_EQ(images.asInt("OBIEKTID"), album->sqlObiekty().asInt("ID"));
        }
    }
}

TEST_F(AlbumFixture, AlbumWithoutSheetsIsRefusedAndNotLeftConnected)
{
    // The copy gets no rows, so connecting succeeds and the refusal comes from the empty sheet
    // list. The album then has to drop the connection it has just made.
    album->OpenAlbum(test::freshAlbumCopy());
    EXPECT_FALSE(album->AlbumOpen);
    EXPECT_FALSE(album->IBDatabaseAlbum().connected());
    EXPECT_EQ(shownBoxes, QStringList{"U1.OA.1110"});
    EXPECT_TRUE(logText().contains("holds no sheets")) << qPrintable(logText());
}

TEST_F(AlbumFixture, CommitKeepsChangesAndUndoReturnsToTheLastCommit)
{
    const QString path = albumWithSheets();
    album->OpenAlbum(path);
    auto &sheets = album->sqlArkusze();

    sheets.edit();
    sheets.setValue("PARAMS", QStringLiteral("SZYK=CC"));
    sheets.post();
    // The test writes through the dataset and sets the flag by hand, so that a cleared flag
    // afterwards can be put down to CommitAlbum.
    album->Modified = true;
    ASSERT_TRUE(album->CommitAlbum());
    EXPECT_FALSE(album->Modified);
    EXPECT_EQ(committed(path, "select PARAMS from ARKUSZE where ID = 10").toString(), "SZYK=CC");

    // The second edit shows where Undo stops. PARAMS went from the inserted text to SZYK=CC, which
    // was committed, and then to SZYK=XR, so Undo must give SZYK=CC and not the text the album was
    // opened with.
    sheets.edit();
    sheets.setValue("PARAMS", QStringLiteral("SZYK=XR"));
    sheets.post();
    album->Modified = true;
    album->UndoToLastCommit();
    EXPECT_FALSE(album->Modified);
    EXPECT_EQ(sheets.asString("PARAMS"), "SZYK=CC");
    EXPECT_TRUE(sheets.isOpen());
    EXPECT_EQ(committed(path, "select PARAMS from ARKUSZE where ID = 10").toString(), "SZYK=CC");
}

TEST_F(AlbumFixture, CommitStoresThePendingCanvasEditFirst)
{
    const QString path = albumWithSheets();
    album->OpenAlbum(path);
    album->sqlArkusze().next();
    view.pendingEdits = 1;
    // The edit happens only when the album calls commitSelectedObject. If CommitAlbum did that
    // after its database commit, or not at all, the file would still hold POZX 10 instead of 77.
    view.onCommitSelected = [this] {
        auto &objects = album->sqlObiekty();
        objects.edit();
        objects.setValue("POZX", 77);
        objects.post();
    };
    ASSERT_TRUE(album->CommitAlbum());
    EXPECT_EQ(committed(path, "select POZX from OBIEKTY where ID = 200").toInt(), 77);
}

TEST_F(AlbumFixture, UndoAfterReorderRestoresTheSheetOrder)
{
    const QString path = albumWithSheets();
    album->OpenAlbum(path);
    album->sqlArkusze().setRecNo(2);
    // Swaps sheets 11 and 12: 11 goes from KOLEJ 1 to 2 and 12 from 2 to 1. Neither update is
    // committed, so Undo has both to take back.
    exec(album->IBTransactionAlbum(), "update ARKUSZE set KOLEJ = 2 where ID = 11");
    exec(album->IBTransactionAlbum(), "update ARKUSZE set KOLEJ = 1 where ID = 12");
    album->SheetOrderChanged = true;
    album->Modified = true;
    view.calls.clear();

    album->UndoToLastCommit();

    EXPECT_FALSE(album->SheetOrderChanged);
    EXPECT_EQ(album->currentSheetId(), 11);
    EXPECT_TRUE(album->sheetHookAttached());
    EXPECT_EQ(view.calls.count("fillThumbBar"), 1);
    EXPECT_EQ(view.calls.count("loadSheetIntoScene"), 0); // the hook was held off while reopening
    QList<int> order;
    // This walk moves the sheet cursor and so sets off the hook, which is why it follows the
    // checks on the view's calls and the current sheet.
    for (album->sqlArkusze().first(); !album->sqlArkusze().eof(); album->sqlArkusze().next())
        order << album->sqlArkusze().asInt("ID");
    EXPECT_EQ(order, (QList<int>{10, 11, 12}));
}

TEST_F(AlbumFixture, CloseWithoutCommitRollsBack)
{
    const QString path = albumWithSheets();
    album->OpenAlbum(path);
    exec(album->IBTransactionAlbum(), "update ARKUSZE set PARAMS = 'lost' where ID = 12");
    album->CloseAlbum();
    EXPECT_FALSE(album->AlbumOpen);
    EXPECT_FALSE(album->IBDatabaseAlbum().connected());
    EXPECT_EQ(view.caption, "");
    EXPECT_NE(committed(path, "select PARAMS from ARKUSZE where ID = 12").toString(), "lost");
}

TEST_F(AlbumFixture, DamagedOrMissingFileFailsTheOpenAndLeavesNoAlbum)
{
    const QString damaged = test::newTempFolder("damaged") + "bad.kdv2";
    {
        QFile f(damaged);
        f.open(QIODevice::WriteOnly);
        // The file exists and has a size, 65536 bytes, but each byte is the same, so the open
        // fails on its content; the missing path fails because there is no file.
        f.write(QByteArray(64 * 1024, '\x5a'));
    }
    const QString missing = test::newTempFolder("missing") + "none.kdv2";

    for (const QString &path : {damaged, missing}) {
        SCOPED_TRACE(path.toStdString());
        // A good album open first: the failed open must not leave it open.
        album->OpenAlbum(albumWithSheets());
        ASSERT_TRUE(album->AlbumOpen);
        shownBoxes.clear();
        album->OpenAlbum(path);
        EXPECT_FALSE(album->AlbumOpen);
        EXPECT_FALSE(album->IBDatabaseAlbum().connected());
        EXPECT_EQ(shownBoxes, QStringList{"U1.OA.1110"});
        EXPECT_EQ(view.caption, "");
    }
    EXPECT_EQ(logText().count("[U1.OA.1110]"), 2);
}

TEST_F(AlbumFixture, LockConflictWithASecondConnectionFailsAtOnce)
{
    const QString path = albumWithSheets();
    album->OpenAlbum(path);

    db::Database other;
    other.connect({path, kCredentials.user, kCredentials.password});
    db::Transaction otherTr(other);
    // The update stays uncommitted, so the other transaction holds row 10 while the album tries to
    // change it.
    exec(otherTr, "update ARKUSZE set PARAMS = 'other' where ID = 10");

    QElapsedTimer clock;
    clock.start();
    auto &sheets = album->sqlArkusze();
    sheets.edit();
    sheets.setValue("PARAMS", QStringLiteral("mine"));
    try {
        sheets.post();
        FAIL() << "the update should conflict";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.kind(), Exception::Kind::Locked);
    }
    sheets.cancel();
    EXPECT_LT(clock.elapsed(), 5000); // nowait: no lock wait at all
    otherTr.rollback();
}

// --- Schema upgrade -----------------------------------------------------------------------------

namespace {

// An album of the earlier schema: OBIEKTYBIN without TRESC, contents kept in FULLBIN.
QString oldSchemaAlbum(bool withTresc)
{
    const QString path = test::newTempFolder("old") + "old.kdv2";
    db::Database::create({path, kCredentials.user, kCredentials.password});
    db::Database db;
    db.connect({path, kCredentials.user, kCredentials.password});
    db::Transaction tr(db);
    QFile schemaFile(test::sourceDir() + "data/album.sql");
    schemaFile.open(QIODevice::ReadOnly);
    QString schema = QString::fromUtf8(schemaFile.readAll());
    // The column is taken out by an exact match on the script's text, comma and line breaks
    // included. If those lines in album.sql change, replace() finds nothing and the column stays
    // in, so the two have to be changed together.
    if (!withTresc) {
        schema.replace(QStringLiteral("  TEXCIEN BLOB SUB_TYPE 0,\n  TRESC BLOB SUB_TYPE 1 SEGMENT SIZE 80 CHARACTER SET UNICODE_FSS\n"),
                       QStringLiteral("  TEXCIEN BLOB SUB_TYPE 0\n"));
    }
    db::executeScript(tr, schema);
    exec(tr, "insert into ARKUSZE (ID, KOLEJ, UKLAD) values (1, 1, 'LR')");
    exec(tr, "insert into ARKUSZEBIN (ID, ARKUSZID) values (1, 1)");
    const QStringList kinds{"TEKST", "KALENDARZ", "FOTKA", "KLIPART"};
    // IDs run from 1 to 4 in the order of kinds: 1 TEKST, 2 KALENDARZ, 3 FOTKA, 4 KLIPART. The
    // upgrade test checks them by these numbers.
    for (int i = 0; i < kinds.size(); ++i) {
        exec(tr, "insert into OBIEKTY (ID, ARKUSZ_ID, KOLEJ, TYP) values (:id, 1, :k, :t)",
             {{"id", i + 1}, {"k", i + 1}, {"t", kinds[i]}});
        // :id is bound once and fills both ID and OBIEKTID. TRESC is left out even when the column
        // exists, which is the state of an upgrade stopped before its copy.
        exec(tr, "insert into OBIEKTYBIN (ID, OBIEKTID, FULLBIN) values (:id, :id, :b)",
             {{"id", i + 1}, {"b", QByteArray("content of ") + kinds[i].toLatin1()}});
    }
    tr.commit();
    db.disconnect();
    return path;
}

} // namespace

TEST_F(AlbumFixture, UpgradeCopiesFullBinForTextsAndCalendarsOnly)
{
    for (bool interrupted : {false, true}) {
        SCOPED_TRACE(interrupted ? "column added, copy not yet done" : "earlier schema");
        const QString path = oldSchemaAlbum(interrupted);
        album->OpenAlbum(path);
        EXPECT_TRUE(album->AlbumOpen);
        // CloseAlbum rolls back what is not committed, so text found afterwards proves that the
        // upgrade committed its work during the open.
        album->CloseAlbum();
        EXPECT_EQ(committed(path, "select TRESC from OBIEKTYBIN where ID = 1").toString(), "content of TEKST");
        EXPECT_EQ(committed(path, "select TRESC from OBIEKTYBIN where ID = 2").toString(), "content of KALENDARZ");
        EXPECT_TRUE(committed(path, "select TRESC from OBIEKTYBIN where ID = 3").isNull());
        EXPECT_TRUE(committed(path, "select TRESC from OBIEKTYBIN where ID = 4").isNull());
    }
}

// An album that cannot be brought up to date would open with its texts and calendars empty:
// the failure is shown under its own tag, in one box that says the album is not opened, and the
// file is left as it was.
TEST_F(AlbumFixture, AnUpgradeThatFailsIsShownAndTheAlbumIsNotOpened)
{
    const QString path = oldSchemaAlbum(true); // the column is there, the contents not yet copied
    // A text's content that is no well-formed text: the engine refuses to copy it into the text
    // column. (An album with a check constraint of its own is refused before any upgrade.)
    const QByteArray malformed("\xC3\x28\xFF\xFE not text");
    {
        db::Database db;
        db.connect({path, kCredentials.user, kCredentials.password});
        db::Transaction tr(db);
        // Only object 1, a TEKST, gets the bad bytes; the calendar keeps its valid content, so a
        // single row is enough to refuse the whole album.
        exec(tr, "update OBIEKTYBIN set FULLBIN = :b where ID = 1", {{"b", malformed}});
        tr.commit();
        db.disconnect();
    }

    album->OpenAlbum(path);
    EXPECT_FALSE(album->AlbumOpen);
    EXPECT_FALSE(album->IBDatabaseAlbum().connected());
    EXPECT_EQ(shownBoxes, QStringList({"ADB.ADB.39"}));
    EXPECT_TRUE(logText().contains("[ADB.ADB.39]")) << logText().toStdString();
    EXPECT_TRUE(logText().contains("[U1.OA.1110]")) << "the refused open is logged as well";
    EXPECT_FALSE(view.calls.contains("addRecentAlbum"));
    EXPECT_TRUE(committed(path, "select TRESC from OBIEKTYBIN where ID = 1").isNull());
    EXPECT_EQ(committed(path, "select FULLBIN from OBIEKTYBIN where ID = 1").toByteArray(), malformed);
}

TEST_F(AlbumFixture, UpgradeChangesNothingInACurrentAlbum)
{
    const QString path = albumWithSheets();
    {
        db::Database db;
        db.connect({path, kCredentials.user, kCredentials.password});
        db::Transaction tr(db);
        exec(tr, "insert into OBIEKTY (ID, ARKUSZ_ID, KOLEJ, TYP) values (201, 11, 2, 'TEKST')");
        // FULLBIN and TRESC differ on purpose: a repeated copy would replace the text by the stale
        // bytes, and the check below would see it.
        exec(tr, "insert into OBIEKTYBIN (ID, OBIEKTID, FULLBIN, TRESC) values (301, 201, :b, :t)",
             {{"b", QByteArray("stale bytes")}, {"t", QStringLiteral("Zażółć")}});
        tr.commit();
        db.disconnect();
    }
    album->OpenAlbum(path);
    album->CloseAlbum();
    EXPECT_EQ(committed(path, "select TRESC from OBIEKTYBIN where ID = 301").toString(), QStringLiteral("Zażółć"));
    EXPECT_FALSE(logText().contains("ADB.ADB.39"));
}
