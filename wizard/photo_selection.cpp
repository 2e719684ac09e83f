#include "wizard/photo_selection.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace zv::wizard {

bool IsPhotoFileName(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix.isEmpty() || !name.contains(u'.'))
        return false;
    static const QStringList kinds{QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("png"),
                                   QStringLiteral("gif"),  QStringLiteral("tiff"), QStringLiteral("tif"),
                                   QStringLiteral("bmp")};
    return kinds.contains(suffix);
}

namespace {

void scan(const QString &folder, const std::function<bool()> &keepGoing, QStringList &out)
{
    if (keepGoing && !keepGoing())
        return;
    QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &f : files) {
        if (!f.isHidden() && f.isFile() && IsPhotoFileName(f.fileName()))
            out << f.absoluteFilePath();
    }
    const QFileInfoList dirs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &d : dirs) {
        if (d.isSymLink() || d.isHidden() || d.fileName().startsWith(u'.'))
            continue;
        scan(d.absoluteFilePath(), keepGoing, out);
        if (keepGoing && !keepGoing())
            return;
    }
}

QString oneDecimal(double v)
{
    return QLocale().toString(v, 'f', 1);
}

} // namespace

QStringList ScanFolderForPhotos(const QString &folder, const std::function<bool()> &keepGoing)
{
    QStringList out;
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        scan(folder, keepGoing, out);
    return out;
}

PhotoMatch MatchPhotos(bool placesToPhotos, int photoCount, int middleSheets, int edgePhotoCount,
                       const QStringList &middlePhotoCounts, int minMiddle, int maxMiddle, int pageCount)
{
    PhotoMatch m;
    const int n = photoCount;
    if (!placesToPhotos) {
        int places = edgePhotoCount;
        if (!middlePhotoCounts.isEmpty())
            for (int i = 0; i < middleSheets; ++i)
                places += middlePhotoCounts[i % middlePhotoCounts.size()].toInt();
        m.places = m.minPlaces = places;
        m.placesText = QString::number(places);
        m.colour = n < places ? MatchColour::Short : n == places ? MatchColour::Exact : MatchColour::Over;
        if (pageCount > 0)
            m.averageText = oneDecimal(float(places) / float(pageCount));
    } else {
        m.minPlaces = std::max(0, middleSheets) * minMiddle + edgePhotoCount;
        m.places = std::max(0, middleSheets) * maxMiddle + edgePhotoCount;
        m.placesText = QString::number(m.minPlaces) + QStringLiteral("÷") + QString::number(m.places);
        m.colour = n < m.minPlaces ? MatchColour::Short : n > m.places ? MatchColour::Over : MatchColour::Exact;
        if (pageCount > 0)
            m.averageText = oneDecimal(float(n) / float(pageCount));
    }
    if (m.places > 0)
        m.fillText = oneDecimal(float(n) / float(m.places) * 100.f) + u'%';
    return m;
}

} // namespace zv::wizard
