/*
 * Passes blob reads and writes to the dataset's current row, so moving that dataset changes which
 * sheet is read.
 */
#include "render/sheet_image_row.h"

#include "platform/db/database.h"

namespace zv::render {

QByteArray DataSetSheetImageRow::blob(const QString &column) const
{
    return m_ds.isNull(column) ? QByteArray() : m_ds.asBlob(column);
}

void DataSetSheetImageRow::setBlob(const QString &column, const QByteArray &bytes)
{
    m_ds.setBlob(column, bytes);
}

} // namespace zv::render
