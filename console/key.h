#pragma once
// One key at a terminal. A key may send several bytes: a letter in UTF-8, an arrow or a function
// key as an escape sequence, Alt+key as ESC and then the key. All of them make one key, and so
// does each of the terminal's replies and strings, however long: a whole escape sequence is one
// key, which is no text.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "console/utf8.h"

namespace sigillo {

// A key's bytes past this many are read and dropped; only an escape sequence is longer.
inline constexpr std::size_t key_max = 32;

// Cuts bytes into keys, one byte at a time, as they come from a terminal. It knows the shapes of
// escape sequences: CSI (ESC [, parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, one
// final byte 0x40-0x7E), a mouse report in the X10 encoding (ESC [ M and three bytes, any at
// all), SS3 (ESC O and one byte), the strings OSC, DCS, SOS, PM and APC (ESC ],
// ESC P, ESC X, ESC ^, ESC _, up to BEL or ST, ESC \), other escape sequences (ESC, intermediate
// bytes, one final byte) and Alt+key; and the same shapes begun by the 8-bit controls, sent as
// UTF-8 or as one byte that cannot be part of UTF-8 there. A UTF-8 letter is one key; each byte
// that is not part of a valid one is a key of its own.
class KeySplitter {
public:
    // Begins a new key with its first byte.
    void begin(unsigned char first);
    // Whether `next` belongs to the key begun; if it does, it is taken into it. Nothing changes
    // when it does not.
    bool take(unsigned char next);
    // Whether some byte could still belong to the key; only then is it worth waiting for more.
    bool open() const { return state_ != State::whole; }
    // The key's bytes, at most key_max of them.
    std::span<const unsigned char> key() const { return {bytes_.data(), kept_}; }

private:
    enum class State {
        whole,          // no byte can follow
        escape,         // ESC: any byte may follow
        intermediate,   // ESC and intermediate bytes, before the final byte
        csi_start,      // CSI: its first byte to come
        csi,            // before the final byte
        linux_console,  // ESC [ [: the Linux console's F1-F5, one letter to come
        x10_mouse,      // ESC [ M: a mouse report's three bytes to come, whatever they are
        ss3,            // one byte to come
        string,         // up to BEL or ST
        string_escape,  // ESC in a string: ESC \ is ST
        string_c2,      // C2 in a string begun in UTF-8: C2 9C is ST
        utf8,           // a UTF-8 letter, begun by `lead_`
    };
    // What ends a string besides BEL and ESC \: the 8-bit ST of the form that began it.
    enum class Form { seven_bit, one_byte, utf8 };

    void keep(unsigned char b);
    // The state after the 8-bit control `c` (0x80-0x9F) begins a key in `form`.
    void begin_c1(unsigned char c, Form form);

    State state_ = State::whole;
    Form form_ = Form::seven_bit;
    std::array<unsigned char, key_max> bytes_ = {};
    std::size_t kept_ = 0;
    unsigned char lead_ = 0;       // the UTF-8 letter's first byte
    std::size_t letter_size_ = 0;  // and how many of its bytes have come
    std::size_t mouse_left_ = 0;   // the mouse report's bytes still to come
    // Whether the last byte taken was ASCII, or ended an escape sequence: a byte 0x80-0x9F after
    // any other is a broken part of UTF-8, not an 8-bit control.
    bool after_ascii_ = true;
};

// Splits bytes that are all at hand into keys, as a terminal reader that finds each key's bytes
// waiting cuts them, and gives each key to `each`.
template <class Each>
void split_keys(std::span<const unsigned char> bytes, Each each) {
    KeySplitter splitter;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && splitter.take(bytes[i])) continue;
        if (i > 0) each(splitter.key());
        splitter.begin(bytes[i]);
    }
    if (!bytes.empty()) each(splitter.key());
}

// What is echoed for a whole key: printable ASCII and valid UTF-8 letters as typed, Enter as a
// line end, and nothing for escape sequences, control bytes and invalid UTF-8, which could move
// the cursor or change the terminal. The text points into `key`.
std::string_view key_echo(std::span<const unsigned char> key);

// What a console that shows a code page echoes for a key, one byte there: its glyph, Enter (CR)
// as a line end, and nothing for the other control bytes.
std::string code_page_echo(unsigned char key);

}  // namespace sigillo
