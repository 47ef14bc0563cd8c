#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>

#include "console/key.h"
#include "console/stream_console.h"
#include "console/system.h"
#include "platform/windows/windows_folder.h"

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

class WindowsConsole final : public BufferedStreamConsole<> {
public:
    WindowsConsole() {
        _setmode(_fileno(stdin), _O_BINARY);  // input bytes exactly as they come
        _setmode(_fileno(stdout), _O_TEXT);   // each "\n" goes out as CR LF
    }

    std::optional<unsigned char> ask_key(std::string_view question) override;
    std::int64_t now() override { return static_cast<std::int64_t>(std::time(nullptr)); }
    bool errors_at_terminal() const override { return errors_console_; }
    OpenedFolder open_folder(std::string_view path) override { return open_windows_folder(path); }
    PictureRoom picture_room() const override;
    LineInput line_input() const override { return LineInput::windows_console; }
    // The console's input code page; without a console, the one consoles begin with, as for
    // the picture.
    Charset charset() const override {
        const UINT console = GetConsoleCP();
        return charset_of_code_page(console != 0 ? console : GetOEMCP());
    }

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
    void drain_errors(std::string_view bytes) override {
        std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    }

private:
    // The console's screen takes the bytes written to it straight, in its output code page; the
    // C library's text mode, which would translate them, is for a pipe or a file.
    void drain_to_screen(std::string_view bytes);

    HANDLE in_ = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE out_ = GetStdHandle(STD_OUTPUT_HANDLE);
    const bool screen_ = is_console(out_);
    // A real console, not a redirection.
    const bool console_ = is_console(in_);
    const bool errors_console_ = is_console(GetStdHandle(STD_ERROR_HANDLE));
};

void WindowsConsole::drain(std::string_view bytes) {
    if (screen_) return drain_to_screen(bytes);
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

PictureRoom WindowsConsole::picture_room() const {
    // The console gives bytes the glyphs of its output code page: braille in UTF-8, or the
    // half blocks of the two code pages of Western Europe that have them. A process without a
    // console, its output in a pipe or a file, writes for a console as it would start, at the
    // system's OEM code page.
    PictureRoom room;
    const UINT code_page = GetConsoleOutputCP();
    switch (code_page != 0 ? code_page : GetOEMCP()) {
        case CP_UTF8:
            room.script = Script::braille;
            break;
        case 437:
        case 850:
            room.script = Script::half_blocks;
            break;
        default:
            room.script = Script::none;
    }
    // The size of the console's window, where the picture is seen; the call fails when standard
    // output is not the console.
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(out_, &info)) {
        room.screen = Cells{info.srWindow.Right - info.srWindow.Left + 1,
                            info.srWindow.Bottom - info.srWindow.Top + 1};
    }
    return room;
}

void WindowsConsole::drain_to_screen(std::string_view bytes) {
    // Each "\n" goes out as CR LF, as the C library's text mode would write it, in pieces of a
    // few lines each.
    std::array<char, 4096> piece;
    while (!bytes.empty()) {
        std::size_t len = 0;
        for (; !bytes.empty() && len + 2 <= piece.size(); bytes.remove_prefix(1)) {
            if (bytes.front() == '\n') piece[len++] = '\r';
            piece[len++] = bytes.front();
        }
        for (std::size_t done = 0; done < len;) {
            DWORD n = 0;
            if (!WriteFile(out_, piece.data() + done, static_cast<DWORD>(len - done), &n,
                           nullptr) ||
                n == 0) {
                throw OutputError{false};
            }
            done += n;
        }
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
