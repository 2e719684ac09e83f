/*
 * Wraps a library browser in a set of callbacks, so the album wizard can start, filter, stop and
 * store it without its type. Each callback captures the same frame pointer, which is also handed
 * over as the source's widget.
 */
#include "workspace/library/wizard_scenarios.h"

#include "workspace/library/frame_files.h"

namespace zv::library {

ws::TForm_AlbumWizard::ScenarioSource MakeWizardScenarioSource()
{
    // Owned by the wizard once placed; the calls live as long as the wizard holds them.
    auto *frame = new TFrame_Files;
    frame->setObjectName(QStringLiteral("FScenar"));
    ws::TForm_AlbumWizard::ScenarioSource source;
    source.widget = frame;
    source.startBrowsing = [frame](QWidget *ownerWindow, const QString &rootFolder, const QString &fileMask,
                                   std::function<void(const QString &)> chosen) {
        // Set anew at each start, so a choice goes to the callback of the current browsing; the
        // callback is in place before the browser is set up.
        frame->SetOwnerCallbacks(std::move(chosen), nullptr, 0);
        frame->SetupFilesFrame(ownerWindow, nullptr, QStringLiteral("SCENAR"), rootFolder, fileMask);
        frame->SetFilesActions(QString(), QString(), false);
    };
    source.setFileMask = [frame](const QString &fileMask) { frame->SetFileMask(fileMask); };
    source.stopBrowsing = [frame] { frame->StopFilesFrame(); };
    source.loadSettings = [frame](const QString &section, const doc::SettingsFile &file) {
        frame->LoadSettings(section, file, false);
    };
    source.saveSettings = [frame](const QString &section, doc::SettingsFile &file) {
        frame->SaveSettings(section, file, false);
    };
    return source;
}

} // namespace zv::library
