// Which drags the canvas takes and onto what, and what a drop of each kind does.

#include "document/obj.h"
#include "workspace/canvas/canvas_drop.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zv;
using namespace zv::ws;

namespace {

// The Cien key is written only when a value is given, so an object without the key differs from
// one that holds NoShadow, and the shadow cases rely on that difference.
doc::TObj object(int id, const char *typ, const char *cien = "")
{
    doc::TObj o;
    o.ID = id;
    o.TYP = QString::fromLatin1(typ);
    if (*cien)
        o.PARAMS.setValue("Cien", QString::fromLatin1(cien));
    return o;
}

// The objects under the mouse, bottom to top; the hit test takes the top-most that matches.
DropHitTest under(std::vector<doc::TObj> &stack)
{
    // The stack is captured by reference and the result points into it, so the vector must outlive
    // the function and must not be resized while a target is in use.
    return [&stack](const QString &kind, bool contains) -> doc::TObj * {
        // Walking backwards starts at the top-most object. An empty kind matches whatever lies on
        // top, and with contains set "FOTKA" also finds "XFOTKA".
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if (kind.isEmpty() || (contains ? it->TYP.contains(kind) : it->TYP == kind))
                return &*it;
        }
        return nullptr;
    };
}

} // namespace

TEST(CanvasDrop, KindsAreTakenOverTheirTargetsOnly)
{
    struct Case {
        const char *name;
        const char *kind;
        const char *file;
        std::vector<doc::TObj> stack;
        bool photoOnEmpty;
        bool accept;
        int target;   // ID of the target, 0 for none
    };
    // Acceptance and target are separate answers: a calendar over a photo is taken without a
    // target, while one over a calendar targets it. In the case of a text lying over a photo the
    // text is passed over and the photo with ID 1 is found.
    const std::vector<Case> cases = {
        {"photo on the free page", "FOTKA", "a.jpg", {}, true, true, 0},
        {"photo on the free page without F001", "FOTKA", "a.jpg", {}, false, false, 0},
        {"photo over a photo window without F001", "FOTKA", "a.jpg", {object(1, "XFOTKA")}, false, true, 1},
        {"photo over a text over a photo", "FOTKA", "a.jpg", {object(1, "FOTKA"), object(2, "TEKST")}, true, true, 1},
        {"theme anywhere", "MOTYW", "t.jpg", {object(1, "FOTKA")}, true, false, 0},
        {"frame over a photo", "RAMKA", "f.frame", {object(1, "FOTKA")}, true, true, 1},
        {"frame over a photo window", "RAMKA", "f.frame", {object(1, "XFOTKA")}, true, false, 0},
        {"mask over a clipart", "MASKA", "m.png", {object(1, "KLIPART")}, true, false, 0},
        {"effect overlay over a text", "EFEKT", "e.png", {object(1, "TEKST")}, true, false, 0},
        {"shadow over a text", "EFEKT", "s.shadow", {object(1, "TEKST")}, true, true, 1},
        {"shadow over a photo window", "EFEKT", "s.shadow", {object(1, "XFOTKA")}, true, false, 0},
        {"shadow over an object that keeps none", "EFEKT", "s.shadow", {object(1, "FOTKA", "NoShadow")}, true, false, 0},
        {"shadow named in capitals is an overlay", "EFEKT", "s.SHADOW", {object(1, "TEKST")}, true, false, 0},
        {"clipart over a photo", "KLIPART", "c.png", {object(1, "FOTKA")}, true, true, 0},
        {"layout", "UKLAD", "l.layout", {}, true, true, 0},
        {"calendar over a calendar", "KALENDARZ", "k.calendar", {object(4, "KALENDARZ")}, true, true, 4},
        {"calendar over a photo", "KALENDARZ", "k.calendar", {object(1, "FOTKA")}, true, true, 0},
        {"unknown kind", "PLIKG", "a.jpg", {}, true, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases are const but the hit test hands out mutable pointers, so each case works on
        // its own copy.
        std::vector<doc::TObj> stack = c.stack;
        // The final 0 names no dragged photo; the swap test below passes a real ID there.
        const DragOverAnswer a = DecideDragOver(c.kind, c.file, under(stack), c.photoOnEmpty, 0);
        EXPECT_EQ(a.Accept, c.accept);
        EXPECT_EQ(a.Target ? a.Target->ID : 0, c.target);
    }
}

TEST(CanvasDrop, ASwapDragIsRefusedOverItsOwnPhoto)
{
    // The object has the same ID, 7, as the photo being dragged, so the drop would swap a photo
    // with itself.
    std::vector<doc::TObj> own = {object(7, "FOTKA")};
    DragOverAnswer a = DecideDragOver("ZAMIANAFOTKI", "a.jpg", under(own), true, 7);
    EXPECT_FALSE(a.Accept);
    EXPECT_EQ(a.Target, nullptr);
    std::vector<doc::TObj> window = {object(8, "XFOTKA")};
    a = DecideDragOver("ZAMIANAFOTKI", "a.jpg", under(window), true, 7);
    EXPECT_TRUE(a.Accept);
    // A swap also reports its partner by ID, and an empty photo window counts as a partner.
    EXPECT_EQ(a.SwapTargetId, 8);
    std::vector<doc::TObj> none;
    EXPECT_FALSE(DecideDragOver("ZAMIANAFOTKI", "a.jpg", under(none), true, 7).Accept);
}

TEST(CanvasDrop, EachKindRunsItsOperation)
{
    // The target flag changes the result for photos, calendars and effects: a photo replaces or is
    // added, and an effect without a target does nothing. A clipart is added even when a target is
    // given.
    struct Case {
        const char *kind;
        bool target;
        DropAction action;
    } cases[] = {
        {"FOTKA", true, DropAction::ReplacePhoto},   {"FOTKA", false, DropAction::AddPhoto},
        {"KLIPART", true, DropAction::AddClipart},   {"RAMKA", true, DropAction::ApplyLibraryItem},
        {"MASKA", true, DropAction::ApplyLibraryItem}, {"EFEKT", true, DropAction::ApplyLibraryItem},
        {"EFEKT", false, DropAction::None},          {"KALENDARZ", true, DropAction::ReplaceCalendar},
        {"KALENDARZ", false, DropAction::AddCalendar}, {"UKLAD", false, DropAction::ApplyLayout},
        {"ZAMIANAFOTKI", true, DropAction::SwapPhotos}, {"MOTYW", false, DropAction::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.target ? " onto a target" : ""));
        EXPECT_EQ(DropActionFor(c.kind, c.target), c.action);
    }
    EXPECT_TRUE(MaterialSheet("SKORA2"));
    EXPECT_FALSE(MaterialSheet("KOLOR"));
}
