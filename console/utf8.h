#pragma once
// UTF-8, decoded by one set of rules for the keys, the line editor and the simplified form.

#include <cstddef>
#include <string_view>

namespace sigillo {

// The length of the UTF-8 form that `lead` begins, or 0 when it begins none.
std::size_t utf8_length(unsigned char lead);

// Whether `next` may follow the `so_far` bytes, `lead` first, of a valid UTF-8 form.
bool utf8_continues(unsigned char lead, std::size_t so_far, unsigned char next);

// The character whose UTF-8 form begins `text`, and that form's length in bytes; the length is 0
// where `text` begins with no whole, valid form: a byte that begins none, a form cut short, an
// overlong form, a surrogate or a value past U+10FFFF.
struct Utf8Char {
    char32_t code;
    std::size_t length;
};
Utf8Char decode_utf8(std::string_view text);

}  // namespace sigillo
