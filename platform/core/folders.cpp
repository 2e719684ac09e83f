#include "platform/core/folders.h"

#include "platform/core/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

// --- The run's temporary folder -----------------------------------------------------------------

namespace {

constexpr char kLockName[] = ".lock";
constexpr char kNewLockName[] = ".lock.new";

[[noreturn]] void failOn(const QString &what, const QString &path)
{
    throw Exception(QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(strerror(errno))),
                    Exception::Kind::IO);
}

QString withoutTrailingSlash(const QString &path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

// Takes a folder's lock: the file is made under another name, locked and only then put in place,
// so whoever finds the lock file finds it held. The descriptor stays open for the run.
int lockFolder(const QString &folder)
{
    const QByteArray dir = QFile::encodeName(folder);
    const int dfd = open(dir.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dfd < 0)
        failOn(QStringLiteral("Cannot open folder"), folder);
    unlinkat(dfd, kNewLockName, 0);
    const int fd = openat(dfd, kNewLockName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 || flock(fd, LOCK_EX) != 0 || renameat(dfd, kNewLockName, dfd, kLockName) != 0) {
        const int saved = errno;
        if (fd >= 0)
            close(fd);
        close(dfd);
        errno = saved;
        failOn(QStringLiteral("Cannot lock folder"), folder);
    }
    close(dfd);
    return fd;
}

// Removes the run folders in parent whose lock nobody holds: their runs have ended. A folder
// without a lock file is being made (or is no run folder) and is left alone.
void removeEndedRuns(const QString &parent)
{
    const QStringList names = QDir(parent).entryList({QStringLiteral("run-??????")},
                                                     QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString folder = parent + name;
        try {
            checkPrivate(QFile::encodeName(folder), true);
        } catch (const Exception &) {
            continue;
        }
        const int fd = open(QFile::encodeName(folder + u'/' + QLatin1String(kLockName)).constData(),
                            O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            removeTree(folder);
        close(fd);
    }
}

// Every missing folder of the path, from the top down, made with mode 0700 and checked to be ours.
void makeMissingFolders(const QString &folder)
{
    QStringList missing;
    for (QString p = withoutTrailingSlash(folder); p.size() > 1;) {
        struct stat st {};
        if (lstat(QFile::encodeName(p).constData(), &st) == 0)
            break;
        if (errno != ENOENT)
            failOn(QStringLiteral("Cannot inspect folder"), p);
        missing.prepend(p);
        p = p.left(std::max<qsizetype>(1, p.lastIndexOf(u'/')));
    }
    for (const QString &p : missing)
        makePrivate(p, true);
}

struct RunFolder {
    QString parent; // both end with '/'
    QString folder;
    int lockFd = -1;
};

std::mutex g_runMutex;
RunFolder g_run; // the process's one run folder; its lock is let go when the process ends

// The run folder as it must be: there, ours, and holding the lock file this process holds.
void ensureRunFolder()
{
    const QByteArray path = QFile::encodeName(withoutTrailingSlash(g_run.folder));
    struct stat st {};
    if (lstat(path.constData(), &st) != 0) {
        if (errno != ENOENT)
            failOn(QStringLiteral("Cannot inspect folder"), g_run.folder);
        makeMissingFolders(g_run.folder);
    } else {
        checkPrivate(path, true);
    }
    struct stat lock {};
    if (fstat(g_run.lockFd, &lock) != 0 || lock.st_nlink == 0) {
        const int fd = lockFolder(g_run.folder);
        close(g_run.lockFd);
        g_run.lockFd = fd;
    }
}

} // namespace

QString runTempFolder(const QString &parentFolder)
{
    const std::lock_guard<std::mutex> guard(g_runMutex);
    const QString parent = makePrivate(withoutTrailingSlash(parentFolder), true);
    if (g_run.parent == parent && g_run.lockFd >= 0) {
        ensureRunFolder();
        return g_run.folder;
    }
    removeEndedRuns(parent);
    QByteArray made = QFile::encodeName(parent + QStringLiteral("run-XXXXXX"));
    if (!mkdtemp(made.data()))
        failOn(QStringLiteral("Cannot create a folder in"), parent);
    checkPrivate(made, true);
    const QString folder = withTrailingSlash(QFile::decodeName(made));
    const int fd = lockFolder(folder);
    if (g_run.lockFd >= 0)
        close(g_run.lockFd);
    g_run = {parent, folder, fd};
    return folder;
}

void ensureTempFolder(const QString &folder)
{
    const QString f = withTrailingSlash(folder);
    if (f.isEmpty())
        throw Exception(QStringLiteral("There is no temporary folder"), Exception::Kind::IO);
    const std::lock_guard<std::mutex> guard(g_runMutex);
    if (g_run.lockFd >= 0 && f == g_run.folder) {
        ensureRunFolder();
        return;
    }
    const QByteArray path = QFile::encodeName(withoutTrailingSlash(f));
    struct stat st {};
    if (lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return;
    makeMissingFolders(f);
    if (stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw Exception(QStringLiteral("Refusing %1: not a folder").arg(f), Exception::Kind::IO);
}

QString tempFilePath(const QString &folder, const QString &name)
{
    ensureTempFolder(folder);
    return withTrailingSlash(folder) + name;
}

} // namespace zv
