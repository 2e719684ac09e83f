#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace zv::app {

// One running program per user: the first start listens on a local socket in the user's
// private folder; a later start finds it, asks it to come to the front and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString socketPath, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when another instance answered and was asked to come to the front.
    bool notifyRunningInstance();
    // Starts listening; a stale socket left by a crashed run is replaced.
    bool listen();

signals:
    void activationRequested();

private:
    QString m_socketPath;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace zv::app
