/*
 * Draws an album sheet with fixed-function OpenGL 2.1 inside a Qt widget and hands the widget's
 * input to m_editor, which holds the scene, the view and the grid and margin geometry. Pictures
 * become textures on scene records, the textures are baked into display lists found by record
 * address in m_lists, and a frame mostly replays those lists at positions read from the records. A
 * record therefore needs its upload first, then its list, then drawing, and a new texture or size
 * needs the list built again. GL work hangs on m_gl, which is null until initializeGL succeeds and
 * again once the context is destroyed.
 */
#include "workspace/canvas/form_workspace.h"

#include "document/codecs.h"
#include "document/log.h"
#include "platform/core/error.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/cursor_file.h"
#include "render/arkusz.h"
#include "render/gen_arkusz.h"

#include <QApplication>
#include <QGuiApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QPainter>
#include <QStyleHints>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include <cmath>
#include <cstring>
#include <vector>

namespace zv::ws {

namespace {

// Cuts toward zero on both sides: 31.5 gives 31 and -2.7 gives -2, where a floor would give -3.
int truncInt(double v)
{
    return int(std::trunc(v));
}

InputKeys keysOf(Qt::KeyboardModifiers m)
{
    // The values are positional, so Ctrl, Shift, Alt must match the field order of InputKeys.
    return {m.testFlag(Qt::ControlModifier), m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::AltModifier)};
}

MouseButton buttonOf(Qt::MouseButton b)
{
    if (b == Qt::LeftButton)
        return MouseButton::Left;
    if (b == Qt::RightButton)
        return MouseButton::Right;
    return MouseButton::Other;
}

// Event handlers never let an exception into Qt's event dispatch.
template <class Fn>
void guarded(const char *tag, Fn &&fn)
{
    // After a failure control returns normally: the rest of fn is skipped, but statements after
    // the guarded call still run, such as the accept() in wheelEvent.
    try {
        fn();
    } catch (const std::exception &e) {
        doc::LogError(QString::fromLatin1(tag), QString::fromUtf8(e.what()));
    } catch (...) {
        doc::LogError(QString::fromLatin1(tag), QStringLiteral("Unknown failure"));
    }
}

// Alpha sits in the top byte, so 0x80FF0000 becomes red 255, green 0, blue 0, alpha 128.
void glColorArgb(QOpenGLFunctions_2_1 *gl, doc::ARGB c)
{
    gl->glColor4ub(GLubyte((c >> 16) & 0xFF), GLubyte((c >> 8) & 0xFF), GLubyte(c & 0xFF), GLubyte(c >> 24));
}

} // namespace

TForm_WorkSpace::TForm_WorkSpace(CanvasHost &host, QWidget *parent)
    : QOpenGLWidget(parent), m_editor(host, *this)
{
    // The format must be set before Qt creates the widget's context. The compatibility profile is
    // required because display lists, the matrix stack and glBegin do not exist in a core profile.
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setAlphaBufferSize(8);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    setFormat(format);
    // Without tracking, Qt sends move events only while a button is held, and the editor would not
    // see the pointer hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_editor.DragThreshold = QApplication::styleHints()->startDragDistance();

    m_cursors[curDefault] = QCursor(Qt::ArrowCursor);
    m_cursors[curSizeNWSE] = QCursor(Qt::SizeFDiagCursor);
    m_cursors[curSizeNS] = QCursor(Qt::SizeVerCursor);
    m_cursors[curSizeNESW] = QCursor(Qt::SizeBDiagCursor);
    m_cursors[curSizeWE] = QCursor(Qt::SizeHorCursor);
    // This cross is the fallback: it stays in place when the cursor file is missing or loading it
    // throws an Exception.
    m_cursors[curRotate] = QCursor(Qt::CrossCursor);
    const QString rotateCursor = host.imagesDir() + QStringLiteral("CursorRotare.cur");
    if (imaging::pictureFileExists(rotateCursor)) {
        // The skin's rotate cursor, with the hot spot its file states.
        try {
            const imaging::CursorPicture c = imaging::loadCursorFile(rotateCursor);
            m_cursors[curRotate] = QCursor(QPixmap::fromImage(c.Image), c.HotSpot.x(), c.HotSpot.y());
        } catch (const Exception &e) {
            doc::LogError(QStringLiteral("U1.WG.1036"), e.message());
        }
    }
    m_cursors[curMove] = QCursor(Qt::SizeAllCursor);
}

TForm_WorkSpace::~TForm_WorkSpace()
{
    // Must come first. The base class destroys the context after this class's members are gone,
    // and the connected lambda would then touch a dead scene and map.
    QObject::disconnect(m_contextGone);
    // With m_gl null there is nothing to release: either no context was set up or forgetGlObjects
    // has already dropped the names.
    if (m_gl && context()) {
        makeCurrent();
        freeGlObjects();
        doneCurrent();
    }
}

void TForm_WorkSpace::freeGlObjects()
{
    m_editor.ClearScene();
    CanvasScene &s = m_editor.Scene;
    // These records are members of the scene itself, so they outlive ClearScene and their lists
    // and textures are released one by one here.
    for (doc::TObj *rec : {&s.LeftHalf, &s.RightHalf, &s.SpineStrip, &s.HandleIcon, &s.RotateIcon, &s.SwapIcon,
                           &s.LowResIcon1, &s.LowResIcon2, &s.StatusLabel}) {
        deleteObjectLists(*rec);
        deleteTextures(*rec);
    }
    deleteList(m_selectionList);
}

// The gate for GL work that may start outside painting. On false, callers skip the GL calls, and
// the delete methods still zero their names.
bool TForm_WorkSpace::makeGlCurrent()
{
    if (!m_gl)
        return false;
    makeCurrent();
    return true;
}

// Takes the name by reference and zeroes it even without a context, so a second delete does
// nothing and the next build asks the driver for a new name.
void TForm_WorkSpace::deleteList(unsigned &list)
{
    if (list != 0 && makeGlCurrent())
        m_gl->glDeleteLists(list, 1);
    list = 0;
}

