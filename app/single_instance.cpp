/*
 * Passes a short message over a local socket so that a later start can activate the first.
 * notifyRunningInstance has to be tried before listen: when listen cannot bind the path, it
 * removes the socket there and tries again, which would cut off an instance still using it.
 */
#include "app/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace zv::app {

namespace {
const QByteArray kRaise = "raise\n";
}

SingleInstance::SingleInstance(QString socketPath, QObject *parent)
    : QObject(parent), m_socketPath(std::move(socketPath))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::notifyRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(500))
        return false;
    socket.write(kRaise);
    // No event loop serves this short-lived socket, so the wait gives the bytes time to go out
    // before it is destroyed.
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen()
{
    m_server = std::make_unique<QLocalServer>();
    // Only the user may connect; the socket also lives in the user's private folder.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        QLocalServer::removeServer(m_socketPath);
        if (!m_server->listen(m_socketPath))
            return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        // One newConnection signal may stand for several waiting clients, so the queue is emptied.
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (s->readAll().startsWith(kRaise.trimmed()))
                    emit activationRequested();
            });
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    return true;
}

} // namespace zv::app
