#pragma once
// How many columns a terminal gives a character, by the Unicode Character Database of the
// version that char_width_table.h names (unicode_version, 15.0.0): two for East Asian wide and
// fullwidth characters and for pictographs shown as emoji by default, none for combining and
// enclosing marks, format characters and Hangul medial vowels and final consonants, one for the
// rest. char_width_table.py makes the table from the database and says each rule.

#include <cstddef>
#include <cstdint>

namespace sigillo {

// An entry of the table: from `first` on, up to the next entry, a character takes `columns`.
struct WidthChange {
    char32_t first;
    std::uint8_t columns;
};

// The columns that a terminal gives `c`: 0, 1 or 2.
std::size_t char_width(char32_t c);

}  // namespace sigillo
