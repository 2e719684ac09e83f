// The main window's side of the canvas: docking it, and what the album operations refresh on it.
#include "app/form_app_zr8.h"

#include "app/canvas_dock.h"
#include "app/placeholder_canvas.h"
#include "document/log.h"

#include <QCoreApplication>
#include <QLayout>

namespace zv::app {

namespace {
// Shared by all windows of the process and read only in CreateCanvas.
TFormAppZR8::CanvasKind g_canvasKind = TFormAppZR8::CanvasKind::OpenGL;
} // namespace

void TFormAppZR8::setCanvasKind(CanvasKind kind)
{
    // Takes effect at the next CreateCanvas; a canvas that already exists is not exchanged.
    g_canvasKind = kind;
}

ws::CanvasWindow *TFormAppZR8::canvasWindow() const
{
    // Null whenever the OpenGL canvas is not the current one, even if its dock still exists behind
    // the placeholder. The scene methods below go through this test, which is why most of them
    // quietly do nothing on the placeholder.
    return m_canvasDock && m_canvas == m_canvasDock.get() ? &m_canvasDock->window() : nullptr;
}

void TFormAppZR8::CreateCanvas()
{
    if (g_canvasKind == CanvasKind::Placeholder) {
        UsePlaceholderCanvas();
        return;
    }
    // m_canvasDock owns the canvas; m_canvas just points at whichever canvas is in use. Panel2
    // must already have its layout.
    m_canvasDock = std::make_unique<CanvasDock>(*this, Panel2);
    Panel2->layout()->addWidget(m_canvasDock->widget());
    m_canvas = m_canvasDock.get();
}

void TFormAppZR8::UsePlaceholderCanvas()
{
    // The dock is hidden and kept, not destroyed. Moving m_canvas at the end is what makes
    // canvasWindow return null from then on.
    if (m_canvasDock) {
        Panel2->layout()->removeWidget(m_canvasDock->widget());
        m_canvasDock->widget()->hide();
    }
    // Made once and shown again on later calls. It refers to the album, so m_album must exist by
    // now.
    if (!m_placeholderCanvas) {
        m_placeholderCanvas = new PlaceholderCanvas(*m_album, Panel2);
        Panel2->layout()->addWidget(m_placeholderCanvas);
    }
    m_placeholderCanvas->show();
    m_canvas = m_placeholderCanvas;
}

void TFormAppZR8::CheckCanvasContext()
{
    // Nothing to check when the placeholder is already in use.
    if (!m_canvasDock || m_canvas != m_canvasDock.get())
        return;
    // The context comes with the first frame of the shown widget.
    if (!m_canvasDock->contextReady())
        m_canvasDock->window().workSpace().grabFramebuffer();
    // The second test, after a frame was forced, decides. Only a canvas that still has no context
    // is logged and replaced.
    if (m_canvasDock->contextReady())
        return;
    doc::LogError(QStringLiteral("U1.DC.1"), QStringLiteral("The canvas got no OpenGL context; the sheets are shown without drawing"));
    UsePlaceholderCanvas();
}

void TFormAppZR8::FreeCanvas()
{
    // The pointer is moved before the dock is destroyed, so m_canvas never points at a dead
    // canvas. It becomes null if there is no placeholder.
    m_canvas = m_placeholderCanvas;
    m_canvasDock.reset();
}

// --- AlbumView: the canvas -----------------------------------------------------------------------

void TFormAppZR8::commitSelectedObject()
{
    if (ws::CanvasWindow *cw = canvasWindow())
        cw->workSpace().CommitSelectedObject();
}

void TFormAppZR8::addObjectFromCurrentRow(bool select)
{
    if (ws::CanvasWindow *cw = canvasWindow())
        cw->workSpace().AddObjectFromCurrentRow(select);
}

void TFormAppZR8::removeSceneObject(int objectId)
{
    if (ws::CanvasWindow *cw = canvasWindow())
        cw->workSpace().RemoveSceneObject(objectId);
}

void TFormAppZR8::clearSelection()
{
    // The placeholder keeps a selection of its own, so unlike its neighbours this method has work
    // to do there too.
    if (ws::CanvasWindow *cw = canvasWindow())
        cw->editor().SelectObject(nullptr, false);
    else if (m_placeholderCanvas)
        m_placeholderCanvas->dropSelection();
}

void TFormAppZR8::selectObjectById(int objectId, bool redraw)
{
    if (ws::CanvasWindow *cw = canvasWindow())
        cw->workSpace().SelectObjectById(objectId, redraw);
}

bool TFormAppZR8::sceneObjectHasShadow(int objectId) const
{
    ws::CanvasWindow *cw = canvasWindow();
    // No OpenGL canvas, or an id that is not in the scene, both give "no shadow". Texture 0 stands
    // for none.
    const doc::TObj *rec = cw ? cw->workSpace().FindSceneObject(objectId) : nullptr;
    return rec && rec->ShadowTexture != 0;
}

void TFormAppZR8::dropShadowTexture(int objectId)
{
    ws::CanvasWindow *cw = canvasWindow();
    // Changes the canvas's own record, not a copy. An id that is not in the scene is ignored.
    if (doc::TObj *rec = cw ? cw->workSpace().FindSceneObject(objectId) : nullptr)
        cw->workSpace().DropShadowTexture(*rec);
}

void TFormAppZR8::refreshObjectTextures(const doc::TObj &obj, const QImage *texture, const QImage *shadow)
{
    if (ws::CanvasWindow *cw = canvasWindow())
        cw->workSpace().UpdateSceneObject(obj, texture, shadow);
}

void TFormAppZR8::moveObjectInList(int objectId, int position)
{
    ws::CanvasWindow *cw = canvasWindow();
    if (doc::TObj *rec = cw ? cw->workSpace().FindSceneObject(objectId) : nullptr)
        cw->workSpace().MoveObjectInList(rec, position);
}

void TFormAppZR8::renumberSceneObjects()
{
    if (ws::CanvasWindow *cw = canvasWindow())
        cw->workSpace().RenumberSceneObjects();
}

void TFormAppZR8::reloadPageBackgrounds(int side)
{
    ws::CanvasWindow *cw = canvasWindow();
    const render::TArkusz *g = GenArkusz().Current();
    // Needs both the canvas and a current sheet; with either absent the backgrounds stay as they
    // are.
    if (cw && g)
        cw->workSpace().ReloadPageBackgrounds(*g, side);
}

void TFormAppZR8::renderPageThumbnail(QImage &bitmap)
{
    // On the placeholder the bitmap is left as the caller passed it in.
    if (ws::CanvasWindow *cw = canvasWindow())
        cw->workSpace().RenderPageThumbnail(bitmap);
}

void TFormAppZR8::updateCanvasActions()
{
    if (m_canvas)
        m_canvas->UpdateCanvasActions();
}

void TFormAppZR8::stepProgress(const QString &text)
{
    if (ws::CanvasWindow *cw = canvasWindow())
        cw->StepProgress(text);
}

void TFormAppZR8::processEvents()
{
    // Waiting user input may run inside this call, so the caller should not count on the selection
    // or the sheet being the same afterwards.
    QCoreApplication::processEvents();
}

void TFormAppZR8::applyCanvasSetting(const QString &group, const QString &name, const QString &value)
{
    if (ws::CanvasWindow *cw = canvasWindow())
        cw->workSpace().ApplyCanvasSetting(group, name, value);
}

} // namespace zv::app
