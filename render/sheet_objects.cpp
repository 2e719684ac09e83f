/*
 * Feeds the sheet renderer from the album's live datasets: sheet fields, sheet pictures and a
 * cursor over the objects. The cursor moves only the object dataset; the image dataset has to
 * follow by itself, so each image read first compares its OBIEKTID with the object's ID. One image
 * row object is shared by all objects and pointed at the current one by object() and images().
 * Call first(), go on only if it returns true, and read an object's blobs before next().
 */
#include "render/sheet_objects.h"

#include "document/album.h"
#include "platform/db/database.h"
#include "render/sheet_image_row.h"

namespace zv::render {

bool DataSetObjectImageRow::holdsObject() const
{
    // With the cursor on object 7 and the image row still on object 5, this is false and the blobs
    // read as empty.
    return m_ds.isOpen() && !m_ds.isEmpty() && m_ds.asInt(QStringLiteral("OBIEKTID")) == m_objectId;
}

QByteArray DataSetObjectImageRow::blob(const QString &column) const
{
    if (!holdsObject())
        return {};
    return m_ds.isNull(column) ? QByteArray() : m_ds.asBlob(column);
}

// A photo's stored picture is megabytes: the image table would keep every one a render read
// until the sheet changes.
QByteArray DataSetObjectImageRow::pictureToDecode(const QString &column) const
{
    if (!holdsObject())
        return {};
    return m_ds.isNull(column) ? QByteArray() : m_ds.readBlobOnce(column);
}

DataSetObjectCursor::DataSetObjectCursor(db::DataSet &sqlObiekty, const db::DataSet &sqlObiektyBin,
                                         doc::QualityThresholds album)
    : m_objects(sqlObiekty), m_objectImages(sqlObiektyBin), m_album(album), m_row(sqlObiektyBin)
{
}

bool DataSetObjectCursor::first()
{
    if (!m_objects.isOpen() || m_objects.isEmpty())
        return false;
    m_objects.first();
    return true;
}

bool DataSetObjectCursor::next()
{
    // Has no open or empty check of its own, so it relies on first() having returned true.
    m_objects.next();
    return !m_objects.eof();
}

void DataSetObjectCursor::loadWithoutContent(doc::TObj &obj) const
{
    obj.ID = m_objects.asInt(QStringLiteral("ID"));
    obj.KOLEJ = m_objects.asInt(QStringLiteral("KOLEJ"));
    obj.TYP = m_objects.asString(QStringLiteral("TYP"));
    obj.POZX = m_objects.asInt(QStringLiteral("POZX"));
    obj.POZY = m_objects.asInt(QStringLiteral("POZY"));
    obj.SZER = m_objects.asInt(QStringLiteral("SZER"));
    obj.WYS = m_objects.asInt(QStringLiteral("WYS"));
    obj.OBROT = m_objects.asInt(QStringLiteral("OBROT"));
    obj.KRYCIE = m_objects.asInt(QStringLiteral("KRYCIE"));
    obj.PLIK = m_objects.asString(QStringLiteral("PLIK"));
    obj.PARAMS.setText(m_objects.asString(QStringLiteral("PARAMS")));
    obj.Aspect = doc::TObj::aspectOf(obj.SZER, obj.WYS);
    obj.UpdateQuality(m_album);
    // Object 42 gets ListId 1042.
    obj.ListId = obj.ID + 1000;
}

doc::TObj DataSetObjectCursor::object() const
{
    doc::TObj obj;
    const int id = m_objects.asInt(QStringLiteral("ID"));
    m_row.setObjectId(id);
    // The content lines come from the image row only when it is this object's.
    const bool ownRow = m_objectImages.isOpen() && !m_objectImages.isEmpty()
                        && m_objectImages.asInt(QStringLiteral("OBIEKTID")) == id;
    const QString typ = m_objects.asString(QStringLiteral("TYP"));
    // Only a text or calendar without its own image row avoids the full load, which would be
    // handed another object's row; other kinds take it either way.
    if (ownRow || (typ != u"TEKST" && typ != u"KALENDARZ"))
        obj.LoadFromCurrentRow(m_objects, m_objectImages, m_album);
    else
        loadWithoutContent(obj);
    return obj;
}

const ObjectImageRow &DataSetObjectCursor::images() const
{
    // Set again here, so images() is right even when object() was not called for this position.
    m_row.setObjectId(m_objects.asInt(QStringLiteral("ID")));
    return m_row;
}

// Keeps references into the album, which must therefore outlive this source.
AlbumSheetSource::AlbumSheetSource(doc::Album &album, doc::QualityThresholds thresholds)
    : m_album(album), m_cursor(album.sqlObiekty(), album.sqlObiektyBin(), thresholds),
      m_sheetImages(std::make_unique<DataSetSheetImageRow>(album.sqlArkuszeBin()))
{
}

// Defined here because deleting the row needs the complete SheetImageRow, which the header only
// declares.
AlbumSheetSource::~AlbumSheetSource() = default;

int AlbumSheetSource::kolej() const
{
    return m_album.sqlArkusze().asInt(QStringLiteral("KOLEJ"));
}

QString AlbumSheetSource::uklad() const
{
    return m_album.sqlArkusze().asString(QStringLiteral("UKLAD")).trimmed();
}

QString AlbumSheetSource::paramsText() const
{
    return m_album.sqlArkusze().asString(QStringLiteral("PARAMS"));
}

const SheetImageRow &AlbumSheetSource::sheetImages() const
{
    return *m_sheetImages;
}

SheetObjectCursor &AlbumSheetSource::objects()
{
    return m_cursor;
}

} // namespace zv::render
