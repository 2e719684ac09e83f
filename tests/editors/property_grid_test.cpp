#include "editors/property_grid_model.h"

#include "document/master_database.h"
#include "platform/core/error.h"
#include "platform/db/database.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace zv;
using namespace zv::ed;

namespace {
const doc::DbCredentials kCredentials{QStringLiteral("sysdba"), QStringLiteral("pinecrawl")};

struct Report {
    QString group, symbol, value;
    bool operator==(const Report &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Report &r)
{
    return os << r.group.toStdString() << "/" << r.symbol.toStdString() << "=" << r.value.toStdString();
}

// A database file with the grid's model bound to one of its tables.
struct GridOver {
    explicit GridOver(const QString &path) : tr(db)
    {
        db.connect({path, kCredentials.user, kCredentials.password});
    }
    ~GridOver()
    {
        model.ClearGrid();
        if (tr.active())
            tr.rollback();
        db.disconnect();
    }
    PropertyGridModel::Callback recorder()
    {
        return [this](const QString &g, const QString &s, const QString &v) { reports.push_back({g, s, v}); };
    }
    QString stored(int id)
    {
        return db::selectValue(tr, "select WARTOSC from OPCJE where ID = :id", {{"id", id}}).toString();
    }
    int row(const QString &symbol, const QString &group = {})
    {
        for (int i = 0; i < model.rowCount(); ++i) {
            if (model.row(i).symbol == symbol && (group.isEmpty() || model.groupSymbolOf(i) == group))
                return i;
        }
        return -1;
    }

