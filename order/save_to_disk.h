#pragma once

// Save to disk: the generated export files of the ticked page rows are copied into a folder of
// the user's choice, never over files that are already there. The wizard's action and form
// only wire it; the folder question comes through the view.

#include <QString>
#include <QStringList>

#include <vector>

namespace zv::order {

// A data row of the page grid as the copy needs it.
struct SaveRow {
    int row = 0;        // the grid's row number
    bool ticked = false;
    QString path;       // the export file (hidden column 6)
};

class SaveToDiskView {
public:
    virtual ~SaveToDiskView() = default;
    // The folder dialog, starting at start; empty when cancelled.
    virtual QString ChooseFolder(const QString &start) = 0;
    virtual void ShowMessage(const QString &text) = 0;
    virtual void SetBusy(bool busy) {}
    // `ResetPageRow` keeping the check box, then the row unticked: its export file has gone.
    virtual void ResetRow(int row) {}
};

struct SaveOutcome {
    bool cancelled = false;        // the folder question was cancelled
    bool refused = false;          // names clashed: nothing was copied
    QStringList clashes;
    QStringList copied;            // file names
    QStringList failed;            // file names whose copy failed
    std::vector<int> resetRows;
};

// The folder as stored and used: with a trailing "/".
QString ExportFolder(const QString &folder);

// The names of the ticked rows' existing export files that the folder already holds.
QStringList FindExistingExports(const std::vector<SaveRow> &rows, const QString &folder);
// Text 19021, the folder indented by two blanks, an empty line, text 19022 and the names.
QString ExistingExportsMessage(const QString &folder, const QStringList &names);

// Copies the export files of the ticked rows unless a name clashes (then the clash message and
// nothing else). A row whose file has gone is reset. Copies that fail are logged and listed
// (text 19044); only when every copy succeeded does text 19042 say so.
SaveOutcome SaveExportsToFolder(const std::vector<SaveRow> &rows, const QString &folder, SaveToDiskView &view);

// The Save to disk action: asks for the folder (starting at the last export folder, or the
// documents folder when there is none), stores it with a trailing "/" and copies. A cancelled
// question changes nothing.
SaveOutcome SaveToDisk(const std::vector<SaveRow> &rows, QString &lastExportDir, SaveToDiskView &view);

} // namespace zv::order
