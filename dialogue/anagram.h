#pragma once
// One anagram of a word, drawn from the random source: a position per letter, without repeats.

#include <cstddef>
#include <cstdint>
#include <span>

#include "random/rnd.h"

namespace sigillo {

// The longest word: 26 letters and 10 digits.
inline constexpr std::size_t max_letters = 36;

// Fills arr with the positions of one anagram: letter i of the anagram is word[arr[i]].
// The word has arr.size() letters, at most max_letters. Draw i takes index rnd_below(n - i),
// n = arr.size(), into the pool of the positions not yet drawn, in increasing order, and takes
// that position out of the pool; so the series depends on the random source alone.
// temparr, of arr.size() + 1 entries, is the room the series sets aside for the pool; the draw
// keeps the pool in vector registers instead and leaves temparr as it was.
void draw_anagram(Rnd& rnd, std::span<std::int16_t> arr, std::span<std::int16_t> temparr);

}  // namespace sigillo
