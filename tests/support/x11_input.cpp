/*
 * Sends pointer, button and key input to the X server through XTest, on a connection separate from
 * Qt's. Public actions end in a round trip to the server, and pressed buttons are remembered until
 * released. Without a display or the extension m_display is null and the actions do nothing.
 */
#include "tests/support/x11_input.h"

#include <QWidget>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>

namespace zv::test {

X11Input::X11Input()
{
    m_display = XOpenDisplay(nullptr);
    if (!m_display)
        return;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
}

// release() erases from m_heldButtons, so the loop walks a copy of it.
X11Input::~X11Input()
{
    if (!m_display)
        return;
    // Nothing stays held for the next test of the program.
    for (int b : std::vector<int>(m_heldButtons))
        release(b);
    XCloseDisplay(m_display);
}

void X11Input::flush()
{
    // Returns once the server has handled the requests; the widget gets its events only when Qt's
    // event loop runs.
    XSync(m_display, False);
}

void X11Input::moveToGlobal(QPoint global)
{
    if (!m_display)
        return;
    // Screen -1 stands for the screen the pointer is on.
    XTestFakeMotionEvent(m_display, -1, global.x(), global.y(), CurrentTime);
    flush();
}

void X11Input::moveTo(const QWidget *widget, QPoint local)
{
    moveToGlobal(widget->mapToGlobal(local));
}

void X11Input::press(int button)
{
    if (!m_display)
        return;
    XTestFakeButtonEvent(m_display, unsigned(button), True, CurrentTime);
    flush();
    m_heldButtons.push_back(button);
}

void X11Input::release(int button)
{
    if (!m_display)
        return;
    XTestFakeButtonEvent(m_display, unsigned(button), False, CurrentTime);
    flush();
    m_heldButtons.erase(std::remove(m_heldButtons.begin(), m_heldButtons.end(), button), m_heldButtons.end());
}

void X11Input::click(const QWidget *widget, QPoint local, int button)
{
    moveTo(widget, local);
    press(button);
    release(button);
}

void X11Input::doubleClick(const QWidget *widget, QPoint local)
{
    // The pointer is not moved again before the second press, so both clicks fall on the same
    // spot.
    click(widget, local);
    press(1);
    release(1);
}

void X11Input::keyCode(unsigned keycode, bool down)
{
    // Only queues the request: callers check m_display first and flush after their last key.
    XTestFakeKeyEvent(m_display, keycode, down ? True : False, CurrentTime);
}

void X11Input::key(const char *name, const std::vector<const char *> &modifiers)
{
    if (!m_display)
        return;
    std::vector<unsigned> held;
    for (const char *m : modifiers) {
        const unsigned code = XKeysymToKeycode(m_display, XStringToKeysym(m));
        keyCode(code, true);
        held.push_back(code);
    }
    const unsigned code = XKeysymToKeycode(m_display, XStringToKeysym(name));
    keyCode(code, true);
    keyCode(code, false);
    // Modifiers go up in reverse order: Control_L and Shift_L with "a" sends Control_L down,
    // Shift_L down, a down, a up, Shift_L up, Control_L up.
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        keyCode(*it, false);
    flush();
}

void X11Input::type(const QString &text)
{
    if (!m_display)
        return;
    const unsigned shift = XKeysymToKeycode(m_display, XStringToKeysym("Shift_L"));
    for (const QChar c : text) {
        // Printable Latin-1 characters are their own key symbols.
        const KeySym sym = KeySym(c.unicode());
        const unsigned code = XKeysymToKeycode(m_display, sym);
        // The key map has no key for this character, so it is left out.
        if (code == 0)
            continue;
        // Level 0 is what the key gives without Shift. For "A" the key is found but its level 0 is
        // "a", so Shift is held; for "a" they match and it is not.
        const bool shifted = XkbKeycodeToKeysym(m_display, KeyCode(code), 0, 0) != sym;
        if (shifted)
            keyCode(shift, true);
        keyCode(code, true);
        keyCode(code, false);
        if (shifted)
            keyCode(shift, false);
    }
    flush();
}

} // namespace zv::test
