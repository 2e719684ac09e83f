#pragma once

// Inside the database layer only: a prepared statement with its buffers, the buffered value of a
// column, blob reading and writing, and the registry that lets a connection close what is bound to
// it. The client library's types stay in database.cpp; nothing here names them.

#include "platform/db/database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace zv::db::detail {

enum class ColumnType {
    Integer,    // SMALLINT, INTEGER: int
    BigInt,     // BIGINT: qint64
    Scaled,     // NUMERIC/DECIMAL with digits after the point: raw qint64, value = raw / 10^scale
    Double,     // FLOAT, DOUBLE PRECISION
    Char,       // CHAR(n)
    VarChar,    // VARCHAR(n)
    TextBlob,   // BLOB SUB_TYPE 1
    BinaryBlob, // any other blob
    Date,
    Time,
    Timestamp,
    Boolean,
    Other,
};

struct Column {
    QString name;     // the result's name (alias) as the engine reports it
    QString table;    // the table a plain column comes from
    ColumnType type = ColumnType::Other;
    int scale = 0;    // digits after the point of a Scaled column
    int charLength = 0; // declared length in characters of a CHAR column
    bool octets = false; // CHAR/VARCHAR in OCTETS: bytes, not text
    bool isBlob() const { return type == ColumnType::TextBlob || type == ColumnType::BinaryBlob; }
};

// One buffered value. A blob keeps the engine's id until its contents are asked for.
struct Cell {
    QVariant value;          // null for NULL (and for a blob); Scaled: the raw qint64
    bool null = true;
    quint64 blobId = 0;      // a blob not read yet
    bool blobLoaded = false;
    QByteArray blob;         // a blob's contents once read or assigned
};

// The one place of the assignment rule: a string column assigned an empty text stores null.
QVariant assignedValue(const QVariant &value);

// Reads a cell as the typed value callers see (reading a blob on first access).
QVariant cellValue(Transaction &tr, const Column &column, Cell &cell);
// Exact fixed point: the cell's value times 10^scale, rounded half away from zero.
qint64 cellScaled(Transaction &tr, const Column &column, Cell &cell, int scale);
// Typed cell for a value assigned to a column (after the assignment rule).
Cell cellFromValue(const Column &column, const QVariant &value);
bool cellMatches(Transaction &tr, const Column &column, Cell &cell, const QVariant &value);

QByteArray readBlob(Transaction &tr, quint64 blobId);
quint64 writeBlob(Transaction &tr, const QByteArray &bytes);

// Something bound to a transaction that must let go when it ends or its connection closes.
class TransactionClient {
public:
    virtual ~TransactionClient() = default;
    // A hard commit or rollback is about to end the transaction: close cursors and datasets.
    virtual void transactionEnding() = 0;
    // The connection is about to close (or the transaction object goes away): close everything
    // and free every statement. `gone` says the transaction object itself is being destroyed.
    virtual void releaseAll(bool gone) = 0;
};

void addClient(Transaction &tr, TransactionClient *client);
void removeClient(Transaction &tr, TransactionClient *client);

// A prepared statement with '?' placeholders, bound by position.
class Statement {
public:
    explicit Statement(Transaction &tr);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Prepares the text (starting the transaction when needed). `what` names the statement in
    // error messages.
    void prepare(const QString &sql);
    bool prepared() const;
    QString sql() const;

    int paramCount() const;
    void bindNull(int index);
    // int/qint64/bool bind as integers, double as a double, QDate/QTime/QDateTime as such,
    // anything else as text (UTF-8). A blob parameter gets a new blob with the bytes.
    void bindValue(int index, const QVariant &value);
    void bindScaled(int index, qint64 raw, int scale);
    void bindBlob(int index, const QByteArray &bytes);
    void bindBlobId(int index, quint64 blobId);

    // Runs the statement; a select opens its cursor.
    void execute();
    bool isSelect() const;
    bool isDdl() const;
    const std::vector<Column> &columns() const;
    // Fetches the next row of a select (or the single output row of an executed procedure).
    bool fetch(std::vector<Cell> &row);
    void closeCursor();
    int rowsAffected() const;
    // Frees the engine's handle (before the connection closes); prepare() may be called again.
    void release();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// The same engine failure under the caller's operation name.
DbError withOperation(const DbError &error, const QString &operation);

} // namespace zv::db::detail
