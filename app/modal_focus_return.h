#pragma once

// When a modal dialog or box closes, the window system may give the keyboard focus to no window
// at all (an X server without a window manager does, and so do some managers): the window that
// was active when the dialog opened is then activated again, so its focused control takes the
// keys and whatever follows the focus (the main window's object actions) sees it back.

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

namespace zv::app {

class ModalFocusReturn : public QObject {
public:
    // Watches every window of the application while it lives.
    explicit ModalFocusReturn(QObject *parent = nullptr);
    ~ModalFocusReturn() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Each modal window shown, with the window that was active under it.
    QHash<QObject *, QPointer<QWidget>> m_openers;
};

} // namespace zv::app
