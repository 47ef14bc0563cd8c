#include "console/char_width.h"

#include <algorithm>

#include "console/char_width_table.h"

namespace sigillo {

std::size_t char_width(char32_t c) {
    // The last change at or before c; before the first, one column.
    const auto after = std::upper_bound(
        width_changes.begin(), width_changes.end(), c,
        [](char32_t code, const WidthChange& entry) { return code < entry.first; });
    return after == width_changes.begin() ? 1 : (after - 1)->columns;
}

}  // namespace sigillo
