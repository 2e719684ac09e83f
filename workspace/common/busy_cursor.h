#pragma once

// The application's wait cursor as the hourglass of doc::BusyCursor, for the windows that work
// without the album's view (the wizard's steps, the full view, the save-layout pop-up) and for
// the main window's own view: one place sets and restores Qt's override cursor.

#include "document/album_view.h"

namespace zv::ws {

doc::BusyIndicator &applicationBusyCursor();

} // namespace zv::ws
