#include "document/operation_helpers.h"

#include "document/album.h"
#include "document/image_blob.h"
#include "document/log.h"
#include "platform/db/database.h"
#include "platform/imaging/texture.h"

namespace zv::doc {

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
    m_attached = true;
    m_album.attachSheetHook();
}

bool StoreTextureLogged(const QImage &texture, db::DataSet &dataSet, const QString &field, const QString &tag)
{
    const std::optional<QByteArray> bytes = imaging::textureBytes(texture);
    if (!bytes) {
        LogError(tag, QStringLiteral("No texture for %1: the render is %2 x %3 pixels")
                          .arg(field)
                          .arg(texture.width())
                          .arg(texture.height()));
        return false;
    }
    try {
        dataSet.setBlob(field, *bytes);
        return true;
    } catch (const Exception &e) {
        LogError(tag, QStringLiteral("The texture %1 was not stored: %2").arg(field, e.message()));
        return false;
    }
}

void StoreImageBlob(const QImage &image, db::DataSet &dataSet, const QString &field, bool png)
{
    if (!SaveImageToBlob(image, dataSet, field, png))
        throw Exception(QStringLiteral("The picture for %1 could not be encoded").arg(field), Exception::Kind::IO);
}

bool LocateId(db::DataSet &dataSet, int id)
{
    if (!dataSet.isEmpty() && dataSet.asInt(QStringLiteral("ID")) == id)
        return true;
    return dataSet.locate(QStringLiteral("ID"), id) && dataSet.asInt(QStringLiteral("ID")) == id;
}

} // namespace zv::doc
