#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "platform/db/sql_text.h"

#include <QHash>

namespace zv::db {

using detail::Cell;
using detail::Column;
using detail::ColumnType;
using detail::Statement;

namespace {

bool isPlainIdentifier(const QString &name)
{
    if (name.isEmpty() || (name[0] >= u'0' && name[0] <= u'9'))
        return false;
    for (QChar c : name) {
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_'
              || c == u'$'))
            return false;
    }
    return true;
}

using Row = std::vector<Cell>;

// A column name as a quoted identifier, so any name the table holds is read as a name.
QString quotedName(const QString &name)
{
    QString s = name;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

// A generated statement built in two forms at once: the text the engine gets ("?" for each
// value) and the text shown for inspection (":NAME"). An empty name is the old key value.
struct Generated {
    QString text;
    QString shown;
    QStringList names;
    void lit(const QString &s)
    {
        text += s;
        shown += s;
    }
    void param(const QString &column, bool old = false)
    {
        text += u'?';
        shown += (old ? QStringLiteral(":OLD_") : QStringLiteral(":")) + column;
        names << (old ? QString() : column);
    }
};

} // namespace

struct DataSet::Impl : detail::TransactionClient {
    DataSet *self;
    Transaction *tr;
    QString table;
    QString selectSql;
    NamedSql parsedSelect;
    QHash<QString, QVariant> params; // upper-case names
    QString generator;
    GeneratorMode generatorMode = GeneratorMode::None;
    QString keyField = QStringLiteral("ID");
    ScrollHook hook;
    int rowLimit = 0; // 0: no limit

    // The table's own columns, for the generated statements; read when first needed.
    QStringList tableColumns;
    QStringList writableColumns;
    std::unique_ptr<Statement> selectStmt, insertStmt, updateStmt, deleteStmt, refreshStmt, generatorStmt;

    // The buffer: the select's columns and every row it returned.
    std::vector<Column> columns;
    QHash<QString, int> columnIndex;
    std::vector<Row> rows;
    int cur = -1;
    bool eofFlag = true;
    bool bofFlag = true;
    State state = State::Inactive;
    Row editRow;

    Impl(DataSet *ds, Transaction &t, QString tableName) : self(ds), tr(&t), table(std::move(tableName))
    {
        detail::addClient(t, this);
    }
    ~Impl() override
    {
        freeStatements();
        if (tr)
            detail::removeClient(*tr, this);
    }

    void transactionEnding() override { closeBuffer(); }
    void releaseAll(bool gone) override
    {
        closeBuffer();
        freeStatements();
        if (gone)
            tr = nullptr;
    }

    void freeStatements()
    {
        selectStmt.reset();
        insertStmt.reset();
        updateStmt.reset();
        deleteStmt.reset();
        refreshStmt.reset();
        generatorStmt.reset();
        tableColumns.clear();
        writableColumns.clear();
    }
    void closeBuffer()
    {
        rows.clear();
        columns.clear();
        columnIndex.clear();
        editRow.clear();
        cur = -1;
        eofFlag = bofFlag = true;
        state = State::Inactive;
    }

    Transaction &transaction(const QString &operation) const
    {
        if (!tr)
            throw DbError(operation, QStringLiteral("the transaction is gone"), 0, 0, Exception::Kind::Database);
        return *tr;
    }
    void checkTable(const QString &operation) const
    {
        if (!isPlainIdentifier(table))
            throw DbError(operation, QStringLiteral("'%1' is not a table name").arg(table), 0, 0,
                          Exception::Kind::Database);
    }
    void checkOpen(const QString &what) const
    {
        if (state == State::Inactive)
            throw Exception(QStringLiteral("Cannot %1: dataset %2 is not open").arg(what, table));
    }

    int fieldIndex(const QString &column) const
    {
        auto it = columnIndex.constFind(column);
        if (it == columnIndex.constEnd())
            it = columnIndex.constFind(column.toUpper());
        if (it == columnIndex.constEnd())
            throw Exception(QStringLiteral("Field %1 not found in dataset %2").arg(column, table));
        return *it;
    }
    // The cell a read sees: the row being edited, else the current row; null when there is none.
    Cell *currentCell(int index)
    {
        if (state == State::Insert || state == State::Edit)
            return &editRow[size_t(index)];
        if (cur < 0)
            return nullptr;
        return &rows[size_t(cur)][size_t(index)];
    }