// Qt calls this once per context, so it can run again during the widget's life. An early return
// leaves m_gl unset on a first start, and painting then does nothing.
void TForm_WorkSpace::initializeGL()
{
    QOpenGLContext *ctx = context();
    if (!ctx || !ctx->isValid()) {
        doc::LogError(QStringLiteral("IWS.OOGL.1305"), QStringLiteral("Not created graphics context."), true);
        return;
    }
    auto *gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(ctx);
    if (!gl) {
        doc::LogError(QStringLiteral("IWS.OOGL.1297"), QStringLiteral("Not specified pixel format."), true);
        return;
    }
    if (!gl->initializeOpenGLFunctions()) {
        doc::LogError(QStringLiteral("IWS.OOGL.1310"), QStringLiteral("Not activated OpenGL graphics."), true);
        return;
    }
    m_gl = gl;
    // Moving the widget to another window gives it a new context; the old one takes every
    // texture and list with it.
    QObject::disconnect(m_contextGone);
    // A direct connection runs the slot inside the signal, before the context goes. The handle is
    // kept so that the destructor and the next initializeGL can cut the link to the old context.
    m_contextGone = connect(ctx, &QOpenGLContext::aboutToBeDestroyed, this, [this] { forgetGlObjects(); },
                            Qt::DirectConnection);
    m_gl->glClearDepth(1.0);
    m_gl->glEnable(GL_DEPTH_TEST);
    ApplyCanvasColors();
    guarded("UWS.FS.48", [&] {
        // The icon textures belong to one context as well, so they are set up anew before any
        // sheet is loaded. The client size goes to the editor before the projection, which reads
        // the editor's View.
        m_editor.SetupHandleIcons();
        m_editor.setClientSize(width(), height());
        SetProjection();
        // A scene that lost its context is built again from the album.
        if (m_editor.hasSheet())
            m_editor.LoadSheetIntoScene(*m_editor.geometry());
    });
}

// Zeroes names without deleting them. The dying context frees its own objects, and an old number
// passed to glDelete in a new context could hit an unrelated texture that got the same number.
void TForm_WorkSpace::forgetGlObjects()
{
    CanvasScene &s = m_editor.Scene;
    auto forget = [](doc::TObj &rec) { rec.Texture = rec.ShadowTexture = 0; };
    for (auto &rec : s.SceneObjects)
        forget(*rec);
    for (doc::TObj *rec : {&s.LeftHalf, &s.RightHalf, &s.SpineStrip, &s.HandleIcon, &s.RotateIcon, &s.SwapIcon,
                           &s.LowResIcon1, &s.LowResIcon2, &s.StatusLabel})
        forget(*rec);
    if (s.PouchOverlay) {
        forget(*s.PouchOverlay);
        // Built once per album from the first sheet: it is rebuilt by the next load.
        s.PouchOverlay.reset();
    }
    // Keeping the entries would make buildObjectList reuse list names from the old context, as it
    // generates a name only when the stored one is 0.
    m_lists.clear();
    m_borderList = m_gridList = m_marginsList = m_selectionList = 0;
    // From here until the next successful initializeGL, makeGlCurrent returns false and DrawScene
    // returns at once.
    m_gl = nullptr;
}

// Samples the palette at the time of the call, so a later palette change shows only after another
// call. The screen and the thumbnail both clear with these values.
void TForm_WorkSpace::ApplyCanvasColors()
{
    const QColor c = palette().color(QPalette::Window);
    m_clearColor[0] = float(c.redF());
    m_clearColor[1] = float(c.greenF());
    m_clearColor[2] = float(c.blueF());
}

void TForm_WorkSpace::SetProjection()
{
    if (makeGlCurrent())
        applyProjection();
}

// With the context current; making it current again would bind the widget's own framebuffer
// in the middle of a read-back.
void TForm_WorkSpace::applyProjection()
{
    m_gl->glMatrixMode(GL_PROJECTION);
    m_gl->glLoadIdentity();
    // Bottom is PageHeight and top is 0, so the origin is the top left corner and y grows
    // downwards in page units. With near -100 and far 10, z from -10 to 100 is visible and a
    // larger z lies nearer the viewer.
    m_gl->glOrtho(0, m_editor.View.PageWidth, m_editor.View.PageHeight, 0, -100, 10);
    m_gl->glMatrixMode(GL_MODELVIEW);
    m_gl->glLoadIdentity();
    // Textures are uploaded with premultiplied colour, hence the source factor GL_ONE;
    // GL_SRC_ALPHA would apply alpha twice and darken soft edges.
    m_gl->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_gl->glEnable(GL_BLEND);
    m_gl->glEnable(GL_POINT_SMOOTH);
}

// Only the editor learns the new size. Viewport and projection need no update here because
// DrawScene sets both in each frame that shows a sheet.
void TForm_WorkSpace::resizeGL(int w, int h)
{
    guarded("UWS.FR.1", [&] { m_editor.setClientSize(w, h); });
}

void TForm_WorkSpace::applyViewport()
{
    if (!makeGlCurrent())
        return;
    const QRect v = m_editor.View.Viewport;
    setGlViewport(v.x(), v.y(), v.width(), v.height());
}

void TForm_WorkSpace::setGlViewport(int x, int y, int w, int h)
{
    // The editor counts in the widget's pixels; the framebuffer may have more of them.
    const qreal r = devicePixelRatioF();
    // With a ratio of 1.5 a width of 100 becomes 150. Fractions are cut, so 101 at 1.25 gives 126.
    m_gl->glViewport(GLint(x * r), GLint(y * r), GLsizei(w * r), GLsizei(h * r));
}

void TForm_WorkSpace::setCanvasCursor(int index)
{
    // An index outside the table leaves the current cursor unchanged.
    if (index >= 0 && index < int(m_cursors.size()))
        setCursor(m_cursors[size_t(index)]);
}

