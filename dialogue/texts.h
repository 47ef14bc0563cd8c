#pragma once
// Every text the dialogue writes, byte for byte. A formatted text is split around its value.

#include <string_view>

namespace sigillo::texts {

inline constexpr std::string_view phrase_prompt = "\nFrase del sigillo ? : ";

// "\nForma semplificata : %s\n", with the simplified form for %s.
inline constexpr std::string_view form_before = "\nForma semplificata : ";
inline constexpr std::string_view form_after = "\n";

inline constexpr std::string_view anagram_question = "\nVuoi vedere degli anagrammi (S/N) ? : ";

// "\n\nPossibilita' %d\n\n\t", with the anagram's number for %d; its letters follow.
inline constexpr std::string_view number_before = "\n\nPossibilita' ";
inline constexpr std::string_view number_after = "\n\n\t";

inline constexpr std::string_view again_question = "\n\nAncora (s/n) ? : ";

inline constexpr std::string_view arr_refused = "Problema di allocazione di memoria : arr\n";
inline constexpr std::string_view temparr_refused =
    "Problema di allocazione di memoria : temparr\n";

// Written after a no, right after the echoed key.
inline constexpr std::string_view farewell = "\n";

}  // namespace sigillo::texts
