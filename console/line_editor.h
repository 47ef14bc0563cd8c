#pragma once
// A line typed and edited at a terminal, as at a readline prompt. It is given whole keys (key.h)
// and the terminal's width, and says what to send the terminal to show the line; it touches no
// terminal itself.
//
// Keys: Left and Right (Ctrl-B, Ctrl-F), Home and End (Ctrl-A, Ctrl-E), Alt-b and Alt-f
// (Ctrl-Left, Ctrl-Right) move the cursor, the last two by words; Backspace and Delete remove a
// character; Ctrl-U, Ctrl-K and Ctrl-W remove what is before the cursor, what is after it, and
// the blank-delimited word before it; Alt-d and Alt-Backspace remove the word after and before
// it; Ctrl-Y brings back the text that the last of those five removed; Ctrl-T swaps the
// characters around the cursor; Ctrl-L clears the screen and draws the prompt's last line and the
// line at its top. A word is a run of letters and digits. The cursor moves, and the line is cut,
// by whole characters as the user sees them, grapheme clusters (grapheme.h): an accented letter
// written with a combining accent, a flag, emoji joined by U+200D. Every other key that is not
// text is ignored, so no escape sequence ever enters the line.
//
// A paste that the terminal brackets (ESC [ 200 ~ ... ESC [ 201 ~) is text: its line ends and
// tabs are blanks, its other keys are dropped, and it never ends the line. Once a character does
// not fit, nothing after it in the same paste or the same run of typed text enters the line, as
// a pipe cuts the line there.
//
// The line follows the prompt on its row; where that leaves fewer than 8 columns, it stands on a
// row of its own under the prompt. A line longer than the row goes on on the next rows, as the
// terminal wraps it, and the cursor moves across them; where the line ends at the last column,
// the cursor stands at the start of the next row, over a blank. Clusters take the columns that
// grapheme.h gives them, and one too wide for the rest of a row begins the next one, as
// terminals do. One wider than a whole row, as a row of one column makes a prepended character
// and its base, is laid out as terminals do, a character at a time; a character wider than the
// row is not sent, for no terminal can show it.
//
// What the editor sends the terminal, besides text, CR, LF and the blank:
//   ESC [ n A   cursor up n rows              ESC [ n B   cursor down n rows (at Enter)
//   ESC [ n C   cursor right n columns        ESC [ J     erase to the end of the screen
//   ESC [ H     cursor to the top left, then  ESC [ 2 J   erase the whole screen (Ctrl-L)

#include <cstddef>
#include <optional>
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
    // resize does, if the width has changed. Text typed at the end of the line is shown as it
    // is, exactly as a terminal in line mode would echo it, and where it fills the row, the
    // blank after it.
    // At Enter the cursor goes to the line's end, so that the whole line stays on the screen.
    Result apply(std::span<const unsigned char> key, std::size_t columns);

    // The terminal is taken to rewrap its rows to a new width, as most do. How many rows above
    // the cursor the drawing then begins at `columns`: the rows that resize moves up.
    std::size_t rows_above(std::size_t columns) const;

    // A cell: its row and its column, counted from 0.
    struct Place {
        std::size_t row = 0;
        std::size_t column = 0;
    };

    // The prompt's last line and the line drawn anew at a terminal's new width, over what was
    // drawn at the old one, with nothing of that left; nothing when the width is the same.
    // `cursor`, where the caller asked the terminal, is the cursor's cell on the screen. Where
    // its row is less than rows_above, the terminal has pushed the drawing's first rows into its
    // history, out of the cursor's reach: the drawing goes on from the top row with what follows
    // them, as it was drawn. Where it stands at the top left, though the rewrapped line puts it
    // on another column, the terminal has pushed the cursor's own row there too, and put it at
    // the top: the whole drawing is made anew below the top row, under what the history keeps.
    std::string_view resize(std::size_t columns, std::optional<Place> cursor = {});

    // The whole prompt and the line drawn anew below what the screen shows, as is needed when
    // the program goes on after it was stopped.
    std::string_view redraw(std::size_t columns);

    std::string_view line() const { return line_; }

private:
    enum class Outcome { changed, refused, enter, end_of_input, clear };
    // What a key does to the line and the cursor: changes them or not, or refuses its text,
    // which then changes nothing; or it ends the line or the input, or asks for a clear screen.
    Outcome edit(std::span<const unsigned char> key);
    // Inserts text at the cursor, or refuses it whole, and the text after it in its run.
    Outcome insert(std::string_view text);
    // Removes line_[from, to), keeping it for Ctrl-Y, and leaves the cursor at `from`.
    void kill(std::size_t from, std::size_t to);

    // Whether, on a terminal `columns` wide, the line stands on a row of its own.
    bool own_row(std::size_t columns) const;
    // The rows that the prompt's last line takes at `columns`.
    std::size_t prompt_rows(std::size_t columns) const;
    // Appends to screen_ what draws, from the first column of the row where the cursor stands,
    // the prompt's last line where `with_prompt` (and the line break after it where own_row_
    // gives the line a row of its own), then the line, leaving out the first `skip` rows; then
    // `clear`, and the cursor moved to its place.
    void draw(std::size_t columns, bool with_prompt, std::size_t skip, std::string_view clear);
    // Appends to screen_ what resize sends.
    void draw_resized(std::size_t columns, std::optional<Place> cursor);

    std::string_view prompt_;
    std::size_t capacity_;
    std::string_view prompt_line_;  // the prompt's last line, which the line follows
    std::size_t prompt_width_ = 0;  // in columns
    std::string line_;
    std::size_t cursor_ = 0;  // a byte offset into line_, always at a character's start
    std::string killed_;      // what Ctrl-Y brings back
    std::string screen_;
    bool in_paste_ = false;
    bool after_cr_ = false;  // in a paste, after a CR, whose LF is the same line end
    bool full_ = false;      // text was refused, and the run it began in goes on
    // As last drawn: the terminal's width, whether the line had a row of its own, and the
    // cursor's place and the line's end, their rows counted from the line's first row (the
    // prompt's, where the line follows it); a column equals the width where a row is full and
    // the terminal's wrap is pending.
    std::size_t columns_ = 0;
    bool own_row_ = false;
    Place cursor_at_;
    Place end_at_;
    // How many of the line's first rows the terminal has pushed into its history.
    std::size_t hidden_ = 0;
};

}  // namespace sigillo
