// The demo lab's master database as the build makes it from data/master: connected the way the
// program connects it, and checked for what the program reads from it.
#include "document/external_address.h"
#include "document/feature_switches.h"
#include "document/ini_strings.h"
#include "document/master_database.h"
#include "document/params.h"
#include "platform/db/database.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSet>

using namespace zv;
using namespace zv::doc;

namespace {

QString editionDir()
{
    return QStringLiteral(ZV_BUILD_DIR "/edition/");
}

// The copied database file is shared by the whole suite, while m_master is a new object for each
// test and connects again in SetUp. A test that changed rows and committed them would therefore be
// seen by the tests after it.
class DemoEdition : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A copy, so that the tests never lock or change the built file.
        s_path = test::newTempFolder(QStringLiteral("edition")) + QStringLiteral("MASTER20.FDB");
        ASSERT_TRUE(QFile::copy(masterDatabasePath(editionDir()), s_path));
        // QFile::copy carries the permissions over to the copy. A read-only built file would give
        // a read-only copy, so the owner's write permission is set explicitly.
        QFile::setPermissions(s_path, QFile::ReadOwner | QFile::WriteOwner);
    }

    // The credentials are read from the configuration in the build's edition folder; only the
    // database was copied to the temporary one.
    void SetUp() override { m_master.ConnectMaster(s_path, readDbCredentials(editionConfigPath(editionDir()))); }

    // Runs a query and returns its rows in the order of the columns argument, so callers index by
    // that list and not by the select list. The id is bound only when the SQL text contains ":id".
    // That is a plain substring check, so a parameter whose name merely begins with id would also
    // set it off.
    QList<QVariantList> rows(const QString &sql, const QStringList &columns, int id = 0)
    {
        db::Query q(m_master.IBTransactionMaster());
        q.setSql(sql);
        if (sql.contains(QStringLiteral(":id")))
            q.bind(QStringLiteral("id"), id);
        q.exec();
        QList<QVariantList> out;
        while (q.next()) {
            QVariantList row;
            for (const QString &c : columns)
                row << q.value(c);
            out << row;
        }
        return out;
    }

    QString param(const char *section, const char *name)
    {
        return m_master.params().MasterParam(QString::fromUtf8(section), QString::fromUtf8(name), QStringLiteral("<none>"));
    }

    static QString s_path;
    MasterDatabase m_master;
};

QString DemoEdition::s_path;

} // namespace

