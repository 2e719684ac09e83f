// The only file that talks to the client library: connection, transaction, statements, blobs
// and the conversion of the engine's status vectors into DbError.
#include "platform/db/database.h"
#include "platform/db/engine.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTime>
#include <QtEndian>

#include <ibase.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <stdlib.h>
#include <unistd.h>

namespace zv::db {

DbError::DbError(const QString &operation, const QString &engineMessage, long gdsCode, int sqlCode, Kind kind)
    : Exception(engineMessage.isEmpty() ? operation : operation + QStringLiteral(": ") + engineMessage, kind),
      m_operation(operation), m_engineMessage(engineMessage), m_gdsCode(gdsCode), m_sqlCode(sqlCode)
{
}

namespace {

bool g_engineUsed = false;

using Status = ISC_STATUS_ARRAY;

// Walks the status vector once for the kind: lock conflicts are Locked, a file that is not
// there is NotFound, other I/O failures IO, everything else Database.
Exception::Kind kindOf(const ISC_STATUS *status)
{
    bool io = false;
    bool noEntry = false;
    bool wouldBlock = false; // the file is locked by another process
    const ISC_STATUS *p = status;
    while (*p != isc_arg_end) {
        const ISC_STATUS type = *p++;
        if (type == isc_arg_cstring) {
            p += 2;
            continue;
        }
        const ISC_STATUS v = *p++;
        // 'I/O error during "lock" operation': the engine could not lock the file, which another
        // process has open.
        if (type == isc_arg_string && io && std::strcmp(reinterpret_cast<const char *>(v), "lock") == 0)
            wouldBlock = true;
        if (type == isc_arg_gds) {
            switch (v) {
            case isc_lock_conflict:
            case isc_deadlock:
            case isc_update_conflict:
            case isc_cant_validate: // another attachment holds the file
                return Exception::Kind::Locked;
            case isc_io_error:
            case isc_io_open_err:
                io = true;
                break;
            default:
                break;
            }
        } else if (type == isc_arg_unix && v == ENOENT) {
            noEntry = true;
        } else if (type == isc_arg_unix && (v == EAGAIN || v == EWOULDBLOCK)) {
            wouldBlock = true;
        }
    }
    if (io && noEntry)
        return Exception::Kind::NotFound;
    if (io && wouldBlock)
        return Exception::Kind::Locked;
    if (io)
        return Exception::Kind::IO;
    return Exception::Kind::Database;
}

// The single spot where the engine's status becomes our exception.
[[noreturn]] void throwStatus(const ISC_STATUS *status, const QString &operation)
{
    QStringList lines;
    char buffer[1024];
    const ISC_STATUS *p = status;
    while (fb_interpret(buffer, sizeof buffer, &p) > 0)
        lines << QString::fromUtf8(buffer);
    throw DbError(operation, lines.join(u'\n'), long(status[1]), int(isc_sqlcode(status)), kindOf(status));
}

void check(const ISC_STATUS *status, const QString &operation)
{
    if (status[0] == 1 && status[1] != 0)
        throwStatus(status, operation);
}

// After these the engine has given the attachment up: asking it to free statements, roll back or
// detach again can hang or crash inside the engine.
bool isFatal(const ISC_STATUS *status)
{
    switch (status[1]) {
    case isc_bug_check:
    case isc_db_corrupt:
    case isc_shutdown:
    case isc_att_shutdown:
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
        return true;
    default:
        return false;
    }
}

[[noreturn]] void throwNotConnected(const QString &operation)
{
    throw DbError(operation, QStringLiteral("the database is not connected"), 0, 0, Exception::Kind::Database);
}

bool isPlainName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_'))
            return false;
    }
    return true;
}

} // namespace

void prepareEmbeddedEngine(const QString &lockFolder)
{
    if (g_engineUsed)
        return;
    qputenv("FIREBIRD_LOCK", QFile::encodeName(lockFolder));
}

// ---------------------------------------------------------------------------------------------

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

Database::Database() : m_impl(std::make_unique<Impl>()) {}

Database::~Database()
{
    try {
        disconnect();
    } catch (const Exception &) {
        // The connection is gone either way.
    }
    for (Transaction::Impl *t : m_impl->transactions)
        t->db = nullptr;
}

namespace {

// Appends one clumplet of a connection block: its tag, a length byte and the value.
void addClumplet(QByteArray &dpb, char tag, const QByteArray &value, const QString &operation)
{
    if (value.size() > 255)
        throw DbError(operation, QStringLiteral("connection parameter too long"), 0, 0, Exception::Kind::Database);
    dpb += tag;
    dpb += char(value.size());
    dpb += value;
}

void addClumplet(QByteArray &dpb, char tag, quint32 value, const QString &operation)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    addClumplet(dpb, tag, bytes, operation);
}

