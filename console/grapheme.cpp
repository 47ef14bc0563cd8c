#include "console/grapheme.h"

#include <algorithm>

#include "console/char_width.h"
#include "console/grapheme_table.h"
#include "console/utf8.h"

namespace sigillo {
namespace {

using namespace grapheme_break;

Value value_of(char32_t c) {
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

Point point_before(std::string_view text, std::size_t at) {
    // A character's form ends at `at` where one begins a few bytes before and is that long: no
    // valid form begins inside another, so this is the one that reading forwards finds.
    for (std::size_t length = 2; length <= 4 && length <= at; ++length) {
        const Point p = point_at(text, at - length);
        if (p.length == length) return p;
    }
    return point_at(text, at - 1);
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

// Whether a cluster may end at `at`, by UAX #29's rules in their order: CR LF, controls, Hangul
// syllables, marks and prepended characters, emoji joined by U+200D, then flags.
bool is_boundary(std::string_view text, std::size_t at) {
    if (at == 0 || at >= text.size()) return true;
    const Point before = point_before(text, at);
    const Value b = before.value;
    const Value a = point_at(text, at).value;
    if (b == cr && a == lf) return false;
    if (b == cr || b == lf || b == control || a == cr || a == lf || a == control) return true;
    if (b == l && (a == l || a == v || a == lv || a == lvt)) return false;
    if ((b == lv || b == v) && (a == v || a == t)) return false;
    if ((b == lvt || b == t) && a == t) return false;
    if (a == extend || a == zwj || a == spacing_mark || b == prepend) return false;
    if (b == zwj && a == pictographic) {
        // Joined where the U+200D follows a pictograph and its extending marks.
        const Run marks = run_before(text, at - before.length, extend);
        return marks.start == 0 || point_before(text, marks.start).value != pictographic;
    }
    // Regional indicators pair from the start of their run: a flag is two.
    if (b == regional && a == regional) return run_before(text, at, regional).count % 2 == 0;
    return true;
}

// Whether `next`, in the cluster that `first` begins, makes the cluster an emoji: U+FE0F, a skin
// tone or U+200D after a pictograph; U+FE0F after a keycap's base, the only other characters that
// it shows as emoji (grapheme_table.py checks that); a second regional indicator, a flag.
bool shows_emoji(Point first, Point next) {
    if (first.value == regional) return next.value == regional;
    if (first.code == U'#' || first.code == U'*' || (first.code >= U'0' && first.code <= U'9')) {
        return next.code == 0xFE0F;
    }
    const bool skin_tone = next.code >= 0x1F3FB && next.code <= 0x1F3FF;
    return first.value == pictographic && (next.code == 0xFE0F || next.value == zwj || skin_tone);
}

}  // namespace

std::size_t next_cluster(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    do {
        at += point_at(text, at).length;
    } while (!is_boundary(text, at));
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
