/*
 * Loads and stores the program's settings in the settings file, using the same section and key
 * names in both directions. Reading gives every value a fallback, two of them taken from the
 * master parameters, and lets errors reach the caller. Writing guards each value separately. The
 * library panels, colour picker and wizard layout are handed to an optional sections object, after
 * the plain values in both cases.
 */
#include "document/settings.h"

#include "document/log.h"
#include "document/params.h"
#include "document/settings_file.h"
#include "platform/core/error.h"

#include <functional>

namespace zv::doc {

namespace {
const QString kDirs = QStringLiteral("Dirs");
const QString kInterfejs = QStringLiteral("Interfejs");
} // namespace

// The position in this list is passed to the sections object as the panel's index together with
// the name, so reordering the entries changes which index each panel receives.
const QStringList &libraryPanelSections()
{
    static const QStringList sections{
        QStringLiteral("RPanelFiles"),    QStringLiteral("RPanelThemes"),   QStringLiteral("RPanelFrames"),
        QStringLiteral("RPanelMasks"),    QStringLiteral("RPanelEffects"),  QStringLiteral("RPanelCliparts"),
        QStringLiteral("RPanelCalendars"), QStringLiteral("RPanelLayouts"),
    };
    return sections;
}

QString settingsFilePath(const QString &dataDir)
{
    return dataDir + QStringLiteral("Zorvintelle.ini");
}

int defaultRPSplitPos(const MasterParamSource &master)
{
    // Both a missing parameter and one that is not a number end as 0.
    return strToIntDef(master.MasterParam(QStringLiteral("inne_rpanel"), QStringLiteral("visible_tabs"),
                                          QStringLiteral("0")),
                       0);
}

bool defaultCalibration(const MasterParamSource &master)
{
    // Exactly "1" switches it on. The album's "T" would count as false here.
    return master.MasterParam(QStringLiteral("startpage"), QStringLiteral("kalibracja"), QStringLiteral("0")) == u"1";
}

Settings ReadSettings(SettingsFile &file, const QString &documentsDir, const QString &albumsDir,
                      const MasterParamSource &master, SettingsSections *sections)
{
    Settings s;
    s.LastAlbumDir = file.readString(kDirs, QStringLiteral("LastAlbumDir"), albumsDir);
    s.LastImageDir = file.readString(kDirs, QStringLiteral("LastImageDir"), documentsDir);
    // The key in the file is LastHDDExportDir although the field is LastExportDir. WriteSettings
    // uses the same key, and changing it in one place alone would lose the stored folder.
    s.LastExportDir = file.readString(kDirs, QStringLiteral("LastHDDExportDir"), documentsDir);
    s.ThumbBarLeft = file.readBool(kInterfejs, QStringLiteral("ThumbBarLeft"), false);
    s.ThumbBarSize = file.readInteger(kInterfejs, QStringLiteral("ThumbBarSize"), 80);
    s.RightPanelSize = file.readInteger(kInterfejs, QStringLiteral("RightPanelSize"), 250);
    // The fallback is an ordinary argument, so the master parameter is looked up on every read,
    // even when the file already holds a value.
    s.RPSplitPos = file.readInteger(kInterfejs, QStringLiteral("RPSplitPos"), defaultRPSplitPos(master));
    s.CalibrationAtStart = file.readBool(kInterfejs, QStringLiteral("Calibration"), defaultCalibration(master));
    // Callers without the panels pass null and get the plain values only.
    if (sections) {
        const QStringList &panels = libraryPanelSections();
        for (int i = 0; i < panels.size(); ++i)
            sections->LoadLibraryPanelSettings(i, panels[i], file);
        sections->LoadColorPickerSettings(file);
        sections->LoadWizardLayout(file);
    }
    return s;
}

void WriteSettings(SettingsFile &file, const Settings &s, SettingsSections *sections)
{
    // Each value on its own: one that is refused (a line break in a folder name) is logged and
    // the others are still written.
    const auto attempt = [](const std::function<void()> &write) {
        // Exception is caught first so that its own message() is logged. Anything that is neither
        // of the two types still leaves WriteSettings and ends the remaining writes.
        try {
            write();
        } catch (const Exception &e) {
            LogError(QStringLiteral("U1.ZINI.316"), e.message(), false);
        } catch (const std::exception &e) {
            LogError(QStringLiteral("U1.ZINI.316"), QString::fromUtf8(e.what()), false);
        }
    };
    attempt([&] { file.writeString(kDirs, QStringLiteral("LastAlbumDir"), s.LastAlbumDir); });
    attempt([&] { file.writeString(kDirs, QStringLiteral("LastImageDir"), s.LastImageDir); });
    attempt([&] { file.writeString(kDirs, QStringLiteral("LastHDDExportDir"), s.LastExportDir); });
    attempt([&] { file.writeBool(kInterfejs, QStringLiteral("ThumbBarLeft"), s.ThumbBarLeft); });
    attempt([&] { file.writeInteger(kInterfejs, QStringLiteral("ThumbBarSize"), s.ThumbBarSize); });
    attempt([&] { file.writeInteger(kInterfejs, QStringLiteral("RightPanelSize"), s.RightPanelSize); });
    attempt([&] { file.writeInteger(kInterfejs, QStringLiteral("RPSplitPos"), s.RPSplitPos); });
    attempt([&] { file.writeBool(kInterfejs, QStringLiteral("Calibration"), s.CalibrationAtStart); });
    if (sections) {
        const QStringList &panels = libraryPanelSections();
        // Each panel gets its own attempt, so one that fails to save does not keep the later
        // panels, the colour picker or the wizard layout from being saved.
        for (int i = 0; i < panels.size(); ++i)
            attempt([&] { sections->SaveLibraryPanelSettings(i, panels[i], file); });
        attempt([&] { sections->SaveColorPickerSettings(file); });
        attempt([&] { sections->SaveWizardLayout(file); });
    }
}

} // namespace zv::doc
