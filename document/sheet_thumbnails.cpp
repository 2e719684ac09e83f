/*
 * Makes the small pictures of the sheets and stores them in the sheet rows, taking the picture
 * either from the canvas or from a fresh rendering of the album. Both ways end in the same storing
 * step, which writes to the row under the sheet cursor, so the cursor must stand on the pictured
 * sheet. For a sheet other than the current one the cursor, the objects and the geometry are
 * switched over and put back afterwards.
 */
#include "document/sheet_thumbnails.h"

#include "document/album.h"
#include "document/operation_helpers.h"
#include "platform/db/database.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace zv::doc {

QImage MakeSheetThumbnail(const QImage &picture)
{
    QImage thumbnail(kThumbnailSize, kThumbnailSize, QImage::Format_RGB888);
    // White shows through wherever the picture is transparent, and a null picture gives a plain
    // white square.
    thumbnail.fill(Qt::white);
    if (!picture.isNull()) {
        QPainter painter(&thumbnail);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, kThumbnailSize, kThumbnailSize), picture);
    }
    return thumbnail;
}

QByteArray ThumbnailToBmp(const QImage &thumbnail)
{
    // Qt writes every image without a colour table as a 24-bit BMP.
    const QImage rgb = thumbnail.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(rgb))
        throw Exception(QStringLiteral("The sheet thumbnail could not be encoded: %1").arg(writer.errorString()),
                        Exception::Kind::IO);
    return bytes;
}

void SheetThumbnails::storeThumbnail(const QImage &thumbnail)
{
    db::DataSet &sheets = m_ctx.album.sqlArkusze();
    // Encoded before edit(), so a failed encoding does not leave the row in edit mode.
    const QByteArray bmp = ThumbnailToBmp(thumbnail);
    sheets.edit();
    sheets.setBlob(QStringLiteral("MINIATURA"), bmp);
    sheets.post();
}

void SheetThumbnails::UpdateSheetThumbnail()
{
    QImage bitmap;
    m_ctx.album.view().renderPageThumbnail(bitmap);
    // Without a picture from the canvas both the strip and the stored thumbnail stay as they are.
    if (bitmap.isNull())
        return;
    // A picture already of the right size is only converted, which spares it a second smoothing.
    const QImage thumbnail = bitmap.size() == QSize(kThumbnailSize, kThumbnailSize)
                                 ? bitmap.convertToFormat(QImage::Format_RGB888)
                                 : MakeSheetThumbnail(bitmap);
    m_ctx.album.view().setCurrentThumbImage(thumbnail);
    storeThumbnail(thumbnail);
}

void SheetThumbnails::RenderSheetThumbnail()
{
    const QImage render = m_ctx.sheets.RenderCurrentSheetThumbnailSource();
    const QImage thumbnail = MakeSheetThumbnail(render);
    // The strip is updated only for an open album; the row is written in either case.
    if (m_ctx.album.AlbumOpen)
        m_ctx.album.view().setThumbImage(m_ctx.album.sqlArkusze().recNo(), thumbnail);
    storeThumbnail(thumbnail);
}

void SheetThumbnails::RenderOtherSheetThumbnail(int sheetId)
{
    Album &album = m_ctx.album;
    db::DataSet &sheets = album.sqlArkusze();
    SheetHookOff hookOff(album);
    // Both values are taken before LocateId moves the cursor, since they describe the sheet to
    // come back to.
    const int bookmark = sheets.recNo();
    const int currentId = album.currentSheetId();
    struct Back {
        Album &album;
        int bookmark;
        int currentId;
        ~Back()
        {
            // This also runs while an exception from the rendering is passing through, and an
            // exception leaving a destructor would end the program.
            try {
                album.sqlArkusze().setRecNoSilently(bookmark);
                album.SelectSheetObjects(currentId);
                album.geometry().selectCurrentGeometry(album);
            } catch (const Exception &) {
                // The caller's own failure is the one to report.
            }
        }
    };
    if (!LocateId(sheets, sheetId))
        return;
    // Declared after hookOff and so destroyed before it: the cursor returns while the scroll
    // handling is still off.
    Back back{album, bookmark, currentId};
    album.SelectSheetObjects(sheetId);
    // The other sheet may be the cover while the current one is a spread.
    album.geometry().selectCurrentGeometry(album);
    RenderSheetThumbnail();
}

} // namespace zv::doc
