// The line editor, given keys one by one, and what a terminal shows of the line after them.

#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/key.h"
#include "tests/screen.h"

namespace sigillo {
namespace {

using Step = LineEditor::Step;
using Keys = std::vector<std::string>;

const std::string prompt = "\nFrase del sigillo ? : ";
const std::string left = "\x1b[D", right = "\x1b[C", home = "\x1b[H", end = "\x1b[F";
const std::string up = "\x1b[A", del = "\x1b[3~", backspace = "\x7f";
// Characters of several code points, each typed as its code points: e with a combining acute
// accent, the Italian flag, and a family of three joined by U+200D.
const Keys accented = {"e", "\xcc\x81"}, flag = {"\xf0\x9f\x87\xae", "\xf0\x9f\x87\xb9"},
           family = {"\xf0\x9f\x91\xa8", "\xe2\x80\x8d", "\xf0\x9f\x91\xa9", "\xe2\x80\x8d",
                     "\xf0\x9f\x91\xa7"};
std::string text_of(const Keys& keys) {
    std::string all;
    for (const auto& key : keys) all += key;
    return all;
}
// Alt with a key: ESC, then the key.
const std::string alt_b = "\x1b" + std::string("b"), alt_f = "\x1b" + std::string("f"),
                  alt_d = "\x1b" + std::string("d"), alt_backspace = "\x1b\x7f";

// The columns this test's characters take: its own few, so that the screen does not take the
// editor's word for them.
std::size_t columns_of(char32_t c) {
    switch (c) {
        case 0x65E5:   // CJK ideograph
        case 0x672C:   // CJK ideograph
        case 0x1F680:  // rocket, an emoji
        case 0x1F468:  // man, woman and girl, which U+200D joins into a family
        case 0x1F469:
        case 0x1F467:
            return 2;
        case 0x0301:  // combining acute accent
        case 0xFEFF:  // zero width no-break space, a format character
        case 0x200D:  // zero width joiner
            return 0;
        default:  // as the regional indicators of I and T: the Italian flag takes two
            return 1;
    }
}

// A screen that takes this test's widths.
struct Screen : testing::Screen {
    explicit Screen(std::size_t width) : testing::Screen(width, columns_of) {}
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
        // Words: runs of letters and digits, accented letters among them.
        {"Alt-b", letters("ciao mondo") + Keys{alt_b, "X"}, "ciao Xmondo"},
        {"Alt-b twice, over signs", letters("l'amore, perch") + Keys{"\xc3\xa9", alt_b, alt_b, "X"},
         "l'Xamore, perch\xc3\xa9"},
        {"Alt-b at the start", Keys{"a", home, alt_b, "X"}, "Xa"},
        {"Alt-f", letters("ciao mondo") + Keys{home, alt_f, "X"}, "ciaoX mondo"},
        {"Alt-f twice", letters("ab, cd ef") + Keys{home, alt_f, alt_f, "X"}, "ab, cdX ef"},
        {"Ctrl-Left and Ctrl-Right",
         letters("ab cd ef") + Keys{"\x1b[1;5D", "\x1b[1;5D", "X", "\x1b[1;5C", "Y"}, "ab XcdY ef"},
        {"Alt-d", letters("ciao, mondo") + Keys{home, alt_d}, ", mondo"},
        {"Alt-d after the word", letters("ciao, mondo bello") + Keys{home, alt_f, alt_d},
         "ciao bello"},
        {"Alt-Backspace", letters("ciao mondo!") + Keys{alt_backspace}, "ciao "},
        {"Alt-Backspace in a word", letters("ciao mondo") + Keys{left, left, alt_backspace},
         "ciao do"},
        // The kill buffer: the last text removed, put back at the cursor as often as asked.
        {"Ctrl-W then Ctrl-Y twice", letters("ciao mondo") + Keys{"\x17", "\x19", "\x19"},
         "ciao mondomondo"},
        {"Ctrl-U then Ctrl-Y at the end",
         letters("ciao mondo") + Keys{left, left, "\x15", end, "\x19"}, "dociao mon"},
        {"Ctrl-K then Ctrl-Y at the start",
         letters("ciao mondo") + Keys{left, left, "\x0b", home, "\x19"}, "dociao mon"},
        {"Alt-d then Ctrl-Y", letters("ab cd") + Keys{home, alt_d, end, "\x19"}, " cdab"},
        {"removing nothing keeps the buffer", letters("ab cd") + Keys{"\x17", "\x0b", "\x19"},
         "ab cd"},
        {"Backspace does not fill it", letters("ab") + Keys{"\x17", "x", backspace, "\x19"}, "ab"},
        {"Ctrl-Y with nothing removed", letters("ab") + Keys{"\x19"}, "ab"},
        // Ctrl-T as readline: the characters around the cursor, then the cursor after them; at
        // the end the two before it.
        {"Ctrl-T in the middle", letters("abcd") + Keys{home, right, "\x14", "X"}, "baXcd"},
        {"Ctrl-T at the end", letters("abcd") + Keys{"\x14", "X"}, "abdcX"},
        {"Ctrl-T at the start", letters("abcd") + Keys{home, "\x14", "X"}, "Xabcd"},
        {"Ctrl-T on one character", Keys{"\xc3\xa8", "\x14", "X"}, "\xc3\xa8X"},
        {"Ctrl-T on UTF-8", Keys{"\xc3\xa8", "\xe2\x82\xac", "\x14"}, "\xe2\x82\xac\xc3\xa8"},
        {"Ctrl-L keeps the line", letters("ab") + Keys{left, "\x0c", "X"}, "aXb"},
        {"other keys are ignored",
         Keys{"l", up, "\x1b[B", "\x1b[15~", "\x1bOP", "\x1b[1;2D", "\x1bx", "\x1b", "\t",
              std::string(1, '\0'), "\xc3", "\xc2\x9b", "\x1b[M !!", "\x1b[<0;3;4M", "u"},
         "lu"},
        // A paste is text: each line end and tab a blank, its other keys dropped.
        {"a paste",
         Keys{"a", "\x1b[200~", "b", "\r", "c", "\r", "\n", "d", "\n", "e", "\t", "f", "\x7f",
              "\x15", "\x1b[D", "\x04", "\x1b[201~", "g", backspace},
         "ab c d e f"},
        {"a paste at the cursor",
         letters("ad") + Keys{left, "\x1b[200~", "b", "c", "\x1b[201~", "X"}, "abcXd"},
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

// The cursor, Backspace, Delete and Ctrl-T take what shows as one character whole.
TEST(LineEditor, ClustersMoveAndGoWhole) {
    const std::string e = text_of(accented), it = text_of(flag), three = text_of(family);
    const std::string man = family[0], zwj = family[1], woman = family[2];
    struct Case {
        const char* name;
        Keys keys;
        std::string line;
    };
    const Case cases[] = {
        {"Left over an accented letter", accented + Keys{left, "x"}, "x" + e},
        {"the accent stays on its letter", accented + Keys{"a", left, left, "x"}, "x" + e + "a"},
        {"Left over a flag", flag + Keys{left, "x"}, "x" + it},
        {"Left over a family", family + Keys{left, "x"}, "x" + three},
        {"Right over them", accented + flag + family + Keys{home, right, right, "x", right, "y"},
         e + it + "x" + three + "y"},
        {"Backspace", Keys{"a"} + accented + flag + family + Keys{backspace, backspace, backspace},
         "a"},
        {"Delete", accented + flag + family + Keys{"a", home, del, del, del}, "a"},
        {"Ctrl-T", flag + accented + Keys{"\x14"}, e + it},
        {"Ctrl-T in the middle", Keys{"a"} + family + accented + Keys{left, "\x14"},
         "a" + e + three},
        {"Alt-Backspace takes an accented word",
         letters("ab ") + accented + letters("cd") + Keys{alt_backspace}, "ab "},
        // U+200D typed between two emoji joins them: the cursor goes after both.
        {"a joiner typed between", Keys{man, woman, left, zwj, "x"}, man + zwj + woman + "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(type(c.keys).line, c.line) << c.name;
}

TEST(LineEditor, Steps) {
    EXPECT_EQ(type(letters("ab") + Keys{"\r"}).last, Step::done);
    EXPECT_EQ(type(letters("ab") + Keys{"\n"}).last, Step::done);
    EXPECT_EQ(type(Keys{"\x04"}).last, Step::ended);
    EXPECT_EQ(type(Keys{"a", backspace, "\x04"}).last, Step::ended);
    EXPECT_EQ(type(Keys{"a", "\x04"}).last, Step::editing);
    // In a paste, neither Enter nor Ctrl-D ends the line; after it, they do.
    const Keys pasting = {"\x1b[200~", "\r", "\n", "\x04"};
    EXPECT_EQ(type(pasting).last, Step::editing);
    EXPECT_EQ(type(pasting + Keys{"\x1b[201~", "\r"}).last, Step::done);
    EXPECT_EQ(type(Keys{"\x1b[200~", "\x1b[201~", "\x04"}).last, Step::ended);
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
    EXPECT_EQ(type(editor, {left, right, "b"}).last, Step::editing);
    EXPECT_EQ(type(editor, {"c"}).last, Step::refused);
    EXPECT_EQ(type(editor, {home, "c"}).last, Step::refused);
    EXPECT_EQ(editor.line(), std::string(254, 'a') + "b");
    EXPECT_EQ(type(editor, {del, "c"}).line, "c" + std::string(253, 'a') + "b");
    // What Ctrl-Y brings back is refused whole where it does not fit.
    EXPECT_EQ(type(editor, {end, alt_backspace, "x", "\x19"}).last, Step::refused);
    EXPECT_EQ(editor.line(), "x");
}

// Once a character does not fit, nothing after it in the same paste, or the same run of typed
// text, enters the line: the line is cut where a pipe cuts it, and gives the same form.
TEST(LineEditor, TheLimitCutsARunWhereAPipeWould) {
    const std::string full(254, 'a');
    const struct {
        const char* name;
        Keys keys;
        std::string line;
    } cases[] = {
        {"typed", letters(full) + Keys{"\xc3\xa9"} + letters("xyz"), full},
        {"pasted",
         Keys{"\x1b[200~"} + letters(full) + Keys{"\xc3\xa9", "x", "\r", "y", "\x1b[201~"}, full},
        {"typed after the paste",
         Keys{"\x1b[200~"} + letters(full) + Keys{"\xc3\xa9", "\x1b[201~", "y"}, full + "y"},
        {"typed after another key", letters(full) + Keys{"\xc3\xa9", up, "y"}, full + "y"},
        {"a paste that fits", letters(full) + Keys{"\x1b[200~", "\n", "\x1b[201~"}, full + " "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(type(c.keys).line, c.line) << c.name;
    }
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

TEST(LineEditor, TerminalShowsTheLineOnItsRows) {
    struct Case {
        const char* name;
        Keys keys;
        std::size_t columns;
        Rows rows;
        std::size_t row, column;  // the cursor's
    };
    const std::string digits = "0123456789012345678901234567890123456789";
    const std::string d17 = digits.substr(0, 17), d18 = digits.substr(0, 18);
    const std::string rocket = "\xf0\x9f\x9a\x80", wide = "\xe6\x97\xa5";
    const auto times = [](std::size_t n, const std::string& text) {
        std::string all;
        for (std::size_t i = 0; i < n; ++i) all += text;
        return all;
    };
    const Case cases[] = {
        {"insert in the middle",
         letters("ciao mondo") + Keys{left, left, left, "X"},
         80,
         {"", p + " ciao moXndo"},
         1,
         30},
        {"delete in the middle",
         letters("ciao mondo") + Keys{home, right, del},
         80,
         {"", p + " cao mondo"},
         1,
         23},
        {"Ctrl-U clears the rest of the older line",
         letters("ciao mondo") + Keys{"\x15"},
         80,
         {"", p},
         1,
         22},
        {"a line that just fits", letters(d17), 40, {"", p + " " + d17}, 1, 39},
        {"a line that fills the row", letters(d18), 40, {"", p + " " + d18}, 2, 0},
        {"a longer line wraps", letters(digits), 40, {"", p + " " + d18, digits.substr(18)}, 2, 22},
        {"and back to its start",
         letters(digits) + Keys{home},
         40,
         {"", p + " " + d18, digits.substr(18)},
         1,
         22},
        {"and left to the next row's start",
         letters(digits) + Keys(22, left),
         40,
         {"", p + " " + d18, digits.substr(18)},
         2,
         0},
        {"and on to the row above",
         letters(digits) + Keys(23, left),
         40,
         {"", p + " " + d18, digits.substr(18)},
         1,
         39},
        {"a wrapped row of its own",
         letters(digits),
         30,
         {"", p, digits.substr(0, 30), digits.substr(30)},
         3,
         10},
        {"Backspace back over the edge",
         letters(d18) + Keys{backspace},
         40,
         {"", p + " " + d17},
         1,
         39},
        {"wide letters count twice",
         Keys{wide, "\xe6\x9c\xac", left},
         80,
         {"", p + " " + wide + "\xe6\x9c\xac"},
         1,
         24},
        {"a wide letter that does not fit begins the next row",
         letters(d17) + Keys{wide},
         40,
         {"", p + " " + d17, wide},
         2,
         2},
        {"and the cursor before it too",
         letters(d17) + Keys{wide, left},
         40,
         {"", p + " " + d17, wide},
         2,
         0},
        {"forty rockets, then home",
         Keys(40, rocket) + Keys{home},
         80,
         {"", p + " " + times(29, rocket), times(11, rocket)},
         1,
         22},
        {"marks of no width",
         Keys{"e", "\xcc\x81", "\xef\xbb\xbf", "x", left},
         80,
         {"", p + " e\xcc\x81\xef\xbb\xbfx"},
         1,
         23},
        {"Ctrl-L: the prompt and the line at the top",
         letters("ciao") + Keys{left, "\x0c"},
         80,
         {p + " ciao"},
         0,
         25},
        // Clusters take their columns whole: an accented letter one, a flag and a family two.
        {"clusters",
         accented + flag + family + Keys{"x", left},
         80,
         {"", p + " " + text_of(accented + flag + family) + "x"},
         1,
         27},
        {"and the cursor between them",
         accented + flag + family + Keys{left, left},
         80,
         {"", p + " " + text_of(accented + flag + family)},
         1,
         23},
        {"a flag that does not fit begins the next row",
         letters(d17) + flag,
         40,
         {"", p + " " + d17, text_of(flag)},
         2,
         2},
    };
    for (const auto& c : cases) {
        const Screen screen = screen_after(type(c.keys, c.columns).shown, c.columns);
        EXPECT_EQ(screen.rows(), c.rows) << c.name;
        EXPECT_EQ(screen.row(), c.row) << c.name;
        EXPECT_EQ(screen.column(), c.column) << c.name;
    }
}

// After Enter the whole line stays on the screen, and what follows begins below it, with no
// empty row where the line filled its last one.
TEST(LineEditor, EnterLeavesTheWholeLine) {
    const std::string digits = "0123456789012345678901234567890123456789";
    const struct {
        const char* name;
        Keys keys;
        Rows rows;
    } cases[] = {
        {"from its start",
         letters(digits) + Keys{home},
         {"", p + " " + digits.substr(0, 18), digits.substr(18)}},
        {"from the middle of a row",
         letters(digits) + Keys(30, left),
         {"", p + " " + digits.substr(0, 18), digits.substr(18)}},
        {"a line that fills its row",
         letters(digits.substr(0, 18)),
         {"", p + " " + digits.substr(0, 18)}},
    };
    for (const auto& c : cases) {
        Screen screen(40);
        screen.show(type(c.keys + Keys{"\r"}, 40).shown + "\nForma semplificata : X\n");
        EXPECT_EQ(screen.rows(), (c.rows + Rows{"", "Forma semplificata : X"})) << c.name;
    }
}

// The same phrase, edited, at every width: the prompt once, and the line on its row beside it, or
// under it where fewer than 8 columns are left, going on on the next rows.
const Keys edited = letters("ciao mondo") + Keys{left, left, left, "X"};
const struct AtWidth {
    std::size_t columns;
    Rows rows;
    std::size_t row, column;  // the cursor's
} at_widths[] = {
    {80, {"", p + " ciao moXndo"}, 1, 30},
    {40, {"", p + " ciao moXndo"}, 1, 30},
    {31, {"", p + " ciao moXn", "do"}, 1, 30},
    {30, {"", p, "ciao moXndo"}, 2, 8},
    {23, {"", p, "ciao moXndo"}, 2, 8},
    {22, {"", p, "ciao moXndo"}, 2, 8},
    {20, {"", "Frase del sigillo ?", ":", "ciao moXndo"}, 3, 8},
    {8, {"", "Frase de", "l sigill", "o ? :", "ciao moX", "ndo"}, 5, 0},
    {2,
     {"", "Fr", "as", "e", "de", "l", "si", "gi", "ll", "o", "?", ":", "ci", "ao", " m", "oX", "nd",
      "o"},
     16,
     0},
    // The prompt's last blank on a row of its own.
    {1,
     {"",  "F", "r", "a", "s", "e", "",  "d", "e", "l", "", "s", "i", "g", "i", "l", "l",
      "o", "",  "?", "",  ":", "",  "c", "i", "a", "o", "", "m", "o", "X", "n", "d", "o"},
     31,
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

// One column wide, a line drawn anew that fills its last row still holds the cursor on a cell of
// it, over the blank after it, so that a terminal that rewraps its rows, here resized and back
// before the editor saw it, keeps the two together.
TEST(LineEditor, OneColumnWideTheRedrawnLineGoesOnToTheCursor) {
    for (const Keys& keys : {letters("Pn") + Keys{backspace}, letters("Pn") + Keys{left, right}}) {
        LineEditor editor(prompt, 255);
        Screen screen(1);
        screen.show(editor.start(1));
        screen.show(type(editor, keys, 1).shown);
        screen.resize(1);
        screen.show(type(editor, {"]"}, 1).shown);
        const std::string line = keys.size() == 3 ? "P]" : "Pn]";
        EXPECT_EQ(screen.lines(), (Rows{"", p, line})) << line;
    }
}

// A cluster wider than the row, which terminals lay out a character at a time, is sent so: each
// character on cells of its own, the cursor on the first one, and a character wider than the row
// not at all, nor the marks on it. Each is typed, walked over and back, and a letter typed before
// it, so that it is drawn anew too.
TEST(LineEditor, AClusterWiderThanTheRowIsSentACharacterAtATime) {
    const std::string number_sign = "\xd8\x80", rocket = "\xf0\x9f\x9a\x80";
    const std::string wide = "\xe6\x97\xa5", acute = "\xcc\x81";
    const struct {
        const char* name;
        Keys cluster;
        std::size_t columns;
        Rows rows;                // the line's, from the letter's
        std::size_t row, column;  // the cursor's, its row counted from the line's first
    } cases[] = {
        // U+0600, a prepended character, makes one cluster with the character after it.
        {"a prepended character and a letter",
         {number_sign, "["},
         1,
         {"x", number_sign, "["},
         1,
         0},
        {"and a wide letter", {number_sign, wide}, 2, {"x" + number_sign, wide}, 0, 1},
        {"and an emoji", {number_sign, rocket}, 1, {"x", number_sign}, 1, 0},
        {"a flag", flag, 1, {"x", "\xf0\x9f\x87\xae", "\xf0\x9f\x87\xb9"}, 1, 0},
        {"an emoji", {rocket}, 1, {"x"}, 1, 0},
        {"a family", family, 1, {"x"}, 1, 0},
        {"a wide letter and its accent", {wide, acute}, 1, {"x"}, 1, 0},
    };
    for (const auto& c : cases) {
        const Screen screen = screen_after(
            type(c.cluster + Keys{left, right, left, "x"}, c.columns).shown, c.columns);
        const Rows rows = screen.rows();
        const std::size_t first = rows.size() - c.rows.size();
        EXPECT_EQ(Rows(rows.begin() + static_cast<std::ptrdiff_t>(first), rows.end()), c.rows)
            << c.name;
        std::string line;
        for (const auto& row : c.rows) line += row;
        EXPECT_EQ(screen.lines(), (Rows{"", p, line})) << c.name;
        EXPECT_EQ(screen.row(), first + c.row) << c.name;
        EXPECT_EQ(screen.column(), c.column) << c.name;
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
