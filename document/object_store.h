#pragma once

// The one write path through which every change of an existing object reaches the album: the
// canvas after a move, resize, rotation or crop, and the object dialogs on OK.

#include "document/operation_services.h"
#include "document/sheet_thumbnails.h"

#include <QImage>

namespace zv::db {
class DataSet;
}

namespace zv::doc {

// Copies KOLEJ, POZX, POZY, SZER, WYS, OBROT, KRYCIE, PLIK and PARAMS into the current row of
// the object dataset, which the caller has put into edit or append mode. PARAMS is written
// also when it became empty (its last key removed), as NULL. ID, ARKUSZ_ID and TYP stay.
void WriteObjectRow(const TObj &obj, db::DataSet &objects);

class ObjectStore {
public:
    explicit ObjectStore(const OperationContext &ctx) : m_ctx(ctx), m_thumbnails(ctx) {}

    // Puts the object cursor, and the image cursor with it, on the object; false when the
    // current sheet has no such object.
    bool LocateObject(int objectId);

    // The write: commits first (so Undo takes back exactly this store), writes the row, and the
    // image row when something of it is given (always for texts and calendars: TRESC), refreshes
    // the canvas and the sheet thumbnail and sets Modified. A field not given keeps its stored
    // value. When the object's row or image row cannot be found nothing is written: the failure
    // is logged and false returned. Images may be null; none is taken over.
    bool StoreObject(const TObj &obj, const QImage *full, const QImage *preview, const QImage *texture,
                     const QImage *shadow);
    // The entry point of the canvas and the dialogs: makes the 0.3 preview of a full image.
    bool StoreObjectImages(const TObj &obj, const QImage *full, const QImage *texture, const QImage *shadow);
    // For an object that gets a new full image: preview, mode-1 texture and, when the canvas
    // shows a shadow for it, the shadow texture are made from it. Without an image only the row.
    bool StoreObjectFromImage(const TObj &obj, const QImage *image);
    // Renders the current object row in mode 1 into TEXTURA (and TEXCIEN when it has a Cien)
    // of the current image row; posts. Neither commits nor touches the canvas.
    void RenderCurrentObjectTextures();

    // Puts the image cursor on the object's image row; false when there is none.
    bool LocateObjectImages(int objectId);

private:
    OperationContext m_ctx;
    SheetThumbnails m_thumbnails;
};

} // namespace zv::doc
