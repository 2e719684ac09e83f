// No database connection ever leaves the machine: a file the engine cannot open must not make the
// client fall back to a server. The child process below attaches, creates and checks files that
// are not there, with the client's server port pointed at a listener of the test's own.
#include "platform/db/database.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zv::db::test {
namespace {

const char *kindName(Exception::Kind kind)
{
    switch (kind) {
    case Exception::Kind::NotFound: return "NotFound";
    case Exception::Kind::Locked: return "Locked";
    case Exception::Kind::IO: return "IO";
    case Exception::Kind::Database: return "Database";
    default: return "Other";
    }
}

// A TCP listener on a free loopback port that takes every connection and closes it at once (so a
// client that fell back to the network fails fast instead of waiting for an answer), counting them.
class Listener {
public:
    Listener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), len) != 0 || ::listen(m_fd, 16) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &len) != 0)
            return;
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] {
            while (!m_stop) {
                pollfd p{m_fd, POLLIN, 0};
                if (::poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
                    const int c = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
                    if (c >= 0) {
                        ++m_connections;
                        ::close(c);
                    }
                }
            }
        });
    }
    ~Listener()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    int port() const { return m_port; }
    int connections() const { return m_connections; }

private:
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

} // namespace

// The child's side: every kind of attachment to a file that is not there.
TEST(DbNetworkProbe, AttachMissingFilesFromEnvironment)
{
    const QString folder = qEnvironmentVariable("ZV_PROBE_MISSING_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "run by NoConnectionEverReachesTheNetwork in a child process";
    ConnectParams p;
    p.path = folder + QStringLiteral("MASTER20.FDB");
    p.user = QStringLiteral("sysdba");
    p.password = QStringLiteral("pinecrawl");
    ConnectParams nowhere = p;
    nowhere.path = folder + QStringLiteral("no-such-folder/new.fdb");
    const std::vector<std::pair<const char *, std::function<void()>>> attempts = {
        {"connect", [&] { Database db; db.connect(p); }},
        {"create", [&] { Database::create(nowhere); }},
        {"validate-here", [&] { Database::validateHere(p); }},
        {"validate-checker", [&] { Database::validate(p); }},
        {"forced-writes", [&] { Database::forcedWrites(p); }},
        {"set-forced-writes", [&] { Database::setForcedWrites(p, true); }},
    };
    for (const auto &[name, attempt] : attempts) {
        try {
            attempt();
            std::printf("PROBE %s succeeded\n", name);
        } catch (const Exception &e) {
            std::printf("PROBE %s failed %s\n", name, kindName(e.kind()));
        }
    }
    std::printf("PROBE done\n");
    std::fflush(stdout);
}

// The client reads its configuration from the folder FIREBIRD names: there the loopback provider
// is sent to the test's listener, so a connection that falls back to the network is seen.
TEST(DbOpen, NoConnectionEverReachesTheNetwork)
{
    Listener listener;
    ASSERT_GT(listener.port(), 0);
    const QString root = zv::test::newTempFolder(QStringLiteral("fbroot"));
    QFile conf(root + QStringLiteral("firebird.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(QStringLiteral("RemoteServiceName = zv_no_such_service\nRemoteServicePort = %1\n")
                   .arg(listener.port())
                   .toLatin1());
    conf.close();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), root);
    env.insert(QStringLiteral("ZV_PROBE_MISSING_FOLDER"), zv::test::newTempFolder(QStringLiteral("missing")));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DbNetworkProbe.AttachMissingFilesFromEnvironment")});
    ASSERT_TRUE(child.waitForStarted(30000));
    const bool finished = child.waitForFinished(120000);
    if (!finished) {
        child.kill();
        child.waitForFinished(10000);
    }
    const QString out = QString::fromLocal8Bit(child.readAll());
    ASSERT_TRUE(finished) << qPrintable(out);
    ASSERT_TRUE(out.contains(QStringLiteral("PROBE done"))) << qPrintable(out);
    for (const char *name : {"connect", "validate-here", "validate-checker", "forced-writes", "set-forced-writes"})
        EXPECT_TRUE(out.contains(QStringLiteral("PROBE %1 failed NotFound").arg(QLatin1String(name)))) << qPrintable(out);
    EXPECT_TRUE(out.contains(QStringLiteral("PROBE create failed"))) << qPrintable(out);
    EXPECT_EQ(listener.connections(), 0) << "connections went to 127.0.0.1:" << listener.port() << "\n"
                                         << qPrintable(out);
}

} // namespace zv::db::test
