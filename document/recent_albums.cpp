/*
 * Keeps the short list of recently opened albums, one path per line, in a text file. Reading and
 * adding both cap the list, while writing stores whatever it is given.
 */
#include "document/recent_albums.h"

#include "document/codecs.h"
#include "platform/core/error.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace zv::doc {

QString recentAlbumsFilePath(const QString &dataDir)
{
    return dataDir + QStringLiteral("LastAlbums.txt");
}

QStringList ReadRecentAlbums(const QString &path)
{
    if (!QFileInfo::exists(path))
        return {};
    // CR LF must be the first alternative so that the pair counts as one break.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList paths;
    for (const QString &line : ReadTextFile(path).split(lineBreak)) {
        if (paths.size() == kRecentAlbumSlots)
            break;
        if (!line.isEmpty())
            paths << line;
    }
    return paths;
}

void WriteRecentAlbums(const QString &path, const QStringList &paths)
{
    QByteArray bytes;
    for (const QString &p : paths)
        bytes += p.toUtf8() + "\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()), Exception::Kind::IO);
    // The result needs no check here: QSaveFile remembers a failed write, and commit() then
    // returns false without replacing the file.
    file.write(bytes);
    if (!file.commit())
        throw Exception(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()), Exception::Kind::IO);
}

QStringList AddRecentAlbum(QStringList list, const QString &path)
{
    // Removing before prepending prevents duplicates: opening C with A, B, C listed gives C, A, B.
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > kRecentAlbumSlots)
        list.removeLast();
    return list;
}

} // namespace zv::doc
