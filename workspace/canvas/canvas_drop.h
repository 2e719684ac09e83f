#pragma once

// Which drags of this program the canvas takes, where, and onto which object; and what a drop
// does. The rules are plain functions; CanvasEditor::FormDragOver and FormDragDrop apply them.

#include <QString>

#include <functional>

namespace zv::doc {
class TObj;
}

namespace zv::ws {

// The top-most object under the mouse among those of a kind (every kind for an empty one; TYP
// equal to it, or containing it with contains set); none when there is none.
using DropHitTest = std::function<doc::TObj *(const QString &kind, bool contains)>;

struct DragOverAnswer {
    bool Accept = false;
    doc::TObj *Target = nullptr;
    int SwapTargetId = 0;   // the photo under a swap drag (0 without one)
};

// The answer for a drag of kind and file over a point of the page that has a geometry.
// photoDropOnEmpty: photos may be dropped on the free page; swapSourceId: the photo a swap drag
// started from (refused as its own target).
DragOverAnswer DecideDragOver(const QString &kind, const QString &file, const DropHitTest &hit,
                              bool photoDropOnEmpty, int swapSourceId);

// A sheet covered with a material takes only drops onto objects already there.
bool MaterialSheet(const QString &typ1);

enum class DropAction {
    None,
    ReplacePhoto,       // onto a photo or photo window
    AddPhoto,           // on the free page
    AddClipart,         // always added, never replaces
    ApplyLibraryItem,   // a frame, mask, effect overlay or shadow onto the target
    ReplaceCalendar,    // a template onto a calendar
    AddCalendar,        // a template on the free page
    ApplyLayout,
    SwapPhotos,
};
DropAction DropActionFor(const QString &kind, bool hasTarget);

} // namespace zv::ws
