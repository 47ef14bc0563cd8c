#pragma once
// A glyph as a picture of text for the terminal, showing its frame: `rows` cells down and twice
// as many across, so that it stands square, from 1 × 2 cells up. Its lines are drawn with
// Bresenham's algorithm and its circles with the midpoint algorithm. Empty cells are blanks,
// and each line ends "\n" with its trailing blanks dropped; an empty glyph gives no picture at
// all. The guide is never drawn, since the picture cannot show its letters.

#include <string>

#include "sigil/glyph.h"

namespace sigillo::sigil {

// The picture where it is not fitted to a screen, in cells.
inline constexpr int picture_rows = 20;
inline constexpr int picture_columns = 2 * picture_rows;

// Unicode braille in UTF-8, 2 × 4 dots a cell: at 20 rows, one dot for every frame side / 80.
std::string braille_of(const Glyph& glyph, int rows);

// Half blocks of code page 437 and 850 (0xDF upper, 0xDC lower, 0xDB full), 1 × 2 dots a cell,
// for a console that shows a code page rather than Unicode.
std::string half_blocks_of(const Glyph& glyph, int rows);

}  // namespace sigillo::sigil
