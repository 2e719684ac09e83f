/*
 * Shows a property model as a two-column table and sends the user's edits back to it. Edits from
 * the cell editors, the check boxes and the colour picker go to the model; its changed callback
 * runs refresh(), which writes the cells again from the model's rows. Since those writes raise the
 * table's own change signal, a flag shared with the signal handler keeps them from being taken for
 * edits. An event filter notes the mouse position and the current cell before a press reaches the
 * table, and the click handler depends on both.
 */
#include "editors/frame_tabela.h"

#include "document/swatch.h"
#include "editors/form_color.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zv::ed {

namespace {
// The swatch sizes derive from this: 22 - 9 gives a picture 13 high and 26 wide, inside a button
// of 28 x 15.
constexpr int kRowHeight = 22;

// The editors of the value cells, chosen by the row's kind; each hands its result to the model.
class ValueDelegate : public QStyledItemDelegate {
public:
    ValueDelegate(PropertyGridModel &model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The kind is read from the model's row, so table rows and model rows must keep the same
        // numbering.
        const int row = index.row();
        switch (PropertyGridModel::editorOf(m_model.row(row).typ)) {
        // No editor opens for these kinds; a check box is toggled in the cell itself and reaches
        // the model through itemChanged.
        case PropertyEditor::None:
        case PropertyEditor::CheckBox:
            return nullptr;
        case PropertyEditor::Combo:
        case PropertyEditor::ComboEdit: {
            auto *box = new QComboBox(parent);
            box->setEditable(PropertyGridModel::editorOf(m_model.row(row).typ) == PropertyEditor::ComboEdit);
            box->setMaxVisibleItems(32);
            box->addItems(m_model.comboItems(row));
            // A chosen item is stored at once, as is every step of the spin box below.
            connect(box, &QComboBox::activated, this, [this, box] { emit const_cast<ValueDelegate *>(this)->commitData(box); });
            return box;
        }
        case PropertyEditor::Number: {
            auto *spin = new QSpinBox(parent);
            // The range is set before the signal is connected. A new spin box holds 0, so a
            // minimum of 5 moves it to 5, and that step must not be stored as an edit.
            spin->setRange(m_model.spinMinimum(row), m_model.spinMaximum(row));
            connect(spin, &QSpinBox::valueChanged, this, [this, spin] { emit const_cast<ValueDelegate *>(this)->commitData(spin); });
            return spin;
        }
        case PropertyEditor::Text:
        case PropertyEditor::Color: {
            auto *edit = new QLineEdit(parent);
            edit->setInputMask(m_model.inputMask(row));
            return edit;
        }
        }
        // Every case above returns, so only a kind without a case gets here.
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    // Fills the editor from the model's row rather than from the cell's text. Setting the combo
    // box here stores nothing, because activated is emitted only when the user chooses an item.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString value = m_model.row(index.row()).value;
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // The match is exact and case-sensitive. A value that is not in the list can be shown
            // only by an editable box; a fixed list stays on its present item.
            const int i = box->findText(value);
            if (i >= 0)
                box->setCurrentIndex(i);
            else if (box->isEditable())
                box->setEditText(value);
        } else if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
            // Text that is not a number becomes 0, and the spin box then holds the result within
            // its range.
            spin->setValue(value.toInt());
        } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            edit->setText(value);
        }
    }

    // The table's item model is deliberately left unused: the text goes to the property model, and
    // refresh() is what writes the cell.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        const int row = index.row();
        // The rows can change while an editor is open, so the index is checked again before the
        // model is touched.
        if (row < 0 || row >= m_model.rowCount())
            return;
        if (auto *box = qobject_cast<QComboBox *>(editor))
            m_model.chooseItem(row, box->currentText());
        else if (auto *spin = qobject_cast<QSpinBox *>(editor))
            m_model.setNumber(row, spin->value());
        else if (auto *edit = qobject_cast<QLineEdit *>(editor))
            m_model.editDone(row, edit->text());
    }

private:
    // A reference to the frame's own model, not a copy, so editors work on the rows as they are
    // now.
    PropertyGridModel &m_model;
};
} // namespace