// Replaces the texture in one slot of the record. Standard exceptions end in the log under
// failureTag, so the caller gets no sign of failure other than the record's state.
void TForm_WorkSpace::uploadTexture(doc::TObj &rec, TextureSlot slot, const QImage &image, bool topDown,
                                    const QString &failureTag)
{
    quint32 &name = slot == TextureSlot::Object ? rec.Texture : rec.ShadowTexture;
    try {
        // Tested before the old texture is touched: without a context the record keeps its
        // previous name.
        if (!makeGlCurrent())
            throw Exception(QStringLiteral("The canvas has no OpenGL context yet"));
        if (name != 0)
            m_gl->glDeleteTextures(1, &name);
        name = 0;
        m_gl->glGenTextures(1, &name);
        m_gl->glBindTexture(GL_TEXTURE_2D, name);
        // The default minifying filter expects mipmaps; with only level 0 uploaded the texture
        // would be incomplete and the quad would be drawn without it.
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // A null image becomes one transparent pixel, so the record still gets a valid texture and
        // its quad draws nothing visible.
        QImage pixels = image.isNull() ? QImage(1, 1, QImage::Format_ARGB32_Premultiplied) : image;
        if (image.isNull())
            pixels.fill(Qt::transparent);
        if (pixels.format() != QImage::Format_ARGB32_Premultiplied)
            pixels = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A picture file goes up from its bottom row, as texture rows run upwards.
        if (!topDown)
            pixels = pixels.mirrored(false, true);
        m_gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // The row length is counted in pixels, so bytesPerLine is divided by the 4 bytes of a
        // pixel. It is context state and goes back to 0 below, otherwise later uploads would step
        // through memory with this picture's stride.
        m_gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(pixels.bytesPerLine() / 4));
        // 32-bit ARGB lies in memory as blue, green, red, alpha: the texture blob's byte order.
        m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels.width(), pixels.height(), 0, GL_BGRA,
                           GL_UNSIGNED_BYTE, pixels.constBits());
        m_gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        m_gl->glBindTexture(GL_TEXTURE_2D, 0);
        // Remembers which way up the rows are; buildObjectList hands it to compileQuad to choose
        // the texture coordinates. One flag serves both slots, so a record's object and shadow
        // textures must be uploaded the same way up.
        rec.BlobTexture = topDown;
    } catch (const std::exception &e) {
        doc::LogError(failureTag, QString::fromUtf8(e.what()));
    }
}

void TForm_WorkSpace::deleteTextures(doc::TObj &rec)
{
    if (makeGlCurrent()) {
        if (rec.Texture != 0)
            m_gl->glDeleteTextures(1, &rec.Texture);
        if (rec.ShadowTexture != 0)
            m_gl->glDeleteTextures(1, &rec.ShadowTexture);
    }
    // Cleared even when no context was available, so a stale name cannot reach a later build.
    rec.Texture = 0;
    rec.ShadowTexture = 0;
}

void TForm_WorkSpace::deleteShadowTexture(doc::TObj &rec)
{
    if (rec.ShadowTexture != 0 && makeGlCurrent())
        m_gl->glDeleteTextures(1, &rec.ShadowTexture);
    rec.ShadowTexture = 0;
    // The shadow list has the deleted texture's name baked in, so it goes too. The map entry and
    // its quad list stay, and DrawObjectShadow skips the record because its shadow list is 0.
    const auto it = m_lists.find(&rec);
    if (it != m_lists.end())
        deleteList(it->second.shadow);
}

// Records a textured rectangle with its top left corner at the origin; the caller places it
// through the matrix. The texture name is fixed at compile time, so uploadTexture, which generates
// a new name, must be followed by a rebuild.
void TForm_WorkSpace::compileQuad(unsigned list, unsigned texture, float w, float h, bool topDown, bool shadow)
{
    m_gl->glNewList(list, GL_COMPILE);
    m_gl->glEnable(GL_TEXTURE_2D);
    m_gl->glEnable(GL_BLEND);
    m_gl->glNormal3f(0, 0, 1);
    m_gl->glBindTexture(GL_TEXTURE_2D, texture);
    m_gl->glBegin(GL_QUADS);
    // The wrap mode is left at its default, repeat, so linear filtering at exactly 0 or 1 would
    // mix in the opposite edge. The inset avoids that: on a side of 1000 texels, 0.001 is one
    // whole texel.
    if (topDown && !shadow) {
        m_gl->glTexCoord2f(0.001f, 0.999f);
        m_gl->glVertex2f(0, h);
        m_gl->glTexCoord2f(0.999f, 0.999f);
        m_gl->glVertex2f(w, h);
        m_gl->glTexCoord2f(0.999f, 0.001f);
        m_gl->glVertex2f(w, 0);
        m_gl->glTexCoord2f(0.001f, 0.001f);
        m_gl->glVertex2f(0, 0);
    } else if (topDown) {
        m_gl->glTexCoord2f(0, 1);
        m_gl->glVertex2f(0, h);
        m_gl->glTexCoord2f(1, 1);
        m_gl->glVertex2f(w, h);
        m_gl->glTexCoord2f(1, 0);
        m_gl->glVertex2f(w, 0);
        m_gl->glTexCoord2f(0, 0);
        m_gl->glVertex2f(0, 0);
    } else {
        // These pictures were flipped on upload, so t = 0 is the picture's bottom row and belongs
        // to the vertices at y = h.
        m_gl->glTexCoord2f(0, 0);
        m_gl->glVertex2f(0, h);
        m_gl->glTexCoord2f(1, 0);
        m_gl->glVertex2f(w, h);
        m_gl->glTexCoord2f(1, 1);
        m_gl->glVertex2f(w, 0);
        m_gl->glTexCoord2f(0, 1);
        m_gl->glVertex2f(0, 0);
    }
    m_gl->glEnd();
    m_gl->glDisable(GL_TEXTURE_2D);
    // Blending is off after the list has run, even though applyProjection turned it on. Drawing
    // that needs it afterwards must enable it itself.
    m_gl->glDisable(GL_BLEND);
    m_gl->glEndList();
}

