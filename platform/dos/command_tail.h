#pragma once
// The words of a DOS command line: the command tail, which is all the program is given of it.

#include <cstddef>
#include <span>

namespace sigillo {

// Cuts `tail` in place into zero-terminated words and points `words` at them, in order; returns
// how many there are, at most words.size(), the rest being dropped. Blanks (spaces and tabs)
// part words; between double quotes they belong to the word, and the quotes are not kept, so
// "" is an empty word. `tail` has one byte more than the text, for the last word's zero.
std::size_t split_command_tail(std::span<char> tail, std::span<char*> words);

}  // namespace sigillo
