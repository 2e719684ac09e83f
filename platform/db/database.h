#pragma once

// Our own small layer over the Firebird client: a database connection, one transaction with
// retaining commit and rollback, buffered datasets with generated statements, and a free query.
// Every database is a local file opened in-process through the embedded engine, never through a
// server or the network. The client's headers stay in the .cpp files.

#include "platform/core/error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace zv::db {

// A failure reported by the engine: its status code (the gds code) and SQLCODE, its message
// and our operation's name. A lock conflict gets Kind::Locked, a missing file Kind::NotFound.
class DbError : public Exception {
public:
    DbError(const QString &operation, const QString &engineMessage, long gdsCode, int sqlCode, Kind kind);
    const QString &operation() const noexcept { return m_operation; }
    const QString &engineMessage() const noexcept { return m_engineMessage; }
    long gdsCode() const noexcept { return m_gdsCode; }
    int sqlCode() const noexcept { return m_sqlCode; }

private:
    QString m_operation;
    QString m_engineMessage;
    long m_gdsCode;
    int m_sqlCode;
};

// Points the embedded engine's lock files at a folder of the user's own. Must be called before
// the first attach of the process; later calls do nothing.
void prepareEmbeddedEngine(const QString &lockFolder);

struct ConnectParams {
    QString path;              // a file path; one holding ':' is a file name too, never host:path
    QString user;              // "user_name"
    QString password;          // "password"
    QString charset = QStringLiteral("UNICODE_FSS"); // "lc_ctype"
    // Pages of the engine's own cache for the file (0: the engine's default, 2048). An album is
    // mostly photo blobs, which the datasets hold themselves once read: a large cache only kept a
    // second copy of each.
    int cachePages = 0;
};

class Transaction;

class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void connect(const ConnectParams &params);
    // Rolls back the transaction if it is still active, closes every dataset and detaches.
    void disconnect();
    bool connected() const;
    QString path() const;

    // Checks every page and record of a database file without writing to it (the engine's
    // read-only validation). Throws DbError when the file cannot be opened, is in use, or holds
    // damage. With a checker program set, the check runs in that process under a time limit
    // (damage can make the engine crash or hang); otherwise in this process (validateHere).
    static void validate(const ConnectParams &params);
    static void validateHere(const ConnectParams &params);
    // The program that runs validateHere for one file (tools/check_album.cpp); empty: none.
    static void setCheckerProgram(const QString &program);

    // Whether the engine syncs every page it writes to the file ("forced writes"), a setting
    // kept in the file's header; setting it needs the file's owner. Both attach briefly and
    // throw DbError on failure.
    static bool forcedWrites(const ConnectParams &params);
    static void setForcedWrites(const ConnectParams &params, bool on);
    // The same setting of the connected file, asked of this connection (no attachment of its own).
    bool forcedWritesOn();

    // Creates a new database file and leaves it disconnected.
    static void create(const ConnectParams &params, int pageSize = 8192);

    struct Impl;
    Impl *impl() const { return m_impl.get(); }

private:
    std::unique_ptr<Impl> m_impl;
    friend class Transaction;
};

// One transaction of a connection, started implicitly by the first statement
// ("read_committed", "rec_version", "nowait"). Commits and rollbacks are retaining unless named
// otherwise, so open datasets stay open and positioned.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    Database &database() const { return m_db; }
    bool active() const;
    void start();                // does nothing when active
    void commitRetaining();
    void rollbackRetaining();
    void commit();               // ends the transaction; open datasets are closed first
    void rollback();             // ends the transaction; open datasets are closed first

    struct Impl;
    Impl *impl() const { return m_impl.get(); }

private:
    Database &m_db;
    std::unique_ptr<Impl> m_impl;
};

// A free query: one statement at a time, values bound as parameters by name (":name" in the
// text, turned into "?" before the engine sees it; text inside quotes is left alone).
class Query {
public:
    explicit Query(Transaction &tr);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    void setSql(const QString &sql);
    void setSql(const QStringList &lines) { setSql(lines.join(u'\n')); }
    QString sql() const;
    // A null QVariant binds NULL; a QByteArray binds a blob; an empty QString binds NULL.
    void bind(const QString &name, const QVariant &value);
    void clearBindings();

    // Runs the statement (starting the transaction when needed). A select is then read with next().
    void exec();
    bool next();                  // false after the last row
    void close();                 // frees the cursor; the statement may be run again
    int rowsAffected() const;

    QStringList columnNames() const;
    // null QVariant for NULL; a text blob as QString, a binary blob as QByteArray
    QVariant value(const QString &column) const;
    bool isNull(const QString &column) const;
    QString asString(const QString &column) const;
    int asInt(const QString &column) const;
    // Exact fixed point (e.g. a NUMERIC(18,4) price): the value times 10^scale as an integer,
    // rounded half away from zero when the column has more digits; 0 for NULL.
    qint64 asScaled(const QString &column, int scale) const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// One statement with its values bound by name, run and closed.
void execute(Transaction &tr, const QString &sql, const QVariantMap &binds = {});
// The first column of the first row of a select with its values bound by name; null when no row.
QVariant selectValue(Transaction &tr, const QString &sql, const QVariantMap &binds = {});

// Runs a script of statements separated by ";" (comments "--" and "/* */" skipped; "SET TERM ^ ;"
// changes the terminator for triggers; "COMMIT" commits), each in the transaction. A definition
// (CREATE, ALTER, DROP, COMMENT) is committed at once so later statements can use it; the whole
// script is committed (retaining) at the end. Parameters are not replaced in scripts.
void executeScript(Transaction &tr, const QString &script);

// A buffered dataset over one table: the select fills the buffer (blobs are read when a row's
// blob is asked for), and edits are written by statements generated from the table's columns:
// insert of every column, "update ... where ID = :OLD_ID", "delete from ... where ID = :OLD_ID",
// and a refresh "select ... where ID = :ID" after each post.
class DataSet {
public:
    enum class State { Inactive, Browse, Insert, Edit };
    enum class GeneratorMode { None, AtNewRecord, AtPost };
    using ScrollHook = std::function<void(DataSet &)>;

