/*
 * Feeds on/off values from an in-memory table to the switch readers and compares the resulting
 * visibility maps and flags of four windows with expected sets. Values travel as text from the
 * table through the fake source into the reader, which converts them and fills the main window
 * before the canvas. Library panels have a reader of their own, called separately. The order of
 * reading matters, because a later switch may overwrite an action set by an earlier one and a bad
 * value stops everything after it.
 */
#include "document/feature_switches.h"
#include "document/params.h"
#include "platform/core/error.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

using namespace zv;
using namespace zv::doc;

namespace {

// Master switches from a table; remembers which names were asked for.
class FakeMaster : public MasterParamSource {
public:
    QHash<QString, QString> switches;
    // Mutable because the lookup is const. It gathers names over all calls on the same object, so
    // one check can cover several readers.
    mutable QStringList asked;

    QString MasterParam(const QString &section, const QString &name, const QString &def) const override
    {
        // Recorded before the section is looked at, so a name asked for under any section counts
        // as asked.
        asked << name;
        // A reader using another section name would get only defaults, and the tests that set a
        // switch to 0 would then fail.
        if (section != u"FunkcjeOnOff")
            return def;
        return switches.value(name, def);
    }
};

// Values stay text so that malformed ones can be passed too. Each call builds a fresh source, so
// switches from an earlier call never leak into the next.
FeatureSwitches read(std::initializer_list<std::pair<const char *, const char *>> values)
{
    FakeMaster m;
    for (const auto &[k, v] : values)
        m.switches.insert(QString::fromUtf8(k), QString::fromUtf8(v));
    return readFeatureSwitches(m);
}

// Reports only actions present with the value false. An action missing from the map looks the same
// as a visible one here, so tests that care about presence ask the map directly.
QSet<QString> hidden(const QMap<QString, bool> &visible)
{
    QSet<QString> out;
    for (auto it = visible.begin(); it != visible.end(); ++it)
        if (!it.value())
            out.insert(it.key());
    return out;
}

QSet<QString> names(std::initializer_list<const char *> list)
{
    QSet<QString> out;
    for (const char *n : list)
        out.insert(QString::fromUtf8(n));
    return out;
}

} // namespace

TEST(FeatureSwitches, MissingRowsLeaveEverythingOn)
{
    FakeMaster m;
    const FeatureSwitches s = readFeatureSwitches(m);
    EXPECT_TRUE(hidden(s.mainWindow.visible).isEmpty());
    EXPECT_TRUE(hidden(s.canvas.visible).isEmpty());
    EXPECT_TRUE(hidden(s.photoEditor.visible).isEmpty());
    EXPECT_TRUE(hidden(s.backgroundEditor.visible).isEmpty());
    EXPECT_TRUE(s.mainWindow.F006 && s.mainWindow.F012 && s.mainWindow.F015);
    EXPECT_TRUE(s.canvas.PhotoDropOnEmpty && s.canvas.HandlesEnabled && s.canvas.CalendarDblClickEdit &&
                s.canvas.PhotoDblClickEdit);
    // The fallback is false, so this fails if the action was never entered in the map, which
    // hidden() could not tell.
    EXPECT_TRUE(s.mainWindow.visible.value("aAddPhoto", false)) << "the value names the action explicitly";

    for (bool panel : readLibraryPanelSwitches(m))
        EXPECT_TRUE(panel);
    // Checked after both readers have run on the same source, so it holds for the window switches
    // and the panel switches together.
    for (const char *unused : {"F014", "F020", "F024"})
        EXPECT_FALSE(m.asked.contains(QString::fromUtf8(unused))) << unused;
}

