#pragma once

// The calendar editor dialog: the group tree of a calendar template, the typed parameters of the
// selected group in a grid with an editor per type, the calendar's date and a live preview on
// which a click selects the group of the area under the mouse. It works on the text and date it
// is given and hands back the edited ones after OK; what it decides lives in
// calendar/calendar_editor_model.h. (cal::TForm_ObjCalendar is the calendar renderer.)

#include "calendar/calendar_editor_model.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QTimer>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace zv::doc {
struct SkinCache;
}

namespace zv::ed {

class CalendarValueDelegate;
class DateField;
class CalendarFrameShape;

class TForm_ObjCalendar : public QDialog {
    Q_OBJECT
public:
    // The program's file dialog: caption, the file or folder to start at, filters -> the chosen
    // path or "".
    using OpenFile = std::function<QString(const QString &caption, const QString &start, const QStringList &filters)>;

    TForm_ObjCalendar(const cal::CalendarNames &names, const cal::CalendarFolders &folders, QWidget *parent = nullptr);
    ~TForm_ObjCalendar() override;

    void setOpenFile(OpenFile openFile) { m_openFile = std::move(openFile); }
    // The lab's skin values (selection and border colours); none: their defaults.
    void setSkin(const doc::SkinCache *skin) { m_skin = skin; }

    // Shows the dialog modally on the values; after OK they hold what was edited, after any
    // other close they stay as given.
    int Execute(cal::CalendarEditValues &values);

    // The edits the grid's editors hand over, by row of the selected group.
    void SetRowChecked(int row, bool on);
    void ChooseRowItem(int row, int index);
    // Text of "STRING", "INT" (range checked), "COLOR" (rewritten as eight digits), "FONT", "FILE".
    void EditRowText(int row, const QString &text);
    void PickRowColor(int row);
    // The file dialog of a "FILE" row; the value to show, or a null text when nothing was chosen.
    QString ChooseRowFile(int row);

    // Selects the group at the path of element names from the document element; false when
    // there is none or the selection may not change now.
    bool SelectGroupPath(const QStringList &path);
    // A press on the preview at a point of the image: the group of the area under it.
    void PreviewClicked(QPoint imagePoint, bool doubleClick);
    void PreviewHover(QPoint imagePoint);
    // The date field's value applied (timer, drop-down closed, field left, OK); false when what
    // was typed names no date (told, and the field shows the date in force again).
    bool ApplyDate();

    void aOKExecute();
    void aCancelExecute();
    // A cell still in edit mode is written, as leaving it would.
    void CommitCellEdit();

    // For the tests.
    cal::CalendarEditorModel &model() { return m_model; }
    const cal::CalendarEditorModel &model() const { return m_model; }
    const cal::CalendarGroup *selectedGroup() const { return m_group; }
    const std::vector<cal::CalendarParamRow> &rows() const { return m_rows; }
    int rowOf(const QString &name) const;
    DateField *datePicker() const { return DatePicker1; }
    QTreeWidget *tree() const { return TV1; }
    QTableWidget *grid() const { return SG1; }
    QWidget *previewPanel() const { return AdvPanel2; }
    QLabel *previewImage() const { return Image1; }
    const QImage &previewBitmap() const { return m_preview; }
    QWidget *hoverFrame() const;
    QWidget *selectedFrame() const;
    QPushButton *okButton() const { return m_ok; }
    QTimer &dateTimer() { return timerZmianaDaty; }
    QTimer &rebuildTimer() { return timerPrzebudujPodglad; }
    QTimer &closeTimer() { return timerZamknijOkno; }
    // How often the preview was rendered since the dialog opened.
    int previewRenders() const { return m_renders; }
    bool cellEditing() const;
    // The editor of the cell in edit mode, none when no cell is.
    QWidget *cellEditor() const;
    // Where a click opens the colour picker: the swatch in the value cell, viewport coordinates.
    QRect swatchRect(int row) const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTree();
    void addTreeItems(QTreeWidgetItem *parent, const cal::CalendarGroup &group);
    void TV1Change(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void fillGrid();
    void showRow(int row);
    void storeRow(int row, const QString &value);
    void FitPreview();
    void RenderPreview();
    void ShowSelectedFrame();
    void rebuildAfterResize();
    void cellClicked(int row, int column);
    QStringList pathOf(const QTreeWidgetItem *item) const;
    void ShowSelectionColors(QWidget *widget, bool focused);

    cal::CalendarEditorModel m_model;
    cal::CalendarEditorLabels m_labels;
    cal::CalendarGroup m_groups;
    const cal::CalendarGroup *m_group = nullptr;
    std::vector<cal::CalendarParamRow> m_rows;
    QHash<const QTreeWidgetItem *, const cal::CalendarGroup *> m_itemGroups;
    cal::CalendarEditValues m_in;
    cal::CalendarEditValues m_out;
    bool m_loaded = false;
    bool m_outValid = false;
    bool m_filling = false;
    bool m_fittedOnce = false;
    int m_renders = 0;
    QImage m_preview;
    QPoint m_gridMouse;
    OpenFile m_openFile;
    const doc::SkinCache *m_skin = nullptr;

    DateField *DatePicker1 = nullptr;
    QTreeWidget *TV1 = nullptr;
    QTableWidget *SG1 = nullptr;
    CalendarValueDelegate *m_delegate = nullptr;
    QWidget *AdvPanel2 = nullptr;
    QLabel *Image1 = nullptr;
    QWidget *m_shadow = nullptr;
    CalendarFrameShape *m_hover = nullptr;
    CalendarFrameShape *m_selectedNavy = nullptr;
    CalendarFrameShape *m_selectedDots = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QTimer timerZmianaDaty;
    QTimer timerPrzebudujPodglad;
    QTimer timerZamknijOkno;
};

} // namespace zv::ed
