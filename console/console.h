#pragma once
// What the program needs of the platform: text out, a line in, one key in, the clock, a word on
// standard error, folders to write files into, and what a picture of text may be. A platform
// must give the first five; for the rest it may keep the defaults, which suit a platform that
// lacks them: no folders, no pictures, no terminal behind standard error.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "console/charset.h"
#include "console/folder.h"

namespace sigillo {

// The characters a console shows a picture in.
enum class Script {
    braille,      // Unicode braille, in UTF-8
    half_blocks,  // the half blocks of code pages 437 and 850
    none,         // neither
};

// A size in character cells.
struct Cells {
    int columns = 0;
    int rows = 0;
};

// What a picture may be on a console.
struct PictureRoom {
    Script script = Script::none;
    // The screen's size at a terminal, as it is now; nothing in a pipe or a file, or where the
    // terminal does not tell.
    std::optional<Cells> screen;
};

// Who reads the phrase's line, and so which keys edit it: the program's line editor at a
// terminal, or the console's own line input.
enum class LineInput { editor, windows_console, dos_console };

class Console {
public:
    virtual ~Console() = default;

    // Queues text for standard output. All of it is out before the next read that would wait.
    virtual void write(std::string_view text) = 0;

    // Writes the prompt, then reads one line and returns how many bytes of it went into `line`:
    // those before the line end, at most line.size(), and none from a NUL on. The rest of the
    // line is read and dropped. At end of input with nothing read, returns 0.
    virtual std::size_t read_line(std::string_view prompt, std::span<char> line) = 0;

    // Writes the question, then reads one key and echoes it. Returns the key's first byte, or
    // nothing at end of input (with nothing echoed).
    virtual std::optional<unsigned char> ask_key(std::string_view question) = 0;

    // The calendar time in whole seconds.
    virtual std::int64_t now() = 0;

    // Writes a message, whole lines, on standard error at once.
    virtual void complain(std::string_view message) = 0;

    // Whether standard error is a terminal, where a person reads it beside the dialogue. By
    // default it is not.
    virtual bool errors_at_terminal() const { return false; }

    // The folder at `path`, to write files into, or why it cannot be. By default every folder is
    // refused, as by a platform that writes no files.
    virtual OpenedFolder open_folder(std::string_view /*path*/) { return Fault::folder_unwritable; }

    // What a picture written now may be. By default none can be shown.
    virtual PictureRoom picture_room() const { return {}; }

    // Who reads the phrase's line at this platform's console. By default the program's own line
    // editor.
    virtual LineInput line_input() const { return LineInput::editor; }

    // How the bytes it reads spell the letters beyond ASCII. By default UTF-8, the program's own.
    virtual Charset charset() const { return Charset::utf8; }
};

}  // namespace sigillo
