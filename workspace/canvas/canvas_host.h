#pragma once

// What the canvas needs of the program around it. The main window implements CanvasHost (the
// album, the sheet geometry, the one write path and the renderers); the canvas widget implements
// CanvasSurface (textures, display lists and frames). Tests fake both.

#include "document/codecs.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

namespace zv::doc {
class Album;
class TObj;
} // namespace zv::doc
namespace zv::render {
class TGenArkusz;
}

namespace zv::ws {

class CanvasHost {
public:
    virtual ~CanvasHost() = default;

    // The open album (its datasets are the scene's source), none while no album is open.
    virtual doc::Album *album() = 0;
    // The sheet geometry service; its Current() is the geometry of the sheet on screen.
    virtual const render::TGenArkusz &genArkusz() const = 0;

    // The one write path of object edits: commits, writes the record into its row, writes the
    // texture and the shadow texture when given, then refreshes the canvas (RefreshObjectTextures,
    // RedrawScene), the sheet thumbnail and the modified flag. Failures are handled inside.
    virtual void storeObjectImages(const doc::TObj &obj, const QImage *fullImage, const QImage *texture,
                                   const QImage *shadow) = 0;
    // Moves the object dataset (and with it the object image row) to the object's row.
    virtual void locateObject(const doc::TObj &obj) = 0;
    // A new render of one object (mode 1: a 512 x 512 texture); none when it cannot be made.
    virtual std::optional<QImage> renderObjectBitmap(const doc::TObj &obj, int mode) = 0;
    // The same drawn from the given picture in place of the stored one; none when it cannot be made.
    virtual std::optional<QImage> renderObjectFrom(const doc::TObj &obj, const QImage &source) { return std::nullopt; }
    // The pouch-cover overlay of a sheet (its PARAMS lines), 512 x 512; none when it cannot be made.
    virtual std::optional<QImage> renderPouchCover(const QStringList &sheetParams) = 0;

    // Folder of the canvas's pictures (handles, icons, spine strips), ending with '/'.
    virtual QString imagesDir() const = 0;

    // Album operations the canvas starts from a drop or a double click (document operations
    // behind the main window); points in canvas units.
    virtual void replacePhoto(doc::TObj &target, const QString &file) {}
    virtual void addImageObject(QPoint at, const QString &kind, const QString &file) {}
    virtual void applyCalendarFile(doc::TObj &target, const QString &file) {}
    virtual void addContentObject(QPoint at, const QString &kind, const QString &file) {}
    // A frame, mask, effect overlay or shadow file applied to the target.
    virtual void applyLibraryItem(doc::TObj &target, const QString &kind, const QString &file) {}
    // A layout file replaces the arrangement of the current sheet.
    virtual void applyLayoutFile(const QString &file) {}
    // Two photos exchange their pictures (by ID; also across sheets).
    virtual void swapPhotos(int sourceId, int targetId) {}
    // Opens the background editor modally for a side (0 whole sheet, 1 left, 2 right).
    virtual void editBackground(int side) {}
    // Runs a drag of this program with its picture under the mouse; returns when it ends
    // (dropped or cancelled), after the canvas's drag state is cleared.
    virtual void startDragImage(const QString &kind, const QString &file, const QImage &bitmap) {}

    // Window services; do nothing by default.
    virtual void updateCalendarFrameActions() {}
    virtual void updateActions() {}
    virtual void updateCanvasActions() {}
    virtual void showQualityHint(const QString &text) {}
};

// Slots of a record's textures.
enum class TextureSlot { Object, Shadow };

class CanvasSurface {
public:
    virtual ~CanvasSurface() = default;

    // Replaces the texture of the slot (the old name deleted) by the image, uploaded as blue,
    // green, red, alpha bytes; topDown tells whether the image's rows run from the top (a texture
    // blob or a rendered image) or must be flipped (a picture file). Sets the record's texture
    // name and orientation flag. Failures are logged with the tag.
    virtual void uploadTexture(doc::TObj &rec, TextureSlot slot, const QImage &image, bool topDown,
                               const QString &failureTag) = 0;
    virtual void deleteTextures(doc::TObj &rec) = 0;
    virtual void deleteShadowTexture(doc::TObj &rec) = 0;
    // The record's quad list (and its shadow list while it has a shadow texture) at the scale.
    virtual void buildObjectList(doc::TObj &rec, float scale) = 0;
    virtual void deleteObjectLists(const doc::TObj &rec) = 0;
    // The fixed lists of the sheet: border shadow, grid, margins; and the selection frame.
    virtual void buildSheetLists() = 0;
    virtual void buildGridList() = 0;
    virtual void buildSelectionFrameList() = 0;
    virtual void deleteSheetLists() = 0;
    // The viewport changed (after a fit).
    virtual void applyViewport() = 0;
    // One frame; the surface repaints as soon as it can.
    virtual void drawFrame() = 0;
    virtual void setCanvasCursor(int index) = 0;
};

} // namespace zv::ws
