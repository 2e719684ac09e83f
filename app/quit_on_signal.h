#pragma once

#include <QObject>

namespace zv::app {

// SIGTERM, SIGINT and SIGHUP close the main window the ordinary way (the album is committed),
// instead of ending the process with its edits uncommitted.
class QuitOnSignal : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignal(QObject *parent = nullptr);

signals:
    void quitRequested();
};

} // namespace zv::app
