#pragma once
// The command line, read the GNU way: short options that may be grouped (-hV, -s5), long ones
// that may be shortened while they stay unambiguous (--se 5, --seed=5, --dr), "--" to end the
// options, and the other words, wherever they stand, making the phrase.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "console/console.h"
#if SIGILLO_DRAWING
#include "sigil/glyph.h"
#endif

namespace sigillo {

// The phrase of a sigil: at most 255 bytes, whether typed or given on the command line.
struct Phrase {
    static constexpr std::size_t capacity = 255;
    std::array<char, capacity> bytes{};
    std::size_t size = 0;

    std::string_view view() const { return {bytes.data(), size}; }
    // Adds text at the end, cut where the phrase is full.
    void append(std::string_view text);
};

struct Options {
    enum class Action { dialogue, help, version };
    Action action = Action::dialogue;
    // Seeds the random source instead of the clock.
    std::optional<std::int16_t> seed;
    // The number of the first anagram shown: those before it are drawn but not shown, so that
    // one anagram of a series can be had again at once. From 1 to first_max; never other than 1
    // in a build without the drawing, whose glyphs' files tell a series' seed and numbers.
    std::int64_t first = 1;
    static constexpr std::int32_t first_max = 1000000;
    // Accented letters count as their base letters in the simplified form.
    bool accents = false;
    // Each glyph shown is also written as an SVG file into this folder. This, `draw` and
    // `drawing` are never set in a build without the drawing.
    std::optional<std::string_view> svg_folder;
    // Each glyph shown is also drawn under its letters.
    bool draw = false;
#if SIGILLO_DRAWING
    // How the glyphs are drawn, and whether their SVG files show the guide under them.
    sigil::Drawing drawing;
#endif
    // The words after the options, joined by single spaces; when given, nothing is asked for it.
    std::optional<Phrase> phrase;
};

// A command line that cannot be followed: what is wrong, and the argument it is wrong with.
struct UsageError {
    std::string_view fault;
    std::string argument;
    std::string_view choices;  // the line that lists the values there are, for a bad one
};

// Whether this build draws glyphs; without the drawing, its options are unknown.
inline constexpr bool build_draws = SIGILLO_DRAWING;

// Reads the arguments after the program's name, knowing the drawing's options only when
// `drawing`. The first of --help, --version and a fault decides, as the options are read in
// order.
std::variant<Options, UsageError> parse_options(std::span<const char* const> args,
                                                bool drawing = build_draws);

// One option: the one place where its names, its value, its help and its needs are written.
struct OptionRow {
    enum class Option { seed, first, accents, svg, draw, method, guide, help, version };
    Option option;
    char letter;             // 0: none
    std::string_view name;   // the long name, without its dashes
    std::string_view value;  // the value's name in the help; empty when it takes none
    std::string_view help;   // what it does, in Italian, as one paragraph
    bool drawing;            // known only in a build with the drawing
    // What the completion offers as the value: a folder's name where `folder`, one of `words`
    // where there are any, and nothing otherwise, where any text may do, as for a seed.
    bool folder = false;
    std::span<const std::string_view> words = {};
};

// Every option, in the order that --help lists them.
std::span<const OptionRow> option_rows();

// The option of option_rows() that a long name, without its dashes, names among those known
// when `drawing`: the one of that name, or else the only one whose name begins with it. Its
// fault when there is none, or more than one.
std::variant<const OptionRow*, std::string_view> option_named(std::string_view name,
                                                              bool drawing = build_draws);

// Writes --help on `con`: the usage, what the program does, the options known when `drawing`,
// and the keys that edit the phrase on a console whose line is read by `input`, in the letters
// of `charset` (in_charset). No line is longer than 79 columns, so that it never wraps on a
// console of 80.
void write_help(Console& con, bool drawing, LineInput input, Charset charset);

}  // namespace sigillo
