#pragma once
// The 36 symbols that a simplified form holds: the letters, then the digits. The drawing places
// the same symbols on its wheel, which dialogue/glyphs.cpp checks where it links the two.

#include <cstddef>
#include <string_view>

namespace sigillo {

inline constexpr std::string_view symbols = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The longest simplified form, and so the longest anagram and glyph: each symbol once.
inline constexpr std::size_t max_letters = symbols.size();

}  // namespace sigillo
