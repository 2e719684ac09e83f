#pragma once

// The album wizard's scenario library: a library browser of the kind "SCENAR" named "FScenar",
// handed to the wizard, which knows none of the library's classes, as its scenario source.

#include "workspace/album_wizard/form_album_wizard.h"

namespace zv::library {

// A new browser (no parent yet: the wizard places it in its scenario panel) and the wizard's
// calls on it: set up with the wizard's loader as its owner method and no file actions, the
// model's mask, stopped at each close, its settings section without the tree path.
ws::TForm_AlbumWizard::ScenarioSource MakeWizardScenarioSource();

} // namespace zv::library
