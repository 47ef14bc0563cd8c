#pragma once
// The random source: two 16-bit state words, seeded once, then stepped once per index drawn.
// The same seed gives the same indices on every platform, because all arithmetic is on fixed-width
// unsigned integers.

#include <bit>
#include <cstdint>

namespace sigillo {

class Rnd {
public:
    // Sets the state to (s as its 16-bit pattern, 0), clearing all earlier history. Returns 0.
    std::int16_t rnd_seed(std::int16_t s);

    // Steps the state and returns an index in [0, n); 0 when n is 0 or 1, still stepping.
    // Defined here because it runs once per letter of every anagram.
    std::uint16_t rnd_below(std::uint16_t n) {
        const std::uint32_t y = rnd_words * 0xCDADAu + 0xCFEEDu;
        // The halves trade places: the low half of y becomes the first word of the next step.
        rnd_words = std::rotl(y, 16);
        return static_cast<std::uint16_t>(((y >> 16) & 0x7FFFu) * n >> 15);
    }

private:
    // The two state words as the halves of one, the first word high: one rotation swaps them.
    std::uint32_t rnd_words = std::uint32_t{23} << 16;
};

}  // namespace sigillo
