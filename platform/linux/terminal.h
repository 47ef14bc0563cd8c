#pragma once
// The terminal on standard input, switched to one-key mode for the life of a KeyMode object, or
// from the moment asked, and put back exactly as it was found when the object goes, or when a
// signal ends the program.

namespace sigillo {

// In one-key mode a read returns as soon as one byte is there, and the terminal echoes nothing;
// signals from the keyboard stay on. With `bracketed_paste`, the terminal is asked to bracket
// what is pasted (ESC [ ? 2004 h), and to stop (ESC [ ? 2004 l) where the mode is put back.
// While it lasts, SIGINT, SIGQUIT, SIGTERM, SIGHUP and SIGPIPE first put the terminal back and
// then end the program by their default action; SIGQUIT first begins a new line, as the shell
// does after SIGINT, so that its word is not left after what was typed. SIGTSTP puts the
// terminal back while the program is stopped, and on resuming switches again on top of whatever
// settings the user made meanwhile, in the mode it was in. SIGWINCH, a new size of the terminal, is
// only noted. A signal the program found ignored stays ignored.
class KeyMode {
public:
    // With `line_first`, the terminal keeps its line mode until one_key, so that a line is read
    // in it under the same guard: with bracketed paste, if asked, and the same signals.
    KeyMode(bool bracketed_paste, bool line_first);
    ~KeyMode();
    void one_key();
    KeyMode(const KeyMode&) = delete;
    KeyMode& operator=(const KeyMode&) = delete;

    // Whether the program was stopped and resumed since the last call; the read that was
    // waiting then returned early with EINTR.
    static bool take_resumed();
    // Whether the terminal's size changed since the last call; the read that was waiting then
    // returned early with EINTR.
    static bool take_resized();

private:
    bool active_ = false;  // false when standard input is no terminal we could switch
};

}  // namespace sigillo
