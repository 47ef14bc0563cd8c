#pragma once
// The random source: two 16-bit state words, seeded once, then stepped once per index drawn.
// The same seed gives the same indices on every platform, because all arithmetic is on fixed-width
// unsigned integers.

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace sigillo {

class Rnd {
public:
    // Sets the state to (s as its 16-bit pattern, 0), clearing all earlier history. Returns 0.
    std::int16_t rnd_seed(std::int16_t s);

    // Steps the state and returns an index in [0, n); 0 when n is 0 or 1, still stepping.
    // Defined here because it runs once per letter of every anagram.
    std::uint16_t rnd_below(std::uint16_t n) {
        // y = x * 0xCDADA + 0xCFEED, x = rnd_w0 * 65536 + rnd_w1. Both words are read and
        // written as the one 32-bit value they make, so that in a loop the compiler keeps that
        // value in one register, and a step waits on a rotation, a product and a sum.
        const std::uint32_t y = x() * 0xCDADAu + 0xCFEEDu;
        // The halves trade places: the low half of y becomes the high word of the next step.
        set_words(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(y >> 16));
        return static_cast<std::uint16_t>((std::uint32_t{rnd_w1} & 0x7FFFu) * n >> 15);
    }

private:
    // rnd_w0 * 65536 + rnd_w1.
    std::uint32_t x() const {
        std::uint32_t words;
        std::memcpy(&words, this, sizeof words);
        return std::endian::native == std::endian::little ? std::rotl(words, 16) : words;
    }
    void set_words(std::uint16_t w0, std::uint16_t w1) {
        const std::uint32_t high_first = std::uint32_t{w0} << 16 | w1;
        const std::uint32_t words =
            std::endian::native == std::endian::little ? std::rotl(high_first, 16) : high_first;
        std::memcpy(this, &words, sizeof words);
    }

    // Side by side, rnd_w0 first and nothing else, so that x() can read them as one.
    std::uint16_t rnd_w0 = 23;
    std::uint16_t rnd_w1 = 0;
};
static_assert(sizeof(Rnd) == sizeof(std::uint32_t) && std::is_trivially_copyable_v<Rnd>);

}  // namespace sigillo
