#include "document/log.h"

#include "platform/core/error.h"

#include <QTime>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace zv::doc {

namespace {
struct LogState {
    int fd = -1;
    QString path;
    ErrorLog::WarningBox box;
};

LogState &state()
{
    static LogState s;
    return s;
}

void writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        p += n;
        left -= n;
    }
}
} // namespace

void ErrorLog::open(const QString &path)
{
    close();
    const QByteArray p = path.toLocal8Bit();
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw Exception(QStringLiteral("Cannot create the log file %1").arg(path), Exception::Kind::IO);
    state().fd = fd;
    state().path = path;
}

void ErrorLog::close()
{
    if (state().fd >= 0)
        ::close(state().fd);
    state().fd = -1;
}

bool ErrorLog::isOpen()
{
    return state().fd >= 0;
}

QString ErrorLog::path()
{
    return state().path;
}

void ErrorLog::setWarningBox(WarningBox box)
{
    state().box = std::move(box);
}

QByteArray ErrorLog::formatEntry(const QString &time, const QString &tag, const QString &message)
{
    // The log is an 8-bit text in the system's code page; on Linux that is the locale's
    // encoding, which Qt's local 8-bit conversion follows.
    QByteArray out = (time + u' ' + u'[' + tag + u']').toLocal8Bit();
    out += '\n';
    out += (QStringLiteral("         ") + message).toLocal8Bit();
    out += '\n';
    return out;
}

void LogError(const QString &tag, const QString &message, bool show)
{
    try {
        if (state().fd >= 0) {
            const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
            // Two writes, one per line, as the format has it; each line goes out whole.
            const QByteArray entry = ErrorLog::formatEntry(time, tag, message);
            const qsizetype firstEnd = entry.indexOf('\n') + 1;
            writeAll(state().fd, entry.left(firstEnd));
            writeAll(state().fd, entry.mid(firstEnd));
        }
        if (show && state().box)
            state().box(tag, message);
    } catch (...) {
        // The logger is the last resort of every handler: it never throws back into one.
    }
}

} // namespace zv::doc
