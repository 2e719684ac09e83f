// The geometry and the backgrounds over a real album file.
#include "document/album.h"
#include "document/log.h"
#include "document/params_text.h"
#include "platform/db/database.h"
#include "platform/imaging/texture.h"
#include "render/background.h"
#include "render/gen_arkusz.h"
#include "render/sheet_image_row.h"
#include "tests/render/fake_sheet_row.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

namespace db = zv::db;
namespace doc = zv::doc;
using zv::render::TGenArkusz;

namespace {

// Shared by the helper that fills the album and by the Album under test, so both log in to the
// same database file alike.
const doc::DbCredentials kCredentials{QStringLiteral("sysdba"), QStringLiteral("pinecrawl")};

// Each call prepares a fresh query inside the caller's transaction, so nothing it writes lasts
// until that transaction commits. Statements whose values are all literals leave the bind list
// out.
void exec(db::Transaction &tr, const QString &sql, const QList<QPair<QString, QVariant>> &binds = {})
{
    db::Query q(tr);
    q.setSql(sql);
    for (const auto &b : binds)
        q.bind(b.first, b.second);
    q.exec();
}

// The leather book of the demo edition as the wizard writes it, with its cover and one spread;
// the spread has a photo background.
QString leatherAlbum(const QByteArray &photo)
{
    const QString path = zv::test::freshAlbumCopy();
    db::Database database;
    database.connect({path, kCredentials.user, kCredentials.password});
    db::Transaction tr(database);
    const QList<QStringList> rows = {
        {"album", "szablonid", "2"},    {"album", "dpi", "300"},           {"album", "dubel", "T"},
        {"album", "DefBgColor", "FFFFFF"}, {"strona", "szer", "250"},     {"strona", "wys", "250"},
        {"rozkladowka", "bind", "N"},   {"rozkladowka", "bind_mm", "0"},  {"rozkladowka", "wciecie", "T"},
        {"rozkladowka", "mbzew", "10"}, {"rozkladowka", "mbwew", "10"},   {"rozkladowka", "spad", "3"},
        {"rozkladowka", "obwyk", "0"},  {"okladka", "okladka", "T"},      {"okladka", "szer", "256"},
        {"okladka", "wys", "262"},      {"okladka", "grzbietszer", "12"}, {"okladka", "rodzaj", "SKORA+FOTKA"},
        {"okladka", "CovInsColor", "F2EEE6"}, {"okladka", "mbzew", "0"},  {"okladka", "mbwew", "0"},
        {"okladka", "spad", "0"},       {"okladka", "obwyk", "0"},
    };
    // One counter numbers the rows across all sections, so IDs run from 1 to 23 without a clash.
    // The values go in as text, even the numeric ones, so the geometry has to parse sizes such as
    // "250" itself.
    int id = 1;
    for (const QStringList &r : rows)
        exec(tr, "insert into PARAMETRY (ID, SEKCJA, PARAMETR, WARTOSC) values (:id, :s, :p, :w)",
             {{"id", id++}, {"s", r[0]}, {"p", r[1]}, {"w", r[2]}});
    exec(tr, "insert into ARKUSZE (ID, KOLEJ, UKLAD, PARAMS) values (10, 0, 'CC', :p)",
         {{"p", QStringLiteral("SZYK=CC\r\nTyp1=SKORA+FOTKA\r\nSkoraUklad=K")}});
    // The spread mixes kinds on purpose: half 1 is a photo whose crop takes the whole 400 × 300
    // picture, half 2 is plain colour 00FF00. The test can then tell the halves apart by their
    // pixels.
    exec(tr, "insert into ARKUSZE (ID, KOLEJ, UKLAD, PARAMS) values (11, 1, 'LR', :p)",
         {{"p", QStringLiteral("SZYK=LR\r\nTyp1=FOTKA\r\nKadr1=0;0;400;300\r\nTyp2=KOLOR\r\nKolorA2=00FF00")}});
    exec(tr, "insert into ARKUSZEBIN (ID, ARKUSZID) values (100, 10)");
    // The photo hangs on sheet 11 through ARKUSZID; the cover's row 100 stays without a picture.
    exec(tr, "insert into ARKUSZEBIN (ID, ARKUSZID, FULLBIN1) values (101, 11, :f)", {{"f", photo}});
    // The commit has to come before the disconnect, since Album later opens the file over its own
    // connection.
    tr.commit();
    database.disconnect();
    return path;
}

// The album is built from the view and the geometry, so it is declared after them: members are
// built in this order and destroyed in reverse. TearDown resets the album before it closes the
// log, so the log is still open while the album is being destroyed.
struct AlbumGeometryTest : ::testing::Test {
    void SetUp() override { doc::ErrorLog::open(zv::test::newTempFolder("log") + "test.log"); }
    void TearDown() override
    {
        album.reset();
        doc::ErrorLog::close();
    }
    doc::AlbumView view;
    TGenArkusz geometry{zv::test::newTempFolder("no-images")};
    std::unique_ptr<doc::Album> album = std::make_unique<doc::Album>(view, geometry, kCredentials);
};

} // namespace

