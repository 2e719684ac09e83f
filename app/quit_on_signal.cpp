#include "app/quit_on_signal.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace zv::app {

namespace {
// Ends a modal window: a dialog is rejected, so its event loop returns; any other is closed.
// False when it is still the active modal window afterwards.
bool endModal(QWidget *modal)
{
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
    return QApplication::activeModalWidget() != modal;
}

sigset_t quitSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}
} // namespace

void QuitOnSignal::blockSignals()
{
    const sigset_t set = quitSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

QuitOnSignal::QuitOnSignal(QObject *parent) : QObject(parent)
{
    const sigset_t set = quitSignals();
    m_fd = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (m_fd < 0)
        return;
    auto *notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        signalfd_siginfo info;
        while (::read(m_fd, &info, sizeof info) == sizeof info) {
        }
        if (!m_requested) {
            m_requested = true;
            qApp->installEventFilter(this);
        }
        emit quitRequested();
    });
}

void QuitOnSignal::closeOnRequest(QWidget &window)
{
    connect(this, &QuitOnSignal::quitRequested, &window, [&window] {
        while (QWidget *modal = QApplication::activeModalWidget()) {
            if (!endModal(modal))
                break; // it would not go; the window's close still runs
        }
        window.close();
    });
}

bool QuitOnSignal::eventFilter(QObject *watched, QEvent *event)
{
    if (m_requested && event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        // Ended once its own event loop runs: ending it inside its show would be undone by exec.
        if (w->isWindow() && w->isModal())
            QMetaObject::invokeMethod(w, [w] { endModal(w); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

QuitOnSignal::~QuitOnSignal()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace zv::app
