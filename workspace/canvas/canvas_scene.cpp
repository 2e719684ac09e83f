/*
 * Spreads the objects of a sheet over the drawing depths and keeps the ordered list of their
 * records. The list owns the records, while Selected and DropTarget are bare pointers into it, so
 * taking a record out also clears those that point at it. A move renumbers KOLEJ over the whole
 * list, which lets the next move find its record without a search.
 */
#include "workspace/canvas/canvas_scene.h"

#include <algorithm>

namespace zv::ws {

namespace {
// Objects take the depths 1 .. kObjectSlots; the hidden half lies just above them.
constexpr int kObjectSlots = 74;
} // namespace

float ObjectDepth(int position, int count)
{
    if (count <= kObjectSlots)
        return float(position + 1);
    // With 147 objects the step is 73 / 146 = 0.5, so the last one (position 146) gets 1 + 73 =
    // 74, still below HiddenHalf at 75.
    return 1.0f + float(position) * float(kObjectSlots - 1) / float(count - 1);
}

float ShadowDepthOffset(int count)
{
    if (count <= kObjectSlots)
        return 0.2f;
    // Shrinks with the spacing of the objects: 147 objects lie 0.5 apart and their shadows 0.1
    // below them, so a shadow stays above the next lower object.
    return 0.2f * float(kObjectSlots - 1) / float(count - 1);
}

CanvasScene::CanvasScene()
{
    LeftHalf.ListId = 998;
    RightHalf.ListId = 999;
    SpineStrip.ListId = 200;
    HandleIcon.ListId = 400;
    RotateIcon.ListId = 409;
    SwapIcon.ListId = 411;
    LowResIcon1.ListId = 421;
    LowResIcon2.ListId = 422;
}

doc::TObj *CanvasScene::FindSceneObject(int id) const
{
    for (const auto &rec : SceneObjects)
        if (rec->ID == id)
            return rec.get();
    return nullptr;
}

int CanvasScene::indexOf(const doc::TObj *rec) const
{
    for (size_t i = 0; i < SceneObjects.size(); ++i)
        if (SceneObjects[i].get() == rec)
            return int(i);
    return -1;
}

std::unique_ptr<doc::TObj> CanvasScene::takeSceneObject(int id)
{
    const auto it = std::find_if(SceneObjects.begin(), SceneObjects.end(),
                                 [id](const auto &rec) { return rec->ID == id; });
    if (it == SceneObjects.end())
        return nullptr;
    std::unique_ptr<doc::TObj> rec = std::move(*it);
    SceneObjects.erase(it);
    if (Selected == rec.get())
        Selected = nullptr;
    if (DropTarget == rec.get())
        DropTarget = nullptr;
    return rec;
}

void CanvasScene::MoveObjectInList(doc::TObj *rec, int newPosition)
{
    if (SceneObjects.empty())
        return;
    const int count = int(SceneObjects.size());
    // KOLEJ is the list position + 1 while the list is numbered; fall back to the record's place.
    int from = rec->KOLEJ - 1;
    if (from < 0 || from >= count || SceneObjects[size_t(from)].get() != rec)
        from = indexOf(rec);
    if (from < 0)
        return;
    // The limit uses the count before the removal: of 5 records, newPosition 9 gives 4, which is
    // the end of the list once one record is out.
    const int to = std::clamp(newPosition - 1, 0, count - 1);
    std::unique_ptr<doc::TObj> moved = std::move(SceneObjects[size_t(from)]);
    SceneObjects.erase(SceneObjects.begin() + from);
    SceneObjects.insert(SceneObjects.begin() + to, std::move(moved));
    RenumberSceneObjects();
}

void CanvasScene::RenumberSceneObjects()
{
    for (size_t i = 0; i < SceneObjects.size(); ++i)
        SceneObjects[i]->KOLEJ = int(i) + 1;
}

} // namespace zv::ws
