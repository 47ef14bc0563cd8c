#include "console/key.h"

#include <algorithm>

namespace sigillo {

namespace {

constexpr unsigned char esc = 0x1B;

bool is_continuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence that `lead` begins, or 0 when it begins none.
std::size_t utf8_length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// After ESC [: parameter and intermediate bytes (0x20-0x3F) up to one final byte (0x40-0x7E).
// The Linux console sends its F1-F5 as ESC [ [ and one letter.
bool csi_takes(std::span<const unsigned char> body, unsigned char next) {
    const bool in_range = next >= 0x20 && next <= 0x7E;
    if (body.empty()) return in_range;
    if (body[0] == '[') return body.size() == 1;
    return body.back() < 0x40 && in_range;
}

}  // namespace

bool key_takes(std::span<const unsigned char> key, unsigned char next) {
    if (key.size() >= key_max) return false;
    if (key[0] == esc) {
        if (key.size() == 1) return true;  // whatever came with ESC: a sequence, or Alt+key
        const auto rest = key.subspan(1);
        if (rest[0] == '[') return csi_takes(rest.subspan(1), next);
        if (rest[0] == 'O') return rest.size() == 1;  // ESC O and one byte: keypad, F1-F4
        return key_takes(rest, next);                 // Alt+key
    }
    return key.size() < utf8_length(key[0]) && is_continuation(next);
}

bool key_open(std::span<const unsigned char> key) {
    // Asked of every byte, so that it can never disagree with key_takes.
    for (unsigned next = 0; next < 256; ++next) {
        if (key_takes(key, static_cast<unsigned char>(next))) return true;
    }
    return false;
}

std::string_view key_echo(std::span<const unsigned char> key) {
    const auto text = [&] {
        return std::string_view{reinterpret_cast<const char*>(key.data()), key.size()};
    };
    const unsigned char lead = key[0];
    if (key.size() == 1) {
        if (lead >= 0x20 && lead <= 0x7E) return text();
        if (lead == '\r' || lead == '\n') return "\n";
        return {};
    }
    const bool whole =
        key.size() == utf8_length(lead) && std::all_of(key.begin() + 1, key.end(), is_continuation);
    // U+0080-U+009F are the C1 controls, which some terminals obey.
    const bool c1_control = lead == 0xC2 && key[1] < 0xA0;
    return whole && !c1_control ? text() : std::string_view{};
}

std::string_view code_page_echo(const unsigned char& key) {
    if (key == '\r') return "\n";
    if (key < 0x20 || key == 0x7F) return {};
    return {reinterpret_cast<const char*>(&key), 1};
}

}  // namespace sigillo
