/*
 * Checks the readers for album and master parameters, which treat trouble in opposite ways. Album
 * readers search an open dataset and raise when there is no album or the dataset is closed;
 * MasterParam answers with the caller's default in those situations. Both kinds are also reached
 * through free functions that use a globally installed pointer, which the fixtures clear after a
 * test. The last test replaces the database with an in-memory table to check what the main window
 * is given.
 */
#include "document/master_database.h"
#include "document/params.h"
#include "platform/core/error.h"
#include "platform/db/database.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QLocale>

using namespace zv;
using namespace zv::doc;

namespace {

// Read from the source tree's configuration. The same account creates the master database below
// and later connects to it.
DbCredentials credentials()
{
    return readDbCredentials(test::sourceDir() + QStringLiteral("data/edition/Zorvintelle.cfg"));
}

db::ConnectParams connectParams(const QString &path)
{
    const DbCredentials c = credentials();
    db::ConnectParams p;
    p.path = path;
    p.user = c.user;
    p.password = c.password;
    return p;
}

// A fresh album with a few parameter rows, and its parameter dataset open.
class AlbumParamsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db.connect(connectParams(test::freshAlbumCopy()));
        // The rows are chosen for their edge cases: a pair stored twice, a section that differs
        // only in its capital, numbers with a trailing letter or a leading blank, and decimals
        // with a point and with a comma. Tests depend on the order of the two "twice" rows.
        const struct {
            const char *section, *name, *value;
        } rows[] = {
            {"album", "dpi", "300"},          {"album", "dubel", "T"},      {"album", "lower", "t"},
            {"album", "one", "1"},            {"album", "no", "N"},          {"album", "bad", "12a"},
            {"album", "blank", " 7"},         {"okladka", "grzbietszer", "12.5"},
            {"okladka", "comma", "12,5"},     {"okladka", "word", "abc"},    {"album", "twice", "first"},
            {"album", "twice", "second"},     {"Album", "dpi", "72"},
        };
        db::Query q(m_tr);
        q.setSql(QStringLiteral("insert into PARAMETRY (ID, SEKCJA, PARAMETR, WARTOSC) values (:id, :s, :n, :v)"));
        int id = 0;
        for (const auto &r : rows) {
            q.bind(QStringLiteral("id"), ++id);
            q.bind(QStringLiteral("s"), QString::fromUtf8(r.section));
            q.bind(QStringLiteral("n"), QString::fromUtf8(r.name));
            q.bind(QStringLiteral("v"), QString::fromUtf8(r.value));
            q.exec();
        }
        // This commit is the state that a later rollbackRetaining returns to. Without it the
        // rollback would take away these rows as well. The retaining form keeps the transaction
        // open for the dataset.
        m_tr.commitRetaining();
        m_ds.setSelectSql(QStringLiteral("select * from PARAMETRY"));
        m_ds.open();
    }

    void TearDown() override
    {
        // The installed pointer refers to m_params, which is destroyed with the fixture right
        // after this.
        setCurrentAlbumParams(nullptr);
        // The default locale belongs to the whole process, so the Polish one set by a test would
        // change how later tests read decimals.
        QLocale::setDefault(QLocale::c());
    }

    // The order of these members matters: each is built from the one before it, and they are
    // destroyed in reverse.
    db::Database m_db;
    db::Transaction m_tr{m_db};
    db::DataSet m_ds{m_tr, QStringLiteral("PARAMETRY")};
    AlbumParams m_params{m_ds};
};

} // namespace

TEST_F(AlbumParamsTest, TextIsFoundBySectionAndNameExactly)
{
    EXPECT_EQ(m_params.AlbumParam("album", "dpi", "0"), "300");
    EXPECT_EQ(m_params.AlbumParam("Album", "dpi", "0"), "72") << "the section's letter case counts";
    EXPECT_EQ(m_params.AlbumParam("ALBUM", "dpi", "def"), "def");
    EXPECT_EQ(m_params.AlbumParam("album", "DPI", "def"), "def");
    EXPECT_EQ(m_params.AlbumParam("album", "dp", "def"), "def") << "no partial match";
    EXPECT_EQ(m_params.AlbumParam("album", "twice", ""), "first") << "the first row wins";
    EXPECT_EQ(m_params.AlbumParam("strona", "szer", "none"), "none");
}

