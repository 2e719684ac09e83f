#pragma once

// The plain model behind a library panel's grid: the files of one folder placed in row-major
// order from cell (0, 0) without holes, the selected cell, captions, per-cell thumbnails and
// metadata, and the used-photo marks. The panel's view draws it; headless tests drive it.

#include <QImage>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace zv::library {

// The ";"-separated patterns of a file mask, trimmed, empty ones dropped.
QStringList splitFileMask(const QString &mask);
// Whether a file name matches one of the mask's patterns ("*" and "?" wildcards), ignoring
// letter case.
bool matchesFileMask(const QString &fileName, const QStringList &patterns);
// The names (without folder) of the regular files of a folder that match the mask, each once,
// sorted by name ignoring letter case. A folder that is missing or unreadable lists nothing.
QStringList listFolderFiles(const QString &folder, const QString &mask);

// The caption of a file's cell: the whole name for photos ("FOTKA"), else the part of the name
// before its first ".".
QString CellCaption(const QString &kind, const QString &fileName);
// Whether the grid's menu offers "Show photo" for a file: it exists and its extension is one of
// the pictures or a calendar template.
bool ShowPhotoAllowed(const QString &path);
// For a layout mask ("*." + kind letter + sides letter + two digits + ".layout"): the layouts
// can be edited unless the mask's third character (the kind letter) is "S" or "O".
bool LayoutEditableForMask(const QString &mask);
// Whether loading a folder selects its first file. A scenario is chosen by the user: the scenario
// grid ("SCENAR") starts without a selection, so the wizard's step offers no scenario (an empty
// album) until one is clicked.
bool SelectsFirstFileOnLoad(const QString &kind);
// Columns that fit: (width - scroll-bar width) div column width, at least 1.
int FitColumnCount(int width, int scrollBarWidth, int columnWidth);

struct GridCell {
    QString name;     // the file name, without folder
    QString caption;
    QImage thumbnail; // null until made
    QString metadata; // name=value lines, "File=" + name first
    bool thumbnailFailed = false;
};

class FileGrid {
public:
    explicit FileGrid(QString kind = QString()) : m_kind(std::move(kind)) {}

    void setKind(const QString &kind) { m_kind = kind; }
    const QString &kind() const { return m_kind; }

    // The folder the names belong to, with a trailing '/'; empty when none.
    void setFolder(const QString &folder) { m_folder = folder; }
    const QString &folder() const { return m_folder; }

    // Places the names in order and selects the first cell (none for the kinds that start
    // without a selection). Rows become ceil(n / columns).
    void load(const QStringList &names, int columns);
    // One empty row; cell (0, 0) selected.
    void clear();

    int columns() const { return m_columns; }
    int rows() const;
    int fileCount() const { return int(m_cells.size()); }
    bool visible() const { return !m_cells.empty(); }

    // Index <-> cell, row-major.
    int indexOf(int column, int row) const { return column + row * m_columns; }
    QPoint cellOf(int index) const { return {index % m_columns, index / m_columns}; }

    // Empty texts and a null cell past the files.
    const GridCell *cell(int index) const;
    GridCell *cell(int index);
    QString captionAt(int index) const;
    QString fileNameAt(int index) const;
    // The folder followed by the cell's file name; empty for an empty cell.
    QString CellFileName(int index) const;

    // -1 when no cell is selected.
    int selectedIndex() const { return m_selected; }
    QString SelectedFileName() const { return CellFileName(m_selected); }
    // Only a cell with a caption can be selected; false leaves the selection.
    bool select(int index);
    void clearSelection() { m_selected = -1; }

    // New column count; the selected file stays selected (its index is kept).
    void reflow(int columns);
    // Adds a file after the last one and selects it; returns its index.
    int AppendFile(const QString &name);
    // Removes a file's cell; later files move back by one. When the removed cell was the last
    // one, the new last file is selected.
    void RemoveCell(int index);
    // The highest index holding a file, -1 when none.
    int LastFileIndex() const { return int(m_cells.size()) - 1; }
    void SelectLastFile();

    // Used-photo marks: exact path comparison (Linux path identity).
    void setUsedPhotos(const QStringList &paths);
    bool isUsed(int index) const;

private:
    QString m_kind;
    QString m_folder;
    std::vector<GridCell> m_cells;
    int m_columns = 1;
    int m_selected = 0;
    QSet<QString> m_used;
};

} // namespace zv::library