TFrame_Tabela::TFrame_Tabela(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame_Tabela"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    SG1 = new QTableWidget(this);
    SG1->setObjectName(QStringLiteral("SG1"));
    SG1->setColumnCount(2);
    SG1->horizontalHeader()->hide();
    SG1->verticalHeader()->hide();
    SG1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    SG1->horizontalHeader()->setStretchLastSection(true);
    SG1->setColumnWidth(0, 130);
    SG1->setShowGrid(true);
    SG1->setSelectionMode(QAbstractItemView::SingleSelection);
    SG1->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked
                         | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // The view does not take ownership of a delegate; SG1 owns it here as its parent. Column 0
    // keeps the default delegate, and refresh() never makes its cells editable.
    SG1->setItemDelegateForColumn(1, new ValueDelegate(m_model, SG1));
    // Mouse events of a table arrive at its viewport, so a filter on SG1 itself would miss them.
    SG1->viewport()->installEventFilter(this);
    SG1->setMouseTracking(true);
    layout->addWidget(SG1);
    m_model.changed = [this] { refresh(); };
    connect(SG1, &QTableWidget::cellClicked, this, [this](int row, int column) { cellClicked(row, column); });
    connect(SG1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // refresh() raises this signal for nearly every cell it writes; without the flag those
        // writes would come back as edits.
        if (m_filling || item->column() != 1)
            return;
        const int row = item->row();
        if (row < m_model.rowCount() && PropertyGridModel::hasCheckBox(m_model.row(row).typ)) {
            const bool on = item->checkState() == Qt::Checked;
            // The signal reports a change of any role, not just the check state, so only a real
            // difference from the model is passed on.
            if (on != m_model.isChecked(row))
                m_model.setChecked(row, on);
        }
    });
    // Puts the grid into its empty, disabled state until a table is bound.
    refresh();
}

void TFrame_Tabela::LoadGroupPictures(const QString &folder)
{
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    // Our own program pictures; a missing one leaves that picture empty.
    m_collapsed.load(base + QStringLiteral("GroupCollapsed.png"));
    m_expanded.load(base + QStringLiteral("GroupExpanded.png"));
    refresh();
}

void TFrame_Tabela::BindPropertyTable(db::Transaction &transaction, const QString &table, bool editable,
                                      Qt::Alignment nameAlignment, Callback callback, bool notifyAll)
{
    m_nameAlignment = nameAlignment;
    // Makes the next refresh() clear the spans even when the row count stays the same. If a table
    // of 12 rows replaces another of 12, the old group spans would otherwise lie over ordinary
    // rows.
    m_shownRows = -1;
    m_model.BindPropertyTable(transaction, table, editable, std::move(callback), notifyAll);
    // Not reached when the bind throws, so the name column then keeps its width.
    fitNameColumn();
}

void TFrame_Tabela::AddPropertyRow(const QString &name, const QString &stored, const QString &id,
                                   const QString &typ, const QString &maska, const QString &vmin,
                                   const QString &vmax, const QString &symbol)
{
    m_model.AddPropertyRow(name, stored, id, typ, maska, vmin, vmax, symbol);
    fitNameColumn();
}

void TFrame_Tabela::TranslatePropertyTable(const QString &fileName)
{
    m_model.TranslatePropertyTable(fileName);
    fitNameColumn();
}

// Works in viewport coordinates, like the mouse position it is compared with. In a cell 21 or 22
// high, the button of 28 x 15 starts 3 below the cell's top, as (22 - 15) / 2 is cut to 3.
QRect TFrame_Tabela::swatchRect(int row) const
{
    const QRect cell = SG1->visualRect(SG1->model()->index(row, 1));
    const int h = kRowHeight - 9;
    const QSize button(2 * h + 2, h + 2);
    return QRect(cell.left() + 2, cell.top() + (cell.height() - button.height()) / 2, button.width(), button.height());
}

