/*
 * Runs DataSet against a real database: its generated statements, cursor movement, scroll hook,
 * editing and key generation. Each test starts with m_items set up over ITEMS but not yet opened,
 * so it can still change the select, generator or hook before open. The hook logs the current ID
 * into m_scrolledTo, which lets the tests check when it runs as well as where the cursor lands.
 * The expected numbers rest on fixture data: ITEMS holds IDs 1, 2 and 3 in KOLEJ order, and
 * GEN_ITEMS_ID yields 101 first.
 */
#include "tests/platform/db/db_fixture.h"

#include <vector>

namespace zv::db::test {
namespace {

class DataSetTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base setup comes first because the dataset is built on *m_tr.
        DbTest::SetUp();
        m_items = std::make_unique<DataSet>(*m_tr, QStringLiteral("ITEMS"));
        m_items->setSelectSql(QStringList{"select *", "from ITEMS", "order by KOLEJ"});
        // Installed before any open, so the run made by open itself is logged too. An empty
        // dataset logs 0, which keeps a run without a row distinct from no run at all.
        m_items->setAfterScroll([this](DataSet &ds) { m_scrolledTo.push_back(ds.isEmpty() ? 0 : ds.asInt("ID")); });
    }
    // Releases the dataset while the transaction it refers to still exists.
    void TearDown() override { m_items.reset(); }

    std::unique_ptr<DataSet> m_items;
    std::vector<int> m_scrolledTo; // the ID current at each run of the hook
};

// The dataset is never opened here, so the column lists cannot come from a select result. The
// update also writes the key, which is why its where clause uses :OLD_ID, while the refresh looks
// the row up by the current :ID.
TEST_F(DataSetTest, GeneratedStatementsNameEveryColumn)
{
    EXPECT_EQ(m_items->insertSql(),
              QStringLiteral("insert into ITEMS (\"ID\", \"KOLEJ\", \"NAME\", \"CODE\", \"PRICE\", \"BIG\", "
                             "\"RATIO\", \"DATA\", \"TXT\") values "
                             "(:ID, :KOLEJ, :NAME, :CODE, :PRICE, :BIG, :RATIO, :DATA, :TXT)"));
    EXPECT_EQ(m_items->updateSql(),
              QStringList({"update ITEMS", "set", "  \"ID\" = :ID,", "  \"KOLEJ\" = :KOLEJ,", "  \"NAME\" = :NAME,",
                           "  \"CODE\" = :CODE,", "  \"PRICE\" = :PRICE,", "  \"BIG\" = :BIG,", "  \"RATIO\" = :RATIO,",
                           "  \"DATA\" = :DATA,", "  \"TXT\" = :TXT", "where", "  \"ID\" = :OLD_ID"})
                  .join(u'\n'));
    EXPECT_EQ(m_items->deleteSql(), QStringLiteral("delete from ITEMS\nwhere\n  \"ID\" = :OLD_ID"));
    EXPECT_EQ(m_items->refreshSql(),
              QStringLiteral("Select \"ID\", \"KOLEJ\", \"NAME\", \"CODE\", \"PRICE\", \"BIG\", \"RATIO\", "
                             "\"DATA\", \"TXT\" from ITEMS\nwhere\n  \"ID\" = :ID"));

    // A computed column is reread but never written.
    DataSet notes(*m_tr, QStringLiteral("NOTES"));
    EXPECT_EQ(notes.insertSql(),
              QStringLiteral("insert into NOTES (\"ID\", \"BODY\", \"STAMP\") values (:ID, :BODY, :STAMP)"));
    EXPECT_EQ(notes.refreshSql(),
              QStringLiteral("Select \"ID\", \"BODY\", \"STAMP\", \"TWICE\" from NOTES\nwhere\n  \"ID\" = :ID"));
}

