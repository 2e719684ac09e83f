// The skin document, key and value kinds over plain targets; the demo lab's rows read from its
// master database.
#include "document/log.h"
#include "document/master_database.h"
#include "document/skin.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>

using namespace zv;
using namespace zv::doc;

namespace {

// Logs into a file of its own and hands back what was written.
class LogCapture {
public:
    // The log is process-wide, so a capture has to exist before the call whose lines a test wants
    // to read. Each one writes to skin.log in a folder requested for it alone, which keeps the
    // lines of other tests out of text().
    LogCapture() : m_path(test::newTempFolder(QStringLiteral("skin-log")) + QStringLiteral("skin.log"))
    {
        ErrorLog::open(m_path);
    }
    ~LogCapture() { ErrorLog::close(); }
    // Opens the file again by its path on every call, so a test can read the lines while the log
    // itself is still open. A file that does not open reads as empty text.
    QString text() const
    {
        QFile f(m_path);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

private:
    QString m_path;
};

// A component with flat properties of the given types; records what is set.
class FakeTarget : public SkinTarget {
public:
    // The map is keyed by the dotted path of a property and holds its type name: "Font" is a
    // TFont, while "Font.Size" is an Integer inside it.
    explicit FakeTarget(QMap<QString, QString> types) : m_types(std::move(types)) {}
    QMap<QString, SkinValue> values;

