/*
 * Turns one snapshot of album, focus, selection and visibility into an enabled flag per action,
 * and lists those flags by name. The selection is first boiled down to a few facts, then the flags
 * are filled from top to bottom, some of the later ones reading earlier ones. Nothing is kept
 * between calls, so equal inputs give equal results.
 */
#include "app/action_rules.h"

namespace zv::app {

QList<QPair<QString, bool>> ActionEnabling::byName() const
{
// The key is the member's own name turned into text, so the two cannot drift apart; a new flag
// still has to be added to this list by hand.
#define ZV_ACTION(name) {QStringLiteral(#name), name}
    return {ZV_ACTION(aNewAlbum),      ZV_ACTION(aUndo),           ZV_ACTION(aFullView),
            ZV_ACTION(aAddPhoto),      ZV_ACTION(aAddText),        ZV_ACTION(aEditBackground),
            ZV_ACTION(aEditObject),    ZV_ACTION(aDeleteObject),   ZV_ACTION(aRaiseToTop),
            ZV_ACTION(aLowerToBottom), ZV_ACTION(aSendOrder),      ZV_ACTION(aInfo),
            ZV_ACTION(aHelp),          ZV_ACTION(aPhotoEdit),      ZV_ACTION(aPhotoFrame),
            ZV_ACTION(aTextEdit),      ZV_ACTION(aCalendarEdit),   ZV_ACTION(aOpacity),
            ZV_ACTION(aShadow),        ZV_ACTION(aDeleteMaskFrameObject),
            ZV_ACTION(aDeleteShadowObject), ZV_ACTION(aDeleteObject2), ZV_ACTION(aQuitObject),
            ZV_ACTION(aCut),           ZV_ACTION(aCopy),           ZV_ACTION(aPaste),
            ZV_ACTION(aRaise),         ZV_ACTION(aRaiseToTop2),    ZV_ACTION(aLower),
            ZV_ACTION(aLowerToBottom2)};
#undef ZV_ACTION
}

ActionEnabling computeActionEnabling(const ActionInputs &in)
{
    const bool sel = in.sel;
    // A substring match, so XFOTKA with a file counts as a photo too; it is not movable, so
    // aPhotoEdit can be on while aPhotoFrame stays off.
    const bool photo = sel && in.typ.contains(QStringLiteral("FOTKA")) && !in.plik.isEmpty();
    const bool text = sel && in.typ == QStringLiteral("TEKST");
    const bool calendar = sel && in.typ == QStringLiteral("KALENDARZ") && in.tresLines > 0;
    const bool movable = sel && !in.typ.startsWith(u'X');
    const bool focus = in.focus;

    ActionEnabling e;
    e.aNewAlbum = true;
    e.aUndo = in.open && in.modified;
    e.aFullView = in.open;
    e.aAddPhoto = in.open && !in.sheetTyp1.contains(QStringLiteral("SKORA"));
    e.aAddText = e.aAddPhoto;
    e.aEditBackground = in.open;
    e.aEditObject = focus && ((photo && in.F015) || text || (calendar && in.F012));
    e.aDeleteObject = focus && sel && in.visDeleteObject;
    // With sceneCount 3, an object at kolej 3 cannot go up, one at 1 cannot go down, and one at 2
    // can do both.
    e.aRaiseToTop = focus && movable && in.kolej < in.sceneCount && in.visRaise;
    e.aLowerToBottom = focus && movable && in.kolej > 1 && in.visRaise;
    e.aSendOrder = in.open;
    e.aInfo = true;
    e.aHelp = true;
    e.aPhotoEdit = focus && photo && in.visPhotoEdit;
    e.aPhotoFrame = focus && photo && movable && in.visPhotoFrame;
    e.aTextEdit = focus && text;
    e.aCalendarEdit = focus && calendar && in.visCalendarEdit;
    // A photo window without a file has no opacity.
    e.aOpacity = focus && movable && (!in.typ.contains(QStringLiteral("FOTKA")) || photo);
    // Only an explicit NoShadow turns this off; an object without the parameter keeps the action.
    e.aShadow = focus && movable && !(in.hasCien && in.cien == QStringLiteral("NoShadow"));
    e.aDeleteMaskFrameObject = focus && movable && in.F006;
    e.aDeleteShadowObject = e.aDeleteMaskFrameObject;
    e.aDeleteObject2 = focus && movable && in.visDeleteObject2;
    e.aQuitObject = focus;
    e.aCut = focus && movable && in.visCut;
    e.aCopy = focus && movable && in.visCopy;
    e.aPaste = focus && in.clipboardHasObject && in.visPaste;
    // This and the next three flags read aRaiseToTop and aLowerToBottom, so they must stay below
    // them; any earlier they would see the default false.
    e.aRaise = e.aRaiseToTop && in.visRaise;
    e.aRaiseToTop2 = e.aRaise;
    e.aLower = e.aLowerToBottom && in.visRaise;
    e.aLowerToBottom2 = e.aLower;
    return e;
}

} // namespace zv::app
