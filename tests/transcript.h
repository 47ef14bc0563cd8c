#pragma once
// The dialogue's texts as the tests expect them. They are spelled out here rather than taken from
// the program's table of texts, so that a slip in that table shows.

#include <string>
#include <string_view>

namespace sigillo::testing {

// The text with each line end as CR LF, as a terminal shows it and the Windows build writes it.
inline std::string with_crlf(std::string_view lf) {
    std::string out;
    for (const char c : lf) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// From the simplified form `form` to the anagram question, as when the phrase is given on the
// command line.
inline std::string form_and_question(std::string_view form) {
    return "\nForma semplificata : " + std::string(form) +
           "\n\nVuoi vedere degli anagrammi (S/N) ? : ";
}

// From the phrase prompt to the anagram question, for a phrase whose simplified form is `form`.
inline std::string opening(std::string_view form) {
    return "\nFrase del sigillo ? : " + form_and_question(form);
}

// What standard error shows for a usage error.
inline std::string usage_error(std::string_view fault, std::string_view argument) {
    return "sigillo: " + std::string(fault) + ": '" + std::string(argument) +
           "'\nProvare 'sigillo --help' per ulteriori informazioni.\n";
}

// One anagram, with its header and the question that follows it.
inline std::string anagram(long long number, std::string_view letters) {
    return "\n\nPossibilita' " + std::to_string(number) + "\n\n\t" + std::string(letters) +
           "\n\nAncora (s/n) ? : ";
}

}  // namespace sigillo::testing