    // The empty path stands for the component itself. Besides that only Appearance and Font count
    // as sub-objects, so a key such as "Missing.Caption" fails here before its property type
    // matters.
    bool hasObject(const QStringList &objectPath) const override
    {
        return objectPath.isEmpty() || objectPath == QStringList{QStringLiteral("Appearance")}
               || objectPath == QStringList{QStringLiteral("Font")};
    }
    // Path and name are joined with dots to form the map key: {"Font"} and "Size" give
    // "Font.Size". A property that is not in the map yields an empty type name.
    QString propertyType(const QStringList &objectPath, const QString &name) const override
    {
        return m_types.value((objectPath + QStringList{name}).join(u'.'));
    }
    // Only one type has identifiers. "gdDiagonal" is in neither place, which is what makes it a
    // bad value for Direction below.
    QStringList enumIdentifiers(const QString &type) const override
    {
        return type == QStringLiteral("TGradientDirection") ? QStringList{QStringLiteral("gdVertical"), QStringLiteral("gdHorizontal")}
                                                           : QStringList{};
    }
    // Uses the same dotted key as propertyType(). A second set of the same path overwrites the
    // first, so values holds the last value per path and has no entry for a path that was never
    // set.
    void set(const QStringList &objectPath, const QString &name, const SkinValue &v) override
    {
        values[(objectPath + QStringList{name}).join(u'.')] = v;
    }

private:
    QMap<QString, QString> m_types;
};

// Builds a one-section document: the bracketed header first, then the "key=value" lines in the
// order given, which is the order in which they are applied.
TIniStrings section(const QString &name, const QStringList &lines)
{
    TIniStrings s;
    s.append(u'[' + name + u']');
    for (const QString &l : lines)
        s.append(l);
    return s;
}

} // namespace

TEST(SkinDocument, ALaterRowReplacesAnEarlierOneAndABlankValueRemovesIt)
{
    // Rows 1 and 2 share section and key, so Verdana replaces Arial. Row 4 holds only blanks and
    // takes out what row 3 had set.
    const QList<SkinRow> rows{{1, "TLabel1", "Font", "Arial;9;0;000000;1"},
                              {2, "TLabel1", "Font", "Verdana;11;1;FF0000;1"},
                              {3, "TLabel2", "Font", "Arial;12;0;000000;1"},
                              {4, "TLabel2", "Font", "  "}};
    const TIniStrings skin = BuildSkinDocument(rows);
    // No enumeration list and empty design values are passed, so whatever the rows leave unset
    // shows the cache's own defaults.
    const SkinCache cache = ReadSkinCache(skin, nullptr, {}, {}, {}, {});
    EXPECT_EQ(cache.Label1Font.Name, "Verdana");
    EXPECT_EQ(cache.Label1Font.Size, 11);
    EXPECT_EQ(cache.Label2Font, TextToFont("Tahoma;8;1;000000;1")); // removed: the default
    // No row names the grid or the link colour, so these two are plain defaults as well.
    EXPECT_EQ(cache.GridBorderColor, TextToTColor("7F9DB9"));
    EXPECT_EQ(cache.HtmlUrlColor, TextToTColor("0000FF"));
}

TEST(SkinDocument, FixedValuesWinOverTheTableAndToolSelectorsTakeTheGlowButtonsSections)
{
    // Rows 4 and 5 are there to lose: the fixed values turn GlowAnimation back to false, and the
    // selector's own 999999 gives way to the 112233 of the glow button with the same number.
    TIniStrings skin = BuildSkinDocument({{1, "TAdvGlowButton0", "Appearance.Color", "112233"},
                                          {2, "TAdvGlowButton16", "Appearance.ColorTo", "445566"},
                                          {3, "TAdvOfficePagerOfficeStyler1", "TabAppearance.BorderColorSelected", "ABCDEF"},
                                          {4, "TAdvSmoothProgressBar0", "GlowAnimation", "true"},
                                          {5, "TAdvOfficeToolSelector0", "Appearance.Color", "999999"}});
    // Has to run after the rows are in the document, because it overwrites some of them and
    // derives others from them.
    AddFixedSkinValues(skin);
    EXPECT_EQ(skin.ReadString("TAdvOfficeToolSelector0", "Appearance.Color", ""), "112233");
    EXPECT_EQ(skin.ReadString("TAdvOfficeToolSelector16", "Appearance.ColorTo", ""), "445566");
    EXPECT_EQ(skin.ReadString("TAdvOfficeToolSelector0", "ParentFont", ""), "true");
    // The page border is derived from the selected tab's border in the same section, here ABCDEF.
    // The empty document further down has no such row and gets 000000.
    EXPECT_EQ(skin.ReadString("TAdvOfficePagerOfficeStyler1", "PageAppearance.BorderColor", ""), "ABCDEF");
    EXPECT_EQ(skin.ReadString("TAdvOfficePagerOfficeStyler1", "PageAppearance.Color", ""), "FFFFFF");
    EXPECT_EQ(skin.ReadString("TAdvSmoothProgressBar0", "GlowAnimation", ""), "false");
    EXPECT_EQ(skin.ReadString("TAdvSmoothTabPage0", "PageAppearance.RoundingType", ""), "rtNone");

    TIniStrings plain;
    AddFixedSkinValues(plain);
    EXPECT_EQ(plain.ReadString("TAdvOfficePagerOfficeStyler1", "PageAppearance.BorderColor", ""), "000000");
}

TEST(SkinDocument, GridSkinHoldsTheGridSectionUnderItsHeader)
{
    // A label row stands between the two grid rows to show that other sections are left out and
    // that the grid's keys keep their row order.
    const TIniStrings skin = BuildSkinDocument({{1, "TAdvStringGrid0", "SelectionColor", "010203"},
                                                {2, "TLabel1", "Font", "Arial;9;0;000000;1"},
                                                {3, "TAdvStringGrid0", "BorderColor", "040506"}});
    EXPECT_EQ(GridSkinOf(skin).lines(),
              (QStringList{"[TAdvStringGrid0]", "SelectionColor=010203", "BorderColor=040506"}));
}

TEST(SkinKey, IsTheHintOnlyWhenItIsNotShown)
{
    struct Case {
        bool showHint;
        QString hint;
        QString key;
    };
    // All four combinations of shown or hidden and filled or empty hint. Only a hidden, non-empty
    // hint becomes the key; the others fall back to class name plus number, "TPanel" and 3 giving
    // "TPanel3".
    const Case cases[] = {
        {false, "TWorkSpace", "TWorkSpace"},
        {true, "TWorkSpace", "TPanel3"},
        {false, "", "TPanel3"},
        {true, "", "TPanel3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SkinKey("TPanel", 3, c.showHint, c.hint), c.key) << c.showHint << qPrintable(c.hint);
}

TEST(SkinSection, ColoursWithAlphaSetTheirOpacityAndOtherKindsAsTheirTypeSays)
{
    LogCapture log;
    SkinFillPanel panel;
    const QStringList enums = SkinEnumerationTypes();
    // Each line takes a different route through the type dispatch. FF000080 has eight digits: the
    // first six are the colour, and the last two, hex 80, become the opacity 128.
    ApplySkinSection(panel,
                     section("P", {"Fill.Color=FF000080", "Fill.ColorTo=00FF00", "Fill.BorderWidth=x7",
                                   "Fill.GradientType=gtHorizontal", "Width=123", "Fill.Nothing=1"}),
                     "P", &enums, {});
    EXPECT_EQ(panel.Fill.Color, TextToTColor("FF0000"));
    EXPECT_EQ(panel.Fill.Opacity, 128);
    EXPECT_EQ(panel.Fill.ColorTo, TextToTColor("00FF00"));
    EXPECT_EQ(panel.Fill.OpacityTo, 255); // six digits: the colour only
    EXPECT_EQ(panel.Fill.BorderWidth, 0); // a bad integer is 0
    EXPECT_EQ(panel.Fill.GradientType, "gtHorizontal");
    EXPECT_EQ(panel.Width, 123);
    EXPECT_TRUE(log.text().isEmpty()) << qPrintable(log.text()); // a missing property logs nothing
}

TEST(SkinSection, BadLinesAreLoggedOneByOneAndTheNextLineFollows)
{
    LogCapture log;
    // The types are chosen so that lines fail in different ways: BorderColor has no opacity
    // property beside it, TMargins is no type the skin code handles, and Direction gets an unknown
    // identifier. Font is both a property and an object, so it can be set whole or by its Size.
    FakeTarget target({{"BorderColor", "TColor"},
                       {"Font", "TFont"},
                       {"Font.Size", "Integer"},
                       {"Margins", "TMargins"},
                       {"Direction", "TGradientDirection"},
                       {"Visible", "Boolean"},
                       {"Appearance.Caption", "TCaption"}});
    const QStringList enums = SkinEnumerationTypes();
    QStringList shown;
    // The last argument collects messages meant for the user, apart from the log. Of all these
    // lines only the one with the missing object reaches it.
    ApplySkinSection(target,
                     section("C", {"BorderColor=808080FF", "Margins=1", "Direction=gdDiagonal", "Visible=TRUE",
                                   "Font.Size=9", "Appearance.Caption=Hi", "Missing.Caption=x", "Font=Arial;9;0;000000;1"}),
                     "C", &enums, [&](const QString &m) { shown << m; });
    // The colour is set, then its missing opacity partner is logged.
    EXPECT_EQ(target.values.value("BorderColor").Color, TextToTColor("808080"));
    EXPECT_TRUE(log.text().contains("[UGUI.UO.166]\n         Name: 'BorderColor', Value: '808080FF'"))
        << qPrintable(log.text());
    EXPECT_TRUE(log.text().contains("[UGUI.UO.161]\n         Unknown type: 'TMargins'"));
    EXPECT_TRUE(log.text().contains("Name: 'Direction', Value: 'gdDiagonal'"));
    // A refused identifier leaves the property untouched; no first or empty identifier is put in
    // its place.
    EXPECT_FALSE(target.values.contains("Direction"));
    // The input was "TRUE": booleans are read without regard to case and handed on in one
    // spelling.
    EXPECT_EQ(target.values.value("Visible").Text, "True");
    EXPECT_EQ(target.values.value("Appearance.Caption").Text, "Hi");
    EXPECT_EQ(target.values.value("Font").Font.Name, "Arial"); // the whole font, after every bad line
    EXPECT_EQ(target.values.value("Font.Size").Integer, 9); // through the font object
    // A path through an object the component does not have: shown, nothing set.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], "[UI2.UOD.306]  ERR: No object property 'Missing'\nName: 'Missing.Caption', PropName: 'Missing'");
    EXPECT_FALSE(target.values.contains("Missing.Caption"));
    EXPECT_FALSE(target.values.contains("Missing"));
}

TEST(SkinSection, WithoutTheEnumerationListOnlyTheOtherKindsApply)
{
    LogCapture log;
    FakeTarget target({{"BorderColor", "TColor"}, {"Direction", "TGradientDirection"}});
    // gdVertical is a valid identifier of the target, yet with a null list the line is refused and
    // logged like a bad value. The colour line after it still applies.
    ApplySkinSection(target, section("C", {"Direction=gdVertical", "BorderColor=112233"}), "C", nullptr, {});
    EXPECT_FALSE(target.values.contains("Direction"));
    EXPECT_TRUE(log.text().contains("[UGUI.UO.166]\n         Name: 'Direction', Value: 'gdVertical'"));
    EXPECT_EQ(target.values.value("BorderColor").Color, TextToTColor("112233"));
}

TEST(SkinCacheOfTheDemoEdition, ReadsTheLabsRowsFromItsMasterDatabase)
{
    // The test connects to a copy, so the edition's own database file is not opened by it.
    const QString path = test::newTempFolder(QStringLiteral("edition")) + QStringLiteral("MASTER20.FDB");
    const QString edition = QStringLiteral(ZV_BUILD_DIR "/edition/");
    ASSERT_TRUE(QFile::copy(masterDatabasePath(edition), path));
    // QFile::copy carries the source's permissions over, so a read-only source would give a
    // read-only copy; the owner's write right is set explicitly.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    MasterDatabase master;
    master.ConnectMaster(path, readDbCredentials(editionConfigPath(edition)));
    const QList<SkinRow> rows = ReadSkinRows(master.IBTransactionMaster());
    // Without this check the order loop below would pass on an empty list.
    ASSERT_FALSE(rows.isEmpty());
    // BuildSkinDocument lets a later row replace an earlier one, so the order of the rows decides
    // which value wins. Strictly rising ids also rule out duplicates.
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_LT(rows[i - 1].Id, rows[i].Id);

    TIniStrings skin = BuildSkinDocument(rows);
    AddFixedSkinValues(skin);
    const QStringList enums = SkinEnumerationTypes();
    // A design fill with a border width that no row sets. Its 2 must come through while the
    // colours around it are taken from the table.
    SkinFill hot;
    hot.BorderWidth = 2;
    const SkinCache c = ReadSkinCache(skin, &enums, {}, hot, {}, {});
    EXPECT_EQ(c.Label1Font, TextToFont("DejaVu Sans;9;0;202020;1"));
    EXPECT_TRUE(c.Label2Font.Style & FontSpec::Bold);
    EXPECT_EQ(c.HtmlUrlColor, TextToTColor("1F5FAF"));
    EXPECT_EQ(c.FillHot.Color, TextToTColor("EAF2FB"));
    EXPECT_EQ(c.FillHot.BorderColor, TextToTColor("7FA7D9"));
    EXPECT_EQ(c.FillHot.BorderWidth, 2); // the design fill's, the table does not set it
    EXPECT_EQ(c.ThumbPanelWidth, 200);
    EXPECT_EQ(c.ThumbPanelHeight, 220);
    EXPECT_EQ(c.TreeSelColorFocused, TextToTColor("A6CAF0"));
    EXPECT_EQ(c.GridSelectionColorUnfocused, TextToTColor("D0D0D0"));
    master.Disconnect();
}
