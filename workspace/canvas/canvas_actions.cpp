/*
 * Decides from the selection, the sheet geometry and a few flags what the canvas offers, and
 * leaves widgets and changes to the caller. A right release goes through menuForRelease to a
 * CanvasMenu, which menuEntries turns into a tree of action names; pagePopupState or
 * objectPopupState then says which of those names are enabled. The same action names lead back
 * through applyCommandOf to the command that runs. No state is kept between calls, so the
 * functions agree only through these strings: a renamed action must change in each of them.
 */
#include "workspace/canvas/canvas_actions.h"

#include "document/obj.h"
#include "render/arkusz.h"

#include <QFileInfo>

namespace zv::ws {

namespace {

using K = MenuEntry::Kind;

MenuEntry act(const char *name, bool isDefault = false)
{
    return {K::Action, QString::fromLatin1(name), isDefault, {}};
}
MenuEntry sep()
{
    return {K::Separator, {}, false, {}};
}
MenuEntry sub(const QString &name, std::vector<MenuEntry> items)
{
    return {K::Submenu, name, false, std::move(items)};
}

// A stands for the selection's own kind and B for every kind; the digit is 1 for the current sheet
// and 2 for the whole album, as applyCommandOf reads them.
std::vector<MenuEntry> shadowActions()
{
    return {act("aUseShadowA1"), act("aUseShadowA2"), act("aUseShadowB1"), act("aUseShadowB2")};
}
std::vector<MenuEntry> rotateFlip()
{
    return {act("aRotateLeft"), act("aRotateRight"), act("aFlipHoriz"), act("aFlipVert")};
}
std::vector<MenuEntry> zOrder()
{
    return {act("aRaiseToTop2"), act("aLowerToBottom2"), act("aRaise"), act("aLower")};
}
void append(std::vector<MenuEntry> &to, const std::vector<MenuEntry> &items)
{
    to.insert(to.end(), items.begin(), items.end());
}

} // namespace

// Only the photo test uses contains, so a photo window whose TYP merely includes FOTKA gets the
// photo menu too. The other kinds must match exactly, and a selected object of another kind gives
// no menu even when the release was on the page.
CanvasMenu menuForRelease(const doc::TObj *selected, bool onPage)
{
    if (!selected)
        return onPage ? CanvasMenu::Strona : CanvasMenu::None;
    const QString &t = selected->TYP;
    if (t.contains(QLatin1String("FOTKA")))
        return CanvasMenu::Fotka;
    if (t == QLatin1String("KLIPART"))
        return CanvasMenu::Klipart;
    if (t == QLatin1String("TEKST"))
        return CanvasMenu::Tekst;
    if (t == QLatin1String("KALENDARZ"))
        return CanvasMenu::Kalendarz;
    return CanvasMenu::None;
}

QString menuObjectName(CanvasMenu menu)
{
    switch (menu) {
    case CanvasMenu::Strona: return QStringLiteral("popmenuStrona");
    case CanvasMenu::Fotka: return QStringLiteral("popmenuFotka");
    case CanvasMenu::Klipart: return QStringLiteral("popmenuKlipart");
    case CanvasMenu::Tekst: return QStringLiteral("popmenuTekst");
    case CanvasMenu::Kalendarz: return QStringLiteral("popmenuKalendarz");
    case CanvasMenu::None: break;
    }
    return {};
}

QString applySubmenuName(CanvasMenu menu)
{
    switch (menu) {
    case CanvasMenu::Strona: return QStringLiteral("pmUse0");
    case CanvasMenu::Fotka: return QStringLiteral("pmUse1");
    case CanvasMenu::Klipart: return QStringLiteral("pmUse2");
    case CanvasMenu::Tekst: return QStringLiteral("pmUse3");
    case CanvasMenu::Kalendarz: return QStringLiteral("pmUse4");
    case CanvasMenu::None: break;
    }
    return {};
}

// Only the clipart menu, among the object menus, has no default entry, in step with
// dblClickTarget, which opens nothing for a clipart. Text and calendar menus leave out rotate and
// flip because canRotateFlip refuses those kinds.
std::vector<MenuEntry> menuEntries(CanvasMenu menu)
{
    const QString use = applySubmenuName(menu);
    std::vector<MenuEntry> m;
    switch (menu) {
    case CanvasMenu::Strona:
        m = {act("aBackgroundEdit", true), sub(use, {act("aUseBackground1"), act("aUseBackground2")}), sep(),
             act("aPaste")};
        break;
    case CanvasMenu::Fotka: {
        std::vector<MenuEntry> apply = {act("aUseFrame1"), act("aUseFrame2"), sep(), act("aUseMask1"),
                                        act("aUseMask2"), sep()};
        append(apply, shadowActions());
        m = {act("aPhotoEdit", true), act("aPhotoFrame"), act("aOpacity"), act("aShadow"),
             act("aDeleteMaskFrameObject"), act("aDeleteObject2"), sub(use, apply), sep(), act("aCut"), act("aCopy"),
             sep()};
        append(m, rotateFlip());
        m.push_back(sep());
        append(m, zOrder());
        break;
    }
    case CanvasMenu::Klipart:
        m = {act("aOpacity"), act("aShadow"), act("aDeleteShadowObject"), act("aDeleteObject2"),
             sub(use, shadowActions()), sep(), act("aCut"), act("aCopy"), sep()};
        append(m, rotateFlip());
        m.push_back(sep());
        append(m, zOrder());
        break;
    case CanvasMenu::Tekst:
        m = {act("aTextEdit", true), act("aOpacity"), act("aShadow"), act("aDeleteShadowObject"),
             act("aDeleteObject2"), sub(use, shadowActions()), sep(), act("aCut"), act("aCopy"), sep()};
        append(m, zOrder());
        break;
    case CanvasMenu::Kalendarz: {
        std::vector<MenuEntry> apply = {act("aUseCalendar1"), act("aUseCalendar2"), sep()};
        append(apply, shadowActions());
        m = {act("aCalendarEdit", true), act("aCalendarDate"), act("aOpacity"), act("aShadow"),
             act("aDeleteShadowObject"), act("aDeleteObject2"), sub(use, apply), sep(), act("aCut"), act("aCopy"),
             sep()};
        append(m, zOrder());
        break;
    }
    case CanvasMenu::None: break;
    }
    return m;
}

// Built on the first call and shared afterwards, so the returned reference stays valid for the
// life of the program.
const QStringList &canvasActionNames()
{
    static const QStringList names = {
        QStringLiteral("aPageFirst"),    QStringLiteral("aPageLast"),     QStringLiteral("aPagePrevious"),
        QStringLiteral("aPageNext"),     QStringLiteral("aZoomIn"),       QStringLiteral("aZoomOut"),
        QStringLiteral("aZoomFit"),      QStringLiteral("aBackgroundEdit"), QStringLiteral("aRotateLeft"),
        QStringLiteral("aRotateRight"),  QStringLiteral("aFlipHoriz"),    QStringLiteral("aFlipVert"),
        QStringLiteral("aUseBackground1"), QStringLiteral("aUseBackground2"), QStringLiteral("aUseFrame1"),
        QStringLiteral("aUseFrame2"),    QStringLiteral("aUseMask1"),     QStringLiteral("aUseMask2"),
        QStringLiteral("aUseCalendar1"), QStringLiteral("aUseCalendar2"), QStringLiteral("aUseShadowA1"),
        QStringLiteral("aUseShadowA2"),  QStringLiteral("aUseShadowB1"),  QStringLiteral("aUseShadowB2"),
        QStringLiteral("aCalendarDate"),
    };
    return names;
}

// A null selection gives false. The exact TYP comparison leaves out photo windows, and a FOTKA
// without a PLIK has no picture to turn.
bool canRotateFlip(const doc::TObj *s)
{
    return s && ((s->TYP == QLatin1String("FOTKA") && !s->PLIK.isEmpty()) || s->TYP == QLatin1String("KLIPART"));
}

QMap<QString, bool> canvasActionEnabling(const CanvasActionInputs &in)
{
    QMap<QString, bool> on;
    // Record 1 of 5 enables only the forward pair, record 5 of 5 only the backward pair, and 0 of
    // 0 neither.
    const bool back = in.recNo > 1;
    const bool forward = in.recNo < in.recCount;
    on[QStringLiteral("aPageFirst")] = back;
    on[QStringLiteral("aPagePrevious")] = back;
    on[QStringLiteral("aPageLast")] = forward;
    on[QStringLiteral("aPageNext")] = forward;
    on[QStringLiteral("aZoomIn")] = in.zoom < in.zoomLimit;
    // Zoom 0 is the fitted view, so there is nothing left to zoom out of or to fit.
    on[QStringLiteral("aZoomOut")] = in.zoom != 0;
    on[QStringLiteral("aZoomFit")] = in.zoom != 0;
    const bool turn = canRotateFlip(in.selected);
    for (const char *n : {"aRotateLeft", "aRotateRight", "aFlipHoriz", "aFlipVert"})
        on[QString::fromLatin1(n)] = turn;
    return on;
}

PagePopupState pagePopupState(const render::TArkusz &g, double pageWidth, double lastCanvasX, int sheetKolej)
{
    PagePopupState s;
    // A CC layout has one background for the whole sheet, described by Typ1, so its half is 1
    // wherever the press was. Otherwise, on a page 300 wide, a press at 149 gives half 1 and one
    // at 150 gives half 2.
    s.half = (g.SZYK == QLatin1String("CC") || pageWidth * 0.5 > lastCanvasX) ? 1 : 2;
    const QString &kind = s.half == 1 ? g.Typ1 : g.Typ2;
    const bool usable = kind == QLatin1String("KOLOR") || kind == QLatin1String("FOTKA");
    // Copying to the other half needs an LR sheet, where both halves carry a background of their
    // own.
    s.useBackground1 = g.SZYK == QLatin1String("LR") && usable;
    // A sheetKolej of 0 is the cover, whose background is not offered to the other sheets.
    s.useBackground2 = sheetKolej != 0 && usable;
    return s;
}

ObjectPopupState objectPopupState(CanvasMenu menu, const doc::TObj &sel)
{
    ObjectPopupState s;
    if (menu == CanvasMenu::Fotka) {
        const bool frame = !sel.PARAMS.value(QStringLiteral("Ramka")).isEmpty();
        const QString mask = sel.PARAMS.value(QStringLiteral("Maska"));
        // The mask is judged by its name alone: the file is not opened, and an empty value counts
        // as no mask.
        const bool pngMask = !mask.isEmpty() && QFileInfo(mask).suffix() == QLatin1String("png");
        s.enabled[QStringLiteral("aUseFrame1")] = frame;
        s.enabled[QStringLiteral("aUseFrame2")] = frame;
        s.enabled[QStringLiteral("aUseMask1")] = pngMask;
        s.enabled[QStringLiteral("aUseMask2")] = pngMask;
        // A photo window also opens this menu, but its apply submenu stays disabled because its
        // TYP is not exactly FOTKA.
        s.applySubmenuEnabled = sel.TYP == QLatin1String("FOTKA");
    }
    const QString &t = sel.TYP;
    if (t == QLatin1String("FOTKA"))
        s.shadowCaptionTexts = std::pair{6001, 6002};
    else if (t == QLatin1String("TEKST"))
        s.shadowCaptionTexts = std::pair{6003, 6004};
    else if (t == QLatin1String("KLIPART"))
        s.shadowCaptionTexts = std::pair{6005, 6006};
    else if (t == QLatin1String("KALENDARZ"))
        s.shadowCaptionTexts = std::pair{6007, 6008};
    const QString cien = sel.PARAMS.value(QStringLiteral("Cien"));
    // Two values mean that there is no shadow to copy: an empty Cien and the word NoShadow.
    const bool shadow = !cien.isEmpty() && cien != QLatin1String("NoShadow");
    for (const char *n : {"aUseShadowA1", "aUseShadowA2", "aUseShadowB1", "aUseShadowB2"})
        s.enabled[QString::fromLatin1(n)] = shadow;
    return s;
}

// Without a selection only the background can open. With one, editObjectEnabled is checked before
// the kind, so it blocks all three object editors at once.
DblClickTarget dblClickTarget(const DblClickInputs &in)
{
    if (!in.selected)
        return in.pressOnPage && in.backgroundEditVisible ? DblClickTarget::BackgroundEditor : DblClickTarget::None;
    if (!in.editObjectEnabled)
        return DblClickTarget::None;
    const QString &t = in.selected->TYP;
    if (t.contains(QLatin1String("FOTKA")))
        return in.photoDblClickEdit ? DblClickTarget::PhotoEditor : DblClickTarget::None;
    if (t == QLatin1String("TEKST"))
        return DblClickTarget::TextEditor;
    if (t == QLatin1String("KALENDARZ") && in.calendarDblClickEdit)
        return DblClickTarget::CalendarEditor;
    return DblClickTarget::None;
}

std::optional<ApplyCommand> applyCommandOf(const QString &action, const doc::TObj *selected)
{
    // Gives false for the current sheet, true for the whole album and nullopt when the name does
    // not match. The tests below ask whether the optional holds a value, not whether that value is
    // true: aUseFrame1 yields an optional holding false and still enters its branch.
    const auto scope = [&](const char *base) -> std::optional<bool> {
        const QString b = QString::fromLatin1(base);
        if (action == b + u'1')
            return false;
        if (action == b + u'2')
            return true;
        return std::nullopt;
    };
    if (auto album = scope("aUseFrame"))
        return ApplyCommand{QStringLiteral("RAMKA"), QStringLiteral("FOTKA"), *album};
    if (auto album = scope("aUseMask"))
        return ApplyCommand{QStringLiteral("MASKA"), QStringLiteral("FOTKA"), *album};
    if (auto album = scope("aUseCalendar"))
        return ApplyCommand{QStringLiteral("KALENDARZ"), QStringLiteral("KALENDARZ"), *album};
    if (auto album = scope("aUseShadowA")) {
        // This command copies the TYP of the selection. An empty objectKind would mean every kind,
        // so without a selection there is no command at all.
        if (!selected)
            return std::nullopt;
        return ApplyCommand{QStringLiteral("CIEN"), selected->TYP, *album};
    }
    if (auto album = scope("aUseShadowB"))
        return ApplyCommand{QStringLiteral("CIEN"), QString(), *album};
    return std::nullopt;
}

} // namespace zv::ws
