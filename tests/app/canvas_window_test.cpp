// The OpenGL canvas docked in the main window on a real album (xvfb-run): pages and zoom, the
// context menus by object kind and what they enable, the apply commands on the page and on the
// whole album with the rows they leave and what Undo takes back, rotate and flip, the double
// click, the feature switches, the background drop panel, the calendar date and the calendar
// editor, also as the calendars panel opens it on a template file.
#include "app/canvas_dock.h"
#include "app/form_app_zr8.h"
#include "document/album.h"
#include "document/codecs.h"
#include "document/drag_objects.h"
#include "document/params_text.h"
#include "editors/date_field.h"
#include "editors/form_obj_calendar.h"
#include "editors/form_obj_photo.h"
#include "render/arkusz.h"
#include "render/gen_arkusz.h"
#include "tests/app/window_fixture.h"
#include "tests/support/window_album.h"
#include "workspace/canvas/canvas_window.h"
#include "workspace/common/date_picker.h"
#include "workspace/full_view/full_view.h"
#include "workspace/library/frame_files.h"
#include "workspace/library/mouse_drag.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace zv;

namespace {

// The window tests of the other files select objects on the placeholder; only these dock the
// OpenGL canvas.
const bool g_placeholderByDefault = [] {
    app::TFormAppZR8::setCanvasKind(app::TFormAppZR8::CanvasKind::Placeholder);
    return true;
}();

struct RecordingEditors : ws::ObjectEditors {
    QStringList calls;
    void EditPhoto(doc::TObj &o) override { calls << QStringLiteral("photo %1").arg(o.ID); }
    void EditText(doc::TObj &o) override { calls << QStringLiteral("text %1").arg(o.ID); }
    bool EditCalendar(const doc::TObj &o, cal::CalendarEditValues &) override
    {
        calls << QStringLiteral("calendar %1").arg(o.ID);
        return false;
    }
};

struct CanvasWindowTest : test::GlWindowTest {
    QString path;

    // A cover (10) and two spreads: 11 with a framed photo with a shadow (200), a plain photo
    // (201), a text (202), a clipart with a shadow (203), a calendar (204) and an empty photo
    // slot (205); 12 with a photo (210) and a text (211).
    static QString buildAlbum()
    {
        using test::ObjectRow;
        test::RenderAlbumBuilder b;
        const QString white = QStringLiteral("SZYK=LR\r\nTyp1=KOLOR\r\nKolorA1=FF0000\r\nTyp2=KOLOR\r\nKolorA2=FFFFFF");
        b.sheet({10, 0, "CC", QStringLiteral("SZYK=CC\r\nTyp1=KOLOR\r\nKolorA1=FFFFFF"), test::textureOf(0xFFFFFFFF),
                 test::textureOf(0xFFFFFFFF)});
        b.sheet({11, 1, "LR", white, test::textureOf(0xFFFF0000), test::textureOf(0xFFFFFFFF)});
        b.sheet({12, 2, "LR", QStringLiteral("SZYK=LR\r\nTyp1=KOLOR\r\nKolorA1=00FF00\r\nTyp2=KOLOR\r\nKolorA2=00FF00"),
                 test::textureOf(0xFF00FF00), test::textureOf(0xFF00FF00)});
        b.object(test::framedPhotoRow(200, 11, 1, {100, 100, 600, 400}));
        const ObjectRow plain = test::photoRow(201, 11, 2, {1400, 100, 600, 400}, QStringLiteral("/photos/b.jpg"));
        b.object(plain);
        const ObjectRow text = test::textRow(202, 11, 3, {100, 600, 500, 100}, QStringLiteral("Font=Sans;12;0"));
        b.object(text);
        b.object(test::clipartRow(203, 11, 4, {800, 550, 200, 200},
                                  QStringLiteral("PngSzer=100\r\nPngWys=100\r\nCien=00000080;4;10;10")));
        ObjectRow cal = text;
        cal.id = 204;
        cal.kolej = 5;
        cal.typ = QStringLiteral("KALENDARZ");
        cal.x = 1400, cal.y = 500, cal.w = 300, cal.h = 250;
        cal.params = QStringLiteral("Data=01-01-2027\r\nCalendarType=Month");
        cal.tresc = QStringLiteral("<Calendar/>");
        b.object(cal);
        ObjectRow slot = plain;
        slot.id = 205;
        slot.kolej = 6;
        slot.x = 1900, slot.y = 100, slot.w = 300, slot.h = 300;
        slot.plik.clear();
        slot.params.clear();
        slot.full.clear();
        slot.view.clear();
        b.object(slot);
        ObjectRow other = plain;
        other.id = 210;
        other.sheet = 12;
        other.kolej = 1;
        other.x = 100;
        b.object(other);
        ObjectRow otherText = text;
        otherText.id = 211;
        otherText.sheet = 12;
        otherText.kolej = 2;
        b.object(otherText);
        return b.finish();
    }

    void SetUp() override
    {
        MainWindowTest::SetUp();
        path = buildAlbum();
        ASSERT_NO_FATAL_FAILURE(showGlWindow());
        window->OpenAlbum(path);
        ASSERT_TRUE(window->album().AlbumOpen);
        goToSheet(11);
        ASSERT_TRUE(test::waitFor([&] { return cw().workSpace().width() > 100; }));
        window->canvasDock()->setEditors(&editors);
        dialogs.clear();
    }

    RecordingEditors editors;
    void goToSheet(int id) { album().sqlArkusze().locate(QStringLiteral("ID"), id); }

