#pragma once
// One key at a terminal. A key may send several bytes: an accented letter in UTF-8, an arrow or a
// function key as an escape sequence, Alt+key as ESC and then the key. All of them make one key.

#include <cstddef>
#include <span>
#include <string_view>

namespace sigillo {

// Longer sequences are cut here; no key a terminal sends is this long.
inline constexpr std::size_t key_max = 32;

// Whether `next` belongs to the key whose bytes so far are `key` (never empty).
bool key_takes(std::span<const unsigned char> key, unsigned char next);

// Whether some byte could still belong to `key`: after Escape, inside an escape sequence or an
// unfinished UTF-8 letter. Only then is it worth waiting for more of it.
bool key_open(std::span<const unsigned char> key);

// What is echoed for a whole key: printable ASCII and whole UTF-8 letters as typed, Enter as a
// line end, and nothing for escape sequences and other control bytes, which could move the
// cursor or change the terminal. The text points into `key`.
std::string_view key_echo(std::span<const unsigned char> key);

// What a console that shows a code page echoes for a key, one byte there: its glyph, Enter (CR)
// as a line end, and nothing for the other control bytes. The text points at `key`.
std::string_view code_page_echo(const unsigned char& key);

}  // namespace sigillo
