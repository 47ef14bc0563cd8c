#pragma once
// A line typed and edited at a terminal, on one screen line. It is given whole keys (key.h) and
// the terminal's width, and says what to send the terminal to show the line; it touches no
// terminal itself.
//
// Left and Right (Ctrl-B, Ctrl-F), Home and End (Ctrl-A, Ctrl-E) move the cursor; Backspace and
// Delete remove a character; Ctrl-U, Ctrl-K and Ctrl-W remove what is before the cursor, what
// is after it, and the word before it. The cursor moves, and the line is cut, by whole UTF-8
// characters. Every other key that is not text is ignored, so no escape sequence ever enters
// the line. A line wider than the terminal scrolls sideways, keeping the cursor in view.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace sigillo {

class LineEditor {
public:
    enum class Step {
        editing,  // the key was applied, or ignored
        refused,  // the key's text would not fit: the caller rings the bell
        done,     // Enter: the line is complete
        ended,    // Ctrl-D on an empty line: the end of input
    };
    struct Result {
        Step step;
        std::string_view screen;  // what to send the terminal, valid until the next call
    };

    // `prompt` has been written just before the line, which begins where it ends. Its last
    // line is drawn again whenever the line is drawn anew. The line keeps at most `capacity`
    // bytes; text that would not fit is refused whole.
    LineEditor(std::string_view prompt, std::size_t capacity);

    // Applies one key to the line on a terminal `columns` wide. Text typed at the end of a line
    // that fits is shown as it is, exactly as a terminal in line mode would echo it.
    Result apply(std::span<const unsigned char> key, std::size_t columns);

    // The whole prompt and the line drawn anew below what the screen shows, as is needed when
    // the program goes on after it was stopped.
    std::string_view redraw(std::size_t columns);

    std::string_view line() const { return line_; }

private:
    // Appends to screen_ what draws the prompt's last line and the part of the line around
    // the cursor over the screen line.
    void refresh(std::size_t columns);

    std::string_view prompt_;
    std::size_t capacity_;
    std::string_view prompt_line_;  // the prompt's last line, which the line follows
    std::size_t prompt_width_ = 0;  // in columns
    std::string line_;
    std::size_t cursor_ = 0;  // a byte offset into line_, always at a character's start
    std::string screen_;
};

}  // namespace sigillo