    QPoint emptyPagePoint(bool left)
    {
        const ws::CanvasView &v = ed().View;
        const double x = left ? 0.45 : 0.55;
        return {int(v.Viewport.x() + v.Viewport.width() * x), int(v.ViewportTop() + v.Viewport.height() * 0.95)};
    }
    void rightClick(QPoint p)
    {
        QTest::mousePress(gl(), Qt::RightButton, {}, p);
        QTest::mouseRelease(gl(), Qt::RightButton, {}, p);
        if (QMenu *m = cw().lastOpenedMenu())
            m->hide();
    }
    void leftClick(QPoint p)
    {
        // The hover before the press decides what the press may grab.
        ed().mouseMove(p.x(), p.y(), false, false, {});
        QTest::mousePress(gl(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(gl(), Qt::LeftButton, {}, p);
    }
    // The canvas focused in the active window: the object actions then act on the selection.
    void focusCanvas()
    {
        ASSERT_TRUE(test::waitFor([&] {
            QApplication::setActiveWindow(window.get());
            gl()->setFocus();
            return gl()->hasFocus();
        }));
        window->UpdateActions();
    }
    QAction *act(const char *name) { return cw().action(QString::fromLatin1(name)); }

    // What the album's own transaction sees.
    QString sheetParams(int id, const char *key)
    {
        db::Query q(album().IBTransactionAlbum());
        q.setSql(QStringLiteral("select PARAMS from ARKUSZE where ID = :id"));
        q.bind(QStringLiteral("id"), id);
        q.exec();
        const QString text = q.next() ? q.asString(QStringLiteral("PARAMS")) : QString();
        q.close();
        return doc::ParamsText(text).value(QString::fromLatin1(key));
    }
    QString tresc(int id)
    {
        db::Query q(album().IBTransactionAlbum());
        q.setSql(QStringLiteral("select TRESC from OBIEKTYBIN where OBIEKTID = :id"));
        q.bind(QStringLiteral("id"), id);
        q.exec();
        const QString text = q.next() ? q.asString(QStringLiteral("TRESC")) : QString();
        q.close();
        return text;
    }
    QRect boxOf(int id)
    {
        db::Query q(album().IBTransactionAlbum());
        q.setSql(QStringLiteral("select POZX, POZY, SZER, WYS from OBIEKTY where ID = :id"));
        q.bind(QStringLiteral("id"), id);
        q.exec();
        QRect r;
        if (q.next())
            r = QRect(q.asInt(QStringLiteral("POZX")), q.asInt(QStringLiteral("POZY")), q.asInt(QStringLiteral("SZER")),
                      q.asInt(QStringLiteral("WYS")));
        q.close();
        return r;
    }
    void undo()
    {
        window->action(QStringLiteral("aUndo"))->trigger();
    }
};

// Drives the calendar editor once it is up; whatever is left open is cancelled.
void whenEditorShown(const std::function<void(ed::TForm_ObjCalendar &)> &body)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, body] {
        auto *dlg = qobject_cast<ed::TForm_ObjCalendar *>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        body(*dlg);
        if (dlg->isVisible())
            dlg->reject();
    });
    poll->start();
    QTimer::singleShot(60000, poll, [poll] { poll->deleteLater(); });
}

} // namespace