    DataSet(Transaction &tr, QString tableName);
    ~DataSet();
    DataSet(const DataSet &) = delete;
    DataSet &operator=(const DataSet &) = delete;

    const QString &tableName() const;
    Transaction &transaction() const;

    void setSelectSql(const QString &sql);
    void setSelectSql(const QStringList &lines) { setSelectSql(lines.join(u'\n')); }
    QString selectSql() const;
    void setParam(const QString &name, const QVariant &value);  // a ":name" of the select
    void setGenerator(const QString &generator, GeneratorMode mode, const QString &keyField = QStringLiteral("ID"));
    // open() refuses (DbError) a select that returns more rows than this; 0 for no limit.
    void setRowLimit(int rows);

    // The generated statements, as they would be run (for inspection).
    QString insertSql() const;
    QString updateSql() const;
    QString deleteSql() const;
    QString refreshSql() const;

    void open();                   // runs the select, first row current, after-scroll runs
    void close();
    bool isOpen() const;
    State state() const;

    // Cursor. Each move that lands on a row runs the after-scroll hook, and so do open (even of
    // an empty dataset), remove() and cancel() of an insert; a move that stays (next on the last
    // row) does not. Moving while a row is being edited or inserted posts it first.
    void first();
    void last();
    void next();                   // at the last row: sets eof, stays
    void prior();                  // at the first row: sets bof, stays
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    int recordCount() const;
    int recNo() const;             // 1-based; 0 when empty
    void setRecNo(int recNo);      // moves and runs the hook
    // Moves without running the hook (for callers that hold the hook off).
    void setRecNoSilently(int recNo);

    // Exact, case-sensitive match on one column; moves to the first match and runs the hook.
    // Leaves the cursor where it was when nothing matches.
    bool locate(const QString &column, const QVariant &value);

    // Fields of the current row (or of the row being edited).
    QStringList fieldNames() const;     // in the table's column order
    bool hasField(const QString &column) const;
    QVariant value(const QString &column) const;   // null QVariant for NULL; blobs read on demand
    bool isNull(const QString &column) const;
    QString asString(const QString &column) const; // "" for NULL
    int asInt(const QString &column) const;        // 0 for NULL
    qint64 asInt64(const QString &column) const;
    double asDouble(const QString &column) const;
    QByteArray asBlob(const QString &column) const;  // binary blob contents, or a text blob as UTF-8
    // A binary blob's contents read for one use: a blob the row has not read yet is read from the
    // database and not kept in the row, so its memory goes when the caller lets it go.
    QByteArray readBlobOnce(const QString &column) const;
    // Exact fixed point (e.g. a NUMERIC(18,4) price): the value times 10^scale; 0 for NULL.
    qint64 asScaled(const QString &column, int scale) const;

    // Editing. A string column set to an empty text stores NULL.
    void append();                 // new empty row after the last; generator value when AtNewRecord
    void edit();
    void setValue(const QString &column, const QVariant &value);
    void setBlob(const QString &column, const QByteArray &bytes);
    void setNull(const QString &column);
    void post();                   // insert or update, then refresh the row; AtPost takes the generator first
    void cancel();
    void remove();                 // delete the current row
    void refresh();                // rereads the current row through the refresh statement

    // The hook runs after every cursor move that lands on a row. Detach by setting an empty hook.
    void setAfterScroll(ScrollHook hook);
    const ScrollHook &afterScroll() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// Cancels the row a dataset is appending or editing when the scope ends before it was posted, so
// a failed step never leaves a half-filled row behind in the buffer.
class PendingRow {
public:
    explicit PendingRow(DataSet &ds) : m_ds(ds) {}
    ~PendingRow()
    {
        const DataSet::State st = m_ds.state();
        if (st == DataSet::State::Insert || st == DataSet::State::Edit) {
            try {
                m_ds.cancel();
            } catch (const Exception &) {
            }
        }
    }
    PendingRow(const PendingRow &) = delete;
    PendingRow &operator=(const PendingRow &) = delete;

private:
    DataSet &m_ds;
};

// Holds a dataset's after-scroll hook off for a scope and puts it back after.
class ScrollHookPause {
public:
    explicit ScrollHookPause(DataSet &ds) : m_ds(ds), m_saved(ds.afterScroll()) { ds.setAfterScroll({}); }
    ~ScrollHookPause() { m_ds.setAfterScroll(std::move(m_saved)); }
    ScrollHookPause(const ScrollHookPause &) = delete;
    ScrollHookPause &operator=(const ScrollHookPause &) = delete;

private:
    DataSet &m_ds;
    DataSet::ScrollHook m_saved;
};

} // namespace zv::db
