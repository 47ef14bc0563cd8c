#pragma once
// What the Linux layer's guards share of signals: the signals that end the program, blocking
// them while a guard's state changes, and a guard's handler installed over the actions found,
// which it keeps so that they can be put back.

#include <signal.h>

#include <array>
#include <cstddef>
#include <span>

namespace sigillo {

// The signals whose default action ends the program, on which a guard first undoes what it did.
// SIGPIPE too: a reader of standard output that goes away must not leave anything undone.
inline constexpr std::array ending_signals = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE};

// The set of `signals`.
sigset_t set_of(std::span<const int> signals);

// Blocks `signals` for the life of the object.
class Blocked {
public:
    explicit Blocked(std::span<const int> signals);
    ~Blocked();
    Blocked(const Blocked&) = delete;
    Blocked& operator=(const Blocked&) = delete;

private:
    sigset_t old_;
};

// One handler on each of `signals`, which blocks all of them while it runs. A signal found
// ignored stays ignored. Install and restore with the signals blocked, so that a handler never
// sees the kept actions half-written.
class Handlers {
public:
    // `signals` outlives the object.
    constexpr Handlers(std::span<const int> signals, void (*handler)(int))
        : signals_(signals.first(signals.size() < most ? signals.size() : most)),
          handler_(handler) {}

    // Installs the handler over the actions there now, and keeps those.
    void install();
    // Puts every kept action back.
    void restore();
    // For the handler itself, async-signal-safe: puts back the action kept for `sig`, or
    // installs the handler on it again, keeping what was kept.
    void put_back(int sig);
    void reinstall(int sig);

private:
    struct sigaction action() const;

    static constexpr std::size_t most = 8;
    std::span<const int> signals_;
    void (*handler_)(int);
    std::array<struct sigaction, most> previous_{};
    std::array<bool, most> installed_{};
};

}  // namespace sigillo