// Compiles the record's quad list and, if it has a shadow texture, its shadow list, reusing names
// already generated. The scale applies to the quad only; the shadow has a fixed factor.
void TForm_WorkSpace::buildObjectList(doc::TObj &rec, float scale)
{
    if (!makeGlCurrent())
        return;
    // List names come from the driver, one pair per record: an object's shadow list can never be
    // another object's quad list, whatever the object IDs.
    Lists &l = m_lists[&rec];
    if (rec.ShadowTexture != 0) {
        if (l.shadow == 0)
            l.shadow = m_gl->glGenLists(1);
        // Read once per list, not per frame: the shadow text may name a ".shadow" file.
        l.shadowParams = doc::TShadow();
        try {
            l.shadowParams = doc::ReadShadowSpec(rec.PARAMS.value(QStringLiteral("Cien")));
        } catch (const std::exception &) {
            // An unreadable ".shadow" file keeps the default offsets.
        }
        // 0.375 is 1.25 times the 0.3 used for drawing, so the shadow reaches past the object:
        // SZER 1000 gives an object width of 300 and a shadow width of 375, or 37.5 more on each
        // side.
        compileQuad(l.shadow, rec.ShadowTexture, float(rec.SZER * 0.375), float(rec.WYS * 0.375), rec.BlobTexture, true);
    } else {
        deleteList(l.shadow);
    }
    if (l.quad == 0)
        l.quad = m_gl->glGenLists(1);
    compileQuad(l.quad, rec.Texture, float(scale * rec.SZER), float(scale * rec.WYS), rec.BlobTexture, false);
}

// Must run before the record is destroyed. Entries are found by address, so a new record allocated
// at the same address would otherwise inherit these lists.
void TForm_WorkSpace::deleteObjectLists(const doc::TObj &rec)
{
    const auto it = m_lists.find(&rec);
    if (it == m_lists.end())
        return;
    deleteList(it->second.quad);
    deleteList(it->second.shadow);
    m_lists.erase(it);
}

// A record without a compiled quad is skipped silently. This needs m_gl to be set and the context
// to be current.
void TForm_WorkSpace::callRecordList(const doc::TObj &rec)
{
    const auto it = m_lists.find(&rec);
    if (it != m_lists.end() && it->second.quad != 0)
        m_gl->glCallList(it->second.quad);
}

// The lists bake in the view's scale, the grid segments and the margin outlines, so they must be
// built again when any of these change. The border and margin builders have no context check of
// their own and rely on the one here.
void TForm_WorkSpace::buildSheetLists()
{
    if (!makeGlCurrent())
        return;
    SetProjection();
    applyViewport();
    buildBorderShadowList();
    buildGridList();
    buildMarginsList();
}

void TForm_WorkSpace::buildBorderShadowList()
{
    const CanvasView &v = m_editor.View;
    if (m_borderList == 0)
        m_borderList = m_gl->glGenLists(1);
    // Scale is window pixels per page unit, so 1 / scale is one pixel in page units: at a scale of
    // 0.5 it is 2. The frame is inset by that much on all four sides.
    const float ix = float(1.0 / v.ScaleX);
    const float iy = float(1.0 / v.ScaleY);
    const float w = v.PageWidth - 2 * ix;
    const float h = v.PageHeight - 2 * iy;
    m_gl->glNewList(m_borderList, GL_COMPILE);
    m_gl->glPushMatrix();
    m_gl->glTranslatef(0, 0, depth::BorderShadow);
    m_gl->glEnable(GL_BLEND);
    // Four strokes lie on top of each other, with widths 1, 3, 5, 7 and alpha 140, 70, 35, 17,
    // which makes the edge fade outwards.
    int alpha = 140;
    for (int g = 1; g <= 7; g += 2) {
        m_gl->glLineWidth(float(g));
        m_gl->glColor4ub(0, 0, 0, GLubyte(alpha));
        m_gl->glBegin(GL_LINE_LOOP);
        m_gl->glVertex2f(ix, iy);
        m_gl->glVertex2f(ix + w, iy);
        m_gl->glVertex2f(ix + w, iy + h);
        m_gl->glVertex2f(ix, iy + h);
        m_gl->glEnd();
        // Wide lines leave notches where they meet at a corner. Points of the same size soften
        // them, drawn round because applyProjection enables GL_POINT_SMOOTH.
        m_gl->glPointSize(float(g));
        m_gl->glBegin(GL_POINTS);
        m_gl->glVertex2f(0.5f, 0.5f);
        m_gl->glVertex2f(w - 0.5f, 0.5f);
        m_gl->glVertex2f(w - 0.5f, h - 0.5f);
        m_gl->glVertex2f(0.5f, h - 0.5f);
        m_gl->glEnd();
        alpha /= 2;
    }
    // Replaying a list changes the current state. White must be restored because the current
    // colour multiplies the textures drawn later.
    m_gl->glColor4ub(255, 255, 255, 255);
    m_gl->glDisable(GL_BLEND);
    m_gl->glLineWidth(1);
    m_gl->glPointSize(1);
    m_gl->glPopMatrix();
    m_gl->glEndList();
}

void TForm_WorkSpace::buildGridList()
{
    // Has its own context check, unlike its two neighbours, so it can also be called alone when
    // just the grid changes.
    if (!makeGlCurrent())
        return;
    if (m_gridList == 0)
        m_gridList = m_gl->glGenLists(1);
    m_gl->glNewList(m_gridList, GL_COMPILE);
    m_gl->glEnable(GL_BLEND);
    m_gl->glLineWidth(1);
    m_gl->glBegin(GL_LINES);
    for (const GridSegment &s : m_editor.GridGeometry.Segments) {
        // Colour and depth come from each segment, so different kinds of lines can share one list.
        // With no segments the list is compiled empty.
        glColorArgb(m_gl, s.Color);
        m_gl->glVertex3f(float(s.From.x()), float(s.From.y()), s.Depth);
        m_gl->glVertex3f(float(s.To.x()), float(s.To.y()), s.Depth);
    }
    m_gl->glEnd();
    m_gl->glColor4ub(255, 255, 255, 255);
    m_gl->glDisable(GL_BLEND);
    m_gl->glEndList();
}

