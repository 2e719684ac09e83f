#pragma once

// The wizard's photo step as plain code: gathering the image files of a folder tree and
// comparing the number of photos with the places the product and scenario give.

#include <QString>
#include <QStringList>

#include <functional>

namespace zv::wizard {

// Whether a file name has one of the photo extensions (".jpeg.jpg.png.gif.tiff.tif.bmp",
// letter case ignored); a name without an extension has none.
bool IsPhotoFileName(const QString &name);

// Every photo file of the folder in listing order, then those of its subfolders, recursively.
// Hidden entries and folders whose names begin with "." are skipped; directory links are never
// followed, so a link loop (or a link to the root) does not walk the disk for ever. keepGoing
// is asked before each folder; when it answers false the scan ends with what it has.
QStringList ScanFolderForPhotos(const QString &folder, const std::function<bool()> &keepGoing = {});

// The counters bar of the photo step.
enum class MatchColour { Neutral, Short, Exact, Over }; // grey/aqua when nothing loaded, aqua, lime, red
struct PhotoMatch {
    int places = 0;    // the bar's maximum
    int minPlaces = 0; // mode "places to photos" only
    QString placesText;
    MatchColour colour = MatchColour::Neutral;
    QString fillText;    // "#0.0%", empty without places
    QString averageText; // "#0.0", empty without pages
};
// Mode 0 ("Number of photos to number of places"): the places are the edge photos plus the
// middle layouts' counts cycled over the middle sheets. Mode 1: between middleSheets × the
// smallest and × the largest middle count, plus the edge photos.
PhotoMatch MatchPhotos(bool placesToPhotos, int photoCount, int middleSheets, int edgePhotoCount,
                       const QStringList &middlePhotoCounts, int minMiddle, int maxMiddle, int pageCount);

} // namespace zv::wizard
