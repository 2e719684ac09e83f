/*
 * Holds a property table as a flat list of rows, in which a group row owns the rows below it up to
 * the next group row. BindPropertyTable loads the rows and turns stored values into displayed
 * ones; the edit methods change a displayed value and hand it to StorePropertyValue, which checks
 * it, converts it back, updates the database and calls the callback. StyleProperties recomputes
 * the enabled and valid flags and reports the change, so it has to follow a change of values.
 * Check box rows hold the m_yes or m_no text itself, so those texts and the rows must change
 * together.
 */
#include "editors/property_grid_model.h"

#include "document/settings_file.h"
#include "platform/core/error.h"
#include "platform/core/folders.h"
#include "platform/db/database.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <climits>

namespace zv::ed {

namespace {
// The accepted tables, by the name the statements use.
const QString kTables[] = {QStringLiteral("OPCJE"), QStringLiteral("DANEKLIENTA")};

QStringList maskLines(const QString &maska)
{
    if (maska.isEmpty())
        return {};
    // "\r\n" comes first in the pattern, so a Windows line end counts as one break and adds no
    // empty item that would shift the stored indexes.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return maska.split(breaks);
}

bool isCombo(const QString &typ)
{
    return typ.left(5) == u"Combo";
}

// A bound given as text: nothing when empty.
bool boundOf(const QString &text, int &bound)
{
    if (text.isEmpty())
        return false;
    // A bound that is no number counts as 0, unlike an empty one, which sets no limit.
    bound = strToIntDef(text, 0);
    return true;
}

QString columnText(const db::Query &q, const char *column)
{
    const QString name = QString::fromLatin1(column);
    return q.isNull(name) ? QString() : q.value(name).toString();
}
} // namespace

bool PropertyGridModel::isAcceptedTable(const QString &table)
{
    for (const QString &t : kTables) {
        if (t == table)
            return true;
    }
    return false;
}

// The grid is emptied first, so an unaccepted table or a failing query leaves it without rows. The
// transaction is kept by address for later updates and must stay alive until ClearGrid or the next
// binding.
void PropertyGridModel::BindPropertyTable(db::Transaction &transaction, const QString &table, bool editable,
                                          Callback callback, bool notifyAll)
{
    ClearGrid();
    QString accepted;
    for (const QString &t : kTables) {
        if (t == table)
            accepted = t;
    }
    if (accepted.isEmpty())
        throw Exception(QStringLiteral("The property grid does not show the table '%1'").arg(table));
    m_editable = editable;
    m_callback = std::move(callback);
    // Set before the rows are read, because PropertyDisplayValue puts these texts into the check
    // box rows.
    m_yes = QStringLiteral("Yes");
    m_no = QStringLiteral("No");

    QList<PropertyRow> rows;
    db::Query q(transaction);
    // A table name cannot be a bound parameter, so the text comes from kTables. The KOLEJ order
    // matters beyond display, since position decides which group a row belongs to.
    q.setSql(QStringList{QStringLiteral("select *"), QStringLiteral("from ") + accepted, QStringLiteral("order by KOLEJ")});
    q.exec();
    while (q.next()) {
        PropertyRow r;
        r.name = columnText(q, "NAZWA");
        r.id = columnText(q, "ID");
        r.typ = columnText(q, "TYP");
        r.maska = columnText(q, "MASKA");
        r.vmin = columnText(q, "VMIN");
        r.vmax = columnText(q, "VMAX");
        r.symbol = columnText(q, "SYMBOL");
        r.opis = columnText(q, "OPIS");
        r.value = PropertyDisplayValue(r.typ, r.maska, columnText(q, "WARTOSC"));
        rows << r;
    }
    q.close();
    m_rows = rows;
    m_transaction = &transaction;
    m_table = accepted;
    StyleProperties();
    if (notifyAll && m_callback)
        NotifyAllProperties();
}

// The callback and the Yes and No texts stay. With no transaction left, edits of rows added later
// through AddPropertyRow reach only the callback.
void PropertyGridModel::ClearGrid()
{
    m_rows.clear();
    m_transaction = nullptr;
    m_table.clear();
    m_editable = false;
    notifyChanged();
}

void PropertyGridModel::AddPropertyRow(const QString &name, const QString &stored, const QString &id,
                                       const QString &typ, const QString &maska, const QString &vmin,
                                       const QString &vmax, const QString &symbol)
{
    PropertyRow r;
    r.name = name;
    r.id = id;
    r.typ = typ;
    r.maska = maska;
    r.vmin = vmin;
    r.vmax = vmax;
    r.symbol = symbol;
    r.value = PropertyDisplayValue(typ, maska, stored);
    m_rows << r;
    StyleProperties();
}

// The current texts are both the lookup keys and the fallbacks, so whatever the file lacks stays
// as it is.
void PropertyGridModel::TranslatePropertyTable(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        return;
    const doc::SettingsFile file(fileName);
    const QString oldYes = m_yes;
    m_yes = file.readString(QStringLiteral("BOOL"), QStringLiteral("Yes"), QStringLiteral("Yes"));
    m_no = file.readString(QStringLiteral("BOOL"), QStringLiteral("No"), QStringLiteral("No"));
    QString group;
    for (PropertyRow &r : m_rows) {
        if (isGroup(r.typ)) {
            // The section for the rows below is the untranslated group name, so it is taken before
            // r.name is replaced.
            group = r.name;
            r.name = file.readString(QStringLiteral("GROUPS"), r.name, r.name);
        } else {
            r.name = file.readString(group, r.name, r.name);
        }
        if (r.typ.contains(u"Combo")) {
            const QStringList items = maskLines(r.maska);
            // The value is still an old text, so its position is looked up among the old items and
            // then used on the translated ones; the stored index stays the same. A value outside
            // the items is left alone.
            const int index = items.indexOf(r.value);
            QStringList translated;
            for (const QString &item : items)
                translated << file.readString(r.symbol, item, item);
            r.maska = translated.join(QStringLiteral("\r\n"));
            if (index >= 0)
                r.value = translated.value(index);
        }
        if (hasCheckBox(r.typ))
            r.value = r.value == oldYes ? m_yes : m_no;
    }
    StyleProperties();
}

void PropertyGridModel::SetYesNoTexts(const QString &yes, const QString &no)
{
    // The rows are compared with the old m_yes, so the members may change only after the loop;
    // otherwise checked rows would no longer be recognised.
    for (PropertyRow &r : m_rows) {
        if (hasCheckBox(r.typ))
            r.value = r.value == m_yes ? yes : no;
    }
    m_yes = yes;
    m_no = no;
    notifyChanged();
}

// Sections, keys and values are the displayed texts, so an ini matches only while the grid shows
// the same names. Neither the database nor the callback learns of the import, and StyleProperties
// turns a check box text other than m_yes into m_no.
void PropertyGridModel::ImportPropertyValues(const doc::TIniStrings &ini)
{
    QString section;
    for (PropertyRow &r : m_rows) {
        if (isGroup(r.typ)) {
            section = r.name;
            continue;
        }
        if (ini.ValueExists(section, r.name))
            r.value = ini.ReadString(section, r.name, r.value);
    }
    StyleProperties();
}

void PropertyGridModel::ExportPropertyValues(doc::TIniStrings &ini, bool includeAll) const
{
    ini.clear();
    QString section;
    bool writing = true;
    for (const PropertyRow &r : m_rows) {
        if (isGroup(r.typ)) {
            section = r.name;
            writing = true;
            continue;
        }
        if (!writing)
            continue;
        ini.WriteString(section, r.name, r.value);
        // Tested after the write, so a GroupOnOff row that is off is itself exported and only the
        // rows after it, up to the next group, are left out.
        if (!includeAll && r.typ == u"GroupOnOff" && r.value != m_yes)
            writing = false;
    }
}

// Relies on the flags of the last StyleProperties, where a row switched off by its group counts as
// valid.
bool PropertyGridModel::AllPropertiesValid() const
{
    for (const PropertyRow &r : m_rows) {
        if (!r.valid)
            return false;
    }
    return true;
}

// Reports rows whatever their flags, including invalid, disabled and hidden ones.
void PropertyGridModel::NotifyAllProperties() const
{
    if (!m_callback)
        return;
    QString group;
    for (int i = 0; i < rowCount(); ++i) {
        const PropertyRow &r = m_rows[i];
        if (isGroup(r.typ)) {
            group = r.symbol;
            continue;
        }
        m_callback(group, r.symbol, PropertyValueOfRow(i));
    }
}

int PropertyGridModel::findSymbol(const QString &symbol) const
{
    for (int i = 0; i < rowCount(); ++i) {
        if (m_rows[i].symbol == symbol)
            return i;
    }
    return -1;
}

PropertyEditor PropertyGridModel::editorOf(const QString &typ)
{
    if (isGroup(typ))
        return PropertyEditor::None;
    if (hasCheckBox(typ))
        return PropertyEditor::CheckBox;
    if (typ == u"Combo")
        return PropertyEditor::Combo;
    if (typ == u"ComboEdit")
        return PropertyEditor::ComboEdit;
    if (typ == u"Number")
        return PropertyEditor::Number;
    if (typ.startsWith(u"Color"))
        return PropertyEditor::Color;
    return PropertyEditor::Text;
}

bool PropertyGridModel::isChecked(int row) const
{
    return m_rows[row].value == m_yes;
}

QStringList PropertyGridModel::comboItems(int row) const
{
    return maskLines(m_rows[row].maska);
}

int PropertyGridModel::spinMinimum(int row) const
{
    int v = 0;
    return boundOf(m_rows[row].vmin, v) ? v : 0;
}

int PropertyGridModel::spinMaximum(int row) const
{
    int v = 0;
    return boundOf(m_rows[row].vmax, v) ? v : INT_MAX;
}

QString PropertyGridModel::inputMask(int row) const
{
    const PropertyRow &r = m_rows[row];
    if (r.typ != u"Text" || r.maska.isEmpty())
        return {};
    return qtInputMask(r.maska);
}

bool PropertyGridModel::cellEditable(int row) const
{
    const PropertyRow &r = m_rows[row];
    return !isGroup(r.typ) && r.enabled;
}

QString PropertyGridModel::PropertyDisplayValue(const QString &typ, const QString &maska, const QString &stored) const
{
    if (hasCheckBox(typ))
        return stored == u"1" ? m_yes : m_no;
    if (isCombo(typ)) {
        // An index outside the items (a free text of a "ComboEdit" row stores -1) shows nothing.
        const QStringList items = maskLines(maska);
        // Text that is no number counts as 0 and shows the first item. With the items A, B and C a
        // stored 2 shows C, which PropertyValueOfRow turns back into 2.
        const int index = strToIntDef(stored, 0);
        return index >= 0 && index < items.size() ? items[index] : QString();
    }
    return stored;
}

QString PropertyGridModel::PropertyValueOfRow(int row) const
{
    const PropertyRow &r = m_rows[row];
    if (hasCheckBox(r.typ))
        return r.value == m_yes ? QStringLiteral("1") : QStringLiteral("0");
    if (isCombo(r.typ))
        return QString::number(maskLines(r.maska).indexOf(r.value));
    return r.value;
}

// Both bounds are inclusive and limit the number itself in a "Number" row, but the trimmed length
// in a "Text" or "Mask" row: " ab " measures 2 and fails a VMIN of 3. Other types always pass.
bool PropertyGridModel::CheckPropertyValue(int row) const
{
    const PropertyRow &r = m_rows[row];
    int measure = 0;
    if (r.typ == u"Number")
        measure = strToIntDef(r.value, 0);
    else if (r.typ == u"Text" || r.typ == u"Mask")
        measure = int(r.value.trimmed().size());
    else
        return true;
    int bound = 0;
    if (boundOf(r.vmin, bound) && measure < bound)
        return false;
    if (boundOf(r.vmax, bound) && measure > bound)
        return false;
    return true;
}

// The search starts at the row itself, so a group row yields its own symbol; a row above the first
// group yields an empty one.
QString PropertyGridModel::groupSymbolOf(int row) const
{
    for (int i = row; i >= 0; --i) {
        if (isGroup(m_rows[i].typ))
            return m_rows[i].symbol;
    }
    return {};
}

void PropertyGridModel::setChecked(int row, bool on)
{
    m_rows[row].value = on ? m_yes : m_no;
    // Styling comes before storing here, so the callback already finds the rows under a GroupOnOff
    // switch with their new enabled flags.
    StyleProperties();
    StorePropertyValue(row);
}

void PropertyGridModel::chooseItem(int row, const QString &text)
{
    m_rows[row].value = text;
    StorePropertyValue(row);
    StyleProperties();
}

void PropertyGridModel::setNumber(int row, int value)
{
    m_rows[row].value = QString::number(value);
    StorePropertyValue(row);
    StyleProperties();
}

void PropertyGridModel::editDone(int row, const QString &text)
{
    PropertyRow &r = m_rows[row];
    r.value = text;
    // A typed colour is parsed and written out again, so differing spellings end in one form
    // before the value is stored.
    if (r.typ.startsWith(u"Color"))
        r.value = doc::ARGBToText(doc::TextToARGB(text), r.typ == u"ColorRGBA");
    StyleProperties();
    StorePropertyValue(row);
}

void PropertyGridModel::setPickedColor(int row, doc::ARGB color)
{
    m_rows[row].value = doc::ARGBToText(color, true);
    StorePropertyValue(row);
    StyleProperties();
}

void PropertyGridModel::toggleGroup(int row)
{
    if (row < 0 || row >= rowCount() || !isGroup(m_rows[row].typ))
        return;
    // The first row below tells whether the group is collapsed. Only rows that are not groups get
    // hidden here, so the unhiding loop stops at the next group row at the latest.
    if (row + 1 < rowCount() && m_rows[row + 1].hidden) {
        for (int i = row + 1; i < rowCount() && m_rows[i].hidden; ++i)
            m_rows[i].hidden = false;
    } else {
        for (int i = row + 1; i < rowCount() && !isGroup(m_rows[i].typ); ++i)
            m_rows[i].hidden = true;
    }
    StyleProperties();
}

// Does its own check instead of reading r.valid, as some callers style only afterwards. An invalid
// value stays in the row but is not written, and the callback gets three empty strings as the sign
// of it.
bool PropertyGridModel::StorePropertyValue(int row)
{
    const bool valid = CheckPropertyValue(row);
    if (!valid) {
        if (m_callback)
            m_callback(QString(), QString(), QString());
        return false;
    }
    const PropertyRow &r = m_rows[row];
    const QString group = groupSymbolOf(row);
    const QString stored = PropertyValueOfRow(row);
    const int id = strToIntDef(r.id, 0);
    // A row with an empty, non-numeric or zero ID has no record to update, so its change goes to
    // the callback alone.
    if (m_editable && m_transaction && id != 0) {
        // The table name is one of the accepted ones; the values are bound.
        db::execute(*m_transaction,
                    QStringLiteral("update %1 set WARTOSC = :WARTOSC where ID = :ID").arg(m_table),
                    {{QStringLiteral("WARTOSC"), stored}, {QStringLiteral("ID"), id}});
    }
    if (m_callback)
        m_callback(group, r.symbol, stored);
    return true;
}

// One pass from top to bottom carries the enabled state: a group row resets it, and a GroupOnOff
// row that is off clears it for the rows after it while staying enabled itself. A Number of 500
// with VMAX 100 is thus invalid under a switch that is on, but valid under one that is off.
void PropertyGridModel::StyleProperties()
{
    bool enabled = true;
    for (int i = 0; i < rowCount(); ++i) {
        PropertyRow &r = m_rows[i];
        // Hidden rows keep their old flags, which is why toggleGroup styles again after showing
        // them.
        if (r.hidden)
            continue;
        if (isGroup(r.typ)) {
            enabled = true;
            r.enabled = true;
            r.valid = true;
            continue;
        }
        if (hasCheckBox(r.typ))
            r.value = r.value == m_yes ? m_yes : m_no;
        r.enabled = enabled;
        r.valid = !enabled || CheckPropertyValue(i);
        if (enabled && r.typ == u"GroupOnOff")
            enabled = r.value == m_yes;
    }
    notifyChanged();
}

void PropertyGridModel::notifyChanged() const
{
    if (changed)
        changed();
}

// Rewrites an edit mask into Qt's mask letters, one character at a time. "00-000;1;_" first loses
// its two trailing fields and then becomes "99-999; ", where the part after the semicolon makes
// the space the blank character.
QString qtInputMask(const QString &editMask)
{
    QString mask = editMask;
    // A mask that carries its own "save literals" and "blank" fields: only the mask itself counts.
    static const QRegularExpression ownFields(QStringLiteral("^(.*);[01];.$"));
    if (const auto m = ownFields.match(mask); m.hasMatch())
        mask = m.captured(1);
    static const QString qtSpecial = QStringLiteral("AaNnXx90DdHhBb#<>![]{}\\");
    QString out;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        switch (c.unicode()) {
        case '!': // leading blanks trimmed: Qt has no such switch
            break;
        case '<':
            // "<>" ends case conversion, which Qt writes as a single "!", so both characters are
            // consumed together.
            if (i + 1 < mask.size() && mask[i + 1] == u'>') {
                out += u'!';
                ++i;
            } else {
                out += u'<';
            }
            break;
        case '>': out += u'>'; break;
        case 'L': out += u'A'; break;
        case 'l': out += u'a'; break;
        case 'A': out += u'N'; break;
        case 'a': out += u'n'; break;
        case 'C': out += u'X'; break;
        case 'c': out += u'x'; break;
        // The two digit codes swap: 0 is a required digit in the source and 9 an optional one,
        // while Qt has it the other way round.
        case '0': out += u'9'; break;
        case '9': out += u'0'; break;
        case '#': out += u'#'; break;
        case '_': out += u' '; break;
        case '\\':
            if (i + 1 < mask.size()) {
                const QChar next = mask[++i];
                // The escaped character is literal, so it needs a backslash again only where Qt
                // would read it as a mask letter: "\A" stays "\A", but "\(" becomes "(".
                if (qtSpecial.contains(next))
                    out += u'\\';
                out += next;
            }
            break;
        default:
            // A plain character of the source can be a code in Qt, such as H for a hexadecimal
            // digit, and is escaped to stay literal.
            if (qtSpecial.contains(c))
                out += u'\\';
            out += c;
            break;
        }
    }
    return out + QStringLiteral("; ");
}

QString customerDataPath(const QString &dataDir)
{
    return withTrailingSlash(dataDir) + QStringLiteral("CustomerData.ini");
}

void SaveCustomerData(const doc::TIniStrings &ini, const QString &dataDir)
{
    ini.saveToFile(customerDataPath(dataDir), true);
}

// Without the file the result is empty, and importing that through ImportPropertyValues leaves the
// rows' values as they were.
doc::TIniStrings LoadCustomerData(const QString &dataDir)
{
    doc::TIniStrings ini;
    const QString path = customerDataPath(dataDir);
    if (QFileInfo(path).isFile())
        ini.loadFromFile(path);
    return ini;
}

} // namespace zv::ed