    // Every column in table order, and those a statement may write (not computed ones).
    void loadTableColumns()
    {
        if (!tableColumns.isEmpty())
            return;
        const QString operation = QStringLiteral("Cannot read the columns of %1").arg(table);
        checkTable(operation);
        try {
            Statement st(transaction(operation));
            st.prepare(QStringLiteral("select rf.RDB$FIELD_NAME, case when f.RDB$COMPUTED_BLR is null then 0 else 1 end"
                                      " from RDB$RELATION_FIELDS rf"
                                      " join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"
                                      " where rf.RDB$RELATION_NAME = ?"
                                      " order by rf.RDB$FIELD_POSITION"));
            st.bindValue(0, table.toUpper());
            st.execute();
            QStringList all;
            QStringList writable;
            Row r;
            while (st.fetch(r)) {
                const QString name = r[0].value.toString().trimmed();
                all << name;
                if (r[1].value.toInt() == 0)
                    writable << name;
            }
            if (all.isEmpty())
                throw DbError(operation, QStringLiteral("no such table"), 0, 0, Exception::Kind::NotFound);
            tableColumns = all;
            writableColumns = writable;
        } catch (const DbError &e) {
            if (e.operation() == operation)
                throw;
            throw detail::withOperation(e, operation);
        }
    }

    Generated insertText()
    {
        loadTableColumns();
        Generated g;
        QStringList cols;
        for (const QString &c : writableColumns)
            cols << quotedName(c);
        g.lit(QStringLiteral("insert into %1 (%2) values (").arg(table, cols.join(QStringLiteral(", "))));
        for (qsizetype i = 0; i < writableColumns.size(); ++i) {
            if (i > 0)
                g.lit(QStringLiteral(", "));
            g.param(writableColumns[i]);
        }
        g.lit(QStringLiteral(")"));
        return g;
    }
    Generated updateText()
    {
        loadTableColumns();
        Generated g;
        g.lit(QStringLiteral("update ") + table + QStringLiteral("\nset"));
        for (qsizetype i = 0; i < writableColumns.size(); ++i) {
            g.lit(QStringLiteral("\n  %1 = ").arg(quotedName(writableColumns[i])));
            g.param(writableColumns[i]);
            if (i + 1 < writableColumns.size())
                g.lit(QStringLiteral(","));
        }
        g.lit(QStringLiteral("\nwhere\n  %1 = ").arg(quotedName(keyField)));
        g.param(keyField, true);
        return g;
    }
    Generated deleteText()
    {
        checkTable(QStringLiteral("Cannot delete from %1").arg(table));
        Generated g;
        g.lit(QStringLiteral("delete from ") + table + QStringLiteral("\nwhere\n  %1 = ").arg(quotedName(keyField)));
        g.param(keyField, true);
        return g;
    }
    Generated refreshText()
    {
        loadTableColumns();
        Generated g;
        QStringList cols;
        for (const QString &c : tableColumns)
            cols << quotedName(c);
        g.lit(QStringLiteral("Select %1 from %2\nwhere\n  %3 = ").arg(cols.join(QStringLiteral(", ")), table,
                                                                  quotedName(keyField)));
        g.param(keyField);
        return g;
    }

    // Prepares a generated statement once; returns it with its parameter names.
    Statement &generated(std::unique_ptr<Statement> &slot, const Generated &g, QStringList &names,
                         const QString &operation)
    {
        names = g.names;
        if (!slot)
            slot = std::make_unique<Statement>(transaction(operation));
        if (!slot->prepared() || slot->sql() != g.text)
            slot->prepare(g.text);
        return *slot;
    }

