#include "dialogue/anagram.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>

#include "dialogue/simplify.h"

namespace sigillo {

void draw_from_temparr(Rnd& rnd, std::string_view word, std::span<std::int16_t> arr,
                       std::span<std::int16_t> temparr, std::span<char> letters) {
    for (std::size_t p = 0; p < word.size(); ++p) temparr[p] = static_cast<std::int16_t>(p);
    for (std::size_t i = 0, remaining = word.size(); remaining > 0; ++i, --remaining) {
        const std::size_t k = rnd.rnd_below(static_cast<std::uint16_t>(remaining));
        arr[i] = temparr[k];
        letters[i] = word[static_cast<std::size_t>(arr[i])];
        for (std::size_t j = k; j < remaining; ++j) temparr[j] = temparr[j + 1];
    }
}

namespace {
// Entry j of the pool lies in lane j / 3 of vector j % 3, so that the entry after it is in the
// next vector's same lane, or the first vector's next lane: the pool closes up by whole vectors.
using Lanes = std::int8_t __attribute__((vector_size(16)));
constexpr std::size_t vectors = 3;
static_assert(vectors * sizeof(Lanes) >= max_letters);
constexpr Lanes lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr Lanes indices[vectors] = {lane * 3, lane * 3 + 1, lane * 3 + 2};  // the first pool
constexpr auto slots = [] {  // where entry j lies in the vectors stored one after another
    std::array<std::uint8_t, vectors * sizeof(Lanes)> at{};
    for (std::size_t j = 0; j < at.size(); ++j) at[j] = std::uint8_t(j % 3 * 16 + j / 3);
    return at;
}();
}  // namespace

// In vector registers the pool closes up in one step for all its entries, not one entry after
// another, each waiting for the store before it. Built where the platform's settings ask for it,
// for what it takes off the piped series there (bench/README.md).
[[SIGILLO_LANES_ATTRIBUTES]] void draw_in_lanes(Rnd& rnd, std::string_view word,
                                                std::span<std::int16_t> arr,
                                                std::span<std::int16_t>, std::span<char> letters) {
    Rnd own = rnd;  // in a register: the letters' `char` stores may alias `rnd` (bench/README.md)
    Lanes pool[vectors] = {indices[0], indices[1], indices[2]};
    for (std::size_t i = 0, remaining = word.size(); remaining > 0; ++i, --remaining) {
        const std::size_t k = own.rnd_below(static_cast<std::uint16_t>(remaining));
        std::int8_t entries[sizeof pool];
        std::memcpy(entries, pool, sizeof pool);
        arr[i] = entries[slots[k]];
        letters[i] = word[static_cast<std::size_t>(arr[i])];
        const Lanes after[vectors] = {pool[1], pool[2],
                                      __builtin_shufflevector(pool[0], Lanes{}, 1, 2, 3, 4, 5, 6, 7,
                                                              8, 9, 10, 11, 12, 13, 14, 15, 16)};
        const auto from = static_cast<std::int8_t>(k);
        for (std::size_t v = 0; v < vectors; ++v) pool[v] = indices[v] >= from ? after[v] : pool[v];
    }
    rnd = own;
}

void draw_anagram(Rnd& rnd, std::string_view word, std::span<std::int16_t> arr,
                  std::span<std::int16_t> temparr, std::span<char> letters) {
    assert(word.size() <= max_letters && arr.size() == word.size() &&
           temparr.size() == word.size() + 1 && letters.size() == word.size());
    if constexpr (SIGILLO_DRAW_IN_LANES) return draw_in_lanes(rnd, word, arr, temparr, letters);
    draw_from_temparr(rnd, word, arr, temparr, letters);
}

}  // namespace sigillo
