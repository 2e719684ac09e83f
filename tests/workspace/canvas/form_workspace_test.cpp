// The canvas widget under a real display (xvfb-run): a real album loads, draws, and takes edits
// through synthetic mouse, wheel and key events; the write path is the fake host's.
#include "workspace/canvas/form_workspace.h"

#include "tests/workspace/canvas/canvas_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

using namespace zv;
using namespace zv::ws;

namespace {

bool reddish(QRgb c)
{
    return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90;
}

bool bluish(QRgb c)
{
    return qBlue(c) > 150 && qRed(c) < 90;
}

class FormWorkSpaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        canvas.resize(1000, 700);
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        // The context comes with the first paint.
        canvas.grabFramebuffer();
        ASSERT_TRUE(canvas.glReady());
        host.editor = &canvas.editor();
    }
    void TearDown() override { host.albumObj.reset(); }

    void open(const std::vector<test::SpreadObject> &objects = test::standardObjects())
    {
        host.openOnSpread(test::buildAlbum(objects));
        ASSERT_TRUE(canvas.editor().hasSheet());
        canvas.RedrawScene();
    }
    CanvasEditor &ed() { return canvas.editor(); }

    // Window point of a stored-pixel point of the sheet.
    QPoint at(double x, double y)
    {
        const CanvasView &v = ed().View;
        return {int(v.Viewport.x() + x * 0.3 * v.ScaleX), int(v.ViewportTop() + y * 0.3 * v.ScaleY)};
    }
    QPoint centreOf(int id)
    {
        const doc::TObj *o = canvas.FindSceneObject(id);
        return at(o->POZX + o->SZER / 2, o->POZY + o->WYS / 2);
    }
    // Window point of a handle of the selection (just inside its hit box).
    QPoint handle(int i)
    {
        const doc::PointF p = ed().Handles.P[size_t(i)];
        const CanvasView &v = ed().View;
        return {int(p.X + v.Viewport.x()) - 2, int(p.Y + v.ViewportTop()) - 2};
    }

    void move(QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(canvas.mapToGlobal(p)), Qt::NoButton, buttons, mods);
        QApplication::sendEvent(&canvas, &e);
    }
    // Hover, press, three steps, release: one whole drag as the window gets it.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        move(from, Qt::NoButton, mods);
        QTest::mousePress(&canvas, Qt::LeftButton, mods, from);
        for (int i = 1; i <= 3; ++i)
            move(from + (to - from) * i / 3, Qt::LeftButton, mods);
        QTest::mouseRelease(&canvas, Qt::LeftButton, mods, to);
    }
    void wheel(QPoint p, bool up, Qt::KeyboardModifiers mods)
    {
        QWheelEvent e(QPointF(p), QPointF(canvas.mapToGlobal(p)), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton,
                      mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&canvas, &e);
    }
    const test::StoredEdit &lastStore()
    {
        EXPECT_FALSE(host.stores.empty());
        return host.stores.back();
    }

    test::TestLog log;
    test::FakeCanvasHost host;
    TForm_WorkSpace canvas{host};
};

} // namespace

TEST_F(FormWorkSpaceTest, ARealAlbumLoadsAndDraws)
{
    open();
    canvas.SelectObjectById(202, false);
    const QImage shot = canvas.grabFramebuffer().convertToFormat(QImage::Format_RGB32);

    EXPECT_TRUE(reddish(shot.pixel(centreOf(200)))) << std::hex << shot.pixel(centreOf(200));
    EXPECT_TRUE(bluish(shot.pixel(centreOf(201)))) << std::hex << shot.pixel(centreOf(201));
    // The top rows of the photo texture (its darker band) are at the top of the photo on screen.
    const doc::TObj *photo = canvas.FindSceneObject(200);
    const QRgb top = shot.pixel(at(photo->POZX + photo->SZER / 2, photo->POZY + 20));
    const QRgb bottom = shot.pixel(at(photo->POZX + photo->SZER / 2, photo->POZY + photo->WYS - 20));
    EXPECT_LT(qRed(top), qRed(bottom) - 40);
    // The right half's background; outside the page the window's colour.
    const QRgb page = shot.pixel(at(host.gen.Current()->Width * 3 / 4, host.gen.Current()->Height - 200));
    EXPECT_GT(qBlue(page), 200);
    EXPECT_GT(qGreen(page), 200);

    // The sheet thumbnail, read back from the canvas through a framebuffer object.
    QImage thumb;
    canvas.RenderPageThumbnail(thumb);
    ASSERT_EQ(thumb.size(), QSize(200, 200));
    EXPECT_EQ(thumb.depth(), 24);
    const render::TArkusz *g = host.gen.Current();
    const QPoint tp(int((photo->POZX + photo->SZER / 2) * 200.0 / g->Width),
                    int((photo->POZY + photo->WYS / 2) * 200.0 / g->Height));
    EXPECT_TRUE(reddish(thumb.pixel(tp))) << std::hex << thumb.pixel(tp);
    EXPECT_FALSE(log.text().contains("UWS.")) << log.text().toStdString();

    // The picture to look at: with the grid, the margins and a status label.
    ed().ApplyCanvasSetting("Grid", "Enabled", "1");
    ed().ApplyCanvasSetting("Grid", "Visible", "1");
    ed().ApplyCanvasSetting("Grid", "Color1", "80808060");
    ed().ApplyCanvasSetting("Show", "Margins", "2");
    ed().StatusText = QStringLiteral("12.5 x 7.0 cm");
    const QImage view = canvas.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    ed().StatusText.clear();
    ASSERT_TRUE(view.save(QDir::tempPath() + "/zv-canvas-shot.png"));
}

