// The database layer's errors and connection: the engine's status vectors turned into DbError,
// the embedded engine's lock folder, the connection block, connect, disconnect and create. The
// other concerns are in database_*.cpp, the client library's handles in database_client.h.

#include "platform/db/database_client.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <stdlib.h>
#include <unistd.h>

namespace zv::db {

DbError::DbError(const QString &operation, const QString &engineMessage, long gdsCode, int sqlCode, Kind kind)
    : Exception(engineMessage.isEmpty() ? operation : operation + QStringLiteral(": ") + engineMessage, kind),
      m_operation(operation), m_engineMessage(engineMessage), m_gdsCode(gdsCode), m_sqlCode(sqlCode)
{
}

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

namespace {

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

} // namespace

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

void prepareEmbeddedEngine(const QString &lockFolder)
{
    if (g_engineUsed)
        return;
    qputenv("FIREBIRD_LOCK", QFile::encodeName(lockFolder));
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

} // namespace zv::db
