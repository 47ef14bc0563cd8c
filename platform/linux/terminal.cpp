#include "platform/linux/terminal.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>

namespace sigillo {

namespace {

constexpr int fd = STDIN_FILENO;
// SIGPIPE too: a reader of standard output that goes away must not leave the terminal switched.
// SIGWINCH, the terminal's new size, changes nothing of the terminal's.
constexpr std::array handled = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP, SIGWINCH};

// The settings found, and what was installed before our handlers. They are written only while
// every handled signal is blocked, so a handler never sees them half-written.
termios saved;
std::array<struct sigaction, handled.size()> previous;
std::array<bool, handled.size()> installed;
volatile sig_atomic_t resumed = 0;
volatile sig_atomic_t resized = 0;

termios one_key(termios t) {
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

sigset_t handled_set() {
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : handled) sigaddset(&set, sig);
    return set;
}

void set_default(int sig) {
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
}

void on_ending(int sig);
void on_stop(int sig);
void on_resize(int) {
    resized = 1;
}

struct sigaction our_action(int sig) {
    struct sigaction act = {};
    act.sa_handler = sig == SIGTSTP ? on_stop : sig == SIGWINCH ? on_resize : on_ending;
    act.sa_mask = handled_set();
    // No SA_RESTART: a read returns after a stop or a resize, so that what waits for input can be
    // drawn again.
    act.sa_flags = 0;
    return act;
}

void restore_handlers() {
    for (std::size_t i = 0; i < handled.size(); ++i) {
        if (installed[i]) sigaction(handled[i], &previous[i], nullptr);
    }
}

// Only async-signal-safe calls below: tcsetattr, tcgetattr, sigaction, sigprocmask, raise.

void on_ending(int sig) {
    tcsetattr(fd, TCSANOW, &saved);
    set_default(sig);
    // Blocked while the handler runs, the signal ends the program as soon as the handler returns.
    raise(sig);
}

void on_stop(int) {
    const int saved_errno = errno;
    tcsetattr(fd, TCSANOW, &saved);
    set_default(SIGTSTP);
    raise(SIGTSTP);
    sigset_t tstp, mask;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, &mask);  // the program stops here, until it is continued
    sigprocmask(SIG_SETMASK, &mask, nullptr);

    const struct sigaction ours = our_action(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
    tcgetattr(fd, &saved);  // keeps what the user changed while the program was stopped
    const termios mode = one_key(saved);
    tcsetattr(fd, TCSANOW, &mode);
    resumed = 1;
    errno = saved_errno;
}

// Blocks every handled signal for the life of the object.
class Blocked {
public:
    Blocked() {
        const sigset_t set = handled_set();
        sigprocmask(SIG_BLOCK, &set, &old_);
    }
    ~Blocked() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
    Blocked(const Blocked&) = delete;
    Blocked& operator=(const Blocked&) = delete;

private:
    sigset_t old_;
};

}  // namespace

KeyMode::KeyMode() {
    const Blocked blocked;
    if (tcgetattr(fd, &saved) != 0) return;
    for (std::size_t i = 0; i < handled.size(); ++i) {
        struct sigaction current;
        sigaction(handled[i], nullptr, &current);
        installed[i] = current.sa_handler != SIG_IGN;
        if (!installed[i]) continue;
        const struct sigaction ours = our_action(handled[i]);
        sigaction(handled[i], &ours, &previous[i]);
    }
    const termios mode = one_key(saved);
    active_ = tcsetattr(fd, TCSANOW, &mode) == 0;
    if (!active_) restore_handlers();
}

KeyMode::~KeyMode() {
    if (!active_) return;
    const Blocked blocked;
    tcsetattr(fd, TCSANOW, &saved);
    restore_handlers();
}

bool KeyMode::take_resumed() {
    const bool was = resumed != 0;
    resumed = 0;
    return was;
}

bool KeyMode::take_resized() {
    const bool was = resized != 0;
    resized = 0;
    return was;
}

}  // namespace sigillo