// Every attach, validation and creation goes through the embedded engine alone. The client's
// default provider list ends with the loopback provider, which answers a file the engine cannot
// open (a missing master, say) by sending its path, the user name, the login and the host name to
// whatever listens on 127.0.0.1:3050; and the remote provider would read a path such as "a:b/x"
// as host "a". Database triggers never run either: a file from outside runs no code of its own.
QByteArray connectionBlock(const ConnectParams &params, const QString &operation)
{
    QByteArray dpb;
    dpb += char(isc_dpb_version1);
    QByteArray config = QByteArrayLiteral("Providers = Engine12\n");
    if (params.cachePages > 0)
        config += "DefaultDbCachePages = " + QByteArray::number(params.cachePages) + '\n';
    addClumplet(dpb, isc_dpb_config, config, operation);
    if (!params.user.isEmpty())
        addClumplet(dpb, isc_dpb_user_name, params.user.toUtf8(), operation);
    if (!params.password.isEmpty())
        addClumplet(dpb, isc_dpb_password, params.password.toUtf8(), operation);
    if (!params.charset.isEmpty())
        addClumplet(dpb, isc_dpb_lc_ctype, params.charset.toLatin1(), operation);
    dpb += char(isc_dpb_no_db_triggers);
    dpb += char(1);
    dpb += char(1);
    return dpb;
}

// The engine refuses any file name holding ':' (it reads it as host:path). Such a file is opened
// through a hard link of our own without one, in the engine's private lock folder, when that
// is on the same file system; the link goes when the connection closes.
QString colonFreeLink(const QString &path)
{
    const QString lockFolder = QFile::decodeName(qgetenv("FIREBIRD_LOCK"));
    if (lockFolder.isEmpty() || lockFolder.contains(u':'))
        return {};
    QByteArray folder = QFile::encodeName(lockFolder + QStringLiteral("/link-XXXXXX"));
    if (!::mkdtemp(folder.data()))
        return {};
    const QString link = QFile::decodeName(folder) + QStringLiteral("/album.fdb");
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()) != 0) {
        ::rmdir(folder.constData());
        return {};
    }
    return link;
}

void removeLink(QString &link)
{
    if (link.isEmpty())
        return;
    ::unlink(QFile::encodeName(link).constData());
    ::rmdir(QFile::encodeName(link.left(link.lastIndexOf(u'/'))).constData());
    link.clear();
}

// The name the engine is given for a local file.
QString engineFileName(const ConnectParams &params, QString &link)
{
    if (!params.path.contains(u':'))
        return params.path;
    link = colonFreeLink(QFileInfo(params.path).absoluteFilePath());
    if (link.isEmpty())
        throw DbError(QStringLiteral("Cannot open database %1").arg(params.path),
                      QStringLiteral("a file whose path holds ':' can be opened only from the same disk as the "
                                     "program's private folder"),
                      0, 0, Exception::Kind::IO);
    return link;
}

} // namespace

void Database::connect(const ConnectParams &params)
{
    const QString operation = QStringLiteral("Cannot open database %1").arg(params.path);
    if (m_impl->handle)
        throw DbError(operation, QStringLiteral("a database is already connected"), 0, 0, Exception::Kind::Database);

    const QByteArray dpb = connectionBlock(params, operation);
    QString link;
    const QByteArray file = QFile::encodeName(engineFileName(params, link));
    g_engineUsed = true;
    Status st;
    isc_db_handle h = 0;
    isc_attach_database(st, short(file.size()), file.constData(), &h, short(dpb.size()), dpb.constData());
    if (st[0] == 1 && st[1]) {
        if (h) {
            Status ignored;
            isc_detach_database(ignored, &h);
        }
        removeLink(link);
        throwStatus(st, operation);
    }
    m_impl->handle = h;
    m_impl->link = link;
    m_impl->dead = false;
    m_impl->path = params.path;
}

namespace {
QString g_checker;
} // namespace

void Database::setCheckerProgram(const QString &program)
{
    g_checker = program;
}

void Database::validate(const ConnectParams &params)
{
    if (g_checker.isEmpty()) {
        validateHere(params);
        return;
    }
    const QString operation = QStringLiteral("The database %1 is damaged").arg(params.path);
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(g_checker, {params.path});
    if (!p.waitForStarted(30000))
        throw DbError(QStringLiteral("Cannot open database %1").arg(params.path),
                      QStringLiteral("the album checker %1 did not start").arg(g_checker), 0, 0, Exception::Kind::IO);
    p.write(params.user.toUtf8() + '\n' + params.password.toUtf8() + '\n');
    p.closeWriteChannel();
    // The check reads every page once; a sound file of a few hundred megabytes takes seconds.
    const qint64 size = QFileInfo(params.path).size();
    const int limitMs = int(std::min<qint64>(60000 + size / (1024 * 1024) * 500, 30 * 60 * 1000));
    if (!p.waitForFinished(limitMs)) {
        p.kill();
        p.waitForFinished(10000);
        throw DbError(operation, QStringLiteral("the check of the file did not finish"), isc_db_corrupt, 0,
                      Exception::Kind::Database);
    }
    const QString said = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    if (p.exitStatus() == QProcess::CrashExit)
        throw DbError(operation, QStringLiteral("the check of the file failed"), isc_db_corrupt, 0,
                      Exception::Kind::Database);
    switch (p.exitCode()) {
    case 0:
        return;
    case 3:
        throw DbError(QStringLiteral("Cannot open database %1").arg(params.path), said, isc_lock_conflict, 0,
                      Exception::Kind::Locked);
    case 4:
        throw DbError(QStringLiteral("Cannot open database %1").arg(params.path), said, isc_io_open_err, 0,
                      Exception::Kind::NotFound);
    default:
        throw DbError(operation, said, isc_db_corrupt, 0, Exception::Kind::Database);
    }
}

