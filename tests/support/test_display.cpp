/*
 * Starts an Xvfb process for the test program and ends it again. start() forks, lets the server
 * choose a free display number and reads that number back through a pipe, then exports it as
 * DISPLAY and proves it with a trial connection. The pid kept on the way is what the destructor
 * signals and reaps, so start() has to run before anything in the program connects to a display.
 */
#include "tests/support/test_display.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zv::test {

namespace {

// A loaded machine can take many seconds to start a server; a dead one answers at once.
constexpr int kStartTimeoutMs = 120000;

std::string exitText(int status)
{
    // Status 127 is what the forked child returns when execvp fails, hence the hint about the
    // installation.
    if (WIFEXITED(status))
        return "it exited with status " + std::to_string(WEXITSTATUS(status))
               + (WEXITSTATUS(status) == 127 ? " (is Xvfb installed?)" : "");
    if (WIFSIGNALED(status))
        return "it was killed by signal " + std::to_string(WTERMSIG(status));
    return "it stopped";
}

} // namespace

bool PrivateDisplay::start(std::string &error)
{
    int fds[2];
    // Close-on-exec keeps the pipe out of other programs started from here; the child lifts it for
    // the write end alone, which the server needs.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("no pipe: ") + std::strerror(errno);
        return false;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("cannot fork: ") + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // The server must not outlive a test program that is killed (a time-out, a crash).
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took hold, no death signal will come; a changed parent
        // pid shows that case.
        if (::getppid() != parent)
            ::_exit(1);
        ::fcntl(fds[1], F_SETFD, 0);
        const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (quiet >= 0) {
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
        }
        const std::string fd = std::to_string(fds[1]);
        const char *argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24",
                              "-noreset", "-nolisten", "tcp", nullptr};
        ::execvp(argv[0], const_cast<char **>(argv));
        ::_exit(127);
    }
    ::close(fds[1]);
    // Kept before the wait, so that after a time-out the destructor still ends the server. With
    // the parent's write end closed, the read below sees end of file once the server is gone.
    m_pid = pid;

    // The server writes its display number to the pipe once it accepts connections.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    for (;;) {
        // Worked out anew each round, so an interrupted poll does not lengthen the total wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            error = "Xvfb gave no display number within " + std::to_string(kStartTimeoutMs / 1000) + " s";
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        char c;
        const ssize_t n = ::read(fds[0], &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file before the newline means the server ended. Once it is reaped, its pid may be
        // given to another process, so m_pid is reset to keep the destructor from signalling it.
        if (n <= 0) {
            int status = 0;
            if (::waitpid(pid, &status, 0) == pid)
                m_pid = -1;
            error = "Xvfb did not start: " + exitText(status);
            break;
        }
        if (c == '\n')
            break;
        number.push_back(c);
    }
    ::close(fds[0]);
    if (!error.empty())
        return false;

    // The bytes "7" and newline from the pipe give ":7".
    const std::string display = ":" + number;
    ::setenv("DISPLAY", display.c_str(), 1);
    xcb_connection_t *connection = xcb_connect(display.c_str(), nullptr);
    const int failed = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    if (failed != 0) {
        error = "the virtual display " + display + " refused the connection (xcb error " + std::to_string(failed) + ")";
        return false;
    }
    return true;
}

PrivateDisplay::~PrivateDisplay()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    // 500 rounds of 10 ms give the server about five seconds to end by itself before SIGKILL.
    for (int i = 0; i < 500; ++i) {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
}

} // namespace zv::test