    void bindCell(Statement &st, int index, const Column *column, const Cell *cell)
    {
        if (!cell || cell->null) {
            st.bindNull(index);
        } else if (column->isBlob()) {
            // A blob the row already holds in the database (read, or written and read back)
            // passes by its id: writing its bytes again would store a second copy each post.
            if (cell->blobId != 0 || !cell->blobLoaded)
                st.bindBlobId(index, cell->blobId);
            else
                st.bindBlob(index, cell->blob);
        } else if (column->type == ColumnType::Scaled) {
            st.bindScaled(index, cell->value.toLongLong(), column->scale);
        } else {
            st.bindValue(index, cell->value);
        }
    }
    // Binds a generated statement's parameters: column names from `row`, "OLD_<key>" from `old`.
    void bindRow(Statement &st, const QStringList &names, const Row &row, const Row *old)
    {
        for (int i = 0; i < names.size(); ++i) {
            const bool isOld = names[i].isEmpty();
            const QString name = isOld ? keyField.toUpper() : names[i];
            const auto it = columnIndex.constFind(name);
            if (it == columnIndex.constEnd()) {
                st.bindNull(i);
                continue;
            }
            const Row &source = isOld && old ? *old : row;
            bindCell(st, i, &columns[size_t(*it)], &source[size_t(*it)]);
        }
    }

    int keyIndex(const QString &operation) const
    {
        const auto it = columnIndex.constFind(keyField.toUpper());
        if (it == columnIndex.constEnd())
            throw DbError(operation, QStringLiteral("the dataset has no key column %1").arg(keyField), 0, 0,
                          Exception::Kind::Database);
        return *it;
    }

    // An update names every column of the table: a select without one of them would null it.
    void checkAllColumnsBuffered(const QString &operation)
    {
        loadTableColumns();
        for (const QString &c : writableColumns)
            if (!columnIndex.contains(c))
                throw DbError(operation, QStringLiteral("the dataset does not hold column %1").arg(c), 0, 0,
                              Exception::Kind::Database);
    }

    qint64 nextGeneratorValue()
    {
        const QString operation = QStringLiteral("Cannot take a value of generator %1").arg(generator);
        if (!isPlainIdentifier(generator))
            throw DbError(operation, QStringLiteral("not a generator name"), 0, 0, Exception::Kind::Database);
        try {
            if (!generatorStmt)
                generatorStmt = std::make_unique<Statement>(transaction(operation));
            if (!generatorStmt->prepared())
                generatorStmt->prepare(QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(generator));
            generatorStmt->execute();
            Row r;
            if (!generatorStmt->fetch(r))
                throw DbError(operation, QStringLiteral("no value"), 0, 0, Exception::Kind::Database);
            generatorStmt->closeCursor();
            return r[0].value.toLongLong();
        } catch (const DbError &e) {
            if (e.operation() == operation)
                throw;
            throw detail::withOperation(e, operation);
        }
    }
    void assignKey(Row &row, qint64 value)
    {
        const int k = keyIndex(QStringLiteral("Cannot assign the key of %1").arg(table));
        row[size_t(k)] = detail::cellFromValue(columns[size_t(k)], value);
    }

    // Rereads a row through the refresh statement; false when the row is not there.
    bool reread(Row &row)
    {
        const QString operation = QStringLiteral("Cannot refresh a row of %1").arg(table);
        const int k = keyIndex(operation);
        if (row[size_t(k)].null)
            return false;
        try {
            QStringList names;
            Statement &st = generated(refreshStmt, refreshText(), names, operation);
            for (int i = 0; i < names.size(); ++i)
                bindCell(st, i, &columns[size_t(k)], &row[size_t(k)]);
            st.execute();
            Row fresh;
            const bool found = st.fetch(fresh);
            st.closeCursor();
            if (!found)
                return false;
            const auto &cols = st.columns();
            for (size_t i = 0; i < cols.size(); ++i) {
                const auto it = columnIndex.constFind(cols[i].name);
                if (it == columnIndex.constEnd())
                    continue;
                Cell &cell = row[size_t(*it)];
                // A blob just written holds what the caller gave: keep those bytes with the new id
                // rather than reading them back.
                if (cols[i].isBlob() && cell.blobLoaded && !cell.null && !fresh[i].null) {
                    fresh[i].blob = std::move(cell.blob);
                    fresh[i].blobLoaded = true;
                }
                cell = std::move(fresh[i]);
            }
            return true;
        } catch (const DbError &e) {
            throw detail::withOperation(e, operation);
        }
    }

