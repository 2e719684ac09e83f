/*
 * Turns numbered master parameters into visibility maps and flags by walking one static table. For
 * each rule outside the library panels, the switch is read, its state is written under the rule's
 * names in the target window's map, and then the flags tied to that number are set. Table order
 * matters, because later rules overwrite earlier ones and the separator is worked out from entries
 * already stored. The library panels get their own pass over the same table. No conversion failure
 * is caught here, so a bad value ends the pass at its rule.
 */
#include "document/feature_switches.h"

#include "document/params.h"
#include "platform/core/error.h"

namespace zv::doc {

namespace {
using T = SwitchTarget;
// No rule lists this name: its visibility comes from two switches together, so it is computed
// while reading.
const QString kSeparatorAdd = QStringLiteral("aoiSeparator50px03");
} // namespace

const std::vector<FeatureSwitchRule> &featureSwitchTable()
{
    // Built on the first call and shared by reference afterwards. A number may stand under more
    // than one target, as 12 does for the main window and the canvas, and is then read once per
    // rule. Rules with an empty name list exist only for their flag.
    static const std::vector<FeatureSwitchRule> table{
        {1, T::MainWindow, {QStringLiteral("aAddPhoto")}},
        {2, T::MainWindow, {QStringLiteral("aAddText")}},
        {4, T::MainWindow, {QStringLiteral("aOpacity")}},
        {5, T::MainWindow, {QStringLiteral("aShadow")}},
        {6, T::MainWindow, {QStringLiteral("aDeleteMaskFrameObject"), QStringLiteral("aDeleteShadowObject")}},
        {7, T::MainWindow, {QStringLiteral("aDeleteObject"), QStringLiteral("aDeleteObject2")}},
        {9, T::MainWindow, {QStringLiteral("aCut"), QStringLiteral("aCopy"), QStringLiteral("aPaste")}},
        {11, T::MainWindow,
         {QStringLiteral("aRaiseToTop"), QStringLiteral("aLowerToBottom"), QStringLiteral("aRaiseToTop2"),
          QStringLiteral("aLowerToBottom2"), QStringLiteral("aRaise"), QStringLiteral("aLower"),
          QStringLiteral("aoiSeparator50px06")}},
        {12, T::MainWindow, {QStringLiteral("aCalendarEdit")}},
        {15, T::MainWindow, {QStringLiteral("aPhotoEdit")}},
        {18, T::MainWindow, {QStringLiteral("aPhotoFrame")}},
        // Read after F006, so this one decides the action's visibility.
        {19, T::MainWindow, {QStringLiteral("aDeleteMaskFrameObject")}},
        {21, T::MainWindow, {QStringLiteral("aEditBackground")}},

        {1, T::Canvas, {}},
        {3, T::Canvas, {}},
        {8, T::Canvas,
         {QStringLiteral("pmUse0"), QStringLiteral("pmUse1"), QStringLiteral("pmUse2"), QStringLiteral("pmUse3"),
          QStringLiteral("pmUse4")}},
        {10, T::Canvas,
         {QStringLiteral("aRotateLeft"), QStringLiteral("aRotateRight"), QStringLiteral("aFlipHoriz"),
          QStringLiteral("aFlipVert")}},
        {12, T::Canvas, {}},
        {13, T::Canvas, {QStringLiteral("aCalendarDate")}},
        {15, T::Canvas, {}},
        {21, T::Canvas, {QStringLiteral("aBackgroundEdit")}},

        {16, T::PhotoEditor, {QStringLiteral("aColorFilter")}},
        {17, T::PhotoEditor, {QStringLiteral("aEffects")}},

        {22, T::BackgroundEditor, {QStringLiteral("aColorFilter")}},
        {23, T::BackgroundEditor, {QStringLiteral("aEffects")}},

        {25, T::LibraryPanels, {QStringLiteral("FMotywy")}},
        {26, T::LibraryPanels, {QStringLiteral("FRamki")}},
        {27, T::LibraryPanels, {QStringLiteral("FMaski")}},
        {28, T::LibraryPanels, {QStringLiteral("FEfekty")}},
        {29, T::LibraryPanels, {QStringLiteral("FKliparty")}},
        {30, T::LibraryPanels, {QStringLiteral("FKalendarze")}},
        {31, T::LibraryPanels, {QStringLiteral("FUklady")}},
    };
    return table;
}

QString featureSwitchName(int number)
{
    // At least three digits, padded with zeros: 7 gives "F007" and 31 gives "F031".
    return QStringLiteral("F%1").arg(number, 3, 10, QLatin1Char('0'));
}

bool featureSwitchOn(const MasterParamSource &master, int number)
{
    const QString value =
        master.MasterParam(QStringLiteral("FunkcjeOnOff"), featureSwitchName(number), QStringLiteral("1"));
    return strToInt(value) != 0;
}

// Writes into out rule by rule without clearing it first, so when a value throws, the entries of
// that rule and the later ones keep what they had before the call.
void readFeatureSwitches(const MasterParamSource &master, FeatureSwitches &out)
{
    for (const FeatureSwitchRule &rule : featureSwitchTable()) {
        // Skipped before the value is read, so a bad text in F025..F031 cannot raise here.
        if (rule.target == T::LibraryPanels)
            continue;
        const bool on = featureSwitchOn(master, rule.number);
        // Each target that gets past the skip above sets this pointer. A new target whose rules
        // carry names needs its own case, or the loop below would write through null.
        QMap<QString, bool> *visible = nullptr;
        switch (rule.target) {
        case T::MainWindow:
            visible = &out.mainWindow.visible;
            break;
        case T::Canvas:
            visible = &out.canvas.visible;
            break;
        case T::PhotoEditor:
            visible = &out.photoEditor.visible;
            break;
        case T::BackgroundEditor:
            visible = &out.backgroundEditor.visible;
            break;
        case T::LibraryPanels:
            break;
        }
        // Plain assignment, so the last rule naming an action wins: with F006 = 0 and F019 = 1,
        // aDeleteMaskFrameObject ends up true while aDeleteShadowObject stays false.
        for (const QString &name : rule.names)
            (*visible)[name] = on;

        // The number alone does not identify a flag, so the target is tested first: 12 sets F012
        // for the main window but CalendarDblClickEdit for the canvas.
        if (rule.target == T::MainWindow) {
            switch (rule.number) {
            case 2: {
                // The separator after the two add buttons goes only when both are gone.
                const bool photo = out.mainWindow.visible.value(QStringLiteral("aAddPhoto"), true);
                const bool text = out.mainWindow.visible.value(QStringLiteral("aAddText"), true);
                // Rule 1 stands before rule 2 in the table, so both entries are current by now.
                // F001 = 0 and F002 = 1 give false || true, and the separator stays. With rule 1
                // moved behind rule 2, the photo entry would be an old value or the default true.
                out.mainWindow.visible[kSeparatorAdd] = photo || text;
                break;
            }
            case 6: out.mainWindow.F006 = on; break;
            case 12: out.mainWindow.F012 = on; break;
            case 15: out.mainWindow.F015 = on; break;
            default: break;
            }
        } else if (rule.target == T::Canvas) {
            switch (rule.number) {
            case 1: out.canvas.PhotoDropOnEmpty = on; break;
            case 3: out.canvas.HandlesEnabled = on; break;
            case 12: out.canvas.CalendarDblClickEdit = on; break;
            case 15: out.canvas.PhotoDblClickEdit = on; break;
            default: break;
            }
        }
    }
}

// Starts from the defaults of FeatureSwitches. When a value throws, the caller gets no partial
// result, unlike with the overload that fills out.
FeatureSwitches readFeatureSwitches(const MasterParamSource &master)
{
    FeatureSwitches s;
    readFeatureSwitches(master, s);
    return s;
}

std::array<bool, 7> readLibraryPanelSwitches(const MasterParamSource &master)
{
    // Filled in table order, F025 at index 0 up to F031 at index 6. The index is not checked, so
    // the array size must grow with the number of LibraryPanels rules.
    std::array<bool, 7> panels{};
    int i = 0;
    for (const FeatureSwitchRule &rule : featureSwitchTable())
        if (rule.target == T::LibraryPanels)
            panels[i++] = featureSwitchOn(master, rule.number);
    return panels;
}

} // namespace zv::doc