namespace {

// A short attachment of its own, for a check or a header setting: attached under the engine's
// name of the file, detached (its status ignored) and the link removed however the caller leaves.
struct OwnAttachment {
    QString link;
    isc_db_handle handle = 0;
    ~OwnAttachment()
    {
        if (handle) {
            Status ignored;
            isc_detach_database(ignored, &handle);
        }
        removeLink(link);
    }
    // False with st holding the engine's answer when it refuses the attachment.
    bool attach(const ConnectParams &params, const QByteArray &dpb, Status &st)
    {
        const QByteArray file = QFile::encodeName(engineFileName(params, link));
        g_engineUsed = true;
        isc_attach_database(st, short(file.size()), file.constData(), &handle, short(dpb.size()), dpb.constData());
        return !(st[0] == 1 && st[1]);
    }
    // Detaches now; false with st holding the engine's answer when that fails.
    bool detach(Status &st)
    {
        isc_detach_database(st, &handle);
        handle = 0;
        return !(st[0] == 1 && st[1]);
    }
};

} // namespace

namespace {
constexpr int kValidationCachePages = 256;
} // namespace

void Database::validateHere(const ConnectParams &params)
{
    const QString operation = QStringLiteral("The database %1 is damaged").arg(params.path);
    // Every page is read once: a cache would only hold what was checked.
    ConnectParams checking = params;
    checking.cachePages = kValidationCachePages;
    QByteArray dpb = connectionBlock(checking, operation);
    // Pages and records are checked and nothing is mended or written, like a read-only validation.
    dpb += char(isc_dpb_verify);
    dpb += char(1);
    dpb += char(isc_dpb_pages | isc_dpb_records | isc_dpb_no_update);
    dpb += char(isc_dpb_no_garbage_collect);
    dpb += char(0);
    OwnAttachment own;
    Status st;
    if (!own.attach(params, dpb, st)) {
        const Exception::Kind kind = kindOf(st);
        throwStatus(st, kind == Exception::Kind::Locked || kind == Exception::Kind::NotFound
                            ? QStringLiteral("Cannot open database %1").arg(params.path)
                            : operation);
    }
    static const char items[] = {isc_info_page_errors,  isc_info_record_errors, isc_info_bpage_errors,
                                 isc_info_dpage_errors, isc_info_ipage_errors,  isc_info_ppage_errors,
                                 isc_info_tpage_errors, isc_info_end};
    char result[256] = {};
    isc_database_info(st, &own.handle, short(sizeof items), items, short(sizeof result), result);
    const bool infoFailed = st[0] == 1 && st[1];
    long errors = 0;
    for (const char *p = result; !infoFailed && p < result + sizeof result - 3 && *p != isc_info_end;) {
        ++p; // the item
        const short len = short(isc_vax_integer(p, 2));
        p += 2;
        if (len < 0 || p + len > result + sizeof result)
            break;
        errors += isc_vax_integer(p, len);
        p += len;
    }
    Status ignored;
    own.detach(ignored);
    if (infoFailed)
        throwStatus(st, operation);
    if (errors > 0)
        throw DbError(operation, QStringLiteral("%1 damaged pages or records").arg(errors), isc_db_corrupt, 0,
                      Exception::Kind::Database);
}

namespace {

// A short attachment of its own for reading or changing a header setting.
template <typename Work>
void withAttachment(const ConnectParams &params, const QByteArray &extraDpb, const QString &operation, Work work)
{
    const QByteArray dpb = connectionBlock(params, operation) + extraDpb;
    OwnAttachment own;
    Status st;
    if (!own.attach(params, dpb, st))
        throwStatus(st, operation);
    Status workStatus{};
    const bool ok = work(own.handle, workStatus);
    Status detach;
    const bool detached = own.detach(detach);
    if (!ok)
        throwStatus(workStatus, operation);
    if (!detached)
        throwStatus(detach, operation);
}

} // namespace

namespace {

// The header's forced-writes flag as the engine reports it for an attachment; false with st
// holding the engine's answer when it cannot say.
bool readForcedWrites(isc_db_handle &h, Status &st, bool &on)
{
    static const char items[] = {isc_info_forced_writes, isc_info_end};
    char result[32] = {};
    isc_database_info(st, &h, short(sizeof items), items, short(sizeof result), result);
    if ((st[0] == 1 && st[1]) || result[0] != isc_info_forced_writes)
        return false;
    const short len = short(isc_vax_integer(result + 1, 2));
    on = isc_vax_integer(result + 3, len) != 0;
    return true;
}

} // namespace

