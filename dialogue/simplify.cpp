#include "dialogue/simplify.h"

#include <algorithm>
#include <cstdint>

#include "sigil/symbols.h"

namespace sigillo {

namespace {

// The bit of a kept character in the set of those seen, which is its index in `symbols`: A-Z
// are 0-25, 0-9 are 26-35; -1 for a byte that is never kept.
constexpr std::array<std::int8_t, 256> make_slots() {
    std::array<std::int8_t, 256> slots{};
    slots.fill(-1);
    for (std::size_t c = 0; c < 26; ++c) {
        slots['A' + c] = static_cast<std::int8_t>(c);
        slots['a' + c] = static_cast<std::int8_t>(c);
    }
    for (std::size_t d = 0; d < 10; ++d) slots['0' + d] = static_cast<std::int8_t>(26 + d);
    return slots;
}

constexpr auto slots = make_slots();

}  // namespace

Form simplify_phrase(std::string_view phrase) {
    Form form;
    std::uint64_t seen = 0;
    for (const char c : phrase) {
        const int slot = slots[static_cast<unsigned char>(c)];
        if (slot < 0) continue;
        const std::uint64_t bit = std::uint64_t{1} << slot;
        if (seen & bit) continue;
        seen |= bit;
        form.chars_[form.size_++] = symbols[static_cast<std::size_t>(slot)];
    }
    std::reverse(form.chars_.begin(),
                 form.chars_.begin() + static_cast<std::ptrdiff_t>(form.size_));
    return form;
}

}  // namespace sigillo
