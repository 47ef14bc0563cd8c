#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "console/key.h"
#include "console/line_editor.h"
#include "console/stream_console.h"
#include "console/system.h"
#include "platform/linux/linux_folder.h"
#include "platform/linux/terminal.h"

namespace sigillo {

namespace {

// How long the rest of an escape sequence or a UTF-8 letter may take to arrive. A terminal
// sends a key's bytes together; this only covers a slow link, and a lone Escape costs no more
// than this. A key that cannot go on is taken at once.
constexpr int key_rest_ms = 50;

// How long a terminal may take to say where its cursor is. One that does not answer costs this
// at each resize, and its answer, if late, is a key that the editor ignores.
constexpr int answer_ms = 200;

// What a terminal sends around a paste, once asked to bracket pastes.
constexpr std::string_view paste_start = "\x1b[200~", paste_end = "\x1b[201~";

std::string_view text_of(std::span<const unsigned char> key) {
    return {reinterpret_cast<const char*>(key.data()), key.size()};
}

timespec monotonic_now() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

// The milliseconds from `start` to `now`.
long ms_between(const timespec& start, const timespec& now) {
    return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

// Waits until fd is ready for `events`, or `ms` pass (-1: no limit). Whether it is ready. A
// signal ends a wait without limit, so that the caller can see to it; a wait with a limit goes
// on after one, for no more than the time that was left.
bool wait_for(int fd, short events, int ms) {
    pollfd p = {fd, events, 0};
    timespec start = monotonic_now();
    for (;;) {
        const int ready = poll(&p, 1, ms);
        if (ready >= 0 || errno != EINTR || ms < 0) return ready > 0;
        const timespec now = monotonic_now();
        const long passed = ms_between(start, now);
        if (passed >= ms) return false;
        ms -= static_cast<int>(passed);
        start = now;
    }
}

// The cell that a terminal's answer to ESC [ 6 n gives, where `text` ends with that answer:
// ESC [ row ; column R, both counted from 1. Where it begins, in `at`.
std::optional<LineEditor::Place> cursor_report(std::string_view text, std::size_t& at) {
    at = text.rfind("\x1b[");
    if (!text.ends_with('R') || at == text.npos) return std::nullopt;
    std::array<std::size_t, 2> numbers = {0, 0};
    std::size_t n = 0;
    for (const char c : text.substr(at + 2, text.size() - at - 3)) {
        if (c == ';' && ++n < numbers.size()) continue;
        if (c < '0' || c > '9' || n >= numbers.size()) return std::nullopt;
        numbers[n] = numbers[n] * 10 + static_cast<std::size_t>(c - '0');
    }
    if (n != 1 || numbers[0] == 0 || numbers[1] == 0) return std::nullopt;
    return LineEditor::Place{numbers[0] - 1, numbers[1] - 1};
}

// Whether the terminal can move the cursor, which the line editor needs. A terminal that cannot,
// as TERM says by dumb or by its absence, edits the line itself in its line mode.
bool moves_cursor() {
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

// The width of the terminal on standard output; 80 when it does not say.
std::size_t columns() {
    winsize size = {};
    return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
}

class LinuxConsole final : public BufferedStreamConsole<> {
public:
    std::size_t read_line(std::string_view prompt, std::span<char> line) override;
    std::optional<unsigned char> ask_key(std::string_view question) override;
    std::int64_t now() override { return static_cast<std::int64_t>(std::time(nullptr)); }
    bool errors_at_terminal() const override { return errors_tty_; }
    OpenedFolder open_folder(std::string_view path) override { return open_linux_folder(path); }
    PictureRoom picture_room() const override;

protected:
    std::size_t fill(std::span<char> buf) override;
    void drain(std::string_view bytes) override;
    void drain_errors(std::string_view bytes) override;

private:
    // Reads one key from the terminal and returns its bytes, valid until the next key is read;
    // none at end of input.
    std::span<const unsigned char> read_key();
    // Switches the terminal to one-key mode, from now to the end of the program, so that no key
    // is echoed by the terminal between two reads.
    void hold_terminal();
    // Reads the line in the terminal's own line mode, under the guard that then switches the
    // terminal to one-key mode, and keeps of it only what the editor would: its text, without
    // escape sequences, the terminal's replies and control bytes.
    std::size_t read_terminal_line(std::string_view prompt, std::span<char> line);
    // Reads and drops the rest of a paste, up to its end.
    void drop_paste();
    // The cursor's cell on the screen, as the terminal answers when asked; nothing when it does
    // not answer in time. What comes before the answer is kept to be read after it.
    std::optional<LineEditor::Place> cursor_place();

    const bool tty_ = isatty(STDIN_FILENO) == 1;
    // The line is edited only where the editor's drawing shows: on the same terminal's screen,
    // and one that can move the cursor.
    const bool editing_ = tty_ && isatty(STDOUT_FILENO) == 1 && moves_cursor();
    const bool errors_tty_ = isatty(STDERR_FILENO) == 1;
    std::optional<KeyMode> mode_;
    KeySplitter splitter_;
    // Bytes read from the terminal while waiting for its answer, to be read first.
    std::string early_;
    // Whether a paste began in the line read in line mode, and did not end there.
    bool paste_open_ = false;
    // What waits for input, drawn again when the program goes on after a stop: the question
    // waiting for a key, or the line being edited.
    std::string_view asking_;
    LineEditor* editor_ = nullptr;
};

void LinuxConsole::hold_terminal() {
    if (tty_ && !mode_) mode_.emplace(moves_cursor(), false);
    if (mode_) mode_->one_key();
}

std::optional<LineEditor::Place> LinuxConsole::cursor_place() {
    send("\x1b[6n");
    std::string got;
    const timespec start = monotonic_now();
    for (;;) {
        const long passed = ms_between(start, monotonic_now());
        char byte = 0;
        if (passed >= answer_ms ||
            !wait_for(STDIN_FILENO, POLLIN, static_cast<int>(answer_ms - passed)) ||
            ::read(STDIN_FILENO, &byte, 1) != 1) {
            early_ += got;
            return std::nullopt;
        }
        got += byte;
        std::size_t at = 0;
        if (const auto place = cursor_report(got, at)) {
            early_.append(got, 0, at);
            return place;
        }
    }
}

std::size_t LinuxConsole::fill(std::span<char> buf) {
    for (;;) {
        if (KeyMode::take_resumed()) send(editor_ ? editor_->redraw(columns()) : asking_);
        if (KeyMode::take_resized() && editor_) {
            const std::size_t now = columns();
            // Asked only where the drawing begins above the cursor's row.
            const auto cursor = editor_->rows_above(now) > 0 ? cursor_place() : std::nullopt;
            send(editor_->resize(now, cursor));
        }
        if (!early_.empty()) {
            const std::size_t n = early_.copy(buf.data(), buf.size());
            early_.erase(0, n);
            return n;
        }
        const ssize_t n = ::read(STDIN_FILENO, buf.data(), buf.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            wait_for(STDIN_FILENO, POLLIN, -1);
        } else if (errno == EBADF) {
            return 0;  // a closed standard input reads as an empty one
        } else if (errno != EINTR) {
            // EISDIR from a folder, EIO from a terminal that went away.
            throw InputError{};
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

std::span<const unsigned char> LinuxConsole::read_key() {
    // One byte at a time, so that no byte past this key is taken from the terminal: it stays
    // there for the next question, or for the shell.
    const auto first = peek(1);
    if (!first) return {};
    take();
    splitter_.begin(*first);
    while (splitter_.open() &&
           (has_buffered() || !early_.empty() || wait_for(STDIN_FILENO, POLLIN, key_rest_ms))) {
        const auto next = peek(1);
        if (!next || !splitter_.take(*next)) break;
        take();
    }
    return splitter_.key();
}

std::size_t LinuxConsole::read_terminal_line(std::string_view prompt, std::span<char> line) {
    // As long as a terminal's line may be.
    std::array<char, 4096> typed;
    // In the terminal's line mode, but with what is pasted bracketed, so that the rest of a paste
    // after its first line is known for one.
    mode_.emplace(moves_cursor(), true);
    const std::size_t size = StreamConsole::read_line(prompt, typed);
    hold_terminal();
    std::size_t kept = 0;
    const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(typed.data()),
                                               size);
    split_keys(bytes, [&](std::span<const unsigned char> key) {
        const std::string_view text = text_of(key);
        if (text == paste_start || text == paste_end) paste_open_ = text == paste_start;
        const std::string_view shown = key_echo(key);
        if (shown == "\n") return;
        // Cut at the phrase's size, as a pipe cuts it.
        kept += shown.substr(0, line.size() - kept).copy(line.data() + kept, line.size() - kept);
    });
    return kept;
}

std::size_t LinuxConsole::read_line(std::string_view prompt, std::span<char> line) {
    if (!tty_) return StreamConsole::read_line(prompt, line);
    if (!editing_) return read_terminal_line(prompt, line);
    // The prompt goes out once the terminal is switched, so that nothing typed after it shows
    // is echoed by the terminal in line mode.
    LineEditor editor(prompt, line.size());
    hold_terminal();
    write(editor.start(columns()));
    flush();
    editor_ = &editor;
    // Rung once the keys at hand are used up, so that a long paste rings once.
    bool bell = false;
    for (auto key = read_key(); !key.empty(); key = read_key()) {
        const auto [step, screen] = editor.apply(key, columns());
        write(screen);
        bell = bell || step == LineEditor::Step::refused;
        if (step == LineEditor::Step::ended) end_input();
        if (step == LineEditor::Step::done || step == LineEditor::Step::ended) break;
        if (bell && !has_buffered() && early_.empty() && !wait_for(STDIN_FILENO, POLLIN, 0)) {
            write("\a");
            bell = false;
        }
    }
    if (bell) write("\a");
    editor_ = nullptr;
    return editor.line().copy(line.data(), line.size());
}

void LinuxConsole::drop_paste() {
    for (auto key = read_key(); !key.empty() && text_of(key) != paste_end; key = read_key()) {
    }
    paste_open_ = false;
}

std::optional<unsigned char> LinuxConsole::ask_key(std::string_view question) {
    if (!tty_) return StreamConsole::ask_key(question);
    // The question goes out once the terminal is switched, as the prompt does; a write that
    // fails then ends the program by SIGPIPE, or by OutputError, with the terminal put back.
    hold_terminal();
    write(question);
    asking_ = question;
    if (paste_open_) drop_paste();
    // A paste is no answer: it is read whole and dropped.
    auto key = read_key();
    while (text_of(key) == paste_start) {
        drop_paste();
        key = read_key();
    }
    asking_ = {};
    if (key.empty()) return std::nullopt;
    write(key_echo(key));
    return key[0];
}

PictureRoom LinuxConsole::picture_room() const {
    // Terminals today show UTF-8. The size is standard output's, where the picture goes, and
    // only when that is a terminal which tells it.
    PictureRoom room{Script::braille, std::nullopt};
    winsize size = {};
    if (isatty(STDOUT_FILENO) == 1 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
        size.ws_col > 0 && size.ws_row > 0) {
        room.screen = Cells{size.ws_col, size.ws_row};
    }
    return room;
}

void LinuxConsole::drain_errors(std::string_view bytes) {
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, bytes.data(), bytes.size());
}

}  // namespace

int run_on_system_console(const std::function<int(Console&)>& program,
                          std::string_view output_failed, std::string_view input_failed) {
    LinuxConsole con;
    return con.run(program, output_failed, input_failed);
}

}  // namespace sigillo
