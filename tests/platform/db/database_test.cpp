/*
 * Exercises the database layer against a real Firebird engine: connections, transactions, queries,
 * datasets, blobs, scripts and file validation. Tests on the DbTest fixture start with an open
 * m_db, a transaction m_tr and an ITEMS table of three rows, while the DbOpen tests make their own
 * files. Queries and datasets are bound to a transaction. A hard commit, a disconnect or the end
 * of that transaction closes an open dataset, whereas commitRetaining and rollbackRetaining leave
 * it open in its place. Many checks close and reopen a dataset to compare what is stored with what
 * its buffer holds.
 */
#include "tests/platform/db/db_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

namespace zv::db::test {
namespace {

// Reads the row the dataset stands on, so the result changes with its position.
QString nameOf(DataSet &ds)
{
    return ds.asString(QStringLiteral("NAME"));
}

// Stores bytes as the DATA blob of item id.
void storeItemData(Transaction &tr, int id, const QByteArray &bytes)
{
    Query q(tr);
    q.setSql(QStringLiteral("update ITEMS set DATA = :d where ID = :id"));
    q.bind(QStringLiteral("d"), bytes);
    q.bind(QStringLiteral("id"), id);
    // The update stays uncommitted in tr; committing is left to the caller.
    q.exec();
}

// Bytes that no compression or pattern of the engine's makes small.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    QRandomGenerator gen(seed);
    for (char &c : bytes)
        c = char(gen.bounded(256));
    return bytes;
}

TEST_F(DbTest, ConnectsAndDisconnects)
{
    EXPECT_TRUE(m_db.connected());
    EXPECT_EQ(m_db.path(), m_params.path);
    m_db.disconnect();
    EXPECT_FALSE(m_db.connected());
    // Disconnecting ends the transaction as well, but the object stays bound to the database and
    // is used again after the reconnect below.
    EXPECT_FALSE(m_tr->active());
    m_db.disconnect(); // a second time does nothing
    m_db.connect(m_params);
    Query q(*m_tr);
    q.setSql(QStringLiteral("select count(*) as N from ITEMS"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt(QStringLiteral("N")), 3);
}

TEST_F(DbTest, TransactionStartsWithTheFirstStatement)
{
    // Ends whatever the fixture left open, so that the test begins without an active transaction.
    m_tr->commit();
    EXPECT_FALSE(m_tr->active());
    Query q(*m_tr);
    q.setSql(QStringLiteral("select ID from ITEMS"));
    // Setting the SQL text does not start the transaction; executing it does.
    EXPECT_FALSE(m_tr->active());
    q.exec();
    EXPECT_TRUE(m_tr->active());
}

TEST_F(DbTest, CommitRetainingKeepsDatasetOpenAndPositioned)
{
    DataSet ds(*m_tr, QStringLiteral("ITEMS"));
    ds.setSelectSql(QStringList{"select *", "from ITEMS", "order by KOLEJ"});
    ds.open();
    // Moves to the second row, so that the position checked after the commit differs from the one
    // a reopened dataset would have.
    ds.next();
    ds.edit();
    ds.setValue(QStringLiteral("NAME"), QStringLiteral("changed"));
    ds.post();
    m_tr->commitRetaining();
    EXPECT_TRUE(m_tr->active());
    EXPECT_TRUE(ds.isOpen());
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(nameOf(ds), QStringLiteral("changed"));
    EXPECT_EQ(committedCount(QStringLiteral("where NAME = 'changed'")), 1);
    // The rest of the rows must still be reachable after the commit, not just the current one.
    ds.next();
    EXPECT_EQ(ds.asInt(QStringLiteral("ID")), 3);
}

TEST_F(DbTest, RollbackRetainingUndoesToTheLastCommit)
{
    DataSet ds(*m_tr, QStringLiteral("ITEMS"));
    ds.setSelectSql(QStringLiteral("select * from ITEMS order by ID"));
    ds.open();
    ds.edit();
    ds.setValue(QStringLiteral("NAME"), QStringLiteral("kept"));
    ds.post();
    // Marks the point the rollback returns to: "kept" is stored for good and "undone" is not.
    m_tr->commitRetaining();
    ds.edit();
    ds.setValue(QStringLiteral("NAME"), QStringLiteral("undone"));
    ds.post();
    ds.next();
    m_tr->rollbackRetaining();
    EXPECT_TRUE(ds.isOpen());
    // Row numbers start at 1, so this is the row that next() moved to; the rollback does not move
    // the dataset.
    EXPECT_EQ(ds.recNo(), 2);
    ds.first();
    EXPECT_EQ(nameOf(ds), QStringLiteral("undone")); // the buffer keeps what it holds...
    ds.refresh();
    EXPECT_EQ(nameOf(ds), QStringLiteral("kept")); // ...until the row is reread
}

TEST_F(DbTest, DisconnectWithoutCommitRollsBackAndClosesWhatIsBound)
{
    DataSet ds(*m_tr, QStringLiteral("ITEMS"));
    ds.setSelectSql(QStringLiteral("select * from ITEMS"));
    ds.open();
    Query q(*m_tr);
    q.setSql(QStringLiteral("delete from ITEMS where ID = :id"));
    q.bind(QStringLiteral("id"), 1);
    q.exec();
    // The delete has worked but is not committed, which is what the disconnect has to undo.
    EXPECT_EQ(q.rowsAffected(), 1);
    Query cursor(*m_tr);
    cursor.setSql(QStringLiteral("select ID from ITEMS"));
    cursor.exec();
    ASSERT_TRUE(cursor.next());

    m_db.disconnect();
    EXPECT_FALSE(ds.isOpen());
    // A cursor cut off by the disconnect reports that there are no more rows and does not throw.
    EXPECT_FALSE(cursor.next());

    m_db.connect(m_params);
    ds.open();
    // All three rows are back, so the pending delete was rolled back and not committed.
    EXPECT_EQ(ds.recordCount(), 3);
    // Neither the SQL text nor the bound id is set again; one affected row shows that both
    // outlived the connection.
    q.exec(); // the query prepares again on the new connection
    EXPECT_EQ(q.rowsAffected(), 1);
}

TEST_F(DbTest, HardCommitClosesDatasets)
{
    DataSet ds(*m_tr, QStringLiteral("ITEMS"));
    ds.setSelectSql(QStringLiteral("select * from ITEMS"));
    ds.open();
    // Unlike commitRetaining, this ends the transaction, and an open dataset cannot outlive it.
    m_tr->commit();
    EXPECT_FALSE(ds.isOpen());
    EXPECT_FALSE(m_tr->active());
}

TEST_F(DbTest, DestroyingObjectsInAnyOrderLeavesNothingDangling)
{
    auto tr = std::make_unique<Transaction>(m_db);
    auto ds = std::make_unique<DataSet>(*tr, QStringLiteral("ITEMS"));
    auto q = std::make_unique<Query>(*tr);
    ds->setSelectSql(QStringLiteral("select * from ITEMS"));
    ds->open();
    q->setSql(QStringLiteral("select ID from ITEMS"));
    q->exec();
    // The transaction goes first although a dataset and a query still refer to it, which is the
    // hardest order for them.
    tr.reset(); // rolls back, lets the dataset and query go
    EXPECT_FALSE(ds->isOpen());
    // With their transaction gone, both objects have to report an error instead of using what they
    // were bound to. Destroying them afterwards must work too.
    EXPECT_THROW(ds->open(), DbError);
    EXPECT_THROW(q->exec(), DbError);
    ds.reset();
    q.reset();
}

TEST_F(DbTest, LockConflictFailsAtOnceAsLocked)
{
    Query mine(*m_tr);
    mine.setSql(QStringLiteral("update ITEMS set NAME = 'mine' where ID = 1"));
    // Left uncommitted on purpose: the change holds row 1 against the second connection.
    mine.exec();

    Database other;
    other.connect(m_params);
    // Declared after its database and therefore destroyed before it.
    Transaction tr(other);
    Query theirs(tr);
    theirs.setSql(QStringLiteral("update ITEMS set NAME = 'theirs' where ID = 1"));
    try {
        theirs.exec();
        FAIL() << "a conflicting update must fail";
    } catch (const DbError &e) {
        // The conflict has its own kind, so it can be told from a broken statement without reading
        // the engine's text.
        EXPECT_EQ(e.kind(), Exception::Kind::Locked) << e.what();
        EXPECT_NE(e.gdsCode(), 0);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot execute"))) << e.what();
    }
}

TEST(DbOpen, MissingFileIsNotFound)
{
    Database db;
    ConnectParams p;
    // The folder exists and just the file is missing, so the error is about the file itself.
    p.path = zv::test::newTempFolder(QStringLiteral("missing")) + QStringLiteral("none.kdv2");
    p.user = QStringLiteral("sysdba");
    try {
        db.connect(p);
        FAIL() << "connecting to a missing file must fail";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), Exception::Kind::NotFound) << e.what();
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot open database ") + p.path + u':')) << e.what();
        EXPECT_FALSE(e.engineMessage().isEmpty());
        // The operation is the part of the message before the colon; what the engine said is kept
        // separately.
        EXPECT_EQ(e.operation(), QStringLiteral("Cannot open database ") + p.path);
    }
    // A failed connect must not leave the object half open.
    EXPECT_FALSE(db.connected());
}

