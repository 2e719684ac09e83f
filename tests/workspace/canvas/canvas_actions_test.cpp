// The canvas window's rules: which menu a right release opens, what each menu holds and enables,
// the page, zoom, rotate and flip enabling, the double click, the apply commands and the guard.
#include "workspace/canvas/canvas_actions.h"

#include "document/obj.h"
#include "render/arkusz.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::ws;

namespace {

// Builds a selection without an album. The params text uses the stored form, Key=value pairs
// parted by CR LF.
doc::TObj obj(const QString &typ, const QString &plik = {}, const QString &params = {})
{
    doc::TObj o;
    o.ID = 1;
    o.TYP = typ;
    o.PLIK = plik;
    o.PARAMS.setText(params);
    return o;
}

// Flattens a menu into words so that a whole menu can be compared as one string. A star marks the
// default item, a dash a separator, and a submenu lists its own items in brackets through a
// recursive call.
QStringList names(const std::vector<MenuEntry> &entries)
{
    QStringList out;
    for (const MenuEntry &e : entries) {
        if (e.kind == MenuEntry::Kind::Separator)
            out << QStringLiteral("-");
        else if (e.kind == MenuEntry::Kind::Submenu)
            out << e.name + u'[' + names(e.items).join(u',') + u']';
        else
            out << (e.isDefault ? u'*' + e.name : e.name);
    }
    return out;
}

} // namespace

TEST(CanvasActions, TheReleaseOpensTheMenuOfTheSelectionsKind)
{
    // The type must match exactly: "tekst" and "KLIPARTX" open nothing, while XFOTKA shares the
    // photo menu. The TEKST row is off the page and still gets its menu, because a selected object
    // decides by its type.
    const struct {
        const char *typ;
        bool onPage;
        CanvasMenu menu;
    } rows[] = {
        {"FOTKA", true, CanvasMenu::Fotka},     {"XFOTKA", true, CanvasMenu::Fotka},
        {"KLIPART", true, CanvasMenu::Klipart}, {"TEKST", false, CanvasMenu::Tekst},
        {"KALENDARZ", true, CanvasMenu::Kalendarz}, {"tekst", true, CanvasMenu::None},
        {"KLIPARTX", true, CanvasMenu::None},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.typ);
        const doc::TObj o = obj(QString::fromLatin1(r.typ));
        EXPECT_EQ(menuForRelease(&o, r.onPage), r.menu);
    }
    // Without a selection the place decides: the page menu opens on the page, and nothing opens
    // beside it.
    EXPECT_EQ(menuForRelease(nullptr, true), CanvasMenu::Strona);
    EXPECT_EQ(menuForRelease(nullptr, false), CanvasMenu::None);
}

TEST(CanvasActions, MenusHoldTheirItemsInOrder)
{
    // The order is part of the check, and so are the separators. A new, moved or renamed item has
    // to be changed here as well.
    EXPECT_EQ(names(menuEntries(CanvasMenu::Strona)).join(u' '),
              "*aBackgroundEdit pmUse0[aUseBackground1,aUseBackground2] - aPaste");
    EXPECT_EQ(names(menuEntries(CanvasMenu::Fotka)).join(u' '),
              "*aPhotoEdit aPhotoFrame aOpacity aShadow aDeleteMaskFrameObject aDeleteObject2 "
              "pmUse1[aUseFrame1,aUseFrame2,-,aUseMask1,aUseMask2,-,aUseShadowA1,aUseShadowA2,aUseShadowB1,"
              "aUseShadowB2] - aCut aCopy - aRotateLeft aRotateRight aFlipHoriz aFlipVert - aRaiseToTop2 "
              "aLowerToBottom2 aRaise aLower");
    EXPECT_EQ(names(menuEntries(CanvasMenu::Klipart)).join(u' '),
              "aOpacity aShadow aDeleteShadowObject aDeleteObject2 "
              "pmUse2[aUseShadowA1,aUseShadowA2,aUseShadowB1,aUseShadowB2] - aCut aCopy - aRotateLeft "
              "aRotateRight aFlipHoriz aFlipVert - aRaiseToTop2 aLowerToBottom2 aRaise aLower");
    EXPECT_EQ(names(menuEntries(CanvasMenu::Tekst)).join(u' '),
              "*aTextEdit aOpacity aShadow aDeleteShadowObject aDeleteObject2 "
              "pmUse3[aUseShadowA1,aUseShadowA2,aUseShadowB1,aUseShadowB2] - aCut aCopy - aRaiseToTop2 "
              "aLowerToBottom2 aRaise aLower");
    EXPECT_EQ(names(menuEntries(CanvasMenu::Kalendarz)).join(u' '),
              "*aCalendarEdit aCalendarDate aOpacity aShadow aDeleteShadowObject aDeleteObject2 "
              "pmUse4[aUseCalendar1,aUseCalendar2,-,aUseShadowA1,aUseShadowA2,aUseShadowB1,aUseShadowB2] - aCut "
              "aCopy - aRaiseToTop2 aLowerToBottom2 aRaise aLower");
    EXPECT_TRUE(menuEntries(CanvasMenu::None).empty());
}