TEST_F(FormWorkSpaceTest, MoveWithAxisLockAndSnapIsStoredAtRelease)
{
    open();
    ed().ApplyCanvasSetting("Grid", "Enabled", "1");
    ed().ApplyCanvasSetting("Grid", "DensityX", "20");
    const QPoint c = centreOf(200);
    drag(c, c + QPoint(90, 12), Qt::ControlModifier);
    ASSERT_EQ(host.stores.size(), 1u);
    const doc::TObj &s = lastStore().obj;
    EXPECT_EQ(s.ID, 200);
    EXPECT_EQ(s.POZY, 300); // locked to the horizontal
    EXPECT_GT(s.POZX, 300);
    const double cell = ed().GridGeometry.CellWidth;
    const double off = std::fmod(s.POZX * 0.3, cell);
    EXPECT_TRUE(off < 0.5 || off > cell - 0.5) << s.POZX << " cell " << cell;
    EXPECT_EQ(host.rowValue(200, "POZX").toInt(), s.POZX);
    EXPECT_EQ(host.rowValue(200, "POZY").toInt(), 300);

    // Shift held: no snap, both axes free.
    const QPoint d = centreOf(201);
    drag(d, d + QPoint(-37, 23), Qt::ShiftModifier);
    ASSERT_EQ(host.stores.size(), 2u);
    EXPECT_NE(lastStore().obj.POZY, 400);
}

TEST_F(FormWorkSpaceTest, RotateWithCtrlStoresFifteenDegreeSteps)
{
    open();
    canvas.SelectObjectById(202, false);
    const QPoint h = handle(9);
    const QPoint centre = centreOf(202);
    // Turn the rotate handle to below the centre, a little off the vertical.
    const int r = h.x() - centre.x();
    drag(h, centre + QPoint(r / 6, r), Qt::ControlModifier);
    ASSERT_EQ(host.stores.size(), 1u);
    const int obrot = lastStore().obj.OBROT;
    EXPECT_EQ(obrot % 15, 0);
    EXPECT_NEAR(obrot, 90, 15);
    EXPECT_EQ(host.rowValue(202, "OBROT").toInt(), obrot);
}

TEST_F(FormWorkSpaceTest, EachResizeHandleStoresItsNewSize)
{
    open();
    // Handle, direction outwards (window pixels).
    const struct {
        int handle;
        QPoint out;
    } rows[] = {{1, {-30, -20}}, {2, {0, -30}}, {3, {30, -20}}, {4, {30, 0}},
                {5, {30, 20}},   {6, {0, 30}},  {7, {-30, 20}}, {8, {-30, 0}}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.handle);
        canvas.SelectObjectById(202, false);
        const doc::TObj before = *canvas.FindSceneObject(202);
        const size_t stores = host.stores.size();
        drag(handle(r.handle), handle(r.handle) + r.out);
        ASSERT_EQ(host.stores.size(), stores + 1);
        const doc::TObj &s = lastStore().obj;
        const bool corner = r.handle % 2 == 1;
        if (corner || r.handle == 4 || r.handle == 8)
            EXPECT_GT(s.SZER, before.SZER);
        else
            EXPECT_EQ(s.SZER, before.SZER);
        if (corner || r.handle == 2 || r.handle == 6)
            EXPECT_GT(s.WYS, before.WYS);
        else
            EXPECT_EQ(s.WYS, before.WYS);
        if (corner)
            EXPECT_NEAR(double(s.SZER) / (s.SZER + s.WYS), before.Aspect, 0.002);
        // The opposite side stays: the left edge for handles on the right, and so on.
        if (r.handle == 3 || r.handle == 4 || r.handle == 5)
            EXPECT_NEAR(s.POZX, before.POZX, 4);
        if (r.handle == 1 || r.handle == 7 || r.handle == 8)
            EXPECT_NEAR(s.POZX + s.SZER, before.POZX + before.SZER, 4);
        if (r.handle == 5 || r.handle == 6 || r.handle == 7)
            EXPECT_NEAR(s.POZY, before.POZY, 4);
        EXPECT_EQ(host.rowValue(202, "SZER").toInt(), s.SZER);
        EXPECT_EQ(host.rowValue(202, "WYS").toInt(), s.WYS);
        // A clipart only stretches its texture: the row is stored without new images.
        EXPECT_FALSE(lastStore().texture);
    }
    // Dragging an edge handle onto the opposite edge and beyond never stores a size below 1.
    canvas.SelectObjectById(202, false);
    drag(handle(4), handle(8));
    EXPECT_GE(lastStore().obj.SZER, 1);
}