TEST_F(AlbumParamsTest, LocatingMovesTheCurrentRow)
{
    // The value is ignored; the call is made for its side effect on the cursor of m_ds, which the
    // reader shares with the test. Code that walks the dataset must not expect its row to survive
    // a successful read.
    m_params.AlbumParam("okladka", "word", "");
    EXPECT_EQ(m_ds.asString("PARAMETR"), "word");
    const int row = m_ds.recNo();
    m_params.AlbumParam("nowhere", "nothing", "");
    EXPECT_EQ(m_ds.recNo(), row) << "a miss leaves the cursor where it was";
}

TEST_F(AlbumParamsTest, TypedReaders)
{
    EXPECT_EQ(m_params.AlbumParamInt("album", "dpi", 0), 300);
    EXPECT_EQ(m_params.AlbumParamInt("album", "bad", 5), 5) << "12a is no integer";
    EXPECT_EQ(m_params.AlbumParamInt("album", "blank", 5), 5) << "blanks are not skipped";
    EXPECT_EQ(m_params.AlbumParamInt("album", "missing", -3), -3);

    // Only a capital "T" reads as true. "t", "1" and "N" are false even with a default of true,
    // because the default counts only when the row is missing.
    struct Case {
        const char *name;
        bool def, expected;
    } bools[] = {
        {"dubel", false, true}, {"lower", true, false}, {"one", true, false},
        {"no", true, false},    {"missing", true, true}, {"missing", false, false},
    };
    for (const Case &c : bools) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_params.AlbumParamBool("album", c.name, c.def), c.expected);
    }
}

TEST_F(AlbumParamsTest, RealsFollowTheUserLocale)
{
    EXPECT_DOUBLE_EQ(m_params.AlbumParamFloat("okladka", "grzbietszer", 0), 12.5);
    // A malformed real raises, unlike a malformed integer, which falls back to the default.
    EXPECT_THROW(m_params.AlbumParamFloat("okladka", "comma", 0), Exception);
    // A missing row: the float32 default, written out and read back.
    EXPECT_NEAR(m_params.AlbumParamFloat("okladka", "missing", 0.1f), double(0.1f), 1e-12);
    try {
        // Written as try and catch because EXPECT_THROW would show only the type, and the kind of
        // the exception is checked too.
        m_params.AlbumParamFloat("okladka", "word", 0);
        FAIL() << "a word is not a number";
    } catch (const Exception &e) {
        EXPECT_EQ(e.kind(), Exception::Kind::Conversion);
    }

    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // The same stored "12,5" that raised above is now a number, because the decimal sign is taken
    // from the default locale at the time of the call.
    EXPECT_DOUBLE_EQ(m_params.AlbumParamFloat("okladka", "comma", 0), 12.5);
    EXPECT_NEAR(m_params.AlbumParamFloat("okladka", "missing", 2.75f), 2.75, 1e-12);
}

TEST_F(AlbumParamsTest, SetAlbumParamChangesExistingRowsOnly)
{
    m_params.SetAlbumParam("okladka", "word", "Linen");
    EXPECT_EQ(m_params.AlbumParam("okladka", "word", ""), "Linen") << "seen by the next read";

    const int rows = m_ds.recordCount();
    // Setting a parameter that has no row does nothing and does not report it, so a caller cannot
    // tell from the call that the value was not stored.
    EXPECT_NO_THROW(m_params.SetAlbumParam("okladka", "skoranazwa", "Leather"));
    EXPECT_EQ(m_ds.recordCount(), rows) << "no row is created";
    EXPECT_EQ(m_params.AlbumParam("okladka", "skoranazwa", "def"), "def");

    // The change is in the album transaction: undone by a rollback to the last commit.
    m_tr.rollbackRetaining();
    // The dataset was filled before the rollback, so it is opened again to read the restored rows
    // from the database.
    m_ds.close();
    m_ds.open();
    EXPECT_EQ(m_params.AlbumParam("okladka", "word", ""), "abc");
}

