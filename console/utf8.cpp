/*
 * Decodes the character at the front of a text: the lead byte fixes the length, then each later
 * byte is checked against it before its six bits are shifted in.
 */
#include "console/utf8.h"

namespace sigillo {

std::size_t utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 are left out, since they could begin only overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool utf8_continues(unsigned char lead, std::size_t so_far, unsigned char next) {
    if (so_far >= utf8_length(lead)) return false;
    unsigned char low = 0x80, high = 0xBF;
    if (so_far == 1) {
        if (lead == 0xE0) low = 0xA0;   // below: overlong
        if (lead == 0xED) high = 0x9F;  // above: surrogates
        if (lead == 0xF0) low = 0x90;   // below: overlong
        if (lead == 0xF4) high = 0x8F;  // above: past U+10FFFF
    }
    return next >= low && next <= high;
}

Utf8Char decode_utf8(std::string_view text) {
    if (text.empty()) return {0, 0};
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = utf8_length(lead);
    if (length == 0 || text.size() < length) return {0, 0};
    // For 0xC3 0xA0 the length is 2, the mask 0x1F leaves 3, and the loop makes 3 * 64 + 0x20 =
    // 0xE0.
    char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (!utf8_continues(lead, i, b)) return {0, 0};
        code = (code << 6) | (b & 0x3Fu);
    }
    return {code, length};
}

}  // namespace sigillo