TEST_F(FormWorkSpaceTest, CropPanAndZoomOfAPhoto)
{
    open();
    canvas.SelectObjectById(200, false);
    const QPoint c = centreOf(200);
    // Alt-drag to the right and down: the crop moves left and up, clamped to the photo.
    doc::TObj &photo = *canvas.FindSceneObject(200);
    photo.PARAMS.setValue("Kadr", "500;500;2000;1333");
    drag(c, c + QPoint(30, 15), Qt::AltModifier);
    ASSERT_EQ(host.stores.size(), 1u);
    const doc::Rect crop = doc::TextToRect(lastStore().obj.PARAMS.value("Kadr"));
    EXPECT_LT(crop.X, 500);
    EXPECT_LT(crop.Y, 500);
    EXPECT_EQ(crop.Width, 2000);
    EXPECT_TRUE(lastStore().texture);
    EXPECT_EQ(lastStore().obj.POZX, 300); // the photo itself did not move

    // Alt+wheel zooms the crop; the release of Alt stores it.
    wheel(c, true, Qt::AltModifier);
    EXPECT_EQ(host.stores.size(), 1u);
    EXPECT_TRUE(ed().CommitOnKeyUp);
    QTest::keyRelease(&canvas, Qt::Key_Alt);
    ASSERT_EQ(host.stores.size(), 2u);
    EXPECT_LT(doc::TextToRect(lastStore().obj.PARAMS.value("Kadr")).Width, 2000);
    EXPECT_TRUE(host.rowValue(200, "PARAMS").toString().contains("Kadr="));

    // A plain wheel zooms the view about the mouse.
    wheel(c, true, Qt::NoModifier);
    EXPECT_EQ(ed().View.Zoom, 100);
    EXPECT_EQ(host.stores.size(), 2u);
}

TEST_F(FormWorkSpaceTest, ManyObjectsStayVisibleInTheirOrder)
{
    // 120 objects stacked on one spot, each a shade darker; the last drawn is on top.
    std::vector<test::SpreadObject> rows;
    for (int i = 0; i < 120; ++i) {
        const int shade = 250 - 2 * i;
        rows.push_back({300 + i, i + 1, "KLIPART", 2000 + (i % 2) * 10, 800, 600, 600, 0, "", "",
                        test::solidTextureBlob(qRgba(shade, 0, 0, 255)), {}, {}});
    }
    open(rows);
    ASSERT_EQ(ed().Scene.SceneObjects.size(), 120u);
    const QImage shot = canvas.grabFramebuffer();
    const QRgb top = shot.pixel(at(2300, 1300));
    EXPECT_NEAR(qRed(top), 250 - 2 * 119, 3) << std::hex << top;
    EXPECT_EQ(qGreen(top), 0);
}

TEST_F(FormWorkSpaceTest, WithoutAnAlbumNothingIsDrawnAndNothingFails)
{
    canvas.ApplyCanvasSetting("Grid", "Enabled", "1");
    canvas.RedrawScene();
    QImage thumb(7, 7, QImage::Format_RGB32);
    canvas.RenderPageThumbnail(thumb);
    EXPECT_EQ(thumb.size(), QSize(7, 7));
    drag(QPoint(100, 100), QPoint(200, 200));
    wheel(QPoint(100, 100), true, Qt::NoModifier);
    const QImage shot = canvas.grabFramebuffer();
    EXPECT_EQ(qAlpha(shot.pixel(500, 350)), 0);
    EXPECT_TRUE(host.stores.empty());
}

