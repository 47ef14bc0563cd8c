// The line editor, given keys one by one, and what a terminal shows of the line after them.

#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/key.h"

namespace sigillo {
namespace {

using Step = LineEditor::Step;
using Keys = std::vector<std::string>;

const std::string prompt = "\nFrase del sigillo ? : ";
const std::string left = "\x1b[D", right = "\x1b[C", home = "\x1b[H", end = "\x1b[F";
const std::string up = "\x1b[A", del = "\x1b[3~", backspace = "\x7f";

// The columns this test's characters take: its own few, so that the screen does not take the
// editor's word for them.
std::size_t columns_of(char32_t c) {
    switch (c) {
        case 0x65E5:   // CJK ideograph
        case 0x672C:   // CJK ideograph
        case 0x1F680:  // rocket, an emoji
            return 2;
        case 0x0301:  // combining acute accent
        case 0xFEFF:  // zero width no-break space, a format character
            return 0;
        default:
            return 1;
    }
}

// A terminal's screen as far as the editor draws on it, rows of `width` cells without end:
// text that wraps at the edge, the cursor left on the last column with the wrap pending until
// the next character, CR, LF (as CR LF), the cursor moved up and forward, erasing to the end of
// the row and of the screen; and a resize that rewraps the rows, as tmux does.
class Screen {
public:
    explicit Screen(std::size_t width) : width_(width) {}

    void show(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            const char c = bytes[i];
            if (c == '\r' || c == '\n') {
                if (c == '\n') row(row_++).wrapped = false;
                column_ = 0;
                pending_ = false;
                ++i;
            } else if (c == '\x1b') {
                ASSERT_EQ(bytes.substr(i + 1, 1), "[");
                const std::size_t final = bytes.find_first_of("ACJK", i);
                ASSERT_NE(final, bytes.npos) << "unknown sequence";
                const std::string digits(bytes.substr(i + 2, final - i - 2));
                const std::size_t n = digits.empty() ? 0 : std::stoul(digits);
                auto& cells = row(row_).cells;
                switch (bytes[final]) {
                    case 'A':
                        row_ -= std::min(row_, n);
                        break;
                    case 'C':
                        column_ = std::min(column_ + n, width_ - 1);
                        break;
                    case 'J':
                        rows_.resize(row_ + 1);
                        rows_[row_].wrapped = false;
                        [[fallthrough]];
                    case 'K':
                        cells.resize(std::min(cells.size(), column_));
                        break;
                }
                pending_ = false;
                i = final + 1;
            } else {
                std::size_t length = 1;
                while (i + length < bytes.size() &&
                       (static_cast<unsigned char>(bytes[i + length]) & 0xC0) == 0x80) {
                    ++length;
                }
                put(bytes.substr(i, length));
                i += length;
            }
        }
    }

    // Rewraps every line of rows to the new width, keeping the cursor on its cell.
    void resize(std::size_t width) {
        std::vector<Row> rows;
        std::size_t cursor_row = 0, cursor_column = 0;
        for (std::size_t r = 0; r < rows_.size();) {
            std::vector<std::string> line;
            std::size_t cursor = std::string::npos;
            for (bool more = true; more && r < rows_.size(); ++r) {
                if (r == row_) cursor = line.size() + column_;
                line.insert(line.end(), rows_[r].cells.begin(), rows_[r].cells.end());
                more = rows_[r].wrapped;
            }
            const std::size_t first = rows.size();
            const std::size_t cells =
                std::max(line.size(), cursor == std::string::npos ? 0 : cursor);
            for (std::size_t at = 0; at == 0 || at < cells; at += width) {
                Row piece;
                piece.cells.assign(line.begin() + std::min(at, line.size()),
                                   line.begin() + std::min(at + width, line.size()));
                piece.wrapped = at + width < cells;
                rows.push_back(piece);
            }
            if (cursor != std::string::npos) {
                cursor_row = first + cursor / width;
                cursor_column = cursor % width;
                if (rows.size() <= cursor_row) rows.resize(cursor_row + 1);
            }
        }
        rows_ = rows;
        row_ = cursor_row;
        column_ = cursor_column;
        width_ = width;
    }

