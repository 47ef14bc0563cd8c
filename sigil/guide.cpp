/*
 * Turns a method into lines, circles and labels: a square gives its grid and numbers and returns
 * early, while the wheel and the circle give ring radii and one label for each symbol, placed by
 * position().
 */
#include "sigil/guide.h"

namespace sigillo::sigil {

namespace {

constexpr double ring_text_size = 7;
constexpr double cell_text_size = 0.35;  // of a cell's side

}  // namespace

Guide guide_of(Method method) {
    Guide guide;
    if (const std::optional<Square> square = square_of(method)) {
        const double side = square->cell_side();
        // The grid's near edge, half a cell before the first centre: for order 4, 40 - 20 = 20.
        // Squares sit alike on both axes, so one value serves x and y.
        const double low = square->cell_centre(0).x - side / 2;
        const double high = low + side * static_cast<double>(square->order);
        for (std::size_t i = 0; i <= square->order; ++i) {
            const double at = low + side * static_cast<double>(i);
            guide.lines.push_back({{low, at}, {high, at}});
            guide.lines.push_back({{at, low}, {at, high}});
        }
        for (std::size_t cell = 0; cell < square->numbers.size(); ++cell) {
            guide.labels.push_back(
                {square->cell_centre(cell), std::to_string(square->numbers[cell])});
        }
        guide.text_size = side * cell_text_size;
        return guide;
    }
    const std::span<const double> rings = rings_of(method);
    guide.rings.assign(rings.begin(), rings.end());
    for (std::size_t n = 1; n <= symbol_count; ++n) {
        const char symbol = symbol_of(n);
        // The dereference needs a value: numbers 1 to symbol_count give only A-Z and 0-9, for
        // which position() has a point.
        guide.labels.push_back({*position(symbol, method), std::string(1, symbol)});
    }
    guide.text_size = ring_text_size;
    return guide;
}

}  // namespace sigillo::sigil
