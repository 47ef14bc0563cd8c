#include "random/rnd.h"

namespace sigillo {

std::int16_t Rnd::rnd_seed(std::int16_t s) {
    rnd_w0 = static_cast<std::uint16_t>(s);
    rnd_w1 = 0;
    return 0;
}

}  // namespace sigillo
