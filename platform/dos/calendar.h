#pragma once
// The calendar time that `time` gives, from a date and a time of day, on a platform whose clock
// gives only those.

#include <cstdint>

namespace sigillo {

// Seconds from 1970-01-01 00:00:00 to the given moment of the Gregorian calendar, leap seconds
// aside, as `time` counts them. `month` is 1 to 12, `day` 1 to 31.
constexpr std::int64_t seconds_since_1970(int year, int month, int day, int hour, int minute,
                                          int second) {
    // Days since 1970-01-01, counting years from March, so that a leap day ends its year:
    // 146097 days make 400 years, and the months from March take (153 m + 2) / 5 days.
    const int y = month <= 2 ? year - 1 : year;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int year_of_era = y - era * 400;
    const int month_from_march = month > 2 ? month - 3 : month + 9;
    const int day_of_year = (153 * month_from_march + 2) / 5 + day - 1;
    const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    const std::int64_t days = std::int64_t{era} * 146097 + day_of_era - 719468;
    return ((days * 24 + hour) * 60 + minute) * 60 + second;
}

}  // namespace sigillo
