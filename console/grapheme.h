#pragma once
// Characters as the user sees them: extended grapheme clusters, by the rules of Unicode's UAX #29
// and the properties of the version that grapheme_table.h names, the same as the widths'. An
// accented letter written with a combining accent, a flag and an emoji joined by U+200D are each
// one cluster, which the cursor moves over and a key removes whole.

#include <cstddef>
#include <string_view>

namespace sigillo {

// Byte offsets of cluster boundaries in UTF-8 text. `at` must itself be a boundary. Invalid UTF-8
// bytes are one cluster each.
std::size_t next_cluster(std::string_view text, std::size_t at);      // text.size() at the end
std::size_t previous_cluster(std::string_view text, std::size_t at);  // 0 at the start

// The columns a terminal gives one whole cluster: an emoji with its modifiers or joined by U+200D,
// and a character that U+FE0F asks to show as emoji take two; any other cluster the columns of
// its characters by char_width.h (a base's, its marks none), so a flag two, for its two regional
// indicators; an invalid byte one.
int cluster_width(std::string_view cluster);

}  // namespace sigillo
