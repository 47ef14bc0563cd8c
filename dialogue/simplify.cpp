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

// The base letter of each byte from 0x80 up of a code page, or '.' for a byte that is none of
// the accented letters that count.
constexpr std::string_view cp437_letters =
    "CUEAAAACEEEIIIAA"
    "E..OOOUUYOU....."
    "AIOUNN.........."
    "................"
    "................"
    "................"
    "................"
    "................";
constexpr std::string_view cp850_letters =
    "CUEAAAACEEEIIIAA"
    "E..OOOUUYOU....."
    "AIOUNN.........."
    ".....AAA........"
    "......AA........"
    "..EEE.III.....I."
    "O.OOOO...UUUYY.."
    "................";
// From 0xC0 up, as U+00C0 to U+00FF: Latin-1's letters, which UTF-8 writes as C3 80 to C3 BF.
constexpr std::string_view cp1252_letters =
    "................"
    "...............Y"
    "................"
    "................"
    "AAAAAA.CEEEEIIII"
    ".NOOOOO..UUUUY.."
    "AAAAAA.CEEEEIIII"
    ".NOOOOO..UUUUY.Y";

// The base letter that the character at phrase[at] spells in `charset`, or 0; `length` is set
// to its length in bytes.
char base_letter(std::string_view phrase, std::size_t at, Charset charset, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(phrase[i]); };
    const auto in = [&](std::string_view letters, unsigned char b) {
        return letters[b - 0x80u] == '.' ? '\0' : letters[b - 0x80u];
    };
    length = 1;
    switch (charset) {
        case Charset::cp437:
            return in(cp437_letters, byte(at));
        case Charset::cp850:
            return in(cp850_letters, byte(at));
        case Charset::cp1252:
            return in(cp1252_letters, byte(at));
        case Charset::utf8:
            break;
        case Charset::other:
            return 0;
    }
    // A byte that begins no valid character is skipped alone.
    const Utf8Char c = decode_utf8(phrase.substr(at));
    length = c.length == 0 ? 1 : c.length;
    if (c.code >= 0xC0 && c.code <= 0xFF)
        return in(cp1252_letters, static_cast<unsigned char>(c.code));
    if (c.code == 0x178) return 'Y';  // capital y with a diaeresis
    return 0;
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
