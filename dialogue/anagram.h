#pragma once
// One anagram of a word, drawn from the random source: a position per letter, without repeats.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "dialogue/simplify.h"
#include "random/rnd.h"

namespace sigillo {

// Draws one anagram of `word`, at most max_letters long: writes its positions into arr and its
// letters into `letters`, so that letters[i] == word[arr[i]]; both hold word.size() entries.
// Draw i takes index rnd_below(n - i), n = word.size(), into the pool of the positions not yet
// drawn, in increasing order, and takes that position out of the pool; so the series depends on
// the random source alone.
void draw_anagram(Rnd& rnd, std::string_view word, std::span<std::int16_t> arr,
                  std::span<char> letters);

// The ways a draw can be made. Each draws the same anagram; draw_anagram takes the quickest
// that this machine has.
enum class DrawWay {
    pool,   // the pool shifted as the draw is defined: any machine, quickest without vectors
    ranks,  // every position's rank in the pool, in vector lanes: any machine
    bits,   // the pool as the bits of one word, with x86's BMI2 instructions
};

// Whether this machine can draw `way`; pool and ranks it always can.
bool can_draw(DrawWay way);

// Draws as draw_anagram does, `way`, which can_draw must accept.
void draw_anagram(DrawWay way, Rnd& rnd, std::string_view word, std::span<std::int16_t> arr,
                  std::span<char> letters);

}  // namespace sigillo
