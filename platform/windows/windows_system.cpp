#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>

#include "console/key.h"
#include "console/stream_console.h"
#include "console/system.h"

namespace sigillo {

namespace {

bool is_modifier(WORD vk) {
    switch (vk) {
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_CAPITAL:
        case VK_NUMLOCK:
        case VK_SCROLL:
        case VK_LWIN:
        case VK_RWIN:
            return true;
        default:
            return false;
    }
}

// The next key pressed at the console: its byte in the console's code page, or 0 for an
// extended key (a function, cursor or editing key), which sends no character. Reading input
// events changes no console mode, so Ctrl-C keeps its default handling and ends the program.
std::optional<unsigned char> console_key(HANDLE in) {
    for (;;) {
        INPUT_RECORD rec;
        DWORD got = 0;
        if (!ReadConsoleInputA(in, &rec, 1, &got) || got == 0) return std::nullopt;
        if (rec.EventType != KEY_EVENT) continue;
        const KEY_EVENT_RECORD& key = rec.Event.KeyEvent;
        if (!key.bKeyDown || is_modifier(key.wVirtualKeyCode)) continue;
        return static_cast<unsigned char>(key.uChar.AsciiChar);
    }
}

// A real console, not a redirection; GetConsoleMode fails on a pipe or a file.
bool is_console(HANDLE handle) {
    DWORD mode;
    return GetConsoleMode(handle, &mode) != 0;
}

class WindowsConsole final : public StreamConsole {
public:
    WindowsConsole() {
        _setmode(_fileno(stdin), _O_BINARY);  // input bytes exactly as they come
        _setmode(_fileno(stdout), _O_TEXT);   // each "\n" goes out as CR LF
    }

    std::optional<unsigned char> ask_key(std::string_view question) override;
    std::int64_t now() override { return static_cast<std::int64_t>(std::time(nullptr)); }
    void complain(std::string_view message) override {
        // At a console the message shows after the dialogue's text before it, on a line of its
        // own.
        if (errors_console_) {
            flush();
            if (line_open_) std::fputc('\n', stderr);
        }
        std::fwrite(message.data(), 1, message.size(), stderr);
    }
    bool errors_at_terminal() const override { return errors_console_; }
    OpenedFolder open_folder(std::string_view path) override { return open_system_folder(path); }
    // The console gives bytes the glyphs of its code page.
    bool shows_unicode() const override { return false; }

protected:
    std::size_t fill(std::span<char> buf) override {
        const int n =
            _read(0, buf.data(), static_cast<unsigned>(std::min<std::size_t>(buf.size(), INT_MAX)));
        // A closed standard input reads as an empty one: it fails with EBADF, or with EINVAL
        // where the handle is there but takes no reads, as wine gives for a closed descriptor.
        if (n < 0 && errno != EBADF && errno != EINVAL) throw InputError{};
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    void drain(std::string_view bytes) override;

private:
    HANDLE in_ = GetStdHandle(STD_INPUT_HANDLE);
    const bool console_ = is_console(in_);
    const bool errors_console_ = is_console(GetStdHandle(STD_ERROR_HANDLE));
    // Whether the last text written out left its line open, for a message to start a line.
    bool line_open_ = false;
};

void WindowsConsole::drain(std::string_view bytes) {
    if (!bytes.empty()) line_open_ = bytes.back() != '\n';
    while (!bytes.empty()) {
        const int n = _write(1, bytes.data(),
                             static_cast<unsigned>(std::min<std::size_t>(bytes.size(), INT_MAX)));
        if (n <= 0) {
            // A pipe whose reader went away: the C library calls it EINVAL, and only the system's
            // own code tells.
            const bool gone = errno == EPIPE || _doserrno == ERROR_NO_DATA ||
                              _doserrno == ERROR_BROKEN_PIPE ||
                              _doserrno == ERROR_PIPE_NOT_CONNECTED;
            throw OutputError{n < 0 && gone};
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::optional<unsigned char> WindowsConsole::ask_key(std::string_view question) {
    if (!console_ || has_buffered()) return StreamConsole::ask_key(question);
    return ask_code_page_key(question, [this] { return console_key(in_); });
}

}  // namespace

int run_on_system_console(const std::function<int(Console&)>& program,
                          std::string_view output_failed, std::string_view input_failed) {
    WindowsConsole con;
    return con.run(program, output_failed, input_failed);
}

}  // namespace sigillo