// Brings the whole table in line with the model. Existing items are reused, so each property that
// one kind of row sets must be reset for the other kinds, because the row at an index may change
// its kind.
void TFrame_Tabela::refresh()
{
    m_filling = true;
    const int count = m_model.rowCount();
    if (count != m_shownRows) {
        SG1->clearSpans();
        // An empty model still gets one row, which is shown blank and disabled.
        SG1->setRowCount(qMax(count, 1));
        m_shownRows = count;
    }
    SG1->setEnabled(count > 0);
    if (count == 0) {
        // Fresh items replace the old ones, which the table deletes, so no colour, icon or check
        // box of an earlier row remains. The row is also shown again, since it may have been
        // hidden as part of a collapsed group.
        SG1->setItem(0, 0, new QTableWidgetItem);
        SG1->setItem(0, 1, new QTableWidgetItem);
        SG1->setRowHidden(0, false);
    }
    const QPalette pal = palette();
    for (int i = 0; i < count; ++i) {
        const PropertyRow &r = m_model.row(i);
        auto *name = SG1->item(i, 0);
        if (!name) {
            name = new QTableWidgetItem;
            SG1->setItem(i, 0, name);
        }
        auto *value = SG1->item(i, 1);
        if (!value) {
            value = new QTableWidgetItem;
            SG1->setItem(i, 1, value);
        }
        SG1->setRowHidden(i, r.hidden);
        name->setText(r.name);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (PropertyGridModel::isGroup(r.typ)) {
            if (SG1->columnSpan(i, 0) != 2)
                SG1->setSpan(i, 0, 1, 2);
            // The collapsed state is read from the row below. A group followed by a hidden row
            // shows the collapsed picture; one that is last, or is followed directly by another
            // visible row, shows the expanded one.
            const bool collapsed = i + 1 < count && m_model.row(i + 1).hidden;
            const QImage &pic = collapsed ? m_collapsed : m_expanded;
            name->setIcon(pic.isNull() ? QIcon() : QIcon(QPixmap::fromImage(pic)));
            name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            QFont f = SG1->horizontalHeader()->font();
            f.setBold(true);
            name->setFont(f);
            name->setBackground(pal.button());
            name->setForeground(pal.buttonText());
            value->setFlags(Qt::ItemIsEnabled);
            value->setText(QString());
            value->setIcon(QIcon());
            // A group row is complete here; the rest of the loop would give it the look and flags
            // of a value row.
            continue;
        }
        name->setIcon(QIcon());
        name->setTextAlignment(m_nameAlignment | Qt::AlignVCenter);
        name->setFont(SG1->font());
        name->setBackground(QBrush());
        name->setForeground(r.enabled ? QBrush(Qt::black) : QBrush(Qt::gray));
        value->setText(r.value);
        // The description is the cell's hint; without one, a text too long for the cell shows whole.
        const bool tooLong = QFontMetrics(SG1->font()).horizontalAdvance(r.value) > SG1->columnWidth(1) - 4;
        value->setToolTip(!r.opis.isEmpty() ? r.opis : (tooLong ? r.value : QString()));
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (PropertyGridModel::hasCheckBox(r.typ)) {
            flags |= Qt::ItemIsUserCheckable;
            value->setCheckState(m_model.isChecked(i) ? Qt::Checked : Qt::Unchecked);
        } else {
            // An invalid value removes the check box altogether, whereas Unchecked would still
            // draw an empty one.
            value->setData(Qt::CheckStateRole, QVariant());
            if (m_model.cellEditable(i))
                flags |= Qt::ItemIsEditable;
        }
        // The row stays selectable, so its value and hint can still be read; only editing and
        // checking are taken away.
        if (!r.enabled)
            flags &= ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
        value->setFlags(flags);
        if (PropertyGridModel::hasSwatch(r.typ)) {
            const int h = kRowHeight - 9;
            QImage bitmap(2 * h, h, QImage::Format_ARGB32_Premultiplied);
            doc::ColorSwatchBitmap(bitmap, doc::TextToARGB(r.value), 0, true);
            value->setIcon(QIcon(QPixmap::fromImage(bitmap)));
        } else {
            value->setIcon(QIcon());
        }
        // Disabled is tested before invalid, so a disabled row with an invalid value appears grey,
        // not red.
        if (!r.enabled) {
            value->setForeground(QBrush(Qt::gray));
            value->setBackground(disabledCellColor());
        } else if (!r.valid) {
            value->setForeground(QBrush(Qt::red));
            value->setBackground(invalidCellColor());
        } else {
            value->setForeground(QBrush(Qt::black));
            value->setBackground(pal.base());
        }
    }
    SG1->setIconSize(QSize(2 * (kRowHeight - 9), kRowHeight - 9));
    // Must stay after the last write to an item; cleared earlier, the remaining writes would be
    // handled as edits.
    m_filling = false;
    SG1->viewport()->update();
}

