/*
 * Exercises the ini-style SettingsFile and, on top of it, ReadSettings and WriteSettings.
 * SettingsFile finds sections and keys without regard to letter case and puts each write on disk
 * at once, keeping the rest of the text. ReadSettings takes a value from the file first, then
 * falls back to the master database or a fixed default. Both functions also call a
 * SettingsSections object, if one is given, so that other windows can handle their own sections.
 * FakeMaster and RecordingSections stand in for those two collaborators.
 */
#include "document/log.h"
#include "document/params.h"
#include "document/settings.h"
#include "document/settings_file.h"
#include "platform/core/error.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>

using namespace zv;
using namespace zv::doc;

namespace {

// Each call makes its own temporary folder, so tests that use the same file name do not see each
// other's data. The bytes are flushed when the QFile goes out of scope.
QString writeFile(const QString &name, const QByteArray &text)
{
    const QString path = test::newTempFolder(QStringLiteral("settings")) + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class FakeMaster : public MasterParamSource {
public:
    // The lookup is exact, including letter case, and a key that was not inserted returns the
    // caller's default, which is how a test expresses "no row".
    QHash<QString, QString> values; // "section/name"
    QString MasterParam(const QString &section, const QString &name, const QString &def) const override
    {
        return values.value(section + u'/' + name, def);
    }
};

// Remembers the calls of the windows that keep their own sections, and writes one key each.
class RecordingSections : public SettingsSections {
public:
    // Loads and saves go into one list, so a test can check their order against each other and not
    // just that they happened.
    QStringList calls;
    void LoadLibraryPanelSettings(int panel, const QString &section, SettingsFile &) override
    {
        calls << QStringLiteral("load %1 %2").arg(panel).arg(section);
    }
    void SaveLibraryPanelSettings(int panel, const QString &section, SettingsFile &file) override
    {
        calls << QStringLiteral("save %1 %2").arg(panel).arg(section);
        // The value depends on the panel number, so a value saved under the wrong section would
        // show up: panel 3 writes 103.
        file.writeInteger(section, QStringLiteral("ThumbSize"), 100 + panel);
    }
    void LoadColorPickerSettings(SettingsFile &) override { calls << QStringLiteral("load color"); }
    void SaveColorPickerSettings(SettingsFile &file) override
    {
        calls << QStringLiteral("save color");
        file.writeInteger(QStringLiteral("FormColor"), QStringLiteral("PageIdx"), 2);
    }
    void LoadWizardLayout(SettingsFile &) override { calls << QStringLiteral("load wizard"); }
    void SaveWizardLayout(SettingsFile &) override { calls << QStringLiteral("save wizard"); }
};

} // namespace

TEST(SettingsFile, ReadsTheClassicDialect)
{
    // The text mixes LF and CR LF, blanks around names and values, a repeated key, a line without
    // "=" and a second [Dirs] block, all of which the reader has to accept without an error.
    const QString path = writeFile(QStringLiteral("a.ini"),
                                   "; a comment line\n"
                                   "[Dirs]\r\n"
                                   "LastAlbumDir = /home/anna/Albums \r\n"
                                   "lastalbumdir=/second\n"
                                   "[ interfejs ]\n"
                                   "ThumbBarSize=120\n"
                                   "Hex=$1F\n"
                                   "HexC=0x10\n"
                                   "Spaced= 15 \n"
                                   "Word=abc\n"
                                   "Empty=\n"
                                   "Flag7=7\n"
                                   "FlagMinus=-1\n"
                                   "FlagZero=0\n"
                                   "FlagWord=true\n"
                                   "no equals sign here\n"
                                   "[Dirs]\n"
                                   "LastImageDir=/in/the/second/block\n");
    const SettingsFile f(path);
    EXPECT_EQ(f.readString("dirs", "LASTALBUMDIR", "def"), "/home/anna/Albums") << "names ignore case, values trimmed";
    EXPECT_EQ(f.readString("Dirs", "LastImageDir", "def"), "def") << "only the first block of a section counts";
    EXPECT_EQ(f.readString("Nowhere", "x", "def"), "def");
    // An empty value still counts as a key: keyExists is true and readString returns the empty
    // text, not the default.
    EXPECT_TRUE(f.keyExists("Interfejs", "empty"));
    EXPECT_EQ(f.readString("Interfejs", "Empty", "def"), "");

    // Integers may be decimal, "$1F" (31) or "0x10" (16), with blanks around them. Text that is
    // not a number, or is empty, gives the default. A boolean is the integer tested against zero,
    // so 7 and -1 are true, while the word "true" is no number and falls back to its default, here
    // false.
    const struct {
        const char *key;
        int def, integer;
        bool boolean;
    } cases[] = {
        {"ThumbBarSize", 80, 120, true}, {"Hex", 0, 31, true},     {"HexC", 0, 16, true},
        {"Spaced", 0, 15, true},         {"Word", 9, 9, true},     {"Empty", 9, 9, true},
        {"Flag7", 0, 7, true},           {"FlagMinus", 0, -1, true}, {"FlagZero", 1, 0, false},
        {"FlagWord", 0, 0, false},       {"Missing", 4, 4, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(f.readInteger("Interfejs", c.key, c.def), c.integer);
        // The boolean default is derived from the integer one, which is why "Word" and "Empty"
        // with default 9 read as true.
        EXPECT_EQ(f.readBool("Interfejs", c.key, c.def != 0), c.boolean);
    }
}

TEST(SettingsFile, MissingFileReadsEmpty)
{
    // The constructor accepts a path with no file behind it; lookups then behave as for an empty
    // file.
    const SettingsFile f(test::newTempFolder(QStringLiteral("settings")) + QStringLiteral("none.ini"));
    EXPECT_FALSE(f.keyExists("Dirs", "LastAlbumDir"));
    EXPECT_EQ(f.readInteger("Interfejs", "ThumbBarSize", 80), 80);
}

TEST(SettingsFile, EveryWriteGoesToTheFileAtOnce)
{
    // The comment, the blank line and the untouched keys are there to show that a write edits the
    // text in place and does not rebuild the file from known keys.
    const QString path = writeFile(QStringLiteral("w.ini"),
                                   "; keep me\n"
                                   "[Dirs]\n"
                                   "lastalbumdir=/old\n"
                                   "Other=1\n"
                                   "\n"
                                   "[Interfejs]\n"
                                   "ThumbBarSize=80\n");
    SettingsFile f(path);
    // The existing key line takes the caller's spelling, "LastAlbumDir", but the section header
    // stays "[Dirs]" although the call says "DIRS".
    f.writeString("DIRS", "LastAlbumDir", "/new");
    // A new key goes after the last key of its section and before the blank line, so it does not
    // run into the next section.
    f.writeString("Dirs", "LastImageDir", "/images");
    f.writeBool("Interfejs", "ThumbBarLeft", true);
    // An unknown section is added at the end of the file, separated by a blank line.
    f.writeInteger("FormColor", "PageIdx", -2);
    EXPECT_EQ(readFile(path), QByteArray("; keep me\n"
                                         "[Dirs]\n"
                                         "LastAlbumDir=/new\n"
                                         "Other=1\n"
                                         "LastImageDir=/images\n"
                                         "\n"
                                         "[Interfejs]\n"
                                         "ThumbBarSize=80\n"
                                         "ThumbBarLeft=1\n"
                                         "\n"
                                         "[FormColor]\n"
                                         "PageIdx=-2\n"));
    // A second object reads the file afresh, so these values come from disk and not from the
    // memory of the writer.
    const SettingsFile again(path);
    EXPECT_EQ(again.readString("Dirs", "LastAlbumDir", ""), "/new");
    EXPECT_TRUE(again.readBool("Interfejs", "ThumbBarLeft", false));
    EXPECT_EQ(again.readInteger("FormColor", "PageIdx", 0), -2);
}

TEST(SettingsFile, RefusedWritesChangeNothing)
{
    const QString path = writeFile(QStringLiteral("r.ini"), "[Dirs]\nLastAlbumDir=/a\n");
    SettingsFile f(path);
    // The refused value holds a section header and a key. Both the file and the object's own copy
    // have to keep "/a" after the throw.
    EXPECT_THROW(f.writeString("Dirs", "LastAlbumDir", "/b\n[Interfejs]\nCalibration=1"), Exception)
        << "a line break would smuggle in lines of its own";
    EXPECT_EQ(readFile(path), QByteArray("[Dirs]\nLastAlbumDir=/a\n"));
    EXPECT_EQ(f.readString("Dirs", "LastAlbumDir", ""), "/a");

    // Here the value is fine but the file cannot be created. The key must not remain in memory
    // either, or the object would report a setting that was not saved.
    SettingsFile nowhere(test::newTempFolder(QStringLiteral("settings")) + QStringLiteral("no/such/folder.ini"));
    EXPECT_THROW(nowhere.writeString("Dirs", "LastAlbumDir", "/a"), Exception);
    EXPECT_FALSE(nowhere.keyExists("Dirs", "LastAlbumDir"));
}

TEST(Settings, DefaultsComeFromTheMasterDatabase)
{
    // The split position is parsed as a number, with 0 for a missing row or for text such as "x",
    // and a negative number is kept. Calibration is a text comparison: only "1" turns it on, so
    // "01" does not, although its numeric value is 1.
    const struct {
        const char *name;
        const char *visibleTabs, *kalibracja; // nullptr: no row
        int split;
        bool calibration;
    } cases[] = {
        {"no rows", nullptr, nullptr, 0, false},
        {"rows set", "3", "1", 3, true},
        {"bad number", "x", "0", 0, false},
        {"only exactly 1", "-2", "01", -2, false},
        {"true is no 1", "4", "true", 4, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeMaster master;
        // A null entry inserts nothing, so FakeMaster returns the default passed by ReadSettings.
        if (c.visibleTabs)
            master.values.insert("inne_rpanel/visible_tabs", c.visibleTabs);
        if (c.kalibracja)
            master.values.insert("startpage/kalibracja", c.kalibracja);
        // No file exists at this path, so what ReadSettings returns can only come from its
        // arguments, the master rows and the built-in defaults.
        SettingsFile file(test::newTempFolder(QStringLiteral("settings")) + QStringLiteral("Zorvintelle.ini"));
        // The two folder arguments are easy to swap: the first is the default for images and
        // exports, the second for albums.
        const Settings s = ReadSettings(file, QStringLiteral("/home/anna/Documents/"), QStringLiteral("/data/Albums/"), master);
        EXPECT_EQ(s.RPSplitPos, c.split);
        EXPECT_EQ(s.CalibrationAtStart, c.calibration);
        EXPECT_EQ(s.LastAlbumDir, "/data/Albums/");
        EXPECT_EQ(s.LastImageDir, "/home/anna/Documents/");
        EXPECT_EQ(s.LastExportDir, "/home/anna/Documents/");
        EXPECT_FALSE(s.ThumbBarLeft);
        EXPECT_EQ(s.ThumbBarSize, 80);
        EXPECT_EQ(s.RightPanelSize, 250);
    }
}

TEST(Settings, CalibrationAfterTheFirstExit)
{
    FakeMaster master;
    master.values.insert("startpage/kalibracja", "1");
    const QString path = settingsFilePath(test::newTempFolder(QStringLiteral("data")));
    EXPECT_TRUE(path.endsWith("/Zorvintelle.ini"));
    {
        // The first object is confined to this block, so the later ones start from what was
        // written to disk.
        SettingsFile file(path);
        const Settings s = ReadSettings(file, QStringLiteral("/docs/"), QStringLiteral("/docs/"), master);
        EXPECT_TRUE(s.CalibrationAtStart);
        WriteSettings(file, s);
    }
    // The line breaks on both sides make the match cover a whole line, so a longer key or value
    // would not satisfy it.
    EXPECT_TRUE(readFile(path).contains("\nCalibration=1\n"));

    // Unticked in the calibration window: the file now wins over the master default.
    SettingsFile file(path);
    // The master row still says "1" here. A stored 0 must win over it, or the user's choice would
    // be lost at the next start.
    Settings s = ReadSettings(file, QStringLiteral("/docs/"), QStringLiteral("/docs/"), master);
    s.CalibrationAtStart = false;
    WriteSettings(file, s);
    SettingsFile again(path);
    EXPECT_FALSE(ReadSettings(again, QStringLiteral("/docs/"), QStringLiteral("/docs/"), master).CalibrationAtStart);
}

TEST(Settings, WrittenValuesReadBack)
{
    // The values differ from the defaults, so a field that is not written or not read makes the
    // final comparison fail. RightPanelSize is 0 on purpose: a stored zero must not be taken for a
    // missing value and replaced by 250.
    Settings s;
    s.LastAlbumDir = QStringLiteral("/home/anna/Albums/");
    s.LastImageDir = QStringLiteral("/home/anna/Pictures/Holiday 2024/");
    s.LastExportDir = QStringLiteral("/media/usb/");
    s.ThumbBarLeft = true;
    s.ThumbBarSize = 132;
    s.RightPanelSize = 0;
    s.RPSplitPos = 5;
    s.CalibrationAtStart = true;

    const QString path = settingsFilePath(test::newTempFolder(QStringLiteral("data")));
    {
        SettingsFile file(path);
        WriteSettings(file, s);
    }
    const QByteArray text = readFile(path);
    EXPECT_TRUE(text.startsWith("[Dirs]\nLastAlbumDir=/home/anna/Albums/\n"));
    // The key in the file differs from the field name: LastExportDir is stored as
    // LastHDDExportDir. Renaming the key would orphan values in existing files.
    EXPECT_TRUE(text.contains("\nLastHDDExportDir=/media/usb/\n"));
    EXPECT_TRUE(text.contains("\n[Interfejs]\nThumbBarLeft=1\nThumbBarSize=132\n"));

    FakeMaster master;
    // The master offers 2 while the file holds 5 for RPSplitPos, so equality also proves that the
    // file takes precedence.
    master.values.insert("inne_rpanel/visible_tabs", "2");
    SettingsFile file(path);
    EXPECT_EQ(ReadSettings(file, QStringLiteral("/docs/"), QStringLiteral("/docs/"), master), s);
}

TEST(Settings, OtherWindowsKeepTheirSectionsInOrder)
{
    RecordingSections sections;
    FakeMaster master;
    const QString path = settingsFilePath(test::newTempFolder(QStringLiteral("data")));
    SettingsFile file(path);
    // The sections object is an optional last argument; the other tests leave it out.
    ReadSettings(file, QStringLiteral("/docs/"), QStringLiteral("/docs/"), master, &sections);
    WriteSettings(file, Settings{}, &sections);
    const QStringList panels = libraryPanelSections();
    // ASSERT stops the test here if the count differs, because the loops below index the list up
    // to 7.
    ASSERT_EQ(panels.size(), 8);
    EXPECT_EQ(panels.first(), "RPanelFiles");
    EXPECT_EQ(panels.last(), "RPanelLayouts");
    QStringList expected;
    // A section's place in libraryPanelSections is the panel number passed to the callbacks, so
    // reordering that list would attach stored settings to other panels.
    for (int i = 0; i < 8; ++i)
        expected << QStringLiteral("load %1 %2").arg(i).arg(panels[i]);
    expected << "load color" << "load wizard";
    for (int i = 0; i < 8; ++i)
        expected << QStringLiteral("save %1 %2").arg(i).arg(panels[i]);
    expected << "save color" << "save wizard";
    EXPECT_EQ(sections.calls, expected);
    const SettingsFile again(path);
    // RPanelMasks is expected at index 3, and 100 + 3 = 103. The read also shows that keys written
    // by the callbacks end up in the same file as the main settings.
    EXPECT_EQ(again.readInteger("RPanelMasks", "ThumbSize", 0), 103);
    EXPECT_EQ(again.readInteger("FormColor", "PageIdx", 0), 2);
}

TEST(Settings, ARefusedValueIsLoggedAndEveryOtherIsWritten)
{
    const QString folder = test::newTempFolder(QStringLiteral("data"));
    // The log is opened first because the refusal is reported only there; WriteSettings itself
    // does not throw.
    ErrorLog::open(folder + QStringLiteral("Zorvintelle.log"));
    Settings s;
    s.LastAlbumDir = QStringLiteral("/albums/");
    // SettingsFile refuses a value with a line break. The refusal must stay limited to this one
    // key and not end the whole write.
    s.LastImageDir = QStringLiteral("/pictures/with\na line break/");
    s.ThumbBarSize = 99;
    SettingsFile file(settingsFilePath(folder));
    EXPECT_NO_THROW(WriteSettings(file, s));
    // The log is shared by the whole program, so it is closed before its file is read and does not
    // stay open for later tests.
    ErrorLog::close();

    const SettingsFile again(settingsFilePath(folder));
    EXPECT_EQ(again.readString("Dirs", "LastAlbumDir", ""), "/albums/");
    // The refused key is absent altogether, not stored empty or cut at the line break, so the next
    // read falls back to its default.
    EXPECT_FALSE(again.keyExists("Dirs", "LastImageDir"));
    EXPECT_EQ(again.readInteger("Interfejs", "ThumbBarSize", 0), 99) << "written after the refused value";
    EXPECT_TRUE(readFile(folder + QStringLiteral("Zorvintelle.log")).contains("[U1.ZINI.316]\n"));
}
