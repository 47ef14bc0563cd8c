#include "console/grapheme.h"

#include <algorithm>

#include "console/char_width.h"
#include "console/grapheme_table.h"
#include "console/utf8.h"

namespace sigillo {
namespace {

using namespace grapheme_break;

Value value_of(char32_t c) {
    // Printable ASCII, the most of any line, without the search: bench/README.md says what it
    // saves.
    if (c >= 0x20 && c < 0x7F) return other;
    // The last change at or before c, whatever its value; before the first, Other.
    const auto after = std::upper_bound(changes.begin(), changes.end(), change(c, other) | 15);
    if (after == changes.begin()) return other;
    const auto value = static_cast<Value>(*(after - 1) & 15);
    // A Hangul syllable is LVT where it has a final consonant: its index is not a multiple of 28.
    return value == lv && (c - 0xAC00) % 28 != 0 ? lvt : value;
}

// One character of the text, or one invalid byte, which breaks as a control does.
struct Point {
    char32_t code;
    std::size_t length;
    Value value;
};

Point point_at(std::string_view text, std::size_t at) {
    const Utf8Char c = decode_utf8(text.substr(at));
    if (c.length == 0) return {0xFFFD, 1, control};
    return {c.code, c.length, value_of(c.code)};
}

// The character whose form ends at `at`. It is the one that begins a few bytes before and is
// that long: no valid form begins inside another, so this is the one that reading forwards
// finds; else the byte before, an invalid one.
Point point_before(std::string_view text, std::size_t at) {
    std::size_t length = 1;
    for (std::size_t n = 2; n <= 4 && n <= at; ++n) {
        if (decode_utf8(text.substr(at - n)).length == n) {
            length = n;
            break;
        }
    }
    return point_at(text, at - length);
}

// Whether a cluster goes on from a character of value `b` to one of value `a`, by UAX #29's rules
// in their order: CR LF, controls, Hangul syllables, marks and prepended characters, emoji joined
// by U+200D, then flags. The last two depend on what comes before: `pictograph_before` says
// whether the U+200D follows a pictograph and its extending marks, `odd_regionals` whether the run
// of regional indicators that ends with `b` holds an odd number of them (a flag is two, paired
// from the run's start). Each is asked only where its rule applies.
template <typename PictographBefore, typename OddRegionals>
bool joins(Value b, Value a, PictographBefore pictograph_before, OddRegionals odd_regionals) {
    if (b == cr && a == lf) return true;
    if (b == cr || b == lf || b == control || a == cr || a == lf || a == control) return false;
    if (b == l && (a == l || a == v || a == lv || a == lvt)) return true;
    if ((b == lv || b == v) && (a == v || a == t)) return true;
    if ((b == lvt || b == t) && a == t) return true;
    if (a == extend || a == zwj || a == spacing_mark || b == prepend) return true;
    if (b == zwj && a == pictographic) return pictograph_before();
    if (b == regional && a == regional) return odd_regionals();
    return false;
}

// The run of characters of one value that ends at `at`: where it begins, and how many it holds.
struct Run {
    std::size_t start;
    std::size_t count;
};

Run run_before(std::string_view text, std::size_t at, Value value) {
    Run run{at, 0};
    while (run.start > 0) {
        const Point p = point_before(text, run.start);
        if (p.value != value) break;
        run.start -= p.length;
        ++run.count;
    }
    return run;
}

// Whether a cluster may end at `at`, with what comes before it read backwards.
bool is_boundary(std::string_view text, std::size_t at) {
    if (at == 0 || at >= text.size()) return true;
    const Point before = point_before(text, at);
    const auto pictograph_before = [&] {
        const Run marks = run_before(text, at - before.length, extend);
        return marks.start > 0 && point_before(text, marks.start).value == pictographic;
    };
    const auto odd_regionals = [&] { return run_before(text, at, regional).count % 2 == 1; };
    return !joins(before.value, point_at(text, at).value, pictograph_before, odd_regionals);
}

// Whether `next`, in the cluster that `first` begins, makes the cluster an emoji: U+FE0F, a skin
// tone or U+200D after a pictograph; U+FE0F after a keycap's base, the only other characters that
// it shows as emoji (grapheme_table.py checks that). A flag needs no rule: its two regional
// indicators take a column each, as terminals lay them out, and so do the marks after them.
bool shows_emoji(Point first, Point next) {
    if (first.code == U'#' || first.code == U'*' || (first.code >= U'0' && first.code <= U'9')) {
        return next.code == 0xFE0F;
    }
    const bool skin_tone = next.code >= 0x1F3FB && next.code <= 0x1F3FF;
    return first.value == pictographic && (next.code == 0xFE0F || next.value == zwj || skin_tone);
}

}  // namespace

std::size_t next_cluster(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    // Read forwards from a boundary, each character once, keeping what the rules ask of what
    // came before: nothing before the boundary bears on them.
    Point before = point_at(text, at);
    bool after_pictograph = false;  // what precedes `before` ends in a pictograph and its marks
    std::size_t regionals = 0;      // the regional indicators in a row that end with `before`
    for (at += before.length; at < text.size(); at += before.length) {
        const Point next = point_at(text, at);
        regionals = before.value == regional ? regionals + 1 : 0;
        if (!joins(
                before.value, next.value, [&] { return after_pictograph; },
                [&] { return regionals % 2 == 1; })) {
            break;
        }
        after_pictograph =
            before.value == pictographic || (before.value == extend && after_pictograph);
        before = next;
    }
    return at;
}

std::size_t previous_cluster(std::string_view text, std::size_t at) {
    if (at == 0) return 0;
    do {
        at -= point_before(text, at).length;
    } while (!is_boundary(text, at));
    return at;
}

int cluster_width(std::string_view cluster) {
    if (cluster.empty()) return 0;
    // A cluster of one character, as most are, takes its columns without its break property.
    const Utf8Char only = decode_utf8(cluster);
    if (only.length == cluster.size()) return static_cast<int>(char_width(only.code));
    const Point first = point_at(cluster, 0);
    std::size_t columns = char_width(first.code);
    for (std::size_t at = first.length; at < cluster.size();) {
        const Point next = point_at(cluster, at);
        if (shows_emoji(first, next)) return 2;
        columns += char_width(next.code);
        at += next.length;
    }
    return static_cast<int>(columns);
}

}  // namespace sigillo