// Column names are identifiers in the generated statements: a quoted name with a blank, a
// lower-case letter or a quote in it is written and read back like any other.
TEST_F(DataSetTest, OddColumnNamesAreQuoted)
{
    db::execute(*m_tr, QStringLiteral("create table ODD (ID integer not null primary key, \"odd name\" varchar(20), "
                                      "\"say \"\"hi\"\"\" integer)"));
    // Firebird makes a new table usable only once its DDL is committed. Retaining keeps the same
    // transaction usable for the dataset that follows.
    m_tr->commitRetaining();
    DataSet odd(*m_tr, QStringLiteral("ODD"));
    odd.setSelectSql(QStringLiteral("select * from ODD"));
    odd.open();
    odd.append();
    odd.setValue(QStringLiteral("ID"), 1);
    odd.setValue(QStringLiteral("odd name"), QStringLiteral("kept"));
    odd.setValue(QStringLiteral("say \"hi\""), 7);
    odd.post();
    // The cursor stays on the posted row, so this edit and the remove below both act on ID 1.
    odd.edit();
    odd.setValue(QStringLiteral("odd name"), QStringLiteral("changed"));
    odd.post();
    EXPECT_EQ(db::selectValue(*m_tr, QStringLiteral("select \"odd name\" from ODD where ID = 1")).toString(), "changed");
    EXPECT_EQ(db::selectValue(*m_tr, QStringLiteral("select \"say \"\"hi\"\"\" from ODD where ID = 1")).toInt(), 7);
    odd.remove();
    EXPECT_EQ(db::selectValue(*m_tr, QStringLiteral("select count(*) from ODD")).toInt(), 0);
}

// A dataset with a row limit refuses a select past it instead of buffering it all.
TEST_F(DataSetTest, RowLimitRefusesTooManyRows)
{
    // A Firebird system table that already holds more than five rows, so the test needs no data of
    // its own.
    DataSet many(*m_tr, QStringLiteral("RDB$TYPES"));
    many.setSelectSql(QStringLiteral("select * from RDB$TYPES"));
    many.setRowLimit(5);
    try {
        many.open();
        // FAIL records the failure and returns from the test; it throws nothing, so the handler
        // below cannot swallow it.
        FAIL() << "opened past the limit";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("more than 5 rows"))) << qPrintable(e.message());
    }
    EXPECT_FALSE(many.isOpen());
    // Zero lifts the limit, and the same object can be opened again after the refused attempt.
    many.setRowLimit(0);
    many.open();
    EXPECT_GT(many.recordCount(), 5);
}

TEST_F(DataSetTest, CursorMovesLikeAClassicDataset)
{
    m_items->open();
    EXPECT_EQ(m_items->fieldNames(),
              QStringList({"ID", "KOLEJ", "NAME", "CODE", "PRICE", "BIG", "RATIO", "DATA", "TXT"}));
    EXPECT_EQ(m_items->recordCount(), 3);
    EXPECT_EQ(m_items->recNo(), 1);
    EXPECT_TRUE(m_items->bof());
    EXPECT_FALSE(m_items->eof());

    std::vector<int> walked;
    // Landing on the last row does not set eof; only the next after it does. That is why the loop
    // still visits ID 3 before it ends.
    while (!m_items->eof()) {
        walked.push_back(m_items->asInt("ID"));
        m_items->next();
    }
    EXPECT_EQ(walked, std::vector<int>({1, 2, 3}));
    EXPECT_EQ(m_items->recNo(), 3); // next on the last row sets eof and stays

    // Leaving the end clears eof and moves one row back from row 3, not back onto it.
    m_items->prior();
    EXPECT_FALSE(m_items->eof());
    EXPECT_EQ(m_items->recNo(), 2);
    m_items->first();
    m_items->prior();
    EXPECT_TRUE(m_items->bof());
    EXPECT_EQ(m_items->recNo(), 1);
    // Unlike reaching row 3 with next, last sets eof at once.
    m_items->last();
    EXPECT_TRUE(m_items->eof());
    EXPECT_EQ(m_items->asInt("ID"), 3);
    m_items->setRecNo(2);
    EXPECT_EQ(m_items->asInt("ID"), 2);

    // The hook ran at open and at every move that landed on a row, never at a move that did not.
    EXPECT_EQ(m_scrolledTo, std::vector<int>({1, 2, 3, 2, 1, 3, 2}));
}

TEST_F(DataSetTest, EmptyDatasetHasNoRowButOpenStillRunsTheHook)
{
    m_items->setSelectSql(QStringLiteral("select * from ITEMS where ID < 0"));
    m_items->open();
    EXPECT_TRUE(m_items->isEmpty());
    EXPECT_TRUE(m_items->eof());
    EXPECT_TRUE(m_items->bof());
    EXPECT_EQ(m_items->recNo(), 0);
    EXPECT_TRUE(m_items->value("ID").isNull());
    EXPECT_EQ(m_items->asInt("ID"), 0);
    m_items->next();
    m_items->first();
    // The single 0 comes from open; next and first found no row to land on and stayed silent.
    EXPECT_EQ(m_scrolledTo, std::vector<int>({0}));
    EXPECT_THROW(m_items->edit(), Exception);
}

