// The line editor, given keys one by one, and what a terminal shows of the line after them.

#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sigillo {
namespace {

using Step = LineEditor::Step;
using Keys = std::vector<std::string>;

const std::string prompt = "\nFrase del sigillo ? : ";
const std::string left = "\x1b[D", right = "\x1b[C", home = "\x1b[H", end = "\x1b[F";
const std::string up = "\x1b[A", del = "\x1b[3~", backspace = "\x7f";

// One screen line of a terminal `width` columns wide, as far as the editor draws on it: text,
// CR, cursor forward and erase to the end of the line. A line end starts a new, empty line.
class Screen {
public:
    explicit Screen(std::size_t width) : width_(width) {}

    void show(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (c == '\r') {
                column_ = 0;
            } else if (c == '\n') {
                cells_.clear();
                column_ = 0;
            } else if (c == '\x1b') {
                const std::size_t final = bytes.find_first_of("CK", i);
                ASSERT_NE(final, bytes.npos) << "unknown sequence";
                if (bytes[final] == 'K') {
                    cells_.resize(std::min(cells_.size(), column_));
                } else {
                    column_ += std::stoul(std::string(bytes.substr(i + 2, final - i - 2)));
                }
                i = final;
            } else if ((c & 0xC0) == 0x80) {
                cells_[column_ - 1] += c;  // the rest of a UTF-8 letter
            } else {
                if (cells_.size() <= column_) cells_.resize(column_ + 1);
                cells_[column_++] = std::string(1, c);
            }
            ASSERT_LT(column_, width_) << "the cursor reached the last column";
        }
    }
    std::string text() const {
        std::string all;
        for (const auto& cell : cells_) all += cell.empty() ? " " : cell;
        return all;
    }
    std::size_t column() const { return column_; }

private:
    std::size_t width_;
    std::vector<std::string> cells_;
    std::size_t column_ = 0;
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

Typed type(const Keys& keys, std::size_t columns = 80) {
    LineEditor editor(prompt, 255);
    return type(editor, keys, columns);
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

TEST(LineEditor, KeepsAtMost255Bytes) {
    LineEditor editor(prompt, 255);
    EXPECT_EQ(type(editor, letters(std::string(254, 'a'))).last, Step::editing);
    EXPECT_EQ(type(editor, {"\xc3\xa8"}).last, Step::refused);  // two bytes do not fit
    EXPECT_EQ(type(editor, {"b"}).last, Step::editing);
    EXPECT_EQ(type(editor, {"c"}).last, Step::refused);
    EXPECT_EQ(type(editor, {home, "c"}).last, Step::refused);
    EXPECT_EQ(editor.line(), std::string(254, 'a') + "b");
    EXPECT_EQ(type(editor, {del, "c"}).line, "c" + std::string(253, 'a') + "b");
}

TEST(LineEditor, PlainTypingShowsJustWhatIsTyped) {
    EXPECT_EQ(type(letters("ciao mondo\r")).shown, "ciao mondo\n");
    EXPECT_EQ(type(letters("caff") + Keys{"\xc3\xa8", "\r"}).shown, "caff\xc3\xa8\n");
    // Keys that change nothing show nothing.
    EXPECT_EQ(type(Keys{"a", up, right, del, "\x1b[15~"}).shown, "a");
}

TEST(LineEditor, TerminalShowsTheLineAroundTheCursor) {
    struct Case {
        const char* name;
        Keys keys;
        std::size_t columns;
        std::string shown;
        std::size_t column;
    };
    const std::string p = "Frase del sigillo ? : ";  // 22 columns
    const std::string digits = "0123456789012345678901234567890123456789";
    const Case cases[] = {
        {"insert in the middle", letters("ciao mondo") + Keys{left, left, left, "X"}, 80,
         p + "ciao moXndo", 30},
        {"delete in the middle", letters("ciao mondo") + Keys{home, right, del}, 80,
         p + "cao mondo", 23},
        {"Ctrl-U clears the rest of the older line", letters("ciao mondo") + Keys{"\x15"}, 80, p,
         22},
        {"a line that just fits", letters(digits.substr(0, 17)), 40, p + digits.substr(0, 17), 39},
        {"a longer line scrolls", letters(digits), 40, p + digits.substr(23), 39},
        {"and back to its start", letters(digits) + Keys{home}, 40, p + digits.substr(0, 17), 22},
        {"and to its end", letters(digits) + Keys{home, end}, 40, p + digits.substr(23), 39},
        {"wide letters count twice", Keys{"\xe6\x97\xa5", "\xe6\x9c\xac", left}, 80,
         p + "\xe6\x97\xa5\xe6\x9c\xac", 24},
        {"terminal narrower than the prompt", letters("abc") + Keys{left}, 20, p + "b", 23},
    };
    for (const auto& c : cases) {
        Screen screen(std::max(c.columns, p.size() + 3));
        screen.show(p);
        screen.show(type(c.keys, c.columns).shown);
        EXPECT_EQ(screen.text(), c.shown) << c.name;
        EXPECT_EQ(screen.column(), c.column) << c.name;
    }
}

TEST(LineEditor, RedrawShowsThePromptAndTheLineOnANewLine) {
    LineEditor editor(prompt, 255);
    type(editor, letters("ciao mondo") + Keys{left});
    const std::string drawn(editor.redraw(80));
    EXPECT_TRUE(drawn.starts_with("\n\r")) << drawn;
    Screen screen(80);
    screen.show("^Z Stopped; fg");
    screen.show(drawn);
    EXPECT_EQ(screen.text(), "Frase del sigillo ? : ciao mondo");
    EXPECT_EQ(screen.column(), 31u);
}

}  // namespace
}  // namespace sigillo
