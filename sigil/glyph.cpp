#include "sigil/glyph.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "sigil/trig.h"

namespace sigillo::sigil {

namespace {

struct Ring {
    double radius;
    std::string_view symbols;
    double first_angle;  // in degrees, clockwise from 12 o'clock
    double step;
};
// No two symbols share an angle; the nearest two, U and 6, are 25.4 units apart.
constexpr std::array<Ring, 3> rings = {{
    {30, ring_symbols[0], 0, 60},
    {55, ring_symbols[1], 18, 36},
    {85, ring_symbols[2], 9, 18},
}};

constexpr Point centre = {canvas / 2, canvas / 2};

// The frame: the letters' points fill at most this much of its side, leaving a margin of a
// tenth on each side, past the 9.5 / 200 of the side that the marks and the stroke reach
// beyond a point. Two letters close together still get a frame of the least side, and one
// letter, whose glyph is its marks alone, a frame that they fill.
constexpr double filled = 0.8;
constexpr double least_side = 60;
constexpr double one_letter_side = 40;

// The square of `side` centred on the box from `low` to `high`.
Frame square_around(Point low, Point high, double side) {
    return {{(low.x + high.x - side) / 2, (low.y + high.y - side) / 2}, side};
}

// Every symbol's point, ring by ring from the centre out, worked out when the program is
// compiled.
constexpr std::array<Point, max_letters> on_the_wheel = [] {
    std::array<Point, max_letters> at{};
    std::size_t i = 0;
    for (const Ring& ring : rings) {
        for (std::size_t k = 0; k < ring.symbols.size(); ++k) {
            const double angle = ring.first_angle + ring.step * static_cast<double>(k);
            at[i++] = {centre.x + ring.radius * sine_of_degrees(angle),
                       centre.y - ring.radius * cosine_of_degrees(angle)};
        }
    }
    return at;
}();

Point toward(Point from, Point to, double distance) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    return {from.x + dx / length * distance, from.y + dy / length * distance};
}

// The segment of `length` centred on `at`, perpendicular to the direction from `from`.
Segment across(Point from, Point at, double length) {
    const double dx = at.x - from.x, dy = at.y - from.y;
    const double half = length / 2 / std::sqrt(dx * dx + dy * dy);
    return {{at.x - dy * half, at.y + dx * half}, {at.x + dy * half, at.y - dx * half}};
}

}  // namespace

std::optional<Point> position(char symbol) {
    std::size_t first = 0;  // the ring's first symbol in on_the_wheel
    for (const Ring& ring : rings) {
        const std::size_t k = ring.symbols.find(symbol);
        if (k != ring.symbols.npos) return on_the_wheel[first + k];
        first += ring.symbols.size();
    }
    return std::nullopt;
}

Glyph glyph_of(std::string_view letters) {
    assert(letters.size() <= max_letters);
    Glyph glyph;
    glyph.letters = letters.size();
    if (letters.empty()) return glyph;
    std::array<Point, max_letters> points;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const std::optional<Point> at = position(letters[i]);
        assert(at);
        points[i] = at.value_or(centre);
    }
    glyph.start = points[0];
    const std::size_t last = letters.size() - 1;
    if (last == 0) {
        glyph.frame = square_around(points[0], points[0], one_letter_side);
        glyph.stroke = stroke_width * one_letter_side / canvas;
        glyph.bar = across(centre, points[0], bar_length);
        return glyph;
    }
    Point low = points[0], high = points[0];
    for (std::size_t i = 1; i <= last; ++i) {
        low = {std::min(low.x, points[i].x), std::min(low.y, points[i].y)};
        high = {std::max(high.x, points[i].x), std::max(high.y, points[i].y)};
    }
    const double extent = std::max(high.x - low.x, high.y - low.y);
    glyph.frame = square_around(low, high, std::max(least_side, extent / filled));
    const double scale = glyph.frame.side / canvas;
    glyph.radius = circle_radius * scale;
    glyph.stroke = stroke_width * scale;
    glyph.path[0] = toward(points[0], points[1], glyph.radius);
    for (std::size_t i = 1; i <= last; ++i) glyph.path[i] = points[i];
    glyph.path_size = letters.size();
    glyph.bar = across(points[last - 1], points[last], bar_length * scale);
    return glyph;
}

}  // namespace sigillo::sigil
