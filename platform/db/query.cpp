/*
 * Runs SQL on a transaction, as a reusable query with named parameters, as one-shot calls or as a
 * whole script. Setting the text turns its names into positions and drops earlier bindings, so
 * binding comes after it; execution then fills the positions, and each fetch replaces the one
 * buffered row that the readers convert from. The query registers with its transaction, which can
 * call back to close the cursor or drop the statement. A dropped statement is built again from the
 * stored text at the next execution.
 */
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "platform/db/sql_text.h"

#include <QHash>
#include <QRegularExpression>

namespace zv::db {

using detail::Cell;
using detail::Column;
using detail::Statement;

namespace {

[[noreturn]] void noTransaction(const QString &operation)
{
    throw DbError(operation, QStringLiteral("the transaction is gone"), 0, 0, Exception::Kind::Database);
}

} // namespace

struct Query::Impl : detail::TransactionClient {
    Transaction *tr = nullptr;
    QString sql;
    NamedSql parsed;
    std::unique_ptr<Statement> stmt;
    QHash<QString, QVariant> bindings; // upper-case names
    std::vector<Cell> row;
    bool hasRow = false;

    explicit Impl(Transaction &t) : tr(&t) { detail::addClient(t, this); }
    ~Impl() override
    {
        // The statement is freed while this object is still registered. After releaseAll(true) the
        // pointer is null and there is no transaction left to unregister from.
        stmt.reset();
        if (tr)
            detail::removeClient(*tr, this);
    }

    void transactionEnding() override
    {
        closeCursor();
    }
    void releaseAll(bool gone) override
    {
        // With `gone` false the text, bindings and transaction pointer stay, so a later exec()
        // prepares a new statement and runs as before.
        hasRow = false;
        stmt.reset();
        if (gone)
            tr = nullptr;
    }
    void closeCursor()
    {
        hasRow = false;
        if (stmt)
            stmt->closeCursor();
    }