TEST_F(DemoEdition, CredentialsComeFromTheEditionsConfiguration)
{
    const DbCredentials c = readDbCredentials(editionConfigPath(editionDir()));
    EXPECT_FALSE(c.user.isEmpty());
    EXPECT_FALSE(c.password.isEmpty());
    // The new folder holds no configuration file, so this covers the missing file: reading it has
    // to raise and not return empty credentials.
    EXPECT_THROW(readDbCredentials(test::newTempFolder(QStringLiteral("cfg")) + QStringLiteral("Zorvintelle.cfg")),
                 Exception);
    // It holds the credentials: its owner's alone.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(editionConfigPath(editionDir())).constData(), &st), 0);
    // The mask drops the file type bits from st_mode and keeps the nine permission bits. 0600 is
    // read and write for the owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DemoEdition, EveryFeatureIsOn)
{
    const FeatureSwitches s = readFeatureSwitches(m_master.params());
    // The list holds pointers so that the four maps are not copied. The key is printed on failure,
    // which names the switch that is off.
    for (const auto *map : {&s.mainWindow.visible, &s.canvas.visible, &s.photoEditor.visible, &s.backgroundEditor.visible})
        for (auto it = map->begin(); it != map->end(); ++it)
            EXPECT_TRUE(it.value()) << qPrintable(it.key());
    for (bool panel : readLibraryPanelSwitches(m_master.params()))
        EXPECT_TRUE(panel);
}

TEST_F(DemoEdition, ParametersTheProgramReads)
{
    const char *keys[][2] = {
        {"firma", "kident"},          {"firma", "www"},
        {"internet", "motywy"},       {"internet", "ramki"},
        {"internet", "maski"},        {"internet", "kliparty"},
        {"internet", "pomoc"},        {"inne_wizard", "skip_step_photos"},
        {"inne_wizard", "default_page_count"}, {"inne_rpanel", "visible_tabs"},
        {"startpage", "kalibracja"},  {"startpage", "winietka"},
        {"startpage", "winietka_przenikanie"}, {"startpage", "winietka_alfakolor"},
        {"startpage", "pokaz"},       {"startpage", "przenikanie"},
        {"inne_color", "default_tab"}, {"inne_warning", "low_resolution1"},
        {"inne_warning", "low_resolution2"}, {"inne_newfoto", "def_frame_34"},
        {"inne", "waluta"},           {"album", "export_format"},
        {"album", "quality_jpg"},     {"klient", "dane_typ"},
        {"klient", "dane_www"},       {"zamowienie", "krok1tekst"},
        {"zamowienie", "krok1tekstpoz"}, {"ftp", "uzyj"},
        {"ftp", "host"},              {"ftp", "port"},
        {"ftp", "user"},              {"ftp", "pass"},
        {"ftp", "pasv"},              {"ftp", "dir"},
        {"email", "wyslij"},          {"email", "adres"},
        {"email", "smtp_host"},       {"email", "smtp_port"},
        {"email", "smtp_userid"},     {"email", "smtp_pass"},
        {"email", "ssltls"},          {"email", "sslmethod"},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(std::string(k[0]) + "/" + k[1]);
        // Only the presence of the row is checked here; an empty value passes. The checks after
        // the loop look at the content of a few of them.
        EXPECT_NE(param(k[0], k[1]), "<none>");
    }
    EXPECT_EQ(param("startpage", "winietka"), "1");
    EXPECT_EQ(param("startpage", "pokaz"), "1");
    // The host is stored as Base64 text, so it is decoded before the comparison. Both servers of
    // the demo point at the local machine, which keeps a trial order from leaving it.
    EXPECT_EQ(QByteArray::fromBase64(param("ftp", "host").toLatin1()), "127.0.0.1");
    EXPECT_EQ(QByteArray::fromBase64(param("email", "smtp_host").toLatin1()), "127.0.0.1");
    const QString dir = param("ftp", "dir");
    // The folder has to begin and end with a slash; a lone "/" meets both conditions.
    EXPECT_TRUE(dir.startsWith(u'/') && dir.endsWith(u'/'));
    for (const char *link : {"www", "motywy", "ramki", "maski", "kliparty", "pomoc"}) {
        SCOPED_TRACE(link);
        // The "www" link is kept in section "firma", the other five in "internet". The std::string
        // is there to compare text, since == on two char pointers would compare addresses.
        const char *section = std::string(link) == "www" ? "firma" : "internet";
        EXPECT_TRUE(isSafeExternalAddress(param(section, link)));
    }
}

TEST_F(DemoEdition, CatalogueHoldsThreeKindsOfProduct)
{
    const auto categories = rows(QStringLiteral("select ID, IKONA from KATEGORIE order by KOLEJ"), {"ID", "IKONA"});
    ASSERT_EQ(categories.size(), 2);
    for (const auto &c : categories)
        EXPECT_FALSE(QImage::fromData(c[1].toByteArray()).isNull()) << "category " << c[0].toInt();

    const auto materials = rows(QStringLiteral("select ID, FOTO, UKLAD from SKORY order by KOLEJ"), {"ID", "FOTO", "UKLAD"});
    ASSERT_EQ(materials.size(), 2);
    QSet<int> materialIds;
    for (const auto &m : materials) {
        // Collected for the product checks further down, where a cover may name only materials
        // that exist in this table.
        materialIds.insert(m[0].toInt());
        EXPECT_FALSE(QImage::fromData(m[1].toByteArray()).isNull()) << "material " << m[0].toInt();
        EXPECT_TRUE(m[2].toString() == u"K" || m[2].toString() == u"R");
    }

    const auto products = rows(QStringLiteral("select ID, SZER, WYS, DPI, PARAMS, IKONA from ALBUMY order by ID"),
                               {"ID", "SZER", "WYS", "DPI", "PARAMS", "IKONA"});
    ASSERT_EQ(products.size(), 3);
    QStringList covers;
    for (const auto &p : products) {
        const int id = p[0].toInt();
        SCOPED_TRACE(id);
        EXPECT_GT(p[1].toInt(), 0);
        EXPECT_GT(p[2].toInt(), 0);
        EXPECT_EQ(p[3].toInt(), 300);
        EXPECT_FALSE(QImage::fromData(p[5].toByteArray()).isNull());
        // PARAMS holds a whole ini text in one column, so it is parsed before single keys are
        // read.
        TIniStrings ini;
        ini.setText(p[4].toString());
        EXPECT_FALSE(ini.ReadString("Inne", "ALModel", "").isEmpty());
        // The presence of the section decides whether the product has a cover at all. With the
        // section but no Rodzaj key the kind counts as FOTO; without the section it is recorded as
        // "none".
        const bool cover = ini.SectionExists("Okladka");
        const QString kind = cover ? ini.ReadString("Okladka", "Rodzaj", "FOTO") : QStringLiteral("none");
        covers << kind;
        // A substring match, so the combined kind "SKORA+FOTKA" comes in here as well.
        if (kind.contains(u"SKORA")) {
            // An empty list does not slip through: splitting "" gives one empty part, which
            // converts to 0, and 0 must then be a material ID.
            for (const QString &m : ini.ReadString("Okladka", "Materialy", "").split(u','))
                EXPECT_TRUE(materialIds.contains(m.toInt())) << qPrintable(m);
            EXPECT_GE(ini.ReadInteger("Okladka", "FotkaIlosc", 0), 1);
            // The value must have exactly four parts separated by semicolons; their content is not
            // checked.
            EXPECT_EQ(ini.ReadString("Okladka", "FotkaPozRozm1", "").split(u';').size(), 4);
        }

        // Consecutive page counts, so that sheets can be added and removed one at a time.
        db::Query q(m_master.IBTransactionMaster());
        q.setSql(QStringLiteral("select ILSTRON, CENA from CENNIK where ALBUMID = :id order by ILSTRON"));
        q.bind(QStringLiteral("id"), id);
        q.exec();
        int previous = -1, steps = 0;
        while (q.next()) {
            const int pages = q.asInt(QStringLiteral("ILSTRON"));
            // The value -1 means that no row has been read yet, so the first page count is free.
            // Counts of 20, 21, 22 pass, while 20, 22 fail at the second row.
            if (previous >= 0) {
                EXPECT_EQ(pages, previous + 1);
            }
            EXPECT_GT(q.value(QStringLiteral("CENA")).toDouble(), 0.0);
            previous = pages;
            ++steps;
        }
        // With a single price row the loop above would have compared nothing, and there would be
        // no other page count to change to.
        EXPECT_GE(steps, 2);

        const auto options = rows(QStringLiteral("select ID, TYPCENY from ALBUMOPCJE1 where ALBUMID = :id order by ID"),
                                  {"ID", "TYPCENY"}, id);
        EXPECT_FALSE(options.isEmpty());
        for (const auto &o : options) {
            EXPECT_TRUE(QStringList({"A", "R", "K"}).contains(o[1].toString()));
            // The ID of the option, not of the product, is bound here. An option with fewer than
            // two choices would leave the customer nothing to choose.
            const auto choices = rows(
                QStringLiteral("select TEKST from ALBUMOPCJE2 where ALBUMOPCJA1ID = :id"), {"TEKST"}, o[0].toInt());
            EXPECT_GE(choices.size(), 2) << "option " << o[0].toInt();
        }
    }
    // Products come in ID order, which says nothing about their kinds. Sorting makes the
    // comparison independent of it; capitals sort before small letters, so "none" comes last.
    covers.sort();
    EXPECT_EQ(covers, QStringList({"FOTO", "SKORA+FOTKA", "none"}));
}

TEST_F(DemoEdition, CustomerDataAndSkinTables)
{
    const QStringList kinds{"Group", "GroupOnOff", "CheckBox", "Combo", "ComboEdit", "Number", "Text", "Mask"};
    const auto fields = rows(QStringLiteral("select NAZWA, TYP from DANEKLIENTA order by KOLEJ"), {"NAZWA", "TYP"});
    ASSERT_FALSE(fields.isEmpty());
    // The first row in KOLEJ order has to be a group, so that no field comes before a heading.
    EXPECT_EQ(fields.first()[1].toString(), "Group");
    for (const auto &f : fields)
        EXPECT_TRUE(kinds.contains(f[1].toString())) << qPrintable(f[0].toString());

    const auto skin = rows(QStringLiteral("select KLASA, NAZWA, WART from INTERFEJS order by ID"), {"KLASA", "NAZWA", "WART"});
    EXPECT_FALSE(skin.isEmpty());
}

// The order notice goes to the lab alone (its address is sender and only recipient), so the
// words beside the customer's data promise the customer nothing by mail.
TEST_F(DemoEdition, CustomerDataPromisesOnlyWhatIsSent)
{
    EXPECT_EQ(QByteArray::fromBase64(param("email", "adres").toLatin1()), "orders@demolab.test");
    // Rows without a note are left out by the query. The assertion after it keeps the loop from
    // passing merely because there was nothing to look at.
    const auto notes = rows(QStringLiteral("select NAZWA, OPIS from DANEKLIENTA where OPIS is not null"), {"NAZWA", "OPIS"});
    ASSERT_FALSE(notes.isEmpty());
    for (const auto &n : notes) {
        const QString text = n[1].toString();
        SCOPED_TRACE(text.toStdString());
        // The phrases are searched for anywhere in the note and in any letter case, so even a
        // harmless sentence with the word "confirmation" fails.
        for (const char *promise : {"confirmation", "we send", "we will send", "you will receive", "you receive", "e-mail you"})
            EXPECT_FALSE(text.contains(QLatin1String(promise), Qt::CaseInsensitive)) << promise;
    }
}
