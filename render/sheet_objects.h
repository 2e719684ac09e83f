#pragma once

#include "document/obj.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace zv::db {
class DataSet;
}
namespace zv::doc {
class Album;
}

namespace zv::render {

class SheetImageRow;

// The image row of one object (OBIEKTYBIN): the source picture FULLBIN, its 0.3-scale view
// VIEWBIN, the textures TEXTURA and TEXCIEN (shadow) and the content TRESC.
class ObjectImageRow {
public:
    virtual ~ObjectImageRow() = default;
    // The column's bytes; empty for NULL or when the object has no image row.
    virtual QByteArray blob(const QString &column) const = 0;
    // The same for a picture read only to be decoded once: the row need not keep it.
    virtual QByteArray pictureToDecode(const QString &column) const { return blob(column); }
};

// An image row with nothing in it.
class EmptyObjectImageRow : public ObjectImageRow {
public:
    QByteArray blob(const QString &) const override { return {}; }
};

// The objects of the sheet being rendered, in z-order (KOLEJ, then ID), with the image row of
// the object under the cursor. In the program this is the main window's object cursor.
class SheetObjectCursor {
public:
    virtual ~SheetObjectCursor() = default;
    // Puts the cursor on the first object; false when the sheet has none.
    virtual bool first() = 0;
    // Moves to the next object; false (cursor after the last) when there is none.
    virtual bool next() = 0;
    // The object under the cursor and its image row.
    virtual doc::TObj object() const = 0;
    virtual const ObjectImageRow &images() const = 0;
};

// The sheet the renderer is asked for: its row (KOLEJ, UKLAD, PARAMS), its image row and its
// objects.
class SheetSource {
public:
    virtual ~SheetSource() = default;
    virtual int kolej() const = 0;
    virtual QString uklad() const = 0;
    virtual QString paramsText() const = 0;
    virtual const SheetImageRow &sheetImages() const = 0;
    virtual SheetObjectCursor &objects() = 0;
};

// The current row of an object image dataset, as long as it belongs to the object with the
// given id: a row that does not (the object has no image row, and the cursor stayed on another
// object's) reads as empty.
class DataSetObjectImageRow : public ObjectImageRow {
public:
    explicit DataSetObjectImageRow(const db::DataSet &sqlObiektyBin) : m_ds(sqlObiektyBin) {}
    void setObjectId(int id) { m_objectId = id; }
    QByteArray blob(const QString &column) const override;
    QByteArray pictureToDecode(const QString &column) const override;

private:
    bool holdsObject() const;
    const db::DataSet &m_ds;
    int m_objectId = 0;
};

// The object dataset of the current sheet and the image dataset that follows it through the
// object dataset's scroll hook.
class DataSetObjectCursor : public SheetObjectCursor {
public:
    DataSetObjectCursor(db::DataSet &sqlObiekty, const db::DataSet &sqlObiektyBin, doc::QualityThresholds album);
    bool first() override;
    bool next() override;
    doc::TObj object() const override;
    const ObjectImageRow &images() const override;

private:
    // A text or calendar whose image row is missing: every field but its content.
    void loadWithoutContent(doc::TObj &obj) const;

    db::DataSet &m_objects;
    const db::DataSet &m_objectImages;
    doc::QualityThresholds m_album;
    mutable DataSetObjectImageRow m_row;
};

// The current sheet of an open album: the main window's sheet, sheet image and object cursors.
class AlbumSheetSource : public SheetSource {
public:
    AlbumSheetSource(doc::Album &album, doc::QualityThresholds thresholds);
    ~AlbumSheetSource() override;
    int kolej() const override;
    QString uklad() const override;
    QString paramsText() const override;
    const SheetImageRow &sheetImages() const override;
    SheetObjectCursor &objects() override;

private:
    doc::Album &m_album;
    DataSetObjectCursor m_cursor;
    std::unique_ptr<SheetImageRow> m_sheetImages;
};

} // namespace zv::render