void TForm_WorkSpace::buildMarginsList()
{
    if (m_marginsList == 0)
        m_marginsList = m_gl->glGenLists(1);
    m_gl->glNewList(m_marginsList, GL_COMPILE);
    m_gl->glEnable(GL_BLEND);
    m_gl->glLineWidth(1);
    // No colour is set in this list on purpose: DrawMargins replays it twice with a different
    // colour and dash pattern.
    for (const QRectF &r : m_editor.Margins.Outlines) {
        m_gl->glBegin(GL_LINE_LOOP);
        m_gl->glVertex3f(float(r.left()), float(r.top()), depth::Margins);
        m_gl->glVertex3f(float(r.left() + r.width()), float(r.top()), depth::Margins);
        m_gl->glVertex3f(float(r.left() + r.width()), float(r.top() + r.height()), depth::Margins);
        m_gl->glVertex3f(float(r.left()), float(r.top() + r.height()), depth::Margins);
        m_gl->glEnd();
    }
    m_gl->glDisable(GL_BLEND);
    m_gl->glEndList();
}

// Compiles handles, icons and dashed outline in window pixels, not page units: SZER 1000 at ScaleX
// 0.5 gives a width of 150. It must run again when the selection, its size or the scale changes.
// Without a selection it returns and leaves the old list in place.
void TForm_WorkSpace::buildSelectionFrameList()
{
    const doc::TObj *s = m_editor.Scene.Selected;
    if (!s || !makeGlCurrent())
        return;
    const CanvasView &v = m_editor.View;
    const float w = float(s->SZER * 0.3 * v.ScaleX);
    const float h = float(s->WYS * 0.3 * v.ScaleY);
    if (m_selectionList == 0)
        m_selectionList = m_gl->glGenLists(1);
    const CanvasScene &scene = m_editor.Scene;
    // A glCallList inside a list is stored as a reference to the name. If an icon is recompiled
    // under the same name, this list shows the new icon without a rebuild.
    auto icon = [&](const doc::TObj &rec, float x, float y) {
        m_gl->glPushMatrix();
        m_gl->glTranslatef(x, y, 0);
        callRecordList(rec);
        m_gl->glPopMatrix();
    };
    m_gl->glNewList(m_selectionList, GL_COMPILE);
    // Icons are drawn from their top left corner, so this shift moves them back over the points
    // they mark. It is undone before the outline, which has to lie on the object's real edges.
    m_gl->glTranslatef(-8.5f, -8.5f, 0);
    if (!isLockedKind(s->TYP) && m_editor.HandlesEnabled) {
        // The four corners come first, then the midpoints of the four sides.
        const float pts[8][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}};
        for (const auto &p : pts)
            icon(scene.HandleIcon, p[0], p[1]);
        // The rotate icon sits a tenth of the width in from the right edge at half height: for w =
        // 150, x is 135.
        icon(scene.RotateIcon, w - 0.1f * w, h / 2);
    }
    // The decision is stored in the editor while the list is built, so the flag there agrees with
    // what the list draws.
    m_editor.SwapIconShown = SwapIconRule(*s, v.ScaleX, v.ScaleY);
    if (m_editor.SwapIconShown)
        icon(scene.SwapIcon, 14, 14);
    m_gl->glTranslatef(8.5f, 8.5f, 0);
    m_gl->glEnable(GL_LINE_STIPPLE);
    m_gl->glEnable(GL_BLEND);
    m_gl->glLineWidth(2);
    // 0x4444 and 0x1111 have no bit in common, so the grey and the white dashes fall in different
    // places. With factor 2, each pass draws 2 pixels out of every 8.
    m_gl->glLineStipple(2, 0x4444);
    auto outline = [&] {
        m_gl->glBegin(GL_LINE_LOOP);
        m_gl->glVertex2f(0, 0);
        m_gl->glVertex2f(w, 0);
        m_gl->glVertex2f(w, h);
        m_gl->glVertex2f(0, h);
        m_gl->glEnd();
    };
    // Alpha 64 of 255 is about 0.25, just above the 0.2 limit of the alpha test in
    // DrawSelectionFrame. A value of 51 or less would make the outline disappear.
    m_gl->glColor4ub(128, 128, 128, 64);
    outline();
    m_gl->glLineStipple(2, 0x1111);
    m_gl->glColor4ub(255, 255, 255, 64);
    outline();
    m_gl->glDisable(GL_LINE_STIPPLE);
    m_gl->glDisable(GL_BLEND);
    m_gl->glLineWidth(1);
    m_gl->glColor4ub(255, 255, 255, 255);
    m_gl->glEndList();
}

void TForm_WorkSpace::deleteSheetLists()
{
    deleteList(m_selectionList);
    deleteList(m_borderList);
    deleteList(m_gridList);
    deleteList(m_marginsList);
}

void TForm_WorkSpace::paintGL()
{
    guarded("UWS.DS.1", [&] { DrawScene(); });
}

// Expects the context to be current already, as Qt arranges before paintGL. Pages, objects and
// overlays are separated by depth values, but blended parts still have to be drawn after what
// shows through them.
void TForm_WorkSpace::DrawScene()
{
    if (!m_gl)
        return;
    m_gl->glClearColor(m_clearColor[0], m_clearColor[1], m_clearColor[2], 0);
    m_gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!m_editor.hasSheet())
        return;
    m_gl->glEnable(GL_DEPTH_TEST);
    applyProjection();
    const QRect v = m_editor.View.Viewport;
    if (m_borderList != 0) {
        // Two extra pixels on each side let the outer part of the wide border strokes show, as the
        // page viewport would clip them at its edge.
        setGlViewport(v.x() - 2, v.y() - 2, v.width() + 4, v.height() + 4);
        m_gl->glCallList(m_borderList);
    }
    setGlViewport(v.x(), v.y(), v.width(), v.height());
    DrawPageContent(true);
    if (m_editor.Scene.Selected)
        DrawSelectionFrame();
    if (m_editor.Grid.Enabled && m_editor.Grid.Visible && m_gridList != 0)
        m_gl->glCallList(m_gridList);
    DrawMargins();
    m_gl->glFlush();
}