TEST(CanvasActions, PageAndZoomEnabling)
{
    // Record numbers start at 1, and a zoom of 0 is the fitted view, from which there is nothing
    // to zoom out. The last row covers an empty record set, where both numbers are 0.
    const struct {
        int recNo, recCount, zoom;
        bool first, last, in, out;
    } rows[] = {
        {1, 1, 0, false, false, true, false},  // one sheet: no paging
        {1, 3, 0, false, true, true, false},   // first sheet
        {3, 3, 50, true, false, true, true},   // last sheet, zoomed
        {2, 3, 3000, true, true, false, true}, // at the zoom limit
        {0, 0, 0, false, false, true, false},  // no album
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.recNo << "/" << r.recCount << " zoom " << r.zoom);
        // The fourth value is the zoom limit, so the row with zoom 3000 loses aZoomIn. The null
        // selection keeps object actions out of this check.
        const auto on = canvasActionEnabling({r.recNo, r.recCount, r.zoom, 3000, nullptr});
        // First and previous share one condition, as do last and next, and zooming out and
        // fitting. On sheet 1 of 3 the first pair is off and the second on.
        EXPECT_EQ(on["aPageFirst"], r.first);
        EXPECT_EQ(on["aPagePrevious"], r.first);
        EXPECT_EQ(on["aPageLast"], r.last);
        EXPECT_EQ(on["aPageNext"], r.last);
        EXPECT_EQ(on["aZoomIn"], r.in);
        EXPECT_EQ(on["aZoomOut"], r.out);
        EXPECT_EQ(on["aZoomFit"], r.out);
    }
}

TEST(CanvasActions, OnlyPhotosWithAFileAndClipartsTurn)
{
    // A photo needs a file before it can turn, a clipart does not. A calendar stays fixed even
    // with a file, so the type counts as well as PLIK.
    const struct {
        const char *typ;
        const char *plik;
        bool turn;
    } rows[] = {
        {"FOTKA", "/p/a.jpg", true}, {"FOTKA", "", false},   {"XFOTKA", "/p/a.jpg", false},
        {"KLIPART", "", true},       {"TEKST", "", false},   {"KALENDARZ", "x.calendar", false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.typ);
        const doc::TObj o = obj(QString::fromLatin1(r.typ), QString::fromLatin1(r.plik));
        // One sheet at zoom 0 is a neutral setting, so the differences between the rows come from
        // the object.
        const auto on = canvasActionEnabling({1, 1, 0, 3000, &o});
        for (const char *a : {"aRotateLeft", "aRotateRight", "aFlipHoriz", "aFlipVert"})
            EXPECT_EQ(on[a], r.turn) << a;
    }
    EXPECT_FALSE(canRotateFlip(nullptr));
}

