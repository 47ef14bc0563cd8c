// The line editor over arbitrary keys on a terminal of arbitrary and changing width, with what it
// leaves in the line and what it sends the terminal checked after every key and every resize.
//
// An input is 3 bytes of header, then its body. The header holds the terminal's width, a byte
// whose low 7 bits say after how many keys the width changes (0: never) and whose high bit asks
// for hostile keys, and the other width, which it changes to and back. The body is typed as it
// is, or, with hostile keys, read as a recipe of text made only of letters past ASCII, among
// editing keys, escape sequences of every shape and length, the terminal's replies and strings,
// and invalid UTF-8: then no ASCII byte may ever reach the line, for each of them belongs to a
// sequence, but for the blanks that a paste's line ends and tabs make. Either way the body is cut
// into keys as the terminal reader cuts them. After each key and each resize, a screen that
// rewraps its rows shows the prompt and the line, and nothing else.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/char_width.h"
#include "console/key.h"
#include "console/line_editor.h"
#include "tests/screen.h"

namespace {

// As the phrase's.
constexpr std::size_t capacity = 255;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "line_editor_fuzzer: %s\n", what);
    std::abort();
}

// Whole, valid UTF-8 characters, none of them a control.
void check_line(std::string_view line, bool hostile) {
    if (line.size() > capacity) fail("line longer than its capacity");
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t length = sigillo::decode_utf8(line.substr(i)).length;
        if (length == 0) fail("line holds invalid UTF-8");
        const auto* bytes = reinterpret_cast<const unsigned char*>(line.data() + i);
        if (sigillo::key_echo({bytes, length}) != line.substr(i, length) || line[i] == '\n') {
            fail("line holds a control");
        }
        // A paste's line ends and tabs are blanks.
        if (hostile && length == 1 && line[i] != ' ') fail("a byte of a sequence reached the line");
        i += length;
    }
}

// Text, and of the rest only the editor's own CR and LF, erases and cursor moves; whether they
// draw the line right, the screen tells.
void check_screen(std::string_view screen) {
    for (std::size_t i = 0; i < screen.size(); ++i) {
        const auto c = static_cast<unsigned char>(screen[i]);
        if (c == '\r' || c == '\n' || c >= 0x80 || (c >= 0x20 && c != 0x7F)) continue;
        if (c != 0x1B || screen.substr(i + 1, 1) != "[") fail("control byte on the screen");
        std::size_t j = i + 2;
        while (j < screen.size() && screen[j] >= '0' && screen[j] <= '9') ++j;
        if (j == screen.size()) fail("unfinished sequence on the screen");
        const std::string_view digits = screen.substr(i + 2, j - i - 2);
        const bool counted = screen[j] == 'A' || screen[j] == 'B' || screen[j] == 'C';
        const bool bare = screen[j] == 'J' || screen[j] == 'H';
        const bool whole = screen[j] == 'J' && digits == "2";
        if (!(counted && !digits.empty() && digits[0] != '0') && !(bare && digits.empty()) &&
            !whole) {
            fail("unknown sequence on the screen");
        }
        i = j;
    }
}

std::size_t columns_of(char32_t c) {
    return sigillo::char_width(c);
}

// The text without its characters of no width, which a screen puts on the cell before them,
// without blanks, which the editor puts where a row is too narrow for a wide character, and
// without the characters wider than a row of `columns`, which it does not send.
std::string visible(std::string_view text, std::size_t columns) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const sigillo::Utf8Char c = sigillo::decode_utf8(text.substr(i));
        const std::size_t length = std::max<std::size_t>(c.length, 1);
        const std::size_t width = columns_of(c.code);
        if (c.length == 0 || (width > 0 && width <= columns && c.code != ' ')) {
            out += text.substr(i, length);
        }
        i += length;
    }
    return out;
}

// What the screen `columns` wide shows from the prompt on: the prompt and the line on one line
// of rows, or on two where the line has rows of its own, and the cursor never past the last
// column. The prompt is given as `visible` makes it, once for all keys and widths (it is ASCII); a
// line of whole characters after it makes the prompt's and its own.
void check_rows(const sigillo::testing::Screen& screen, std::string_view visible_prompt,
                std::string_view line, std::size_t columns) {
    if (screen.pending()) fail("the cursor stands past the last column");
    std::vector<std::string> shown;
    for (const std::string& l : screen.lines()) {
        if (!shown.empty() || !l.empty()) shown.push_back(visible(l, columns));
    }
    const std::string visible_line = visible(line, columns);
    const std::vector<std::string> inline_rows = {std::string(visible_prompt) + visible_line};
    const std::vector<std::string> own_rows = {std::string(visible_prompt), visible_line};
    // A line of nothing visible on rows of its own shows as none, or as blanks and marks.
    const bool nothing = visible_line.empty() && shown == std::vector{std::string(visible_prompt)};
    if (shown != inline_rows && shown != own_rows && !nothing) {
        fail("the screen shows other than the line");
    }
}

