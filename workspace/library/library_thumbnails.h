#pragma once

// How each kind of library file becomes the 200 x 160 thumbnail of its grid cell, and the
// ".thmb" cache beside it: a PNG of the thumbnail whose user comment holds the cell's metadata
// lines ("File", "Rect" where the item's own picture lies, "Shape" for frames). Plain functions:
// the pictures, colours, frames, shadows and scenarios are made on worker threads; calendars and
// page layouts need the main window's services and are handed them as functions.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace zv::library {

inline constexpr int kThumbWidth = 200;
inline constexpr int kThumbHeight = 160;

// Metadata lines ("name=value", one per line).
QString MetadataValue(const QString &lines, const QString &name);
QString SetMetadataValue(const QString &lines, const QString &name, const QString &value);
// "x;y;w;h" as integers; none when the text is not four integers.
std::optional<QRect> MetadataRect(const QString &lines);

// The cache file of a library file: its full name with ".thmb" appended.
QString ThumbnailCachePath(const QString &path);

// What a thumbnail needs besides its file; taken on the UI thread before the work is handed out.
struct ThumbnailInputs {
    QString kind;          // the panel's kind ("FOTKA", "RAMKA", ...)
    QImage kindBackground; // "MiniBgFrame.png" / "MiniBgEffect.png"; null for other kinds
    QImage errorPicture;
    QImage scenarioPlaceholder;
    // Page layouts: the current sheet geometry and the preview drawer (none: layouts fail).
    QSize sheetSize;
    QString sheetUklad;
    std::function<void(QImage &target, const QString &path)> drawLayoutPreview;
    // Calendars: the calendar renderer (mode 1, longer side 160) of the template lines with
    // today's date; none: calendars fail.
    std::function<QImage(const QStringList &lines)> renderCalendar;
};

struct Thumbnail {
    QImage picture;   // null: none (the file vanished and no cache)
    QString metadata; // the cell's lines
    bool error = false;      // the error picture stands in
    bool fromCache = false;
    bool cacheWritten = false;
};

// Whether a file's thumbnail must be made on the UI thread (calendars and page layouts).
bool ThumbnailNeedsUiThread(const QString &fileName);

// Makes the thumbnail of folder + name. metadata: the cell's lines as listed ("File=" + name).
// Unless skipCache the cache is tried first; its File value is taken only when it is a bare name
// equal (ignoring case) to the listed name. A file that is missing, unreadable or fails to draw
// gives the error picture, which is never cached. Never throws; failures are logged.
Thumbnail MakeThumbnail(const QString &folder, const QString &name, const QString &metadata,
                        const ThumbnailInputs &inputs, bool skipCache);

// The cache of path read back: its picture and, when its comment has text, the comment's lines
// with File mended as above (listedName). None when there is no usable cache.
std::optional<Thumbnail> LoadCachedThumbnail(const QString &path, const QString &listedName, const QString &metadata);

// The drag picture of a cell: the part rect of its picture (clamped to the picture), or the whole
// picture when rect is empty or lies outside it. Null when the cell has no picture.
QImage MakeDragImage(const QImage &picture, const QRect &rect);

// The soft edge around r: four black outlines 3 pixels wide, alpha 128, 64, 32, 16, each one
// pixel further inside.
void DrawSoftEdge(QImage &canvas, const QRectF &r);

} // namespace zv::library
