/*
 * Holds where each symbol stands in each method, as one table built at compile time from the ring
 * descriptions and the number squares. The two place_on overloads fill the table, one ring or one
 * square at a time, and position() then only looks up by method and symbol number. The squares'
 * own geometry comes from centre_of, which both the table and Square::cell_centre use, so grid and
 * symbols agree. The table and the list of squares are indexed by the enum's values, so the order
 * of Method, methods and squares must change together.
 */
#include "sigil/method.h"

#include "sigil/trig.h"

namespace sigillo::sigil {

namespace {

struct Ring {
    double radius;
    std::string_view symbols;
    double first_angle;  // in degrees, clockwise from 12 o'clock
    // The step times the number of symbols is a full turn, 6 × 60, 10 × 36 and 20 × 18, so the
    // symbols stand evenly around their ring.
    double step;
};
// No two symbols share an angle; the nearest two, U and 6, are 25.4 units apart.
constexpr std::array<Ring, 3> wheel_rings = {{
    {30, "AEIOUY", 0, 60},
    {55, "0123456789", 18, 36},
    {85, "BCDFGHJKLMNPQRSTVWXZ", 9, 18},
}};
// Every symbol by its number, at 10 · (n - 1) degrees.
constexpr double circle_ring_radius = 85;
// Symbol_count steps of 10 degrees make the full 360, so the last symbol, 9, stands at 350 and
// does not meet A at 0.
constexpr double circle_step = 10;

// The squares as the Renaissance tables give them, one row of the square to a line.
// clang-format off
constexpr std::array<std::uint8_t, 9> saturn = {
     4,  9,  2,
     3,  5,  7,
     8,  1,  6,
};
constexpr std::array<std::uint8_t, 16> jupiter = {
     4, 14, 15,  1,
     9,  7,  6, 12,
     5, 11, 10,  8,
    16,  2,  3, 13,
};
constexpr std::array<std::uint8_t, 25> mars = {
    11, 24,  7, 20,  3,
     4, 12, 25,  8, 16,
    17,  5, 13, 21,  9,
    10, 18,  1, 14, 22,
    23,  6, 19,  2, 15,
};
constexpr std::array<std::uint8_t, 36> sun = {
     6, 32,  3, 34, 35,  1,
     7, 11, 27, 28,  8, 30,
    19, 14, 16, 15, 23, 24,
    18, 20, 22, 21, 17, 13,
    25, 29, 10,  9, 26, 12,
    36,  5, 33,  4,  2, 31,
};
constexpr std::array<std::uint8_t, 49> venus = {
    22, 47, 16, 41, 10, 35,  4,
     5, 23, 48, 17, 42, 11, 29,
    30,  6, 24, 49, 18, 36, 12,
    13, 31,  7, 25, 43, 19, 37,
    38, 14, 32,  1, 26, 44, 20,
    21, 39,  8, 33,  2, 27, 45,
    46, 15, 40,  9, 34,  3, 28,
};
constexpr std::array<std::uint8_t, 64> mercury = {
     8, 58, 59,  5,  4, 62, 63,  1,
    49, 15, 14, 52, 53, 11, 10, 56,
    41, 23, 22, 44, 45, 19, 18, 48,
    32, 34, 35, 29, 28, 38, 39, 25,
    40, 26, 27, 37, 36, 30, 31, 33,
    17, 47, 46, 20, 21, 43, 42, 24,
     9, 55, 54, 12, 13, 51, 50, 16,
    64,  2,  3, 61, 60,  6,  7, 57,
};
constexpr std::array<std::uint8_t, 81> moon = {
    37, 78, 29, 70, 21, 62, 13, 54,  5,
     6, 38, 79, 30, 71, 22, 63, 14, 46,
    47,  7, 39, 80, 31, 72, 23, 55, 15,
    16, 48,  8, 40, 81, 32, 64, 24, 56,
    57, 17, 49,  9, 41, 73, 33, 65, 25,
    26, 58, 18, 50,  1, 42, 74, 34, 66,
    67, 27, 59, 10, 51,  2, 43, 75, 35,
    36, 68, 19, 60, 11, 52,  3, 44, 76,
    77, 28, 69, 20, 61, 12, 53,  4, 45,
};
// clang-format on

// The squares by the methods' order, from Saturn's of order 3 to the Moon's of order 9.
constexpr std::array<std::span<const std::uint8_t>, 7> squares = {saturn, jupiter, mars, sun,
                                                                  venus,  mercury, moon};
constexpr std::size_t least_order = 3;

constexpr std::optional<Square> square_in(Method method) {
    if (method == Method::wheel || method == Method::circle) return std::nullopt;
    // Wheel and circle must have returned by now, as they come before saturn and the unsigned
    // difference would wrap. Mars is 4 - 2 = 2, which gives order 3 + 2 = 5 and squares[2].
    const std::size_t i =
        static_cast<std::size_t>(method) - static_cast<std::size_t>(Method::saturn);
    return Square{least_order + i, squares[i]};
}

constexpr double square_low = 20;
constexpr double square_side = 160;

// The remainder is the column and the quotient the row, and the added half reaches the middle of
// the cell. In order 4, with side 40, cell 6 is column 2, row 1: (20 + 2.5 × 40, 20 + 1.5 × 40) =
// (120, 80).
constexpr Point centre_of(const Square& square, std::size_t cell) {
    const double side = square_side / static_cast<double>(square.order);
    return {square_low + (static_cast<double>(cell % square.order) + 0.5) * side,
            square_low + (static_cast<double>(cell / square.order) + 0.5) * side};
}

using Places = std::array<Point, symbol_count>;

// The sine goes to x and the cosine is subtracted from y, which grows downward, so angle 0 is
// straight up and 90 is to the right.
constexpr Point on_ring(double radius, double angle) {
    return {centre.x + radius * sine_of_degrees(angle),
            centre.y - radius * cosine_of_degrees(angle)};
}

// The position in the ring's string sets the angle, the symbol's own number the slot: E, second on
// the inner ring, stands at 60 degrees and goes to slot 4. A symbol left out of every ring would
// keep the point (0, 0).
constexpr void place_on(const Ring& ring, Places& at) {
    for (std::size_t k = 0; k < ring.symbols.size(); ++k) {
        at[symbol_number(ring.symbols[k]) - 1] =
            on_ring(ring.radius, ring.first_angle + ring.step * static_cast<double>(k));
    }
}

// Symbol number n goes to the cell that holds ((n - 1) mod k²) + 1.
constexpr void place_on(const Square& square, Places& at) {
    const std::size_t cells = square.order * square.order;
    for (std::size_t cell = 0; cell < cells; ++cell) {
        // Stepping by the number of cells finds all symbols that share the cell: Saturn's 4 takes
        // 4, 13, 22 and 31, that is D, M, V and the digit 4. In squares above order 6, a cell
        // whose number is over 36 gets none.
        for (std::size_t n = square.numbers[cell]; n <= symbol_count; n += cells) {
            at[n - 1] = centre_of(square, cell);
        }
    }
}

// Every symbol's point in every method, by the methods' order and the symbols' numbers, worked
// out when the program is compiled.
constexpr std::array<Places, methods.size()> places = [] {
    std::array<Places, methods.size()> at{};
    for (const Method method : methods) {
        Places& in = at[static_cast<std::size_t>(method)];
        if (method == Method::wheel) {
            for (const Ring& ring : wheel_rings) place_on(ring, in);
        } else if (method == Method::circle) {
            for (std::size_t n = 1; n <= symbol_count; ++n) {
                in[n - 1] = on_ring(circle_ring_radius, circle_step * static_cast<double>(n - 1));
            }
        } else {
            // Wheel and circle are handled above, so square_in has a value here.
            place_on(*square_in(method), in);
        }
    }
    return at;
}();

}  // namespace

double Square::cell_side() const {
    return square_side / static_cast<double>(order);
}

Point Square::cell_centre(std::size_t cell) const {
    return centre_of(*this, cell);
}

std::optional<Square> square_of(Method method) {
    return square_in(method);
}

std::span<const double> rings_of(Method method) {
    // Static, because the returned span only points at the array and must stay valid after the
    // call.
    static constexpr std::array<double, 3> wheel = {wheel_rings[0].radius, wheel_rings[1].radius,
                                                    wheel_rings[2].radius};
    static constexpr std::array<double, 1> circle = {circle_ring_radius};
    if (method == Method::wheel) return wheel;
    if (method == Method::circle) return circle;
    return {};
}

std::optional<Point> position(char symbol, Method method) {
    const std::size_t number = symbol_number(symbol);
    // Zero must be turned away before the lookup, where number - 1 would wrap to a huge index.
    if (number == 0) return std::nullopt;
    return places[static_cast<std::size_t>(method)][number - 1];
}

}  // namespace sigillo::sigil