// Reads the recipe; past its end, every byte is 0.
class Recipe {
public:
    explicit Recipe(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool done() const { return at_ >= bytes_.size(); }
    unsigned char next() { return done() ? 0 : bytes_[at_++]; }
    // A byte from first to last.
    unsigned char in(unsigned char first, unsigned char last) {
        return static_cast<unsigned char>(first + next() % (last - first + 1));
    }
    template <std::size_t n>
    std::string_view one_of(const std::array<std::string_view, n>& choices) {
        return choices[next() % n];
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

constexpr std::array<std::string_view, 8> letters = {
    "\xc3\xa8",         "\xd0\xb6",     "\xe6\x97\xa5", "\xcc\x81",
    "\xf0\x9f\x9a\x80", "\xef\xbb\xbf", "\xe2\x80\xa8", "\xf4\x8f\xbf\xbf"};
constexpr std::array<std::string_view, 27> editing = {"\x1b[D",
                                                      "\x1bOC",
                                                      "\x1b[H",
                                                      "\x1b[4~",
                                                      "\x1b[3~",
                                                      "\x7f",
                                                      "\x01",
                                                      "\x05",
                                                      "\x15",
                                                      "\x0b",
                                                      "\x17",
                                                      "\x02",
                                                      "\x06",
                                                      "\x04",
                                                      "\r",
                                                      "\x08",
                                                      "\x19",
                                                      "\x14",
                                                      "\x0c",
                                                      "\x1b\x7f",
                                                      "\x1b[1;5D",
                                                      "\x1b[1;5C",
                                                      "\x1b[200~",
                                                      "\x1b[201~",
                                                      "\x1b"
                                                      "b",
                                                      "\x1b"
                                                      "f",
                                                      "\x1b"
                                                      "d"};
constexpr std::array<std::string_view, 10> invalid = {
    "\xe0\x81\x81", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xc0\xaf", "\xff",
    "\xfe",         "\xc3",         "\xe2\x82",         "\x80",     "\xc2\x85"};

// The bytes that a hostile recipe makes. `after_ascii` follows the last byte made, for an 8-bit
// control as one byte is one only after ASCII.
std::string hostile_bytes(Recipe recipe) {
    std::string out;
    bool after_ascii = true;
    while (!recipe.done()) {
        const unsigned char kind = recipe.next() % 9;
        // How an introducer is sent: as ESC and a byte, as one 8-bit byte, or as one in UTF-8.
        enum class Form { seven_bit, one_byte, utf8 };
        const auto introducer = [&](char seven, unsigned char eight) {
            const unsigned char choice = recipe.next() % 3;
            if (choice == 1 && after_ascii) {
                out += static_cast<char>(eight);
                return Form::one_byte;
            }
            if (choice == 2) {
                out += "\xc2";
                out += static_cast<char>(eight);
                return Form::utf8;
            }
            out += '\x1b';
            out += seven;
            return Form::seven_bit;
        };
        switch (kind) {
            case 0:
            case 1:
                out += recipe.one_of(letters);
                break;
            case 2:
                out += recipe.one_of(editing);
                break;
            case 3: {
                const Form form = introducer('[', 0x9B);
                // Sometimes far longer than a key keeps.
                const unsigned char n = recipe.next();
                const std::size_t length = n > 200 ? 20u * n : n % 8;
                for (std::size_t i = 0; i < length; ++i)
                    out += static_cast<char>(recipe.in(0x20, 0x3F));
                const auto final = static_cast<char>(recipe.in(0x40, 0x7E));
                out += final;
                // ESC [ M alone begins a mouse report in the X10 encoding: its three bytes follow.
                if (form == Form::seven_bit && length == 0 && final == 'M') {
                    for (int i = 0; i < 3; ++i) out += static_cast<char>(recipe.in(0x20, 0x7E));
                }
                break;
            }
            case 4:
                introducer('O', 0x8F);
                out += static_cast<char>(recipe.in(0x20, 0x7E));
                break;
            case 5: {
                constexpr std::array<std::pair<char, unsigned char>, 5> strings = {
                    {{']', 0x9D}, {'P', 0x90}, {'X', 0x98}, {'^', 0x9E}, {'_', 0x9F}}};
                const auto [seven, eight] = strings[recipe.next() % strings.size()];
                const Form form = introducer(seven, eight);
                const unsigned char n = recipe.next();
                const std::size_t length = n > 200 ? 20u * n : n % 16;
                for (std::size_t i = 0; i < length; ++i) {
                    const unsigned char b = recipe.next();
                    // Anything but what ends the string.
                    if (b == 0x07 || b == 0x1B || b == 0x9C || b == 0xC2) continue;
                    out += static_cast<char>(b);
                }
                // BEL, ST as ESC \, or ST in the form of the introducer.
                const unsigned char end = recipe.next() % 3;
                out += end == 0                              ? "\x07"
                       : end == 1 || form == Form::seven_bit ? "\x1b\\"
                       : form == Form::utf8                  ? "\xc2\x9c"
                                                             : "\x9c";
                break;
            }
            case 6:
                // Alt with a key, or an escape sequence with intermediate bytes.
                out += '\x1b';
                if (recipe.next() % 2 == 0) {
                    out += static_cast<char>(recipe.in(0x20, 0x2F));
                    out += static_cast<char>(recipe.in(0x30, 0x7E));
                } else {
                    const unsigned char key = recipe.in(0x60, 0x7E);  // no introducer among them
                    out += static_cast<char>(key);
                }
                break;
            default:
                out += recipe.one_of(invalid);
        }
        const auto last = static_cast<unsigned char>(out.empty() ? 0 : out.back());
        // An 8-bit ST ends a sequence, as ASCII does.
        after_ascii = last < 0x80 || (kind == 5 && last == 0x9C);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::array<std::size_t, 2> widths = {data[0], data[2]};
    const std::size_t every = data[1] & 0x7F;
    const bool hostile = (data[1] & 0x80) != 0;
    const std::span<const std::uint8_t> body(data + 3, size - 3);
    const std::string recipe_bytes = hostile ? hostile_bytes(Recipe(body)) : std::string();
    const std::span<const unsigned char> typed =
        hostile
            ? std::span<const unsigned char>(
                  reinterpret_cast<const unsigned char*>(recipe_bytes.data()), recipe_bytes.size())
            : body;

    constexpr std::string_view prompt = "\nFrase del sigillo ? : ";
    sigillo::LineEditor editor(prompt, capacity);
    std::size_t width = 0;
    const auto columns = [&] { return std::max<std::size_t>(widths[width], 1); };
    // What a terminal that rewraps its rows shows, while the line is edited.
    sigillo::testing::Screen shown(columns(), columns_of);
    const auto show = [&](std::string_view bytes) {
        try {
            shown.show(bytes);
        } catch (const std::runtime_error&) {
            fail("the screen cannot show what the editor sent");
        }
    };
    const std::string prompt_shown = visible(prompt.substr(1), 1);
    const auto start = editor.start(widths[width]);
    check_screen(start);
    show(start);
    check_rows(shown, prompt_shown, editor.line(), columns());
    // The line as last checked. A key that leaves it so and sends nothing leaves the screen as
    // it was checked too, and what was checked then holds still: it is not checked again.
    std::string checked;
    bool open = true;
    std::size_t applied = 0;
    sigillo::split_keys(typed, [&](std::span<const unsigned char> key) {
        const bool was_empty = editor.line().empty();
        const auto [step, screen] = editor.apply(key, widths[width]);
        const bool enter = key.size() == 1 && (key[0] == '\r' || key[0] == '\n');
        if (step == sigillo::LineEditor::Step::done && !enter) fail("done other than at Enter");
        if (step == sigillo::LineEditor::Step::ended && !(was_empty && key[0] == 0x04)) {
            fail("ended other than at Ctrl-D on an empty line");
        }
        check_screen(screen);
        const bool unchanged = screen.empty() && editor.line() == checked;
        if (!unchanged) check_line(editor.line(), hostile);
        // After the line is done, what follows is the dialogue's, no longer the line's.
        open = open && step != sigillo::LineEditor::Step::done &&
               step != sigillo::LineEditor::Step::ended;
        if (open && !unchanged) {
            show(screen);
            check_rows(shown, prompt_shown, editor.line(), columns());
        }
        checked = editor.line();
        if (every > 0 && ++applied % every == 0) {
            width = 1 - width;
            const auto resized = editor.resize(widths[width]);
            check_screen(resized);
            if (open) {
                shown.resize(columns());
                show(resized);
                check_rows(shown, prompt_shown, editor.line(), columns());
            }
        }
    });
    check_screen(editor.redraw(widths[width]));
    return 0;
}
