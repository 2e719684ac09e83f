#pragma once

// The sheet thumbnails: 200 x 200 pictures of 24 bits a pixel, stored as BMP file images in
// MINIATURA of the sheet's row and shown in the thumbnail strip.

#include "document/operation_services.h"

#include <QByteArray>
#include <QImage>

namespace zv::doc {

inline constexpr int kThumbnailSize = 200;

// The picture stretched to the full 200 x 200 square in both directions, 24 bits a pixel.
QImage MakeSheetThumbnail(const QImage &picture);
// A BMP file image of 24 bits a pixel (the thumbnail's stored form).
QByteArray ThumbnailToBmp(const QImage &thumbnail);

class SheetThumbnails {
public:
    explicit SheetThumbnails(const OperationContext &ctx) : m_ctx(ctx) {}

    // The current sheet as the canvas draws it, into the strip's current entry and MINIATURA.
    // Neither commits nor sets Modified: the calling operation decides.
    void UpdateSheetThumbnail();
    // The sheet under the sheet cursor, rendered from the album (the canvas may show another).
    void RenderSheetThumbnail();
    // The same for a sheet that is not the current one; the cursors and the geometry come back
    // to the current sheet afterwards.
    void RenderOtherSheetThumbnail(int sheetId);

private:
    void storeThumbnail(const QImage &thumbnail);

    OperationContext m_ctx;
};

} // namespace zv::doc
