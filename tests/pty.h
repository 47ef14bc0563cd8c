#pragma once
// A child process on a pseudo-terminal of its own, driven as a person at a terminal would.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace sigillo::testing {

class Pty {
public:
    // Starts argv[0] with argv, in a new session whose controlling terminal is the pty, 120
    // columns wide, with TERM set to `term`, or unset when it is null.
    explicit Pty(const std::vector<std::string>& argv, const char* term = "xterm");
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    // Types bytes at the terminal.
    void send(std::string_view bytes);
    // Makes the terminal `columns` wide, as a resized window does: the child is sent SIGWINCH.
    void resize(unsigned short columns);
    // Reads until `text` appears in the output after what earlier waits consumed. False when
    // it has not appeared within the limit, or the terminal closed first.
    bool wait_for(std::string_view text,
                  std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Everything the terminal showed so far: what the program wrote, but for the requests that
    // switch bracketed paste on and off, which show nothing.
    const std::string& output() const { return output_; }
    // Everything the program wrote.
    const std::string& raw() const { return raw_; }

    // Waits for the child to end, reading its output meanwhile; the wait status, or -1 when it
    // did not end within the limit (it is then killed).
    int wait_exit(std::chrono::milliseconds limit = std::chrono::seconds(10));

    pid_t pid() const { return pid_; }
    // The terminal's settings now.
    termios settings() const;

private:
    // Reads what arrives within `ms`: 1 when something came, 0 when nothing did, -1 once the
    // terminal has closed.
    int pump(int ms);

    int master_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    std::string output_;
    std::string raw_;
    std::size_t consumed_ = 0;
};

bool same_settings(const termios& a, const termios& b);

}  // namespace sigillo::testing
