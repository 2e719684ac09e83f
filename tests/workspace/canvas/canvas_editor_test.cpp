/*
 * Drives the canvas editor with mouse, wheel and key events over a real album, while a fake host
 * records stores and calls and a fake surface records uploads and frames. Most tests open an album
 * on a spread, turn object positions into window points, send events and then look at the scene,
 * the recorded stores and the album rows. Edits stay pending in the editor until a release or a
 * commit, so the order of events matters.
 */
#include "workspace/canvas/canvas_editor.h"

#include "render/photo_crop.h"
#include "tests/workspace/canvas/canvas_fixture.h"
#include "tests/workspace/canvas/fake_surface.h"
#include "workspace/common/dialog_service.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace zv;
using namespace zv::ws;

namespace {

// The editor over a real album with a fake surface: everything but the drawing.
class CanvasEditorTest : public ::testing::Test {
protected:
    // The host exists before the editor, so its pointer back to the editor can be set only here,
    // before an album is opened. The fixed window size gives the view a definite scale for the
    // points that the tests compute.
    void SetUp() override
    {
        host.editor = &editor;
        editor.setClientSize(1000, 700);
    }
    // Lets the album go while the editor is still alive. The members are destroyed in reverse
    // order, the editor first, so without this the host would still hold the album after the
    // editor is gone.
    void TearDown() override { host.albumObj.reset(); }

