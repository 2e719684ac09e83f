#pragma once

#include <QString>

class QImage;

namespace zv::doc {

class Album;
class TObj;

// What shows the hourglass while work runs: the album's view for album operations, the
// application's wait cursor (workspace/common/busy_cursor.h) for windows that have no view.
class BusyIndicator {
public:
    virtual ~BusyIndicator() = default;
    // On and off, in pairs (BusyCursor below).
    virtual void beginBusy() {}
    virtual void endBusy() {}
};

// What album operations refresh on the layers above them: the canvas, the thumbnail strip, the
// side panels and the window. The main window implements it; tests use a fake. Every call has
// a do-nothing default so a part that has not been built yet simply shows nothing.
class AlbumView : public BusyIndicator {
public:
    virtual ~AlbumView() = default;

    // Work panel that hosts the canvas.
    virtual void showWorkPanel(bool visible) {}

    // Canvas.
    virtual void commitSelectedObject() {}          // store a pending move/resize/rotation/crop
    virtual void loadSheetIntoScene() {}            // the current sheet, with the current geometry
    virtual void redrawScene() {}
    virtual void clearScene() {}

    // Options frame: bind to the album's "OPCJE" table and add the rows kept in code; empty it
    // before the album's connection goes away.
    virtual void bindOptionsFrame(Album &album) {}
    virtual void clearOptionsFrame() {}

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

    // The hourglass: beginBusy and endBusy of BusyIndicator.

    // --- What the object, sheet and clipboard operations refresh ---------------------------

    // Canvas scene. Object ids are OBIEKTY ids; images stay the caller's.
    virtual void addObjectFromCurrentRow(bool select) {}   // from the current object and image rows
    virtual void removeSceneObject(int objectId) {}
    virtual void clearSelection() {}
    virtual void selectObjectById(int objectId, bool redraw) {}
    virtual bool sceneObjectHasShadow(int objectId) const { return false; }
    virtual void dropShadowTexture(int objectId) {}
    // Null images keep the scene's texture; the display list follows the record's rectangle.
    virtual void refreshObjectTextures(const TObj &obj, const QImage *texture, const QImage *shadow) {}
    // Moves the scene object to the 1-based position and renumbers the scene list.
    virtual void moveObjectInList(int objectId, int position) {}
    virtual void renumberSceneObjects() {}
    // Reloads the background of both halves (side 0) or of half 1 or 2 from the image row.
    virtual void reloadPageBackgrounds(int side) {}
    // Draws the current sheet into bitmap as a 200 x 200 24-bit picture; a null bitmap means
    // the canvas could not draw one.
    virtual void renderPageThumbnail(QImage &bitmap) {}
    virtual void updateCanvasActions() {}
    // The canvas's progress bar during all-sheets operations: shows a blank and the text, and
    // advances by one.
    virtual void stepProgress(const QString &text) {}
    // Let pending window messages run during long work.
    virtual void processEvents() {}
    // Options frame settings that the canvas and the photo editor keep.
    virtual void applyCanvasSetting(const QString &group, const QString &name, const QString &value) {}
    virtual void setDefaultFrame34(bool on) {}

    // Thumbnail strip pictures: the current entry, or the entry at a 1-based record number.
    virtual void setCurrentThumbImage(const QImage &thumbnail) {}
    virtual void setThumbImage(int recNo, const QImage &thumbnail) {}

    // Window state the operations read or set.
    virtual bool deleteDecorationsActionVisible() const { return true; }
    virtual void setLastImageDir(const QString &dir) {}

    // A picture the user chose to place (a photo, a clipart, a background) that cannot be read:
    // nothing was placed, and the user is told which file.
    virtual void pictureNotRead(const QString &path) {}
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
    explicit BusyCursor(BusyIndicator &indicator) : m_indicator(indicator) { m_indicator.beginBusy(); }
    ~BusyCursor() { m_indicator.endBusy(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    BusyIndicator &m_indicator;
};

} // namespace zv::doc
