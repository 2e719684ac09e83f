/*
 * Turns a folder and a file mask into a sorted list of names, and holds such a list as the cells
 * of a grid with one selected index. The cells live in a flat vector; columns and rows are only
 * computed from the index, so a new width moves no data. The kind decides both the captions and
 * whether loading selects a file, so it has to be set before load. Lookups by index go through
 * cell(), which answers null outside the files, and the text getters turn that into an empty
 * string.
 */
#include "workspace/library/file_grid.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace zv::library {

QStringList splitFileMask(const QString &mask)
{
    // "*.jpg; ;*.png" gives two patterns; an empty mask gives none, and listFolderFiles then lists
    // nothing.
    QStringList out;
    for (const QString &p : mask.split(u';')) {
        const QString t = p.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

namespace {

QList<QRegularExpression> maskExpressions(const QStringList &patterns)
{
    QList<QRegularExpression> out;
    // The converted wildcard is anchored at both ends, so "*.jpg" matches "a.jpg" but not
    // "a.jpg.bak".
    for (const QString &p : patterns)
        out << QRegularExpression(QRegularExpression::wildcardToRegularExpression(p),
                                  QRegularExpression::CaseInsensitiveOption);
    return out;
}

bool matchesAny(const QString &fileName, const QList<QRegularExpression> &expressions)
{
    for (const QRegularExpression &re : expressions)
        if (re.match(fileName).hasMatch())
            return true;
    return false;
}

} // namespace

bool matchesFileMask(const QString &fileName, const QStringList &patterns)
{
    return matchesAny(fileName, maskExpressions(patterns));
}

QStringList listFolderFiles(const QString &folder, const QString &mask)
{
    if (folder.isEmpty())
        return {};
    const QStringList patterns = splitFileMask(mask);
    if (patterns.isEmpty())
        return {};
    QDir dir(folder);
    if (!dir.exists())
        return {};
    // Filtered here, not by QDir's name filters, so the patterns ignore letter case the same way
    // everywhere; links to files count as files, a link whose target is gone does not.
    const QList<QRegularExpression> expressions = maskExpressions(patterns);
    QStringList names;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &fi : entries) {
        if (!fi.isFile())
            continue;
        if (matchesAny(fi.fileName(), expressions))
            names << fi.fileName();
    }
    // The exact comparison breaks ties, so "A.jpg" and "a.jpg" have a fixed order and identical
    // names end up side by side, which std::unique needs.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

QString CellCaption(const QString &kind, const QString &fileName)
{
    if (kind == u"FOTKA")
        return fileName;
    // Cuts at the first dot: "a.b.layout" becomes "a". A name that starts with a dot gets an empty
    // caption, and select() refuses such a cell.
    const qsizetype dot = fileName.indexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

bool ShowPhotoAllowed(const QString &path)
{
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.isFile())
        return false;
    const QString suffix = fi.suffix().toLower();
    if (suffix.isEmpty())
        return false;
    // The dots on both sides force a whole-suffix match: "jpg" is found as ".jpg.", while "jp" is
    // not.
    return QStringLiteral(".jpeg.jpg.png.gif.tiff.tif.bmp.calendar.").contains(u'.' + suffix + u'.');
}

bool LayoutEditableForMask(const QString &mask)
{
    // A mask this short has no third character to read, so it counts as editable.
    if (mask.size() < 3)
        return true;
    const QChar k = mask.at(2);
    return k != u'S' && k != u'O';
}

bool SelectsFirstFileOnLoad(const QString &kind)
{
    return kind != u"SCENAR";
}

int FitColumnCount(int width, int scrollBarWidth, int columnWidth)
{
    if (columnWidth <= 0)
        return 1;
    // A width of 500 with a 20 pixel scroll bar and 100 pixel columns gives 480 / 100 = 4.
    return std::max(1, (width - scrollBarWidth) / columnWidth);
}

void FileGrid::load(const QStringList &names, int columns)
{
    m_cells.clear();
    m_cells.reserve(names.size());
    for (const QString &n : names) {
        GridCell c;
        c.name = n;
        c.caption = CellCaption(m_kind, n);
        c.metadata = QStringLiteral("File=") + n;
        m_cells.push_back(std::move(c));
    }
    // At least 1 here and in reflow(), because rows() and cellOf() divide by it.
    m_columns = std::max(1, columns);
    // An empty list may still leave index 0 selected; cell(0) is then null and SelectedFileName()
    // is empty.
    m_selected = SelectsFirstFileOnLoad(m_kind) ? 0 : -1;
}

void FileGrid::clear()
{
    m_cells.clear();
    m_selected = 0;
}

int FileGrid::rows() const
{
    const int n = fileCount();
    // Rounds up: 7 files in 3 columns make (7 + 2) / 3 = 3 rows. An empty grid still reports one
    // row.
    return std::max(1, (n + m_columns - 1) / m_columns);
}

const GridCell *FileGrid::cell(int index) const
{
    return index >= 0 && index < fileCount() ? &m_cells[size_t(index)] : nullptr;
}

GridCell *FileGrid::cell(int index)
{
    // The pointer leads into the vector, so it must not be kept across load, clear, AppendFile or
    // RemoveCell.
    return index >= 0 && index < fileCount() ? &m_cells[size_t(index)] : nullptr;
}

QString FileGrid::captionAt(int index) const
{
    const GridCell *c = cell(index);
    return c ? c->caption : QString();
}

QString FileGrid::fileNameAt(int index) const
{
    const GridCell *c = cell(index);
    return c ? c->name : QString();
}

QString FileGrid::CellFileName(int index) const
{
    const GridCell *c = cell(index);
    // Plain joining with no separator added, so the folder has to carry its trailing slash.
    return c ? m_folder + c->name : QString();
}

bool FileGrid::select(int index)
{
    if (captionAt(index).isEmpty())
        return false;
    m_selected = index;
    return true;
}

void FileGrid::reflow(int columns)
{
    // Files keep their order (row-major index); only the column and row of each changes.
    m_columns = std::max(1, columns);
}

int FileGrid::AppendFile(const QString &name)
{
    GridCell c;
    c.name = name;
    c.caption = CellCaption(m_kind, name);
    c.metadata = QStringLiteral("File=") + name;
    m_cells.push_back(std::move(c));
    m_selected = LastFileIndex();
    return m_selected;
}

void FileGrid::RemoveCell(int index)
{
    if (!cell(index))
        return;
    m_cells.erase(m_cells.begin() + index);
    // The count is already the reduced one here: removing index 4 of 5 files leaves 4, so index 3
    // is selected.
    if (m_cells.empty())
        m_selected = 0;
    else if (index >= fileCount() || m_selected > LastFileIndex())
        m_selected = LastFileIndex();
}

void FileGrid::SelectLastFile()
{
    if (LastFileIndex() >= 0)
        m_selected = LastFileIndex();
}

void FileGrid::setUsedPhotos(const QStringList &paths)
{
    // Replaces the earlier marks rather than adding to them.
    m_used = QSet<QString>(paths.begin(), paths.end());
}

bool FileGrid::isUsed(int index) const
{
    const GridCell *c = cell(index);
    return c && m_used.contains(m_folder + c->caption);
}

} // namespace zv::library
