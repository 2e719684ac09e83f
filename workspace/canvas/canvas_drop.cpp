/*
 * Answers drags over the canvas and carries out the drops. FormDragOver runs on each move: it asks
 * DecideDragOver for a target and keeps it in Scene.DropTarget, where the drawing can find it.
 * FormDragDrop takes that stored target instead of testing again, so a drag-over must come before
 * the drop. EndDrag clears what is left, and must follow the drop because it also resets
 * SwapTargetId.
 */
#include "workspace/canvas/canvas_drop.h"

#include "document/obj.h"
#include "render/arkusz.h"
#include "workspace/canvas/canvas_editor.h"

#include <QFileInfo>

namespace zv::ws {

// A kind that no branch knows keeps the default answer and is refused. Photos and swaps search
// with contains set, so they also find photo windows, while frames, masks and effects need a real
// FOTKA.
DragOverAnswer DecideDragOver(const QString &kind, const QString &file, const DropHitTest &hit,
                              bool photoDropOnEmpty, int swapSourceId)
{
    DragOverAnswer a;
    if (kind == u"FOTKA") {
        a.Target = hit(QStringLiteral("FOTKA"), true);
        a.Accept = a.Target || photoDropOnEmpty;
    } else if (kind == u"RAMKA" || kind == u"MASKA") {
        a.Target = hit(QStringLiteral("FOTKA"), false);
        a.Accept = a.Target != nullptr;
    } else if (kind == u"EFEKT") {
        // The extension is compared exactly: a shadow file decorates any object that may have a shadow.
        if (QFileInfo(file).suffix() == u"shadow") {
            // Only the top-most object is considered: when it may not have a shadow the drag is
            // refused, and no object beneath it is tried.
            a.Target = hit(QString(), false);
            if (a.Target && (a.Target->PARAMS.value(QStringLiteral("Cien")) == u"NoShadow"
                             || a.Target->TYP.startsWith(u'X')))
                a.Target = nullptr;
        } else {
            a.Target = hit(QStringLiteral("FOTKA"), false);
        }
        a.Accept = a.Target != nullptr;
    } else if (kind == u"UKLAD" || kind == u"KLIPART") {
        a.Accept = true;
    } else if (kind == u"KALENDARZ") {
        a.Target = hit(QStringLiteral("KALENDARZ"), false);
        a.Accept = true;
    } else if (kind == u"ZAMIANAFOTKI") {
        doc::TObj *under = hit(QStringLiteral("FOTKA"), true);
        // The id is reported even when the photo is the source itself; only Target, and with it
        // Accept, refuses that case.
        a.SwapTargetId = under ? under->ID : 0;
        a.Target = under && under->ID != swapSourceId ? under : nullptr;
        a.Accept = a.Target != nullptr;
    }
    return a;
}

bool MaterialSheet(const QString &typ1)
{
    return typ1.contains(u"SKORA");
}

DropAction DropActionFor(const QString &kind, bool hasTarget)
{
    if (kind == u"FOTKA")
        return hasTarget ? DropAction::ReplacePhoto : DropAction::AddPhoto;
    if (kind == u"KLIPART")
        return DropAction::AddClipart;
    if (kind == u"MASKA" || kind == u"RAMKA" || kind == u"EFEKT")
        return hasTarget ? DropAction::ApplyLibraryItem : DropAction::None;
    if (kind == u"KALENDARZ")
        return hasTarget ? DropAction::ReplaceCalendar : DropAction::AddCalendar;
    if (kind == u"UKLAD")
        return DropAction::ApplyLayout;
    if (kind == u"ZAMIANAFOTKI")
        return DropAction::SwapPhotos;
    return DropAction::None;
}

bool CanvasEditor::FormDragOver(const QString &kind, const QString &file, int x, int y)
{
    PressOnPage = View.PointOnPage(x, y, Scene.LayoutCode);
    const render::TArkusz *g = geometry();
    if (!PressOnPage || !g)
        return false;
    const DropHitTest hit = [&](const QString &filter, bool contains) {
        return HitTestObjects(Scene, View, x, y, filter, contains);
    };
    const DragOverAnswer answer = DecideDragOver(kind, file, hit, PhotoDropOnEmpty, SwapSourceId);
    if (kind == u"ZAMIANAFOTKI")
        SwapTargetId = answer.SwapTargetId;
    bool accept = answer.Accept;
    // Drags report many moves over one object, so a frame is drawn only when the target changes.
    if (answer.Target != Scene.DropTarget) {
        Scene.DropTarget = answer.Target;
        m_surface.drawFrame();
    }
    // This overrides the earlier answer: a clipart or layout, accepted anywhere else, has no
    // target and is therefore refused here.
    if (MaterialSheet(g->Typ1))
        accept = Scene.DropTarget != nullptr;
    return accept;
}

void CanvasEditor::FormDragDrop(const QString &kind, const QString &file, int x, int y)
{
    doc::TObj *target = Scene.DropTarget;
    // Cleared before the action runs, so that frames drawn during it show no drop target; the
    // local pointer carries it on.
    Scene.DropTarget = nullptr;
    const QPoint p = View.CanvasToPage(x, y);
    switch (DropActionFor(kind, target != nullptr)) {
    case DropAction::ReplacePhoto:
    case DropAction::AddPhoto:
        DropPhoto(target, kind, file, p.x(), p.y());
        break;
    case DropAction::AddClipart:
        m_host.addImageObject(p, kind, file);
        break;
    case DropAction::ApplyLibraryItem:
        m_host.applyLibraryItem(*target, kind, file);
        break;
    case DropAction::ReplaceCalendar:
    case DropAction::AddCalendar:
        DropCalendar(target, kind, file, p.x(), p.y());
        break;
    case DropAction::ApplyLayout:
        m_host.applyLayoutFile(file);
        break;
    case DropAction::SwapPhotos:
        m_host.swapPhotos(SwapSourceId, SwapTargetId);
        break;
    case DropAction::None:
        break;
    }
    m_host.updateActions();
}

void CanvasEditor::EndDrag()
{
    SwapDragRunning = false;
    SwapTargetId = 0;
    if (Scene.DropTarget) {
        Scene.DropTarget = nullptr;
        m_surface.drawFrame();
    }
}

} // namespace zv::ws
