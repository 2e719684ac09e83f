/*
 * Loads TObj records from real album rows and checks what lands in their fields. SetUp fills a new
 * album copy with one sheet, three objects and their image rows, then opens one dataset on each
 * table; select() puts both on the rows a test wants. TObj reads whatever rows are current, so the
 * positions of the two cursors are part of its input. Rows inserted after SetUp are reached by
 * closing and opening the dataset again.
 */
#include "document/ini_strings.h"
#include "document/obj.h"
#include "platform/db/database.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

using namespace zv;
using zv::doc::QualityThresholds;
using zv::doc::TObj;

namespace {

// The album resolution, then the lowest dpi graded 0 and the lowest graded 1; anything under 120
// is graded 2.
constexpr QualityThresholds k300{300, 240, 120};

// A fresh album with one sheet holding a photo, a text and a calendar, each with its image
// row, and the two datasets through which records are loaded.
class TObjLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The edition's configured account, as the program reads it.
        doc::TIniStrings cfg;
        cfg.loadFromFile(test::sourceDir() + "data/edition/Zorvintelle.cfg");
        m_db.connect({test::freshAlbumCopy(), cfg.ReadString("Database", "User", ""),
                      cfg.ReadString("Database", "Password", "")});
        m_tr = std::make_unique<db::Transaction>(m_db);

        exec("insert into ARKUSZE (ID, KOLEJ, UKLAD, PARAMS) values (1, 1, 'LR', 'SZYK=LR')");
        insertObject(10, 1, "FOTKA", 1181, 1181, "/photos/a.jpg", "Kadr=0;0;1181;1181\r\nFotoSzer=1181\r\n");
        insertObject(11, 2, "TEKST", 1771, 355, "", "Font=Tahoma;20;0\r\nAlign=CC\r\n");
        insertObject(12, 3, "KALENDARZ", 2000, 1000, "/cal/month.calendar", "Data=01-01-2025\r\n");
        insertImage(20, 10, QString());
        // Letters outside ASCII show that the content is decoded as UTF-8, and the CRLF ends show
        // that it is split into lines without a stray CR.
        insertImage(21, 11, "Zażółć\r\ngęślą jaźń\r\n");
        insertImage(22, 12, "<Calendar/>\r\n");

        m_objects = std::make_unique<db::DataSet>(*m_tr, "OBIEKTY");
        m_objects->setSelectSql("select * from OBIEKTY where ARKUSZ_ID = :arkid order by KOLEJ, ID");
        m_objects->setParam("arkid", 1);
        m_objects->open();
        m_images = std::make_unique<db::DataSet>(*m_tr, "OBIEKTYBIN");
        m_images->setSelectSql("select * from OBIEKTYBIN order by ID");
        m_images->open();
    }
    void TearDown() override
    {
        // Released in the reverse order of creation: the datasets were made on the transaction and
        // the transaction on the connection, so the connection closes last.
        m_images.reset();
        m_objects.reset();
        m_tr.reset();
        m_db.disconnect();
    }

    void exec(const QString &sql, const QVariantMap &values = {})
    {
        db::Query q(*m_tr);
        q.setSql(sql);
        for (auto it = values.begin(); it != values.end(); ++it)
            q.bind(it.key(), it.value());
        q.exec();
    }
    void insertObject(int id, int kolej, const QString &kind, int w, int h, const QString &file, const QString &params)
    {
        exec("insert into OBIEKTY (ID, ARKUSZ_ID, KOLEJ, TYP, POZX, POZY, SZER, WYS, OBROT, KRYCIE, PLIK, PARAMS) "
             "values (:id, 1, :kolej, :typ, 100, -20, :w, :h, 15, 80, :plik, :params)",
             {{"id", id}, {"kolej", kolej}, {"typ", kind}, {"w", w}, {"h", h}, {"plik", file}, {"params", params}});
    }
    void insertImage(int id, int objectId, const QString &content)
    {
        // A null QString is stored as NULL, whereas an empty but non-null one is stored as an
        // empty value. The photo's image row uses the first form.
        exec("insert into OBIEKTYBIN (ID, OBIEKTID, TRESC) values (:id, :obj, :tresc)",
             {{"id", id}, {"obj", objectId}, {"tresc", content.isNull() ? QVariant() : QVariant(content.toUtf8())}});
    }
    // Puts both datasets on an object's rows, as the program's cursors are.
    void select(int objectId, int imageObjectId)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. The test goes on
        // with the cursors where they were, so look at this failure first.
        ASSERT_TRUE(m_objects->locate("ID", objectId));
        ASSERT_TRUE(m_images->locate("OBIEKTID", imageObjectId));
    }

    db::Database m_db;
    std::unique_ptr<db::Transaction> m_tr;
    std::unique_ptr<db::DataSet> m_objects;
    std::unique_ptr<db::DataSet> m_images;
};

} // namespace