bool Database::forcedWrites(const ConnectParams &params)
{
    bool on = true;
    withAttachment(params, {}, QStringLiteral("Cannot read the write mode of %1").arg(params.path),
                   [&](isc_db_handle &h, Status &st) { return readForcedWrites(h, st, on); });
    return on;
}

bool Database::forcedWritesOn()
{
    const QString operation = QStringLiteral("Cannot read the write mode of %1").arg(m_impl->path);
    if (!m_impl->handle || m_impl->dead)
        throwNotConnected(operation);
    Status st{};
    bool on = true;
    if (!readForcedWrites(m_impl->handle, st, on)) {
        m_impl->check(st, operation);
        throw DbError(operation, QStringLiteral("the engine did not say"), 0, 0, Exception::Kind::Database);
    }
    return on;
}

void Database::setForcedWrites(const ConnectParams &params, bool on)
{
    QByteArray dpb;
    dpb += char(isc_dpb_force_write);
    dpb += char(1);
    dpb += char(on ? 1 : 0);
    withAttachment(params, dpb, QStringLiteral("Cannot change the write mode of %1").arg(params.path),
                   [](isc_db_handle &, Status &) { return true; });
}

void Database::disconnect()
{
    if (!m_impl->handle)
        return;
    // Statements first, then the transaction, then the attachment; once the engine has given the
    // attachment up none of these is asked of it again (the handles are simply forgotten).
    for (Transaction::Impl *t : m_impl->transactions) {
        t->releaseAll(false);
        t->rollbackQuietly();
    }
    Status st;
    isc_detach_database(st, &m_impl->handle);
    const bool failed = st[0] == 1 && st[1] && !m_impl->dead;
    m_impl->handle = 0;
    m_impl->dead = false;
    removeLink(m_impl->link);
    if (failed)
        throwStatus(st, QStringLiteral("Cannot close database %1").arg(m_impl->path));
}

bool Database::connected() const
{
    return m_impl->handle != 0;
}

QString Database::path() const
{
    return m_impl->path;
}

