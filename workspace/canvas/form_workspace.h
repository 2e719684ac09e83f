#pragma once

// The workspace canvas: an OpenGL widget drawing the scene of the current sheet with the
// fixed-function pipeline (compatibility profile 2.1) and feeding the window's mouse, wheel and
// key events to its CanvasEditor. Everything it computes lives in the editor; this class holds
// the OpenGL objects (textures, display lists) and draws.

#include "document/codecs.h"
#include "workspace/canvas/canvas_editor.h"
#include "workspace/canvas/canvas_host.h"

#include <QCursor>
#include <QImage>
#include <QOpenGLWidget>

#include <array>
#include <unordered_map>

class QLabel;
class QOpenGLFunctions_2_1;

namespace zv::ws {

// The step of a wheel event: 1 forward, -1 back, 0 none. The vertical delta counts; X11 delivers
// the wheel with Alt held as a horizontal delta, which then counts in its place.
int WheelDirection(QPoint angleDelta, Qt::KeyboardModifiers modifiers);

class TForm_WorkSpace : public QOpenGLWidget, public CanvasSurface {
    Q_OBJECT
public:
    explicit TForm_WorkSpace(CanvasHost &host, QWidget *parent = nullptr);
    ~TForm_WorkSpace() override;

    CanvasEditor &editor() { return m_editor; }
    const CanvasEditor &editor() const { return m_editor; }
    doc::TObj *SelectedObject() const { return m_editor.Scene.Selected; }
    // Whether the OpenGL context is ready (the widget has been shown once).
    bool glReady() const { return m_gl != nullptr; }

    // Scene operations the rest of the program calls.
    void LoadSheetIntoScene(const render::TArkusz &geometry) { m_editor.LoadSheetIntoScene(geometry); }
    void AddObjectFromCurrentRow(bool select) { m_editor.AddObjectFromCurrentRow(select); }
    void RemoveSceneObject(int objectId) { m_editor.RemoveSceneObject(objectId); }
    doc::TObj *FindSceneObject(int objectId) const { return m_editor.FindSceneObject(objectId); }
    void SelectObjectById(int objectId, bool redraw) { m_editor.SelectObjectById(objectId, redraw); }
    void MoveObjectInList(doc::TObj *rec, int newPosition) { m_editor.MoveObjectInList(rec, newPosition); }
    void RenumberSceneObjects() { m_editor.RenumberSceneObjects(); }
    void DropShadowTexture(doc::TObj &rec) { m_editor.DropShadowTexture(rec); }
    void RefreshObjectTextures(doc::TObj &rec, const QImage *image, const QImage *shadow)
    {
        m_editor.RefreshObjectTextures(rec, image, shadow);
    }
    bool UpdateSceneObject(const doc::TObj &obj, const QImage *image, const QImage *shadow)
    {
        return m_editor.UpdateSceneObject(obj, image, shadow);
    }
    void RefreshSelectedObject(const QImage &image, const QImage *shadow) { m_editor.RefreshSelectedObject(image, shadow); }
    void CommitSelectedObject() { m_editor.CommitSelectedObject(); }
    void ReloadPageBackgrounds(const render::TArkusz &geometry, int side) { m_editor.ReloadPageBackgrounds(geometry, side); }
    void ClearScene() { m_editor.ClearScene(); }
    void RedrawScene() { m_editor.RedrawScene(); }
    void ApplyCanvasSetting(const QString &section, const QString &key, const QString &value)
    {
        m_editor.ApplyCanvasSetting(section, key, value);
    }
    void ApplyWorkspaceFeatureSwitches(const doc::FeatureSwitches::Canvas &switches)
    {
        m_editor.ApplyWorkspaceFeatureSwitches(switches);
    }
    void HandleCanvasWheel(bool up, InputKeys keys) { m_editor.HandleCanvasWheel(up, keys); }
    // The same with Ctrl, Shift and Alt of the wheel event (the main window's wheel hook).
    void HandleCanvasWheel(bool up, Qt::KeyboardModifiers modifiers);
    // The sheet as a 200 x 200 24-bit picture read back from the canvas; then one frame.
    void RenderPageThumbnail(QImage &bitmap);
    // With show set, a still picture of the canvas covers it (windows above it are then not
    // painted over); with show clear it goes away.
    void FreezeCanvas(bool show);
    bool canvasFrozen() const;
    bool CheckBackgroundEditable(int half, bool showMessage) { return m_editor.CheckBackgroundEditable(half, showMessage); }
    void EditBackground(bool fromAction) { m_editor.EditBackground(fromAction); }

    // CanvasSurface.
    void uploadTexture(doc::TObj &rec, TextureSlot slot, const QImage &image, bool topDown,
                       const QString &failureTag) override;
    void deleteTextures(doc::TObj &rec) override;
    void deleteShadowTexture(doc::TObj &rec) override;
    void buildObjectList(doc::TObj &rec, float scale) override;
    void deleteObjectLists(const doc::TObj &rec) override;
    void buildSheetLists() override;
    void buildGridList() override;
    void buildSelectionFrameList() override;
    void deleteSheetLists() override;
    void applyViewport() override;
    void drawFrame() override { update(); }
    void setCanvasCursor(int index) override;

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    struct Lists {
        unsigned quad = 0;
        unsigned shadow = 0;
        doc::TShadow shadowParams; // offsets of the shadow list
    };

    bool makeGlCurrent();
    void SetProjection();
    void applyProjection();
    void setGlViewport(int x, int y, int w, int h);
    void ApplyCanvasColors();
    void DrawScene();
    void DrawPageContent(bool withViewport);
    void DrawSceneObject(const doc::TObj &rec, float depth, float shadowOffset);
    void DrawObjectShadow(const doc::TObj &rec, float depth);
    void DrawSelectionFrame();
    void DrawQualityIcon(int w, int h);
    void DrawStatusLabel(double sx, double sy);
    void DrawMargins();
    void callRecordList(const doc::TObj &rec);
    void compileQuad(unsigned list, unsigned texture, float w, float h, bool topDown, bool shadow);
    void buildBorderShadowList();
    void buildMarginsList();
    void freeGlObjects();
    void forgetGlObjects();
    void deleteList(unsigned &list);

    CanvasEditor m_editor;
    QOpenGLFunctions_2_1 *m_gl = nullptr;
    std::unordered_map<const doc::TObj *, Lists> m_lists;
    unsigned m_borderList = 0;
    unsigned m_gridList = 0;
    unsigned m_marginsList = 0;
    unsigned m_selectionList = 0;
    std::array<QCursor, 7> m_cursors;
    float m_clearColor[3] = {0.5f, 0.5f, 0.5f};
    QLabel *m_still = nullptr; // child widget, owned by this widget
    QMetaObject::Connection m_contextGone;
};

} // namespace zv::ws
