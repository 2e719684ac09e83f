#include "platform/core/folders.h"

#include "platform/core/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

QString withTrailingSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

QString fromStoredPath(const QString &path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

QString programDir()
{
    return withTrailingSlash(QCoreApplication::applicationDirPath());
}

QString dataDir()
{
    const QString env = qEnvironmentVariable("ZORVINTELLE_DATA_DIR");
    if (!env.isEmpty())
        return withTrailingSlash(QDir::cleanPath(env));
    return withTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
           + QStringLiteral("Qelvox/zr8/");
}

QString documentsDir()
{
    QString d = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (d.isEmpty())
        d = QDir::homePath();
    return withTrailingSlash(d);
}

namespace {

// A folder is ours and private when it is a real directory (not a link), owned by us and
// closed to group and others.
void checkPrivate(const QByteArray &path, bool requireClosed)
{
    struct stat st {};
    if (lstat(path.constData(), &st) != 0)
        throw Exception(QStringLiteral("Cannot inspect folder %1: %2")
                            .arg(QString::fromLocal8Bit(path), QString::fromLocal8Bit(strerror(errno))),
                        Exception::Kind::IO);
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode))
        throw Exception(QStringLiteral("Refusing %1: not a real folder").arg(QString::fromLocal8Bit(path)),
                        Exception::Kind::IO);
    if (st.st_uid != geteuid())
        throw Exception(QStringLiteral("Refusing %1: it belongs to another user").arg(QString::fromLocal8Bit(path)),
                        Exception::Kind::IO);
    if (requireClosed && (st.st_mode & 077) != 0)
        throw Exception(QStringLiteral("Refusing %1: other users can open it").arg(QString::fromLocal8Bit(path)),
                        Exception::Kind::IO);
}

QString makePrivate(const QString &path, bool requireClosed)
{
    const QByteArray p = QFile::encodeName(path);
    if (mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        throw Exception(QStringLiteral("Cannot create folder %1: %2")
                            .arg(path, QString::fromLocal8Bit(strerror(errno))),
                        Exception::Kind::IO);
    checkPrivate(p, requireClosed);
    return withTrailingSlash(path);
}

} // namespace

QString privateBaseDir()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        try {
            checkPrivate(QFile::encodeName(runtime), true);
            return withTrailingSlash(runtime);
        } catch (const Exception &) {
            // An unusable runtime folder falls back to one of our own below.
        }
    }
    // In the shared temporary folder a name another user can guess could be taken first and
    // stop the start: our folder is made with a random name, and found again by its prefix
    // among those that are really ours (owned by us, a real folder, closed to others).
    const QDir temp(QDir::tempPath());
    const QString prefix = QStringLiteral("zorvintelle-%1-").arg(geteuid());
    const QStringList candidates = temp.entryList({prefix + QStringLiteral("??????")},
                                                  QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                  QDir::Name);
    for (const QString &name : candidates) {
        try {
            checkPrivate(QFile::encodeName(temp.filePath(name)), true);
            return withTrailingSlash(temp.filePath(name));
        } catch (const Exception &) {
            // Someone else's, or opened up: not ours to use.
        }
    }
    QByteArray made = QFile::encodeName(temp.filePath(prefix + QStringLiteral("XXXXXX")));
    if (!mkdtemp(made.data()))
        throw Exception(QStringLiteral("Cannot create a private folder in %1: %2")
                            .arg(temp.path(), QString::fromLocal8Bit(strerror(errno))),
                        Exception::Kind::IO);
    checkPrivate(made, true);
    return withTrailingSlash(QFile::decodeName(made));
}

QString ensurePrivateFolder(const QString &parent, const QString &name)
{
    return makePrivate(withTrailingSlash(parent) + name, true);
}

namespace {
bool removeAt(int dirfd, const char *name)
{
    struct stat st {};
    if (fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return unlinkat(dirfd, name, 0) == 0;
    const int fd = openat(dirfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR *dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    bool ok = true;
    while (dirent *e = readdir(dir)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
            continue;
        ok = removeAt(fd, e->d_name) && ok;
    }
    closedir(dir);
    return unlinkat(dirfd, name, AT_REMOVEDIR) == 0 && ok;
}
} // namespace

bool removeTree(const QString &path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return removeAt(AT_FDCWD, QFile::encodeName(p).constData());
}

} // namespace zv
