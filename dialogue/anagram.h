#pragma once
// The anagrams of a word, drawn one after another from the random source: a position per
// letter, without repeats.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "dialogue/simplify.h"
#include "random/rnd.h"

namespace sigillo {

// Anagram i's draw j takes index rnd_below(n - j), n = word.size(), into the pool of the
// positions not yet drawn, in increasing order, and takes that position out of the pool; so the
// series depends on the random source alone. The indices of the two anagrams after the one
// drawn are drawn ahead, so the copy of `rnd` runs two anagrams ahead of what has been given.
class Anagrams {
public:
    // `word`, at most max_letters long, must outlive the series.
    Anagrams(Rnd rnd, std::string_view word);

    // Draws the next anagram: writes its positions into arr and its letters into `letters`, so
    // that letters[i] == word[arr[i]]; both hold word.size() entries.
    void draw(std::span<std::int16_t> arr, std::span<char> letters);

    // Room for the indices of one anagram, in whole vectors of the draw.
    static constexpr std::size_t lanes = (max_letters + 15) / 16 * 16;

private:
    Rnd rnd_;
    std::string_view word_;
    // The indices of the anagram whose positions are read next, and room for the next ones.
    std::array<std::array<std::uint8_t, lanes>, 2> indices_{};
    std::size_t next_ = 0;
    std::array<std::uint8_t, lanes> positions_{};  // those of the anagram given next, marked
};

}  // namespace sigillo
