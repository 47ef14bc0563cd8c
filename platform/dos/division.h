#pragma once
// Division of unsigned 64-bit integers by 32-bit divisions, shifts and subtractions only, for a
// target whose compiler turns a 64-bit division into a call of the runtime's own.

#include <cstdint>

namespace sigillo {

struct Division {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// n / d and n % d; `d` is not 0.
Division divide(std::uint64_t n, std::uint64_t d);

}  // namespace sigillo
