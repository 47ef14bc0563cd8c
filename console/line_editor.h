#pragma once
// A line typed and edited at a terminal, on one row of the screen. It is given whole keys (key.h)
// and the terminal's width, and says what to send the terminal to show the line; it touches no
// terminal itself.
//
// Left and Right (Ctrl-B, Ctrl-F), Home and End (Ctrl-A, Ctrl-E) move the cursor; Backspace and
// Delete remove a character; Ctrl-U, Ctrl-K and Ctrl-W remove what is before the cursor, what
// is after it, and the word before it. The cursor moves, and the line is cut, by whole UTF-8
// characters. Every other key that is not text is ignored, so no escape sequence ever enters
// the line. A line wider than the terminal scrolls sideways, keeping the cursor in view, and the
// cursor never stands past the last column. The line follows the prompt on its row; where that
// leaves fewer than 8 columns, it stands on a row of its own under the prompt. Characters take
// the columns that char_width.h gives them.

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

    // The line, which begins empty, keeps at most `capacity` bytes; text that would not fit is
    // refused whole. `prompt` is written before it, and its last line is drawn again whenever
    // the line is drawn anew.
    LineEditor(std::string_view prompt, std::size_t capacity);

    // What to send first, on a terminal `columns` wide: the prompt, and a line end where the
    // line needs a row of its own. Every other call draws on what this drew.
    std::string_view start(std::size_t columns);

    // Applies one key to the line on a terminal `columns` wide, first drawing the line anew, as
    // resize does, if the width has changed. Text typed at the end of a line that fits is shown
    // as it is, exactly as a terminal in line mode would echo it.
    Result apply(std::span<const unsigned char> key, std::size_t columns);

    // The prompt's last line and the line drawn anew at a terminal's new width, over what was
    // drawn at the old one, with nothing of that left; nothing when the width is the same. The
    // terminal is taken to rewrap its rows to the new width, as most do, so that the rows drawn
    // at the old width now begin so many rows above the cursor.
    std::string_view resize(std::size_t columns);

    // The whole prompt and the line drawn anew below what the screen shows, as is needed when
    // the program goes on after it was stopped.
    std::string_view redraw(std::size_t columns);

    std::string_view line() const { return line_; }

private:
    // Whether, on a terminal `columns` wide, the line stands on a row of its own.
    bool own_row(std::size_t columns) const;
    // The column where the line begins on its row, as last drawn.
    std::size_t origin() const { return own_row_ ? 0 : prompt_width_; }
    // Appends to screen_ what draws the prompt's last line, where the line follows it, and the
    // part of the line around the cursor over the line's row, then sends `clear` to erase what
    // an older drawing left after it.
    void draw_row(std::size_t columns, std::string_view clear);
    // Appends to screen_ what draws the prompt's last line and the line, from the start of the
    // prompt's row, as draw_row does.
    void draw(std::size_t columns, std::string_view clear);
    // Appends to screen_ what resize sends.
    void draw_resized(std::size_t columns);

    std::string_view prompt_;
    std::size_t capacity_;
    std::string_view prompt_line_;  // the prompt's last line, which the line follows
    std::size_t prompt_width_ = 0;  // in columns
    std::string line_;
    std::size_t cursor_ = 0;  // a byte offset into line_, always at a character's start
    std::string screen_;
    // As last drawn: the terminal's width, whether the line had a row of its own, and the
    // cursor's column.
    std::size_t columns_ = 0;
    bool own_row_ = false;
    std::size_t column_ = 0;
};

}  // namespace sigillo
