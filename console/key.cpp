/*
 * Cuts terminal bytes into keys with a state machine and decides what a finished key shows. begin
 * picks a state from the first byte and take moves it on with each later one; when take returns
 * false, the caller finishes the key and passes the same byte to begin. after_ascii_ carries over
 * between keys and decides how begin reads a byte 0x80-0x9F. The echo functions work on a finished
 * key's bytes and share no state with the splitter.
 */
#include "console/key.h"

namespace sigillo {

namespace {

constexpr unsigned char esc = 0x1B;
constexpr unsigned char bel = 0x07;

// The bytes that, after ESC, begin the strings OSC, DCS, SOS, PM and APC.
bool begins_string(unsigned char b) {
    return b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_';
}

}  // namespace

void KeySplitter::keep(unsigned char b) {
    // A byte that is dropped still sets after_ascii_, which the next key needs.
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
    // Read before keep, which sets after_ascii_ from this very byte.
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
                form_ = Form::seven_bit;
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
            // Only here, right after ESC [, does M call for raw bytes; after parameters, or a CSI
            // begun by an 8-bit control, it is the final byte.
            if (next == 'M' && form_ == Form::seven_bit) {
                state_ = State::x10_mouse;
                mouse_left_ = 3;
                break;
            }
            [[fallthrough]];
        case State::csi:
            // A control byte, or one that no sequence holds, cuts the sequence short.
            if (next < 0x20 || next > 0x7E) return false;
            // In ESC [ 1 ; 5 D, the bytes 1, ; and 5 are below 0x40 and leave the key open; D,
            // 0x44, completes it.
            state_ = next < 0x40 ? State::csi : State::whole;
            break;
        case State::x10_mouse:
            if (--mouse_left_ == 0) state_ = State::whole;
            ends_sequence = state_ == State::whole;
            break;
        case State::linux_console:
        case State::ss3:
            if (next < 0x20 || next > 0x7E) return false;
            state_ = State::whole;
            break;
        case State::string:
            // In the other forms a bare 0x9C may be the tail of a UTF-8 letter inside the string.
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
                // Read again as string content, so C2 C2 9C still ends the string. The inner call
                // keeps the byte; going on to keep below would store it twice.
                return take(next);
            }
            state_ = State::whole;
            ends_sequence = true;
            break;
        case State::utf8: {
            if (!utf8_continues(lead_, letter_size_, next)) return false;
            // kept_ does not count `next` yet: 1 means that the lead byte began the key. So C2 9B
            // opens a CSI, while ESC C2 9B is whole, as Alt with a letter.
            const bool alone = kept_ == 1;
            if (++letter_size_ < utf8_length(lead_)) break;
            state_ = State::whole;
            // U+0080-U+009F are the 8-bit controls in UTF-8.
            if (alone && lead_ == 0xC2 && next < 0xA0) begin_c1(next, Form::utf8);
            break;
        }
    }
    keep(next);
    // Must follow keep, which leaves false after a last byte such as 0x9C; an 8-bit control right
    // after the sequence would then not be recognized.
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
    // The letter must span the whole key, so Alt with a letter shows nothing. C3 A9 is U+00E9 and
    // is shown; C2 85 is U+0085 and is not.
    const Utf8Char letter = decode_utf8(text);
    // U+0080-U+009F are the 8-bit controls, which some terminals obey.
    return letter.length == key.size() && letter.code >= 0xA0 ? text : std::string_view{};
}

std::string code_page_echo(unsigned char key) {
    if (key == '\r') return "\n";
    // LF gives nothing here, unlike in key_echo, and bytes from 0x80 up pass through unchanged.
    if (key < 0x20 || key == 0x7F) return {};
    return std::string(1, static_cast<char>(key));
}

}  // namespace sigillo