TEST(DbOpen, DamagedFileFailsWithDbError)
{
    ConnectParams p;
    p.path = zv::test::newTempFolder(QStringLiteral("damaged")) + QStringLiteral("noise.kdv2");
    p.user = QStringLiteral("sysdba");
    QFile f(p.path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray noise = randomBytes(64 * 1024, 42);
    f.write(noise);
    // Closed before connecting so that the noise is on disk and not still in the file object's
    // buffer.
    f.close();

    Database db;
    try {
        db.connect(p);
        FAIL() << "a damaged file must not open";
    } catch (const DbError &e) {
        // Damage must not pass for a missing file or for one in use.
        EXPECT_NE(e.kind(), Exception::Kind::NotFound) << e.what();
        EXPECT_NE(e.kind(), Exception::Kind::Locked) << e.what();
        EXPECT_FALSE(e.engineMessage().isEmpty());
    }
    EXPECT_FALSE(db.connected());
}

TEST(DbOpen, CreateRefusesAnExistingFile)
{
    ConnectParams p;
    p.path = zv::test::newTempFolder(QStringLiteral("exists")) + QStringLiteral("it's here.fdb"); // a quote in the path
    p.user = QStringLiteral("sysdba");
    // The quote in the name must reach the file system unchanged; the next line looks for exactly
    // that name.
    Database::create(p);
    EXPECT_TRUE(QFile::exists(p.path));
    EXPECT_THROW(Database::create(p), DbError);
    Database db;
    // The refused second create has left the first file intact and usable.
    db.connect(p);
    EXPECT_TRUE(db.connected());
}

TEST_F(DbTest, QueryBindsNamedParametersAndLeavesQuotedTextAlone)
{
    Query q(*m_tr);
    // The quoted ':x' is text and not a parameter. :id occurs twice, and the single bind below
    // fills both places. Names match without regard to case, as "ID" shows here and :Id in the
    // next statement.
    q.setSql(QStringLiteral("insert into ITEMS (ID, NAME, KOLEJ) values (:id, ':x', :id)"));
    q.bind(QStringLiteral("ID"), 7);
    q.exec();
    // The lines have to be joined with line breaks: otherwise the comment in the second one would
    // swallow the condition on ID. The name inside that comment must not become a parameter.
    q.setSql(QStringList{"select NAME, KOLEJ from ITEMS", "where NAME = ':x' -- :not_a_param", "  and ID = :Id"});
    q.bind(QStringLiteral("id"), 7);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString(QStringLiteral("NAME")), QStringLiteral(":x"));
    EXPECT_EQ(q.asInt(QStringLiteral("KOLEJ")), 7);
    EXPECT_FALSE(q.next());
    // Binding a name the statement does not have is an error and is not silently ignored.
    EXPECT_THROW(q.bind(QStringLiteral("not_a_param"), 1), Exception);
}

