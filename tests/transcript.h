#pragma once
// The dialogue's texts as the tests expect them. They are spelled out here rather than taken from
// the program's table of texts, so that a slip in that table shows.

#include <string>
#include <string_view>

namespace sigillo::testing {

// From the phrase prompt to the anagram question, for a phrase whose simplified form is `form`.
inline std::string opening(std::string_view form) {
    return "\nFrase del sigillo ? : \nForma semplificata : " + std::string(form) +
           "\n\nVuoi vedere degli anagrammi (S/N) ? : ";
}

// One anagram, with its header and the question that follows it.
inline std::string anagram(long long number, std::string_view letters) {
    return "\n\nPossibilita' " + std::to_string(number) + "\n\n\t" + std::string(letters) +
           "\n\nAncora (s/n) ? : ";
}

}  // namespace sigillo::testing
