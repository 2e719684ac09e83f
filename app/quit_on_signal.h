#pragma once

#include <QObject>

class QWidget;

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

    // On a request: every modal box or dialog that is up is ended (innermost first), since its
    // own event loop would keep the program running, and then the window is closed the ordinary
    // way. A modal window that opens after the request (a box the close asks, a window a start-up
    // step still had to offer) is ended as soon as it shows.
    void closeOnRequest(QWidget &window);
    // A request came; a request before the main event loop starts means it must not start.
    bool requested() const { return m_requested; }

signals:
    void quitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_fd = -1;
    bool m_requested = false;
};

} // namespace zv::app