    void runHook()
    {
        if (hook) {
            // The hook may replace itself; call a copy.
            const ScrollHook h = hook;
            h(*self);
        }
    }

    // Like a dataset of the classic component set, moving the cursor posts a pending edit.
    void checkBrowseMode()
    {
        if (state == State::Insert || state == State::Edit)
            self->post();
    }
};

DataSet::DataSet(Transaction &tr, QString tableName) : m_impl(std::make_unique<Impl>(this, tr, std::move(tableName)))
{
}

DataSet::~DataSet() = default;

const QString &DataSet::tableName() const
{
    return m_impl->table;
}

Transaction &DataSet::transaction() const
{
    return m_impl->transaction(QStringLiteral("Dataset %1").arg(m_impl->table));
}

void DataSet::setSelectSql(const QString &sql)
{
    m_impl->selectSql = sql;
    m_impl->parsedSelect = convertNamedParams(sql);
    m_impl->selectStmt.reset();
}

QString DataSet::selectSql() const
{
    return m_impl->selectSql;
}

void DataSet::setParam(const QString &name, const QVariant &value)
{
    const QString key = name.toUpper();
    if (!m_impl->parsedSelect.names.contains(key))
        throw Exception(QStringLiteral("Parameter %1 not found in the select of %2").arg(name, m_impl->table));
    m_impl->params.insert(key, detail::assignedValue(value));
}

void DataSet::setRowLimit(int rows)
{
    m_impl->rowLimit = rows;
}

void DataSet::setGenerator(const QString &generator, GeneratorMode mode, const QString &keyField)
{
    m_impl->generator = generator;
    m_impl->generatorMode = mode;
    m_impl->keyField = keyField.toUpper();
    m_impl->insertStmt.reset();
    m_impl->updateStmt.reset();
    m_impl->deleteStmt.reset();
    m_impl->refreshStmt.reset();
    m_impl->generatorStmt.reset();
}

QString DataSet::insertSql() const
{
    return m_impl->insertText().shown;
}

QString DataSet::updateSql() const
{
    return m_impl->updateText().shown;
}

QString DataSet::deleteSql() const
{
    return m_impl->deleteText().shown;
}

QString DataSet::refreshSql() const
{
    return m_impl->refreshText().shown;
}

void DataSet::open()
{
    Impl &d = *m_impl;
    if (d.state != State::Inactive)
        return;
    const QString operation = QStringLiteral("Cannot open %1").arg(d.table);
    try {
        if (!d.selectStmt)
            d.selectStmt = std::make_unique<Statement>(d.transaction(operation));
        if (!d.selectStmt->prepared())
            d.selectStmt->prepare(d.parsedSelect.text);
        for (int i = 0; i < d.parsedSelect.names.size(); ++i) {
            const auto it = d.params.constFind(d.parsedSelect.names[i]);
            if (it == d.params.constEnd())
                d.selectStmt->bindNull(i);
            else
                d.selectStmt->bindValue(i, *it);
        }
        d.selectStmt->execute();
        std::vector<Row> rows;
        Row r;
        while (d.selectStmt->fetch(r)) {
            if (d.rowLimit > 0 && int(rows.size()) >= d.rowLimit) {
                d.selectStmt->closeCursor();
                throw DbError(operation, QStringLiteral("the table holds more than %1 rows").arg(d.rowLimit), 0, 0,
                              Exception::Kind::Database);
            }
            rows.push_back(std::move(r));
        }
        d.selectStmt->closeCursor();
        d.rows = std::move(rows);
    } catch (const DbError &e) {
        d.closeBuffer();
        throw detail::withOperation(e, operation);
    }
    d.columns = d.selectStmt->columns();
    d.columnIndex.clear();
    for (int i = 0; i < int(d.columns.size()); ++i)
        if (!d.columnIndex.contains(d.columns[size_t(i)].name))
            d.columnIndex.insert(d.columns[size_t(i)].name, i);
    d.state = State::Browse;
    d.cur = d.rows.empty() ? -1 : 0;
    d.bofFlag = true;
    d.eofFlag = d.rows.empty();
    d.runHook();
}

