#pragma once

// Exchanging the pictures of two photo objects, also across sheets: each keeps its box,
// rotation, opacity and decorations, and takes the other's file, picture and size with a new
// centred crop. Committed before and after: not offered for Undo.

#include "document/object_store.h"
#include "document/operation_services.h"
#include "document/sheet_thumbnails.h"

namespace zv::doc {

class PhotoSwap {
public:
    explicit PhotoSwap(const OperationContext &ctx) : m_ctx(ctx), m_store(ctx), m_thumbnails(ctx) {}

    // a: the dragged object; b: the object under the drop point, on the current sheet.
    void SwapPhotos(int a, int b);

    // The object's ARKUSZ_ID, with SZER, WYS, PLIK, PARAMS and the aspect filled in.
    int ReadSwapObject(int objectId, TObj &record);
    void WriteSwapObject(int objectId, const TObj &record);
    void SwapObjectImageRows(int a, int b);
    void RefreshSwappedObject(int sheetId, int objectId);

private:
    OperationContext m_ctx;
    ObjectStore m_store;
    SheetThumbnails m_thumbnails;
};

} // namespace zv::doc