// Text must match in full, including case and trailing blanks, while numbers match across types:
// the string "1" finds ID 1, but 2.5 is not cut down to 2.
TEST_F(DataSetTest, LocateIsExactAndCaseSensitive)
{
    m_items->open();
    m_items->last();
    m_scrolledTo.clear();
    struct Case {
        const char *column;
        QVariant value;
        int foundId; // 0: not found, the cursor stays on ID 3
    };
    const Case cases[] = {
        {"NAME", QStringLiteral("abc"), 2},
        {"NAME", QStringLiteral("Abc"), 1},
        {"NAME", QStringLiteral("abc "), 3},
        {"NAME", QStringLiteral("ABC"), 0},
        {"NAME", QStringLiteral("ab"), 0},
        {"ID", 2, 2},
        {"ID", QStringLiteral("1"), 1},
        {"ID", 2.5, 0},
        {"KOLEJ", qint64(30), 3},
        {"CODE", QStringLiteral("C "), 2},
        {"CODE", QStringLiteral("C"), 0},
        {"PRICE", QVariant(), 1}, // NULL matches NULL
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column + (u' ' + c.value.toString()).toStdString());
        // Every case starts from ID 3, and the log is cleared after that move so it holds only
        // what locate causes.
        m_items->last();
        m_scrolledTo.clear();
        EXPECT_EQ(m_items->locate(QString::fromLatin1(c.column), c.value), c.foundId != 0);
        EXPECT_EQ(m_items->asInt("ID"), c.foundId ? c.foundId : 3);
        // A hit runs the hook once, even when the row found is the one already current, as with
        // "abc " and KOLEJ 30. A miss does not run it.
        EXPECT_EQ(m_scrolledTo, c.foundId ? std::vector<int>{c.foundId} : std::vector<int>{});
    }
}

TEST_F(DataSetTest, HookCanBePausedAndCanMoveAnotherDataset)
{
    DataSet notes(*m_tr, QStringLiteral("NOTES"));
    notes.setSelectSql(QStringLiteral("select * from NOTES order by ID"));
    notes.open();
    for (int id = 1; id <= 3; ++id) {
        notes.append();
        notes.setValue("ID", id * 10);
        notes.post();
    }
    // Like the object cursor that keeps the image rows in step.
    m_items->setAfterScroll([&](DataSet &ds) { notes.locate("ID", ds.asInt("ID") * 10); });
    m_items->open();
    EXPECT_EQ(notes.asInt("ID"), 10);
    m_items->next();
    EXPECT_EQ(notes.asInt("ID"), 20);
    {
        // While the pause is in scope the dataset reports no hook; leaving the scope puts the
        // previous one back.
        ScrollHookPause pause(*m_items);
        EXPECT_FALSE(m_items->afterScroll());
        m_items->next();
        EXPECT_EQ(notes.asInt("ID"), 20);
    }
    EXPECT_TRUE(m_items->afterScroll());
    m_items->first();
    EXPECT_EQ(notes.asInt("ID"), 10);
    // Moves the cursor with the hook still installed but not run, so notes stays on 10 instead of
    // going to 30.
    m_items->setRecNoSilently(3);
    EXPECT_EQ(m_items->asInt("ID"), 3);
    EXPECT_EQ(notes.asInt("ID"), 10);
    m_items->setAfterScroll({});
    m_items->first();
    EXPECT_EQ(notes.asInt("ID"), 10);
}

