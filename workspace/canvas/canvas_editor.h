#pragma once

// The canvas's logic without OpenGL: the scene built from the album's datasets, the view, the
// grid and margins, the mouse modes and drag steps, and the pending edit that reaches the album
// once, through the host's write path. The canvas widget feeds it the window's events and draws
// what it holds; headless tests drive it with a fake surface.

#include "document/feature_switches.h"
#include "document/obj.h"
#include "workspace/canvas/canvas_geometry.h"
#include "workspace/canvas/canvas_host.h"
#include "workspace/canvas/canvas_scene.h"
#include "workspace/canvas/manipulation.h"

#include <QImage>
#include <QMap>
#include <QPoint>
#include <QString>

#include <optional>

namespace zv::render {
struct TArkusz;
}

namespace zv::ws {

// Keyboard state of one event.
struct InputKeys {
    bool Ctrl = false;
    bool Shift = false;
    bool Alt = false;
};

enum class MouseButton { Left, Right, Other };

// Whether a half (2 the right, anything else the left) of a sheet with these PARAMS may have its
// background edited: not a pouch window that has no photo yet.
bool BackgroundHalfEditable(const QString &sheetParams, int half);

class CanvasEditor {
public:
    CanvasEditor(CanvasHost &host, CanvasSurface &surface);
    CanvasEditor(const CanvasEditor &) = delete;
    CanvasEditor &operator=(const CanvasEditor &) = delete;
    ~CanvasEditor();

    // Scene operations (the names the rest of the program calls).
    void LoadSheetIntoScene(const render::TArkusz &geometry);
    void AddObjectFromCurrentRow(bool select);
    void RemoveSceneObject(int objectId);
    void DropShadowTexture(doc::TObj &rec);
    void CommitSelectedObject();
    void ReloadPageBackgrounds(const render::TArkusz &geometry, int side);
    void RefreshSelectedObject(const QImage &image, const QImage *shadow);
    void RefreshObjectTextures(doc::TObj &rec, const QImage *image, const QImage *shadow);
    // The scene's record of obj takes obj's values (a dialog's copy: the record keeps its textures
    // and lists) and the given textures; false when the object is not in the scene.
    bool UpdateSceneObject(const doc::TObj &obj, const QImage *image, const QImage *shadow);
    void ClearScene();
    void RedrawScene();
    void SelectObject(doc::TObj *rec, bool redraw);
    void SelectObjectById(int objectId, bool redraw);
    doc::TObj *FindSceneObject(int objectId) const { return Scene.FindSceneObject(objectId); }
    void MoveObjectInList(doc::TObj *rec, int newPosition) { Scene.MoveObjectInList(rec, newPosition); }
    void RenumberSceneObjects() { Scene.RenumberSceneObjects(); }
    void ApplyCanvasSetting(const QString &section, const QString &key, const QString &value);
    void ApplyWorkspaceFeatureSwitches(const doc::FeatureSwitches::Canvas &switches);
    // The icon records and their textures, once the surface can take textures.
    void SetupHandleIcons();

    // Whether anything is drawn: an album is open and a sheet geometry is current.
    bool hasSheet() const;
    // The geometry of the sheet on screen.
    const render::TArkusz *geometry() const;

    // View.
    void setClientSize(int width, int height);
    void FitViewport(double a, double b);
    void RefitViewport() { FitViewport(0, 0); }
    void ComputeHandlePoints();
    bool MarginViolated() const;
    void BuildGridLayout();
    void BuildMarginLayout();

    // Events of the window (window pixels, origin top-left).
    void mousePress(int x, int y, MouseButton button, InputKeys keys);
    void mouseMove(int x, int y, bool leftHeld, bool rightHeld, InputKeys keys);
    void mouseRelease(int x, int y, MouseButton button, InputKeys keys);
    void HandleCanvasWheel(bool up, InputKeys keys);
    void keyRelease();

    // Steps of direct manipulation.
    int HitTestHandles(int x, int y) const;
    void SetMouseMode(int hitId);
    void StoreDragPoints();
    void DragSelected(int x, int y, InputKeys keys);
    void PanCrop(int x, int y);
    void RerenderSelected();
    void RerenderStandardFrame();
    void StartPhotoSwapDrag();
    // What a dropped photo or calendar does; (x, y) in canvas units, target none on free page.
    void DropPhoto(doc::TObj *target, const QString &kind, const QString &file, int x, int y);
    void DropCalendar(doc::TObj *target, const QString &kind, const QString &file, int x, int y);
    // A drag of this program over the canvas at a window point: whether it is taken there (its
    // target highlighted), and the drop, which runs the album operation of its kind.
    bool FormDragOver(const QString &kind, const QString &file, int x, int y);
    void FormDragDrop(const QString &kind, const QString &file, int x, int y);
    // Every drag's end, dropped or not, anywhere.
    void EndDrag();

    // Backgrounds: whether a half (2 the right, anything else the left) may be edited; a pouch
    // window without its photo may not, and says so with text 6017 when asked to.
    bool CheckBackgroundEditable(int half, bool showMessage);
    // Opens the background editor for the half under the last press.
    void EditBackground(bool fromAction);

    // State (the names of the scene and view).
    CanvasScene Scene;
    CanvasView View;
    GridSettings Grid;
    GridLayout GridGeometry;
    MarginLayout Margins;
    HandlePoints Handles;
    DragPoints Drag;
    DragRect DragAccumulator;
    int MouseMode = mmNone;
    int AnchorHandle = 0;
    QPoint PressPoint;
    QPoint LastCanvasPoint;
    QPoint LastWindowPoint;
    QPoint PressWindowPoint;
    bool DragStarted = false;
    int DragThreshold = 4;
    bool Panning = false;
    bool SkipNextPan = false;
    bool EditPending = false;
    bool CommitOnKeyUp = false;
    std::optional<QImage> EditedImage;
    QString StatusText;
    bool SwapIconShown = false;
    bool SwapDragRunning = false;
    int SwapSourceId = 0;
    int SwapTargetId = 0;
    bool PressOnPage = false;
    int CursorIndex = curDefault;

    // Feature flags.
    bool PhotoDropOnEmpty = true;
    bool HandlesEnabled = true;
    bool CalendarDblClickEdit = true;
    bool PhotoDblClickEdit = true;
    QMap<QString, bool> ActionVisible;

private:
    doc::QualityThresholds thresholds() const;
    // A texture blob as an image; a blob of the wrong length is refused (logged, transparent).
    QImage textureFromBlob(const QByteArray &blob, const QString &what) const;
    // Uploads a rendered image; one smaller than a texture is logged and the old texture stays.
    void uploadImage(doc::TObj &rec, TextureSlot slot, const QImage &image, const QString &tag);
    void RerenderShadowTexture(doc::TObj &rec, const QImage &image);
    void loadBackgroundHalf(doc::TObj &half, const QString &field, int x, int w, int h);
    void freeRecord(doc::TObj &rec);
    void clearSceneObjects();
    void resetAccumulator();
    void twoFrames();
    // Re-renders EditedImage of the selection in texture mode and uploads it.
    bool renderEditedImage();

    CanvasHost &m_host;
    CanvasSurface &m_surface;
    bool m_sheetLoaded = false;
};

} // namespace zv::ws