TEST(CanvasActions, PageMenuAppliesTheBackgroundOfThePressedHalf)
{
    // The two halves get different kinds, so a result read from the wrong half shows up in the
    // flags.
    render::TArkusz g;
    g.SZYK = "LR";
    g.Typ1 = "KOLOR";
    g.Typ2 = "MOTYW";
    // Left half: a colour can be copied to the spread and to every inner sheet.
    auto s = pagePopupState(g, 400, 100, 1);
    // With a width of 400 the halves meet at 200, and the press at 100 falls into the left one,
    // whose kind is KOLOR.
    EXPECT_EQ(s.half, 1);
    EXPECT_TRUE(s.useBackground1);
    EXPECT_TRUE(s.useBackground2);
    // Exactly the middle counts as the right half, whose kind copies nowhere.
    s = pagePopupState(g, 400, 200, 1);
    EXPECT_EQ(s.half, 2);
    EXPECT_FALSE(s.useBackground1);
    EXPECT_FALSE(s.useBackground2);
    // On the cover nothing goes to all sheets; a whole-sheet background only to all sheets.
    EXPECT_FALSE(pagePopupState(g, 400, 100, 0).useBackground2);
    // With CC one background spans the sheet and Typ1 describes it, so even a press at 350 of 400
    // reports half 1.
    g.SZYK = "CC";
    g.Typ1 = "FOTKA";
    s = pagePopupState(g, 400, 350, 2);
    EXPECT_EQ(s.half, 1);
    EXPECT_FALSE(s.useBackground1);
    EXPECT_TRUE(s.useBackground2);
}

TEST(CanvasActions, PhotoMenuEnablesFrameMaskAndShadowByTheSelection)
{
    // The photo carries a frame, a mask and a shadow at once, so each group of apply items has
    // something to copy and should be on.
    doc::TObj photo = obj("FOTKA", "/p/a.jpg", "Ramka=/f/gold.png\r\nMaska=/m/oval.png\r\nCien=000000;4;5;5");
    auto s = objectPopupState(CanvasMenu::Fotka, photo);
    EXPECT_TRUE(s.enabled["aUseFrame1"]);
    EXPECT_TRUE(s.enabled["aUseMask2"]);
    EXPECT_TRUE(s.enabled["aUseShadowB2"]);
    EXPECT_TRUE(s.applySubmenuEnabled);
    // The captions are optional, so their presence is asserted before the value is read; reading
    // an empty optional would be undefined behaviour.
    ASSERT_TRUE(s.shadowCaptionTexts);
    EXPECT_EQ(*s.shadowCaptionTexts, std::pair(6001, 6002));

    // A mask that is no ".png" (exactly), no frame and a switched-off shadow enable nothing.
    photo.PARAMS.setText("Maska=/m/oval.PNG\r\nCien=NoShadow");
    s = objectPopupState(CanvasMenu::Fotka, photo);
    EXPECT_FALSE(s.enabled["aUseFrame1"]);
    EXPECT_FALSE(s.enabled["aUseMask1"]);
    EXPECT_FALSE(s.enabled["aUseShadowA1"]);

    // A fixed photo window: the Apply submenu disabled and the captions left as they were.
    const doc::TObj window = obj("XFOTKA", "", "Ramka=/f/gold.png");
    // The window does have a frame, so the disabled submenu follows from the type XFOTKA and not
    // from missing parameters.
    s = objectPopupState(CanvasMenu::Fotka, window);
    EXPECT_FALSE(s.applySubmenuEnabled);
    EXPECT_FALSE(s.shadowCaptionTexts.has_value());

    // Each type has its own pair of caption text numbers, next to the 6001 and 6002 of a photo
    // above.
    const struct {
        const char *typ;
        int a, b;
    } captions[] = {{"TEKST", 6003, 6004}, {"KLIPART", 6005, 6006}, {"KALENDARZ", 6007, 6008}};
    for (const auto &c : captions) {
        SCOPED_TRACE(c.typ);
        // The clipart menu is passed for all three types on purpose or not, yet the captions
        // differ, so they follow the object's type and not the menu.
        s = objectPopupState(CanvasMenu::Klipart, obj(c.typ));
        ASSERT_TRUE(s.shadowCaptionTexts);
        EXPECT_EQ(*s.shadowCaptionTexts, std::pair(c.a, c.b));
    }
}

