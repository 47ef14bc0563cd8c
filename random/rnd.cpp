/*
 * Seeding fills the high word and zeroes the low: -1 gives 0xFFFF0000.
 */
#include "random/rnd.h"

namespace sigillo {

std::int16_t Rnd::rnd_seed(std::int16_t s) {
    x_ = std::uint32_t{static_cast<std::uint16_t>(s)} << 16;
    return 0;
}

}  // namespace sigillo
