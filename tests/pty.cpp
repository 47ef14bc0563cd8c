/*
 * Forks a program onto a pseudo-terminal, types at it, reads what it shows and collects its end.
 * wait_for and wait_exit read through pump, which keeps all bytes in raw_ and a copy without the
 * bracketed paste requests in output_; consumed_ marks where in output_ the next search starts.
 * ended_ is set once the child is reaped, so that the destructor does not kill or wait for it
 * again.
 */
#include "tests/pty.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace sigillo::testing {

Pty::Pty(const std::vector<std::string>& argv, const char* term) {
    winsize size = {};
    size.ws_row = 40;
    size.ws_col = 120;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty");
    if (pid_ == 0) {
        // A blocked mask and ignored signals survive execv, so both are reset first; else the
        // program could miss a SIGINT typed at its terminal.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP})
            signal(sig, SIG_DFL);
        const rlimit no_core = {0, 0};  // SIGQUIT would leave a core file behind
        setrlimit(RLIMIT_CORE, &no_core);
        if (term) {
            setenv("TERM", term, 1);
        } else {
            unsetenv("TERM");
        }
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers that the
        // fork copied from the test process.
        _exit(127);
    }
}

Pty::~Pty() {
    if (!ended_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(master_);
}

void Pty::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("write to pty");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void Pty::resize(unsigned short columns) {
    winsize size = {};
    size.ws_row = 40;
    size.ws_col = columns;
    if (ioctl(master_, TIOCSWINSZ, &size) != 0) throw std::runtime_error("resize pty");
}

int Pty::pump(int ms) {
    pollfd p = {master_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return 0;
    std::array<char, 4096> buf;
    const ssize_t n = read(master_, buf.data(), buf.size());
    if (n > 0) {
        const std::string_view got(buf.data(), static_cast<std::size_t>(n));
        raw_ += got;
        // From a little before the new bytes, in case a request was cut between two reads.
        const std::size_t from = output_.size() - std::min<std::size_t>(output_.size(), 7);
        output_ += got;
        // Each request is 8 bytes long, so at most 7 of a cut one are in output_ before the new
        // bytes; a search from there finds it whole.
        for (const std::string_view request : {"\x1b[?2004h", "\x1b[?2004l"}) {
            for (std::size_t at; (at = output_.find(request, from)) != std::string::npos;) {
                output_.erase(at, request.size());
            }
        }
        return 1;
    }
    // EIO once every process has closed the terminal.
    return n < 0 && errno == EINTR ? 0 : -1;
}

bool Pty::wait_for(std::string_view text, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const std::size_t at = output_.find(text, consumed_);
        if (at != std::string::npos) {
            consumed_ = at + text.size();
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline || pump(20) < 0) return false;
    }
}

int Pty::wait_exit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            // What the child wrote just before its end may still wait in the terminal, so it is
            // read before returning.
            while (pump(0) > 0) {
            }
            return status;
        }
        // Reading goes on while the child runs: a full terminal buffer would block its writes, and
        // it might never end.
        pump(10);
    }
    // ended_ stays false here, which leaves the child to the destructor to kill and reap.
    return -1;
}

termios Pty::settings() const {
    termios t = {};
    tcgetattr(master_, &t);
    return t;
}

bool same_settings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

}  // namespace sigillo::testing