    // Each row's text, without its trailing blanks, and no row after the last that holds any.
    std::vector<std::string> rows() const {
        std::vector<std::string> all;
        for (const auto& r : rows_) {
            std::string text;
            for (const auto& cell : r.cells) {
                if (cell != "\t") text += cell.empty() ? " " : cell;
            }
            all.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
        }
        while (!all.empty() && all.back().empty()) all.pop_back();
        return all;
    }
    std::size_t row() const { return row_; }
    std::size_t column() const { return column_; }
    // Whether the cursor stands past the edge, its wrap pending.
    bool pending() const { return pending_; }

private:
    struct Row {
        std::vector<std::string> cells;  // a wide character's second cell holds "\t"
        bool wrapped = false;            // the line goes on in the next row
    };

    Row& row(std::size_t r) {
        if (rows_.size() <= r) rows_.resize(r + 1);
        return rows_[r];
    }

    void put(std::string_view character) {
        const char32_t c = decode_utf8(character).code;
        const std::size_t columns = columns_of(c);
        if (columns == 0) {
            auto& cells = row(row_).cells;
            const std::size_t before =
                pending_ ? column_ : column_ - std::min<std::size_t>(column_, 1);
            if (before < cells.size()) cells[before] += character;
            return;
        }
        if (pending_ || column_ + columns > width_) {
            row(row_).wrapped = true;
            ++row_;
            column_ = 0;
            pending_ = false;
        }
        auto& cells = row(row_).cells;
        if (cells.size() < column_ + columns) cells.resize(column_ + columns);
        cells[column_] = character;
        if (columns == 2) cells[column_ + 1] = "\t";
        column_ += columns;
        if (column_ == width_) {
            column_ = width_ - 1;
            pending_ = true;
        }
    }