TEST_F(CanvasWindowTest, TheRealCanvasIsDockedAndPagesAndZooms)
{
    EXPECT_EQ(window->placeholderCanvas(), nullptr);
    EXPECT_EQ(ed().Scene.SceneObjects.size(), 6u);
    EXPECT_EQ(&window->canvas(), static_cast<app::WorkSpaceCanvas *>(window->canvasDock()));

    // Sheet 11 is the second of three.
    EXPECT_TRUE(act("aPagePrevious")->isEnabled());
    EXPECT_TRUE(act("aPageFirst")->isEnabled());
    EXPECT_TRUE(act("aPageNext")->isEnabled());
    act("aPageNext")->trigger();
    EXPECT_EQ(album().currentSheetId(), 12);
    EXPECT_EQ(ed().Scene.SceneObjects.size(), 2u);
    EXPECT_FALSE(act("aPageNext")->isEnabled());
    EXPECT_FALSE(act("aPageLast")->isEnabled());
    act("aPageFirst")->trigger();
    EXPECT_EQ(album().currentSheetId(), 10);
    EXPECT_FALSE(act("aPagePrevious")->isEnabled());
    act("aPageLast")->trigger();
    EXPECT_EQ(album().currentSheetId(), 12);

    // Zoom in to the limit; zoom out to 0 disables zoom out and fit.
    ed().View.Zoom = 2950;
    act("aZoomIn")->trigger();
    EXPECT_EQ(ed().View.Zoom, 3000);
    EXPECT_FALSE(act("aZoomIn")->isEnabled());
    act("aZoomFit")->trigger();
    EXPECT_EQ(ed().View.Zoom, 0);
    act("aZoomIn")->trigger();
    EXPECT_EQ(ed().View.Zoom, 100);
    EXPECT_TRUE(act("aZoomOut")->isEnabled());
    ed().View.Zoom = 50;
    act("aZoomOut")->trigger();
    EXPECT_EQ(ed().View.Zoom, 0);
    EXPECT_FALSE(act("aZoomOut")->isEnabled());
    EXPECT_FALSE(act("aZoomFit")->isEnabled());

    // The navigation bar shows while the mouse is near the canvas's top edge.
    QMouseEvent nearTop(QEvent::MouseMove, QPointF(200, 5), gl()->mapToGlobal(QPointF(200, 5)), Qt::NoButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(gl(), &nearTop);
    EXPECT_TRUE(cw().navigationPanel()->isVisible());
    QMouseEvent below(QEvent::MouseMove, QPointF(200, 60), gl()->mapToGlobal(QPointF(200, 60)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(gl(), &below);
    EXPECT_FALSE(cw().navigationPanel()->isVisible());
}

TEST_F(CanvasWindowTest, ARightReleaseOpensTheMenuOfTheKindUnderTheMouse)
{
    const struct {
        int id;
        ws::CanvasMenu menu;
    } rows[] = {
        {200, ws::CanvasMenu::Fotka},   {202, ws::CanvasMenu::Tekst},     {203, ws::CanvasMenu::Klipart},
        {204, ws::CanvasMenu::Kalendarz}, {205, ws::CanvasMenu::Fotka},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.id);
        rightClick(centreOf(r.id));
        EXPECT_EQ(cw().lastOpenedMenuKind(), r.menu);
        ASSERT_NE(ed().Scene.Selected, nullptr);
        EXPECT_EQ(ed().Scene.Selected->ID, r.id);
    }
    rightClick(emptyPagePoint(true));
    EXPECT_EQ(cw().lastOpenedMenuKind(), ws::CanvasMenu::Strona);
    EXPECT_EQ(ed().Scene.Selected, nullptr);
    rightClick(QPoint(2, 2)); // outside the page
    EXPECT_EQ(cw().lastOpenedMenuKind(), ws::CanvasMenu::None);
    EXPECT_EQ(cw().lastOpenedMenu(), nullptr);

    // A right drag that pans the zoomed view opens no menu at its release; at zoom 0 the same
    // drag cannot pan and the release opens the menu.
    const auto rightDrag = [&](QPoint from, QPoint to) {
        QTest::mousePress(gl(), Qt::RightButton, {}, from);
        // Right after a menu the first move cannot pan yet.
        for (QPoint p : {from + (to - from) / 4, from + (to - from) / 2, to}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(p), gl()->mapToGlobal(QPointF(p)), Qt::NoButton,
                             Qt::RightButton, Qt::NoModifier);
            QApplication::sendEvent(gl(), &move);
        }
        QTest::mouseRelease(gl(), Qt::RightButton, {}, to);
        if (QMenu *m = cw().lastOpenedMenu())
            m->hide();
    };
    rightDrag(emptyPagePoint(true), emptyPagePoint(true) + QPoint(40, 0));
    EXPECT_EQ(cw().lastOpenedMenuKind(), ws::CanvasMenu::Strona);
    act("aZoomIn")->trigger();
    act("aZoomIn")->trigger();
    const int panBefore = ed().View.PanX;
    rightDrag(emptyPagePoint(true), emptyPagePoint(true) + QPoint(40, 0));
    EXPECT_NE(ed().View.PanX, panBefore);
    EXPECT_EQ(cw().lastOpenedMenuKind(), ws::CanvasMenu::None);
    act("aZoomFit")->trigger();

    // The menus hold the main window's actions beside the canvas's own.
    const QList<QAction *> photoItems = cw().menu(ws::CanvasMenu::Fotka)->actions();
    EXPECT_TRUE(photoItems.contains(window->action(QStringLiteral("aPhotoEdit"))));
    EXPECT_TRUE(photoItems.contains(act("aRotateLeft")));
    EXPECT_EQ(cw().menu(ws::CanvasMenu::Fotka)->defaultAction(), window->action(QStringLiteral("aPhotoEdit")));
}

TEST_F(CanvasWindowTest, MenusEnableWhatTheSelectionCanApply)
{
    // The framed photo with a shadow: frame and shadow apply, no mask; the shadow captions name
    // photos.
    rightClick(centreOf(200));
    EXPECT_TRUE(cw().applySubmenu(ws::CanvasMenu::Fotka)->isEnabled());
    EXPECT_TRUE(act("aUseFrame1")->isEnabled());
    EXPECT_FALSE(act("aUseMask1")->isEnabled());
    EXPECT_TRUE(act("aUseShadowB2")->isEnabled());
    EXPECT_TRUE(act("aRotateLeft")->isEnabled());
    const QString photoCaption = act("aUseShadowA1")->text();

    // The plain photo: nothing to apply.
    rightClick(centreOf(201));
    EXPECT_FALSE(act("aUseFrame2")->isEnabled());
    EXPECT_FALSE(act("aUseShadowA1")->isEnabled());

    // The empty slot cannot turn; a text has other captions and cannot turn either.
    rightClick(centreOf(205));
    EXPECT_FALSE(act("aFlipVert")->isEnabled());
    rightClick(centreOf(202));
    EXPECT_FALSE(act("aRotateRight")->isEnabled());
    rightClick(centreOf(203));
    EXPECT_TRUE(act("aRotateRight")->isEnabled());
    EXPECT_TRUE(act("aUseShadowA1")->isEnabled());
    Q_UNUSED(photoCaption);

    // The empty page's left half is a colour: both background commands.
    rightClick(emptyPagePoint(true));
    EXPECT_TRUE(act("aUseBackground1")->isEnabled());
    EXPECT_TRUE(act("aUseBackground2")->isEnabled());
}

TEST_F(CanvasWindowTest, FrameToThePageIsUndoneFrameToTheAlbumStays)
{
    const QString frame = QStringLiteral("Standard:Rectangle;10;FFFFFFFF;;0");
    rightClick(centreOf(200));
    act("aUseFrame1")->trigger();
    EXPECT_FALSE(cw().progressBar()->isVisible());
    EXPECT_EQ(paramsOf(201, "Ramka"), frame);
    EXPECT_EQ(paramsOf(205, "Ramka"), frame);
    EXPECT_EQ(paramsOf(202, "Ramka"), QString()); // a text is no photo
    EXPECT_EQ(paramsOf(210, "Ramka"), QString()); // another sheet
    undo();
    EXPECT_EQ(paramsOf(201, "Ramka"), QString());

    goToSheet(11);
    rightClick(centreOf(200));
    act("aUseFrame2")->trigger();
    EXPECT_EQ(paramsOf(201, "Ramka"), frame);
    EXPECT_EQ(paramsOf(210, "Ramka"), frame);
    undo(); // committed: nothing to take back
    EXPECT_EQ(paramsOf(210, "Ramka"), frame);
    EXPECT_EQ(paramsOf(201, "Ramka"), frame);
}

TEST_F(CanvasWindowTest, ShadowToEveryObjectOrToTheSelectionsKind)
{
    const QString shadow = QStringLiteral("00000080;4;10;10");
    rightClick(centreOf(203));
    act("aUseShadowA2")->trigger(); // cliparts of the album: only this one
    EXPECT_EQ(paramsOf(202, "Cien"), QString());
    goToSheet(11);
    rightClick(centreOf(203));
    act("aUseShadowB1")->trigger(); // every object of the page
    for (int id : {200, 201, 202, 204}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(paramsOf(id, "Cien"), shadow);
    }
    EXPECT_EQ(paramsOf(211, "Cien"), QString());
}

TEST_F(CanvasWindowTest, ASecondApplyFromPumpedEventsIsRefused)
{
    rightClick(centreOf(200));
    bool sawRunning = false;
    // The apply lets pending events run; a second apply started from them must not run inside it.
    QTimer::singleShot(0, [&] {
        sawRunning = cw().applyRunning();
        act("aUseShadowB1")->trigger();
    });
    act("aUseFrame1")->trigger();
    EXPECT_TRUE(sawRunning);
    EXPECT_FALSE(cw().applyRunning());
    EXPECT_EQ(paramsOf(201, "Ramka"), QStringLiteral("Standard:Rectangle;10;FFFFFFFF;;0"));
    EXPECT_EQ(paramsOf(201, "Cien"), QString());
}

TEST_F(CanvasWindowTest, RotateAndFlipGoThroughTheAlbum)
{
    rightClick(centreOf(201));
    ASSERT_TRUE(act("aRotateRight")->isEnabled());
    act("aRotateRight")->trigger();
    // The picture turned: its size swaps.
    EXPECT_EQ(paramsOf(201, "FotoSzer"), QStringLiteral("20"));
    EXPECT_EQ(paramsOf(201, "FotoWys"), QStringLiteral("30"));
}

TEST_F(CanvasWindowTest, DoubleClickOpensTheEditorOfTheKind)
{
    window->UpdateActions();
    const struct {
        int id;
        const char *call;
    } rows[] = {{200, "photo 200"}, {202, "text 202"}, {204, "calendar 204"}, {203, nullptr}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.id);
        editors.calls.clear();
        leftClick(centreOf(r.id));
        window->UpdateActions();
        focusCanvas();
        ASSERT_EQ(ed().Scene.Selected ? ed().Scene.Selected->ID : 0, r.id);
        QTest::mouseDClick(gl(), Qt::LeftButton, {}, centreOf(r.id));
        EXPECT_EQ(editors.calls, r.call ? QStringList{QString::fromLatin1(r.call)} : QStringList{});
    }
    // Without a recording stand-in the window's own photo editor opens; its OK leaves an undo step.
    window->canvasDock()->setEditors(nullptr);
    leftClick(centreOf(201));
    focusCanvas();
    dialogs.clear();
    ASSERT_FALSE(window->action(QStringLiteral("aUndo"))->isEnabled());
    QString opened;
    QTimer::singleShot(0, [&] {
        if (auto *d = qobject_cast<ed::TForm_ObjPhoto *>(QApplication::activeModalWidget())) {
            opened = d->objectName();
            d->action(QStringLiteral("aOK"))->trigger();
        }
    });
    QTest::mouseDClick(gl(), Qt::LeftButton, {}, centreOf(201));
    EXPECT_EQ(opened, "Form_ObjPhoto");
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_TRUE(window->action(QStringLiteral("aUndo"))->isEnabled());
}

