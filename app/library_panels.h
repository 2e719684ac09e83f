#pragma once

#include "document/folders.h"
#include "document/settings.h"

#include <QMap>
#include <QString>

namespace zv::library {
class TFrame_Files;
}

namespace zv::app {

// The library panels top to bottom; library is the data folder's library (-1: the user's disks).
struct LibraryPanelDef {
    const char *panel;
    const char *caption;
    const char *frame;
    const char *kind;
    int library;
    const char *mask;
};
inline constexpr LibraryPanelDef kLibraryPanels[] = {
    {"NavBarPanelFILES", "Files", "FPliki", "FOTKA", -1, "*.jpeg;*.jpg;*.png;*.gif;*.tiff;*.tif;*.bmp"},
    {"NavBarPanelTHEMES", "Themes", "FMotywy", "MOTYW", doc::Folders::Themes, "*.jpeg;*.jpg;*.png;*.bgcolor"},
    {"NavBarPanelFRAMES", "Frames", "FRamki", "RAMKA", doc::Folders::Frames, "*.png;*.frame"},
    {"NavBarPanelMASKS", "Masks", "FMaski", "MASKA", doc::Folders::Masks, "*.png"},
    {"NavBarPanelEFFECTS", "Effects", "FEfekty", "EFEKT", doc::Folders::Effects, "*.png;*.shadow"},
    {"NavBarPanelCLIPARTS", "Cliparts", "FKliparty", "KLIPART", doc::Folders::Cliparts, "*.png"},
    {"NavBarPanelCALENDARS", "Calendars", "FKalendarze", "KALENDARZ", doc::Folders::Calendars, "*.calendar"},
    // Matches nothing until a sheet is shown.
    {"NavBarPanelLAYOUTS", "Layouts", "FUklady", "UKLAD", doc::Folders::Layouts, "*.layoutNULL"},
};

// The library frames' sections of the settings file ("RPanelFiles" with its tree path, the
// others without); a frame removed from the bar keeps nothing.
class LibraryPanelSettings : public doc::SettingsSections {
public:
    explicit LibraryPanelSettings(const QMap<QString, library::TFrame_Files *> &frames) : m_frames(frames) {}
    void LoadLibraryPanelSettings(int panel, const QString &section, doc::SettingsFile &file) override;
    void SaveLibraryPanelSettings(int panel, const QString &section, doc::SettingsFile &file) override;

private:
    library::TFrame_Files *frame(int panel) const;
    const QMap<QString, library::TFrame_Files *> &m_frames;
};

} // namespace zv::app
