// The database layer's transactions: started implicitly as "read_committed rec_version nowait",
// committed and rolled back (retaining or not), and what is bound to them let go first.

#include "platform/db/database_client.h"

#include <algorithm>
#include <cstdlib>

namespace zv::db {

void Transaction::Impl::start(const QString &operation)
{
    if (handle)
        return;
    isc_db_handle *dbh = dbHandle(operation);
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                               isc_tpb_nowait};
    Status st;
    isc_start_transaction(st, &handle, 1, dbh, short(sizeof tpb), tpb);
    if (st[0] == 1 && st[1]) {
        handle = 0;
        check(st, operation);
    }
}

isc_tr_handle *Transaction::Impl::started(const QString &operation)
{
    start(operation);
    return &handle;
}

void Transaction::Impl::rollbackQuietly()
{
    if (!handle)
        return;
    if (!dead() && db && db->handle) {
        Status st;
        isc_rollback_transaction(st, &handle);
    }
    handle = 0; // even when the engine refused, this handle is of no further use to us
}

void Transaction::Impl::releaseAll(bool gone)
{
    // Clients may unregister themselves while they are told.
    const auto clientsNow = clients;
    for (detail::TransactionClient *c : clientsNow)
        c->releaseAll(gone);
    for (detail::Statement::Impl *s : statements) {
        s->free();
        if (gone)
            s->tr = nullptr;
    }
    if (gone)
        statements.clear();
}

// ---------------------------------------------------------------------------------------------

Transaction::Transaction(Database &db) : m_db(db), m_impl(std::make_unique<Impl>())
{
    m_impl->db = db.m_impl.get();
    m_impl->db->transactions.push_back(m_impl.get());
}

Transaction::~Transaction()
{
    m_impl->releaseAll(true);
    if (m_impl->db) {
        if (m_impl->db->handle)
            m_impl->rollbackQuietly();
        auto &list = m_impl->db->transactions;
        list.erase(std::remove(list.begin(), list.end(), m_impl.get()), list.end());
    }
}

bool Transaction::active() const
{
    return m_impl->handle != 0;
}

void Transaction::start()
{
    m_impl->start(QStringLiteral("Cannot start transaction"));
}

namespace {
using TransactionCall = ISC_STATUS (*)(ISC_STATUS *, isc_tr_handle *);

// One engine call on an active transaction; an ending one first closes what stands on it.
void onTransaction(Transaction::Impl &t, TransactionCall call, bool ending, const QString &failure)
{
    if (!t.handle)
        return;
    if (ending) {
        const auto clientsNow = t.clients;
        for (detail::TransactionClient *c : clientsNow)
            c->transactionEnding();
    }
    Status st;
    call(st, &t.handle);
    t.check(st, failure);
}
} // namespace

void Transaction::commitRetaining()
{
    onTransaction(*m_impl, isc_commit_retaining, false, QStringLiteral("Cannot commit"));
}

void Transaction::rollbackRetaining()
{
    onTransaction(*m_impl, isc_rollback_retaining, false, QStringLiteral("Cannot roll back"));
}

void Transaction::commit()
{
    onTransaction(*m_impl, isc_commit_transaction, true, QStringLiteral("Cannot commit"));
}

void Transaction::rollback()
{
    onTransaction(*m_impl, isc_rollback_transaction, true, QStringLiteral("Cannot roll back"));
}

} // namespace zv::db
