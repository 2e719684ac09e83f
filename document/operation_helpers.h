#pragma once

// Small pieces shared by the album operations: the sheet hook held off for a scope, and the
// writes of pictures and textures into blob fields with their failures logged.

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace zv::db {
class DataSet;
}

namespace zv::doc {

class Album;
class AlbumView;

// The second row of a two-row write (an object and its image row, a sheet and its image row):
// runs `writeSecond`; when it fails, the first row (id `firstId` in `first`, already posted) is
// deleted again so that neither row stays for the next commit, the failure is logged and shown
// under `tag`, and false is returned.
bool writeSecondRow(db::DataSet &first, int firstId, const std::function<void()> &writeSecond, const QString &tag);

// Detaches the sheet-change hook for a scope and attaches it again after, also when the
// operation fails half-way.
class SheetHookOff {
public:
    explicit SheetHookOff(Album &album);
    ~SheetHookOff();
    SheetHookOff(const SheetHookOff &) = delete;
    SheetHookOff &operator=(const SheetHookOff &) = delete;
    // Attaches now (the destructor then does nothing).
    void attach();

private:
    Album &m_album;
    bool m_attached = false;
};

// Puts the sheet cursor back on a sheet (and the object rows with it) when a walk over the
// sheets ends, also when it fails half-way.
class ReturnToSheet {
public:
    ReturnToSheet(Album &album, int sheetId) : m_album(album), m_sheetId(sheetId) {}
    ~ReturnToSheet();
    ReturnToSheet(const ReturnToSheet &) = delete;
    ReturnToSheet &operator=(const ReturnToSheet &) = delete;

private:
    Album &m_album;
    int m_sheetId;
};

// Stores a 512 x 512 texture into a field of the row in edit or insert state. A texture that
// cannot be stored (no image, smaller than a texture, a failing field write) is logged under the
// tag and leaves the field as it was; false then.
bool StoreTextureLogged(const QImage &texture, db::DataSet &dataSet, const QString &field, const QString &tag);

// Encodes the picture into the field (PNG with the flag, else JPEG). Throws zv::Exception when
// the picture cannot be encoded, so the operation stops before it posts half a change.
void StoreImageBlob(const QImage &image, db::DataSet &dataSet, const QString &field, bool png);

// Moves the dataset (whose hook the caller holds off or wants to run) to the row whose ID is id.
bool LocateId(db::DataSet &dataSet, int id);

// A picture file the user chose, decoded; or none with an entry "Error File: <path>" under tag,
// and the view told so that the user learns why nothing was placed.
std::optional<QImage> loadPicture(AlbumView &view, const QString &path, const QString &tag);

} // namespace zv::doc
