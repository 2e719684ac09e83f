#pragma once

#include <QString>

namespace zv::doc {

class Album;

// What album operations refresh on the layers above them: the canvas, the thumbnail strip, the
// side panels and the window. The main window implements it; tests use a fake. Every call has
// a do-nothing default so a part that has not been built yet simply shows nothing.
class AlbumView {
public:
    virtual ~AlbumView() = default;

    // Work panel that hosts the canvas.
    virtual void showWorkPanel(bool visible) {}

    // Canvas.
    virtual void commitSelectedObject() {}          // store a pending move/resize/rotation/crop
    virtual bool photoSwapDragRunning() const { return false; }
    virtual void loadSheetIntoScene() {}            // the current sheet, with the current geometry
    virtual void redrawScene() {}
    virtual void clearScene() {}

    // Options frame: bind to the album's "OPCJE" table and add the rows kept in code.
    virtual void bindOptionsFrame(Album &album) {}

    // Thumbnail strip.
    virtual void loadPriceList(int productId) {}
    virtual void fillThumbBar(Album &album) {}
    virtual void clearThumbBar() {}
    virtual void selectThumb(int recNo) {}
    virtual void placeThumbBar() {}

    // Library panels.
    virtual void refreshUsedPhotoMarks() {}
    virtual void clearUsedPhotoMarks() {}
    virtual void setLayoutsMask(const QString &mask) {}
    virtual void updateLayoutsFrameMask() {}

    // Window: caption for an album file name (empty: no album), recent albums, actions.
    virtual void setAlbumCaption(const QString &fileName) {}
    virtual void addRecentAlbum(const QString &path) {}
    virtual void focusWorkPanel() {}
    virtual void updateActions() {}

    // Hourglass on and off, in pairs (BusyCursor below).
    virtual void beginBusy() {}
    virtual void endBusy() {}
};

// The sheet geometry service of the renderer, as album operations need it.
class AlbumGeometry {
public:
    virtual ~AlbumGeometry() = default;
    // Builds the cover and spread geometry from the album parameters.
    virtual void setupAlbumGeometry(Album &album) {}
    // Selects the geometry of the current sheet row.
    virtual void selectCurrentGeometry(Album &album) {}
    virtual void clearCurrentGeometry() {}
    // The product id ("szablonid") of the open album; 0 when unknown.
    virtual int productId() const { return 0; }
};

// Hourglass for a scope: a failing handler never leaves it up.
class BusyCursor {
public:
    explicit BusyCursor(AlbumView &view) : m_view(view) { m_view.beginBusy(); }
    ~BusyCursor() { m_view.endBusy(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    AlbumView &m_view;
};

} // namespace zv::doc
