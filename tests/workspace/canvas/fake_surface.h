/*
 * Stands in for the drawing surface in tests by keeping its effects in plain public members that a
 * test can read. Build and draw calls only count, while texture calls change both the record and
 * the map of uploads. The two stay in step: a nonzero name in a record is the key of its image.
 */
#pragma once

#include "document/obj.h"
#include "workspace/canvas/canvas_host.h"

#include <QImage>
#include <QSize>

#include <map>

namespace zv::test {

// A surface without OpenGL: texture names are counted out, uploads and frames recorded.
class FakeSurface : public ws::CanvasSurface {
public:
    // Starts at 1 because 0 in a record means it has no texture.
    quint32 nextName = 1;
    int frames = 0;
    int objectListBuilds = 0;
    int selectionFrameBuilds = 0;
    int sheetListBuilds = 0;
    int gridListBuilds = 0;
    int cursor = 0;
    // The last image uploaded into each texture name.
    std::map<quint32, QImage> uploads;

    void uploadTexture(doc::TObj &rec, ws::TextureSlot slot, const QImage &image, bool topDown, const QString &) override
    {
        quint32 &name = slot == ws::TextureSlot::Object ? rec.Texture : rec.ShadowTexture;
        if (name != 0)
            uploads.erase(name);
        // Each upload takes a fresh name, even into a filled slot, so a changed name shows that an
        // upload took place.
        name = nextName++;
        uploads[name] = image;
        rec.BlobTexture = topDown;
    }
    void deleteTextures(doc::TObj &rec) override
    {
        // Erasing name 0 finds nothing, so records without textures may pass.
        uploads.erase(rec.Texture);
        uploads.erase(rec.ShadowTexture);
        rec.Texture = rec.ShadowTexture = 0;
    }
    void deleteShadowTexture(doc::TObj &rec) override
    {
        uploads.erase(rec.ShadowTexture);
        rec.ShadowTexture = 0;
    }
    void buildObjectList(doc::TObj &, float) override { ++objectListBuilds; }
    void deleteObjectLists(const doc::TObj &) override {}
    void buildSheetLists() override { ++sheetListBuilds; }
    void buildGridList() override { ++gridListBuilds; }
    void buildSelectionFrameList() override { ++selectionFrameBuilds; }
    void deleteSheetLists() override {}
    void applyViewport() override {}
    void drawFrame() override { ++frames; }
    void setCanvasCursor(int index) override { cursor = index; }
};

} // namespace zv::test