TEST_F(FormWorkSpaceTest, TheAbsentHalfOfARightOnlySheetHidesWhatReachesIntoIt)
{
    std::vector<test::SpreadObject> rows = test::standardObjects();
    host.openOnSpread(test::buildAlbum({}, "XR"));
    const int w = host.gen.Current()->Width;
    host.albumObj->CloseAlbum();
    rows.resize(1);
    rows[0].x = w / 2 - 450;
    host.openOnSpread(test::buildAlbum(rows, "XR"));
    ASSERT_EQ(ed().Scene.LayoutCode, "XR");
    canvas.RedrawScene();
    const QImage shot = canvas.grabFramebuffer();
    const doc::TObj *photo = canvas.FindSceneObject(200);
    const int y = photo->POZY + photo->WYS / 2;
    EXPECT_FALSE(reddish(shot.pixel(at(w / 2 - 200, y)))) << std::hex << shot.pixel(at(w / 2 - 200, y));
    EXPECT_TRUE(reddish(shot.pixel(at(w / 2 + 200, y)))) << std::hex << shot.pixel(at(w / 2 + 200, y));
    QImage thumb;
    canvas.RenderPageThumbnail(thumb);
    const render::TArkusz *g = host.gen.Current();
    const int ty = int(y * 200.0 / g->Height);
    EXPECT_FALSE(reddish(thumb.pixel(int((w / 2 - 200) * 200.0 / w), ty)));
    EXPECT_TRUE(reddish(thumb.pixel(int((w / 2 + 200) * 200.0 / w), ty)));
}

TEST_F(FormWorkSpaceTest, FreezeShowsAStillPictureAndRemovesIt)
{
    open();
    canvas.FreezeCanvas(true);
    EXPECT_TRUE(canvas.canvasFrozen());
    canvas.FreezeCanvas(false);
    EXPECT_FALSE(canvas.canvasFrozen());
}

TEST_F(FormWorkSpaceTest, TheSelectionFrameSitsOnTheDrawnObject)
{
    open();
    // Zoomed in about the photo, so its edges are many pixels from the rounding.
    ed().View.Zoom = 600;
    const QPoint c = centreOf(200);
    ed().FitViewport(c.x() - ed().View.PanX - 500, 700 - c.y() - ed().View.PanY - 350);
    canvas.SelectObjectById(200, false);
    canvas.RedrawScene();
    const QImage shot = canvas.grabFramebuffer();
    const QRect r = ObjectWindowRect(ed().View, *canvas.FindSceneObject(200));
    ASSERT_GT(r.width(), 100);
    // Just inside the frame's right edge and bottom the photo, just outside the page (between the
    // handles, which sit on the corners and the middles).
    const int y = r.y() + r.height() * 3 / 4;
    const int x = r.x() + r.width() * 3 / 4;
    const int right = r.x() + r.width();
    const int bottom = r.y() + r.height();
    EXPECT_TRUE(reddish(shot.pixel(right - 3, y))) << std::hex << shot.pixel(right - 3, y);
    EXPECT_FALSE(reddish(shot.pixel(right + 3, y)));
    EXPECT_TRUE(reddish(shot.pixel(x, bottom - 3)));
    EXPECT_FALSE(reddish(shot.pixel(x, bottom + 3)));
    const int midY = r.y() + r.height() / 2;
    // The label is centred on the object.
    const QPoint label = StatusLabelOrigin(ed().View, *canvas.FindSceneObject(200), 100, 20);
    EXPECT_NEAR(label.x() + 50, r.x() + r.width() / 2, 1);
    EXPECT_NEAR(label.y() + 10, midY, 1);
}

TEST_F(FormWorkSpaceTest, MovedToAnotherWindowTheSceneIsBuiltAgain)
{
    open();
    const void *before = canvas.context();
    QWidget window;
    window.resize(1000, 700);
    canvas.setParent(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    canvas.show();
    const QImage shot = canvas.grabFramebuffer();
    ASSERT_TRUE(canvas.glReady());
    ASSERT_EQ(ed().Scene.SceneObjects.size(), 3u);
    // A new context, unless contexts are shared program-wide (the web engine asks for that),
    // when the canvas keeps its own across the move.
    if (QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts))
        EXPECT_EQ(static_cast<const void *>(canvas.context()), before);
    else
        EXPECT_NE(static_cast<const void *>(canvas.context()), before);
    EXPECT_TRUE(reddish(shot.pixel(centreOf(200)))) << std::hex << shot.pixel(centreOf(200));
    canvas.setParent(nullptr);
}