TEST_F(DbTest, EmptyStringBindsNullButStoredEmptyStringsSurviveAnUpdate)
{
    Query q(*m_tr);
    q.setSql(QStringLiteral("update ITEMS set NAME = :name where ID = 1"));
    // An empty QString is stored as NULL, while the '' written in the SQL below stays an empty
    // string. The rows checked later hold one of each.
    q.bind(QStringLiteral("name"), QString());
    q.exec();
    q.setSql(QStringLiteral("update ITEMS set NAME = '' where ID = 2"));
    q.exec();

    DataSet ds(*m_tr, QStringLiteral("ITEMS"));
    ds.setSelectSql(QStringLiteral("select * from ITEMS order by ID"));
    ds.open();
    EXPECT_TRUE(ds.isNull(QStringLiteral("NAME")));
    EXPECT_TRUE(ds.value(QStringLiteral("NAME")).isNull());
    ds.next();
    EXPECT_FALSE(ds.isNull(QStringLiteral("NAME")));
    ds.edit();
    ds.setValue(QStringLiteral("KOLEJ"), 21); // NAME is not assigned: its '' stays ''
    ds.post();
    EXPECT_FALSE(ds.isNull(QStringLiteral("NAME")));
    ds.edit();
    // Assigning an empty string turns the field to NULL at once, before the post.
    ds.setValue(QStringLiteral("NAME"), QStringLiteral(""));
    EXPECT_TRUE(ds.isNull(QStringLiteral("NAME")));
    ds.post();
    EXPECT_TRUE(ds.isNull(QStringLiteral("NAME")));
}

