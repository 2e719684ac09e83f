#pragma once

#include <string>
#include <sys/types.h>

namespace zv::test {

// A virtual X display owned by one GUI test program. A shared display resets whenever its last
// client leaves and refuses every connection that arrives during the reset, so each program
// starts its own server (never resetting) and ends it at exit.
class PrivateDisplay {
public:
    PrivateDisplay() = default;
    PrivateDisplay(const PrivateDisplay &) = delete;
    PrivateDisplay &operator=(const PrivateDisplay &) = delete;
    ~PrivateDisplay();

    // Starts the server and points DISPLAY at it; false with a reason when it cannot.
    bool start(std::string &error);

private:
    pid_t m_pid = -1;
};

} // namespace zv::test
