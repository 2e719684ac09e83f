#pragma once

// Input as the window system delivers it: the XTest extension of the test program's own display
// moves the pointer and presses buttons and keys, so what a widget gets has gone through the X
// server and Qt's xcb plugin (focus, activation, key maps, double clicks), as a user's input does.
// Events sent through here arrive in the order they were sent; a test waits for what they cause
// (test::waitUntil), never for a time.

#include <QPoint>
#include <QString>

#include <vector>

class QWidget;
typedef struct _XDisplay Display;

namespace zv::test {

class X11Input {
public:
    // Connects to $DISPLAY; ok() tells whether it and its XTest extension are there.
    X11Input();
    ~X11Input();
    X11Input(const X11Input &) = delete;
    X11Input &operator=(const X11Input &) = delete;

    bool ok() const { return m_display != nullptr; }

    // The pointer to a point of the widget (its own coordinates).
    void moveTo(const QWidget *widget, QPoint local);
    void moveToGlobal(QPoint global);
    // Buttons 1 (left), 2 (middle), 3 (right).
    void press(int button = 1);
    void release(int button = 1);
    void click(const QWidget *widget, QPoint local, int button = 1);
    void doubleClick(const QWidget *widget, QPoint local);

    // A key by its X name ("Return", "Home", "a"), with modifiers held by their names
    // ("Control_L", "Shift_L", "Alt_L").
    void key(const char *name, const std::vector<const char *> &modifiers = {});
    // Printable ASCII text, one key press a character (Shift where the key map needs it).
    void type(const QString &text);

private:
    void keyCode(unsigned keycode, bool down);
    void flush();

    Display *m_display = nullptr;
    std::vector<int> m_heldButtons;
};

} // namespace zv::test
