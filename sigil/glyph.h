#pragma once
// The glyph of a sequence of letters: the path that visits the letters' points in their order,
// from a start circle to an end bar, in the square frame that fits it, with the symbols placed
// by one of the methods (sigil/method.h). Every drawing of a glyph, in SVG or in the terminal,
// is made from this geometry, so one anagram drawn one way gives the same glyph everywhere.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "sigil/method.h"

namespace sigillo::sigil {

// The marks and the stroke of a glyph framed by the whole canvas; a smaller frame scales them
// down with its side.
inline constexpr double circle_radius = 5;
inline constexpr double repeat_radius = 2.5;
inline constexpr double bar_length = 16;
inline constexpr double stroke_width = 3;

// How a glyph is drawn: where its symbols stand, and whether the construction is drawn faintly
// under it, which only an SVG file shows.
struct Drawing {
    Method method = Method::wheel;
    bool guide = false;
};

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
    Drawing drawing;
    std::size_t letters = 0;  // none: nothing is drawn, in the whole canvas
    // With the guide, the whole canvas. Otherwise, for two points or more, a square of side
    // max(60, e / 0.8) centred on the bounding box of the points, e the larger of the box's
    // width and height, so that the margin of a tenth of the side holds every mark; for one
    // point, a square of 40 centred on it.
    Frame frame;
    Point start;  // the first point, the centre of the start circle
    double radius = circle_radius;
    double stroke = stroke_width;
    // The path: from the circle's edge toward the second point, then through each later point
    // in order. Letters that follow one another in one cell are one point. A single point has
    // none.
    std::array<Point, symbol_count> path{};
    std::size_t path_size = 0;
    // Centred on the last point, across the last segment; for a single point, across the line
    // from the canvas's centre, or level where the point is the centre.
    Segment bar;
    // A circle of `repeat` about each point of the path that stands for letters in a row.
    std::array<Point, symbol_count / 2> repeats{};
    std::size_t repeat_count = 0;
    double repeat = repeat_radius;

    std::span<const Point> path_points() const { return {path.data(), path_size}; }
    std::span<const Point> repeat_points() const { return {repeats.data(), repeat_count}; }
};

// The glyph of `letters` drawn as `drawing` says, each of which is A-Z or 0-9 and appears at
// most once; at most symbol_count of them. With two points or more, the marks and the stroke
// scale with the frame, by its side over the canvas's; one point has its circle and bar at their
// whole size, and the stroke scaled as every other glyph's. Letters that all fall in one cell
// are drawn as one letter.
Glyph glyph_of(std::string_view letters, Drawing drawing = {});

}  // namespace sigillo::sigil
