#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>

#include "console/key.h"
#include "console/line_editor.h"
#include "console/stream_console.h"
#include "console/system.h"
#include "platform/linux/terminal.h"

namespace sigillo {

namespace {

// How long the rest of an escape sequence or a UTF-8 letter may take to arrive. A terminal
// sends a key's bytes together; this only covers a slow link, and a lone Escape costs no more
// than this. A key that cannot go on is taken at once.
constexpr int key_rest_ms = 50;

// Waits until fd is ready for `events`, or `ms` pass (-1: no limit). Whether it is ready.
bool wait_for(int fd, short events, int ms) {
    pollfd p = {fd, events, 0};
    return poll(&p, 1, ms) > 0;
}

// The width of the terminal on standard output; 80 when it does not say.
std::size_t columns() {
    winsize size = {};
    return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
}

class LinuxConsole final : public StreamConsole {
public:
    std::size_t read_line(std::string_view prompt, std::span<char> line) override;
    std::optional<unsigned char> ask_key(std::string_view question) override;
    std::int64_t now() override { return static_cast<std::int64_t>(std::time(nullptr)); }
    void complain(std::string_view message) override;
    OpenedFolder open_folder(std::string_view path) override { return open_system_folder(path); }
    // Terminals today show UTF-8.
    bool shows_unicode() const override { return true; }

protected:
    std::size_t fill(std::span<char> buf) override;
    void drain(std::string_view bytes) override;

private:
    using Key = std::array<unsigned char, key_max>;
    // Reads one key from the terminal into `key` and returns its length, 0 at end of input.
    std::size_t read_key(Key& key);

    const bool tty_ = isatty(STDIN_FILENO) == 1;
    // The line is edited only where the editor's drawing shows: on the same terminal's screen.
    const bool editing_ = tty_ && isatty(STDOUT_FILENO) == 1;
    // What waits for input, drawn again when the program goes on after a stop: the question
    // waiting for a key, or the line being edited.
    std::string_view asking_;
    LineEditor* editor_ = nullptr;
};

std::size_t LinuxConsole::fill(std::span<char> buf) {
    for (;;) {
        if (KeyMode::take_resumed()) drain(editor_ ? editor_->redraw(columns()) : asking_);
        const ssize_t n = ::read(STDIN_FILENO, buf.data(), buf.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            wait_for(STDIN_FILENO, POLLIN, -1);
        } else if (errno != EINTR) {
            // EIO from a terminal that went away, EBADF from a closed standard input.
            return 0;
        }
    }
}

void LinuxConsole::drain(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            wait_for(STDOUT_FILENO, POLLOUT, -1);
        } else {
            throw OutputError{n < 0 && errno == EPIPE};
        }
    }
}

std::size_t LinuxConsole::read_key(Key& key) {
    // One byte at a time, so that no byte past this key is taken from the terminal: it stays
    // there for the next question, or for the shell.
    std::size_t len = 0;
    if (const auto first = peek(1)) {
        take();
        key[len++] = *first;
    }
    while (len > 0 && key_open({key.data(), len}) &&
           (has_buffered() || wait_for(STDIN_FILENO, POLLIN, key_rest_ms))) {
        const auto next = peek(1);
        if (!next || !key_takes({key.data(), len}, *next)) break;
        take();
        key[len++] = *next;
    }
    return len;
}

std::size_t LinuxConsole::read_line(std::string_view prompt, std::span<char> line) {
    if (!editing_) return StreamConsole::read_line(prompt, line);
    // The prompt goes out once the terminal is switched, so that nothing typed after it shows
    // is echoed by the terminal in line mode.
    write(prompt);
    LineEditor editor(prompt, line.size());
    {
        const KeyMode mode;
        flush();
        editor_ = &editor;
        // Rung once the keys at hand are used up, so that a long paste rings once.
        bool bell = false;
        Key key;
        while (const std::size_t len = read_key(key)) {
            const auto [step, screen] = editor.apply({key.data(), len}, columns());
            write(screen);
            bell = bell || step == LineEditor::Step::refused;
            if (step == LineEditor::Step::ended) end_input();
            if (step == LineEditor::Step::done || step == LineEditor::Step::ended) break;
            if (bell && !has_buffered() && !wait_for(STDIN_FILENO, POLLIN, 0)) {
                write("\a");
                bell = false;
            }
        }
        if (bell) write("\a");
        editor_ = nullptr;
    }
    return editor.line().copy(line.data(), line.size());
}

std::optional<unsigned char> LinuxConsole::ask_key(std::string_view question) {
    if (!tty_) return StreamConsole::ask_key(question);
    // The question goes out once the terminal is switched, as the prompt does; a write that
    // fails then ends the program by SIGPIPE, or by OutputError, with the terminal put back.
    write(question);
    Key key;
    std::size_t len = 0;
    {
        const KeyMode mode;
        asking_ = question;
        len = read_key(key);
        asking_ = {};
    }
    if (len == 0) return std::nullopt;
    write(key_echo({key.data(), len}));
    return key[0];
}

void LinuxConsole::complain(std::string_view message) {
    // Nothing more can be done if standard error fails too.
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, message.data(), message.size());
}

}  // namespace

int run_on_system_console(const std::function<int(Console&)>& program,
                          std::string_view output_failed) {
    LinuxConsole con;
    return con.run(program, output_failed);
}

}  // namespace sigillo
