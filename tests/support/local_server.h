#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace zv::test {

// One of the python test servers of tests/servers, run on 127.0.0.1 for one test: it binds a
// free port and reports it, so test programs running side by side never collide. The server
// ends when this object goes (its stdin closes, then it is terminated), and by itself after a
// few minutes at the latest.
class LocalServer {
public:
    // script: a file name in tests/servers. Throws std::runtime_error when the server does not
    // report its port within 15 seconds.
    LocalServer(const QString &script, const QStringList &arguments);
    ~LocalServer();
    LocalServer(const LocalServer &) = delete;
    LocalServer &operator=(const LocalServer &) = delete;

    int port() const { return m_port; }
    // Whatever the server wrote to stderr so far (for failure messages).
    QString errors();

private:
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

// Debian's python3, which has the packages the servers need (pyftpdlib, aiosmtpd).
QString python3();

// A self-signed certificate for 127.0.0.1 and its key, made with openssl in folder; returns false
// when openssl is missing or fails.
bool makeTestCertificate(const QString &folder, QString &certPath, QString &keyPath);

} // namespace zv::test
