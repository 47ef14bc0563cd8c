#include "sigil/glyph.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>

namespace sigillo::sigil {

namespace {

// The frame: the points fill at most this much of its side, leaving a margin of a tenth on
// each side, past the 9.5 / 200 of the side that the marks and the stroke reach beyond a point.
// Two points close together still get a frame of the least side, and one point, whose glyph is
// its marks alone, a frame that they fill.
constexpr double filled = 0.8;
constexpr double least_side = 60;
constexpr double one_point_side = 40;

// The square of `side` centred on the box from `low` to `high`.
Frame square_around(Point low, Point high, double side) {
    return {{(low.x + high.x - side) / 2, (low.y + high.y - side) / 2}, side};
}

Point toward(Point from, Point to, double distance) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    return {from.x + dx / length * distance, from.y + dy / length * distance};
}

// The segment of `length` centred on `at`, perpendicular to the direction from `from`; level
// where the two are one point, which gives no direction.
Segment across(Point from, Point at, double length) {
    const double dx = at.x - from.x, dy = at.y - from.y;
    if (dx == 0 && dy == 0) return {{at.x - length / 2, at.y}, {at.x + length / 2, at.y}};
    const double half = length / 2 / std::sqrt(dx * dx + dy * dy);
    return {{at.x - dy * half, at.y + dx * half}, {at.x + dy * half, at.y - dx * half}};
}

bool same(Point a, Point b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

Glyph glyph_of(std::string_view letters, Drawing drawing) {
    assert(letters.size() <= symbol_count);
    Glyph glyph;
    glyph.drawing = drawing;
    glyph.letters = letters.size();
    if (letters.empty()) return glyph;
    // The points of the path: letters that follow one another in one cell are one, whose point
    // is computed the same way each time, so that it is equal to the last bit.
    std::array<Point, symbol_count> points;
    std::size_t count = 0;
    bool repeated = false;
    for (const char letter : letters) {
        const std::optional<Point> at = position(letter, drawing.method);
        assert(at);
        const Point p = at.value_or(centre);
        if (count > 0 && same(p, points[count - 1])) {
            if (!repeated) glyph.repeats[glyph.repeat_count++] = p;
            repeated = true;
            continue;
        }
        points[count++] = p;
        repeated = false;
    }
    glyph.start = points[0];
    const std::size_t last = count - 1;
    if (last == 0) {
        // Drawn as one letter, without a mark of its repeats.
        glyph.repeat_count = 0;
        glyph.frame = drawing.guide ? Frame{} : square_around(points[0], points[0], one_point_side);
        glyph.stroke = stroke_width * glyph.frame.side / canvas;
        glyph.bar = across(centre, points[0], bar_length);
        return glyph;
    }
    Point low = points[0], high = points[0];
    for (std::size_t i = 1; i <= last; ++i) {
        low = {std::min(low.x, points[i].x), std::min(low.y, points[i].y)};
        high = {std::max(high.x, points[i].x), std::max(high.y, points[i].y)};
    }
    const double extent = std::max(high.x - low.x, high.y - low.y);
    glyph.frame =
        drawing.guide ? Frame{} : square_around(low, high, std::max(least_side, extent / filled));
    const double scale = glyph.frame.side / canvas;
    glyph.radius = circle_radius * scale;
    glyph.repeat = repeat_radius * scale;
    glyph.stroke = stroke_width * scale;
    glyph.path[0] = toward(points[0], points[1], glyph.radius);
    for (std::size_t i = 1; i <= last; ++i) glyph.path[i] = points[i];
    glyph.path_size = count;
    glyph.bar = across(points[last - 1], points[last], bar_length * scale);
    return glyph;
}

}  // namespace sigillo::sigil