TEST(CanvasActions, DoubleClickOpensTheEditorOfTheKind)
{
    const doc::TObj photo = obj("FOTKA", "/p/a.jpg"), window = obj("XFOTKA"), text = obj("TEKST"),
                    cal = obj("KALENDARZ"), clip = obj("KLIPART");
    // The flags are, in order, whether editing is enabled, the photo and calendar switches,
    // whether the mouse is on the page, and whether the background command is visible. Each
    // refusal row turns off the one flag that its type depends on, except for the clipart, which
    // has no editor at all.
    const struct {
        const char *what;
        const doc::TObj *sel;
        bool edit, photoSwitch, calSwitch, onPage, bgVisible;
        DblClickTarget target;
    } rows[] = {
        {"photo", &photo, true, true, true, true, true, DblClickTarget::PhotoEditor},
        {"photo window", &window, true, true, true, true, true, DblClickTarget::PhotoEditor},
        {"photo, F015 off", &photo, true, false, true, true, true, DblClickTarget::None},
        {"text", &text, true, true, true, true, true, DblClickTarget::TextEditor},
        {"calendar", &cal, true, true, true, true, true, DblClickTarget::CalendarEditor},
        {"calendar, F012 off", &cal, true, true, false, true, true, DblClickTarget::None},
        {"clipart", &clip, true, true, true, true, true, DblClickTarget::None},
        {"edit disabled", &text, false, true, true, true, true, DblClickTarget::None},
        {"empty page", nullptr, false, true, true, true, true, DblClickTarget::BackgroundEditor},
        {"empty page, F021 off", nullptr, true, true, true, true, false, DblClickTarget::None},
        {"outside the page", nullptr, true, true, true, false, true, DblClickTarget::None},
    };
    // Editing is disabled in the "empty page" row and the background editor still opens, so that
    // flag holds back object editors and not the background.
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(dblClickTarget({r.sel, r.edit, r.photoSwitch, r.calSwitch, r.onPage, r.bgVisible}), r.target);
    }
}

TEST(CanvasActions, ApplyCommandsByAction)
{
    // A text is selected throughout. Frame and mask commands still aim at FOTKA and calendar
    // commands at KALENDARZ, while the ShadowA commands take the type from the selection, here
    // TEKST.
    const doc::TObj text = obj("TEKST");
    const struct {
        const char *action;
        const char *kind;
        const char *objectKind;
        bool album;
    } rows[] = {
        {"aUseFrame1", "RAMKA", "FOTKA", false},        {"aUseFrame2", "RAMKA", "FOTKA", true},
        {"aUseMask1", "MASKA", "FOTKA", false},         {"aUseMask2", "MASKA", "FOTKA", true},
        {"aUseCalendar1", "KALENDARZ", "KALENDARZ", false}, {"aUseCalendar2", "KALENDARZ", "KALENDARZ", true},
        {"aUseShadowA1", "CIEN", "TEKST", false},       {"aUseShadowA2", "CIEN", "TEKST", true},
        {"aUseShadowB1", "CIEN", "", false},            {"aUseShadowB2", "CIEN", "", true},
    };
    // The digit at the end of the action gives the reach: 1 stays on the sheet, 2 goes through the
    // whole album. ShadowB has an empty object kind, which countApplyObjects treats as every type.
    for (const auto &r : rows) {
        SCOPED_TRACE(r.action);
        const auto c = applyCommandOf(QString::fromLatin1(r.action), &text);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->kind, r.kind);
        EXPECT_EQ(c->objectKind, r.objectKind);
        EXPECT_EQ(c->wholeAlbum, r.album);
    }
    // ShadowA has no type to aim at without a selection, so there is no command. Unknown numbers
    // and unrelated actions give none either.
    EXPECT_FALSE(applyCommandOf("aUseShadowA1", nullptr));
    EXPECT_FALSE(applyCommandOf("aUseFrame3", &text));
    EXPECT_FALSE(applyCommandOf("aRotateLeft", &text));
}

TEST(CanvasActions, ASecondApplyWhileOneRunsIsRefused)
{
    // The flag lives outside the guards, and the inner block ends their lifetime before the last
    // check. That check shows that the flag is released on leaving the scope, so a later apply can
    // start.
    bool running = false;
    {
        ApplyGuard outer(running);
        EXPECT_TRUE(outer.entered());
        EXPECT_TRUE(running);
        ApplyGuard inner(running);
        EXPECT_FALSE(inner.entered());
    }
    EXPECT_FALSE(running);
}