// The key is drawn as soon as append is called, so it can be read before post.
TEST_F(DataSetTest, GeneratorAtNewRecordGivesTheKeyOnAppend)
{
    m_items->setGenerator(QStringLiteral("GEN_ITEMS_ID"), DataSet::GeneratorMode::AtNewRecord);
    m_items->open();
    m_items->append();
    EXPECT_EQ(m_items->state(), DataSet::State::Insert);
    EXPECT_EQ(m_items->asInt("ID"), 101);
    m_items->setValue("NAME", QStringLiteral("new"));
    m_items->setValue("KOLEJ", 40);
    m_items->post();
    EXPECT_EQ(m_items->state(), DataSet::State::Browse);
    EXPECT_EQ(m_items->recordCount(), 4);
    EXPECT_EQ(m_items->recNo(), 4);
    EXPECT_EQ(m_items->asInt("ID"), 101);
    m_items->append();
    EXPECT_EQ(m_items->asInt("ID"), 102);
    // Cancel drops the unposted row 102 and returns the cursor to row 101.
    m_items->cancel();
    EXPECT_EQ(m_items->recordCount(), 4);
    EXPECT_EQ(m_items->asInt("ID"), 101);
}

TEST_F(DataSetTest, GeneratorAtPostGivesTheKeyOnPostAndRereadsTheRow)
{
    DataSet notes(*m_tr, QStringLiteral("NOTES"));
    notes.setSelectSql(QStringLiteral("select * from NOTES"));
    notes.setGenerator(QStringLiteral("GEN_ITEMS_ID"), DataSet::GeneratorMode::AtPost);
    notes.open();
    notes.append();
    // In this mode the key stays null until post draws it.
    EXPECT_TRUE(notes.isNull("ID"));
    notes.setValue("BODY", QStringLiteral("hello"));
    notes.post();
    EXPECT_EQ(notes.asInt("ID"), 101);
    EXPECT_EQ(notes.asString("STAMP"), QStringLiteral("by trigger")); // set by the trigger, reread after post
    // Twice the generated key, 2 * 101, so the reread found the row under its new key.
    EXPECT_EQ(notes.asInt("TWICE"), 202);                            // computed
    // A key given by the caller is kept.
    notes.append();
    notes.setValue("ID", 5);
    notes.post();
    EXPECT_EQ(notes.asInt("ID"), 5);
    EXPECT_EQ(notes.asInt("TWICE"), 10);
}

TEST_F(DataSetTest, PostUpdatesByTheOldKey)
{
    m_items->open();
    m_items->edit();
    m_items->setValue("ID", 50);
    m_items->setValue("KOLEJ", QStringLiteral("11"));
    // The update looks for the old key 1 and writes 50. The string "11" was already turned into
    // the integer 11 by setValue.
    m_items->post();
    EXPECT_EQ(m_items->asInt("ID"), 50);
    EXPECT_EQ(m_items->value("KOLEJ"), QVariant(11));
    // A separate query looks at the table itself, since the dataset's own values could come from
    // its buffer.
    Query q(*m_tr);
    q.setSql(QStringLiteral("select count(*) as N from ITEMS where ID = 1"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt("N"), 0);
    // A value of the wrong kind is refused at assignment.
    m_items->edit();
    EXPECT_THROW(m_items->setValue("KOLEJ", QStringLiteral("ten")), Exception);
    m_items->cancel();
    EXPECT_THROW(m_items->setValue("KOLEJ", 1), Exception); // not in edit mode
}

TEST_F(DataSetTest, MovingPostsAPendingEdit)
{
    m_items->open();
    m_items->edit();
    m_items->setValue("NAME", QStringLiteral("posted by next"));
    // Leaving the row posts the edit first, then moves, and the dataset is back in Browse.
    m_items->next();
    EXPECT_EQ(m_items->state(), DataSet::State::Browse);
    m_items->first();
    EXPECT_EQ(m_items->asString("NAME"), QStringLiteral("posted by next"));
}

TEST_F(DataSetTest, RemoveDeletesFromTableAndBuffer)
{
    m_items->open();
    m_items->next();
    m_scrolledTo.clear();
    m_items->remove();
    EXPECT_EQ(m_items->recordCount(), 2);
    // Removing the middle row brings the following one, ID 3, under the cursor, and the hook runs
    // for it.
    EXPECT_EQ(m_items->asInt("ID"), 3);
    EXPECT_EQ(m_scrolledTo, std::vector<int>({3}));
    m_items->remove(); // the last row: the cursor goes to the new last
    EXPECT_EQ(m_items->asInt("ID"), 1);
    m_items->remove();
    EXPECT_TRUE(m_items->isEmpty());
    EXPECT_TRUE(m_items->eof());
    // Reopening runs the select again, which shows the rows are gone from the table and not just
    // from the buffer.
    m_items->close();
    m_items->open();
    EXPECT_TRUE(m_items->isEmpty());
}

TEST_F(DataSetTest, RefreshRereadsTheCurrentRow)
{
    m_items->open();
    // Changes the row behind the dataset's back in the same transaction, so refresh can see it
    // without a commit. Until then the buffer keeps "Abc".
    Query q(*m_tr);
    q.setSql(QStringLiteral("update ITEMS set NAME = 'elsewhere' where ID = 1"));
    q.exec();
    EXPECT_EQ(m_items->asString("NAME"), QStringLiteral("Abc"));
    m_items->refresh();
    EXPECT_EQ(m_items->asString("NAME"), QStringLiteral("elsewhere"));
    q.setSql(QStringLiteral("delete from ITEMS where ID = 1"));
    q.exec();
    try {
        // With no row left under the current key, refresh reports NotFound instead of keeping the
        // stale values.
        m_items->refresh();
        FAIL() << "refreshing a vanished row must fail";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), Exception::Kind::NotFound);
    }
}

