#pragma once

// The property grid without its table: the rows of a typed property table ("OPCJE" of the
// album, "DANEKLIENTA" of the master database), their shown and stored forms, the checks of
// each kind, groups that switch and collapse, translation, INI import and export and the write
// back to the table. The frame that shows it (editors/frame_tabela.h) only wires it.

#include "document/codecs.h"
#include "document/ini_strings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zv::db {
class Transaction;
}

namespace zv::ed {

// One row: the eight cells of the grid (name, shown value, ID, TYP, MASKA, VMIN, VMAX, SYMBOL),
// the description and the row's visible state.
struct PropertyRow {
    QString name;
    QString value; // shown form
    QString id;
    QString typ;
    QString maska;
    QString vmin;
    QString vmax;
    QString symbol;
    QString opis;
    bool hidden = false;
    bool enabled = true; // false: greyed under a switched-off group, not editable
    bool valid = true;   // false: the invalid mark
};

// What editor a value cell gets.
enum class PropertyEditor { None, CheckBox, Combo, ComboEdit, Number, Text, Color };

class PropertyGridModel {
public:
    using Callback = std::function<void(const QString &group, const QString &symbol, const QString &value)>;

    // The only tables the grid binds: their names are the ones the statements are written with.
    static bool isAcceptedTable(const QString &table);

    // Reads the table, in KOLEJ order, into the rows. A table name other than "OPCJE" or
    // "DANEKLIENTA" is refused with zv::Exception before anything is read; a failing select
    // throws the database's error and leaves the grid empty.
    void BindPropertyTable(db::Transaction &transaction, const QString &table, bool editable, Callback callback,
                           bool notifyAll);
    // Empty, unbound; nothing is written any more (the transaction may go away after this).
    void ClearGrid();
    bool bound() const { return m_transaction != nullptr; }
    bool editableBinding() const { return m_editable; }

    void AddPropertyRow(const QString &name, const QString &stored, const QString &id, const QString &typ,
                        const QString &maska, const QString &vmin, const QString &vmax, const QString &symbol);
    // Captions, Yes/No texts and combo items from an INI translation file (names without regard to
    // letter case); a missing file or key leaves the texts as they are.
    void TranslatePropertyTable(const QString &fileName);
    void SetYesNoTexts(const QString &yes, const QString &no);
    void ImportPropertyValues(const doc::TIniStrings &ini);
    void ExportPropertyValues(doc::TIniStrings &ini, bool includeAll) const;
    bool AllPropertiesValid() const;
    void NotifyAllProperties() const;

    const QString &yesText() const { return m_yes; }
    const QString &noText() const { return m_no; }
    const QList<PropertyRow> &rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    const PropertyRow &row(int i) const { return m_rows[i]; }
    // The first row with this SYMBOL, or -1.
    int findSymbol(const QString &symbol) const;

    // Kinds.
    static bool isGroup(const QString &typ) { return typ == u"Group"; }
    static bool hasCheckBox(const QString &typ) { return typ == u"CheckBox" || typ == u"GroupOnOff"; }
    static bool hasSwatch(const QString &typ) { return typ == u"ColorRGB" || typ == u"ColorRGBA"; }
    static PropertyEditor editorOf(const QString &typ);
    bool isChecked(int row) const;
    QStringList comboItems(int row) const;
    int spinMinimum(int row) const;
    int spinMaximum(int row) const;
    // The Qt input mask of a "Text" row with a mask; empty for none.
    QString inputMask(int row) const;
    // A value cell the user may edit: enabled and not a group.
    bool cellEditable(int row) const;

    // Conversions between the forms.
    QString PropertyDisplayValue(const QString &typ, const QString &maska, const QString &stored) const;
    QString PropertyValueOfRow(int row) const;
    // The kind's check of the row's shown value.
    bool CheckPropertyValue(int row) const;
    // SYMBOL of the nearest "Group" row at or above the row; empty when there is none.
    QString groupSymbolOf(int row) const;

    // Edits: each updates the shown value, then stores the row.
    void setChecked(int row, bool on);
    void chooseItem(int row, const QString &text);
    void setNumber(int row, int value);
    void editDone(int row, const QString &text);
    void setPickedColor(int row, doc::ARGB color);
    // A click on a group row: hide its rows, or show them again when they are hidden.
    void toggleGroup(int row);

    // Writes the row when valid (editable binding, ID not 0) and reports it to the callback; an
    // invalid value reports three empty texts. False when the value was invalid.
    bool StorePropertyValue(int row);
    // Recomputes the enabled and invalid marks of the visible rows.
    void StyleProperties();

    // Runs after any change of rows, values or marks (the frame repaints).
    std::function<void()> changed;

private:
    void notifyChanged() const;

    db::Transaction *m_transaction = nullptr;
    QString m_table;
    bool m_editable = false;
    Callback m_callback;
    QString m_yes = QStringLiteral("Yes");
    QString m_no = QStringLiteral("No");
    QList<PropertyRow> m_rows;
};

// Delphi-style edit mask (as the table's MASKA holds it) to Qt's input mask with a blank as the
// character of empty positions. Literal characters stay in the value, as the stored mask asks.
QString qtInputMask(const QString &editMask);

// "CustomerData.ini" in the data folder: the last customer data. Saved readable by its owner only.
QString customerDataPath(const QString &dataDir);
void SaveCustomerData(const doc::TIniStrings &ini, const QString &dataDir);
// The saved data; an empty document when there is none. Throws zv::Exception for an unreadable file.
doc::TIniStrings LoadCustomerData(const QString &dataDir);

} // namespace zv::ed