TEST_F(AlbumParamsTest, WithoutAnOpenAlbumTheReadersRaise)
{
    EXPECT_THROW(AlbumParam("album", "dpi", "0"), Exception) << "no album installed";
    // From here the free functions go through the same object and dataset as m_params, so they see
    // its rows and its open or closed state.
    setCurrentAlbumParams(&m_params);
    EXPECT_EQ(AlbumParamInt("album", "dpi", 0), 300);
    SetAlbumParam("album", "dpi", "600");
    EXPECT_EQ(AlbumParam("album", "dpi", "0"), "600");

    m_ds.close();
    // Even with a default at hand, a closed dataset raises. The default stands for a missing row,
    // not for a missing album.
    EXPECT_THROW(AlbumParam("album", "dpi", "0"), Exception);
    EXPECT_THROW(AlbumParamBool("album", "dubel", false), Exception);
    EXPECT_THROW(SetAlbumParam("album", "dpi", "300"), Exception);
}

namespace {

// Builds a small master database from a script, so the tests know its exact rows. Its name column
// is NAZWA, where the album's table has PARAMETR.
class MasterParamsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = test::newTempFolder(QStringLiteral("master")) + QStringLiteral("MASTER20.FDB");
        const db::ConnectParams p = connectParams(path);
        db::Database::create(p);
        {
            // The inner block ends the lifetime of this connection and its transaction before a
            // test connects to the file on its own.
            db::Database db;
            db.connect(p);
            db::Transaction tr(db);
            db::executeScript(tr, QStringLiteral(R"(
                CREATE TABLE PARAMETRY (ID INTEGER NOT NULL PRIMARY KEY, SEKCJA VARCHAR(16),
                  NAZWA VARCHAR(32), WARTOSC VARCHAR(256));
                INSERT INTO PARAMETRY VALUES (1, 'startpage', 'pokaz', '0');
                INSERT INTO PARAMETRY VALUES (2, 'firma', 'www', 'http://lab.example/');
                INSERT INTO PARAMETRY VALUES (3, 'firma', 'www', 'second');
                INSERT INTO PARAMETRY VALUES (4, 'firma', 'empty', NULL);
                INSERT INTO PARAMETRY VALUES (5, 'firma', 'blank ', 'with a blank');
            )"));
            db.disconnect();
        }
        m_path = path;
    }

    // The MasterDatabase of a test is a local variable and no longer exists here, so the installed
    // pointer is reset before anything can read through it.
    void TearDown() override { setCurrentMasterParams(nullptr); }

    QString m_path;
};

} // namespace

TEST_F(MasterParamsTest, ExactMatchElseTheDefault)
{
    MasterDatabase master;
    EXPECT_EQ(master.params().MasterParam("startpage", "pokaz", "1"), "1") << "not connected yet";
    master.ConnectMaster(m_path, credentials());
    const MasterParams &mp = master.params();
    EXPECT_EQ(mp.MasterParam("startpage", "pokaz", "1"), "0");
    EXPECT_EQ(mp.MasterParam("StartPage", "pokaz", "1"), "1") << "letter case of the section counts";
    EXPECT_EQ(mp.MasterParam("startpage", "Pokaz", "1"), "1");
    EXPECT_EQ(mp.MasterParam("firma", "www", ""), "http://lab.example/") << "first row wins";
    // The stored NULL comes back as an empty string; the default is kept for pairs that have no
    // row.
    EXPECT_EQ(mp.MasterParam("firma", "empty", "def"), "") << "a row with no value is a row";
    EXPECT_EQ(mp.MasterParam("firma", "blank", "def"), "def") << "a stored trailing blank is part of the name";
    EXPECT_EQ(mp.MasterParam("firma", "blank ", "def"), "with a blank");
}

