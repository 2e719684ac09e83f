/*
 * Opens a path, checks the resulting descriptor and hands it over as a QFile; the whole-file
 * reader builds on that and applies the size bound again while reading. Every refusal goes through
 * one helper that throws, so a descriptor still held at that point has to be closed first.
 */
#include "platform/core/regular_file.h"

#include "platform/core/error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

namespace {

[[noreturn]] void refuse(const QString &path, const QString &why, Exception::Kind kind = Exception::Kind::IO)
{
    throw Exception(QStringLiteral("Cannot read %1: %2").arg(path, why), kind);
}

} // namespace

std::unique_ptr<QFile> OpenRegularFile(const QString &path, qint64 maxBytes)
{
    if (path.isEmpty())
        refuse(path, QStringLiteral("no file name"), Exception::Kind::NotFound);
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking, so that opening a FIFO returns at once; the mode is checked before a read.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since building the message could change errno.
        const int e = errno;
        refuse(path, QString::fromLocal8Bit(std::strerror(e)),
               e == ENOENT || e == ENOTDIR ? Exception::Kind::NotFound : Exception::Kind::IO);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        refuse(path, QStringLiteral("it is no regular file"));
    }
    // A file of exactly maxBytes is accepted.
    if (st.st_size > maxBytes) {
        ::close(fd);
        refuse(path, QStringLiteral("it is larger than %1 bytes").arg(maxBytes));
    }
    // Non-blocking mode served only the open; later reads use the ordinary blocking mode.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    // On success the QFile owns the descriptor and closes it when destroyed; on failure it is
    // still ours to close.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        refuse(path, file->errorString());
    }
    return file;
}

QByteArray ReadRegularFile(const QString &path, qint64 maxBytes)
{
    const std::unique_ptr<QFile> file = OpenRegularFile(path, maxBytes);
    QByteArray bytes;
    // The size only reserves room: the loop ends when a read returns 0, not when this many bytes
    // have arrived.
    bytes.reserve(qsizetype(file->size()));
    char chunk[64 * 1024];
    for (;;) {
        const qint64 n = file->read(chunk, sizeof chunk);
        if (n < 0)
            refuse(path, file->errorString());
        if (n == 0)
            return bytes;
        // A file that grows while it is read is still read only up to the bound.
        if (bytes.size() + n > maxBytes)
            refuse(path, QStringLiteral("it is larger than %1 bytes").arg(maxBytes));
        bytes.append(chunk, qsizetype(n));
    }
}

} // namespace zv