// Each switch at 0 on its own hides exactly what the switch table says, in every window.
TEST(FeatureSwitches, EachSwitchHidesItsActions)
{
    struct Case {
        const char *name;
        QSet<QString> main, canvas, photo, background;
    };
    // An empty set is an expectation too: nothing may be hidden in that window. F003 hides no
    // action at all; its effect is the canvas flag HandlesEnabled, checked in
    // FlagsKeptByTheWindows.
    const Case cases[] = {
        {"F001", names({"aAddPhoto"}), {}, {}, {}},
        {"F002", names({"aAddText"}), {}, {}, {}},
        {"F003", {}, {}, {}, {}},
        {"F004", names({"aOpacity"}), {}, {}, {}},
        {"F005", names({"aShadow"}), {}, {}, {}},
        {"F006", names({"aDeleteShadowObject"}), {}, {}, {}}, // F019 shows the other one again
        {"F007", names({"aDeleteObject", "aDeleteObject2"}), {}, {}, {}},
        {"F008", {}, names({"pmUse0", "pmUse1", "pmUse2", "pmUse3", "pmUse4"}), {}, {}},
        {"F009", names({"aCut", "aCopy", "aPaste"}), {}, {}, {}},
        {"F010", {}, names({"aRotateLeft", "aRotateRight", "aFlipHoriz", "aFlipVert"}), {}, {}},
        {"F011",
         names({"aRaiseToTop", "aLowerToBottom", "aRaiseToTop2", "aLowerToBottom2", "aRaise", "aLower",
                "aoiSeparator50px06"}),
         {}, {}, {}},
        {"F012", names({"aCalendarEdit"}), {}, {}, {}},
        {"F013", {}, names({"aCalendarDate"}), {}, {}},
        {"F015", names({"aPhotoEdit"}), {}, {}, {}},
        {"F016", {}, {}, names({"aColorFilter"}), {}},
        {"F017", {}, {}, names({"aEffects"}), {}},
        {"F018", names({"aPhotoFrame"}), {}, {}, {}},
        {"F019", names({"aDeleteMaskFrameObject"}), {}, {}, {}},
        {"F021", names({"aEditBackground"}), names({"aBackgroundEdit"}), {}, {}},
        {"F022", {}, {}, {}, names({"aColorFilter"})},
        {"F023", {}, {}, {}, names({"aEffects"})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The other switches are absent and take their defaults, so comparing whole sets catches
        // an action hidden by mistake as well as one left visible.
        const FeatureSwitches s = read({{c.name, "0"}});
        EXPECT_EQ(hidden(s.mainWindow.visible), c.main);
        EXPECT_EQ(hidden(s.canvas.visible), c.canvas);
        EXPECT_EQ(hidden(s.photoEditor.visible), c.photo);
        EXPECT_EQ(hidden(s.backgroundEditor.visible), c.background);
    }
}

TEST(FeatureSwitches, FlagsKeptByTheWindows)
{
    FeatureSwitches s = read({{"F001", "0"}});
    EXPECT_FALSE(s.canvas.PhotoDropOnEmpty);
    s = read({{"F003", "0"}});
    EXPECT_FALSE(s.canvas.HandlesEnabled);
    s = read({{"F006", "0"}});
    EXPECT_FALSE(s.mainWindow.F006);
    s = read({{"F012", "0"}});
    EXPECT_FALSE(s.mainWindow.F012);
    // F012 and F015 each feed a main window flag and a canvas double-click flag. The last check of
    // this test shows that F015 leaves the calendar's flag alone.
    EXPECT_FALSE(s.canvas.CalendarDblClickEdit);
    s = read({{"F015", "0"}});
    EXPECT_FALSE(s.mainWindow.F015);
    EXPECT_FALSE(s.canvas.PhotoDblClickEdit);
    EXPECT_TRUE(s.canvas.CalendarDblClickEdit);
}

TEST(FeatureSwitches, ValuesAreStrictIntegers)
{
    struct Case {
        const char *value;
        // Any integer other than zero means on, negative ones included. "$0" is accepted as a
        // number and reads as zero.
        bool on;
    } cases[] = {{"0", false}, {"00", false}, {"-0", false}, {"1", true}, {"2", true}, {"-1", true}, {"$0", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const FeatureSwitches s = read({{"F007", c.value}});
        EXPECT_EQ(s.mainWindow.visible.value("aDeleteObject"), c.on);
        EXPECT_EQ(s.mainWindow.visible.value("aDeleteObject2"), c.on);
    }
    // A missing row falls back to on, but a row that is present and malformed throws. Blanks
    // around the digit are not trimmed.
    for (const char *bad : {"off", "", " 0", "0 ", "1.0", "yes"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(read({{"F007", bad}}), ConversionError);
    }
}

TEST(FeatureSwitches, ANonIntegerStopsTheReadingWhereItStands)
{
    FakeMaster m;
    m.switches.insert("F002", "0");
    m.switches.insert("F005", "off");
    // The overload that fills a caller's struct is needed here: after the throw, s still holds
    // what had been read up to then.
    FeatureSwitches s;
    EXPECT_THROW(readFeatureSwitches(m, s), ConversionError);
    EXPECT_FALSE(s.mainWindow.visible.value("aAddText", true)) << "read before the bad one";
    EXPECT_TRUE(s.mainWindow.visible.value("aOpacity", false));
    // The keys show the order: F002 and F004 are entered, F005 throws, and F007 is never reached.
    // Hence contains() and not a value test.
    EXPECT_FALSE(s.mainWindow.visible.contains("aShadow"));
    EXPECT_FALSE(s.mainWindow.visible.contains("aDeleteObject"));
    EXPECT_TRUE(s.canvas.visible.isEmpty()) << "the canvas reads after the main window";
}

TEST(FeatureSwitches, DecorationDeleteActions)
{
    // F019 is read after F006, so it decides the mask-and-frame action; F006 stays the flag.
    FeatureSwitches s = read({{"F006", "1"}, {"F019", "0"}});
    EXPECT_FALSE(s.mainWindow.visible["aDeleteMaskFrameObject"]);
    EXPECT_TRUE(s.mainWindow.visible["aDeleteShadowObject"]);
    EXPECT_TRUE(s.mainWindow.F006);

    s = read({{"F006", "0"}, {"F019", "1"}});
    EXPECT_TRUE(s.mainWindow.visible["aDeleteMaskFrameObject"]);
    EXPECT_FALSE(s.mainWindow.visible["aDeleteShadowObject"]);
    EXPECT_FALSE(s.mainWindow.F006) << "shown, but its enabling rule needs F006";
}

TEST(FeatureSwitches, SeparatorOfTheAddButtons)
{
    // The separator goes only when both add buttons are hidden; one remaining button keeps it.
    const struct {
        const char *photo, *text;
        bool separator;
    } cases[] = {{"1", "1", true}, {"0", "1", true}, {"1", "0", true}, {"0", "0", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.photo) + c.text);
        const FeatureSwitches s = read({{"F001", c.photo}, {"F002", c.text}});
        EXPECT_EQ(s.mainWindow.visible.value("aoiSeparator50px03"), c.separator);
    }
}

TEST(FeatureSwitches, LibraryPanels)
{
    FakeMaster m;
    m.switches.insert("F027", "0");
    const std::array<bool, 7> panels = readLibraryPanelSwitches(m);
    // Only F027 is off, and only the entry at index 2 turns false, so the position in the array
    // identifies the panel.
    const std::array<bool, 7> expected{true, true, false, true, true, true, true};
    EXPECT_EQ(panels, expected) << "themes, frames, masks, effects, cliparts, calendars, layouts";

    FakeMaster none;
    none.switches.insert("F025", "0");
    readFeatureSwitches(none);
    EXPECT_FALSE(none.asked.contains("F025")) << "panels are read when they are set up";

    none.switches.insert("F031", "x");
    EXPECT_THROW(readLibraryPanelSwitches(none), ConversionError);
}