    // The assertion ends just this helper if no sheet is loaded; the calling test goes on.
    void open(const std::vector<test::SpreadObject> &objects = test::standardObjects())
    {
        host.openOnSpread(test::buildAlbum(objects));
        ASSERT_TRUE(editor.hasSheet());
    }
    // The window point over the centre of an object.
    QPoint centreOf(int id) const
    {
        const doc::TObj *o = editor.FindSceneObject(id);
        const CanvasView &v = editor.View;
        // Document units times 0.3 give page units, and the scale turns those into window pixels.
        // A photo at 300 with width 900 has its centre at 750, which is 225 page units from the
        // left edge of the page, before ScaleX.
        return {int(v.Viewport.x() + (o->POZX + o->SZER / 2) * 0.3 * v.ScaleX),
                int(v.ViewportTop() + (o->POZY + o->WYS / 2) * 0.3 * v.ScaleY)};
    }
    // Press, two moves (past the drag threshold) and release.
    void drag(QPoint from, QPoint to, InputKeys keys = {})
    {
        // The first move has no button down, because the editor picks its mouse mode while
        // hovering and the press then acts on that mode.
        editor.mouseMove(from.x(), from.y(), false, false, keys);
        editor.mousePress(from.x(), from.y(), MouseButton::Left, keys);
        const QPoint mid((from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
        editor.mouseMove(mid.x(), mid.y(), true, false, keys);
        editor.mouseMove(to.x(), to.y(), true, false, keys);
        editor.mouseRelease(to.x(), to.y(), MouseButton::Left, keys);
    }

    // The editor keeps using the host and the surface, so both are declared before it and outlive
    // it.
    test::TestLog log;
    test::FakeCanvasHost host;
    test::FakeSurface surface;
    CanvasEditor editor{host, surface};
};

} // namespace

TEST_F(CanvasEditorTest, LoadsTheSpreadWithItsObjectsTexturesAndHalves)
{
    open();
    const render::TArkusz *g = host.gen.Current();
    ASSERT_NE(g, nullptr);
    // PageWidth is in page units, 0.3 of the sheet's document width, which is the factor that
    // centreOf uses.
    EXPECT_FLOAT_EQ(editor.View.PageWidth, float(g->Width * 0.3));
    EXPECT_EQ(editor.Scene.LayoutCode, "LR");
    EXPECT_FALSE(editor.Scene.IsCover);
    ASSERT_EQ(editor.Scene.SceneObjects.size(), 3u);
    // The scene keeps the stacking order of the rows, which is why the first and the last entry
    // are checked by ID.
    EXPECT_EQ(editor.Scene.SceneObjects[0]->ID, 200);
    EXPECT_EQ(editor.Scene.SceneObjects[2]->ID, 202);
    EXPECT_EQ(editor.Scene.SceneObjects[0]->ListId, 1200);
    EXPECT_EQ(editor.Scene.Selected, nullptr);
    EXPECT_FALSE(editor.EditPending);

    // Textures from the blobs, top rows first; only the object with a Cien has a shadow texture.
    const doc::TObj &photo = *editor.FindSceneObject(200);
    ASSERT_NE(photo.Texture, 0u);
    EXPECT_TRUE(photo.BlobTexture);
    const QImage &t = surface.uploads.at(photo.Texture);
    // The two rows have different colours, the upper one at half brightness (C0 to 60, 30 to 18,
    // 20 to 10). A texture uploaded upside down would swap them and fail here.
    EXPECT_EQ(t.pixel(10, 500), 0xFFC03020u);
    EXPECT_EQ(t.pixel(10, 10), qRgba(0x60, 0x18, 0x10, 0xFF));
    EXPECT_EQ(photo.ShadowTexture, 0u);
    EXPECT_NE(editor.FindSceneObject(202)->ShadowTexture, 0u);
    EXPECT_EQ(surface.uploads.at(editor.Scene.RightHalf.Texture).pixel(5, 300), 0xFFE8F0F4u);
    // The right half starts at the middle of the sheet in document units, where the left half, as
    // wide as half the sheet, ends.
    EXPECT_EQ(editor.Scene.RightHalf.POZX, g->Width / 2);
    EXPECT_EQ(editor.Scene.LeftHalf.SZER, g->Width / 2);
    // The spread's indentation strip.
    EXPECT_EQ(editor.Scene.SpineWidth, g->Spine);
    EXPECT_GT(surface.sheetListBuilds, 0);
    // A good album must load without a single log entry; otherwise the log checks for bad rows
    // would prove little.
    EXPECT_TRUE(log.text().isEmpty()) << log.text().toStdString();
}

TEST_F(CanvasEditorTest, BadRowsAreRefusedWithALogEntry)
{
    std::vector<test::SpreadObject> rows = test::standardObjects();
    rows[0].texture = test::solidTextureBlob(0xFFC03020, 1000);                  // a short blob
    rows[1].shadow = test::solidTextureBlob(0x80000000);                          // TEXCIEN without Cien
    // The extra object has a height of 300 but no width, so it has no area that could be hit.
    rows.push_back({203, 4, "KLIPART", 500, 500, 0, 300, 0, "", "", test::solidTextureBlob(0xFF00FF00), {}, {}});
    open(rows);
    const QString text = log.text();
    EXPECT_TRUE(text.contains("UWS.WTZP1.1982")) << text.toStdString();
    EXPECT_TRUE(text.contains("1000 bytes"));
    EXPECT_TRUE(text.contains("UWS.AO.1"));
    // The short blob gave a fully transparent texture, not a half-read one.
    const QImage &t = surface.uploads.at(editor.FindSceneObject(200)->Texture);
    // The first and the last pixel are checked, so a texture filled from the 1000 available bytes
    // and left blank after them would not pass.
    EXPECT_EQ(qAlpha(t.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(t.pixel(511, 511)), 0);
    EXPECT_EQ(editor.FindSceneObject(201)->ShadowTexture, 0u);
    // The object without width stays in the list but cannot be picked or edited.
    ASSERT_EQ(editor.Scene.SceneObjects.size(), 4u);
    doc::TObj *empty = editor.FindSceneObject(203);
    const CanvasView &v = editor.View;
    // The point lies on the object's left edge at 500 and at 600 in height, inside its span from
    // 500 to 800, so the missing width alone keeps it from being picked.
    const QPoint p(int(v.Viewport.x() + 500 * 0.3 * v.ScaleX), int(v.ViewportTop() + 600 * 0.3 * v.ScaleY));
    editor.mousePress(p.x(), p.y(), MouseButton::Left, {});
    EXPECT_NE(editor.Scene.Selected, empty);
    // Selecting by ID goes around the hit test. The mouse mode must still refuse the object, so it
    // cannot be edited by this way either.
    editor.SelectObjectById(203, false);
    editor.SetMouseMode(empty->ListId);
    EXPECT_EQ(editor.MouseMode, mmNone);
}

TEST_F(CanvasEditorTest, AMoveReachesTheAlbumOnceAtRelease)
{
    open();
    const QPoint from = centreOf(200);
    drag(from, from + QPoint(60, 0));
    ASSERT_EQ(host.stores.size(), 1u);
    const test::StoredEdit &s = host.stores[0];
    EXPECT_EQ(s.obj.ID, 200);
    // Window pixels return to document units by dividing by ScaleX and by 0.3, so 60 pixels are
    // 200 units at a scale of 1. The tolerance of 8 leaves room for rounding to whole pixels.
    EXPECT_NEAR(s.obj.POZX, 300 + 60 / editor.View.ScaleX * 3.3333333333333335, 8);
    EXPECT_EQ(s.obj.POZY, 300);
    EXPECT_FALSE(s.texture); // a move stores the row only
    EXPECT_FALSE(s.shadow);
    // Reads the database row as well, since the recorded store alone does not show that the value
    // arrived there.
    EXPECT_EQ(host.rowValue(200, "POZX").toInt(), s.obj.POZX);
    EXPECT_FALSE(editor.EditPending);
    // After the release the accumulated drag position agrees with the stored one.
    EXPECT_EQ(editor.DragAccumulator.X, s.obj.POZX);
    // Another release without a drag stores nothing.
    editor.mouseRelease(from.x(), from.y(), MouseButton::Left, {});
    EXPECT_EQ(host.stores.size(), 1u);
}

TEST_F(CanvasEditorTest, ACommitWhileAnEditIsPendingStoresItFirst)
{
    open();
    editor.SelectObjectById(202, false);
    const QPoint c = centreOf(202);
    editor.mouseMove(c.x(), c.y(), false, false, {});
    editor.mousePress(c.x(), c.y(), MouseButton::Left, {});
    editor.mouseMove(c.x() + 20, c.y() + 30, true, false, {});
    editor.mouseMove(c.x() + 40, c.y() + 30, true, false, {});
    // No release has been sent yet, so the move exists in the scene but not in the album.
    ASSERT_TRUE(editor.EditPending);
    const int pozx = editor.Scene.Selected->POZX;
    // The commit has to fetch the pending edit from the editor first, or the album would be saved
    // with the old position.
    ASSERT_TRUE(host.albumObj->CommitAlbum());
    ASSERT_EQ(host.stores.size(), 1u);
    EXPECT_EQ(host.stores[0].obj.POZX, pozx);
    EXPECT_FALSE(editor.EditPending);
    // The sheet load that follows a sheet change clears nothing more: the edit is stored.
    editor.mouseRelease(c.x() + 40, c.y() + 30, MouseButton::Left, {});
    EXPECT_EQ(host.stores.size(), 1u);
}

TEST_F(CanvasEditorTest, ResizingATextRendersItAndStoresItsTextureAndShadow)
{
    std::vector<test::SpreadObject> rows = test::standardObjects();
    // The text needs both the Cien parameter and a shadow blob: a blob without Cien is refused, as
    // the test for bad rows shows.
    rows[1].params += "Cien=00000080;4;10;10\r\n";
    rows[1].shadow = test::solidTextureBlob(0x80000000);
    open(rows);
    editor.SelectObjectById(201, false);
    // Handle points are relative to the page. Subtracting the page position of window point (0, 0)
    // turns them back into window points.
    const QPointF corner = editor.View.PageRelative(0, 0);
    const doc::PointF br = editor.Handles.P[5];
    // Two pixels up and to the left of the corner, so that the rounded point still falls on the
    // handle.
    const QPoint handle(int(br.X - corner.x()) - 2, int(br.Y - corner.y()) - 2);
    editor.mouseMove(handle.x(), handle.y(), false, false, {});
    // Hovering over a handle sets the mouse mode to the handle's index, here 5 for the bottom
    // right corner.
    ASSERT_EQ(editor.MouseMode, 5);
    editor.mousePress(handle.x(), handle.y(), MouseButton::Left, {});
    editor.mouseMove(handle.x() + 20, handle.y() + 10, true, false, {});
    editor.mouseMove(handle.x() + 40, handle.y() + 20, true, false, {});
    // The text is already rendered during the drag, before anything is stored, so the user sees
    // the new size at once.
    EXPECT_GT(host.renders, 0);
    EXPECT_FALSE(editor.StatusText.isNull());
    editor.mouseRelease(handle.x() + 40, handle.y() + 20, MouseButton::Left, {});
    ASSERT_EQ(host.stores.size(), 1u);
    EXPECT_TRUE(host.stores[0].texture);
    EXPECT_TRUE(host.stores[0].shadow);
    EXPECT_GT(host.stores[0].obj.SZER, 1200);
    EXPECT_TRUE(editor.StatusText.isEmpty());
    // The image rendered for the edit is dropped once it is stored, so it cannot be taken for the
    // image of a later edit.
    EXPECT_FALSE(editor.EditedImage.has_value());
}

TEST_F(CanvasEditorTest, AltWheelZoomsOnlyAPhotosCropAndTheKeyReleaseStoresIt)
{
    open();
    editor.SelectObjectById(201, false);
    // Opening and selecting may already have rendered something, so later counts are compared with
    // this one.
    const int renders = host.renders;
    editor.HandleCanvasWheel(true, {false, false, true});
    EXPECT_EQ(host.renders, renders);
    EXPECT_FALSE(editor.EditPending);
    EXPECT_EQ(editor.View.Zoom, 0);

    editor.SelectObjectById(200, false);
    // A copy gets the same crop step directly, which gives the expected value without fixed
    // numbers. The assertion after it makes sure that the step changes the crop at all, or the
    // comparison further down would pass for nothing.
    doc::TObj expected = *editor.Scene.Selected;
    render::ZoomCrop(expected, true, false);
    ASSERT_NE(expected.PARAMS.value("Kadr"), editor.Scene.Selected->PARAMS.value("Kadr"));
    editor.HandleCanvasWheel(true, {false, false, true});
    EXPECT_GT(host.renders, renders);
    EXPECT_TRUE(editor.EditPending);
    EXPECT_TRUE(editor.CommitOnKeyUp);
    // Several wheel steps can thus gather in the scene; the album gets the result when the key is
    // released.
    EXPECT_TRUE(host.stores.empty());
    editor.keyRelease();
    ASSERT_EQ(host.stores.size(), 1u);
    EXPECT_TRUE(host.stores[0].texture);
    EXPECT_EQ(host.stores[0].obj.PARAMS.value("Kadr"), expected.PARAMS.value("Kadr"));
    EXPECT_TRUE(host.rowValue(200, "PARAMS").toString().contains("Kadr=" + expected.PARAMS.value("Kadr")));
    editor.keyRelease(); // once only
    EXPECT_EQ(host.stores.size(), 1u);

    // Without Alt the wheel zooms the view, within its limits.
    editor.HandleCanvasWheel(true, {true, false, false});
    // The first key flag makes a step of 400, a plain step is 100: from 0 to 400, then back to
    // 300.
    EXPECT_EQ(editor.View.Zoom, 400);
    editor.HandleCanvasWheel(false, {});
    EXPECT_EQ(editor.View.Zoom, 300);
    // Ten steps of 400 from 300 would reach 4300, so the view has to stop at the limit.
    for (int i = 0; i < 10; ++i)
        editor.HandleCanvasWheel(true, {true, false, false});
    EXPECT_EQ(editor.View.Zoom, CanvasView::ZoomLimit);
}

TEST_F(CanvasEditorTest, SelectionAndListOperations)
{
    open();
    // The counter already holds the frames drawn while loading, so the checks below look at the
    // difference.
    const int frames = surface.frames;
    editor.SelectObjectById(202, true);
    EXPECT_EQ(editor.Scene.Selected->ID, 202);
    EXPECT_EQ(surface.frames, frames + 1);
    EXPECT_EQ(host.albumObj->sqlObiekty().asInt("ID"), 202); // the object row follows
    editor.SelectObjectById(202, true);                      // already selected: no frame
    EXPECT_EQ(surface.frames, frames + 1);
    editor.SelectObjectById(999, false);                     // unknown: none
    EXPECT_EQ(editor.Scene.Selected, nullptr);

    // The value 77 is just a marker: it survives if the refused removal leaves the cursor alone,
    // and the real removal below replaces it with the default.
    editor.SetMouseMode(0);
    surface.cursor = 77;
    editor.RemoveSceneObject(999); // not in the scene: nothing, the cursor included
    EXPECT_EQ(surface.cursor, 77);
    EXPECT_EQ(editor.Scene.SceneObjects.size(), 3u);
    editor.SelectObjectById(201, false);
    // Removing the selected object must also clear the selection, or Selected would point to an
    // object that is gone.
    editor.RemoveSceneObject(201);
    EXPECT_EQ(editor.Scene.Selected, nullptr);
    EXPECT_EQ(editor.Scene.SceneObjects.size(), 2u);
    EXPECT_EQ(surface.cursor, curDefault);

    doc::TObj *clip = editor.FindSceneObject(202);
    editor.DropShadowTexture(*clip);
    EXPECT_EQ(clip->ShadowTexture, 0u);

    editor.ClearScene();
    EXPECT_TRUE(editor.Scene.SceneObjects.empty());
    EXPECT_FALSE(editor.hasSheet());
    // The press without a sheet must draw nothing and the changed setting one frame, which adds up
    // to exactly one more. The setting is taken even though no sheet is open.
    const int after = surface.frames;
    editor.mousePress(100, 100, MouseButton::Left, {}); // nothing to do without a sheet
    editor.ApplyCanvasSetting("Grid", "Enabled", "1");
    EXPECT_EQ(surface.frames, after + 1);
    EXPECT_TRUE(editor.Grid.Enabled);
}

TEST_F(CanvasEditorTest, MarginsAreViolatedByACornerInTheBindZone)
{
    open();
    const render::TArkusz *g = host.gen.Current();
    // Without an inner margin there would be no zone at the fold, and the check below could not
    // tell anything.
    ASSERT_GT(g->InnerMargin, 0);
    doc::TObj *photo = editor.FindSceneObject(200);
    editor.SelectObjectById(200, false);
    editor.ComputeHandlePoints();
    EXPECT_FALSE(editor.MarginViolated());
    // Its right edge into the fold.
    photo->POZX = g->Width / 2 - photo->SZER + 10;
    // Writing POZX directly does not move the handle points, so they are computed again before
    // each margin check. The photo's right edge is now 10 units past the fold.
    editor.ComputeHandlePoints();
    EXPECT_TRUE(editor.MarginViolated());
    // Past the outer margin.
    photo->POZX = 0;
    editor.ComputeHandlePoints();
    EXPECT_TRUE(editor.MarginViolated());
}

TEST_F(CanvasEditorTest, BackgroundEditingByHalf)
{
    open();
    QStringList boxes;
    // Answers each message box without showing it and keeps its text, so the test can count how
    // often the user was told something.
    DialogService::setResponder([&](const DialogService::Request &r) {
        boxes << r.text;
        return DialogService::Reply{};
    });
    // A pouch window without its photo on the right half.
    db::DataSet &sheets = host.albumObj->sqlArkusze();
    sheets.edit();
    sheets.setValue("PARAMS", QStringLiteral("SZYK=LR\r\nTyp1=KOLOR\r\nTyp2=OPouchFOTO\r\n"));
    sheets.post();
    EXPECT_TRUE(editor.CheckBackgroundEditable(1, true));
    // The second argument decides whether a refusal is explained: false stays silent, true shows
    // one box. The answer is the same in both cases.
    EXPECT_FALSE(editor.CheckBackgroundEditable(2, false));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(editor.CheckBackgroundEditable(2, true));
    EXPECT_EQ(boxes.size(), 1);

    // The half under the last press decides; a refused half stays silent from a double click.
    editor.LastCanvasPoint = {10, 10};
    editor.EditBackground(false);
    editor.LastCanvasPoint = {int(editor.View.PageWidth) - 10, 10};
    editor.EditBackground(false);
    // Two edits were asked for, but the host saw the one for half 1. The pouch window on the right
    // refused the other without adding a box.
    EXPECT_EQ(host.calls.filter("editBackground"), QStringList({"editBackground 1"}));
    EXPECT_EQ(boxes.size(), 1);

    // On a right-only sheet the left half opens nothing.
    sheets.edit();
    sheets.setValue("PARAMS", QStringLiteral("SZYK=XR\r\nTyp2=KOLOR\r\n"));
    sheets.post();
    // The row was changed directly, so the generator is made to take up the new layout before the
    // halves are judged by it.
    host.gen.SelectCurrentGeometry(sheets);
    editor.LastCanvasPoint = {10, 10};
    editor.EditBackground(true);
    EXPECT_EQ(host.calls.filter("editBackground").size(), 1);
    editor.LastCanvasPoint = {int(editor.View.PageWidth) - 10, 10};
    editor.EditBackground(true);
    EXPECT_EQ(host.calls.filter("editBackground").last(), "editBackground 2");
    // The responder refers to the local list of texts and is shared through a static function, so
    // it has to be removed before the list goes out of scope.
    DialogService::setResponder({});
}

TEST_F(CanvasEditorTest, DropsGoToTheTargetOrTheFreePage)
{
    open();
    doc::TObj *photo = editor.FindSceneObject(200);
    // With a target the photo is replaced in place and becomes the selection, and the drop point
    // plays no part in the recorded call. With a null target the point tells where the new object
    // goes.
    editor.DropPhoto(photo, "FOTKA", "/p/b.jpg", 100, 120);
    EXPECT_EQ(editor.Scene.Selected, photo);
    editor.DropPhoto(nullptr, "FOTKA", "/p/c.jpg", 100, 120);
    editor.DropCalendar(nullptr, "KALENDARZ", "/c/m.calendar", 40, 50);
    EXPECT_EQ(host.calls.filter(QRegularExpression("^(replace|add|apply)")),
              QStringList({"replacePhoto 200 /p/b.jpg", "addImageObject 100,120 FOTKA /p/c.jpg",
                           "addContentObject 40,50 KALENDARZ /c/m.calendar"}));
}

TEST_F(CanvasEditorTest, APouchOverlayIsBuiltOnceForTheOpenAlbum)
{
    // Set before the album is opened, because the overlay is built while the first sheet loads.
    // The test opens the album itself, since the usual helper goes on to the spread and this one
    // needs the cover.
    host.params.album("okladka", "rodzaj", "OPOUCH");
    host.albumObj->OpenAlbum(test::buildAlbum(test::standardObjects()));
    ASSERT_TRUE(editor.hasSheet());
    EXPECT_TRUE(editor.Scene.IsCover);
    ASSERT_NE(editor.Scene.PouchOverlay, nullptr);
    const doc::TObj *overlay = editor.Scene.PouchOverlay.get();
    EXPECT_NE(overlay->Texture, 0u);
    // Unlike the objects, the overlay is measured in page units: its width is PageWidth, not the
    // sheet's Width.
    EXPECT_EQ(overlay->SZER, int(editor.View.PageWidth));
    host.albumObj->sqlArkusze().next();
    EXPECT_FALSE(editor.Scene.IsCover);
    // Comparing the address shows that the same overlay is kept on a sheet that is not a cover.
    // After ClearScene the saved pointer must not be used any more.
    EXPECT_EQ(editor.Scene.PouchOverlay.get(), overlay);
    editor.ClearScene();
    EXPECT_EQ(editor.Scene.PouchOverlay, nullptr);
}

TEST_F(CanvasEditorTest, WithoutAPouchCoverThereIsNoOverlayAndASheetWithoutObjectsLoadsBare)
{
    open({});
    EXPECT_EQ(editor.Scene.PouchOverlay, nullptr);
    EXPECT_TRUE(editor.Scene.SceneObjects.empty());
    EXPECT_EQ(editor.Scene.Selected, nullptr);
    // The halves have textures of their own, so the background is there without a single object.
    EXPECT_NE(editor.Scene.LeftHalf.Texture, 0u);
    const QPoint p(editor.View.Viewport.x() + 50, editor.View.ViewportTop() + 50);
    editor.mousePress(p.x(), p.y(), MouseButton::Left, {});
    // A press and release on the bare page must cope with an empty selection and leave the album
    // untouched.
    editor.mouseRelease(p.x(), p.y(), MouseButton::Left, {});
    EXPECT_TRUE(host.stores.empty());
}

TEST_F(CanvasEditorTest, AFixedPhotoWindowIsSelectedButNeverMoved)
{
    std::vector<test::SpreadObject> rows = test::standardObjects();
    rows[0].typ = "XFOTKA";
    open(rows);
    const QPoint c = centreOf(200);
    drag(c, c + QPoint(80, 40));
    ASSERT_NE(editor.Scene.Selected, nullptr);
    EXPECT_EQ(editor.Scene.Selected->ID, 200);
    // The window can be selected but gets no mouse mode, so the moves of the drag have nothing to
    // act on.
    EXPECT_EQ(editor.MouseMode, mmNone);
    EXPECT_EQ(editor.Scene.Selected->POZX, 300);
    EXPECT_TRUE(host.stores.empty());
    // Its handles do not answer either.
    editor.ComputeHandlePoints();
    const doc::PointF h = editor.Handles.P[5];
    const QPoint hp(int(h.X + editor.View.Viewport.x()) - 2, int(h.Y + editor.View.ViewportTop()) - 2);
    // The point is aimed at the bottom right handle as in the resize test, yet the result is 0,
    // meaning no handle.
    EXPECT_EQ(editor.HitTestHandles(hp.x(), hp.y()), 0);
}

TEST_F(CanvasEditorTest, ADragOffThePageStopsWithTheCentreOnTheEdge)
{
    open();
    const QPoint c = centreOf(200);
    drag(c, QPoint(2, c.y() + 20));
    ASSERT_EQ(host.stores.size(), 1u);
    // The centre may go no further than the left page edge. With a width of 900 that puts POZX at
    // 0 - 450 = -450, so half of the photo can still be grasped.
    EXPECT_EQ(host.stores[0].obj.POZX, -900 / 2);
    EXPECT_EQ(host.rowValue(200, "POZX").toInt(), -450);
}

TEST_F(CanvasEditorTest, TheRightButtonPansAZoomedViewAndSelectsAtRelease)
{
    open();
    editor.HandleCanvasWheel(true, {true, false, false});
    ASSERT_EQ(editor.View.Zoom, 400);
    // Read after zooming, since the zoom itself may shift the view.
    const int panX = editor.View.PanX;
    const QPoint p(500, 350);
    editor.mouseMove(p.x(), p.y(), false, false, {});
    editor.mousePress(p.x(), p.y(), MouseButton::Right, {});
    editor.mouseMove(p.x() - 20, p.y(), false, true, {});
    editor.mouseMove(p.x() - 40, p.y(), false, true, {});
    // Two moves of 20 pixels to the left lower PanX by 40, so the page follows the mouse pixel by
    // pixel.
    EXPECT_EQ(editor.View.PanX, panX - 40);
    EXPECT_TRUE(editor.Panning);
    editor.mouseRelease(p.x() - 40, p.y(), MouseButton::Right, {});
    EXPECT_FALSE(editor.Panning);
    EXPECT_TRUE(host.stores.empty());

    // A right click without panning selects the object under it.
    const QPoint t = centreOf(201);
    editor.mouseMove(t.x(), t.y(), false, false, {});
    editor.mousePress(t.x(), t.y(), MouseButton::Right, {});
    // Nothing moved between press and release, so this counts as a click, and the object is
    // selected at the release.
    editor.mouseRelease(t.x(), t.y(), MouseButton::Right, {});
    ASSERT_NE(editor.Scene.Selected, nullptr);
    EXPECT_EQ(editor.Scene.Selected->ID, 201);
}
