#include "console/char_width.h"

#include <algorithm>

#include "console/char_width_table.h"

namespace sigillo {

std::size_t char_width(char32_t c) {
    const auto at = std::upper_bound(width_ranges.begin(), width_ranges.end(), c,
                                     [](char32_t v, const WidthRange& r) { return v < r.first; });
    if (at == width_ranges.begin()) return 1;
    const WidthRange& range = *(at - 1);
    return c <= range.last ? range.columns : 1;
}

}  // namespace sigillo