TEST_F(CanvasWindowTest, FeatureSwitchesHideTheApplyMenusAndTheTurns)
{
    doc::FeatureSwitches::Canvas sw;
    for (const char *n : {"pmUse0", "pmUse1", "pmUse2", "pmUse3", "pmUse4", "aRotateLeft", "aRotateRight",
                          "aFlipHoriz", "aFlipVert", "aCalendarDate", "aBackgroundEdit"})
        sw.visible[QString::fromLatin1(n)] = false;
    sw.CalendarDblClickEdit = false;
    cw().ApplyWorkspaceFeatureSwitches(sw);
    for (ws::CanvasMenu m : {ws::CanvasMenu::Strona, ws::CanvasMenu::Fotka, ws::CanvasMenu::Klipart,
                             ws::CanvasMenu::Tekst, ws::CanvasMenu::Kalendarz})
        EXPECT_FALSE(cw().applySubmenu(m)->menuAction()->isVisible());
    EXPECT_FALSE(act("aRotateLeft")->isVisible());
    EXPECT_FALSE(act("aCalendarDate")->isVisible());
    EXPECT_FALSE(ed().CalendarDblClickEdit);
    leftClick(centreOf(204));
    focusCanvas();
    QTest::mouseDClick(gl(), Qt::LeftButton, {}, centreOf(204));
    EXPECT_TRUE(editors.calls.isEmpty());
}

TEST_F(CanvasWindowTest, BackgroundOfTheLeftHalfToTheSpreadAndToEverySheet)
{
    // The press on the left half, whose colour goes to the whole spread.
    rightClick(emptyPagePoint(true));
    act("aUseBackground1")->trigger();
    EXPECT_EQ(sheetParams(11, "SZYK"), QStringLiteral("CC"));
    EXPECT_EQ(sheetParams(11, "KolorA1"), QStringLiteral("FF0000"));
    EXPECT_FALSE(QFile::exists(window->folders().TempDir + QStringLiteral("ThemeColor.bgcolor")));
    // And to every sheet but the cover.
    rightClick(emptyPagePoint(true));
    ASSERT_TRUE(act("aUseBackground2")->isEnabled());
    act("aUseBackground2")->trigger();
    EXPECT_FALSE(cw().progressBar()->isVisible());
    EXPECT_EQ(sheetParams(12, "KolorA1"), QStringLiteral("FF0000"));
    EXPECT_EQ(sheetParams(10, "KolorA1"), QStringLiteral("FFFFFF"));
}

// The colour file cannot be written (the temporary folder cannot be made): the user is told and
// the sheet keeps its halves.
TEST_F(CanvasWindowTest, ABackgroundThatCannotBeCopiedToTheOtherHalfIsShown)
{
    ASSERT_TRUE(test::blockFolder(window->folders().TempDir));
    const QString szyk = sheetParams(11, "SZYK");
    dialogs.clear();
    rightClick(emptyPagePoint(true));
    act("aUseBackground1")->trigger();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].caption, QStringLiteral("UWS.UB.1"));
    EXPECT_EQ(sheetParams(11, "SZYK"), szyk);
    EXPECT_FALSE(album().Modified);
}

