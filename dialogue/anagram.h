#pragma once
// One anagram of a word, drawn from the random source: a position per letter, without repeats.

#include <cstdint>
#include <span>

#include "random/rnd.h"

namespace sigillo {

// Fills arr with the positions of one anagram: letter i of the anagram is word[arr[i]].
// The word has arr.size() letters, at most 36. temparr is the pool of positions not yet drawn;
// it holds arr.size() + 1 entries, one spare because each shift reads one past the pool's live
// end. Draw i takes rnd_below(arr.size() - i), so the series depends on the random source alone.
void draw_anagram(Rnd& rnd, std::span<std::int16_t> arr, std::span<std::int16_t> temparr);

}  // namespace sigillo
