#pragma once

// The wizard's photo step as plain code: gathering the image files of a folder tree and
// comparing the number of photos with the places the product and scenario give.

#include <QPoint>
#include <QRect>
#include <QSet>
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

// The photo panels of the step: their paths in the order they fill the album (a path is the
// photo's identity), the selected ones, the current one (last clicked or added) and the paths
// the photo list marks as added.
class PhotoPanels {
public:
    const QStringList &paths() const { return m_paths; }
    int count() const { return int(m_paths.size()); }
    bool contains(const QString &path) const { return m_paths.contains(path); }
    int indexOf(const QString &path) const { return int(m_paths.indexOf(path)); }

    // A panel for the path unless it has one; the path becomes current either way. True when
    // a panel was added.
    bool add(const QString &path);
    // Each path in order, duplicates never added; the last becomes current and the selection
    // is exactly these paths. Returns how many panels were added.
    int addAll(const QStringList &paths);

    const QString &current() const { return m_current; }
    void setCurrent(const QString &path);

    bool isSelected(const QString &path) const { return m_selected.contains(path); }
    // The selected paths in panel order.
    QStringList selected() const;
    int selectedCount() const { return int(m_selected.size()); }
    void setSelected(const QStringList &paths);
    // A click on a panel: Ctrl toggles it, Shift takes the run from the current panel to it
    // (both included), else it alone; it becomes current.
    void clickSelect(const QString &path, bool ctrl, bool shift);
    void selectAll();
    void unselectAll();
    void invertSelection();
    // The band's panels become the selection; the current panel stays. The band is walked in
    // steps (at least 1) on both axes, its right and bottom edges included; panelAt names the
    // panel at a point, or nothing.
    void selectInBand(const QRect &band, int step, const std::function<QString(QPoint)> &panelAt);

    void deleteSelected();
    void deleteAll();
    // The current panel takes the place of target; the panels between shift by one. False when
    // there is nothing to move.
    bool moveCurrentTo(const QString &target);

    // The photo list's marks follow the panels only when refreshed.
    void refreshAddedMarks() { m_added = QSet<QString>(m_paths.begin(), m_paths.end()); }
    bool isAdded(const QString &path) const { return m_added.contains(path); }
    const QSet<QString> &added() const { return m_added; }

private:
    QStringList m_paths;
    QSet<QString> m_selected;
    QString m_current;
    QSet<QString> m_added;
};

// Where the photo panels sit: squares of the thumbnail size in rows, left to right, with a gap
// around each, as many a row as the width takes (at least one).
struct PhotoFlowGeometry {
    int size = 100;
    int width = 0;
    int gap = 4;

    int columns() const;
    QRect tileRect(int index) const;
    // The panel at a point, or -1 (the gaps belong to none).
    int indexAt(QPoint p, int count) const;
    int contentHeight(int count) const;
};

// "x;y;width;height" as a rectangle; an empty one when the text is not four integers.
QRect TextToRect(const QString &text);

} // namespace zv::wizard
