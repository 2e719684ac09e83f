#pragma once

#include <QApplication>

#include <functional>

namespace zv::app {

// The application object: every exception that escapes an event handler or a timer is logged
// here with the names of the receiver and its parents, and the program goes on.
class ZvApplication : public QApplication {
public:
    ZvApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;

    // The program's name. No display name: the window system would append it to every window
    // caption, and the main window's caption names the product already.
    static void setIdentity();

    // Runs one delivery to receiver; whatever it throws is logged under "U1.AEE.901" without a
    // box and the delivery counts as not handled.
    static bool deliver(QObject *receiver, const std::function<bool()> &send);

    // The logged text: every named object from the outermost parent down to the receiver, each
    // followed by " >> ", then a line feed and the message.
    static QString exceptionPath(const QObject *receiver, const QString &message);
};

} // namespace zv::app
