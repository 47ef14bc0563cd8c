#include "console/key.h"

namespace sigillo {

namespace {

constexpr unsigned char esc = 0x1B;
constexpr unsigned char bel = 0x07;

// The length of the UTF-8 form that `lead` begins, or 0 when it begins none.
std::size_t utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether `next` may follow the `so_far` bytes, `lead` first, of a valid UTF-8 form.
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

// The bytes that, after ESC, begin the strings OSC, DCS, SOS, PM and APC.
bool begins_string(unsigned char b) {
    return b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_';
}

}  // namespace

Utf8Char decode_utf8(std::string_view text) {
    if (text.empty()) return {0, 0};
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = utf8_length(lead);
    if (length == 0 || text.size() < length) return {0, 0};
    char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (!utf8_continues(lead, i, b)) return {0, 0};
        code = (code << 6) | (b & 0x3Fu);
    }
    return {code, length};
}

void KeySplitter::keep(unsigned char b) {
    if (kept_ < key_max) bytes_[kept_++] = b;
    after_ascii_ = b < 0x80;
}

void KeySplitter::begin_c1(unsigned char c, Form form) {
    form_ = form;
    switch (c) {
        case 0x9B:
            state_ = State::csi_start;
            break;
        case 0x8F:
            state_ = State::ss3;
            break;
        case 0x90:  // DCS
        case 0x98:  // SOS
        case 0x9D:  // OSC
        case 0x9E:  // PM
        case 0x9F:  // APC
            state_ = State::string;
            break;
        default:
            state_ = State::whole;
    }
}

void KeySplitter::begin(unsigned char first) {
    const bool c1 = first >= 0x80 && first <= 0x9F && after_ascii_;
    kept_ = 0;
    keep(first);
    if (first == esc) {
        state_ = State::escape;
    } else if (c1) {
        begin_c1(first, Form::one_byte);
    } else if (utf8_length(first) > 1) {
        state_ = State::utf8;
        lead_ = first;
        letter_size_ = 1;
    } else {
        state_ = State::whole;
    }
}

bool KeySplitter::take(unsigned char next) {
    bool ends_sequence = false;
    switch (state_) {
        case State::whole:
            return false;
        case State::escape:
            if (next == '[') {
                state_ = State::csi_start;
            } else if (next == 'O') {
                state_ = State::ss3;
            } else if (begins_string(next)) {
                state_ = State::string;
                form_ = Form::seven_bit;
            } else if (next >= 0x20 && next <= 0x2F) {
                state_ = State::intermediate;
            } else if (next == esc) {
                // Alt with a key that sends ESC itself, as an arrow does.
            } else if (utf8_length(next) > 1) {
                state_ = State::utf8;  // Alt with a UTF-8 letter
                lead_ = next;
                letter_size_ = 1;
            } else {
                state_ = State::whole;  // Alt with any other key
            }
            break;
        case State::intermediate:
            if (next < 0x20 || next > 0x7E) return false;
            if (next >= 0x30) state_ = State::whole;
            break;
        case State::csi_start:
            if (next == '[') {
                state_ = State::linux_console;
                break;
            }
            [[fallthrough]];
        case State::csi:
            // A control byte, or one that no sequence holds, cuts the sequence short.
            if (next < 0x20 || next > 0x7E) return false;
            state_ = next < 0x40 ? State::csi : State::whole;
            break;
        case State::linux_console:
        case State::ss3:
            if (next < 0x20 || next > 0x7E) return false;
            state_ = State::whole;
            break;
        case State::string:
            if (next == bel || (next == 0x9C && form_ == Form::one_byte)) {
                state_ = State::whole;
                ends_sequence = true;
            } else if (next == esc) {
                state_ = State::string_escape;
            } else if (next == 0xC2 && form_ == Form::utf8) {
                state_ = State::string_c2;
            }
            break;
        case State::string_escape:
            if (next == '\\') {
                state_ = State::whole;
            } else if (next != esc) {
                state_ = State::string;
            }
            break;
        case State::string_c2:
            if (next != 0x9C) {
                state_ = State::string;
                return take(next);
            }
            state_ = State::whole;
            ends_sequence = true;
            break;
        case State::utf8: {
            if (!utf8_continues(lead_, letter_size_, next)) return false;
            const bool alone = kept_ == 1;
            if (++letter_size_ < utf8_length(lead_)) break;
            state_ = State::whole;
            // U+0080-U+009F are the 8-bit controls in UTF-8.
            if (alone && lead_ == 0xC2 && next < 0xA0) begin_c1(next, Form::utf8);
            break;
        }
    }
    keep(next);
    if (ends_sequence) after_ascii_ = true;
    return true;
}

std::string_view key_echo(std::span<const unsigned char> key) {
    const std::string_view text{reinterpret_cast<const char*>(key.data()), key.size()};
    if (key.size() == 1) {
        const unsigned char b = key[0];
        if (b >= 0x20 && b <= 0x7E) return text;
        if (b == '\r' || b == '\n') return "\n";
        return {};
    }
    const Utf8Char letter = decode_utf8(text);
    // U+0080-U+009F are the 8-bit controls, which some terminals obey.
    return letter.length == key.size() && letter.code >= 0xA0 ? text : std::string_view{};
}

std::string_view code_page_echo(const unsigned char& key) {
    if (key == '\r') return "\n";
    if (key < 0x20 || key == 0x7F) return {};
    return {reinterpret_cast<const char*>(&key), 1};
}

}  // namespace sigillo
