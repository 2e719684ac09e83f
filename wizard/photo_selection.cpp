/*
 * Gathers photo files from a folder tree, compares photo and place counts, and keeps the photo
 * panels with their selection and tile positions. PhotoPanels holds each path once, and its
 * methods keep the selection a subset of those paths and the current path either empty or among
 * them. Panels are identified by path, so reordering does not disturb selection or current panel.
 * The added marks are a separate snapshot that deleting does not touch.
 */
#include "wizard/photo_selection.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace zv::wizard {

bool IsPhotoFileName(const QString &name)
{
    // Only the last extension counts: "a.txt.JPG" passes and "a.jpg.txt" does not.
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
    // The photos fill the album in this order: by name, letter case ignored, never in the
    // order the disk happens to keep them.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &f : files) {
        if (!f.isHidden() && f.isFile() && IsPhotoFileName(f.fileName()))
            out << f.absoluteFilePath();
    }
    const QFileInfoList dirs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &d : dirs) {
        // Only folder links are skipped here; a link to a photo file is still taken by the loop
        // above.
        if (d.isSymLink() || d.isHidden() || d.fileName().startsWith(u'.'))
            continue;
        scan(d.absoluteFilePath(), keepGoing, out);
        // Asked again after each subfolder so that a stop deep in the tree also ends the loops of
        // the folders above it.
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
    // The start folder may itself be a link; a missing folder or a plain file gives an empty list.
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
        // With counts 2 and 3, five middle sheets and 4 edge photos, the places are 2+3+2+3+2+4 =
        // 16. The empty check prevents a modulo by zero, and text that is no number counts as 0.
        if (!middlePhotoCounts.isEmpty())
            for (int i = 0; i < middleSheets; ++i)
                places += middlePhotoCounts[i % middlePhotoCounts.size()].toInt();
        m.places = m.minPlaces = places;
        m.placesText = QString::number(places);
        m.colour = n < places ? MatchColour::Short : n == places ? MatchColour::Exact : MatchColour::Over;
        if (pageCount > 0)
            m.averageText = oneDecimal(float(places) / float(pageCount));
    } else {
        // Three middle sheets of 2 to 5 photos plus 4 edge photos give 10÷19; every photo count
        // from 10 to 19 is Exact. The average below is photos per page here, but places per page
        // in the other mode.
        m.minPlaces = std::max(0, middleSheets) * minMiddle + edgePhotoCount;
        m.places = std::max(0, middleSheets) * maxMiddle + edgePhotoCount;
        m.placesText = QString::number(m.minPlaces) + QStringLiteral("÷") + QString::number(m.places);
        m.colour = n < m.minPlaces ? MatchColour::Short : n > m.places ? MatchColour::Over : MatchColour::Exact;
        if (pageCount > 0)
            m.averageText = oneDecimal(float(n) / float(pageCount));
    }
    // Measured against the upper bound and not capped: 20 photos for 16 places show 125 per cent.
    if (m.places > 0)
        m.fillText = oneDecimal(float(n) / float(m.places) * 100.f) + u'%';
    return m;
}

bool PhotoPanels::add(const QString &path)
{
    const bool fresh = !m_paths.contains(path);
    if (fresh)
        m_paths << path;
    m_current = path;
    return fresh;
}

int PhotoPanels::addAll(const QStringList &paths)
{
    int added = 0;
    for (const QString &path : paths)
        added += add(path) ? 1 : 0;
    // Must follow the adding, because setSelected drops paths that have no panel yet.
    setSelected(paths);
    return added;
}

void PhotoPanels::setCurrent(const QString &path)
{
    m_current = m_paths.contains(path) ? path : QString();
}

QStringList PhotoPanels::selected() const
{
    QStringList out;
    // The set has no order of its own, so the panel list is walked to give one.
    for (const QString &p : m_paths)
        if (m_selected.contains(p))
            out << p;
    return out;
}

void PhotoPanels::setSelected(const QStringList &paths)
{
    m_selected.clear();
    for (const QString &p : paths)
        if (m_paths.contains(p))
            m_selected.insert(p);
}

