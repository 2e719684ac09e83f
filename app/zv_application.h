#pragma once

#include <QApplication>

namespace zv::app {

// The application object: every exception that escapes an event handler or a timer is logged
// here with the names of the receiver and its parents, and the program goes on.
class ZvApplication : public QApplication {
public:
    ZvApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;

    // The logged text: every named object from the outermost parent down to the receiver, each
    // followed by " >> ", then a line feed and the message.
    static QString exceptionPath(const QObject *receiver, const QString &message);
};

} // namespace zv::app
