#pragma once

#include <QString>
#include <Qt>

class QAction;
class QWidget;

namespace zv::doc {
class TObj;
}

namespace zv::app {

// What the main window uses of the editing canvas: the widget docked into the work panel, the
// page and zoom actions the keys run, the wheel step and the selection the action rules read.
class WorkSpaceCanvas {
public:
    virtual ~WorkSpaceCanvas() = default;

    virtual QWidget *widget() = 0;
    virtual QAction *aPagePrevious() = 0;
    virtual QAction *aPageNext() = 0;
    virtual QAction *aZoomIn() = 0;
    virtual QAction *aZoomOut() = 0;
    virtual QAction *aZoomFit() = 0;

    // One wheel step over the canvas with the wheel event's modifiers: zoom in when forward.
    virtual void HandleCanvasWheel(bool forward, Qt::KeyboardModifiers modifiers) = 0;
    // The page and zoom actions' enabled state.
    virtual void UpdateCanvasActions() = 0;

    // The selected object, none without a selection; the number of objects in the scene.
    virtual const doc::TObj *selectedObject() const = 0;
    virtual int sceneObjectCount() const = 0;
    virtual void dropSelection() = 0;

    virtual void loadSheetIntoScene() = 0;
    virtual void clearScene() = 0;
    virtual void redrawScene() = 0;
};

} // namespace zv::app