void Database::create(const ConnectParams &params, int pageSize)
{
    const QString operation = QStringLiteral("Cannot create database %1").arg(params.path);
    if (!params.charset.isEmpty() && !isPlainName(params.charset))
        throw DbError(operation, QStringLiteral("invalid character set name"), 0, 0, Exception::Kind::Database);
    // Created through the same connection block as every attach (the embedded engine alone),
    // with the file's page size, dialect and default character set added.
    QByteArray dpb = connectionBlock(params, operation);
    addClumplet(dpb, isc_dpb_page_size, quint32(pageSize), operation);
    addClumplet(dpb, isc_dpb_sql_dialect, quint32(SQL_DIALECT_V6), operation);
    if (!params.charset.isEmpty())
        addClumplet(dpb, isc_dpb_set_db_charset, params.charset.toLatin1(), operation);

    const QByteArray file = QFile::encodeName(params.path);
    g_engineUsed = true;
    Status st;
    isc_db_handle h = 0;
    isc_create_database(st, short(file.size()), file.constData(), &h, short(dpb.size()), dpb.constData(), 0);
    if (h) {
        Status ignored;
        isc_detach_database(ignored, &h);
    }
    check(st, operation);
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

// ---------------------------------------------------------------------------------------------

namespace detail {

void addClient(Transaction &tr, TransactionClient *client)
{
    tr.impl()->clients.push_back(client);
}

void removeClient(Transaction &tr, TransactionClient *client)
{
    auto &list = tr.impl()->clients;
    list.erase(std::remove(list.begin(), list.end(), client), list.end());
}

DbError withOperation(const DbError &error, const QString &operation)
{
    return DbError(operation, error.engineMessage(), error.gdsCode(), error.sqlCode(), error.kind());
}

namespace {

// RAII for a blob handle: closed after a read, cancelled when a write did not finish.
class BlobHandle {
public:
    BlobHandle() = default;
    ~BlobHandle()
    {
        if (m_handle) {
            Status st;
            isc_cancel_blob(st, &m_handle);
        }
    }
    BlobHandle(const BlobHandle &) = delete;
    BlobHandle &operator=(const BlobHandle &) = delete;
    isc_blob_handle *operator&() { return &m_handle; }
    void close(const QString &operation)
    {
        Status st;
        isc_close_blob(st, &m_handle);
        check(st, operation);
        m_handle = 0;
    }
    isc_blob_handle get() const { return m_handle; }

private:
    isc_blob_handle m_handle = 0;
};

ISC_QUAD toQuad(quint64 id)
{
    ISC_QUAD q;
    static_assert(sizeof q == sizeof id);
    std::memcpy(&q, &id, sizeof q);
    return q;
}

quint64 fromQuad(const ISC_QUAD &q)
{
    quint64 id;
    std::memcpy(&id, &q, sizeof id);
    return id;
}

std::unique_ptr<XSQLDA, decltype(&std::free)> makeSqlda(int n)
{
    auto *p = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
    if (!p)
        throw std::bad_alloc();
    p->version = SQLDA_VERSION1;
    p->sqln = short(n);
    return {p, &std::free};
}

int bytesPerChar(int charset)
{
    switch (charset) {
    case 3: return 3;  // UNICODE_FSS
    case 4: return 4;  // UTF8
    case 5:            // SJIS_0208
    case 6: return 2;  // EUC_J_0208
    default: return 1;
    }
}

constexpr int kDateBaseJulianDay = 2400001; // ISC_DATE 0 is 17 November 1858

quint64 writeBlobIn(Transaction::Impl &t, const QByteArray &bytes)
{
    const QString operation = QStringLiteral("Cannot write blob");
    isc_db_handle *dbh = t.dbHandle(operation);
    isc_tr_handle *trh = t.started(operation);
    BlobHandle blob;
    ISC_QUAD id{};
    Status st;
    isc_create_blob2(st, dbh, trh, &blob, &id, 0, nullptr);
    t.check(st, operation);
    constexpr qsizetype chunk = 65535; // the largest segment the call takes
    for (qsizetype pos = 0; pos < bytes.size(); pos += chunk) {
        const qsizetype len = std::min(chunk, bytes.size() - pos);
        isc_put_segment(st, &blob, static_cast<unsigned short>(len), bytes.constData() + pos);
        t.check(st, operation);
    }
    blob.close(operation);
    return fromQuad(id);
}

} // namespace

QByteArray readBlob(Transaction &tr, quint64 blobId)
{
    const QString operation = QStringLiteral("Cannot read blob");
    Transaction::Impl *t = tr.impl();
    isc_db_handle *dbh = t->dbHandle(operation);
    isc_tr_handle *trh = t->started(operation);
    BlobHandle blob;
    ISC_QUAD id = toQuad(blobId);
    Status st;
    isc_open_blob2(st, dbh, trh, &blob, &id, 0, nullptr);
    t->check(st, operation);

    QByteArray bytes;
    const char items[] = {isc_info_blob_total_length};
    char info[32];
    isc_blob_info(st, &blob, sizeof items, items, sizeof info, info);
    if (!(st[0] == 1 && st[1]) && info[0] == isc_info_blob_total_length) {
        const short len = short(isc_vax_integer(info + 1, 2));
        bytes.reserve(qsizetype(isc_vax_integer(info + 3, len)));
    }
    constexpr unsigned short chunk = 65535;
    std::vector<char> buffer(chunk);
    for (;;) {
        unsigned short got = 0;
        const ISC_STATUS rc = isc_get_segment(st, &blob, &got, chunk, buffer.data());
        if (rc == 0 || rc == isc_segment) {
            bytes.append(buffer.data(), got);
            continue;
        }
        if (rc == isc_segstr_eof)
            break;
        t->check(st, operation);
        throwStatus(st, operation);
    }
    blob.close(operation);
    return bytes;
}

quint64 writeBlob(Transaction &tr, const QByteArray &bytes)
{
    return writeBlobIn(*tr.impl(), bytes);
}

// ---------------------------------------------------------------------------------------------

Statement::Statement(Transaction &tr) : m_impl(std::make_unique<Impl>())
{
    m_impl->tr = tr.impl();
    m_impl->tr->statements.push_back(m_impl.get());
}

Statement::~Statement()
{
    m_impl->free();
    if (m_impl->tr) {
        auto &list = m_impl->tr->statements;
        list.erase(std::remove(list.begin(), list.end(), m_impl.get()), list.end());
    }
}

bool Statement::prepared() const
{
    return m_impl->handle != 0;
}

QString Statement::sql() const
{
    return m_impl->sql;
}

namespace {

void setupColumns(Statement::Impl &s)
{
    XSQLDA *out = s.out.get();
    s.outVars.assign(size_t(out->sqld), {});
    s.columns.assign(size_t(out->sqld), {});
    for (int i = 0; i < out->sqld; ++i) {
        XSQLVAR &v = out->sqlvar[i];
        Column &c = s.columns[size_t(i)];
        c.name = QString::fromUtf8(v.aliasname, v.aliasname_length);
        c.table = QString::fromUtf8(v.relname, v.relname_length);
        const short type = v.sqltype & ~1;
        switch (type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            if (v.sqlscale < 0) {
                c.type = ColumnType::Scaled;
                c.scale = -v.sqlscale;
            } else {
                c.type = type == SQL_INT64 ? ColumnType::BigInt : ColumnType::Integer;
            }
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            c.type = ColumnType::Double;
            break;
        case SQL_TEXT:
            c.type = ColumnType::Char;
            c.octets = (v.sqlsubtype & 0xFF) == 1;
            c.charLength = v.sqllen / bytesPerChar(v.sqlsubtype & 0xFF);
            break;
        case SQL_VARYING:
            c.type = ColumnType::VarChar;
            c.octets = (v.sqlsubtype & 0xFF) == 1;
            break;
        case SQL_BLOB:
            c.type = v.sqlsubtype == 1 ? ColumnType::TextBlob : ColumnType::BinaryBlob;
            break;
        case SQL_TYPE_DATE:
            c.type = ColumnType::Date;
            break;
        case SQL_TYPE_TIME:
            c.type = ColumnType::Time;
            break;
        case SQL_TIMESTAMP:
            c.type = ColumnType::Timestamp;
            break;
        case SQL_BOOLEAN:
            c.type = ColumnType::Boolean;
            break;
        default:
            c.type = ColumnType::Other;
            break;
        }
        auto &var = s.outVars[size_t(i)];
        const size_t len = size_t(v.sqllen) + (type == SQL_VARYING ? 2 : 0);
        var.data.assign(std::max<size_t>(len, 8) + 1, 0);
        v.sqldata = var.data.data();
        v.sqlind = &var.null;
        v.sqltype = short(type | 1);
    }
}

void setupParams(Statement::Impl &s)
{
    XSQLDA *in = s.in.get();
    s.inVars.assign(size_t(in->sqld), {});
    for (int i = 0; i < in->sqld; ++i) {
        XSQLVAR &v = in->sqlvar[i];
        auto &var = s.inVars[size_t(i)];
        var.describedType = short(v.sqltype & ~1);
        var.describedScale = v.sqlscale;
        var.describedSubType = v.sqlsubtype;
        var.describedLen = v.sqllen;
        const size_t len = size_t(v.sqllen) + (var.describedType == SQL_VARYING ? 2 : 0);
        var.data.assign(std::max<size_t>(len, 8) + 1, 0);
        var.null = -1; // unbound parameters are NULL
        v.sqldata = var.data.data();
        v.sqlind = &var.null;
        v.sqltype = short(var.describedType | 1);
    }
}

} // namespace

void Statement::prepare(const QString &sql)
{
    Impl &s = *m_impl;
    s.free();
    s.sql = sql;
    const QString operation = QStringLiteral("Cannot prepare %1").arg(s.what());
    if (!s.tr)
        throwNotConnected(operation);
    isc_tr_handle *trh = s.trHandle(operation);
    Status st;
    isc_dsql_allocate_statement(st, s.tr->dbHandle(operation), &s.handle);
    s.check(st, operation);

    s.out = makeSqlda(32);
    const QByteArray text = sql.toUtf8();
    isc_dsql_prepare(st, trh, &s.handle, 0, text.constData(), SQL_DIALECT_V6, s.out.get());
    if (st[0] == 1 && st[1]) {
        if (isFatal(st) && s.tr && s.tr->db)
            s.tr->db->dead = true;
        s.free();
        s.check(st, operation);
    }
    if (s.out->sqld > s.out->sqln) {
        s.out = makeSqlda(s.out->sqld);
        isc_dsql_describe(st, &s.handle, SQL_DIALECT_V6, s.out.get());
        s.check(st, operation);
    }
    setupColumns(s);

    s.in = makeSqlda(16);
    isc_dsql_describe_bind(st, &s.handle, SQL_DIALECT_V6, s.in.get());
    s.check(st, operation);
    if (s.in->sqld > s.in->sqln) {
        s.in = makeSqlda(s.in->sqld);
        isc_dsql_describe_bind(st, &s.handle, SQL_DIALECT_V6, s.in.get());
        s.check(st, operation);
    }
    setupParams(s);

    const char items[] = {isc_info_sql_stmt_type};
    char info[16];
    isc_dsql_sql_info(st, &s.handle, sizeof items, items, sizeof info, info);
    s.check(st, operation);
    s.type = 0;
    if (info[0] == isc_info_sql_stmt_type) {
        const short len = short(isc_vax_integer(info + 1, 2));
        s.type = int(isc_vax_integer(info + 3, len));
    }
}

int Statement::paramCount() const
{
    return m_impl->in ? m_impl->in->sqld : 0;
}

namespace {

XSQLVAR &paramVar(Statement::Impl &s, int index)
{
    if (!s.in || index < 0 || index >= s.in->sqld)
        throw DbError(QStringLiteral("Cannot bind parameter %1 of %2").arg(index + 1).arg(s.what()),
                      QStringLiteral("no such parameter"), 0, 0, Exception::Kind::Database);
    return s.in->sqlvar[index];
}

// Points a parameter at `bytes` of the given type.
void setParam(Statement::Impl &s, int index, short type, short scale, short subType, const void *bytes, size_t len)
{
    XSQLVAR &v = paramVar(s, index);
    auto &var = s.inVars[size_t(index)];
    var.data.assign(std::max<size_t>(len, 8) + 1, 0);
    std::memcpy(var.data.data(), bytes, len);
    v.sqldata = var.data.data();
    v.sqltype = short(type | 1);
    v.sqlscale = scale;
    v.sqlsubtype = subType;
    v.sqllen = short(type == SQL_VARYING ? len - 2 : len);
    var.null = 0;
}

bool isTextType(short type)
{
    return type == SQL_TEXT || type == SQL_VARYING;
}

} // namespace

void Statement::bindNull(int index)
{
    Impl &s = *m_impl;
    XSQLVAR &v = paramVar(s, index);
    auto &var = s.inVars[size_t(index)];
    v.sqltype = short(var.describedType | 1);
    v.sqlscale = var.describedScale;
    v.sqlsubtype = var.describedSubType;
    v.sqllen = var.describedLen;
    const size_t len = size_t(var.describedLen) + (var.describedType == SQL_VARYING ? 2 : 0);
    var.data.assign(std::max<size_t>(len, 8) + 1, 0);
    v.sqldata = var.data.data();
    var.null = -1;
}

void Statement::bindValue(int index, const QVariant &value)
{
    Impl &s = *m_impl;
    paramVar(s, index);
    if (value.isNull()) {
        bindNull(index);
        return;
    }
    const auto &var = s.inVars[size_t(index)];
    if (var.describedType == SQL_BLOB) {
        bindBlob(index, value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8());
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const ISC_INT64 v = value.toLongLong();
        setParam(s, index, SQL_INT64, 0, 0, &v, sizeof v);
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        setParam(s, index, SQL_DOUBLE, 0, 0, &v, sizeof v);
        return;
    }
    case QMetaType::QDate: {
        const ISC_DATE d = ISC_DATE(value.toDate().toJulianDay() - kDateBaseJulianDay);
        setParam(s, index, SQL_TYPE_DATE, 0, 0, &d, sizeof d);
        return;
    }
    case QMetaType::QTime: {
        const ISC_TIME t = ISC_TIME(value.toTime().msecsSinceStartOfDay()) * 10;
        setParam(s, index, SQL_TYPE_TIME, 0, 0, &t, sizeof t);
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        ISC_TIMESTAMP ts;
        ts.timestamp_date = ISC_DATE(dt.date().toJulianDay() - kDateBaseJulianDay);
        ts.timestamp_time = ISC_TIME(dt.time().msecsSinceStartOfDay()) * 10;
        setParam(s, index, SQL_TIMESTAMP, 0, 0, &ts, sizeof ts);
        return;
    }
    default:
        break;
    }
    // Text, in the connection's character set (the engine converts it to the column's type).
    const QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
    if (bytes.size() > 32765)
        throw DbError(QStringLiteral("Cannot bind parameter %1 of %2").arg(index + 1).arg(s.what()),
                      QStringLiteral("text too long"), 0, 0, Exception::Kind::Database);
    std::vector<char> buf(size_t(bytes.size()) + 2);
    const unsigned short len = static_cast<unsigned short>(bytes.size());
    std::memcpy(buf.data(), &len, 2);
    std::memcpy(buf.data() + 2, bytes.constData(), size_t(bytes.size()));
    const short subType = isTextType(var.describedType) ? var.describedSubType : 0;
    setParam(s, index, SQL_VARYING, 0, subType, buf.data(), buf.size());
}

void Statement::bindScaled(int index, qint64 raw, int scale)
{
    const ISC_INT64 v = raw;
    setParam(*m_impl, index, SQL_INT64, short(-scale), 0, &v, sizeof v);
}

void Statement::bindBlob(int index, const QByteArray &bytes)
{
    paramVar(*m_impl, index);
    if (!m_impl->tr)
        throwNotConnected(QStringLiteral("Cannot write blob"));
    bindBlobId(index, writeBlobIn(*m_impl->tr, bytes));
}

void Statement::bindBlobId(int index, quint64 blobId)
{
    const ISC_QUAD q = toQuad(blobId);
    setParam(*m_impl, index, SQL_BLOB, 0, m_impl->inVars[size_t(index)].describedSubType, &q, sizeof q);
}

void Statement::execute()
{
    Impl &s = *m_impl;
    const QString operation = QStringLiteral("Cannot execute %1").arg(s.what());
    if (!s.handle)
        throw DbError(operation, QStringLiteral("the statement is not prepared"), 0, 0, Exception::Kind::Database);
    closeCursor();
    isc_tr_handle *trh = s.trHandle(operation);
    XSQLDA *in = s.in && s.in->sqld > 0 ? s.in.get() : nullptr;
    Status st;
    if (isSelect()) {
        isc_dsql_execute(st, trh, &s.handle, SQL_DIALECT_V6, in);
        s.check(st, operation);
        s.cursorOpen = true;
    } else if (s.out && s.out->sqld > 0) {
        isc_dsql_execute2(st, trh, &s.handle, SQL_DIALECT_V6, in, s.out.get());
        s.check(st, operation);
        s.singletonPending = true;
    } else {
        isc_dsql_execute(st, trh, &s.handle, SQL_DIALECT_V6, in);
        s.check(st, operation);
    }
}

bool Statement::isSelect() const
{
    return m_impl->type == isc_info_sql_stmt_select || m_impl->type == isc_info_sql_stmt_select_for_upd;
}

bool Statement::isDdl() const
{
    return m_impl->type == isc_info_sql_stmt_ddl;
}

const std::vector<Column> &Statement::columns() const
{
    return m_impl->columns;
}

namespace {

QString decodeText(const Column &c, const char *data, size_t len)
{
    QString text = QString::fromUtf8(data, qsizetype(len));
    // The engine pads a CHAR of a multi-byte character set to its width in bytes; the value is
    // the declared number of characters.
    if (c.type == ColumnType::Char && c.charLength > 0 && text.size() > c.charLength) {
        qsizetype end = text.size();
        while (end > c.charLength && text[end - 1] == u' ')
            --end;
        text.truncate(end);
    }
    return text;
}

void readCell(const Statement::Impl &s, int i, Cell &cell)
{
    const XSQLVAR &v = s.out->sqlvar[i];
    const Column &c = s.columns[size_t(i)];
    cell = Cell{};
    if (*v.sqlind < 0)
        return;
    cell.null = false;
    const char *d = v.sqldata;
    switch (v.sqltype & ~1) {
    case SQL_SHORT: {
        ISC_SHORT x;
        std::memcpy(&x, d, sizeof x);
        cell.value = c.type == ColumnType::Scaled ? QVariant(qint64(x)) : QVariant(int(x));
        break;
    }
    case SQL_LONG: {
        ISC_LONG x;
        std::memcpy(&x, d, sizeof x);
        cell.value = c.type == ColumnType::Scaled ? QVariant(qint64(x)) : QVariant(int(x));
        break;
    }
    case SQL_INT64: {
        ISC_INT64 x;
        std::memcpy(&x, d, sizeof x);
        cell.value = qint64(x);
        break;
    }
    case SQL_FLOAT: {
        float x;
        std::memcpy(&x, d, sizeof x);
        cell.value = double(x);
        break;
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double x;
        std::memcpy(&x, d, sizeof x);
        cell.value = x;
        break;
    }
    case SQL_TEXT:
        if (c.octets)
            cell.value = QByteArray(d, v.sqllen);
        else
            cell.value = decodeText(c, d, size_t(v.sqllen));
        break;
    case SQL_VARYING: {
        unsigned short len;
        std::memcpy(&len, d, 2);
        if (c.octets)
            cell.value = QByteArray(d + 2, len);
        else
            cell.value = decodeText(c, d + 2, len);
        break;
    }
    case SQL_BLOB: {
        ISC_QUAD q;
        std::memcpy(&q, d, sizeof q);
        cell.blobId = fromQuad(q);
        break;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE x;
        std::memcpy(&x, d, sizeof x);
        cell.value = QDate::fromJulianDay(qint64(x) + kDateBaseJulianDay);
        break;
    }
    case SQL_TYPE_TIME: {
        ISC_TIME x;
        std::memcpy(&x, d, sizeof x);
        cell.value = QTime::fromMSecsSinceStartOfDay(int(x / 10));
        break;
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP x;
        std::memcpy(&x, d, sizeof x);
        cell.value = QDateTime(QDate::fromJulianDay(qint64(x.timestamp_date) + kDateBaseJulianDay),
                               QTime::fromMSecsSinceStartOfDay(int(x.timestamp_time / 10)));
        break;
    }
    case SQL_BOOLEAN: {
        FB_BOOLEAN x;
        std::memcpy(&x, d, sizeof x);
        cell.value = x != FB_FALSE;
        break;
    }
    default:
        cell.null = true;
        break;
    }
}

} // namespace

bool Statement::fetch(std::vector<Cell> &row)
{
    Impl &s = *m_impl;
    if (s.singletonPending) {
        s.singletonPending = false;
    } else {
        if (!s.cursorOpen)
            return false;
        Status st;
        const ISC_STATUS rc = isc_dsql_fetch(st, &s.handle, SQL_DIALECT_V6, s.out.get());
        if (rc == 100) {
            closeCursor();
            return false;
        }
        if (rc != 0)
        {
            s.check(st, QStringLiteral("Cannot fetch from %1").arg(s.what()));
            throwStatus(st, QStringLiteral("Cannot fetch from %1").arg(s.what()));
        }
    }
    row.resize(s.columns.size());
    for (int i = 0; i < int(s.columns.size()); ++i)
        readCell(s, i, row[size_t(i)]);
    return true;
}

void Statement::closeCursor()
{
    Impl &s = *m_impl;
    s.singletonPending = false;
    if (!s.cursorOpen)
        return;
    s.cursorOpen = false;
    Status st;
    isc_dsql_free_statement(st, &s.handle, DSQL_close);
}

int Statement::rowsAffected() const
{
    Impl &s = *m_impl;
    if (!s.handle)
        return 0;
    const char items[] = {isc_info_sql_records};
    char info[64];
    Status st;
    isc_dsql_sql_info(st, &s.handle, sizeof items, items, sizeof info, info);
    check(st, QStringLiteral("Cannot count rows of %1").arg(s.what()));
    if (info[0] != isc_info_sql_records)
        return 0;
    int total = 0;
    const char *p = info + 3;
    const char *end = info + sizeof info;
    while (p < end && *p != isc_info_end) {
        const char item = *p++;
        const short len = short(isc_vax_integer(p, 2));
        p += 2;
        const ISC_LONG count = isc_vax_integer(p, len);
        p += len;
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count
            || item == isc_info_req_delete_count)
            total += int(count);
    }
    return total;
}

void Statement::release()
{
    m_impl->free();
}

} // namespace detail

} // namespace zv::db
