#pragma once

#include <QObject>

namespace zv::app {

// SIGTERM, SIGINT and SIGHUP close the main window the ordinary way (the album is committed),
// instead of ending the process with its edits uncommitted.
//
// The signals are blocked in every thread and read from a signal descriptor by the event loop:
// a handler would interrupt the database engine's own threads in their waits, after which its
// detach never returns.
class QuitOnSignal : public QObject {
    Q_OBJECT
public:
    // Must run first in main, before any thread starts, so every thread inherits the mask.
    static void blockSignals();

    explicit QuitOnSignal(QObject *parent = nullptr);
    ~QuitOnSignal() override;

signals:
    void quitRequested();

private:
    int m_fd = -1;
};

} // namespace zv::app