TEST_F(DbTest, ValuesComeTyped)
{
    Query q(*m_tr);
    q.setSql(QStringLiteral("update ITEMS set PRICE = :p, BIG = :b, RATIO = :r, DATA = :d, TXT = :t where ID = 1"));
    // A decimal column takes its value as text, which avoids rounding through a double.
    q.bind(QStringLiteral("p"), QStringLiteral("12.3456"));
    q.bind(QStringLiteral("b"), qint64(1) << 40);
    q.bind(QStringLiteral("r"), 0.25);
    // The length is given because the first byte is zero and would otherwise end the literal.
    q.bind(QStringLiteral("d"), QByteArray("\x00\x01", 2));
    q.bind(QStringLiteral("t"), QStringLiteral("text"));
    q.exec();

    DataSet ds(*m_tr, QStringLiteral("ITEMS"));
    ds.setSelectSql(QStringLiteral("select * from ITEMS order by ID"));
    ds.open();
    struct Case {
        const char *column;
        QMetaType::Type type;
        QVariant value;
    };
    const Case cases[] = {
        {"ID", QMetaType::Int, 1},
        {"KOLEJ", QMetaType::Int, 10},
        {"NAME", QMetaType::QString, QStringLiteral("Abc")},
        {"CODE", QMetaType::QString, QStringLiteral("LR")},
        {"PRICE", QMetaType::Double, 12.3456},
        {"BIG", QMetaType::LongLong, qint64(1) << 40},
        {"RATIO", QMetaType::Double, 0.25},
        {"DATA", QMetaType::QByteArray, QByteArray("\x00\x01", 2)},
        {"TXT", QMetaType::QString, QStringLiteral("text")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        const QVariant v = ds.value(QString::fromLatin1(c.column));
        // The type is checked separately because QVariant can find numbers of different types
        // equal, so the value alone would not reveal an int returned as a double.
        EXPECT_EQ(v.typeId(), int(c.type));
        EXPECT_EQ(v, c.value);
    }
    // A CHAR keeps its declared width: 'C' in CHAR(2) reads "C ".
    ds.next();
    EXPECT_EQ(ds.asString(QStringLiteral("CODE")), QStringLiteral("C "));
    // Row 2 has no price; the value comes back as null and not as 0.
    EXPECT_TRUE(ds.value(QStringLiteral("PRICE")).isNull());
}

TEST_F(DbTest, ScaledNumericsReadExactly)
{
    struct Case {
        QVariant stored;
        int scale;
        qint64 expected;
    };
    // asScaled gives the value times ten to the power of scale as a whole number. For 12.3456 with
    // scale 2 that is 1234.56, rounded to 1235; -12.3450 gives -1234.5 and so -1235. NULL reads as
    // 0.
    const Case cases[] = {
        {QStringLiteral("12.3456"), 4, 123456},
        {QStringLiteral("12.3456"), 2, 1235},   // rounded half away from zero
        {QStringLiteral("-12.3450"), 2, -1235},
        {QStringLiteral("0.1"), 4, 1000},
        {QStringLiteral("92233720368.5477"), 4, 922337203685477}, // beyond a double's exact range
        {7, 4, 70000},
        {2.5, 0, 3},
        {QVariant(), 4, 0},
    };
    Query upd(*m_tr);
    upd.setSql(QStringLiteral("update ITEMS set PRICE = :p where ID = 1"));
    Query sel(*m_tr);
    sel.setSql(QStringLiteral("select PRICE from ITEMS where ID = 1"));
    DataSet ds(*m_tr, QStringLiteral("ITEMS"));
    ds.setSelectSql(QStringLiteral("select * from ITEMS where ID = 1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // The same prepared statements run for all the cases, so a value left over from the case
        // before would show as well.
        upd.bind(QStringLiteral("p"), c.stored);
        upd.exec();
        sel.exec();
        ASSERT_TRUE(sel.next());
        EXPECT_EQ(sel.asScaled(QStringLiteral("PRICE"), c.scale), c.expected);
        // An open dataset keeps the rows it has read, so it is reopened to see the price just
        // written.
        ds.close();
        ds.open();
        EXPECT_EQ(ds.asScaled(QStringLiteral("PRICE"), c.scale), c.expected);
    }
    // Writing through the dataset keeps the exact digits too.
    ds.edit();
    ds.setValue(QStringLiteral("PRICE"), QStringLiteral("922337203685.4775"));
    ds.post();
    // 9223372036854775 lies above 2^53 (9007199254740992), from where a double no longer holds
    // each whole number. A detour through double could change the last digits.
    EXPECT_EQ(ds.asScaled(QStringLiteral("PRICE"), 4), 9223372036854775LL);
}

TEST_F(DbTest, BinaryBlobOfOneMebibyteComesBackExactly)
{
    const QByteArray bytes = randomBytes(1024 * 1024, 7);
    storeItemData(*m_tr, 2, bytes);

    Query q(*m_tr);
    q.setSql(QStringLiteral("select DATA from ITEMS where ID = 2"));
    q.exec();
    ASSERT_TRUE(q.next());
    // The query reads the blob before any commit; the dataset below reads the same one after it.
    EXPECT_EQ(q.value(QStringLiteral("DATA")).toByteArray(), bytes);

    DataSet ds(*m_tr, QStringLiteral("ITEMS"));
    ds.setSelectSql(QStringLiteral("select * from ITEMS order by ID"));
    ds.open();
    m_tr->commitRetaining(); // the blob is read after the commit, by the id buffered before it
    ASSERT_TRUE(ds.locate(QStringLiteral("ID"), 2));
    EXPECT_EQ(ds.asBlob(QStringLiteral("DATA")), bytes);

    // Written through the dataset, and kept when another column of the row is posted.
    QByteArray reversed = bytes;
    // Gives rows 1 and 2 blobs of equal length but different bytes, so that one taken for the
    // other is noticed.
    std::reverse(reversed.begin(), reversed.end());
    ds.first();
    ds.edit();
    ds.setBlob(QStringLiteral("DATA"), reversed);
    ds.post();
    ds.next();
    ds.edit();
    // DATA is not assigned on this row, so the post has to keep the stored blob as it is.
    ds.setValue(QStringLiteral("KOLEJ"), 99);
    ds.post();
    m_tr->commitRetaining();
    // Reopening forces both blobs to come from the database and not from the row buffers.
    ds.close();
    ds.open();
    EXPECT_EQ(ds.asBlob(QStringLiteral("DATA")), reversed);
    ds.next();
    EXPECT_EQ(ds.asBlob(QStringLiteral("DATA")), bytes);
    ds.edit();
    ds.setBlob(QStringLiteral("DATA"), QByteArray());
    ds.post();
    EXPECT_TRUE(ds.asBlob(QStringLiteral("DATA")).isEmpty());
}

// A blob read for one use gives the bytes the row gives, in every state of the row.
TEST_F(DbTest, ABlobReadOnceIsTheRowsBlob)
{
    const QByteArray bytes = randomBytes(300 * 1024, 5);
    storeItemData(*m_tr, 2, bytes);
    DataSet ds(*m_tr, QStringLiteral("ITEMS"));
    ds.setSelectSql(QStringLiteral("select * from ITEMS order by ID"));
    ds.open();
    ASSERT_TRUE(ds.locate(QStringLiteral("ID"), 2));
    EXPECT_EQ(ds.readBlobOnce(QStringLiteral("DATA")), bytes) << "not read yet";
    EXPECT_EQ(ds.readBlobOnce(QStringLiteral("DATA")), bytes) << "read again";
    EXPECT_EQ(ds.asBlob(QStringLiteral("DATA")), bytes) << "the row still has it";
    EXPECT_EQ(ds.readBlobOnce(QStringLiteral("DATA")), bytes) << "already held by the row";
    ds.edit();
    const QByteArray assigned("assigned, not posted");
    ds.setBlob(QStringLiteral("DATA"), assigned);
    EXPECT_EQ(ds.readBlobOnce(QStringLiteral("DATA")), assigned) << "the row being edited";
    ds.cancel();
    // Cancelling drops the assigned bytes, so the stored blob is what counts again.
    EXPECT_EQ(ds.readBlobOnce(QStringLiteral("DATA")), bytes);
    ASSERT_TRUE(ds.locate(QStringLiteral("ID"), 1));
    EXPECT_EQ(ds.readBlobOnce(QStringLiteral("DATA")), ds.asBlob(QStringLiteral("DATA"))) << "another row";
}

TEST_F(DbTest, PostingARowAgainDoesNotStoreItsWrittenBlobAgain)
{
    const QByteArray bytes = randomBytes(4 * 1024 * 1024, 11);
    DataSet ds(*m_tr, QStringLiteral("ITEMS"));
    ds.setSelectSql(QStringLiteral("select * from ITEMS order by ID"));
    ds.open();
    ds.edit();
    ds.setBlob(QStringLiteral("DATA"), bytes);
    ds.post();
    m_tr->commitRetaining();
    // Taken after the blob has been committed once, so its first copy is already part of this
    // size.
    const qint64 before = QFileInfo(m_params.path).size();
    // Each later post of the row (another column changed) passes the stored blob on.
    for (int i = 0; i < 5; ++i) {
        ds.edit();
        ds.setValue(QStringLiteral("KOLEJ"), 100 + i);
        ds.post();
        m_tr->commitRetaining();
    }
    // Storing the blob again with each post would add about 20 MiB over the five rounds. Growth
    // has to stay below 4 MiB, so even one extra copy fails the test.
    EXPECT_LT(QFileInfo(m_params.path).size() - before, qint64(bytes.size()));
    ds.close();
    ds.open();
    EXPECT_EQ(ds.asBlob(QStringLiteral("DATA")), bytes);
    // The last round wrote 100 + 4, which shows that the posts did take effect.
    EXPECT_EQ(ds.asInt(QStringLiteral("KOLEJ")), 104);
}

TEST_F(DbTest, TextBlobReadsAndWritesUtf8)
{
    // Mixes Polish, Cyrillic and symbols with a line break, so a single-byte code page could not
    // carry all of it.
    const QString text = QStringLiteral("Zażółć gęślą jaźń\nПривет, €uro ✓");
    DataSet ds(*m_tr, QStringLiteral("ITEMS"));
    ds.setSelectSql(QStringLiteral("select * from ITEMS order by ID"));
    ds.open();
    ds.edit();
    ds.setValue(QStringLiteral("TXT"), text);
    ds.setValue(QStringLiteral("NAME"), QStringLiteral("Łódź"));
    ds.post();
    m_tr->commitRetaining();

    Query q(*m_tr);
    q.setSql(QStringLiteral("select TXT, NAME, char_length(NAME) as L from ITEMS where ID = 1"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("TXT")).typeId(), QMetaType::QString);
    EXPECT_EQ(q.asString(QStringLiteral("TXT")), text);
    EXPECT_EQ(q.asString(QStringLiteral("NAME")), QStringLiteral("Łódź"));
    EXPECT_EQ(q.asInt(QStringLiteral("L")), 4); // stored as four characters, not as bytes
    ds.close();
    ds.open();
    EXPECT_EQ(ds.value(QStringLiteral("TXT")).toString(), text);
    // The same column read as a blob gives the raw UTF-8 bytes, without conversion to a QString.
    EXPECT_EQ(ds.asBlob(QStringLiteral("TXT")), text.toUtf8());
}

TEST_F(DbTest, ScriptRunsTriggersAndCommits)
{
    // The fixture's script made a trigger between SET TERM lines; it fills STAMP.
    Query q(*m_tr);
    // Leaves out STAMP, so a value found there can come from the trigger alone.
    q.setSql(QStringLiteral("insert into NOTES (ID, BODY) values (1, 'x')"));
    q.exec();
    q.setSql(QStringLiteral("select STAMP, TWICE from NOTES"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString(QStringLiteral("STAMP")), QStringLiteral("by trigger"));
    EXPECT_EQ(q.asInt(QStringLiteral("TWICE")), 2);
    // The script's inserts were committed.
    EXPECT_EQ(committedCount(), 3);
}

TEST_F(DbTest, ScriptErrorNamesTheStatement)
{
    try {
        // The first statement is valid and the second names a table that does not exist. The
        // number 2 in the message shows that statements are counted from 1.
        executeScript(*m_tr, QStringLiteral("insert into ITEMS (ID) values (50);\ninsert into NOWHERE values (1);"));
        FAIL() << "the script must fail";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Script statement 2 failed"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("NOWHERE"))) << e.what();
        EXPECT_NE(e.sqlCode(), 0);
    }
}


// A database's own connect trigger never runs: a file from outside runs no code of its own.
TEST_F(DbTest, ConnectTriggersDoNotRun)
{
    // SET TERM makes ^ the terminator, so the semicolons inside the trigger body do not cut the
    // statement short. The autonomous transaction commits by itself: if the trigger ran at
    // connect, its delete would remain even after the disconnect.
    executeScript(*m_tr, QStringLiteral("SET TERM ^ ;\n"
                                        "CREATE TRIGGER ON_CONNECT ACTIVE ON CONNECT POSITION 0 AS\n"
                                        "BEGIN\n"
                                        "  IN AUTONOMOUS TRANSACTION DO DELETE FROM ITEMS;\n"
                                        "END^\n"
                                        "SET TERM ; ^\n"));
    m_tr->commit();
    EXPECT_EQ(committedCount(), 3);
    Database again;
    again.connect(m_params);
    again.disconnect();
    // Still three rows after a full connect and disconnect; a trigger that ran would have left
    // none.
    EXPECT_EQ(committedCount(), 3);
}

// A path holding ':' is a file name, never host:path.
TEST(DbOpen, PathWithAColonOpensAsALocalFile)
{
    const QString folder = zv::test::newTempFolder(QStringLiteral("colon"));
    // The database is created under a plain name and the folder renamed afterwards, so the test
    // concerns opening such a path and not creating it.
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("ab")));
    ConnectParams p;
    p.path = folder + QStringLiteral("ab/x.fdb");
    p.user = QStringLiteral("sysdba");
    Database::create(p);
    ASSERT_TRUE(QDir(folder).rename(QStringLiteral("ab"), QStringLiteral("a:b")));
    const QString saved = QDir::currentPath();
    // One of the two paths below is relative and resolves only while this folder is the current
    // one. The old folder is put back at the end because the setting belongs to the whole process.
    ASSERT_TRUE(QDir::setCurrent(folder));
    for (const QString &path : {QStringLiteral("a:b/x.fdb"), folder + QStringLiteral("a:b/x.fdb")}) {
        SCOPED_TRACE(qPrintable(path));
        Database db;
        p.path = path;
        EXPECT_NO_THROW(db.connect(p));
        EXPECT_TRUE(db.connected());
        // The file is in use: the validation says so.
        try {
            Database::validate(p);
            // Records the failure without leaving the function, so the remaining path is tested
            // and the current folder restored.
            ADD_FAILURE() << "validated a file in use";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), Exception::Kind::Locked) << e.what();
        }
        db.disconnect();
        // With the connection closed, the same validation of the same path succeeds.
        EXPECT_NO_THROW(Database::validate(p));
    }
    // Opening such paths must leave no link-* folders behind in the engine's lock folder.
    EXPECT_TRUE(QDir(QFile::decodeName(qgetenv("FIREBIRD_LOCK"))).entryList({"link-*"}, QDir::Dirs).isEmpty());
    QDir::setCurrent(saved);
}

