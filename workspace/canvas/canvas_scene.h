#pragma once

// The canvas scene: the records of the sheet on screen, in drawing order, with the selection and
// the fixed records of the backgrounds, the spine, the pouch overlay and the icons. A cache of
// the album; plain data, no OpenGL.

#include "document/obj.h"

#include <QString>

#include <memory>
#include <vector>

namespace zv::ws {

// Depths of the fixed layers; objects lie between the visible background and the hidden half.
namespace depth {
inline constexpr float BorderShadow = -1;
inline constexpr float Background = 0;
inline constexpr float HiddenHalf = 75;
inline constexpr float PouchOverlay = 78;
inline constexpr float SpineStrip = 80;
inline constexpr float Grid = 90;
inline constexpr float Margins = 95;
inline constexpr float SelectionFrame = 95;
inline constexpr float StatusLabel = 100;
} // namespace depth

// Depth of the object at list position (from 0) among count objects: position + 1 while they
// fit below the hidden half, else spread evenly over the same range, so a sheet with many
// objects keeps every one visible and below the fixed layers.
float ObjectDepth(int position, int count);
// How far an object's shadow lies below the object.
float ShadowDepthOffset(int count);

// The unsnapped rectangle of the selection in stored pixels.
struct DragRect {
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
};

class CanvasScene {
public:
    CanvasScene();

    // Records of the sheet's objects in drawing order (KOLEJ, then ID).
    std::vector<std::unique_ptr<doc::TObj>> SceneObjects;
    doc::TObj *Selected = nullptr;
    doc::TObj *DropTarget = nullptr;

    // Fixed records, alive as long as the canvas.
    doc::TObj LeftHalf;
    doc::TObj RightHalf;
    doc::TObj SpineStrip;
    std::unique_ptr<doc::TObj> PouchOverlay;
    doc::TObj HandleIcon;
    doc::TObj RotateIcon;
    doc::TObj SwapIcon;
    doc::TObj LowResIcon1;
    doc::TObj LowResIcon2;
    doc::TObj StatusLabel;

    QString LayoutCode;
    bool IsCover = false;
    int SheetWidth = 0;    // stored pixels
    int SheetHeight = 0;
    int SpineWidth = 0;    // stored pixels; 0: no strip

    // The first record with that ID, or none.
    doc::TObj *FindSceneObject(int id) const;
    // List index of a record, or -1.
    int indexOf(const doc::TObj *rec) const;
    // Takes the record with that ID out of the list (clearing Selected and DropTarget when they
    // pointed at it); none when no record has it.
    std::unique_ptr<doc::TObj> takeSceneObject(int id);
    // Moves the record from index KOLEJ - 1 to index newPosition - 1 and renumbers; positions out
    // of the list are clamped to it.
    void MoveObjectInList(doc::TObj *rec, int newPosition);
    void RenumberSceneObjects();

    // Whether a record may be hit and edited on the canvas: one with no size is kept in the list
    // but refused.
    static bool hasArea(const doc::TObj &rec) { return rec.SZER > 0 && rec.WYS > 0; }
};

} // namespace zv::ws
