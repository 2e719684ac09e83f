/*
 * Checks the helpers that carry a selected object's frame, mask, shadow or calendar over to
 * others, and those that read a background colour by half. Parameters, the progress bar and
 * colours are tested with plain values. The object count needs a real database, so that test fills
 * an album copy through its own connection, commits and closes it, and then opens the same file as
 * an album.
 */
#include "workspace/canvas/apply_to_all.h"

#include "document/album.h"
#include "document/obj.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::ws;

namespace {
// The type stays FOTKA whatever kind a test asks for, so the kind argument of CollectApplyParams
// alone decides what is taken.
doc::TObj objectWith(const QString &params, const QStringList &content = {})
{
    doc::TObj o;
    o.TYP = "FOTKA";
    o.PARAMS.setText(params);
    o.TRESC = content;
    return o;
}
} // namespace

TEST(ApplyToAll, ParametersTakenFromTheSelection)
{
    // Stands in for the lookup of a mask beside the frame: gold.png has one and gains a Maska
    // line, plain.png has none and gets no such line.
    const auto hasMask = [](const QString &path) { return path == "/lib/Frames/gold.png.mask"; };
    struct Row {
        const char *kind;
        const char *selection;
        QStringList expected;
    };
    // A mask is passed with an empty Ramka in place of the selection's own frame value. A frame
    // takes Cien along if there is one, but Cien without a frame gives nothing.
    const Row rows[] = {
        {"RAMKA", "Ramka=/lib/Frames/gold.png", {"Ramka=/lib/Frames/gold.png", "Maska=/lib/Frames/gold.png.mask"}},
        {"RAMKA", "Ramka=/lib/Frames/plain.png\r\nCien=NoShadow", {"Ramka=/lib/Frames/plain.png", "Cien=NoShadow"}},
        {"RAMKA", "Cien=Soft", {}},
        {"MASKA", "Maska=/lib/Masks/oval.png\r\nRamka=x", {"Maska=/lib/Masks/oval.png", "Ramka="}},
        {"CIEN", "Cien=Soft;5;3;3", {"Cien=Soft;5;3;3"}},
        {"CIEN", "Ramka=x", {}}, // no shadow: nothing is passed, the objects re-render unchanged
        {"OTHER", "Ramka=x", {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.kind << " " << r.selection);
        const ApplyParams p = CollectApplyParams(r.kind, objectWith(r.selection), hasMask);
        EXPECT_EQ(p.params.lines(), r.expected);
        EXPECT_TRUE(p.content.isEmpty());
    }
    const ApplyParams calendar =
        CollectApplyParams("KALENDARZ", objectWith("", {"<Calendar>", "</Calendar>"}), hasMask);
    EXPECT_TRUE(calendar.params.isEmpty());
    EXPECT_EQ(calendar.content, (QStringList{"<Calendar>", "</Calendar>"}));
}

TEST(ApplyToAll, ProgressBarWidthAndPlace)
{
    // The bar is centred: at width 300 it is 250 wide and starts at (300 - 250) / 2 = 25, at width
    // 1000 it is 400 wide and starts at 300.
    EXPECT_EQ(applyProgressRect(QSize(300, 200)), QRect(25, 79, 250, 41));
    EXPECT_EQ(applyProgressRect(QSize(1000, 600)), QRect(300, 279, 400, 41));
}

TEST(ApplyToAll, BackgroundColourOfAHalf)
{
    doc::ParamsText p("KolorA1=FF0000\r\nKolorB1=0000FF\r\nGradKat1=45\r\nKolorA2=00FF00");
    const render::BgColorFile left = bgColorOfHalf(p, "1");
    EXPECT_EQ(left.ColorA, "FF0000");
    EXPECT_EQ(left.ColorB, QString("0000FF"));
    EXPECT_EQ(left.GradAngle, "45");
    const render::BgColorFile right = bgColorOfHalf(p, "2");
    // The second half has KolorA2 but no KolorB2, so ColorB stays unset instead of taking over the
    // first half's value.
    EXPECT_EQ(right.ColorA, "00FF00");
    EXPECT_FALSE(right.ColorB.has_value());
    EXPECT_EQ(backgroundHalfAt(600, 299.9), "1");
    EXPECT_EQ(backgroundHalfAt(600, 300), "2");
}

TEST(ApplyToAll, CountsTheObjectsOfAKindOnTheSheetOrTheAlbum)
{
    const QString path = test::freshAlbumCopy();
    {
        db::Database db;
        db.connect({path, "sysdba", "pinecrawl"});
        db::Transaction tr(db);
        db::Query q(tr);
        for (int s = 1; s <= 2; ++s) {
            q.setSql("insert into ARKUSZE (ID, KOLEJ, UKLAD) values (:id, :id, 'LR')");
            q.bind("id", s);
            q.exec();
            q.setSql("insert into ARKUSZEBIN (ID, ARKUSZID) values (:id, :id)");
            q.bind("id", s);
            q.exec();
        }
        int id = 1;
        // Sheet 1 gets two photos and a text, sheet 2 one photo. FOTKA therefore counts 2 on the
        // sheet and 3 in the album, and the empty kind counts all 3 objects of sheet 1.
        for (const auto &[sheet, kind] : {std::pair{1, "FOTKA"}, {1, "FOTKA"}, {1, "TEKST"}, {2, "FOTKA"}}) {
            q.clearBindings();
            q.setSql("insert into OBIEKTY (ID, ARKUSZ_ID, KOLEJ, TYP) values (:id, :s, :id, :t)");
            q.bind("id", id++);
            q.bind("s", sheet);
            q.bind("t", QString::fromLatin1(kind));
            q.exec();
        }
        tr.commit();
        db.disconnect();
    }
    doc::AlbumView view;
    doc::AlbumGeometry geometry;
    doc::Album album(view, geometry, {"sysdba", "pinecrawl"});
    album.OpenAlbum(path);
    ASSERT_TRUE(album.AlbumOpen);
    EXPECT_EQ(countApplyObjects(album, "FOTKA", false), 2);
    EXPECT_EQ(countApplyObjects(album, "FOTKA", true), 3);
    EXPECT_EQ(countApplyObjects(album, "", false), 3);
    EXPECT_EQ(countApplyObjects(album, "O'Brien", true), 0); // bound, never spliced into the SQL
    EXPECT_EQ(countApplyObjects(album, "XXX", true), 0);
}