// The read-only validation passes a sound file and refuses one with damaged pages, leaving
// nothing connected.
TEST_F(DbTest, ValidationFindsDamagedPages)
{
    m_tr->commit();
    // Validation needs the file to itself; with the fixture's connection open it would report the
    // file as locked.
    m_db.disconnect();
    EXPECT_NO_THROW(Database::validate(m_params));

    QFile f(m_params.path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 pages = f.size() / 8192;
    QRandomGenerator gen(7);
    // Starts at page 1 so that page 0 stays whole, then damages one page in three.
    for (qint64 page = 1; page < pages; page += 3) {
        QByteArray junk(300, Qt::Uninitialized);
        for (char &c : junk)
            c = char(gen.bounded(256));
        // Keeps the first 100 bytes of the page and overwrites the next 300. For page 4 the
        // writing starts at 4 * 8192 + 100 = 32868.
        f.seek(page * 8192 + 100);
        f.write(junk);
    }
    f.close();
    try {
        Database::validate(m_params);
        FAIL() << "damaged pages must be found";
    } catch (const DbError &e) {
        // The file exists, so the damage must not be reported as a missing file.
        EXPECT_NE(e.kind(), Exception::Kind::NotFound) << e.what();
    }
}

} // namespace
} // namespace zv::db::test

