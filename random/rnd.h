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
        // x = rnd_w0 * 65536 + rnd_w1, put together as the halves of the last y turned round:
        // that is one rotation of y, which the compiler sees, so that a step waits on no more
        // than a rotation, a product and a sum.
        const std::uint32_t x = std::rotl(std::uint32_t{rnd_w1} << 16 | rnd_w0, 16);
        const std::uint32_t y = x * 0xCDADAu + 0xCFEEDu;
        // The halves trade places: the low half of y becomes the high word of the next step.
        rnd_w0 = static_cast<std::uint16_t>(y);
        rnd_w1 = static_cast<std::uint16_t>(y >> 16);
        return static_cast<std::uint16_t>((std::uint32_t{rnd_w1} & 0x7FFFu) * n >> 15);
    }

private:
    std::uint16_t rnd_w0 = 23;
    std::uint16_t rnd_w1 = 0;
};

}  // namespace sigillo
