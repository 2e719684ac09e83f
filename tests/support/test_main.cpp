// Test programs start here: a private data folder and engine lock folder per program, so
// tests never touch the user's files and never share the engine's locks with other users.
#include "tests/support/test_env.h"
#include "platform/db/database.h"

#include <gtest/gtest.h>

#ifdef ZV_TEST_GUI
#include <QApplication>
#include <xcb/xcb.h>

#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
using TestApp = QApplication;
#else
#include <QGuiApplication>
using TestApp = QGuiApplication;
#endif
#include <QDir>

#ifdef ZV_TEST_GUI
// Many test programs start at once against one virtual display, which refuses most connections
// that arrive together. The programs therefore connect one at a time (a lock file per display),
// and each waits until the display answers.
class DisplayConnectLock {
public:
    DisplayConnectLock()
    {
        const QByteArray display = qgetenv("DISPLAY").replace(':', '_').replace('/', '_');
        const QByteArray path = (QDir::tempPath() + QStringLiteral("/zv-test-display") + QString::fromLatin1(display)
                                 + QStringLiteral(".lock"))
                                    .toLocal8Bit();
        m_fd = ::open(path.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
        for (int attempt = 0; attempt < 100; ++attempt) {
            xcb_connection_t *c = xcb_connect(nullptr, nullptr);
            const bool ok = xcb_connection_has_error(c) == 0;
            xcb_disconnect(c);
            if (ok)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~DisplayConnectLock() { release(); }
    void release()
    {
        if (m_fd >= 0) {
            ::flock(m_fd, LOCK_UN);
            ::close(m_fd);
        }
        m_fd = -1;
    }

private:
    int m_fd = -1;
};
#endif

int main(int argc, char **argv)
{
#ifndef ZV_TEST_GUI
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    const QString root = zv::test::tempRoot();
    QDir().mkpath(root + QStringLiteral("data"));
    QDir().mkpath(root + QStringLiteral("fblock"));
    qputenv("ZORVINTELLE_DATA_DIR", (root + QStringLiteral("data")).toLocal8Bit());
    qputenv("FIREBIRD_LOCK", (root + QStringLiteral("fblock")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", root.toLocal8Bit());
#ifdef ZV_TEST_GUI
    DisplayConnectLock connecting;
#endif
    TestApp app(argc, argv);
    // Album files are checked by the program's checker, as the program does.
    zv::db::Database::setCheckerProgram(zv::test::programDir() + QStringLiteral("zorvintelle-check"));
#ifdef ZV_TEST_GUI
    connecting.release();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
