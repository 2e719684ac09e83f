#pragma once

#include <QString>

struct xcb_connection_t;

namespace zv::test {

// What the X server shows and rings, seen from a connection of its own (as a user's desktop
// would see it), so a test also covers what a program process of its own puts on the display.
// Input goes through X11Input (x11_input.h).
class X11Probe {
public:
    X11Probe(); // connects to $DISPLAY
    ~X11Probe();
    X11Probe(const X11Probe &) = delete;
    X11Probe &operator=(const X11Probe &) = delete;

    bool connected() const;
    // Whether a mapped top-level window carries this title.
    bool windowShown(const QString &title);

    // The keyboard bell, through the keyboard extension's bell notices: from watchBell() on,
    // bells() counts the rings the server has reported so far.
    bool watchBell();
    int bells();

private:
    xcb_connection_t *m_c = nullptr;
    int m_xkbEvent = -1;
    int m_bells = 0;
};

} // namespace zv::test
