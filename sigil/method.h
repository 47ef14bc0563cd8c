#pragma once
// The ways of drawing a glyph, which differ only in where the 36 symbols stand on the 200 × 200
// canvas: the wheel of three rings, the circle of one ring, and the magic square of each of the
// seven planets, the kamea, whose cells hold the symbols by their numbers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace sigillo::sigil {

// A point of the canvas: x grows rightward and y downward from the top left corner.
struct Point {
    double x = 0;
    double y = 0;
};

inline constexpr double canvas = 200;
inline constexpr Point centre = {canvas / 2, canvas / 2};

// The symbols are numbered from 1: A-Z are 1 to 26 and 0-9 are 27 to 36.
inline constexpr std::size_t symbol_count = 36;

// A symbol's number; 0 for any other byte.
constexpr std::size_t symbol_number(char symbol) {
    if (symbol >= 'A' && symbol <= 'Z') return static_cast<std::size_t>(symbol - 'A') + 1;
    if (symbol >= '0' && symbol <= '9') return static_cast<std::size_t>(symbol - '0') + 27;
    return 0;
}

// The symbol of a number from 1 to symbol_count.
constexpr char symbol_of(std::size_t number) {
    return static_cast<char>(number <= 26 ? 'A' + (number - 1) : '0' + (number - 27));
}

enum class Method : std::uint8_t {
    wheel,
    circle,
    saturn,
    jupiter,
    mars,
    sun,
    venus,
    mercury,
    moon
};

// Every method, in the order in which they are listed.
inline constexpr std::array<Method, 9> methods = {
    Method::wheel, Method::circle, Method::saturn,  Method::jupiter, Method::mars,
    Method::sun,   Method::venus,  Method::mercury, Method::moon,
};

// The methods' names on the command line, in files' names and in their descriptions, in their
// order: "ruota", "cerchio", and the planet's Italian name for a square, "saturno" to "luna".
inline constexpr std::array<std::string_view, methods.size()> method_names = {
    "ruota", "cerchio", "saturno", "giove", "marte", "sole", "venere", "mercurio", "luna",
};

constexpr std::string_view name_of(Method method) {
    return method_names[static_cast<std::size_t>(method)];
}

// A planet's magic square of order k: its numbers 1 to k², row by row from the top left. It
// spans the canvas from 20 to 180 each way, in cells of side 160 / k.
struct Square {
    std::size_t order = 0;
    std::span<const std::uint8_t> numbers;

    double cell_side() const;
    // The centre of the cell that is `cell`-th in the rows, from 0.
    Point cell_centre(std::size_t cell) const;
};

// The square of a planet's method; nothing for the wheel and the circle.
std::optional<Square> square_of(Method method);

// The radii of the rings about the centre that the symbols stand on: the wheel's three, the
// circle's one, and none for a square.
std::span<const double> rings_of(Method method);

// Where a symbol stands in `method`: A-Z or 0-9; nothing for any other byte. On the wheel and
// the circle each symbol stands alone; on a square of fewer than 36 cells, symbols share cells.
std::optional<Point> position(char symbol, Method method = Method::wheel);

}  // namespace sigillo::sigil
