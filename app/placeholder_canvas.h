#pragma once

#include "app/canvas_port.h"
#include "document/obj.h"

#include <QWidget>

#include <optional>

namespace zv::doc {
class Album;
}

namespace zv::app {

// Stands in the work panel until the OpenGL canvas is docked there: it pages the album's sheet
// cursor, keeps a zoom step and shows which sheet is current. It draws no objects.
class PlaceholderCanvas : public QWidget, public WorkSpaceCanvas {
    Q_OBJECT
public:
    static constexpr int ZoomLimit = 10;

    PlaceholderCanvas(doc::Album &album, QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    QAction *aPagePrevious() override { return m_pagePrevious; }
    QAction *aPageNext() override { return m_pageNext; }
    QAction *aZoomIn() override { return m_zoomIn; }
    QAction *aZoomOut() override { return m_zoomOut; }
    QAction *aZoomFit() override { return m_zoomFit; }
    void HandleCanvasWheel(bool forward, Qt::KeyboardModifiers modifiers) override;
    void UpdateCanvasActions() override;
    const doc::TObj *selectedObject() const override { return m_selected ? &*m_selected : nullptr; }
    int sceneObjectCount() const override { return m_sceneCount; }
    void dropSelection() override;
    void loadSheetIntoScene() override;
    void clearScene() override;
    void redrawScene() override { update(); }

    int zoom() const { return m_zoom; }
    // The selection the real canvas makes with the mouse.
    void selectObject(std::optional<doc::TObj> obj) { m_selected = std::move(obj); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setZoom(int zoom);

    doc::Album &m_album;
    QAction *m_pagePrevious = nullptr;
    QAction *m_pageNext = nullptr;
    QAction *m_zoomIn = nullptr;
    QAction *m_zoomOut = nullptr;
    QAction *m_zoomFit = nullptr;
    int m_zoom = 0;
    int m_sceneCount = 0;
    std::optional<doc::TObj> m_selected;
};

} // namespace zv::app