    int columnIndex(const QString &column) const
    {
        // An exact match wins over one that differs in case: with columns "Name" and "NAME",
        // asking for "NAME" gives the second, while "name" gives the first. Without a statement no
        // column can be found, so the lookup throws.
        if (stmt) {
            const auto &cols = stmt->columns();
            for (int i = 0; i < int(cols.size()); ++i)
                if (cols[size_t(i)].name == column)
                    return i;
            for (int i = 0; i < int(cols.size()); ++i)
                if (cols[size_t(i)].name.compare(column, Qt::CaseInsensitive) == 0)
                    return i;
        }
        throw Exception(QStringLiteral("Column %1 not found in the query").arg(column));
    }
    Cell &currentCell(int index)
    {
        if (!hasRow)
            throw Exception(QStringLiteral("The query has no current row"));
        return row[size_t(index)];
    }
};

Query::Query(Transaction &tr) : m_impl(std::make_unique<Impl>(tr)) {}

Query::~Query() = default;

void Query::setSql(const QString &sql)
{
    m_impl->closeCursor();
    m_impl->stmt.reset();
    m_impl->sql = sql;
    m_impl->parsed = convertNamedParams(sql);
    m_impl->bindings.clear();
}

QString Query::sql() const
{
    return m_impl->sql;
}

void Query::bind(const QString &name, const QVariant &value)
{
    const QString key = name.toUpper();
    // Names are stored in upper case by convertNamedParams, so ":id" can be bound as "Id". A name
    // that the text doesn't contain is an error, not ignored.
    if (!m_impl->parsed.names.contains(key))
        throw Exception(QStringLiteral("Parameter %1 not found in the query").arg(name));
    m_impl->bindings.insert(key, detail::assignedValue(value));
}

void Query::clearBindings()
{
    m_impl->bindings.clear();
}

void Query::exec()
{
    Impl &q = *m_impl;
    if (!q.tr)
        noTransaction(QStringLiteral("Cannot execute the query"));
    // The prepared statement survives between runs, so executing again with other bindings skips
    // the preparation; only the open cursor has to go first.
    q.closeCursor();
    if (!q.stmt)
        q.stmt = std::make_unique<Statement>(*q.tr);
    if (!q.stmt->prepared())
        q.stmt->prepare(q.parsed.text);
    // A name takes one position per appearance: "a = :x or b = :X" yields X twice, and both
    // positions get the same binding. A name never bound is sent as null, which also overwrites
    // what an earlier run left there.
    for (int i = 0; i < q.parsed.names.size(); ++i) {
        const auto it = q.bindings.constFind(q.parsed.names[i]);
        if (it == q.bindings.constEnd())
            q.stmt->bindNull(i);
        else
            q.stmt->bindValue(i, *it);
    }
    q.stmt->execute();
}

bool Query::next()
{
    Impl &q = *m_impl;
    if (!q.stmt) {
        q.hasRow = false;
        return false;
    }
    q.hasRow = q.stmt->fetch(q.row);
    return q.hasRow;
}

void Query::close()
{
    m_impl->closeCursor();
}

int Query::rowsAffected() const
{
    return m_impl->stmt ? m_impl->stmt->rowsAffected() : 0;
}

QStringList Query::columnNames() const
{
    QStringList names;
    if (m_impl->stmt)
        for (const Column &c : m_impl->stmt->columns())
            names << c.name;
    return names;
}

QVariant Query::value(const QString &column) const
{
    const int i = m_impl->columnIndex(column);
    if (!m_impl->tr)
        noTransaction(QStringLiteral("Cannot read %1").arg(column));
    // Reading a blob stores its bytes in the buffered cell, so a second read of the same row
    // doesn't go to the engine again.
    return detail::cellValue(*m_impl->tr, m_impl->stmt->columns()[size_t(i)], m_impl->currentCell(i));
}

bool Query::isNull(const QString &column) const
{
    // The null flag is part of the buffered row, so this check reads no blob.
    return m_impl->currentCell(m_impl->columnIndex(column)).null;
}

QString Query::asString(const QString &column) const
{
    return value(column).toString();
}

int Query::asInt(const QString &column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    // Conversion follows the rules for assigning to an integer column: 2.6 gives 3, while text
    // such as "abc" or a number outside the int range throws.
    return detail::cellFromValue(Column{QString(), QString(), detail::ColumnType::Integer}, v).value.toInt();
}

qint64 Query::asScaled(const QString &column, int scale) const
{
    const int i = m_impl->columnIndex(column);
    if (!m_impl->tr)
        noTransaction(QStringLiteral("Cannot read %1").arg(column));
    // Works from the raw integer rather than the double that value() returns: 1.005 stored as 1005
    // with scale 3 gives exactly 101 at scale 2.
    return detail::cellScaled(*m_impl->tr, m_impl->stmt->columns()[size_t(i)], m_impl->currentCell(i), scale);
}

// ---------------------------------------------------------------------------------------------

void executeScript(Transaction &tr, const QString &script)
{
    static const QRegularExpression commit(QStringLiteral(R"(^COMMIT(\s+WORK)?$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rollback(QStringLiteral(R"(^ROLLBACK(\s+WORK)?$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QStringList statements = splitScript(script);
    for (qsizetype n = 0; n < statements.size(); ++n) {
        const QString &text = statements[n];
        // The pattern is anchored at both ends, which works because splitScript() returns trimmed
        // statements without leading comments.
        if (commit.match(text).hasMatch()) {
            tr.commitRetaining();
            continue;
        }
        if (rollback.match(text).hasMatch()) {
            tr.rollbackRetaining();
            continue;
        }
        try {
            Statement st(tr);
            st.prepare(text);
            st.execute();
            // New tables and columns can be used only once their definition is committed.
            if (st.isDdl())
                tr.commitRetaining();
        } catch (const DbError &e) {
            // Counting starts at 1 and includes COMMIT and ROLLBACK, but not SET TERM, which never
            // reaches the list. The exception skips the final commit, while work committed by
            // earlier statements stays.
            throw detail::withOperation(e, QStringLiteral("Script statement %1 failed (%2)").arg(n + 1).arg(e.operation()));
        }
    }
    tr.commitRetaining();
}

void execute(Transaction &tr, const QString &sql, const QVariantMap &binds)
{
    Query q(tr);
    q.setSql(sql);
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    q.close();
}

QVariant selectValue(Transaction &tr, const QString &sql, const QVariantMap &binds)
{
    Query q(tr);
    q.setSql(sql);
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    // The value must be read before close(), which discards the current row. No row gives a null
    // value, just as a null column does.
    const QVariant v = q.next() ? q.value(q.columnNames().value(0)) : QVariant();
    q.close();
    return v;
}

} // namespace zv::db
