#pragma once
// An anagram of a word, drawn from the random source: a position per letter, without repeats.

#include <cstdint>
#include <span>
#include <string_view>

#include "random/rnd.h"

namespace sigillo {

// Draws one anagram of `word`, n letters: draw i takes the index k = rnd.rnd_below(n - i) into the
// pool, the positions not yet drawn in increasing order, sets arr[i] to the position at k and
// letters[i] to its letter, and takes it out of the pool. arr and letters hold n entries, temparr
// n + 1. So the series depends on the random source alone.
using Draw = void(Rnd& rnd, std::string_view word, std::span<std::int16_t> arr,
                  std::span<std::int16_t> temparr, std::span<char> letters);

Draw draw_from_temparr;  // the pool in temparr, as the draw reads
Draw draw_in_lanes;      // the pool in vector registers, temparr left as it is
Draw draw_anagram;       // the form this build draws with

}  // namespace sigillo
