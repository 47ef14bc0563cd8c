#include "sigil/picture.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "sigil/trig.h"

namespace sigillo::sigil {

namespace {

// Dots in rows, square, that show a frame.
class Raster {
public:
    Raster(const Frame& frame, int size)
        : frame_(frame),
          size_(size),
          dots_(static_cast<std::size_t>(size) * static_cast<std::size_t>(size)) {}

    bool at(int x, int y) const { return dots_[index(x, y)]; }

    // The dot that holds a point of the frame; points on the far edge go to the last dot.
    std::array<int, 2> dot_of(Point p) const {
        return {clamp((p.x - frame_.corner.x) * size_ / frame_.side),
                clamp((p.y - frame_.corner.y) * size_ / frame_.side)};
    }

    void segment(Segment s) {
        auto [x, y] = dot_of(s.from);
        const auto [x1, y1] = dot_of(s.to);
        const int dx = std::abs(x1 - x), sx = x < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y), sy = y < y1 ? 1 : -1;
        for (int error = dx + dy;;) {
            set(x, y);
            if (x == x1 && y == y1) return;
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x += sx;
            }
            if (twice <= dx) {
                error += dx;
                y += sy;
            }
        }
    }

    // The midpoint algorithm, one octant mirrored into all eight.
    void circle(Point centre, double radius) {
        const auto [cx, cy] = dot_of(centre);
        int x = static_cast<int>(rounded(radius * size_ / frame_.side));
        int y = 0;
        for (int error = 1 - x; x >= y; ++y) {
            for (const auto [px, py] : {std::array{x, y},
                                        {y, x},
                                        {-y, x},
                                        {-x, y},
                                        {-x, -y},
                                        {-y, -x},
                                        {y, -x},
                                        {x, -y}}) {
                set(cx + px, cy + py);
            }
            if (error < 0) {
                error += 2 * y + 3;
            } else {
                error += 2 * (y - x) + 5;
                --x;
            }
        }
    }

private:
    int clamp(double v) const {
        // Many points of the wheel fall exactly on a dot's edge, where the last bit of a sine
        // would decide the dot; a nudge far below the drawing's precision decides it the same
        // way everywhere. Truncation is the floor here, since below zero is clamped anyway.
        v += 1e-9;
        const int dot = v < 0 ? 0 : static_cast<int>(v);
        return dot >= size_ ? size_ - 1 : dot;
    }
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(size_) +
               static_cast<std::size_t>(x);
    }
    void set(int x, int y) {
        if (x >= 0 && x < size_ && y >= 0 && y < size_) {
            dots_[index(x, y)] = true;
        }
    }

    Frame frame_;
    int size_;
    std::vector<std::uint8_t> dots_;  // one byte a dot, 0 or 1
};

Raster raster_of(const Glyph& glyph, int size) {
    Raster r(glyph.frame, size);
    r.circle(glyph.start, glyph.radius);
    for (const Point p : glyph.repeat_points()) r.circle(p, glyph.repeat);
    const auto path = glyph.path_points();
    for (std::size_t i = 1; i < path.size(); ++i) r.segment({path[i - 1], path[i]});
    r.segment(glyph.bar);
    return r;
}

// Appends one row of cells, without its trailing blanks.
void end_row(std::string& out, std::size_t row_start) {
    while (out.size() > row_start && out.back() == ' ') out.pop_back();
    out += '\n';
}

}  // namespace

std::string braille_of(const Glyph& glyph, int rows) {
    assert(rows >= 1 && rows <= most_picture_rows);
    if (glyph.letters == 0) return {};
    const Raster r = raster_of(glyph, 4 * rows);
    // The dot bits of a cell, by column and then row.
    constexpr std::array<std::array<unsigned, 4>, 2> bits = {
        {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}}};
    std::string out;
    for (int row = 0; row < rows; ++row) {
        const std::size_t row_start = out.size();
        for (int column = 0; column < 2 * rows; ++column) {
            unsigned cell = 0;
            for (std::size_t dx = 0; dx < 2; ++dx) {
                for (std::size_t dy = 0; dy < 4; ++dy) {
                    const int x = 2 * column + static_cast<int>(dx);
                    if (r.at(x, 4 * row + static_cast<int>(dy))) cell |= bits[dx][dy];
                }
            }
            if (cell == 0) {
                out += ' ';
                continue;
            }
            // U+2800 + cell, in UTF-8: E2, A0 + the top two bits, 80 + the low six.
            out += static_cast<char>(0xE2);
            out += static_cast<char>(0xA0 | (cell >> 6));
            out += static_cast<char>(0x80 | (cell & 0x3F));
        }
        end_row(out, row_start);
    }
    return out;
}

std::string half_blocks_of(const Glyph& glyph, int rows) {
    assert(rows >= 1 && rows <= most_picture_rows);
    if (glyph.letters == 0) return {};
    const Raster r = raster_of(glyph, 2 * rows);
    constexpr std::array<char, 4> blocks = {' ', '\xDF', '\xDC', '\xDB'};  // by lower, upper
    std::string out;
    for (int row = 0; row < rows; ++row) {
        const std::size_t row_start = out.size();
        for (int column = 0; column < 2 * rows; ++column) {
            const int upper = r.at(column, 2 * row), lower = r.at(column, 2 * row + 1);
            out += blocks[static_cast<std::size_t>(2 * lower + upper)];
        }
        end_row(out, row_start);
    }
    return out;
}

}  // namespace sigillo::sigil
