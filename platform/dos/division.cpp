#include "platform/dos/division.h"

namespace sigillo {

namespace {

// Brings `bits` more bits of n, from the highest, down into the division of the bits above them,
// which left `remainder`, as on paper.
void divide_bits(std::uint64_t n, int bits, std::uint64_t d, Division& result) {
    for (int bit = bits - 1; bit >= 0; --bit) {
        // Below d, and below 2 to the power of the bits brought down so far, which are fewer
        // than 64 before this one: the shift loses no bit.
        result.remainder = result.remainder << 1 | (n >> bit & 1);
        if (result.remainder >= d) {
            result.remainder -= d;
            result.quotient |= std::uint64_t{1} << bit;
        }
    }
}

}  // namespace

Division divide(std::uint64_t n, std::uint64_t d) {
    Division result{0, 0};
    if (d >> 32 == 0) {
        // The high half by the processor's own 32-bit division; only the low half is left.
        const auto d32 = static_cast<std::uint32_t>(d);
        const auto high = static_cast<std::uint32_t>(n >> 32);
        result = {std::uint64_t{high / d32} << 32, high % d32};
        divide_bits(n, 32, d, result);
    } else {
        divide_bits(n, 64, d, result);
    }
    return result;
}

}  // namespace sigillo
