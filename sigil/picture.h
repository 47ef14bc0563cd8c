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
// The most rows a picture has, past any screen that a person reads: its braille dots then take
// 16 MiB while it is drawn, where a terminal that says it is 65535 rows high would ask for GiBs.
inline constexpr int most_picture_rows = 1024;

// Unicode braille in UTF-8, 2 × 4 dots a cell: at 20 rows, one dot for every frame side / 80.
std::string braille_of(const Glyph& glyph, int rows);

// Half blocks of code page 437 and 850 (0xDF upper, 0xDC lower, 0xDB full), 1 × 2 dots a cell,
// for a console that shows a code page rather than Unicode.
std::string half_blocks_of(const Glyph& glyph, int rows);

}  // namespace sigillo::sigil
