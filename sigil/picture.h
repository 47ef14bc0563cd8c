#pragma once
// A glyph as a picture of text for the terminal: 40 cells across and 20 down. Its lines are
// drawn with Bresenham's algorithm and its start circle with the midpoint algorithm. Empty
// cells are blanks, and each line ends "\n" with its trailing blanks dropped; an empty glyph
// gives no picture at all.

#include <string>

#include "sigil/glyph.h"

namespace sigillo::sigil {

inline constexpr int picture_columns = 40;
inline constexpr int picture_rows = 20;

// Unicode braille in UTF-8, 2 × 4 dots a cell: one dot for every 2.5 units.
std::string braille_of(const Glyph& glyph);

// Half blocks of code page 437 and 850 (0xDF upper, 0xDC lower, 0xDB full), 1 × 2 dots a cell:
// one dot for every 5 units, for a console that shows a code page rather than Unicode.
std::string half_blocks_of(const Glyph& glyph);

}  // namespace sigillo::sigil