TEST_F(TObjLoadTest, PhotoRowFillsTheRecord)
{
    select(10, 10);
    const TObj o(*m_objects, *m_images, k300);
    EXPECT_EQ(o.ID, 10);
    EXPECT_EQ(o.KOLEJ, 1);
    EXPECT_EQ(o.TYP, "FOTKA");
    EXPECT_EQ(o.POZX, 100);
    EXPECT_EQ(o.POZY, -20);
    EXPECT_EQ(o.SZER, 1181);
    EXPECT_EQ(o.WYS, 1181);
    EXPECT_EQ(o.OBROT, 15);
    EXPECT_EQ(o.KRYCIE, 80);
    EXPECT_EQ(o.PLIK, "/photos/a.jpg");
    EXPECT_EQ(o.PARAMS.lines(), QStringList({"Kadr=0;0;1181;1181", "FotoSzer=1181"}));
    EXPECT_TRUE(o.TRESC.isEmpty());
    EXPECT_FLOAT_EQ(o.Aspect, 0.5f);
    // The sides add up to 2362 px, which is 199.98 mm at 300 dpi and counts as 199 whole
    // millimetres. The crop's sides also add up to 2362 px, and 2362 * 25.4 / 199 = 301.5, cut to
    // 301.
    EXPECT_EQ(o.Dpi, 301);
    EXPECT_EQ(o.Quality, 0);
    // The list number is the record's ID plus 1000; the calendar with ID 12 gets 1012 in the same
    // way.
    EXPECT_EQ(o.ListId, 1010);
    EXPECT_EQ(o.Texture, 0u);
    EXPECT_EQ(o.ShadowTexture, 0u);
    EXPECT_FALSE(o.BlobTexture);
}

TEST_F(TObjLoadTest, TextsAndCalendarsTakeTheirContentFromTheImageRow)
{
    select(11, 11);
    const TObj text(*m_objects, *m_images, k300);
    EXPECT_EQ(text.TRESC, QStringList({"Zażółć", "gęślą jaźń"}));
    EXPECT_FLOAT_EQ(text.Aspect, 1771.f / 2126.f);
    EXPECT_EQ(text.Dpi, 0);
    // With no image to measure, Dpi stays 0, which is under the second threshold and so takes the
    // worst grade.
    EXPECT_EQ(text.Quality, 2);

    select(12, 12);
    const TObj calendar(*m_objects, *m_images, k300);
    EXPECT_EQ(calendar.TRESC, QStringList({"<Calendar/>"}));
    EXPECT_EQ(calendar.ListId, 1012);
}

TEST_F(TObjLoadTest, ContentComesFromWhicheverImageRowIsCurrent)
{
    // The caller positions both datasets; a text loaded with the calendar's image row current
    // gets the calendar's content.
    select(11, 12);
    const TObj text(*m_objects, *m_images, k300);
    EXPECT_EQ(text.TRESC, QStringList({"<Calendar/>"}));
}

TEST_F(TObjLoadTest, LoadingAgainReplacesParamsAndOnlyTheContentOfTexts)
{
    TObj o;
    o.TRESC = QStringList({"old"});
    o.PARAMS.setText("Old=1");
    // The photo is paired with the text's image row on purpose: if photos took their content from
    // there, the old lines would be replaced.
    select(10, 11);
    o.LoadFromCurrentRow(*m_objects, *m_images, k300);
    EXPECT_EQ(o.TRESC, QStringList({"old"})) << "a photo keeps the lines it had";
    EXPECT_FALSE(o.PARAMS.contains("Old"));

    select(11, 11);
    o.LoadFromCurrentRow(*m_objects, *m_images, k300);
    EXPECT_EQ(o.TRESC, QStringList({"Zażółć", "gęślą jaźń"}));
    EXPECT_EQ(o.PARAMS.value("Align"), "CC");
    EXPECT_FALSE(o.PARAMS.contains("Kadr"));
}

TEST_F(TObjLoadTest, TheEditBufferIsWhatIsLoaded)
{
    select(10, 10);
    m_objects->edit();
    m_objects->setValue("SZER", 590);
    m_objects->setValue("WYS", 590);
    const TObj o(*m_objects, *m_images, k300);
    // Cancelled only after the record is built, so the values came from the unsaved edit. The
    // record keeps them once the edit is gone.
    m_objects->cancel();
    EXPECT_EQ(o.SZER, 590);
    // The frame is now 1180 px, or 99 whole millimetres, while the crop is still 2362 px: 2362 *
    // 25.4 / 99 = 606.
    EXPECT_EQ(o.Dpi, 606);
}

TEST_F(TObjLoadTest, NullColumnsReadAsZeroAndEmpty)
{
    exec("insert into OBIEKTY (ID, ARKUSZ_ID, KOLEJ, TYP) values (13, 1, 4, 'KLIPART')");
    // The dataset was opened before the insert, so it is opened again to make locate find row 13.
    m_objects->close();
    m_objects->open();
    // Object 13 has no image row of its own. The photo's row stands in only because select() needs
    // one that exists.
    select(13, 10);
    const TObj o(*m_objects, *m_images, k300);
    EXPECT_EQ(o.TYP, "KLIPART");
    EXPECT_EQ(o.SZER, 0);
    EXPECT_TRUE(o.PLIK.isEmpty());
    EXPECT_TRUE(o.PARAMS.isEmpty());
    EXPECT_FLOAT_EQ(o.Aspect, 0.5f);
    EXPECT_EQ(o.Dpi, 0);
    EXPECT_EQ(o.Quality, 2);
}

TEST_F(TObjLoadTest, ClosedDatasetErrorsReachTheCaller)
{
    m_objects->close();
    // Building the record must let the dataset's exception out and not return a half-filled
    // record.
    EXPECT_THROW(TObj(*m_objects, *m_images, k300), zv::Exception);
}