// Fits column 0 to the widest name plus 20: a name 100 wide gives 120. Group names are left out
// because they span both columns. Hidden rows do count, so expanding a group does not shift the
// column.
void TFrame_Tabela::fitNameColumn()
{
    const QFontMetrics fm(SG1->font());
    int widest = 0;
    for (const PropertyRow &r : m_model.rows()) {
        if (!PropertyGridModel::isGroup(r.typ))
            widest = qMax(widest, fm.horizontalAdvance(r.name));
    }
    SG1->setColumnWidth(0, widest > 0 ? widest + 20 : 130);
}

// Handles the two clicks that do more than select: on a group row and on a colour swatch.
void TFrame_Tabela::cellClicked(int row, int column)
{
    if (row < 0 || row >= m_model.rowCount())
        return;
    const PropertyRow &r = m_model.row(row);
    if (PropertyGridModel::isGroup(r.typ)) {
        // The row selected before the click stays selected while it is still visible.
        const int selected = m_selectedBeforePress;
        // By now the press has made the group row current, which is why the selection saved in
        // eventFilter() is used. The row is checked again after the toggle, since that may have
        // hidden it.
        m_model.toggleGroup(row);
        if (selected >= 0 && selected < m_model.rowCount() && !m_model.row(selected).hidden)
            SG1->setCurrentCell(selected, qMax(0, m_selectedColumnBeforePress));
        return;
    }
    if (column == 1 && PropertyGridModel::hasSwatch(r.typ) && r.enabled) {
        const QPoint pos = SG1->viewport()->mapFromGlobal(QCursor::pos());
        // Accepts either the cursor's present position or the last one seen by the filter, as the
        // pointer may have moved on since the press.
        if (swatchRect(row).contains(pos) || swatchRect(row).contains(m_mouse))
            PickCellColor(row);
    }
}

void TFrame_Tabela::PickCellColor(int row)
{
    // The method is public, so the row is checked here as well as in cellClicked().
    if (row < 0 || row >= m_model.rowCount() || !m_model.row(row).typ.startsWith(u"Color"))
        return;
    SG1->setFocus();
    // The answer below is stored in the current row, so the row must be made current before the
    // picker opens.
    SG1->setCurrentCell(row, 1);
    const QRect cell = SG1->visualRect(SG1->model()->index(row, 1));
    const QRect screen(SG1->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    // The picker may answer after the frame has been destroyed; the guarded pointer is then null
    // and the answer is dropped.
    QPointer<TFrame_Tabela> self(this);
    Form_Color().ShowColorPicker(
        screen, doc::TextToARGB(m_model.row(row).value), m_model.row(row).typ == u"ColorRGBA", window(),
        [self](const QVariant &, ARGB color, const QString &) {
            if (!self)
                return;
            // The picked colour goes to the selected cell, as long as it is still a colour row.
            const int current = self->SG1->currentRow();
            if (current >= 0 && current < self->m_model.rowCount()
                && self->m_model.row(current).typ.startsWith(u"Color"))
                self->m_model.setPickedColor(current, color);
        },
        QVariant(), QString());
}

// Runs before the table handles the event, so on a press currentRow() still gives the old
// selection. The event is passed on, and the table reacts as usual.
bool TFrame_Tabela::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SG1->viewport()
        && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress)) {
        m_mouse = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (event->type() == QEvent::MouseButtonPress) {
            m_selectedBeforePress = SG1->currentRow();
            m_selectedColumnBeforePress = SG1->currentColumn();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zv::ed
