#pragma once

// Inside the database layer's .cpp files only: the client library's handles behind Database,
// Transaction and Statement, and the one spot where the engine's status becomes DbError. The
// layer is split by concern (database.cpp: errors and the connection; database_checks.cpp: own
// attachments, validation and header settings; database_transaction.cpp; database_statement.cpp:
// statements and blobs); the client library's header stays out of every public header.

#include "platform/db/database.h"
#include "platform/db/engine.h"

#include <QString>

#include <ibase.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace zv::db {

// Set once the embedded engine has been used: its lock folder can no longer change.
inline bool g_engineUsed = false;

using Status = ISC_STATUS_ARRAY;

// Walks the status vector once for the kind: lock conflicts are Locked, a file that is not
// there is NotFound, other I/O failures IO, everything else Database.
Exception::Kind kindOf(const ISC_STATUS *status);
// The single spot where the engine's status becomes our exception.
[[noreturn]] void throwStatus(const ISC_STATUS *status, const QString &operation);
void check(const ISC_STATUS *status, const QString &operation);
// After these the engine has given the attachment up: asking it to free statements, roll back or
// detach again can hang or crash inside the engine.
bool isFatal(const ISC_STATUS *status);
[[noreturn]] void throwNotConnected(const QString &operation);

// The connection block of every attach, validation and creation: the embedded engine alone.
QByteArray connectionBlock(const ConnectParams &params, const QString &operation);
// The name the engine is given for a local file; link receives the private hard link made for a
// path holding ':', which removeLink takes away again.
QString engineFileName(const ConnectParams &params, QString &link);
void removeLink(QString &link);

struct Database::Impl {
    isc_db_handle handle = 0;
    QString path;
    QString link; // a private hard link the engine opened in place of a path with ':'

    std::vector<Transaction::Impl *> transactions;
    bool dead = false; // the engine reported a fatal error on this attachment

    void check(const ISC_STATUS *status, const QString &operation)
    {
        if (status[0] == 1 && status[1] != 0) {
            if (isFatal(status))
                dead = true;
            throwStatus(status, operation);
        }
    }
};

struct Transaction::Impl {
    Database::Impl *db = nullptr; // null once the database object is gone
    isc_tr_handle handle = 0;
    std::vector<detail::TransactionClient *> clients;
    std::vector<detail::Statement::Impl *> statements;

    isc_db_handle *dbHandle(const QString &operation)
    {
        if (!db || !db->handle || db->dead)
            throwNotConnected(operation);
        return &db->handle;
    }
    void check(const ISC_STATUS *status, const QString &operation)
    {
        if (db)
            db->check(status, operation);
        else
            zv::db::check(status, operation);
    }
    bool dead() const { return db && db->dead; }
    // The handle of the running transaction, started implicitly.
    isc_tr_handle *started(const QString &operation);
    void start(const QString &operation);
    void rollbackQuietly();
    // Lets every bound query and dataset go and frees the statements (before the connection
    // closes or the transaction object goes away).
    void releaseAll(bool gone);
};

struct detail::Statement::Impl {
    Transaction::Impl *tr;
    isc_stmt_handle handle = 0;
    QString sql;
    int type = 0;
    bool cursorOpen = false;
    bool singletonPending = false;

    struct Var {
        std::vector<char> data;
        short null = 0;
        short describedType = 0; // the parameter's type as the engine described it
        short describedScale = 0;
        short describedSubType = 0;
        short describedLen = 0;
    };
    std::unique_ptr<XSQLDA, decltype(&std::free)> in{nullptr, &std::free};
    std::unique_ptr<XSQLDA, decltype(&std::free)> out{nullptr, &std::free};
    std::vector<Var> inVars;
    std::vector<Var> outVars;
    std::vector<Column> columns;

    void free()
    {
        if (handle && tr && tr->db && tr->db->handle && !tr->db->dead) {
            Status st;
            isc_dsql_free_statement(st, &handle, DSQL_drop);
        }
        handle = 0;
        cursorOpen = false;
        singletonPending = false;
    }
    QString what() const
    {
        QString s = sql.simplified();
        if (s.size() > 200)
            s = s.left(200) + QStringLiteral("...");
        return u'"' + s + u'"';
    }
    isc_tr_handle *trHandle(const QString &operation)
    {
        if (!tr)
            throwNotConnected(operation);
        return tr->started(operation);
    }
    void check(const ISC_STATUS *status, const QString &operation)
    {
        if (tr)
            tr->check(status, operation);
        else
            zv::db::check(status, operation);
    }
};
} // namespace zv::db