// Shared by the screen and the thumbnail, so the selection frame, grid and margins are left to
// DrawScene.
void TForm_WorkSpace::DrawPageContent(bool)
{
    const CanvasScene &s = m_editor.Scene;
    const QString &layout = s.LayoutCode;
    m_gl->glColor4ub(255, 255, 255, 255);
    // An X as the first character of the layout code moves the left half to the HiddenHalf depth,
    // and an X as the second does so for the right half. The size test protects the index when the
    // code has fewer than two characters.
    DrawSceneObject(s.LeftHalf, layout.startsWith(u'X') ? depth::HiddenHalf : depth::Background, 0);
    DrawSceneObject(s.RightHalf, layout.size() > 1 && layout[1] == u'X' ? depth::HiddenHalf : depth::Background, 0);
    const int count = int(s.SceneObjects.size());
    // Depths are derived from the object count, so adding or removing an object shifts the whole
    // stack. Later entries in the vector are drawn later.
    const float shadowOffset = ShadowDepthOffset(count);
    for (int i = 0; i < count; ++i)
        DrawSceneObject(*s.SceneObjects[size_t(i)], ObjectDepth(i, count), shadowOffset);
    if (s.IsCover && s.PouchOverlay)
        DrawSceneObject(*s.PouchOverlay, depth::PouchOverlay, 0);
    if (s.SpineWidth != 0)
        DrawSceneObject(s.SpineStrip, depth::SpineStrip, 0);
}

void TForm_WorkSpace::DrawSceneObject(const doc::TObj &rec, float z, float shadowOffset)
{
    // The shadow is blended, so it is drawn before its object and at a slightly different depth.
    // Coming before the tint below, it keeps its own colour on a drop target.
    if (rec.ShadowTexture != 0)
        DrawObjectShadow(rec, z - shadowOffset);
    const bool target = &rec == m_editor.Scene.DropTarget;
    // The current colour multiplies the texture, so red and green are halved and the target looks
    // blue. White is restored at the end for the next object.
    if (target)
        m_gl->glColor4ub(127, 127, 255, 250);
    m_gl->glPushMatrix();
    // Positions are cut to whole page units: POZX 105 gives 31.5 and is drawn at 31.
    m_gl->glTranslatef(float(truncInt(rec.POZX * 0.3)), float(truncInt(rec.POZY * 0.3)), z);
    if (rec.OBROT != 0) {
        const int w = truncInt(rec.SZER * 0.3);
        const int h = truncInt(rec.WYS * 0.3);
        // Moves the origin to the centre, turns, and moves back, so the object rotates about its
        // middle. Without this it would swing around its top left corner.
        m_gl->glTranslatef(float(w / 2), float(h / 2), 0);
        m_gl->glRotatef(float(rec.OBROT), 0, 0, 1);
        m_gl->glTranslatef(-float(w / 2), -float(h / 2), 0);
    }
    callRecordList(rec);
    m_gl->glPopMatrix();
    if (target)
        m_gl->glColor4ub(255, 255, 255, 255);
}

void TForm_WorkSpace::DrawObjectShadow(const doc::TObj &rec, float z)
{
    const auto it = m_lists.find(&rec);
    if (it == m_lists.end() || it->second.shadow == 0)
        return;
    const doc::TShadow &shadow = it->second.shadowParams;
    const float w = float(rec.SZER * 0.3);
    const float h = float(rec.WYS * 0.3);
    m_gl->glPushMatrix();
    // The shadow is 1.25 times as wide as the object, so it starts an eighth of the width earlier:
    // 37.5 for w = 300. DX and DY are applied before the rotation, so the shadow falls in the same
    // direction whatever the object's angle.
    m_gl->glTranslatef(float(rec.POZX * 0.3) - 0.125f * w + shadow.DX - 1, float(rec.POZY * 0.3) - 0.125f * h + shadow.DY - 1, z);
    if (rec.OBROT != 0) {
        // 0.625 is half of 1.25: for w = 300 the turning point is 187.5, the middle of the 375
        // wide shadow.
        m_gl->glTranslatef(0.625f * w, 0.625f * h, 0);
        m_gl->glRotatef(float(rec.OBROT), 0, 0, 1);
        m_gl->glTranslatef(-0.625f * w, -0.625f * h, 0);
    }
    m_gl->glCallList(it->second.shadow);
    m_gl->glPopMatrix();
}

// Needs a selected object; DrawScene checks this before calling.
void TForm_WorkSpace::DrawSelectionFrame()
{
    const doc::TObj &s = *m_editor.Scene.Selected;
    const CanvasView &v = m_editor.View;
    const QRect frame = ObjectWindowRect(v, s);
    const int x = frame.x();
    const int y = frame.y();
    const int w = frame.width();
    const int h = frame.height();
    // The lower bound of 1 keeps the divisions below valid while the client size is still zero.
    const int cw = std::max(1, v.ClientWidth);
    const int ch = std::max(1, v.ClientHeight);
    // The viewport covers the whole client area, so handles may extend beyond the page. The
    // projection still spans the page, so sx and sy turn window pixels into page units: a
    // PageWidth of 600 over 1200 pixels gives 0.5.
    setGlViewport(0, 0, cw, ch);
    const double sx = v.PageWidth / double(cw);
    const double sy = v.PageHeight / double(ch);
    DrawStatusLabel(sx, sy);
    m_gl->glEnable(GL_ALPHA_TEST);
    // Faint pixels are dropped altogether, so the transparent parts of icons do not write depth
    // and hide what is drawn behind them later.
    m_gl->glAlphaFunc(GL_GREATER, 0.2f);
    m_gl->glPushMatrix();
    m_gl->glTranslatef(0, 0, depth::SelectionFrame);
    m_gl->glScalef(float(sx), float(sy), 1);
    m_gl->glTranslatef(float(x), float(y), 0);
    // Drawn before the rotation, so the warning icon stays upright on a turned object.
    DrawQualityIcon(w, h);
    if (s.OBROT != 0) {
        m_gl->glTranslatef(float(w / 2), float(h / 2), 0);
        m_gl->glRotatef(float(s.OBROT), 0, 0, 1);
        m_gl->glTranslatef(-float(w / 2), -float(h / 2), 0);
    }
    if (m_selectionList != 0)
        m_gl->glCallList(m_selectionList);
    m_gl->glPopMatrix();
    // The grid and the margins are drawn next in page coordinates and need the page viewport back.
    setGlViewport(v.Viewport.x(), v.Viewport.y(), v.Viewport.width(), v.Viewport.height());
    m_gl->glDisable(GL_ALPHA_TEST);
}