TEST_F(DataSetTest, SelectParameterPicksTheRows)
{
    m_items->setSelectSql(QStringList{"select *", "from ITEMS", "where KOLEJ >= :from", "order by KOLEJ, ID"});
    // Parameter names come from the select, so it is set first; a name it does not contain throws,
    // as the last line checks. A new value is picked up by the next open: 20 gives two rows, 30
    // gives one.
    m_items->setParam(QStringLiteral("from"), 20);
    m_items->open();
    EXPECT_EQ(m_items->recordCount(), 2);
    m_items->close();
    m_items->setParam(QStringLiteral("from"), 30);
    m_items->open();
    EXPECT_EQ(m_items->recordCount(), 1);
    EXPECT_EQ(m_items->asInt("ID"), 3);
    EXPECT_THROW(m_items->setParam(QStringLiteral("nope"), 1), Exception);
}

TEST_F(DataSetTest, ReopeningAfterAnAddedColumnSeesIt)
{
    m_items->open();
    executeScript(*m_tr, QStringLiteral("ALTER TABLE ITEMS ADD EXTRA VARCHAR(8);\n"
                                        "COMMENT ON COLUMN ITEMS.EXTRA IS 'added later';\n"
                                        "UPDATE ITEMS SET EXTRA = 'x' WHERE ID = 1;"));
    // The field list belongs to the open result, so the new column appears only after closing and
    // reopening.
    EXPECT_FALSE(m_items->hasField("EXTRA"));
    m_items->close();
    m_items->open();
    ASSERT_TRUE(m_items->hasField("EXTRA"));
    EXPECT_EQ(m_items->asString("EXTRA"), QStringLiteral("x"));
    // The closing parenthesis in the searched text shows that EXTRA is the last value in the list.
    EXPECT_TRUE(m_items->insertSql().contains(QStringLiteral(":EXTRA)")));
    m_items->edit();
    m_items->setValue("EXTRA", QStringLiteral("y"));
    m_items->post();
    EXPECT_EQ(m_items->asString("EXTRA"), QStringLiteral("y"));
}

TEST_F(DataSetTest, AlbumTemplateOpens)
{
    const QString album = zv::test::freshAlbumCopy();
    ConnectParams p = m_params;
    p.path = album;
    // Database, transaction and dataset are declared in this order so that they are destroyed in
    // reverse, each before the one it depends on.
    Database db;
    db.connect(p);
    Transaction tr(db);
    DataSet sheets(tr, QStringLiteral("ARKUSZE"));
    sheets.setSelectSql(QStringList{"select *", "from ARKUSZE", "order by KOLEJ"});
    sheets.setGenerator(QStringLiteral("GEN_ARKUSZE_ID"), DataSet::GeneratorMode::AtNewRecord);
    sheets.open();
    EXPECT_TRUE(sheets.isEmpty());
    sheets.append();
    sheets.setValue("KOLEJ", 0);
    sheets.setValue("UKLAD", QStringLiteral("LR"));
    sheets.post();
    // The generator of a fresh album copy gives 1 as its first key.
    EXPECT_EQ(sheets.asInt("ID"), 1);
    EXPECT_EQ(sheets.asString("UKLAD"), QStringLiteral("LR"));
    tr.commitRetaining();
}

} // namespace
} // namespace zv::db::test
