#pragma once

// What a reader of outside files must refuse rather than read: things in a file's place that are
// no regular file. A reader that reads them anyway hangs on the FIFO (until FifoRelease frees
// it, so that its test fails instead of hanging) or reads the endless device for ever, which is
// why that one comes last: a test asserts each row before it reaches the next.

#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zv::test {

struct SpecialFile {
    const char *what;
    QString path;
};

// Made in folder (which ends with '/') under names ending in suffix.
inline std::vector<SpecialFile> makeSpecialFiles(const QString &folder, const QString &suffix)
{
    const QString dir = folder + QStringLiteral("dir") + suffix;
    const QString nullLink = folder + QStringLiteral("null") + suffix;
    const QString fifo = folder + QStringLiteral("fifo") + suffix;
    const QString zeroLink = folder + QStringLiteral("zero") + suffix;
    const bool made = ::mkdir(QFile::encodeName(dir).constData(), 0700) == 0 &&
                      QFile::link(QStringLiteral("/dev/null"), nullLink) &&
                      ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 &&
                      QFile::link(QStringLiteral("/dev/zero"), zeroLink);
    if (!made)
        return {};
    return {{"a folder", dir}, {"a link to /dev/null", nullLink}, {"a FIFO", fifo}, {"a link to /dev/zero", zeroLink}};
}

// While it lives, a reader blocked in opening the FIFO is freed after some seconds: the writer
// end is opened and closed, so the reader sees an empty file.
class FifoRelease {
public:
    explicit FifoRelease(QString path)
        : m_path(std::move(path)), m_thread([this] {
              std::unique_lock lock(m_mutex);
              if (m_wake.wait_for(lock, std::chrono::seconds(5), [this] { return m_done; }))
                  return;
              // Without a reader waiting this fails at once (ENXIO) instead of blocking.
              const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0)
                  ::close(fd);
          })
    {
    }
    ~FifoRelease()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    FifoRelease(const FifoRelease &) = delete;
    FifoRelease &operator=(const FifoRelease &) = delete;

private:
    QString m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace zv::test
