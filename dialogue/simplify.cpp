#include "dialogue/simplify.h"

#include <algorithm>
#include <cstdint>

#include "console/utf8.h"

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

// The letter that the character at phrase[at] folds to in `charset`, or 0; `length` is set to
// its length in bytes.
char base_letter(std::string_view phrase, std::size_t at, Charset charset, std::size_t& length) {
    if (charset != Charset::utf8) {
        length = 1;
        return latin_base(code_page_char(charset, static_cast<unsigned char>(phrase[at])));
    }
    // A byte that begins no valid character is skipped alone.
    const Utf8Char c = decode_utf8(phrase.substr(at));
    length = c.length == 0 ? 1 : c.length;
    return c.length == 0 ? 0 : latin_base(c.code);
}

}  // namespace

Form simplify_phrase(std::string_view phrase, std::optional<Charset> accents) {
    Form form;
    std::uint64_t seen = 0;
    for (std::size_t at = 0; at < phrase.size();) {
        auto c = static_cast<unsigned char>(phrase[at]);
        std::size_t length = 1;
        if (c >= 0x80 && accents)
            c = static_cast<unsigned char>(base_letter(phrase, at, *accents, length));
        at += length;
        const int slot = slots[c];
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