    std::size_t width_;
    std::vector<Row> rows_;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
    bool pending_ = false;
};

struct Typed {
    std::string line;
    Step last;
    std::string shown;  // everything sent to the terminal
};

Typed type(LineEditor& editor, const Keys& keys, std::size_t columns = 80) {
    Typed t{{}, Step::editing, {}};
    for (const auto& key : keys) {
        const std::vector<unsigned char> bytes(key.begin(), key.end());
        const auto [step, screen] = editor.apply(bytes, columns);
        t.last = step;
        t.shown += screen;
    }
    t.line = editor.line();
    return t;
}

// The keys typed from the start, on a terminal `columns` wide; what it shows includes the prompt.
Typed type(const Keys& keys, std::size_t columns = 80) {
    LineEditor editor(prompt, 255);
    const std::string started(editor.start(columns));
    Typed t = type(editor, keys, columns);
    t.shown = started + t.shown;
    return t;
}

Keys letters(std::string_view text) {
    Keys keys;
    for (const char c : text) keys.emplace_back(1, c);
    return keys;
}

Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(LineEditor, Edits) {
    struct Case {
        const char* name;
        Keys keys;
        std::string line;
    };
    const Case cases[] = {
        {"left, then Enter", letters("luna") + Keys{left, "\r"}, "luna"},
        {"insert after left", letters("luna") + Keys{left, "X"}, "lunXa"},
        {"home and end", letters("bc") + Keys{home, "a", end, "d"}, "abcd"},
        {"Ctrl-A and Ctrl-E", letters("bc") + Keys{"\x01", "a", "\x05", "d"}, "abcd"},
        {"other home and end keys",
         letters("bc") + Keys{"\x1bOH", "a", "\x1b[4~", "d", "\x1b[1~", "0", "\x1bOF", "e"},
         "0abcde"},
        {"Ctrl-B and Ctrl-F", letters("ac") + Keys{"\x02", "\x02", "\x06", "b"}, "abc"},
        {"SS3 arrows", letters("ac") + Keys{"\x1bOD", "b", "\x1bOC", "d"}, "abcd"},
        {"moves stop at the ends", Keys{left, home, "a", right, end, right, "b"}, "ab"},
        {"backspace", letters("abc") + Keys{backspace, "\x08"}, "a"},
        {"backspace at the start", letters("ab") + Keys{home, backspace}, "ab"},
        {"delete", letters("abc") + Keys{home, del}, "bc"},
        {"delete at the end", letters("abc") + Keys{del}, "abc"},
        {"Ctrl-D deletes under the cursor", letters("abc") + Keys{home, "\x04"}, "bc"},
        {"Ctrl-U", letters("ab cd") + Keys{left, "\x15"}, "d"},
        {"Ctrl-K", letters("ab cd") + Keys{home, right, "\x0b"}, "a"},
        {"Ctrl-W", letters("ab cd  ") + Keys{"\x17"}, "ab "},
        {"Ctrl-W twice", letters("ab cd") + Keys{"\x17", "\x17"}, ""},
        {"UTF-8 letters move and go whole",
         Keys{"\xc3\xa8", "\xe2\x82\xac", left, left, "x", right, backspace}, "x\xe2\x82\xac"},
        {"other keys are ignored",
         Keys{"l", up, "\x1b[B", "\x1b[15~", "\x1bOP", "\x1b[1;5D", "\x1bx", "\x1b", "\t", "\x0c",
              std::string(1, '\0'), "\xc3", "\xc2\x9b", "u"},
         "lu"},
        {"sequences, strings and invalid UTF-8 are ignored",
         Keys{"l", "\x1b[" + std::string(30, '7'), "\x1b]11;rgb:ffff/0000/0000\x1b\\",
              "\x1bP1$r0m\x1b\\",
              "\x9b"
              "1;2R",
              "\xc2\x9d"
              "0;t\xc2\x9c",
              "\x1b(B", "\xe0", "\x81", "\xed", "\xa0", "\xf4", "\x90", "\xc0\xaf", "\xed\xa0\x80",
              "\xff", "u"},
         "lu"},
    };
    for (const auto& c : cases) EXPECT_EQ(type(c.keys).line, c.line) << c.name;
}

TEST(LineEditor, Steps) {
    EXPECT_EQ(type(letters("ab") + Keys{"\r"}).last, Step::done);
    EXPECT_EQ(type(letters("ab") + Keys{"\n"}).last, Step::done);
    EXPECT_EQ(type(Keys{"\x04"}).last, Step::ended);
    EXPECT_EQ(type(Keys{"a", backspace, "\x04"}).last, Step::ended);
    EXPECT_EQ(type(Keys{"a", "\x04"}).last, Step::editing);
}

TEST(LineEditor, BytesOfNoTextNeverReachTheLine) {
    const struct {
        std::string typed;
        std::string line;
    } cases[] = {
        {"\x1b[" + std::string(40, '7') + "~abc", "abc"},
        {"\x1b[" + std::string(10000, '1') + "~abc", "abc"},
        {"\x1b]11;rgb:ffff/0000/0000\x1b\\abc", "abc"},
        {"\x1b]11;rgb:ffff/0000/0000\x07"
         "abc",
         "abc"},
        {"\x1bP1$r0m\x1b\\abc", "abc"},
        {"\x9b"
         "1;2Rabc",
         "abc"},
        {"\xc2\x9b"
         "1;2Rabc",
         "abc"},
        {"\x1bxa\x1b(Bbc", "abc"},
        {"\xe0\x81\x81"
         "a\xed\xa0\x80"
         "b\xf4\x90\x80\x80"
         "c",
         "abc"},
        {"caff\xc3\xa8\x1b[D\x1b[3~", "caff"},
    };
    for (const auto& c : cases) {
        LineEditor editor(prompt, 255);
        editor.start(80);
        const std::vector<unsigned char> bytes(c.typed.begin(), c.typed.end());
        split_keys(bytes, [&](std::span<const unsigned char> key) { editor.apply(key, 80); });
        EXPECT_EQ(editor.line(), c.line) << c.typed.substr(0, 40);
    }
}

TEST(LineEditor, KeepsAtMost255Bytes) {
    LineEditor editor(prompt, 255);
    editor.start(80);
    EXPECT_EQ(type(editor, letters(std::string(254, 'a'))).last, Step::editing);
    EXPECT_EQ(type(editor, {"\xc3\xa8"}).last, Step::refused);  // two bytes do not fit
    EXPECT_EQ(type(editor, {"b"}).last, Step::editing);
    EXPECT_EQ(type(editor, {"c"}).last, Step::refused);
    EXPECT_EQ(type(editor, {home, "c"}).last, Step::refused);
    EXPECT_EQ(editor.line(), std::string(254, 'a') + "b");
    EXPECT_EQ(type(editor, {del, "c"}).line, "c" + std::string(253, 'a') + "b");
}

TEST(LineEditor, PlainTypingShowsJustWhatIsTyped) {
    EXPECT_EQ(type(letters("ciao mondo\r")).shown, prompt + "ciao mondo\n");
    EXPECT_EQ(type(letters("caff") + Keys{"\xc3\xa8", "\r"}).shown, prompt + "caff\xc3\xa8\n");
    // On a row of its own, too.
    EXPECT_EQ(type(letters("ciao\r"), 20).shown, prompt + "\nciao\n");
    // Keys that change nothing show nothing.
    EXPECT_EQ(type(Keys{"a", up, right, del, "\x1b[15~"}).shown, prompt + "a");
}

// What the screen shows after `shown`, on a terminal `width` wide. The cursor never stands past
// the last column.
Screen screen_after(std::string_view shown, std::size_t width) {
    Screen screen(width);
    screen.show(shown);
    EXPECT_FALSE(screen.pending());
    EXPECT_LT(screen.column(), width);
    return screen;
}

using Rows = std::vector<std::string>;
const std::string p = "Frase del sigillo ? :";  // its last blank is no text on the screen

TEST(LineEditor, TerminalShowsTheLineAroundTheCursor) {
    struct Case {
        const char* name;
        Keys keys;
        std::size_t columns;
        std::string row;  // the cursor's
        std::size_t column;
    };
    const std::string digits = "0123456789012345678901234567890123456789";
    const std::string rocket = "\xf0\x9f\x9a\x80";
    std::string rockets;
    for (int i = 0; i < 28; ++i) rockets += rocket;
    const Case cases[] = {
        {"insert in the middle", letters("ciao mondo") + Keys{left, left, left, "X"}, 80,
         p + " ciao moXndo", 30},
        {"delete in the middle", letters("ciao mondo") + Keys{home, right, del}, 80,
         p + " cao mondo", 23},
        {"Ctrl-U clears the rest of the older line", letters("ciao mondo") + Keys{"\x15"}, 80, p,
         22},
        {"a line that just fits", letters(digits.substr(0, 17)), 40, p + " " + digits.substr(0, 17),
         39},
        {"a longer line scrolls", letters(digits), 40, p + " " + digits.substr(23), 39},
        {"and back to its start", letters(digits) + Keys{home}, 40, p + " " + digits.substr(0, 17),
         22},
        {"and to its end", letters(digits) + Keys{home, end}, 40, p + " " + digits.substr(23), 39},
        {"wide letters count twice", Keys{"\xe6\x97\xa5", "\xe6\x9c\xac", left}, 80,
         p + " \xe6\x97\xa5\xe6\x9c\xac", 24},
        {"forty rockets, then home", Keys(40, rocket) + Keys{home}, 80, p + " " + rockets, 22},
        {"marks of no width", Keys{"e", "\xcc\x81", "\xef\xbb\xbf", "x", left}, 80,
         p + " e\xcc\x81\xef\xbb\xbfx", 23},
    };
    for (const auto& c : cases) {
        const Screen screen = screen_after(type(c.keys, c.columns).shown, c.columns);
        EXPECT_EQ(screen.rows(), (Rows{"", c.row})) << c.name;
        EXPECT_EQ(screen.row(), 1u) << c.name;
        EXPECT_EQ(screen.column(), c.column) << c.name;
    }
}

// The same phrase, edited, at every width: the prompt once, and the line on its row beside it, or
// under it where fewer than 8 columns are left.
const Keys edited = letters("ciao mondo") + Keys{left, left, left, "X"};
const struct AtWidth {
    std::size_t columns;
    Rows rows;
    std::size_t row, column;  // the cursor's
} at_widths[] = {
    {80, {"", p + " ciao moXndo"}, 1, 30},
    {40, {"", p + " ciao moXndo"}, 1, 30},
    {31, {"", p + " ciao moX"}, 1, 30},
    {30, {"", p, "ciao moXndo"}, 2, 8},
    {23, {"", p, "ciao moXndo"}, 2, 8},
    {22, {"", p, "ciao moXndo"}, 2, 8},
    {20, {"", "Frase del sigillo ?", ":", "ciao moXndo"}, 3, 8},
    {8, {"", "Frase de", "l sigill", "o ? :", "iao moX"}, 4, 7},
    {2, {"", "Fr", "as", "e", "de", "l", "si", "gi", "ll", "o", "?", ":", "X"}, 12, 1},
    // No room for a character before the cursor, and the prompt's last blank on a row of its own.
    {1,
     {"",  "F", "r", "a", "s", "e", "",  "d", "e", "l", "",
      "s", "i", "g", "i", "l", "l", "o", "",  "?", "",  ":"},
     23,
     0},
};

TEST(LineEditor, AtEveryWidth) {
    for (const auto& w : at_widths) {
        const Screen screen = screen_after(type(edited, w.columns).shown, w.columns);
        EXPECT_EQ(screen.rows(), w.rows) << w.columns;
        EXPECT_EQ(screen.row(), w.row) << w.columns;
        EXPECT_EQ(screen.column(), w.column) << w.columns;
    }
}

// A resize while typing, from each width to each other: the line drawn anew shows as it would
// have at the new width from the start, and nothing is left of the old drawing.
TEST(LineEditor, ResizeLeavesNoStaleCopy) {
    const std::size_t half = 9;  // keys typed before the resize
    const Keys before(edited.begin(), edited.begin() + half),
        after(edited.begin() + half, edited.end());
    for (const auto& from : at_widths) {
        for (const auto& to : at_widths) {
            if (from.columns == to.columns) continue;
            LineEditor editor(prompt, 255);
            Screen screen(from.columns);
            screen.show(editor.start(from.columns));
            screen.show(type(editor, before, from.columns).shown);
            screen.resize(to.columns);
            screen.show(editor.resize(to.columns));
            screen.show(type(editor, after, to.columns).shown);
            const std::string name =
                std::to_string(from.columns) + " to " + std::to_string(to.columns);
            EXPECT_EQ(screen.rows(), to.rows) << name;
            EXPECT_EQ(screen.row(), to.row) << name;
            EXPECT_EQ(screen.column(), to.column) << name;
            EXPECT_FALSE(screen.pending()) << name;
        }
    }
}

TEST(LineEditor, NewWidthSeenAtTheNextKeyIsAResize) {
    LineEditor editor(prompt, 255);
    Screen screen(80);
    screen.show(editor.start(80));
    screen.show(type(editor, letters("ciao mondo") + Keys{left, left, left}, 80).shown);
    screen.resize(20);
    screen.show(type(editor, {"X"}, 20).shown);
    EXPECT_EQ(screen.rows(), (Rows{"", "Frase del sigillo ?", ":", "ciao moXndo"}));
    EXPECT_EQ(editor.resize(20), "");
}

TEST(LineEditor, RedrawShowsThePromptAndTheLineOnANewLine) {
    for (const std::size_t columns : {80, 20}) {
        LineEditor editor(prompt, 255);
        editor.start(columns);
        type(editor, letters("ciao mondo") + Keys{left}, columns);
        const std::string drawn(editor.redraw(columns));
        EXPECT_TRUE(drawn.starts_with("\n")) << drawn;
        Screen screen(columns);
        screen.show("^Z Stopped; fg");
        screen.show(drawn);
        const Rows inline_rows = {"^Z Stopped; fg", p + " ciao mondo"};
        const Rows own_rows = {"^Z Stopped; fg", "Frase del sigillo ?", ":", "ciao mondo"};
        EXPECT_EQ(screen.rows(), columns == 80 ? inline_rows : own_rows) << columns;
        EXPECT_EQ(screen.column(), columns == 80 ? 31u : 9u) << columns;
    }
}

}  // namespace
}  // namespace sigillo
