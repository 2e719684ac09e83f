#pragma once

// What the album wizard keeps of its window in the settings file: section "FormWizard".

namespace zv::doc {
class SettingsFile;
}

namespace zv::wizard {

struct WizardLayout {
    int PanelScenariosSize = 240; // width of the scenario list
    int PanelFilesSize = 240;     // width of the photo page's folder panel
    int FilesThumbSize = 100;     // the photo page's thumbnail-size slider
    bool operator==(const WizardLayout &) const = default;
};

// Missing or unreadable keys keep their defaults.
WizardLayout ReadWizardLayout(const doc::SettingsFile &file);
// Writes the three keys in the order they are read; a failure throws from the settings file.
void WriteWizardLayout(doc::SettingsFile &file, const WizardLayout &layout);

} // namespace zv::wizard
