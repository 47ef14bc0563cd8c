#pragma once
// The glyph of a sequence of letters on the sigil wheel: the 36 symbols of a simplified form on
// three rings of a 200 × 200 canvas, and the path that visits the letters in their order, from
// a start circle to an end bar, in the square frame that fits it. Every drawing of a glyph, in
// SVG or in the terminal, is made from this geometry, so one anagram gives the same glyph
// everywhere.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace sigillo::sigil {

// The symbols on the wheel's rings, from the centre out: the vowels, the digits and the other
// letters.
inline constexpr std::array<std::string_view, 3> ring_symbols = {"AEIOUY", "0123456789",
                                                                 "BCDFGHJKLMNPQRSTVWXZ"};

// The most letters a glyph has, each symbol of the wheel once, and so the longest path.
inline constexpr std::size_t max_letters =
    ring_symbols[0].size() + ring_symbols[1].size() + ring_symbols[2].size();

// A point of the canvas: x grows rightward and y downward from the top left corner.
struct Point {
    double x = 0;
    double y = 0;
};

inline constexpr double canvas = 200;
// The marks and the stroke of a glyph framed by the whole canvas; a smaller frame scales them
// down with its side.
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

// The square a glyph is drawn in: its top left corner and its side. It may reach past the canvas.
struct Frame {
    Point corner;
    double side = canvas;
};

struct Glyph {
    std::size_t letters = 0;  // none: nothing is drawn, in the whole canvas
    // For two letters or more, a square of side max(60, e / 0.8) centred on the bounding box of
    // the letters' points, e the larger of the box's width and height, so that the margin of a
    // tenth of the side holds every mark; for one letter, a square of 40 centred on its point.
    Frame frame;
    Point start;  // the first letter's point, the centre of the start circle
    double radius = circle_radius;
    double stroke = stroke_width;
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
// max_letters of them. With two letters or more, the marks and the stroke scale with the frame,
// by its side over the canvas's; one letter has its marks at their whole size, in a frame a
// fifth of the canvas, and the stroke scaled as every other glyph's.
Glyph glyph_of(std::string_view letters);

}  // namespace sigillo::sigil