void DataSet::close()
{
    m_impl->closeBuffer();
    // The table may change between openings (a schema upgrade adds columns).
    m_impl->selectStmt.reset();
    m_impl->tableColumns.clear();
    m_impl->writableColumns.clear();
    m_impl->insertStmt.reset();
    m_impl->updateStmt.reset();
    m_impl->refreshStmt.reset();
}

bool DataSet::isOpen() const
{
    return m_impl->state != State::Inactive;
}

DataSet::State DataSet::state() const
{
    return m_impl->state;
}

void DataSet::first()
{
    Impl &d = *m_impl;
    d.checkOpen(QStringLiteral("move"));
    d.checkBrowseMode();
    d.bofFlag = true;
    d.eofFlag = d.rows.empty();
    if (d.rows.empty())
        return;
    d.cur = 0;
    d.runHook();
}

void DataSet::last()
{
    Impl &d = *m_impl;
    d.checkOpen(QStringLiteral("move"));
    d.checkBrowseMode();
    d.eofFlag = true;
    d.bofFlag = d.rows.empty();
    if (d.rows.empty())
        return;
    d.cur = int(d.rows.size()) - 1;
    d.runHook();
}

void DataSet::next()
{
    Impl &d = *m_impl;
    d.checkOpen(QStringLiteral("move"));
    d.checkBrowseMode();
    if (d.cur < 0 || d.cur + 1 >= int(d.rows.size())) {
        d.eofFlag = true;
        return;
    }
    ++d.cur;
    d.bofFlag = false;
    d.eofFlag = false;
    d.runHook();
}

void DataSet::prior()
{
    Impl &d = *m_impl;
    d.checkOpen(QStringLiteral("move"));
    d.checkBrowseMode();
    if (d.cur <= 0) {
        d.bofFlag = true;
        return;
    }
    --d.cur;
    d.bofFlag = false;
    d.eofFlag = false;
    d.runHook();
}

bool DataSet::eof() const
{
    return m_impl->eofFlag;
}

bool DataSet::bof() const
{
    return m_impl->bofFlag;
}

bool DataSet::isEmpty() const
{
    return m_impl->rows.empty() && m_impl->state != State::Insert;
}

int DataSet::recordCount() const
{
    return int(m_impl->rows.size());
}

int DataSet::recNo() const
{
    return m_impl->cur + 1;
}

void DataSet::setRecNo(int recNo)
{
    setRecNoSilently(recNo);
    if (recNo >= 1 && recNo <= int(m_impl->rows.size()))
        m_impl->runHook();
}

void DataSet::setRecNoSilently(int recNo)
{
    Impl &d = *m_impl;
    d.checkOpen(QStringLiteral("move"));
    d.checkBrowseMode();
    if (recNo < 1 || recNo > int(d.rows.size()))
        return;
    d.cur = recNo - 1;
    d.bofFlag = false;
    d.eofFlag = false;
}

bool DataSet::locate(const QString &column, const QVariant &value)
{
    Impl &d = *m_impl;
    d.checkOpen(QStringLiteral("locate"));
    d.checkBrowseMode();
    const int i = d.fieldIndex(column);
    Transaction &tr = d.transaction(QStringLiteral("Cannot locate in %1").arg(d.table));
    for (size_t r = 0; r < d.rows.size(); ++r) {
        if (detail::cellMatches(tr, d.columns[size_t(i)], d.rows[r][size_t(i)], value)) {
            d.cur = int(r);
            d.bofFlag = false;
            d.eofFlag = false;
            d.runHook();
            return true;
        }
    }
    return false;
}

QStringList DataSet::fieldNames() const
{
    QStringList names;
    for (const Column &c : m_impl->columns)
        names << c.name;
    return names;
}

