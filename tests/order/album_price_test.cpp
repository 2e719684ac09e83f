#include "document/album.h"
#include "document/log.h"
#include "document/master_database.h"
#include "order/album_price.h"
#include "platform/db/database.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace zv;
using namespace zv::order;

namespace {

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kPolish(QLocale::Polish, QLocale::Poland);

constexpr Amount amount(double v) { return Amount(v * 10000 + (v < 0 ? -0.5 : 0.5)); }

} // namespace

TEST(AlbumPrice, PriceTextsFollowTheLocaleAndReadBack)
{
    struct Case {
        const char *name;
        QLocale locale;
        Amount value;
        QString text;
    };
    const QString nbsp(QChar(0x00A0));
    const Case cases[] = {
        {"English grouping comma", kEnglish, amount(1234.5), "1,234.50"},
        {"German grouping point", kGerman, amount(1234.5), "1.234,50"},
        {"Polish no-break space", kPolish, amount(1234.5), "1" + nbsp + "234,50"},
        {"millions", kEnglish, amount(1234567.25), "1,234,567.25"},
        {"no grouping below a thousand", kGerman, amount(999.99), "999,99"},
        {"zero", kEnglish, 0, "0.00"},
        {"negative", kEnglish, amount(-1234.5), "-1,234.50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatPrice(c.value, c.locale), c.text);
        EXPECT_EQ(ReadPriceText(c.text, c.locale), c.value);
    }
    // Two decimals shown, halves away from zero; four kept.
    EXPECT_EQ(FormatPrice(50, kEnglish), "0.01");
    EXPECT_EQ(FormatPrice(49, kEnglish), "0.00");
    EXPECT_EQ(FormatPrice(-50, kEnglish), "-0.01");
    EXPECT_EQ(ReadPriceText("12.34567", kEnglish), 123457);
    // Any grouping character of the locale goes, wherever it stands; U+00A0 always.
    EXPECT_EQ(ReadPriceText("1" + nbsp + "234.50", kEnglish), amount(1234.5));
    EXPECT_EQ(ReadPriceText("12,34.5", kEnglish), amount(1234.5));
    EXPECT_EQ(ReadPriceText(" 7,5 ", kGerman), amount(7.5));
    for (const char *bad : {"", "abc", "1.2.3", "12 zł", "--1", ",", "1e3"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ReadPriceText(QString::fromUtf8(bad), kEnglish), 0);
    }
    EXPECT_EQ(ReadPriceText("99999999999999999999", kEnglish), 0);
    EXPECT_EQ(AmountToSqlText(amount(-12.345)), "-12.3450");
    EXPECT_EQ(AmountToSqlText(5), "0.0005");
}

TEST(AlbumPrice, PageCountStepsOnlyBetweenNeighbouringListedCounts)
{
    const auto list = [](std::initializer_list<int> counts) {
        PriceList l;
        for (int c : counts)
            l.setLine(QString::number(c), "1.00");
        return l;
    };
    struct Case {
        const char *name;
        PriceList list;
        int pages;
        bool more, less;
    };
    const Case cases[] = {
        {"middle of 10-12", list({10, 11, 12}), 11, true, true},
        {"top of 10-12", list({10, 11, 12}), 12, false, true},
        {"bottom of 10-12", list({10, 11, 12}), 10, true, false},
        {"gap", list({10, 12}), 10, false, false},
        {"unlisted below the first", list({10, 12}), 9, true, false},
        {"unlisted, not next to the first", list({10, 11}), 8, false, false},
        {"unlisted above", list({10, 11}), 12, false, false},
        {"empty list", list({}), 10, false, false},
        {"single line", list({10}), 10, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.list.CanAddSheet(c.pages), c.more);
        EXPECT_EQ(c.list.CanRemoveSheet(c.pages), c.less);
    }
    EXPECT_EQ(PageCount(11, true), 10);
    EXPECT_EQ(PageCount(11, false), 11);

    PriceList l;
    l.setLine("20", "1.00");
    l.setLine("20", "2.00");   // a later row of the same count wins
    EXPECT_EQ(l.lines().size(), 1);
    EXPECT_EQ(l.value(20), "2.00");
    EXPECT_EQ(l.value(21), "");
}

namespace {

const doc::DbCredentials kCredentials{QStringLiteral("sysdba"), QStringLiteral("pinecrawl")};

void exec(db::Transaction &tr, const QString &sql, const QVariantMap &binds = {})
{
    db::execute(tr, sql, binds);
}

struct Surcharge {
    const char *type;
    const char *price;
};

// A cover and `spreads` spreads, album/cena, and the price rows: the base row, then surcharges.
QString pricedAlbum(int spreads, std::initializer_list<Surcharge> surcharges)
{
    const QString path = test::freshAlbumCopy();
    db::Database db;
    db.connect({path, kCredentials.user, kCredentials.password});
    db::Transaction tr(db);
    for (int i = 0; i <= spreads; ++i) {
        exec(tr, "insert into ARKUSZE (ID, KOLEJ, UKLAD, PARAMS) values (:id, :k, :u, 'SZYK=CC')",
             {{"id", 10 + i}, {"k", i}, {"u", i == 0 ? "CC" : "LR"}});
        exec(tr, "insert into ARKUSZEBIN (ID, ARKUSZID) values (:id, :s)", {{"id", 100 + i}, {"s", 10 + i}});
    }
    exec(tr, "insert into PARAMETRY (ID, SEKCJA, PARAMETR, WARTOSC) values (1, 'album', 'cena', '0.00')");
    exec(tr, "insert into KALKULATOR (ID, NAZWA, TEKST, CENA, TYPCENY) values (1, '', '0', 0, 'A')");
    int id = 2;
    for (const Surcharge &s : surcharges)
        exec(tr, "insert into KALKULATOR (ID, NAZWA, TEKST, CENA, TYPCENY) values (:id, 'Option', 'x', :c, :t)",
             {{"id", id++}, {"c", QString::fromLatin1(s.price)}, {"t", QString::fromLatin1(s.type)}});
    tr.commit();
    db.disconnect();
    return path;
}

QVariant committedValue(const QString &path, const QString &sql)
{
    db::Database db;
    db.connect({path, kCredentials.user, kCredentials.password});
    db::Transaction tr(db);
    db::Query q(tr);
    q.setSql(sql);
    q.exec();
    const QVariant v = q.next() ? q.value(q.columnNames().value(0)) : QVariant();
    q.close();
    tr.rollback();
    db.disconnect();
    return v;
}

struct PricedAlbum : ::testing::Test {
    doc::AlbumView view;
    doc::AlbumGeometry geometry;
    std::unique_ptr<doc::Album> album = std::make_unique<doc::Album>(view, geometry, kCredentials);

    void SetUp() override { doc::ErrorLog::open(test::newTempFolder("log") + "order.log"); }
    void TearDown() override
    {
        album.reset();
        doc::ErrorLog::close();
    }
};

} // namespace

TEST_F(PricedAlbum, SurchargesPerPagePerPageLessOneAndOnce)
{
    PriceList list;
    list.setLine("20", "100.00");
    list.setLine("21", "104.00");
    list.setLine("22", "108.00");
    const QString path = pricedAlbum(21, {{"R", "1.5"}, {"K", "2"}});
    album->OpenAlbum(path);
    ASSERT_TRUE(album->AlbumOpen);

    EXPECT_EQ(RecalculateAlbumPrice(*album, list, 21, kEnglish), amount(175.5));
    EXPECT_EQ(committedValue(path, "select WARTOSC from PARAMETRY where PARAMETR = 'cena'").toString(), "175.50");
    EXPECT_EQ(RecalculateAlbumPrice(*album, list, 22, kEnglish), amount(183.0));
    EXPECT_EQ(committedValue(path, "select TEKST from KALKULATOR where ID = 1").toString(), "22");
    // A count without a line: base 0, the options still count.
    EXPECT_EQ(RecalculateAlbumPrice(*album, list, 30, kEnglish), amount(30 * 1.5 + 29 * 2));
    // At one page a "K" surcharge adds nothing; at none an "R" one adds nothing.
    EXPECT_EQ(RecalculateAlbumPrice(*album, list, 1, kEnglish), amount(1.5));
}

TEST_F(PricedAlbum, AlbumWithoutPriceRowsGetsABaseRow)
{
    const QString path = pricedAlbum(3, {});
    {
        db::Database db;
        db.connect({path, kCredentials.user, kCredentials.password});
        db::Transaction tr(db);
        exec(tr, "delete from KALKULATOR");
        tr.commit();
        db.disconnect();
    }
    PriceList list;
    list.setLine("3", "12.30");
    album->OpenAlbum(path);
    EXPECT_EQ(RecalculateAlbumPrice(*album, list, 3, kEnglish), amount(12.3));
    EXPECT_EQ(committedValue(path, "select TYPCENY from KALKULATOR").toString(), "A");
    EXPECT_EQ(committedValue(path, "select CENA from KALKULATOR").toString().left(5), "12.3");
}

// The demo edition's classic book: its price list from the master database, priced through page
// changes as the strip makes them, under a point and a comma locale.
TEST_F(PricedAlbum, DemoProductThroughPageChangesUnderTwoLocales)
{
    const QString edition = QStringLiteral(ZV_BUILD_DIR "/edition/");
    const QString master = test::newTempFolder("master") + "MASTER20.FDB";
    ASSERT_TRUE(QFile::copy(doc::masterDatabasePath(edition), master));
    doc::MasterDatabase masterDb;
    masterDb.ConnectMaster(master, doc::readDbCredentials(doc::editionConfigPath(edition)));

    struct Case {
        QLocale locale;
        QString at10, at11, at20;
    };
    // Gloss paper 0.40 per page, matt lamination 0.60 per page less one, a cardboard box 9.90.
    const Case cases[] = {
        {kEnglish, "59.20", "62.70", "94.20"},
        {kGerman, "59,20", "62,70", "94,20"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        PriceList list;
        list.LoadPriceList(masterDb.IBTransactionMaster(), 1, c.locale);
        ASSERT_EQ(list.lines().size(), 11);
        EXPECT_EQ(list.lines().first().first, "10");
        EXPECT_EQ(list.value(10), c.locale == kEnglish ? "39.90" : "39,90");
        EXPECT_TRUE(list.CanAddSheet(10));
        EXPECT_FALSE(list.CanRemoveSheet(10));
        EXPECT_FALSE(list.CanAddSheet(20));

        const QString path = pricedAlbum(10, {{"R", "0.4"}, {"K", "0.6"}, {"A", "9.9"}});
        album = std::make_unique<doc::Album>(view, geometry, kCredentials);
        album->OpenAlbum(path);
        ASSERT_TRUE(album->AlbumOpen);
        const auto stored = [&] {
            return committedValue(path, "select WARTOSC from PARAMETRY where PARAMETR = 'cena'").toString();
        };
        const int pages = PageCount(album->sqlArkusze().recordCount(), true);
        ASSERT_EQ(pages, 10);
        RecalculateAlbumPrice(*album, list, pages, c.locale);
        EXPECT_EQ(stored(), c.at10);
        RecalculateAlbumPrice(*album, list, 11, c.locale);
        EXPECT_EQ(stored(), c.at11);
        RecalculateAlbumPrice(*album, list, 20, c.locale);
        EXPECT_EQ(stored(), c.at20);
        EXPECT_DOUBLE_EQ(committedValue(path, "select CENA from KALKULATOR where ID = 1").toDouble(), 64.9);
        EXPECT_EQ(committedValue(path, "select TEKST from KALKULATOR where ID = 1").toString(), "20");
    }
}
