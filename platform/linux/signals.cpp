#include "platform/linux/signals.h"

namespace sigillo {

sigset_t set_of(std::span<const int> signals) {
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : signals) sigaddset(&set, sig);
    return set;
}

Blocked::Blocked(std::span<const int> signals) {
    const sigset_t set = set_of(signals);
    sigprocmask(SIG_BLOCK, &set, &old_);
}

Blocked::~Blocked() {
    sigprocmask(SIG_SETMASK, &old_, nullptr);
}

void Handlers::install() {
    const struct sigaction ours = action();
    for (std::size_t i = 0; i < signals_.size(); ++i) {
        struct sigaction current;
        sigaction(signals_[i], nullptr, &current);
        installed_[i] = current.sa_handler != SIG_IGN;
        if (installed_[i]) sigaction(signals_[i], &ours, &previous_[i]);
    }
}

void Handlers::restore() {
    for (const int sig : signals_) put_back(sig);
}

// Only async-signal-safe calls below: sigaction, sigemptyset, sigaddset.

struct sigaction Handlers::action() const {
    struct sigaction ours = {};
    ours.sa_handler = handler_;
    ours.sa_mask = set_of(signals_);
    // No SA_RESTART: a read that a signal breaks returns, so that its caller can look at what
    // the signal changed.
    ours.sa_flags = 0;
    return ours;
}

void Handlers::put_back(int sig) {
    for (std::size_t i = 0; i < signals_.size(); ++i) {
        if (signals_[i] == sig && installed_[i]) sigaction(sig, &previous_[i], nullptr);
    }
}

void Handlers::reinstall(int sig) {
    const struct sigaction ours = action();
    sigaction(sig, &ours, nullptr);
}

}  // namespace sigillo