namespace zv::db::test {
namespace {

// An attachment the engine shuts down (here: ended from another connection) fails its next
// statement; closing the datasets and the connection afterwards asks nothing more of the dead
// attachment and neither hangs nor crashes, and the file opens again.
TEST_F(DbTest, ADeadAttachmentIsLetGoWithoutFurtherEngineCalls)
{
    m_tr->commitRetaining();
    DataSet items(*m_tr, QStringLiteral("ITEMS"));
    items.setSelectSql(QStringLiteral("select * from ITEMS order by ID"));
    items.open();
    // The engine's number for this connection, which the second connection needs in order to end
    // it.
    const int me = selectValue(*m_tr, QStringLiteral("select current_connection from RDB$DATABASE")).toInt();
    {
        Database other;
        other.connect(m_params);
        Transaction tr(other);
        // In Firebird, deleting a row of MON$ATTACHMENTS ends the connection it stands for. It has
        // to be done from another connection, as this one is the target.
        execute(tr, QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :id"), {{"id", me}});
        tr.commit();
    }
    try {
        // The first statement after the shutdown is where the loss is noticed.
        execute(*m_tr, QStringLiteral("update ITEMS set KOLEJ = 1"));
        ADD_FAILURE() << "the attachment is gone";
    } catch (const DbError &e) {
        EXPECT_EQ(e.gdsCode(), 335544856L) << e.what(); // isc_att_shutdown
    }
    // A dataset opened before the shutdown still counts as bound, but reading from the engine
    // through it has to fail with an error.
    EXPECT_THROW(items.refresh(), DbError);
    // Closing comes before the disconnect and has to work although the attachment can no longer
    // answer.
    items.close();
    EXPECT_NO_THROW(m_db.disconnect());
    EXPECT_FALSE(m_db.connected());
    m_db.connect(m_params);
    // Uses a new transaction on the new connection. The failed update was never committed, and the
    // three rows are still there.
    Transaction again(m_db);
    EXPECT_EQ(selectValue(again, QStringLiteral("select count(*) from ITEMS")).toInt(), 3);
}

} // namespace
} // namespace zv::db::test
