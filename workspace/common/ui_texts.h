#pragma once

// The texts the language file may set on the program's widgets: for each class of widget its
// visible texts (caption, title, hint, placeholder, list items, tree nodes, step captions) by the
// names the language file uses, and nothing else.

#include "document/translation.h"

namespace zv::ws {

doc::TextSetters WidgetTextSetters();

} // namespace zv::ws