void TForm_WorkSpace::DrawQualityIcon(int w, int h)
{
    const doc::TObj &s = *m_editor.Scene.Selected;
    // A status text takes precedence over the icon. A Dpi or Quality of 0 shows nothing, Quality 1
    // picks the first icon and other values the second.
    if (!m_editor.StatusText.isEmpty() || s.Dpi == 0 || s.Quality == 0)
        return;
    m_gl->glPushMatrix();
    // Offsets the icon from the middle of the frame by 16 pixels each way: w = 150 puts its left
    // edge at 59.
    m_gl->glTranslatef(float(w / 2 - 16), float(h / 2 - 16), 0);
    callRecordList(s.Quality == 1 ? m_editor.Scene.LowResIcon1 : m_editor.Scene.LowResIcon2);
    m_gl->glPopMatrix();
}

// Paints the text anew in each frame that has one and uploads it as a texture. Called only with an
// object selected, since the label is placed relative to it.
void TForm_WorkSpace::DrawStatusLabel(double sx, double sy)
{
    const QString &text = m_editor.StatusText;
    if (text.isEmpty())
        return;
    const doc::TObj &s = *m_editor.Scene.Selected;
    const CanvasView &v = m_editor.View;
    QFont font(QStringLiteral("Verdana"), 10, QFont::Bold);
    const QFontMetricsF fm(font);
    // Leaves 4 pixels on each side of the text: an advance of 60 gives a label 68 wide.
    const QRectF measured(4, 2 - 1.5, fm.horizontalAdvance(text) + 8, fm.height() + 3);
    const int lw = std::max(1, truncInt(measured.width()));
    const int lh = std::max(1, truncInt(measured.height()));
    const QPoint origin = StatusLabelOrigin(v, s, lw, lh);
    const int left = origin.x();
    const int top = origin.y();

    QImage label(lw, lh, QImage::Format_ARGB32);
    label.fill(QColor(230, 230, 240, 160));
    {
        // The inner scope ends the painter before the image is read.
        QPainter p(&label);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(4, 1.5 + fm.ascent()), text);
    }
    // Stretched to a fixed power-of-two size for the mipmaps; the quad below squeezes it back to
    // lw by lh, so the text keeps its proportions on screen.
    const QImage stretched =
        label.scaled(256, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    doc::TObj &rec = m_editor.Scene.StatusLabel;
    uploadTexture(rec, TextureSlot::Object, stretched, true, QStringLiteral("UWS.AT.1352"));
    m_gl->glBindTexture(GL_TEXTURE_2D, rec.Texture);
    // Mipmaps are generated when level 0 is next written, which is why the same pixels are
    // uploaded again below. Rows of 256 pixels have no padding, so no row length is needed there.
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 32, 0, GL_BGRA, GL_UNSIGNED_BYTE, stretched.constBits());

    m_gl->glPushMatrix();
    m_gl->glTranslatef(0, 0, depth::StatusLabel);
    m_gl->glScalef(float(sx), float(sy), 1);
    m_gl->glTranslatef(float(left), float(top), 0);
    m_gl->glEnable(GL_TEXTURE_2D);
    m_gl->glEnable(GL_BLEND);
    m_gl->glBegin(GL_QUADS);
    m_gl->glTexCoord2f(0, 1);
    m_gl->glVertex2f(0, float(lh));
    m_gl->glTexCoord2f(1, 1);
    m_gl->glVertex2f(float(lw), float(lh));
    m_gl->glTexCoord2f(1, 0);
    m_gl->glVertex2f(float(lw), 0);
    m_gl->glTexCoord2f(0, 0);
    m_gl->glVertex2f(0, 0);
    m_gl->glEnd();
    m_gl->glDisable(GL_TEXTURE_2D);
    m_gl->glBindTexture(GL_TEXTURE_2D, 0);
    m_gl->glPopMatrix();
}

void TForm_WorkSpace::DrawMargins()
{
    // 0 hides the margins, 1 shows them only while they are violated, and other values show them
    // in either case.
    const int show = m_editor.Grid.ShowMargins;
    if (show == 0 || m_marginsList == 0)
        return;
    const bool violated = m_editor.MarginViolated();
    if (show == 1 && !violated)
        return;
    m_gl->glEnable(GL_LINE_STIPPLE);
    // 0xAAAA and 0x5555 are complements: the second pass fills the gaps of the first, giving
    // alternating dark and light dashes of 4 pixels.
    m_gl->glLineStipple(4, 0xAAAA);
    if (violated) {
        m_gl->glColor4ub(191, 0, 0, 255);
        m_gl->glCallList(m_marginsList);
        m_gl->glColor4ub(255, 127, 127, 255);
    } else {
        m_gl->glColor4ub(0, 191, 0, 127);
        m_gl->glCallList(m_marginsList);
        m_gl->glColor4ub(127, 255, 127, 127);
    }
    m_gl->glLineStipple(4, 0x5555);
    m_gl->glCallList(m_marginsList);
    m_gl->glDisable(GL_LINE_STIPPLE);
    m_gl->glColor4ub(255, 255, 255, 255);
}