bool DataSet::hasField(const QString &column) const
{
    return m_impl->columnIndex.contains(column) || m_impl->columnIndex.contains(column.toUpper());
}

QVariant DataSet::value(const QString &column) const
{
    Impl &d = *m_impl;
    const int i = d.fieldIndex(column);
    Cell *cell = d.currentCell(i);
    if (!cell)
        return {};
    try {
        return detail::cellValue(d.transaction(QStringLiteral("Cannot read %1").arg(column)), d.columns[size_t(i)], *cell);
    } catch (const DbError &e) {
        throw detail::withOperation(e, QStringLiteral("Cannot read %1.%2").arg(d.table, column));
    }
}

bool DataSet::isNull(const QString &column) const
{
    Cell *cell = m_impl->currentCell(m_impl->fieldIndex(column));
    return !cell || cell->null;
}

QString DataSet::asString(const QString &column) const
{
    return value(column).toString();
}

int DataSet::asInt(const QString &column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    return detail::cellFromValue(Column{QString(), QString(), ColumnType::Integer}, v).value.toInt();
}

qint64 DataSet::asInt64(const QString &column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    return detail::cellFromValue(Column{QString(), QString(), ColumnType::BigInt}, v).value.toLongLong();
}

double DataSet::asDouble(const QString &column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return 0.0;
    return detail::cellFromValue(Column{QString(), QString(), ColumnType::Double}, v).value.toDouble();
}

QByteArray DataSet::asBlob(const QString &column) const
{
    const QVariant v = value(column);
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return v.toString().toUtf8();
}

QByteArray DataSet::readBlobOnce(const QString &column) const
{
    Impl &d = *m_impl;
    const int i = d.fieldIndex(column);
    const Cell *cell = d.currentCell(i);
    if (!cell || cell->null || cell->blobLoaded || cell->blobId == 0
        || d.columns[size_t(i)].type != ColumnType::BinaryBlob)
        return asBlob(column);
    try {
        return detail::readBlob(d.transaction(QStringLiteral("Cannot read %1").arg(column)), cell->blobId);
    } catch (const DbError &e) {
        throw detail::withOperation(e, QStringLiteral("Cannot read %1.%2").arg(d.table, column));
    }
}

qint64 DataSet::asScaled(const QString &column, int scale) const
{
    Impl &d = *m_impl;
    const int i = d.fieldIndex(column);
    Cell *cell = d.currentCell(i);
    if (!cell)
        return 0;
    return detail::cellScaled(d.transaction(QStringLiteral("Cannot read %1").arg(column)), d.columns[size_t(i)], *cell,
                              scale);
}

void DataSet::append()
{
    Impl &d = *m_impl;
    d.checkOpen(QStringLiteral("append"));
    d.checkBrowseMode();
    Row row(d.columns.size());
    if (d.generatorMode == GeneratorMode::AtNewRecord)
        d.assignKey(row, d.nextGeneratorValue());
    d.editRow = std::move(row);
    d.state = State::Insert;
}

void DataSet::edit()
{
    Impl &d = *m_impl;
    d.checkOpen(QStringLiteral("edit"));
    if (d.state != State::Browse)
        return;
    if (d.cur < 0)
        throw Exception(QStringLiteral("Cannot edit: dataset %1 is empty").arg(d.table));
    d.editRow = d.rows[size_t(d.cur)];
    d.state = State::Edit;
}

namespace {
void requireEditing(DataSet::State state, const QString &table)
{
    if (state != DataSet::State::Insert && state != DataSet::State::Edit)
        throw Exception(QStringLiteral("Dataset %1 is not in edit or insert mode").arg(table));
}
} // namespace

void DataSet::setValue(const QString &column, const QVariant &value)
{
    Impl &d = *m_impl;
    requireEditing(d.state, d.table);
    const int i = d.fieldIndex(column);
    d.editRow[size_t(i)] = detail::cellFromValue(d.columns[size_t(i)], detail::assignedValue(value));
}

