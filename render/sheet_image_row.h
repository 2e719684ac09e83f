#pragma once

#include <QByteArray>
#include <QString>

namespace zv::db {
class DataSet;
}

namespace zv::render {

// The image row of one sheet (ARKUSZEBIN): per half the background picture (FULLBIN1,
// FULLBIN2), its 0.3-scale view (VIEWBIN1, VIEWBIN2) and its texture (TEXTURA1, TEXTURA2).
class SheetImageRow {
public:
    virtual ~SheetImageRow() = default;
    // The column's bytes; empty for NULL.
    virtual QByteArray blob(const QString &column) const = 0;
    virtual void setBlob(const QString &column, const QByteArray &bytes) = 0;
};

// The current row of a sheet-image dataset. Writing needs the row in edit or insert state; the
// caller posts it.
class DataSetSheetImageRow : public SheetImageRow {
public:
    explicit DataSetSheetImageRow(db::DataSet &sqlArkuszeBin) : m_ds(sqlArkuszeBin) {}
    QByteArray blob(const QString &column) const override;
    void setBlob(const QString &column, const QByteArray &bytes) override;

private:
    db::DataSet &m_ds;
};

} // namespace zv::render
