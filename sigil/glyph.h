#pragma once
// The glyph of a sequence of letters on the sigil wheel: the 36 symbols of a simplified form on
// three rings of a 200 × 200 canvas, and the path that visits the letters in their order, from
// a start circle to an end bar. Every drawing of a glyph, in SVG or in the terminal, is made
// from this geometry, so one anagram gives the same glyph everywhere.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "sigil/symbols.h"

namespace sigillo::sigil {

// A point of the canvas: x grows rightward and y downward from the top left corner.
struct Point {
    double x = 0;
    double y = 0;
};

inline constexpr double canvas = 200;
inline constexpr double circle_radius = 5;
inline constexpr double bar_length = 16;
inline constexpr double stroke_width = 3;

// Where a symbol stands: A-Z or 0-9; nothing for any other byte.
std::optional<Point> position(char symbol);

// A segment of the canvas.
struct Segment {
    Point from;
    Point to;
};

struct Glyph {
    std::size_t letters = 0;  // none: nothing is drawn
    Point start;              // the first letter's point, the centre of the start circle
    // The path: from the circle's edge toward the second letter, then through each later letter
    // in order. A single letter has none.
    std::array<Point, max_letters> path{};
    std::size_t path_size = 0;
    // Centred on the last letter, across the last segment; for a single letter, across the line
    // from the wheel's centre.
    Segment bar;

    std::span<const Point> path_points() const { return {path.data(), path_size}; }
};

// The glyph of `letters`, each of which stands on the wheel and appears at most once; at most
// max_letters of them.
Glyph glyph_of(std::string_view letters);

}  // namespace sigillo::sigil