TEST_F(MasterParamsTest, AnyFailureYieldsTheDefault)
{
    EXPECT_EQ(MasterParam("startpage", "pokaz", "1"), "1") << "no master database installed";

    MasterDatabase master;
    // Installed before it is connected: the pointer stays the same throughout, and the answers
    // change with the state of the database behind it.
    setCurrentMasterParams(&master.params());
    EXPECT_EQ(MasterParam("startpage", "pokaz", "1"), "1") << "installed, not connected";
    master.ConnectMaster(m_path, credentials());
    EXPECT_EQ(MasterParam("startpage", "pokaz", "1"), "0");
    // Only the query is closed while the connection stays up, which separates this failure from
    // the disconnect that follows.
    master.sqlMasterParam().close();
    EXPECT_EQ(MasterParam("startpage", "pokaz", "1"), "1") << "query closed";
    master.Disconnect();
    EXPECT_EQ(MasterParam("startpage", "pokaz", "1"), "1") << "connection closed";
}

TEST(MasterDatabase, MissingFileRaises)
{
    MasterDatabase master;
    EXPECT_THROW(master.ConnectMaster(test::newTempFolder(QStringLiteral("none")) + QStringLiteral("MASTER20.FDB"),
                                      credentials()),
                 Exception);
    EXPECT_FALSE(master.connected());
    // After the failed connection the object can still be asked and gives the default, so a caller
    // that catches the exception may go on using it.
    EXPECT_EQ(master.params().MasterParam("startpage", "pokaz", "1"), "1");
}

namespace {
// Stands in for the master database, so the test can set and change parameters without a file. The
// key joins section and name with a slash, and a missing key gives the caller's default, as the
// real reader does.
class TableMaster : public MasterParamSource {
public:
    QHash<QString, QString> values; // "section/name"
    QString MasterParam(const QString &section, const QString &name, const QString &def) const override
    {
        return values.value(section + u'/' + name, def);
    }
};
} // namespace

TEST(MainWindowMasterParams, WhatTheMainWindowHandsOut)
{
    TableMaster m;
    // With an empty table only defaults come back, which shows what the window gets when the lab
    // has set nothing.
    MainWindowMasterParams p = ReadMainWindowMasterParams(m);
    EXPECT_TRUE(p.CompanyId.isEmpty());
    EXPECT_FALSE(p.LogoHandCursor) << "no link, no hand";
    EXPECT_FALSE(p.SkipPhotosStep);
    for (const auto &panel : p.panels)
        EXPECT_TRUE(panel.downloadAddress.isEmpty());

    m.values = {{"firma/kident", "LAB7"},        {"firma/www", "http://lab.example/"},
                {"internet/motywy", "http://t/"}, {"internet/ramki", "http://f/"},
                {"internet/maski", "http://m/"},  {"internet/kliparty", "http://c/"},
                {"inne_wizard/skip_step_photos", "1"}};
    p = ReadMainWindowMasterParams(m);
    EXPECT_EQ(p.CompanyId, "LAB7");
    EXPECT_EQ(p.LogoHint, "http://lab.example/");
    EXPECT_TRUE(p.LogoHandCursor);
    EXPECT_TRUE(p.SkipPhotosStep);
    using Panel = MainWindowMasterParams::Panel;
    // The position in the array is the panel, so the order matters: themes are at index 1, frames
    // at 2, masks at 3 and cliparts at 5. The last two have a label but no address. The outer
    // braces are for std::array and the plain array inside it.
    const std::array<Panel, 8> expected{{{"", ""}, {"OD", "http://t/"}, {"", "http://f/"}, {"", "http://m/"},
                                         {"", ""}, {"OD", "http://c/"}, {"ADR", ""}, {"ADR", ""}}};
    EXPECT_EQ(p.panels, expected);

    // Overwrites one value and reads again; the struct p filled earlier is not used for this
    // check.
    m.values["inne_wizard/skip_step_photos"] = "yes";
    EXPECT_FALSE(ReadMainWindowMasterParams(m).SkipPhotosStep) << "only exactly 1";
}
