#pragma once
// How many columns a terminal gives a character, by the Unicode Character Database of the
// version that char_width_table.h names (unicode_version): two for East Asian wide and fullwidth
// characters and for pictographs shown as emoji by default, none for combining and enclosing
// marks, format characters and Hangul medial vowels and final consonants, one for the rest.
// char_width_table.py makes the table from the database and says each rule.

#include <cstddef>

namespace sigillo {

// A run of code points that take the same number of columns, other than one.
struct WidthRange {
    char32_t first, last;
    unsigned char columns;
};

// The columns that a terminal gives `c`: 0, 1 or 2.
std::size_t char_width(char32_t c);

}  // namespace sigillo