TEST_F(CanvasWindowTest, TheDropPanelTakesOnlyThisProgramsDragsAndAppliesTheHalf)
{
    cw().ShowBackgroundDropPanel();
    ASSERT_TRUE(cw().dropPanel()->isVisible());
    EXPECT_EQ(cw().dropPick(), ws::BackgroundDrop::kNone);
    const QSize picture = cw().dropPicture()->size();
    EXPECT_EQ(picture, cw().dropPanel()->size() - QSize(4, 4));
    // The outer quarters pick one half, the middle both.
    EXPECT_EQ(cw().PickBackgroundHalf(2), ws::BackgroundDrop::kLeft);
    EXPECT_FALSE(cw().halfHint()->isHidden());
    EXPECT_EQ(cw().PickBackgroundHalf(picture.width() / 2), ws::BackgroundDrop::kBoth);
    EXPECT_EQ(cw().PickBackgroundHalf(picture.width() - 2), ws::BackgroundDrop::kRight);

    // A drag from another program (no source here) is refused and changes nothing.
    const QString before = sheetParams(11, "Typ2");
    QMimeData mime;
    mime.setData(QString::fromLatin1(ws::kDragMimeType), QByteArray("MOTYW\n/themes/x.jpg"));
    QDragEnterEvent enter(QPoint(picture.width() - 2, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(cw().dropPicture(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(picture.width() - 2, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(cw().dropPicture(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(sheetParams(11, "Typ2"), before);

    cw().HideBackgroundDropPanel();
    EXPECT_FALSE(cw().dropPanel()->isVisible());
    EXPECT_TRUE(cw().halfHint()->isHidden());
    EXPECT_FALSE(cw().MiniaturaTla_OnDragDrop(QStringLiteral("/themes/x.jpg"))); // hidden: nothing picked

    // This program's drag dropped on the right quarter: the picture becomes the right page's
    // background, and Undo takes it back.
    const QString photo = test::newTempFolder(QStringLiteral("bg")) + QStringLiteral("sea.jpg");
    ASSERT_TRUE(test::solidImage(300, 200, 0xFF2060A0).save(photo, "JPEG"));
    cw().ShowBackgroundDropPanel();
    ASSERT_EQ(cw().PickBackgroundHalf(picture.width() - 2), ws::BackgroundDrop::kRight);
    EXPECT_TRUE(cw().MiniaturaTla_OnDragDrop(photo));
    EXPECT_FALSE(cw().dropPanel()->isVisible());
    EXPECT_EQ(sheetParams(11, "Typ2"), QStringLiteral("FOTKA"));
    EXPECT_EQ(sheetParams(11, "Plik2"), photo);
    EXPECT_EQ(sheetParams(11, "Typ1"), QStringLiteral("KOLOR"));
    undo();
    EXPECT_EQ(sheetParams(11, "Typ2"), before);
}

TEST_F(CanvasWindowTest, ADateFromThePickerIsStoredOnTheCalendar)
{
    rightClick(centreOf(204));
    EXPECT_TRUE(act("aCalendarDate")->isEnabled());
    act("aCalendarDate")->trigger();
    EXPECT_TRUE(cw().datePicker()->isVisible());
    EXPECT_EQ(cw().datePicker()->model().currentDate(), QDate(2027, 1, 1));
    cw().datePicker()->aCancelExecute();
    EXPECT_EQ(paramsOf(204, "Data"), QStringLiteral("01-01-2027"));
    const QString content = tresc(204);
    const QRect box = boxOf(204);
    cw().CalendarDateChosen(QDate(2027, 3, 15));
    EXPECT_EQ(paramsOf(204, "Data"), QStringLiteral("15-03-2027"));
    EXPECT_EQ(paramsOf(204, "CalendarType"), QStringLiteral("Month"));
    EXPECT_EQ(tresc(204).trimmed(), content.trimmed()); // stored as lines
    EXPECT_EQ(boxOf(204), box);
}

// The calendar editor opened by a double click on a calendar holding the edition's month
// template: OK stores the edited template, date, kind and size as one undo step; Cancel
// changes nothing.
TEST_F(CanvasWindowTest, DoubleClickEditsTheCalendarAndOkIsOneUndoStep)
{
    window->canvasDock()->setEditors(nullptr);
    doc::TObj *rec = ed().FindSceneObject(204);
    ASSERT_NE(rec, nullptr);
    window->ApplyCalendarFile(*rec, test::sourceDir() + QStringLiteral("/data/edition/Calendars/Month/Month.calendar"));
    ASSERT_TRUE(tresc(204).contains(QStringLiteral("<Calendar>")));
    const QString before = tresc(204);
    const QRect boxBefore = boxOf(204);

    leftClick(centreOf(204));
    focusCanvas();
    bool shown = false;
    whenEditorShown([&](ed::TForm_ObjCalendar &dlg) {
        shown = true;
        dlg.aCancelExecute();
    });
    QTest::mouseDClick(gl(), Qt::LeftButton, {}, centreOf(204));
    EXPECT_TRUE(shown);
    EXPECT_EQ(tresc(204), before);
    EXPECT_EQ(boxOf(204), boxBefore);
    EXPECT_EQ(paramsOf(204, "Data"), QStringLiteral("01-01-2027"));

    // OK without a change keeps the size.
    whenEditorShown([&](ed::TForm_ObjCalendar &dlg) { dlg.aOKExecute(); });
    QTest::mouseDClick(gl(), Qt::LeftButton, {}, centreOf(204));
    EXPECT_EQ(boxOf(204), boxBefore);
    EXPECT_EQ(paramsOf(204, "CalendarType"), QStringLiteral("Month"));
    undo();
    leftClick(centreOf(204)); // the undo loaded the sheet anew

    // The main window's calendar action opens the same editor.
    shown = false;
    whenEditorShown([&](ed::TForm_ObjCalendar &dlg) {
        shown = true;
        dlg.aCancelExecute();
    });
    focusCanvas();
    ASSERT_TRUE(window->action(QStringLiteral("aCalendarEdit"))->isEnabled());
    window->action(QStringLiteral("aCalendarEdit"))->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(tresc(204), before);

    shown = false;
    whenEditorShown([&](ed::TForm_ObjCalendar &dlg) {
        shown = true;
        EXPECT_EQ(dlg.model().date(), QDate(2027, 1, 1));
        ASSERT_TRUE(dlg.SelectGroupPath({QStringLiteral("Calendar"), QStringLiteral("Headline")}));
        dlg.ChooseRowItem(dlg.rowOf(QStringLiteral("Location")), 3); // Bottom
        ASSERT_TRUE(dlg.SelectGroupPath({QStringLiteral("Calendar")}));
        dlg.EditRowText(dlg.rowOf(QStringLiteral("Width")), QStringLiteral("900"));
        dlg.datePicker()->setDate(QDate(2027, 6, 1));
        dlg.aOKExecute();
    });
    QTest::mouseDClick(gl(), Qt::LeftButton, {}, centreOf(204));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(tresc(204).contains(QStringLiteral(">Bottom</Location>")));
    EXPECT_TRUE(tresc(204).contains(QStringLiteral(">900</Width>")));
    EXPECT_EQ(paramsOf(204, "Data"), QStringLiteral("01-06-2027"));
    EXPECT_EQ(paramsOf(204, "CalendarType"), QStringLiteral("Month"));
    // The sides keep their sum and take the template's proportions; the corner stays.
    const int sum = boxBefore.width() + boxBefore.height();
    EXPECT_EQ(boxOf(204), QRect(boxBefore.topLeft(), QSize(int(float(sum) * (900.0f / 1400.0f)),
                                                            sum - int(float(sum) * (900.0f / 1400.0f)))));
    EXPECT_EQ(ed().FindSceneObject(204)->SZER, boxOf(204).width());

    undo();
    EXPECT_EQ(tresc(204), before);
    EXPECT_EQ(boxOf(204), boxBefore);
    EXPECT_EQ(paramsOf(204, "Data"), QStringLiteral("01-01-2027"));
}

// "Editing calendar" of the calendars panel opens the canvas's calendar editor on the selected
// template with today's date; OK writes the edited template over the file and draws its
// thumbnail again.
TEST_F(CanvasWindowTest, TheCalendarsPanelEditsItsTemplateFileInTheCanvasEditor)
{
    auto *calendars = window->findChild<library::TFrame_Files *>(QStringLiteral("FKalendarze"));
    ASSERT_NE(calendars, nullptr);
    ASSERT_TRUE(calendars->waitThumbnails(30000));
    const QString file = dataDir + QStringLiteral("Calendars/Month/Month.calendar");
    ASSERT_EQ(calendars->currentFolder() + calendars->grid().fileNameAt(0), file);
    calendars->SelectIndex(0);
    ASSERT_TRUE(calendars->editCalendarAction()->isVisible());
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_TRUE(before.contains(">Top</Location>"));

    ed::TForm_ObjCalendar *shown = nullptr;
    whenEditorShown([&](ed::TForm_ObjCalendar &dlg) {
        shown = &dlg;
        EXPECT_EQ(dlg.model().date(), QDate::currentDate());
        ASSERT_TRUE(dlg.SelectGroupPath({QStringLiteral("Calendar"), QStringLiteral("Headline")}));
        dlg.ChooseRowItem(dlg.rowOf(QStringLiteral("Location")), 3); // Bottom
        dlg.aOKExecute();
    });
    calendars->editCalendarAction()->trigger();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, &window->canvasDock()->windowEditors().calendarEditor()) << "the one editor of the window";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    EXPECT_TRUE(after.contains(">Bottom</Location>"));
    EXPECT_TRUE(after.contains("<Calendar>"));
    ASSERT_TRUE(calendars->waitThumbnails(30000));
    EXPECT_FALSE(calendars->grid().cell(0)->thumbnail.isNull());
    EXPECT_FALSE(calendars->grid().cell(0)->thumbnailFailed);
}

TEST_F(CanvasWindowTest, OpeningShowsTheFirstSheetWithItsObjectsAtOnce)
{
    // The demo album's cover holds a photo and a title; the open itself loads it, before the
    // album counts as open.
    window->OpenAlbum(demoAlbum());
    ASSERT_TRUE(album().AlbumOpen);
    EXPECT_EQ(album().sqlArkusze().recNo(), 1);
    EXPECT_EQ(album().sqlObiekty().recordCount(), 2);
    EXPECT_EQ(ed().Scene.SceneObjects.size(), 2u);
}

// Keys as the window system delivers them: to the window, which hands them to the focus.
TEST_F(CanvasWindowTest, OnePageKeyIsOneSheetWithTheFocusOnTheCanvas)
{
    goToSheet(10);
    focusCanvas();
    QTest::keyClick(window->windowHandle(), Qt::Key_PageDown);
    EXPECT_EQ(album().currentSheetId(), 11);
    focusCanvas();
    QTest::keyClick(window->windowHandle(), Qt::Key_PageDown);
    EXPECT_EQ(album().currentSheetId(), 12);
    focusCanvas();
    QTest::keyClick(window->windowHandle(), Qt::Key_PageUp);
    EXPECT_EQ(album().currentSheetId(), 11);
    focusCanvas();
    QTest::keyClick(window->windowHandle(), Qt::Key_PageUp);
    EXPECT_EQ(album().currentSheetId(), 10);
}

// X11 delivers the wheel with Alt held as a horizontal delta (and Alt among the modifiers).
TEST_F(CanvasWindowTest, AltWheelAsX11DeliversItZoomsTheCropBothWays)
{
    leftClick(centreOf(201));
    ASSERT_NE(ed().Scene.Selected, nullptr);
    ASSERT_EQ(ed().Scene.Selected->ID, 201);
    const auto crop = [&] { return ed().FindSceneObject(201)->PARAMS.value(QStringLiteral("Kadr")); };
    const auto altWheel = [&](int delta) {
        const QPointF global = gl()->mapToGlobal(QPointF(centreOf(201)));
        QWheelEvent e(window->windowHandle()->mapFromGlobal(global), global, QPoint(), QPoint(delta, 0),
                      Qt::NoButton, Qt::AltModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window->windowHandle(), &e);
    };
    ASSERT_EQ(crop(), QStringLiteral("0;0;30;20"));
    altWheel(120); // forward: zoom in, a smaller crop
    const doc::Rect in = doc::TextToRect(crop());
    EXPECT_LT(in.Width, 30);
    EXPECT_LT(in.Height, 20);
    altWheel(-120); // back: zoom out, a larger crop
    const doc::Rect out = doc::TextToRect(crop());
    EXPECT_GT(out.Width, in.Width);
    EXPECT_GT(out.Height, in.Height);
    EXPECT_EQ(ed().View.Zoom, 0); // the view did not zoom
}

// An impossible start date is told to the user (the window installs the date-error service).
TEST_F(CanvasWindowTest, AnImpossibleCalendarDateIsShownBeforeThePickerOpens)
{
    rightClick(centreOf(204));
    ASSERT_TRUE(act("aCalendarDate")->isEnabled());
    ed().FindSceneObject(204)->PARAMS.setValue(QStringLiteral("Data"), QStringLiteral("31-02-2016"));
    dialogs.clear();
    act("aCalendarDate")->trigger();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].kind, ws::DialogService::Request::Kind::Message);
    EXPECT_EQ(dialogs[0].text, "Date error: '31-02-2016'");
    cw().datePicker()->aCancelExecute();

    // The same service for every reader of date texts.
    dialogs.clear();
    EXPECT_EQ(doc::TextToDate(QStringLiteral("30-02-2020")), doc::zeroDate());
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].text, "Date error: '30-02-2020'");
}

namespace {
// A window point of the selection's swap icon, found by the canvas's own hit test.
std::optional<QPoint> swapIconPoint(ws::CanvasEditor &ed, QWidget *canvas)
{
    for (int y = 0; y < canvas->height(); y += 2)
        for (int x = 0; x < canvas->width(); x += 2)
            if (ed.HitTestHandles(x, y) == ws::hitSwapIcon)
                return QPoint(x, y);
    return std::nullopt;
}
// Runs step once inside the drag's own event loop (the swap is marked running just before it
// starts); bounded: a drag still running after 10 s is cancelled, and the test then fails.
struct DuringDrag {
    QTimer poll;
    QElapsedTimer waited;
    DuringDrag(ws::CanvasEditor &ed, QWindow *win, std::function<void()> step)
    {
        waited.start();
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [this, &ed, win, step] {
            if (ed.SwapDragRunning && waited.isValid() && waited.elapsed() < 10000) {
                if (step) {
                    const auto run = step;
                    waited.invalidate();
                    run();
                }
            } else if (waited.isValid() && waited.elapsed() >= 10000) {
                poll.stop();
                QTest::keyClick(win, Qt::Key_Escape);
            }
        });
        poll.start();
    }
};
} // namespace

// The swap icon dragged onto another photo: the platform's drag with this program's type runs
// (driven here through the window system, as the mouse would), the drop swaps the two photos,
// and the drag's end leaves no swap running.
TEST_F(CanvasWindowTest, DraggingTheSwapIconOntoAnotherPhotoSwapsThePhotos)
{
    const QString fileA = QStringLiteral("/photos/b.jpg"); // 201
    const QString fileB = QStringLiteral("/photos/a.jpg"); // 200
    leftClick(centreOf(201));
    ASSERT_EQ(ed().Scene.Selected->ID, 201);
    ASSERT_TRUE(ed().SwapIconShown);
    const std::optional<QPoint> icon = swapIconPoint(ed(), gl());
    ASSERT_TRUE(icon.has_value());
    const QPoint target = centreOf(200);

    // Inside the drag's own event loop: over the other photo, then the release there. Bounded:
    // a drag that does not end by then is cancelled, and the test fails.
    QWindow *win = window->windowHandle();
    const auto inWindow = [&](QPoint p) { return gl()->mapTo(window.get(), p); };
    bool accepted = false;
    DuringDrag drive(ed(), win, [&] {
        QTest::mouseMove(win, inWindow(target + QPoint(5, 5)));
        QTest::mouseMove(win, inWindow(target));
        accepted = ed().Scene.DropTarget && ed().Scene.DropTarget->ID == 200;
        QTest::mouseRelease(win, Qt::LeftButton, {}, inWindow(target));
    });

    ed().mouseMove(icon->x(), icon->y(), false, false, {}); // the hover picks the swap mode
    QTest::mousePress(win, Qt::LeftButton, {}, inWindow(*icon));
    QTest::mouseMove(win, inWindow(*icon + QPoint(30, 30))); // past the threshold: the drag runs
    drive.poll.stop();

    EXPECT_TRUE(accepted);
    EXPECT_FALSE(ed().SwapDragRunning);
    EXPECT_EQ(ed().Scene.DropTarget, nullptr);
    db::Query q(album().IBTransactionAlbum());
    q.setSql(QStringLiteral("select ID, PLIK from OBIEKTY where ID in (200, 201) order by ID"));
    q.exec();
    QStringList files;
    while (q.next())
        files << q.asString(QStringLiteral("PLIK"));
    q.close();
    EXPECT_EQ(files, QStringList({fileA, fileB}));
}

// The same drag onto a photo of another sheet: while it runs, the sheet changes as the strip
// changes it when the drag rests on a thumbnail (its timer, tested with the strip), and the drop
// on a photo of that sheet swaps the photos across the two sheets.
TEST_F(CanvasWindowTest, TheSwapDragReachesAPhotoOfAnotherSheet)
{
    leftClick(centreOf(200));
    ASSERT_EQ(ed().Scene.Selected->ID, 200);
    const std::optional<QPoint> icon = swapIconPoint(ed(), gl());
    ASSERT_TRUE(icon.has_value());
    QWindow *win = window->windowHandle();
    const auto inWindow = [&](QPoint p) { return gl()->mapTo(window.get(), p); };

    bool switched = false;
    bool dropTargetSeen = false;
    DuringDrag drive(ed(), win, [&] {
        goToSheet(12); // the sheet-change hook loads sheet 12 while the drag runs
        switched = album().currentSheetId() == 12 && ed().FindSceneObject(210) != nullptr;
        const QPoint target = switched ? centreOf(210) : QPoint(5, 5);
        QTest::mouseMove(win, inWindow(target + QPoint(4, 4)));
        QTest::mouseMove(win, inWindow(target));
        dropTargetSeen = ed().Scene.DropTarget && ed().Scene.DropTarget->ID == 210;
        QTest::mouseRelease(win, Qt::LeftButton, {}, inWindow(target));
    });

    ed().mouseMove(icon->x(), icon->y(), false, false, {});
    QTest::mousePress(win, Qt::LeftButton, {}, inWindow(*icon));
    QTest::mouseMove(win, inWindow(*icon + QPoint(30, 30)));
    drive.poll.stop();

    EXPECT_TRUE(switched);
    EXPECT_TRUE(dropTargetSeen);
    EXPECT_FALSE(ed().SwapDragRunning);
    EXPECT_EQ(album().currentSheetId(), 12);
    db::Query q(album().IBTransactionAlbum());
    q.setSql(QStringLiteral("select ID, PLIK from OBIEKTY where ID in (200, 210) order by ID"));
    q.exec();
    QStringList files;
    while (q.next())
        files << q.asString(QStringLiteral("PLIK"));
    q.close();
    EXPECT_EQ(files, QStringList({QStringLiteral("/photos/b.jpg"), QStringLiteral("/photos/a.jpg")}));
    ASSERT_NE(ed().Scene.Selected, nullptr);
    EXPECT_EQ(ed().Scene.Selected->ID, 210);
}

TEST_F(CanvasWindowTest, LibraryDragsLandOnTheirTargetsAndAClipartIsOneUndoStep)
{
    const QString folder = test::newTempFolder(QStringLiteral("library"));
    const QString clip = folder + QStringLiteral("star.png");
    ASSERT_TRUE(test::solidImage(64, 64, 0xFFFF00FF).save(clip, "PNG"));
    const QString frame = folder + QStringLiteral("wood.png");
    ASSERT_TRUE(test::solidImage(64, 64, 0x80402000).save(frame, "PNG"));
    const QString photo = folder + QStringLiteral("sea.jpg");
    ASSERT_TRUE(test::solidImage(300, 200, 0xFF2060A0).save(photo, "JPEG"));

    // A drag from another program has no source here: the canvas refuses it at the door.
    QMimeData mime;
    mime.setData(QString::fromLatin1(ws::kDragMimeType), ("KLIPART\n" + clip).toUtf8());
    QDragEnterEvent enter(emptyPagePoint(true), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(gl(), &enter);
    EXPECT_FALSE(enter.isAccepted());

    const QPoint text = centreOf(202);
    const QPoint plain = centreOf(201);
    EXPECT_FALSE(ed().FormDragOver(QStringLiteral("MOTYW"), photo, plain.x(), plain.y()));
    EXPECT_FALSE(ed().FormDragOver(QStringLiteral("RAMKA"), frame, text.x(), text.y()));
    EXPECT_EQ(ed().Scene.DropTarget, nullptr);
    ASSERT_TRUE(ed().FormDragOver(QStringLiteral("RAMKA"), frame, plain.x(), plain.y()));
    ASSERT_NE(ed().Scene.DropTarget, nullptr);
    EXPECT_EQ(ed().Scene.DropTarget->ID, 201);
    ed().FormDragDrop(QStringLiteral("RAMKA"), frame, plain.x(), plain.y());
    EXPECT_EQ(ed().Scene.DropTarget, nullptr);
    EXPECT_EQ(paramsOf(201, "Ramka"), frame);

    // A photo over a photo replaces its picture.
    ASSERT_TRUE(ed().FormDragOver(QStringLiteral("FOTKA"), photo, plain.x(), plain.y()));
    ed().FormDragDrop(QStringLiteral("FOTKA"), photo, plain.x(), plain.y());
    db::Query q(album().IBTransactionAlbum());
    q.setSql(QStringLiteral("select PLIK from OBIEKTY where ID = 201"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString(QStringLiteral("PLIK")), photo);
    q.close();

    // A clipart is added where it is dropped, over the photo too, and Undo takes it away.
    const auto cliparts = [&] {
        db::Query c(album().IBTransactionAlbum());
        c.setSql(QStringLiteral("select count(*) as N from OBIEKTY where ARKUSZ_ID = 11 and TYP = 'KLIPART' and PLIK = :p"));
        c.bind(QStringLiteral("p"), clip);
        c.exec();
        const int n = c.next() ? c.asInt(QStringLiteral("N")) : -1;
        c.close();
        return n;
    };
    ASSERT_TRUE(ed().FormDragOver(QStringLiteral("KLIPART"), clip, plain.x(), plain.y()));
    EXPECT_EQ(ed().Scene.DropTarget, nullptr);
    ed().FormDragDrop(QStringLiteral("KLIPART"), clip, plain.x(), plain.y());
    EXPECT_EQ(cliparts(), 1);
    undo();
    EXPECT_EQ(cliparts(), 0);
    cw().DragEnded();
    EXPECT_EQ(ed().Scene.DropTarget, nullptr);
}

TEST_F(CanvasWindowTest, TheFullViewPagesAtPrintSizeAndTheEditorFollowsItsLastSheet)
{
    bool checked = false;
    // The view is modal: it is driven from a timer once it is up, and always closed at the end.
    QTimer poll;
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ws::TForm_FullView *view = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = dynamic_cast<ws::TForm_FullView *>(w); v && v->isVisible())
                view = v;
        if (!view) {
            if (++tries > 1000) {
                poll.stop();
                ADD_FAILURE() << "the full view did not open: "
                              << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className() : "none");
            }
            return;
        }
        poll.stop();
        EXPECT_TRUE(test::waitFor([&] { return !view->painted().isNull(); }, 30000));
        // The spread in full size, the album's own pixels, fitted into the window.
        const render::TArkusz *g = window->GenArkusz().Current();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(view->sheetBitmap().size(), QSize(g->Width, g->Height));
        EXPECT_EQ(view->painted().size(), view->model().image().size());
        EXPECT_EQ(view->pages()->count(), 3);   // the cover and two spreads
        EXPECT_EQ(view->pages()->currentIndex(), 1);
        EXPECT_FALSE(view->action("aZoomOut")->isEnabled());
        view->action("aZoomIn")->trigger();
        EXPECT_TRUE(view->action("aZoomOut")->isEnabled());
        view->flushRepaint();
        EXPECT_EQ(view->painted().size(), view->model().image().size());
        // The red left page of spread 1, then the green spread 2 after paging.
        const QImage one = view->sheetBitmap();
        EXPECT_EQ(QColor(one.pixel(one.width() / 4, one.height() - 5)).red(), 255);
        view->action("aPageNext")->trigger();
        EXPECT_EQ(view->pages()->currentIndex(), 2);
        const QImage two = view->sheetBitmap();
        EXPECT_EQ(QColor(two.pixel(two.width() / 4, two.height() - 5)), QColor(0, 255, 0));
        EXPECT_FALSE(view->action("aPageNext")->isEnabled());
        checked = true;
        view->action("aZamknij")->trigger();
    });
    poll.start(10);
    window->action(QStringLiteral("aFullView"))->trigger();
    poll.stop();
    ASSERT_TRUE(checked);
    EXPECT_EQ(album().currentSheetId(), 12);
    // The editor's own hook is back: moving the sheet loads the canvas again.
    goToSheet(11);
    EXPECT_NE(ed().FindSceneObject(200), nullptr);
}

