#pragma once
// The little arithmetic the drawing needs, done here rather than by the C maths library: the
// symbols' points are worked out when the program is compiled, and std::sin and std::cos are not
// constexpr in C++20.

#include <cstdint>
#include <numbers>

namespace sigillo::sigil {

// The sine of an angle in degrees, by its Taylor series once the angle is brought within half a
// turn of zero, where 30 terms are far more precise than one decimal needs.
constexpr double sine_of_degrees(double degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
    const double x = degrees * std::numbers::pi / 180;
    double term = x, sum = x;
    for (int n = 1; n < 30; ++n) {
        term *= -x * x / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

constexpr double cosine_of_degrees(double degrees) {
    return sine_of_degrees(90 - degrees);
}

// The nearest integer, halves away from zero.
constexpr std::int64_t rounded(double value) {
    return value < 0 ? -static_cast<std::int64_t>(-value + 0.5)
                     : static_cast<std::int64_t>(value + 0.5);
}

}  // namespace sigillo::sigil