// Renders the page into a 200 by 200 picture, stretched to the square whatever its proportions. On
// a missing context, sheet or framebuffer the caller's bitmap stays as it was.
void TForm_WorkSpace::RenderPageThumbnail(QImage &bitmap)
{
    if (!makeGlCurrent() || !m_editor.hasSheet())
        return;
    constexpr int size = 200;
    // The depth attachment is needed because the page content relies on depth values for its
    // stacking.
    QOpenGLFramebufferObject fbo(size, size, QOpenGLFramebufferObject::Depth);
    if (!fbo.isValid() || !fbo.bind()) {
        doc::LogError(QStringLiteral("UWS.RPT.1"), QStringLiteral("No framebuffer for the sheet thumbnail"));
        return;
    }
    // Set directly, not through setGlViewport, because this target has exactly 200 pixels whatever
    // the device pixel ratio.
    m_gl->glViewport(0, 0, size, size);
    m_gl->glClearColor(m_clearColor[0], m_clearColor[1], m_clearColor[2], 0);
    m_gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_gl->glEnable(GL_DEPTH_TEST);
    applyProjection();
    DrawPageContent(false);
    m_gl->glFlush();
    // Rows of 600 bytes keep the default pack alignment of 4.
    std::vector<uchar> buffer(size_t(size) * (size + 2) * 3);
    m_gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    m_gl->glReadPixels(0, 0, size, size, GL_BGR, GL_UNSIGNED_BYTE, buffer.data());
    fbo.release();
    QImage out(size, size, QImage::Format_BGR888);
    for (int i = 0; i < size; ++i)
        std::memcpy(out.scanLine(size - 1 - i), buffer.data() + size_t(i) * size * 3, size_t(size) * 3);
    bitmap = out;
    // Makes the widget's framebuffer current again and restores the page viewport that the
    // thumbnail replaced.
    applyViewport();
    update();
}

// Covers the canvas with a still picture of itself, or removes it. The label is a child widget
// created on first use and kept; clearing it releases the pixmap.
void TForm_WorkSpace::FreezeCanvas(bool show)
{
    if (!show) {
        if (m_still) {
            m_still->hide();
            m_still->clear();
        }
        return;
    }
    if (!m_still)
        m_still = new QLabel(this);
    // Rounds down to a multiple of 4 and adds 4, so the label exceeds the canvas by 1 to 4 pixels
    // and leaves no live strip: both 800 and 803 give 804.
    m_still->setGeometry(0, 0, (width() / 4) * 4 + 4, (height() / 4) * 4 + 4);
    m_still->setPixmap(QPixmap::fromImage(grabFramebuffer()));
    m_still->show();
    m_still->raise();
}

bool TForm_WorkSpace::canvasFrozen() const
{
    // isVisible also depends on the parents, so this is false while the widget itself is not
    // shown, even after FreezeCanvas(true).
    return m_still && m_still->isVisible();
}

void TForm_WorkSpace::mousePressEvent(QMouseEvent *event)
{
    guarded("UWS.FMD.1", [&] {
        const QPoint p = event->position().toPoint();
        m_editor.mousePress(p.x(), p.y(), buttonOf(event->button()), keysOf(event->modifiers()));
        setFocus();
    });
}

void TForm_WorkSpace::mouseMoveEvent(QMouseEvent *event)
{
    guarded("UWS.FMM.1", [&] {
        const QPoint p = event->position().toPoint();
        // Asks for the buttons held down, because in a move event button() is Qt::NoButton.
        m_editor.mouseMove(p.x(), p.y(), event->buttons().testFlag(Qt::LeftButton),
                           event->buttons().testFlag(Qt::RightButton), keysOf(event->modifiers()));
    });
}

void TForm_WorkSpace::mouseReleaseEvent(QMouseEvent *event)
{
    guarded("UWS.FMU.1", [&] {
        const QPoint p = event->position().toPoint();
        // The released button is found in button(); buttons() no longer contains it.
        m_editor.mouseRelease(p.x(), p.y(), buttonOf(event->button()), keysOf(event->modifiers()));
        setFocus();
    });
}

void TForm_WorkSpace::wheelEvent(QWheelEvent *event)
{
    guarded("UWS.FMW.1", [&] {
        setFocus();
        const QPoint p = event->position().toPoint();
        // HandleCanvasWheel takes no position, so the pointer position has to be stored first.
        m_editor.LastWindowPoint = p;
        if (const int direction = WheelDirection(event->angleDelta(), event->modifiers()))
            m_editor.HandleCanvasWheel(direction > 0, keysOf(event->modifiers()));
    });
    // Outside guarded, so the event stops here even after a failure and does not scroll a parent
    // widget.
    event->accept();
}

// Entry for wheel steps that do not arrive as this widget's own event. It leaves LastWindowPoint
// at its last value, and exceptions go through to the caller.
void TForm_WorkSpace::HandleCanvasWheel(bool up, Qt::KeyboardModifiers modifiers)
{
    setFocus();
    m_editor.HandleCanvasWheel(up, keysOf(modifiers));
}

int WheelDirection(QPoint angleDelta, Qt::KeyboardModifiers modifiers)
{
    // X11 turns the wheel with Alt held into a horizontal one.
    const int delta = angleDelta.y() != 0 || !modifiers.testFlag(Qt::AltModifier) ? angleDelta.y() : angleDelta.x();
    return delta > 0 ? 1 : delta < 0 ? -1 : 0;
}

void TForm_WorkSpace::keyPressEvent(QKeyEvent *event)
{
    // Alt is the crop modifier; it must not open the window menu.
    if (event->key() == Qt::Key_Alt) {
        event->accept();
        return;
    }
    QOpenGLWidget::keyPressEvent(event);
}

void TForm_WorkSpace::keyReleaseEvent(QKeyEvent *event)
{
    // Runs for the release of any key, including Alt, whose press is swallowed above. The base
    // class gets the event even if the editor failed.
    guarded("UWS.FKU.1", [&] { m_editor.keyRelease(); });
    QOpenGLWidget::keyReleaseEvent(event);
}

} // namespace zv::ws
