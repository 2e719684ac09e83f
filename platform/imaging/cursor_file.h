#pragma once

// Cursor (".cur") and icon (".ico") files: the picture of the first entry, decoded through the
// checked loader, and the cursor's hot spot as the file states it.

#include <QImage>
#include <QPoint>
#include <QString>

namespace zv::imaging {

struct CursorPicture {
    QImage Image;
    QPoint HotSpot; // a cursor's from its directory entry; an icon's is its centre
};

// Reads a cursor or icon file opened as openPictureFile does. A file whose directory is damaged
// (no entry, an entry beyond the file, a hot spot outside the picture) or whose picture cannot be
// decoded throws ImageError.
CursorPicture loadCursorFile(const QString &path);
// The same over bytes in memory; what names the source in messages.
CursorPicture decodeCursor(const QByteArray &bytes, const QString &what);

} // namespace zv::imaging
