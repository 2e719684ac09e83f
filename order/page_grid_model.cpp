/*
 * Keeps the grid's rows in one vector whose element 0 is the header, so a grid row number is also
 * the vector index and data rows start at 1. Fill rebuilds the vector from the sheets, AddRow
 * appends to it, and the reset methods clear what a generation or upload left in the rows. Methods
 * that change or show a data row test isDataRow first, so a row number out of range changes
 * nothing. GeneratedCount is a stored result: code that changes a State must set it again from
 * CountGeneratedRows.
 */
#include "order/page_grid_model.h"

#include "document/lang_text.h"
#include "platform/core/error.h"

namespace zv::order {

int PageRow::id() const
{
    return strToIntDef(Id, 0);
}

int PageRow::sheetNumber() const
{
    return strToIntDef(Kolej, 0);
}

PageGridModel::PageGridModel() : m_rows(1) {}

void PageGridModel::Fill(const std::vector<SheetEntry> &sheets, bool dropCoverRow)
{
    ResetPageGrid(true);
    m_rows.assign(1, PageRow{});
    for (const SheetEntry &s : sheets) {
        PageRow r;
        r.FontBlack = true;
        r.HasCheckBox = true;
        r.Checked = true;
        r.Kolej = QString::number(s.Kolej);
        r.Id = QString::number(s.Id);
        r.State = QStringLiteral("0");
        m_rows.push_back(std::move(r));
    }
    // The cover is the first data row, index 1; with no sheets only the header is left and nothing
    // is erased.
    if (dropCoverRow && m_rows.size() > 1)
        m_rows.erase(m_rows.begin() + 1);
    LastClickedRow = 0;
    ProgressRow = 0;
}

void PageGridModel::ResetPageGrid(bool removeCheckBoxes)
{
    for (int r = 1; r < rowCount(); ++r)
        ResetPageRow(r, removeCheckBoxes);
    GeneratedCount = 0;
}

void PageGridModel::ResetPageRow(int r, bool removeCheckBox)
{
    if (!isDataRow(r))
        return;
    PageRow &row = m_rows[size_t(r)];
    row.Generate = {};
    row.Send = {};
    row.FilePath.clear();
    row.State = QStringLiteral("0");
    row.Expected = 0;
    if (removeCheckBox) {
        row.HasCheckBox = false;
        row.Checked = false;
    }
}

int PageGridModel::AddRow(const QString &label, const QString &path)
{
    PageRow row;
    row.Kolej = label;
    row.Id = QStringLiteral("0");
    row.State = QStringLiteral("1");
    row.FilePath = path;
    m_rows.push_back(row);
    return rowCount() - 1;
}

QString PageGridModel::DisplayText(int r, int column) const
{
    if (r == 0) {
        static const char *headers[] = {"", "Spread", "Generate", "Sending"};
        return column >= 0 && column < kShownColumns ? QString::fromLatin1(headers[column]) : QString();
    }
    if (!isDataRow(r))
        return {};
    const PageRow &row = m_rows[size_t(r)];
    switch (column) {
    case colKolej: {
        // Kolej "0" gives the cover text, "3" the page text with "3" passed in, and a label that
        // is no number, as AddRow may store, is shown unchanged.
        if (row.Kolej == u"0")
            return doc::LangText(19016);
        bool ok = false;
        const int n = row.Kolej.toInt(&ok);
        if (ok && n != 0)
            return doc::LangText(19017, row.Kolej);
        return row.Kolej;
    }
    case colId:
        return row.Id;
    case colState:
        return row.State;
    case colFile:
        return row.FilePath;
    case colExpected:
        return QString::number(row.Expected);
    default:
        return {};
    }
}

bool PageGridModel::CanClickCell(int r, int column)
{
    if (column != colCheck)
        return true;
    if (isDataRow(r) && m_rows[size_t(r)].HasCheckBox)
        CheckBoxChange(r, !m_rows[size_t(r)].Checked);
    return false;
}

void PageGridModel::CheckBoxChange(int r, bool checked)
{
    if (!isDataRow(r))
        return;
    PageRow &row = m_rows[size_t(r)];
    row.Checked = checked;
    row.FontBlack = checked;
    GeneratedCount = CountGeneratedRows();
}

int PageGridModel::CountGeneratedRows() const
{
    int n = 0;
    for (int r = 1; r < rowCount(); ++r) {
        const PageRow &row = m_rows[size_t(r)];
        // The comparison adds 1 or 0: states "1" and "2" both count, "0" and text that is no
        // integer do not.
        n += row.Checked && strToIntDef(row.State, 0) != 0;
    }
    return n;
}

} // namespace zv::order