    db::Database db;
    db::Transaction tr;
    PropertyGridModel model;
    std::vector<Report> reports;
};

QString masterCopy()
{
    const QString dir = test::newTempFolder("master");
    const QString path = dir + "MASTER20.FDB";
    EXPECT_TRUE(QFile::copy(QStringLiteral(ZV_BUILD_DIR) + "/edition/MASTER20.FDB", path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}
} // namespace

TEST(PropertyGrid, AlbumOptionsAreReportedStoredAndChecked)
{
    GridOver g(test::freshAlbumCopy());
    g.model.BindPropertyTable(g.tr, "OPCJE", true, g.recorder(), true);
    ASSERT_EQ(g.model.rowCount(), 12);
    // Every value once at binding, with its group's symbol, in stored form.
    const std::vector<Report> bound = {
        {"Grid", "Enabled", "0"}, {"Grid", "Visible", "0"}, {"Grid", "Margins", "0"}, {"Grid", "DensityX", "10"},
        {"Grid", "DensityY", "20"}, {"Grid", "Color1", "00000040"}, {"Grid", "Color2", "0000FF80"},
        {"Grid", "Line2Every", "10"}, {"Grid", "Cross", "0"}, {"Show", "Margins", "0"}};
    EXPECT_EQ(g.reports, bound);
    EXPECT_EQ(g.model.row(g.row("Margins", "Show")).value, "Never");
    EXPECT_EQ(g.model.row(g.row("Enabled")).value, "No");
    EXPECT_TRUE(g.model.AllPropertiesValid());

    // The rows kept in code: shown, reported, never written.
    g.model.AddPropertyRow("NewPhoto", "", "0", "Group", "", "", "", "NewPhoto");
    g.model.AddPropertyRow("DefFrame34", "1", "0", "CheckBox", "", "", "", "DefFrame34");
    const int def = g.row("DefFrame34");
    EXPECT_TRUE(g.model.isChecked(def));

    // Every kind of edit: stored form to the table and to the callback.
    g.reports.clear();
    g.model.setNumber(g.row("DensityX"), 50);
    g.model.setChecked(g.row("Enabled"), true);
    g.model.chooseItem(g.row("Margins", "Show"), "Always");
    g.model.editDone(g.row("Color1"), "ff00aa");
    g.model.setPickedColor(g.row("Color2"), 0x80FF0000);
    g.model.setChecked(def, false);
    const std::vector<Report> edits = {{"Grid", "DensityX", "50"}, {"Grid", "Enabled", "1"}, {"Show", "Margins", "2"},
                                       {"Grid", "Color1", "FF00AAFF"}, {"Grid", "Color2", "FF000080"},
                                       {"NewPhoto", "DefFrame34", "0"}};
    EXPECT_EQ(g.reports, edits);
    EXPECT_EQ(g.stored(5), "50");
    EXPECT_EQ(g.stored(2), "1");
    EXPECT_EQ(g.stored(12), "2");
    EXPECT_EQ(g.stored(7), "FF00AAFF");
    EXPECT_EQ(g.stored(8), "FF000080");

    // A value its check refuses stays shown, marked, unwritten, and reports three empty texts.
    g.reports.clear();
    g.model.setNumber(g.row("DensityY"), 1);
    EXPECT_EQ(g.reports, std::vector<Report>{Report{}});
    EXPECT_EQ(g.stored(6), "20");
    EXPECT_FALSE(g.model.row(g.row("DensityY")).valid);
    EXPECT_FALSE(g.model.AllPropertiesValid());
    g.model.editDone(g.row("DensityY"), "200");
    EXPECT_EQ(g.stored(6), "200");
    EXPECT_TRUE(g.model.AllPropertiesValid());

    // Committed, the values are the album's: a new binding reads them back.
    g.tr.commitRetaining();
    g.reports.clear();
    g.model.BindPropertyTable(g.tr, "OPCJE", true, g.recorder(), true);
    EXPECT_EQ(g.reports[3], (Report{"Grid", "DensityX", "50"}));
    EXPECT_EQ(g.model.rowCount(), 12); // rebinding starts over
}

TEST(PropertyGrid, OnlyTheTwoPropertyTablesAreBound)
{
    GridOver g(test::freshAlbumCopy());
    g.model.BindPropertyTable(g.tr, "OPCJE", true, {}, false);
    for (const char *name : {"PARAMETRY", "opcje", "OPCJE where 1=1", "OPCJE; delete from OPCJE", ""}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(g.model.BindPropertyTable(g.tr, name, true, {}, false), zv::Exception);
        EXPECT_EQ(g.model.rowCount(), 0);
        EXPECT_FALSE(g.model.bound());
    }
    EXPECT_EQ(db::selectValue(g.tr, "select count(*) from OPCJE").toInt(), 12);
    EXPECT_TRUE(PropertyGridModel::isAcceptedTable("DANEKLIENTA"));
}

TEST(PropertyGrid, TranslationKeepsTheStoredIndexAndRenamesCaptions)
{
    GridOver g(test::freshAlbumCopy());
    g.model.BindPropertyTable(g.tr, "OPCJE", true, g.recorder(), false);
    const QString dir = test::newTempFolder("lang");
    QFile f(dir + "Options.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[BOOL]\r\nYes=Tak\r\nNo=Nie\r\n[GROUPS]\r\nshow=Widok\r\n[Grid]\r\nDensityX=Kolumny\r\n"
            "[Margins]\r\nNever=Nigdy\r\nAlways=Zawsze\r\n");
    f.close();
    g.model.setChecked(g.row("Cross"), true);
    g.model.TranslatePropertyTable(dir + "Options.txt");
    EXPECT_EQ(g.model.row(g.row("Show")).name, "Widok"); // names match without regard to case
    EXPECT_EQ(g.model.row(g.row("DensityX")).name, "Kolumny");
    EXPECT_EQ(g.model.row(g.row("DensityY")).name, "DensityY"); // a missing key keeps the caption
    EXPECT_EQ(g.model.row(g.row("Cross")).value, "Tak");
    EXPECT_EQ(g.model.row(g.row("Enabled")).value, "Nie");
    const int margins = g.row("Margins", "Show");
    EXPECT_EQ(g.model.row(margins).value, "Nigdy");
    EXPECT_EQ(g.model.comboItems(margins), QStringList({"Nigdy", "When broken", "Zawsze"}));
    // The same choice stores the same index in every language.
    g.reports.clear();
    g.model.chooseItem(margins, "Zawsze");
    EXPECT_EQ(g.reports.back(), (Report{"Show", "Margins", "2"}));
    EXPECT_EQ(g.stored(12), "2");
    // The shipped translation file reads as well; a missing one changes nothing.
    g.model.TranslatePropertyTable(test::sourceDir() + "data/program/Lang/Options.txt");
    EXPECT_EQ(g.model.row(g.row("Enabled")).name, "Snap to grid");
    EXPECT_EQ(g.model.row(g.row("Enabled")).value, "No");
    g.model.TranslatePropertyTable(dir + "missing.txt");
    EXPECT_EQ(g.model.row(g.row("Enabled")).name, "Snap to grid");
}

TEST(PropertyGrid, CustomerDataOfTheDemoMaster)
{
    GridOver g(masterCopy());
    g.model.BindPropertyTable(g.tr, "DANEKLIENTA", false, g.recorder(), false);
    ASSERT_EQ(g.model.rowCount(), 19);
    EXPECT_TRUE(g.reports.empty());
    g.model.SetYesNoTexts("Ja", "Nein");
    const int invoice = g.row("WANTINVOICE");
    const int company = g.row("COMPANY");
    EXPECT_EQ(g.model.row(invoice).value, "Nein");
    // The names are empty but required; under the switched-off invoice group nothing is checked.
    EXPECT_FALSE(g.model.row(g.row("FIRSTNAME")).valid);
    EXPECT_FALSE(g.model.row(company).enabled);
    EXPECT_TRUE(g.model.row(company).valid);
    EXPECT_FALSE(g.model.cellEditable(company));
    EXPECT_EQ(g.model.row(g.row("COUNTRY")).value, "Poland");
    EXPECT_EQ(g.model.spinMinimum(g.row("COPIES")), 1);
    EXPECT_EQ(g.model.spinMaximum(g.row("COPIES")), 20);
    EXPECT_EQ(PropertyGridModel::editorOf(g.model.row(g.row("REMARKS")).typ), PropertyEditor::Text);
    EXPECT_EQ(g.model.row(g.row("EXPRESS")).opis, "Printed within two working days");

    // What the customer typed last comes in by the names in the grid.
    doc::TIniStrings last;
    last.setText("[Customer]\r\nFirst name=Ann\r\nLast name=Lee\r\nE-mail=ann@example.org\r\n"
                 "[Delivery address]\r\nStreet=Long 1\r\nPostcode=00-950\r\nCity=Warsaw\r\nCountry=Germany\r\n"
                 "[Invoice]\r\nInvoice wanted=Ja\r\nCompany=Lee Ltd\r\nTax number=1234567\r\n"
                 "[Order]\r\nCopies=abc\r\nExpress=Yes\r\n");
    g.model.ImportPropertyValues(last);
    EXPECT_TRUE(g.reports.empty()); // nothing is stored and nobody is told
    EXPECT_EQ(g.model.PropertyValueOfRow(g.row("COUNTRY")), "1");
    EXPECT_TRUE(g.model.isChecked(invoice));
    EXPECT_TRUE(g.model.row(company).enabled);
    EXPECT_FALSE(g.model.isChecked(g.row("EXPRESS"))); // "Yes" is not the current Yes text
    EXPECT_FALSE(g.model.row(g.row("COPIES")).valid);  // no integer counts as 0, below 1
    EXPECT_FALSE(g.model.AllPropertiesValid());
    g.model.setNumber(g.row("COPIES"), 2);
    EXPECT_TRUE(g.model.AllPropertiesValid());

    // A read-only binding writes nothing.
    EXPECT_EQ(db::selectValue(g.tr, "select WARTOSC from DANEKLIENTA where SYMBOL = 'COPIES'").toString(), "1");

    // Export: without the include-all flag the rows of a switched-off group stay out.
    g.model.setChecked(invoice, false);
    doc::TIniStrings part;
    g.model.ExportPropertyValues(part, false);
    EXPECT_EQ(part.ReadString("Invoice", "Invoice wanted", "?"), "Nein");
    EXPECT_FALSE(part.ValueExists("Invoice", "Company"));
    EXPECT_EQ(part.ReadString("Order", "Copies", "?"), "2");
    EXPECT_FALSE(part.ValueExists("Order", "Remarks")); // an empty value writes no key
    doc::TIniStrings all;
    g.model.ExportPropertyValues(all, true);
    EXPECT_EQ(all.ReadString("Invoice", "Company", "?"), "Lee Ltd");

    // Kept on disk for the next order: owner-only, in the data folder, and it reads back whole.
    const QString dataDir = test::newTempFolder("data");
    SaveCustomerData(all, dataDir);
    struct stat st {};
    ASSERT_EQ(::stat(customerDataPath(dataDir).toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile::setPermissions(customerDataPath(dataDir), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    SaveCustomerData(all, dataDir); // an older, wider file is narrowed
    ASSERT_EQ(::stat(customerDataPath(dataDir).toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    GridOver again(masterCopy());
    again.model.BindPropertyTable(again.tr, "DANEKLIENTA", false, {}, false);
    again.model.SetYesNoTexts("Ja", "Nein");
    again.model.ImportPropertyValues(LoadCustomerData(dataDir));
    doc::TIniStrings roundTrip;
    again.model.ExportPropertyValues(roundTrip, true);
    EXPECT_EQ(roundTrip, all);
    EXPECT_EQ(LoadCustomerData(test::newTempFolder("empty")).count(), 0);
}

TEST(PropertyGrid, ShownAndStoredFormsChecksAndGroups)
{
    PropertyGridModel m;
    std::vector<Report> reports;
    m.AddPropertyRow("Loose", "abc", "0", "Text", "", "", "", "LOOSE");
    m.AddPropertyRow("G", "", "0", "Group", "", "", "", "G");
    m.AddPropertyRow("Flag", "01", "0", "CheckBox", "", "", "", "FLAG");
    m.AddPropertyRow("Word", "yes", "0", "CheckBox", "", "", "", "WORD");
    m.AddPropertyRow("Pick", "7", "0", "Combo", "a\r\nb", "", "", "PICK");
    m.AddPropertyRow("Free", "1", "0", "ComboEdit", "a\nb", "", "", "FREE");
    m.AddPropertyRow("Short", "ab  ", "0", "Text", "", "", "3", "SHORT");
    m.AddPropertyRow("Num", "x", "0", "Number", "", "1", "", "NUM");
    m.AddPropertyRow("Any", "x", "0", "Number", "", "", "", "ANY");
    m.AddPropertyRow("Colour", "", "0", "ColorRGB", "", "", "", "COL");
    m.AddPropertyRow("H", "", "0", "Group", "", "", "", "H");
    m.AddPropertyRow("Last", "z", "0", "Mask", "", "2", "", "LAST");
    EXPECT_EQ(m.row(2).value, "No");
    EXPECT_EQ(m.row(3).value, "No");
    EXPECT_EQ(m.row(4).value, ""); // an index past the items shows nothing and binds safely
    EXPECT_EQ(m.row(5).value, "b");
    EXPECT_TRUE(m.row(6).valid);   // blanks at the ends are not counted
    EXPECT_FALSE(m.row(7).valid);  // no integer counts as 0, below 1
    EXPECT_TRUE(m.row(8).valid);   // no bounds: any text
    EXPECT_FALSE(m.row(11).valid); // one letter, two needed
    m.chooseItem(5, "typed");
    EXPECT_EQ(m.PropertyValueOfRow(5), "-1");
    m.editDone(9, "a0b1c2");
    EXPECT_EQ(m.row(9).value, "A0B1C2");
    m.setPickedColor(9, 0xFF123456);
    EXPECT_EQ(m.row(9).value, "123456FF");

    doc::TIniStrings ini;
    m.ExportPropertyValues(ini, false);
    EXPECT_EQ(ini.ReadString("", "Loose", "?"), "abc"); // rows before the first group: the empty section
    EXPECT_EQ(ini.ReadString("G", "Free", "?"), "typed");
    EXPECT_EQ(m.groupSymbolOf(0), "");
    EXPECT_EQ(m.groupSymbolOf(3), "G");

    // Collapsing hides exactly the group's rows; expanding shows them again.
    m.toggleGroup(1);
    for (int i = 2; i <= 9; ++i)
        EXPECT_TRUE(m.row(i).hidden) << i;
    EXPECT_FALSE(m.row(10).hidden);
    EXPECT_FALSE(m.row(11).hidden);
    m.toggleGroup(1);
    for (int i = 0; i < m.rowCount(); ++i)
        EXPECT_FALSE(m.row(i).hidden) << i;
    m.ClearGrid();
    EXPECT_TRUE(m.AllPropertiesValid());
}

TEST(PropertyGrid, EditMasksBecomeQtInputMasks)
{
    struct Case {
        const char *mask;
        const char *qt;
    };
    const Case cases[] = {
        {"00-000", "99-999; "},
        {"99/99/9999", "00/00/0000; "},
        {">LL 000", ">AA 999; "},
        {"<>aaAA", "!nnNN; "},
        {"!cC#", "xX#; "},
        {"\\A\\L-00", "\\AL-99; "},
        {"_l_", " a ; "},
        {"PL 0000;1;_", "PA 9999; "},
        {"Hb", "\\H\\b; "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(qtInputMask(c.mask), c.qt);
    }
}
