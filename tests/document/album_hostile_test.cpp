// Album files from anyone: crafted and damaged albums are opened in a child process under a time
// limit, so a hang or a crash fails the case instead of taking the test program down with it.
#include "document/album.h"
#include "document/log.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>

#include <random>

using namespace zv;
using namespace zv::doc;

namespace {

const DbCredentials kCredentials{QStringLiteral("sysdba"), QStringLiteral("pinecrawl")};

QString demoAlbum()
{
    return QStringLiteral(ZV_BUILD_DIR "/edition/Albums/Demo.kdv2");
}

// How many pages of two copies of one file differ.
// Pages that differ between two files; with albumOnly, the engine's header and transaction
// inventory pages (page types 1 and 3 in both files) are not counted.
int differingPages(const QString &a, const QString &b, int pageSize, bool albumOnly = false)
{
    QFile fa(a), fb(b);
    if (pageSize <= 0 || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return -1;
    int n = 0;
    while (!fa.atEnd() || !fb.atEnd()) {
        const QByteArray pa = fa.read(pageSize), pb = fb.read(pageSize);
        if (pa == pb)
            continue;
        const bool bookkeeping = !pa.isEmpty() && !pb.isEmpty() && pa[0] == pb[0] && (pa[0] == 1 || pa[0] == 3);
        n += albumOnly && bookkeeping ? 0 : 1;
    }
    return n;
}


QString copyOf(const QString &source, const QString &name)
{
    const QString target = test::newTempFolder(QStringLiteral("hostile")) + name;
    QFile::copy(source, target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// Writes 200 random bytes into each of 40 random pages other than the header page.
// The page size the file's header gives.
int pageSizeOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = f.read(64);
    return header.size() < 18 ? 0 : int(qFromLittleEndian<quint16>(header.constData() + 16));
}

void damagePages(const QString &path, unsigned seed, qint64 firstPages = 0)
{
    const int pageSize = pageSizeOf(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_GE(pageSize, 1024);
    const qint64 pages = f.size() / pageSize;
    ASSERT_GT(pages, 2);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<qint64> page(1, firstPages > 0 ? std::min(firstPages, pages) - 1 : pages - 1);
    std::uniform_int_distribution<int> offset(0, pageSize - 200);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 40; ++i) {
        QByteArray junk(200, '\0');
        for (char &c : junk)
            c = char(byte(rng));
        f.seek(page(rng) * pageSize + offset(rng));
        f.write(junk);
    }
}

struct ProbeResult {
    bool finished = false; // ended within the time limit
    bool crashed = false;  // ended by a signal
    bool opened = false;
    bool connected = false;
    bool afterOpened = false; // the good album opened after it in the same process
    int boxes = 0;
    QString output;
};

// Opens `path` in a fresh process (this test program running the probe below), then `after`.
ProbeResult probe(const QString &path, const QString &after = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZV_PROBE_ALBUM"), path);
    env.insert(QStringLiteral("ZV_PROBE_AFTER"), after);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=AlbumProbe.OpenFromEnvironment")});
    ProbeResult r;
    if (!p.waitForStarted(30000))
        return r;
    // Far above what an open takes even under load; a hang in the engine never ends.
    r.finished = p.waitForFinished(120000);
    if (!r.finished) {
        p.kill();
        p.waitForFinished(10000);
    }
    r.output = QString::fromLocal8Bit(p.readAll());
    r.crashed = r.finished && p.exitStatus() == QProcess::CrashExit;
    r.opened = r.output.contains(QStringLiteral("PROBE opened=1"));
    r.connected = r.output.contains(QStringLiteral("connected=1"));
    r.afterOpened = r.output.contains(QStringLiteral("PROBE after=1"));
    const QRegularExpressionMatch boxes = QRegularExpression(QStringLiteral("boxes=(\\d+)")).match(r.output);
    if (boxes.hasMatch())
        r.boxes = boxes.captured(1).toInt();
    return r;
}

void exec(db::Transaction &tr, const QString &sql)
{
    db::execute(tr, sql);
}

// A copy of the demo album changed by `ddl`, statements run and committed one by one.
QString craftedAlbum(const QString &name, const QStringList &ddl)
{
    const QString path = copyOf(demoAlbum(), name);
    db::Database db;
    db.connect({path, kCredentials.user, kCredentials.password});
    db::Transaction tr(db);
    for (const QString &s : ddl) {
        exec(tr, s);
        tr.commitRetaining();
    }
    tr.commit();
    db.disconnect();
    return path;
}

int objectCount(const QString &path)
{
    db::Database db;
    db.connect({path, kCredentials.user, kCredentials.password});
    db::Transaction tr(db);
    const int n = db::selectValue(tr, QStringLiteral("select count(*) from OBIEKTY")).toInt();
    tr.rollback();
    db.disconnect();
    return n;
}

} // namespace

// The child's side: opens the album named in the environment and says what happened.
TEST(AlbumProbe, OpenFromEnvironment)
{
    const QString path = qEnvironmentVariable("ZV_PROBE_ALBUM");
    if (path.isEmpty())
        GTEST_SKIP() << "run by the hostile album tests in a child process";
    int boxes = 0;
    ErrorLog::open(test::newTempFolder(QStringLiteral("probe-log")) + QStringLiteral("probe.log"));
    ErrorLog::setWarningBox([&](const QString &caption, const QString &text) {
        ++boxes;
        std::printf("PROBE box [%s] %s\n", qPrintable(caption), qPrintable(text));
    });
    AlbumView view;
    AlbumGeometry geometry;
    {
        Album album(view, geometry, kCredentials);
        album.OpenAlbum(path);
        std::printf("PROBE opened=%d connected=%d boxes=%d\n", int(album.AlbumOpen),
                    int(album.IBDatabaseAlbum().connected()), boxes);
        std::fflush(stdout);
        // Read what the strip and the canvas would: every sheet with its objects and pictures.
        try {
            if (album.AlbumOpen) {
                auto &sheets = album.sqlArkusze();
                for (sheets.first(); !sheets.eof(); sheets.next()) {
                    sheets.asBlob(QStringLiteral("MINIATURA"));
                    for (auto *ds : {&album.sqlArkuszeBin(), &album.sqlObiektyBin()})
                        for (const QString &f : ds->fieldNames())
                            ds->value(f);
                    auto &objects = album.sqlObiekty();
                    for (objects.first(); !objects.eof(); objects.next())
                        objects.asString(QStringLiteral("PARAMS"));
                }
            }
            std::printf("PROBE read=1\n");
        } catch (const Exception &e) {
            std::printf("PROBE read=0 %s\n", qPrintable(e.message()));
        }
        std::fflush(stdout);
        album.CloseAlbum();
        const QString after = qEnvironmentVariable("ZV_PROBE_AFTER");
        if (!after.isEmpty()) {
            album.OpenAlbum(after);
            std::printf("PROBE after=%d\n", int(album.AlbumOpen));
            album.CloseAlbum();
        }
    }
    std::printf("PROBE done\n");
    std::fflush(stdout);
    ErrorLog::setWarningBox({});
    ErrorLog::close();
}

// Random page damage over several seeds: every open ends, without a crash, with one message
// when it is refused; the file is left as it was and a good album opens after it.
TEST(HostileAlbum, DamagedPagesNeverHangOrCrash)
{
    ASSERT_TRUE(QFile::exists(demoAlbum()));
    const QString good = copyOf(demoAlbum(), QStringLiteral("good.kdv2"));
    int refused = 0;
    int opened = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const QString path = copyOf(demoAlbum(), QStringLiteral("damaged.kdv2"));
        damagePages(path, seed, seed > 12 ? 400 : 0);
        QFile::copy(path, path + QStringLiteral(".before"));
        const ProbeResult r = probe(path, good);
        EXPECT_TRUE(r.finished) << "hung:\n" << qPrintable(r.output);
        EXPECT_FALSE(r.crashed) << "crashed:\n" << qPrintable(r.output);
        EXPECT_TRUE(r.output.contains(QStringLiteral("PROBE done"))) << qPrintable(r.output);
        EXPECT_TRUE(r.afterOpened) << qPrintable(r.output);
        if (r.opened) {
            ++opened;
        } else {
            ++refused;
            EXPECT_FALSE(r.connected);
            EXPECT_EQ(r.boxes, 1) << qPrintable(r.output);
        }
        // The engine's own bookkeeping (the header, the transaction pages) may change; the
        // album's pages may not.
        const int pageSize = pageSizeOf(good);
        if (r.opened)
            EXPECT_LE(differingPages(path, path + QStringLiteral(".before"), pageSize), 16);
        else
            EXPECT_EQ(differingPages(path, path + QStringLiteral(".before"), pageSize, true), 0);
    }
    std::printf("damaged albums: %d refused, %d opened\n", refused, opened);
    EXPECT_GT(refused, 0);
}

// Crafted albums: each is refused with one box before anything of it runs, or opened; the
// other album that a crafted trigger aims at keeps every object.
TEST(HostileAlbum, CraftedAlbumsRunNothingAndAreRefused)
{
    ASSERT_TRUE(QFile::exists(demoAlbum()));
    const QString other = copyOf(demoAlbum(), QStringLiteral("other.kdv2"));
    const int otherObjects = objectCount(other);
    ASSERT_GT(otherObjects, 0);
    QString target = other;
    target.replace(u'\'', QStringLiteral("''"));

    struct Case {
        const char *name;
        QStringList ddl;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"connect trigger deleting another album",
         {QStringLiteral("create trigger T_CONNECT active on connect position 0 as begin "
                         "execute statement 'delete from OBIEKTY' on external '%1' as user 'sysdba' password "
                         "'pinecrawl'; end")
              .arg(target)},
         false},
        {"connect trigger that never ends",
         {QStringLiteral("create trigger T_LOOP active on connect position 0 as begin while (1=1) do begin end end")},
         false},
        {"table trigger", {QStringLiteral("create trigger T_ROW for ARKUSZE active before update position 0 as begin end")}, false},
        {"procedure", {QStringLiteral("create procedure P_X as begin end")}, false},
        {"function", {QStringLiteral("create function F_X returns integer as begin return 1; end")}, false},
        {"parameters as a view",
         {QStringLiteral("drop table PARAMETRY"),
          QStringLiteral("create view PARAMETRY (ID, SEKCJA, PARAMETR, WARTOSC) as select a.RDB$TYPE, "
                         "cast('x' as varchar(16)), cast('y' as varchar(32)), cast('z' as varchar(32)) "
                         "from RDB$TYPES a cross join RDB$TYPES b")},
         false},
        {"missing table", {QStringLiteral("drop table KALKULATOR")}, false},
        {"column of another type",
         {QStringLiteral("alter table OBIEKTY drop PLIK"), QStringLiteral("alter table OBIEKTY add PLIK integer")},
         false},
        {"more parameter rows than an album reads",
         {QStringLiteral("insert into PARAMETRY (ID, SEKCJA, PARAMETR, WARTOSC) select first 20001 "
                         "1000000 + row_number() over (), 'x', 'y', 'z' from RDB$TYPES a cross join RDB$TYPES b")},
         false},
        // What the engine works out as it reads or writes a row: a query there makes every read
        // or write as slow as the file's author likes (one more join multiplies it).
        {"computed column on the sheets",
         {QStringLiteral("alter table ARKUSZE add HEAVY computed by ((select count(*) from RDB$TYPES a, RDB$TYPES b))")},
         false},
        {"computed column on the objects",
         {QStringLiteral("alter table OBIEKTY add HEAVY computed by ((select count(*) from RDB$TYPES a, RDB$TYPES b))")},
         false},
        {"check constraint with a query",
         {QStringLiteral("alter table OBIEKTY add constraint C_HEAVY check ((select count(*) from RDB$TYPES a, "
                         "RDB$TYPES b) > 0)")},
         false},
        {"column of a domain with a check",
         {QStringLiteral("create domain D_HEAVY as integer check ((select count(*) from RDB$TYPES a, RDB$TYPES b) > 0)"),
          QStringLiteral("alter table ARKUSZE add CHECKED D_HEAVY")},
         false},
        {"expression index",
         {QStringLiteral("create index IX_HEAVY on OBIEKTY computed by ((select count(*) from RDB$TYPES) + ID)")},
         false},
        {"extra oddly named column", {QStringLiteral("alter table OBIEKTY add \"odd name\" varchar(10)")}, true},
        {"extra plain table", {QStringLiteral("create table NOTES (ID integer, NOTE varchar(100))")}, true},
    };
    int refused = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = craftedAlbum(QStringLiteral("crafted.kdv2"), c.ddl);
        const ProbeResult r = probe(path);
        EXPECT_TRUE(r.finished) << "hung:\n" << qPrintable(r.output);
        EXPECT_FALSE(r.crashed) << qPrintable(r.output);
        EXPECT_EQ(r.opened, c.opens) << qPrintable(r.output);
        if (!r.opened) {
            ++refused;
            EXPECT_FALSE(r.connected);
            EXPECT_EQ(r.boxes, 1) << qPrintable(r.output);
        }
        EXPECT_EQ(objectCount(other), otherObjects);
    }

    // Files that are no album at all.
    const QString folder = test::newTempFolder(QStringLiteral("notalbum"));
    db::ConnectParams empty{folder + QStringLiteral("empty.fdb"), kCredentials.user, kCredentials.password};
    db::Database::create(empty);
    QFile noise(folder + QStringLiteral("noise.kdv2"));
    ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
    noise.write(QByteArray(100000, 'x'));
    noise.close();
    QFile(folder + QStringLiteral("zero.kdv2")).open(QIODevice::WriteOnly);
    for (const QString &name : {QStringLiteral("empty.fdb"), QStringLiteral("noise.kdv2"), QStringLiteral("zero.kdv2")}) {
        SCOPED_TRACE(qPrintable(name));
        const ProbeResult r = probe(folder + name);
        EXPECT_TRUE(r.finished && !r.crashed) << qPrintable(r.output);
        EXPECT_FALSE(r.opened);
        EXPECT_EQ(r.boxes, 1) << qPrintable(r.output);
        ++refused;
    }
    // The Firebird file that is not an album got no upgrade statement (no TRESC column added).
    db::Database db;
    db.connect(empty);
    db::Transaction tr(db);
    EXPECT_EQ(db::selectValue(tr, QStringLiteral("select count(*) from RDB$RELATIONS where RDB$SYSTEM_FLAG = 0")).toInt(), 0);
    tr.rollback();
    db.disconnect();
    std::printf("crafted albums: %d cases, %d refused\n", int(cases.size()) + 3, refused);
}

// A second process on an open album gets a plain message, not the engine's text.
TEST(HostileAlbum, AlbumOpenElsewhereGetsAPlainMessage)
{
    const QString path = copyOf(demoAlbum(), QStringLiteral("busy.kdv2"));
    AlbumView view;
    AlbumGeometry geometry;
    Album album(view, geometry, kCredentials);
    album.OpenAlbum(path);
    ASSERT_TRUE(album.AlbumOpen);
    const ProbeResult r = probe(path);
    EXPECT_TRUE(r.finished && !r.crashed) << qPrintable(r.output);
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.boxes, 1);
    EXPECT_TRUE(r.output.contains(QStringLiteral("open in another program"))) << qPrintable(r.output);
    EXPECT_FALSE(r.output.contains(QStringLiteral("I/O error"))) << qPrintable(r.output);
}
