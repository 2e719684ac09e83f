/*
 * Carries the wizard's remembered sizes to and from one section of the settings file; a key must
 * be spelled alike in both functions to survive a restart.
 */
#include "wizard/wizard_layout.h"

#include "document/settings_file.h"

namespace zv::wizard {

namespace {
const QString kSection = QStringLiteral("FormWizard");
}

WizardLayout ReadWizardLayout(const doc::SettingsFile &file)
{
    // The struct's initialisers serve as the fallback of each read, so a default is changed in the
    // struct alone.
    WizardLayout l;
    l.PanelScenariosSize = file.readInteger(kSection, QStringLiteral("PanelScenariosSize"), l.PanelScenariosSize);
    l.PanelFilesSize = file.readInteger(kSection, QStringLiteral("PanelFilesSize"), l.PanelFilesSize);
    l.FilesThumbSize = file.readInteger(kSection, QStringLiteral("FilesThumbSize"), l.FilesThumbSize);
    return l;
}

void WriteWizardLayout(doc::SettingsFile &file, const WizardLayout &layout)
{
    file.writeInteger(kSection, QStringLiteral("PanelScenariosSize"), layout.PanelScenariosSize);
    file.writeInteger(kSection, QStringLiteral("PanelFilesSize"), layout.PanelFilesSize);
    file.writeInteger(kSection, QStringLiteral("FilesThumbSize"), layout.FilesThumbSize);
}

} // namespace zv::wizard
