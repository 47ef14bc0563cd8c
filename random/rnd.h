#pragma once
// The random source: two 16-bit state words, seeded once, then stepped once per index drawn.
// The same seed gives the same indices on every platform, because all arithmetic is on fixed-width
// unsigned integers.

#include <cstdint>

namespace sigillo {

class Rnd {
public:
    // Sets the state to (s as its 16-bit pattern, 0), clearing all earlier history. Returns 0.
    std::int16_t rnd_seed(std::int16_t s);

    // Steps the state and returns an index in [0, n); 0 when n is 0 or 1, still stepping.
    // Defined here because it runs once per letter of every anagram.
    std::uint16_t rnd_below(std::uint16_t n) {
        const std::uint32_t y = x_ * 0xCDADAu + 0xCFEEDu;
        // The halves trade places: the low half of y becomes rnd_w0, the high word of the next
        // step, and the high half becomes rnd_w1.
        x_ = y << 16 | y >> 16;
        return static_cast<std::uint16_t>((std::uint32_t{rnd_w1()} & 0x7FFFu) * n >> 15);
    }

    // The first state word, 23 before any seed.
    std::uint16_t rnd_w0() const { return static_cast<std::uint16_t>(x_ >> 16); }
    // The second state word, 0 before any seed.
    std::uint16_t rnd_w1() const { return static_cast<std::uint16_t>(x_); }

private:
    // The two words as the one value a step multiplies: rnd_w0 * 65536 + rnd_w1.
    std::uint32_t x_ = std::uint32_t{23} << 16;
};

}  // namespace sigillo