void PhotoPanels::clickSelect(const QString &path, bool ctrl, bool shift)
{
    const int clicked = indexOf(path);
    if (clicked < 0)
        return;
    if (ctrl) {
        // remove() tells whether the path was selected, so a failed removal means it has to be
        // added. Ctrl wins when Shift is held too.
        if (!m_selected.remove(path))
            m_selected.insert(path);
    } else if (shift) {
        // Read before the current panel moves to the clicked one. Successive Shift clicks
        // therefore chain: after one on panel 5, one on panel 7 selects 5 to 7.
        const int from = indexOf(m_current);
        m_selected.clear();
        if (from < 0 || from == clicked) {
            m_selected.insert(path);
        } else {
            for (int i = std::min(from, clicked); i <= std::max(from, clicked); ++i)
                m_selected.insert(m_paths[i]);
        }
    } else {
        m_selected = {path};
    }
    m_current = path;
}

void PhotoPanels::selectAll()
{
    m_selected = QSet<QString>(m_paths.begin(), m_paths.end());
}

void PhotoPanels::unselectAll()
{
    m_selected.clear();
}

void PhotoPanels::invertSelection()
{
    QSet<QString> inverted;
    for (const QString &p : m_paths)
        if (!m_selected.contains(p))
            inverted.insert(p);
    m_selected = inverted;
}

void PhotoPanels::selectInBand(const QRect &band, int step, const std::function<QString(QPoint)> &panelAt)
{
    // Cleared before the checks, so a null band still empties the selection.
    m_selected.clear();
    if (band.isNull() || !panelAt)
        return;
    step = std::max(1, step);
    const int left = band.left(), top = band.top();
    // QRect::right() would be one pixel less. With left 10, width 50 and step 20 the points are
    // 10, 30, 50 and then the edge, 60. A step larger than a panel can jump over it.
    const int right = band.left() + band.width(), bottom = band.top() + band.height();
    auto take = [&](int x, int y) {
        const QString p = panelAt(QPoint(x, y));
        if (!p.isEmpty() && m_paths.contains(p))
            m_selected.insert(p);
    };
    auto row = [&](int y) {
        for (int x = left; x < right; x += step)
            take(x, y);
        take(right, y);
    };
    for (int y = top; y < bottom; y += step)
        row(y);
    row(bottom);
}

void PhotoPanels::deleteSelected()
{
    // The paths go first because the test reads the selection. The current panel is forgotten even
    // if it was not deleted.
    m_paths.removeIf([this](const QString &p) { return m_selected.contains(p); });
    m_selected.clear();
    m_current.clear();
}

void PhotoPanels::deleteAll()
{
    m_paths.clear();
    m_selected.clear();
    m_current.clear();
}

bool PhotoPanels::moveCurrentTo(const QString &target)
{
    const int from = indexOf(m_current);
    const int to = indexOf(target);
    if (from < 0 || to < 0 || from == to)
        return false;
    // In A B C D, moving A to C gives B C A D, and moving D to B gives A D B C.
    m_paths.move(from, to);
    return true;
}

int PhotoFlowGeometry::columns() const
{
    // Each tile takes its size plus one gap, after one leading gap: width 420 gives 416 / 104 = 4
    // columns. Size and gap must not add up to 0.
    return std::max(1, (width - gap) / (size + gap));
}

QRect PhotoFlowGeometry::tileRect(int index) const
{
    const int c = columns();
    return QRect(gap + (index % c) * (size + gap), gap + (index / c) * (size + gap), size, size);
}

int PhotoFlowGeometry::indexAt(QPoint p, int count) const
{
    // Integer division rounds toward zero, so a point just left of or above the first tile would
    // otherwise land in column or row 0.
    if (p.x() < gap || p.y() < gap || size <= 0)
        return -1;
    const int col = (p.x() - gap) / (size + gap);
    const int row = (p.y() - gap) / (size + gap);
    // A remainder of at least size lies in the gap after a tile, and a column past the last is the
    // spare space at the right.
    if (col >= columns() || (p.x() - gap) % (size + gap) >= size || (p.y() - gap) % (size + gap) >= size)
        return -1;
    const int i = row * columns() + col;
    return i < count ? i : -1;
}

int PhotoFlowGeometry::contentHeight(int count) const
{
    // Rounds up: 9 panels in 4 columns make 3 rows, 4 + 3 * 104 = 316 pixels high; no panels leave
    // just the gap.
    const int rows = (count + columns() - 1) / columns();
    return gap + rows * (size + gap);
}

QRect TextToRect(const QString &text)
{
    const QStringList parts = text.split(u';');
    if (parts.size() != 4)
        return {};
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // Blanks around a number are accepted, and negative or zero sizes pass through unchanged.
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return {};
    }
    return QRect(v[0], v[1], v[2], v[3]);
}

} // namespace zv::wizard
