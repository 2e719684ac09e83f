#include "app/modal_focus_return.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace zv::app {

ModalFocusReturn::ModalFocusReturn(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

ModalFocusReturn::~ModalFocusReturn()
{
    qApp->removeEventFilter(this);
}

bool ModalFocusReturn::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Destroy)
        return false;
    if (type == QEvent::Destroy) {
        m_openers.remove(watched);
        return false;
    }
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || !w->isWindow() || !w->isModal())
        return false;
    if (type == QEvent::Show) {
        // The dialog's own activation comes later, so the active window is still its opener.
        QWidget *opener = QApplication::activeWindow();
        if (opener && opener != w)
            m_openers.insert(w, opener);
        return false;
    }
    const QPointer<QWidget> opener = m_openers.take(w);
    if (!opener)
        return false;
    // Once the closing has run its course: a dialog that opened meanwhile is left alone.
    QTimer::singleShot(0, opener, [opener] {
        if (!opener || !opener->isVisible())
            return;
        if (const QWidget *active = QApplication::activeWindow(); active && active->isVisible())
            return;
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != opener)
            return;
        opener->activateWindow();
    });
    return false;
}

} // namespace zv::app
