#pragma once

// The page grid of the order wizard as plain rows: one header row (index 0) and one data row per
// sheet, with the state the upload and the save-to-disk action rely on. The wizard's grid widget
// shows it and sends its clicks here.

#include <QString>

#include <vector>

namespace zv::order {

// Columns of the grid: the four shown, then the hidden ones.
enum PageGridColumn : int {
    colCheck = 0,     // selected for generation and upload
    colKolej = 1,     // the sheet's KOLEJ
    colGenerate = 2,  // generation progress
    colSend = 3,      // upload progress
    colId = 4,        // the sheet's ID (hidden)
    colState = 5,     // "0", "1" generated completely, "2" upload begun or done (hidden)
    colFile = 6,      // the export file's full path (hidden)
    colExpected = 7,  // expected steps of the last generation (never shown)
};

inline constexpr int kShownColumns = 4;
// Designed widths of the seven designed columns.
inline constexpr int kPageGridWidths[7] = {22, 91, 90, 90, 25, 25, 25};

struct ProgressCell {
    bool Shown = false; // a bar is in the cell
    int Position = 0;
    int Maximum = 0;
};

struct PageRow {
    bool HasCheckBox = false;
    bool Checked = false;
    QString Kolej;
    ProgressCell Generate;
    ProgressCell Send;
    QString Id;
    QString State = QStringLiteral("0");
    QString FilePath;
    int Expected = 0;
    bool FontBlack = true; // column 1 black while ticked, grey otherwise

    int id() const;
    int sheetNumber() const;
};

// One sheet as the grid is filled from the sheet dataset.
struct SheetEntry {
    int Kolej = 0;
    int Id = 0;
};

inline constexpr unsigned kGreyText = 0x808080;

class PageGridModel {
public:
    PageGridModel();

    // The data rows from the sheets in order, each ticked, state "0". dropCoverRow removes the
    // first row (a plain material cover gets no print file).
    void Fill(const std::vector<SheetEntry> &sheets, bool dropCoverRow);

    // Resets every data row; with removal their check boxes go too. The generated count is 0.
    void ResetPageGrid(bool removeCheckBoxes);
    // Bars of columns 2 and 3 removed, columns 2, 3 and 6 emptied, 5 and 7 "0". The header row is
    // never touched.
    void ResetPageRow(int row, bool removeCheckBox);

    // The header and data rows.
    int rowCount() const { return int(m_rows.size()); }
    bool isDataRow(int row) const { return row >= 1 && row < rowCount(); }
    PageRow &row(int r) { return m_rows.at(size_t(r)); }
    const PageRow &row(int r) const { return m_rows.at(size_t(r)); }

    // What a cell shows: the headers in row 0; in column 1 the cover and page texts.
    QString DisplayText(int row, int column) const;
    // A click in column 0 flips the box (CheckBoxChange runs) and is swallowed (false); other
    // clicks are allowed.
    bool CanClickCell(int row, int column);
    // The box's new state: the font follows, the generated count is recomputed.
    void CheckBoxChange(int row, bool checked);

    // A row of the upload's own ("DataInfo.txt", the notice): no box, the label in column 1,
    // ID "0", state "1", the path in column 6. Returns its row number.
    int AddRow(const QString &label, const QString &path);

    // Ticked rows whose state reads as a non-zero integer.
    int CountGeneratedRows() const;
    int GeneratedCount = 0;
    int LastClickedRow = 0;
    int ProgressRow = 0;

private:
    std::vector<PageRow> m_rows;
};

} // namespace zv::order
