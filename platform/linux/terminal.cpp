#include "platform/linux/terminal.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/linux/signals.h"

namespace sigillo {

namespace {

constexpr int fd = STDIN_FILENO;
// The ending signals, a stop, and SIGWINCH, the terminal's new size, which changes nothing of
// the terminal's.
constexpr std::array handled = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP, SIGWINCH};
static_assert(std::ranges::all_of(ending_signals, [](int sig) {
    return std::ranges::find(handled, sig) != handled.end();
}));

void on_signal(int sig);

// The settings found, and the handlers over what was there before. They are written only while
// every handled signal is blocked, so a handler never sees them half-written.
termios saved;
Handlers handlers(handled, on_signal);
volatile sig_atomic_t resumed = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t pasting = 0;  // whether bracketed paste is asked for
volatile sig_atomic_t keys = 0;     // whether one-key mode is on, not the terminal's line mode

constexpr char paste_on[] = "\x1b[?2004h", paste_off[] = "\x1b[?2004l";

termios one_key_settings(termios t) {
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

// Only async-signal-safe calls below: tcsetattr, tcgetattr, write, sigaction, sigprocmask,
// raise.

// Writes a text of the program's own to the terminal; nothing is to be done where it fails.
template <std::size_t n>
void tell(const char (&text)[n]) {
    [[maybe_unused]] const ssize_t written = write(fd, text, n - 1);
}

// The terminal as the program found it, and as the program wants it.
void put_back() {
    if (pasting != 0) tell(paste_off);
    tcsetattr(fd, TCSANOW, &saved);
}

void switch_mode() {
    const termios mode = keys != 0 ? one_key_settings(saved) : saved;
    tcsetattr(fd, TCSANOW, &mode);
    if (pasting != 0) tell(paste_on);
}

// Puts the terminal back while the program is stopped, and switches it again, on top of what
// the user changed meanwhile, when it goes on.
void on_stop() {
    const int saved_errno = errno;
    put_back();
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, nullptr);
    raise(SIGTSTP);
    sigset_t tstp, mask;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, &mask);  // the program stops here, until it is continued
    sigprocmask(SIG_SETMASK, &mask, nullptr);

    handlers.reinstall(SIGTSTP);
    tcgetattr(fd, &saved);
    switch_mode();
    resumed = 1;
    errno = saved_errno;
}

void on_signal(int sig) {
    if (sig == SIGTSTP) return on_stop();
    if (sig == SIGWINCH) {
        resized = 1;
        return;
    }
    const int saved_errno = errno;
    if (sig == SIGQUIT) tell("\n");
    put_back();
    errno = saved_errno;
    handlers.put_back(sig);
    // Blocked while the handler runs, the signal is taken by the action put back as soon as
    // the handler returns.
    raise(sig);
}

}  // namespace

KeyMode::KeyMode(bool bracketed_paste, bool line_first) {
    const Blocked blocked(handled);
    if (tcgetattr(fd, &saved) != 0) return;
    handlers.install();
    keys = line_first ? 0 : 1;
    pasting = bracketed_paste ? 1 : 0;
    const termios mode = line_first ? saved : one_key_settings(saved);
    active_ = tcsetattr(fd, TCSANOW, &mode) == 0;
    if (!active_) {
        pasting = 0;
        handlers.restore();
        return;
    }
    if (bracketed_paste) tell(paste_on);
}

void KeyMode::one_key() {
    if (!active_ || keys != 0) return;
    const Blocked blocked(handled);
    keys = 1;
    switch_mode();
}

KeyMode::~KeyMode() {
    if (!active_) return;
    const Blocked blocked(handled);
    put_back();
    pasting = 0;
    keys = 0;
    handlers.restore();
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