TEST_F(AlbumGeometryTest, OpeningAnAlbumSetsUpAndSelectsItsGeometry)
{
    album->OpenAlbum(leatherAlbum(zv::test::png(zv::test::twoColourPicture(400, 300, 200, Qt::red, Qt::blue))));
    ASSERT_TRUE(album->AlbumOpen);
    EXPECT_EQ(geometry.productId(), 2);
    EXPECT_EQ(geometry.Dpi(), 300);
    EXPECT_EQ(geometry.CoverKind(), "SKORA+FOTKA");
    EXPECT_EQ(geometry.CovInsColor(), "F2EEE6");
    ASSERT_NE(geometry.Cover(), nullptr);
    // Sizes are millimetres turned into pixels at 300 dpi and cut down to whole numbers. The cover
    // is 2 × 256 + 12 = 524 mm, or 6188.97, giving 6188; its 12 mm spine is 141.7, giving 141.
    EXPECT_EQ(geometry.Cover()->Width, 6188);
    EXPECT_EQ(geometry.Cover()->Spine, 141);
    // A 250 mm page is 2952.76, cut to 2952, and the spread is twice that. Converting 500 mm in
    // one go would give 5905.
    EXPECT_EQ(geometry.Spread()->Width, 5904);
    EXPECT_EQ(geometry.Spread()->Spine, 590);

    // The first sheet is the cover; the sheet-change hook selects each sheet.
    ASSERT_EQ(geometry.Current(), geometry.Cover());
    EXPECT_EQ(geometry.Current()->SZYK, "CC");
    EXPECT_EQ(geometry.Current()->Typ1, "SKORA+FOTKA");
    EXPECT_EQ(geometry.Uklad(), "CC");
    // Moving the dataset is all the test does here; the geometry must follow without a direct
    // call.
    album->sqlArkusze().next();
    ASSERT_EQ(geometry.Current(), geometry.Spread());
    EXPECT_EQ(geometry.Current()->Typ2, "KOLOR");
    EXPECT_EQ(geometry.Uklad(), "LR");

    // The background of the current sheet from its image row: the photo's crop over the left page.
    zv::render::BackgroundService backgrounds(geometry);
    zv::render::DataSetSheetImageRow row(album->sqlArkuszeBin());
    const doc::ParamsText params(album->sqlArkusze().asString("PARAMS"));
    const QImage left = backgrounds.RenderBackgroundHalf(params, 1, zv::render::rmFullSize, row);
    ASSERT_EQ(left.size(), QSize(2952, 2952));
    // The crop spans both colours of the picture, so a point near each side edge must show a
    // different one.
    EXPECT_EQ(left.pixelColor(100, 1000), QColor(Qt::red));
    EXPECT_EQ(left.pixelColor(2900, 1000), QColor(Qt::blue));

    // Its texture goes into the row, which the caller posts.
    album->sqlArkuszeBin().edit();
    backgrounds.StoreBackgroundTexture(backgrounds.RenderBackgroundHalf(params, 1, zv::render::rmTexture, row), 1, row);
    backgrounds.StoreBackgroundTexture(backgrounds.RenderBackgroundHalf(params, 2, zv::render::rmTexture, row), 2, row);
    album->sqlArkuszeBin().post();
    album->sqlArkuszeBin().refresh();
    EXPECT_EQ(row.blob("TEXTURA1").size(), zv::imaging::kTextureBytes);
    // Cached mode takes half 2 from the texture stored above, so green here shows that the 00FF00
    // colour survived the round trip through the row.
    EXPECT_EQ(backgrounds.RenderBackgroundHalf(params, 2, zv::render::rmCached, row).pixelColor(300, 300),
              QColor(Qt::green));

    // The geometry outlives the album, so closing must clear its current sheet rather than leave a
    // pointer to one that is gone.
    album->CloseAlbum();
    EXPECT_EQ(geometry.Current(), nullptr);
}
