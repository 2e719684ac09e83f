/*
 * Keeps exceptions thrown while an event is handled from unwinding into Qt's event loop. notify
 * hands the base class's delivery to deliver as a callback, and deliver turns a throw into a log
 * entry and the result false.
 */
#include "app/zv_application.h"

#include "document/log.h"
#include "platform/core/error.h"

#include <QWidget>

namespace zv::app {

QString ZvApplication::exceptionPath(const QObject *receiver, const QString &message)
{
    QString path;
    const QObject *o = receiver;
    // The walk goes outwards, so each name is put in front: a button okButton in a window mainForm
    // gives "mainForm >> okButton >> ". A null receiver leaves the path empty, and the text starts
    // with the line feed.
    while (o) {
        if (!o->objectName().isEmpty())
            path.prepend(o->objectName() + QStringLiteral(" >> "));
        // Only controls name their parent windows; a timer or another object stands alone.
        if (!o->isWidgetType())
            break;
        o = static_cast<const QWidget *>(o)->parentWidget();
    }
    return path + u'\n' + message;
}

void ZvApplication::setIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Zorvintelle"));
}

bool ZvApplication::notify(QObject *receiver, QEvent *event)
{
    return deliver(receiver, [&] { return QApplication::notify(receiver, event); });
}

bool ZvApplication::deliver(QObject *receiver, const std::function<bool()> &send)
{
    try {
        return send();
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("U1.AEE.901"), exceptionPath(receiver, e.message()), false);
    } catch (const std::exception &e) {
        doc::LogError(QStringLiteral("U1.AEE.901"), exceptionPath(receiver, QString::fromLocal8Bit(e.what())), false);
    } catch (...) {
        doc::LogError(QStringLiteral("U1.AEE.901"), exceptionPath(receiver, QString()), false);
    }
    return false;
}

} // namespace zv::app
