/*
 * Runs a python script as a child process while a test needs it, and makes short-lived
 * certificates with openssl. The constructor blocks until the child prints a line such as "PORT
 * 40123" on stdout and keeps the number. The destructor asks the child to end and forces it if it
 * does not, so the port is of use only while the object lives.
 */
#include "tests/support/local_server.h"
#include "tests/support/test_env.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>

namespace zv::test {

QString python3()
{
    if (QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

LocalServer::LocalServer(const QString &script, const QStringList &arguments) : m_process(std::make_unique<QProcess>())
{
    m_process->setProgram(python3());
    m_process->setArguments(QStringList{sourceDir() + QStringLiteral("tests/servers/") + script} + arguments);
    m_process->start();
    if (!m_process->waitForStarted(15000))
        throw std::runtime_error("test server did not start: " + script.toStdString());
    QDeadlineTimer deadline(15000);
    QByteArray out;
    while (!out.contains('\n') && !deadline.hasExpired()) {
        if (m_process->state() != QProcess::Running)
            break;
        // At least 1 ms, since the deadline can run out between the loop's test and this call.
        m_process->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        out += m_process->readAllStandardOutput();
    }
    const QByteArray line = out.left(out.indexOf('\n')).trimmed();
    // "PORT 40123" leaves "40123" after its first five characters; text that is no number gives 0
    // and ends in the exception below.
    if (line.startsWith("PORT "))
        m_port = line.mid(5).toInt();
    if (m_port <= 0)
        throw std::runtime_error("test server reported no port: " + script.toStdString() + " "
                                 + m_process->readAllStandardError().toStdString());
}

LocalServer::~LocalServer()
{
    // Three stages of up to 3 s each, so a stubborn server holds the test up for about nine
    // seconds.
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(3000)) {
        m_process->terminate();
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }
}

QString LocalServer::errors()
{
    // Reading empties the buffer, so a second call returns only what came after the first.
    return QString::fromUtf8(m_process->readAllStandardError());
}

bool makeTestCertificate(const QString &folder, QString &certPath, QString &keyPath)
{
    certPath = folder + QStringLiteral("/server.crt");
    keyPath = folder + QStringLiteral("/server.key");
    QProcess p;
    // Clients match an IP address against the subjectAltName; CA:TRUE lets the certificate serve
    // as its own trust root.
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
             QStringLiteral("-nodes"), QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certPath,
             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
             QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
             QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE")});
    if (!p.waitForFinished(30000))
        return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && QFileInfo::exists(certPath);
}

} // namespace zv::test
