/*
 * Shared helpers for album operations that can fail half-way: they undo a first row, restore the
 * hook or the sheet cursor at scope end, and turn picture failures into log entries or exceptions.
 * StoreTextureLogged reports failure by its result, so the caller can go on, while StoreImageBlob
 * throws and stops the caller.
 */
#include "document/operation_helpers.h"

#include "document/album.h"
#include "document/album_view.h"
#include "document/image_blob.h"
#include "document/log.h"
#include "platform/db/database.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/texture.h"

namespace zv::doc {

bool writeSecondRow(db::DataSet &first, int firstId, const std::function<void()> &writeSecond, const QString &tag)
{
    try {
        writeSecond();
        return true;
    } catch (const Exception &e) {
        // The text is built before the first row is removed, so a second failure is added to it
        // and both reach the user in one message.
        QString text = QStringLiteral("The change could not be stored and was taken back:\n") + e.message();
        try {
            if (first.locate(QStringLiteral("ID"), firstId))
                first.remove();
        } catch (const Exception &again) {
            text += QStringLiteral("\nTaking it back failed too: ") + again.message();
        }
        LogError(tag, text, true);
        return false;
    }
}

SheetHookOff::SheetHookOff(Album &album) : m_album(album)
{
    m_album.detachSheetHook();
}

SheetHookOff::~SheetHookOff()
{
    attach();
}

void SheetHookOff::attach()
{
    if (m_attached)
        return;
    // Set before the call, so the destructor does not attach a second time after an explicit
    // attach, even if that one threw.
    m_attached = true;
    m_album.attachSheetHook();
}

bool StoreTextureLogged(const QImage &texture, db::DataSet &dataSet, const QString &field, const QString &tag)
{
    if (texture.isNull()) {
        LogError(tag, QStringLiteral("No texture for %1").arg(field));
        return false;
    }
    return TextureToBlob(texture, dataSet, field, tag);
}

void StoreImageBlob(const QImage &image, db::DataSet &dataSet, const QString &field, bool png)
{
    if (!SaveImageToBlob(image, dataSet, field, png))
        throw Exception(QStringLiteral("The picture for %1 could not be encoded").arg(field), Exception::Kind::IO);
}

bool LocateId(db::DataSet &dataSet, int id)
{
    // A cursor already on the row is left alone; the emptiness test keeps ID from being read
    // without a row.
    if (!dataSet.isEmpty() && dataSet.asInt(QStringLiteral("ID")) == id)
        return true;
    return dataSet.locate(QStringLiteral("ID"), id) && dataSet.asInt(QStringLiteral("ID")) == id;
}

std::optional<QImage> loadPicture(AlbumView &view, const QString &path, const QString &tag)
{
    try {
        QImage image = imaging::loadImageFile(path);
        if (!image.isNull())
            return image;
    } catch (const Exception &) {
    }
    // Reached both when decoding throws and when it yields a null image, so either case gives the
    // same entry and notice.
    LogError(tag, QStringLiteral("Error File: ") + path, false);
    view.pictureNotRead(path);
    return std::nullopt;
}

ReturnToSheet::~ReturnToSheet()
{
    // A destructor may run while another exception unwinds, and one escaping from here would end
    // the program.
    try {
        LocateId(m_album.sqlArkusze(), m_sheetId);
        m_album.SelectSheetObjects(m_sheetId);
    } catch (const Exception &) {
        // The walk's own failure is the one to report.
    }
}

} // namespace zv::doc
