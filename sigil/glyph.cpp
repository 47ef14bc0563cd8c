#include "sigil/glyph.h"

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
    {30, "AEIOUY", 0, 60},
    {55, "0123456789", 18, 36},
    {85, "BCDFGHJKLMNPQRSTVWXZ", 9, 18},
}};

constexpr Point centre = {canvas / 2, canvas / 2};

// Every symbol's point, worked out when the program is compiled, by the order of `symbols`.
constexpr std::array<Point, symbols.size()> on_the_wheel = [] {
    std::array<Point, symbols.size()> at{};
    for (const Ring& ring : rings) {
        for (std::size_t k = 0; k < ring.symbols.size(); ++k) {
            const double angle = ring.first_angle + ring.step * static_cast<double>(k);
            at[symbols.find(ring.symbols[k])] = {centre.x + ring.radius * sine_of_degrees(angle),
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

// The segment of bar_length centred on `at`, perpendicular to the direction from `from`.
Segment across(Point from, Point at) {
    const double dx = at.x - from.x, dy = at.y - from.y;
    const double half = bar_length / 2 / std::sqrt(dx * dx + dy * dy);
    return {{at.x - dy * half, at.y + dx * half}, {at.x + dy * half, at.y - dx * half}};
}

}  // namespace

std::optional<Point> position(char symbol) {
    const std::size_t i = symbols.find(symbol);
    if (i == symbols.npos) return std::nullopt;
    return on_the_wheel[i];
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
        glyph.bar = across(centre, points[0]);
        return glyph;
    }
    glyph.path[0] = toward(points[0], points[1], circle_radius);
    for (std::size_t i = 1; i <= last; ++i) glyph.path[i] = points[i];
    glyph.path_size = letters.size();
    glyph.bar = across(points[last - 1], points[last]);
    return glyph;
}

}  // namespace sigillo::sigil
