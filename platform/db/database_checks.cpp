// Short attachments of the database layer's own: the validation of a file (by the checker
// program or here) and the forced-writes header setting.

#include "platform/db/database_client.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

namespace zv::db {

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

} // namespace zv::db
