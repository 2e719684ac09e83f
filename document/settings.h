#pragma once

// What the program remembers between runs on this machine: the settings file in the data
// folder. The main window keeps the values of the "Dirs" and "Interfejs" sections; the library
// panels, the colour picker and the album wizard read and write their own sections through
// SettingsSections, in the order the file is read and written.

#include <QString>
#include <QStringList>

namespace zv::doc {

class MasterParamSource;
class SettingsFile;

struct Settings {
    // "Dirs"
    QString LastAlbumDir;
    QString LastImageDir;
    QString LastExportDir;      // key "LastHDDExportDir"
    // "Interfejs"
    bool ThumbBarLeft = false;
    int ThumbBarSize = 80;
    int RightPanelSize = 250;
    int RPSplitPos = 0;
    bool CalibrationAtStart = false;  // key "Calibration"

    bool operator==(const Settings &) const = default;
};

// The sections that belong to other windows. Each call gets the open file; every default does
// nothing, so a window that is not built yet keeps no settings.
class SettingsSections {
public:
    virtual ~SettingsSections() = default;
    // panel 0..7 in the order of libraryPanelSections(); section is that list's name.
    virtual void LoadLibraryPanelSettings(int panel, const QString &section, SettingsFile &file) {}
    virtual void SaveLibraryPanelSettings(int panel, const QString &section, SettingsFile &file) {}
    virtual void LoadColorPickerSettings(SettingsFile &file) {}
    virtual void SaveColorPickerSettings(SettingsFile &file) {}
    virtual void LoadWizardLayout(SettingsFile &file) {}
    virtual void SaveWizardLayout(SettingsFile &file) {}
};

// "RPanelFiles", "RPanelThemes", ... "RPanelLayouts": photos first, then the seven libraries.
const QStringList &libraryPanelSections();

// The data folder's settings file, named after the application title.
QString settingsFilePath(const QString &dataDir);

// The defaults the master database gives: inne_rpanel/visible_tabs as an integer (0 when absent
// or bad) and startpage/kalibracja exactly "1".
int defaultRPSplitPos(const MasterParamSource &master);
bool defaultCalibration(const MasterParamSource &master);

// Reads "Dirs" and "Interfejs" key by key (the album folder defaults to albumsDir, the others
// to documentsDir), then has the panels, the colour picker and the wizard read theirs. Errors
// are not caught here.
Settings ReadSettings(SettingsFile &file, const QString &documentsDir, const QString &albumsDir,
                      const MasterParamSource &master, SettingsSections *sections = nullptr);

// Writes the same keys and sections in the same order. The first failure stops the write and is
// logged under "U1.ZINI.316"; what was written before it stays in the file. Never throws.
void WriteSettings(SettingsFile &file, const Settings &settings, SettingsSections *sections = nullptr);

} // namespace zv::doc