TEST_F(CanvasWindowTest, ADragFromALibraryPanelLandsOnTheCanvasAndItsEndIsAlwaysTold)
{
    // The panel's root shows its folders and lists the first one.
    const QString base = test::newTempFolder(QStringLiteral("panel_drop"));
    QDir(base).mkpath(QStringLiteral("Lib"));
    const QString folder = base + QStringLiteral("Lib/");
    ASSERT_TRUE(test::solidImage(64, 64, 0xFFFF00FF).save(folder + QStringLiteral("star.png"), "PNG"));
    QWidget host;
    host.resize(300, 600);
    auto *panel = new library::TFrame_Files(&host);
    panel->setGeometry(0, 0, 300, 600);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const QPoint plain = centreOf(201);
    bool dropIt = true;
    int drags = 0;
    int targetDuringDrag = 0;
    library::TMouseDragAndDrop::setExecHook([&](QDrag &d) {
        ++drags;
        const auto parsed = doc::ParseDragMimeText(d.mimeData()->data(QString::fromLatin1(doc::kDragMimeType)));
        if (!parsed || parsed->Files.size() != 1)
            return Qt::IgnoreAction;
        if (!ed().FormDragOver(parsed->Kind, parsed->Files[0], plain.x(), plain.y()))
            return Qt::IgnoreAction;
        targetDuringDrag = ed().Scene.DropTarget ? ed().Scene.DropTarget->ID : -1;
        if (!dropIt)
            return Qt::IgnoreAction;
        ed().FormDragDrop(parsed->Kind, parsed->Files[0], plain.x(), plain.y());
        return Qt::CopyAction;
    });
    const auto dragFirstCell = [&] {
        ASSERT_TRUE(panel->waitThumbnails(20000));
        QWidget *vp = panel->gridView()->viewport();
        const QPoint start = panel->gridView()->visualRect(panel->gridView()->model()->index(0, 0)).center();
        const QPoint far = start + QPoint(0, QApplication::startDragDistance() + 2);
        QTest::mousePress(vp, Qt::LeftButton, {}, start);
        QMouseEvent move(QEvent::MouseMove, QPointF(far), vp->mapToGlobal(QPointF(far)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, start);
    };
    const auto cliparts = [&] {
        db::Query c(album().IBTransactionAlbum());
        c.setSql(QStringLiteral("select count(*) as N from OBIEKTY where ARKUSZ_ID = 11 and TYP = 'KLIPART' and PLIK = :p"));
        c.bind(QStringLiteral("p"), folder + QStringLiteral("star.png"));
        c.exec();
        const int n = c.next() ? c.asInt(QStringLiteral("N")) : -1;
        c.close();
        return n;
    };

    // A clipart dragged out of the panel is added to the sheet; Undo takes it away.
    panel->SetupFilesFrame(window.get(), &host, QStringLiteral("KLIPART"), base, QStringLiteral("*.png"));
    ASSERT_EQ(panel->currentFolder(), folder);
    dragFirstCell();
    ASSERT_EQ(drags, 1);
    EXPECT_EQ(cliparts(), 1);
    undo();
    EXPECT_EQ(cliparts(), 0);

    // A frame held over a photo and let go elsewhere: the canvas forgets its target when the
    // drag ends, and nothing changes.
    ASSERT_TRUE(test::solidImage(64, 64, 0x80402000).save(folder + QStringLiteral("wood.png"), "PNG"));
    QFile::remove(folder + QStringLiteral("star.png"));
    const QString ramka = paramsOf(201, "Ramka");
    panel->SetupFilesFrame(window.get(), &host, QStringLiteral("RAMKA"), base, QStringLiteral("*.png"));
    dropIt = false;
    dragFirstCell();
    ASSERT_EQ(drags, 2);
    EXPECT_EQ(targetDuringDrag, 201);
    EXPECT_EQ(ed().Scene.DropTarget, nullptr);
    EXPECT_EQ(paramsOf(201, "Ramka"), ramka);
    library::TMouseDragAndDrop::setExecHook(nullptr);
}