void DataSet::setBlob(const QString &column, const QByteArray &bytes)
{
    Impl &d = *m_impl;
    requireEditing(d.state, d.table);
    const int i = d.fieldIndex(column);
    if (!d.columns[size_t(i)].isBlob())
        throw Exception(QStringLiteral("Field %1 of %2 is not a blob").arg(column, d.table));
    Cell c;
    c.null = false;
    c.blob = bytes;
    c.blobLoaded = true;
    d.editRow[size_t(i)] = std::move(c);
}

void DataSet::setNull(const QString &column)
{
    Impl &d = *m_impl;
    requireEditing(d.state, d.table);
    d.editRow[size_t(d.fieldIndex(column))] = Cell{};
}

void DataSet::post()
{
    Impl &d = *m_impl;
    if (d.state != State::Insert && d.state != State::Edit)
        return;
    const QString operation = QStringLiteral("Cannot post to %1").arg(d.table);
    try {
        d.checkAllColumnsBuffered(operation);
        const int k = d.keyIndex(operation);
        QStringList names;
        if (d.state == State::Insert) {
            if (d.generatorMode == GeneratorMode::AtPost && d.editRow[size_t(k)].null)
                d.assignKey(d.editRow, d.nextGeneratorValue());
            Statement &st = d.generated(d.insertStmt, d.insertText(), names, operation);
            d.bindRow(st, names, d.editRow, nullptr);
            st.execute();
            Row row = d.editRow;
            d.reread(row);
            d.rows.push_back(std::move(row));
            d.cur = int(d.rows.size()) - 1;
        } else {
            Statement &st = d.generated(d.updateStmt, d.updateText(), names, operation);
            d.bindRow(st, names, d.editRow, &d.rows[size_t(d.cur)]);
            st.execute();
            Row row = d.editRow;
            d.reread(row);
            d.rows[size_t(d.cur)] = std::move(row);
        }
    } catch (const DbError &e) {
        if (e.operation() == operation)
            throw;
        throw detail::withOperation(e, operation);
    }
    d.editRow.clear();
    d.state = State::Browse;
    d.bofFlag = false;
    d.eofFlag = false;
}

void DataSet::cancel()
{
    Impl &d = *m_impl;
    const bool wasInsert = d.state == State::Insert;
    if (d.state != State::Insert && d.state != State::Edit)
        return;
    d.editRow.clear();
    d.state = State::Browse;
    if (wasInsert)
        d.runHook();
}

void DataSet::remove()
{
    Impl &d = *m_impl;
    d.checkOpen(QStringLiteral("delete"));
    if (d.state == State::Insert) {
        cancel();
        return;
    }
    if (d.state == State::Edit)
        cancel();
    if (d.cur < 0)
        throw Exception(QStringLiteral("Cannot delete: dataset %1 is empty").arg(d.table));
    const QString operation = QStringLiteral("Cannot delete from %1").arg(d.table);
    try {
        QStringList names;
        Statement &st = d.generated(d.deleteStmt, d.deleteText(), names, operation);
        d.bindRow(st, names, d.rows[size_t(d.cur)], &d.rows[size_t(d.cur)]);
        st.execute();
    } catch (const DbError &e) {
        throw detail::withOperation(e, operation);
    }
    d.rows.erase(d.rows.begin() + d.cur);
    if (d.cur >= int(d.rows.size()))
        d.cur = int(d.rows.size()) - 1;
    d.bofFlag = d.rows.empty();
    d.eofFlag = d.rows.empty();
    d.runHook();
}

void DataSet::refresh()
{
    Impl &d = *m_impl;
    d.checkOpen(QStringLiteral("refresh"));
    d.checkBrowseMode();
    if (d.cur < 0)
        return;
    if (!d.reread(d.rows[size_t(d.cur)]))
        throw DbError(QStringLiteral("Cannot refresh a row of %1").arg(d.table),
                      QStringLiteral("the row is no longer in the table"), 0, 0, Exception::Kind::NotFound);
}

void DataSet::setAfterScroll(ScrollHook hook)
{
    m_impl->hook = std::move(hook);
}

const DataSet::ScrollHook &DataSet::afterScroll() const
{
    return m_impl->hook;
}

} // namespace zv::db
