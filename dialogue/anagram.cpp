#include "dialogue/anagram.h"

#include <cassert>
#include <cstddef>
#include <cstring>

#include "dialogue/simplify.h"

namespace sigillo {

void draw_from_temparr(Rnd& rnd, std::string_view word, std::span<std::int16_t> arr,
                       std::span<std::int16_t> temparr, std::span<char> letters) {
    const std::size_t wordlen = word.size();
    for (std::size_t p = 0; p < wordlen; ++p) temparr[p] = static_cast<std::int16_t>(p);
    for (std::size_t i = 0, remaining = wordlen; i < wordlen; ++i, --remaining) {
        const std::size_t k = rnd.rnd_below(static_cast<std::uint16_t>(remaining));
        arr[i] = temparr[k];
        letters[i] = word[static_cast<std::size_t>(arr[i])];
        for (std::size_t j = k; j < remaining; ++j) temparr[j] = temparr[j + 1];
    }
}

namespace {
// Sixteen entries of the pool to a vector register; three hold the longest word's.
using Lanes = std::int8_t __attribute__((vector_size(16)));
constexpr std::size_t vectors = 3;
static_assert(vectors * sizeof(Lanes) >= max_letters);
constexpr Lanes lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
}  // namespace

// In vector registers the pool closes up in one step for all its entries, not one entry after
// another, each waiting for the store before it. Where the build asks for it, since there it
// takes less than half the piped series' time (bench/README.md).
[[SIGILLO_LANES_ATTRIBUTES]] void draw_in_lanes(Rnd& rnd, std::string_view word,
                                                std::span<std::int16_t> arr,
                                                std::span<std::int16_t>, std::span<char> letters) {
    Rnd local = rnd;  // which the stores of letters, as char, cannot alias
    Lanes pool[vectors + 1] = {lane, lane + 16, lane + 32};  // and an empty one past them
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto k =
            static_cast<std::int8_t>(local.rnd_below(static_cast<std::uint16_t>(word.size() - i)));
        std::int8_t entries[sizeof pool];
        std::memcpy(entries, pool, sizeof pool);
        arr[i] = entries[k];
        letters[i] = word[static_cast<std::size_t>(arr[i])];
        // From k on, each entry moves down a lane, the next vector's first into the last.
        for (std::size_t v = 0; v < vectors; ++v) {
            const Lanes down = __builtin_shufflevector(pool[v], Lanes{}, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                                       10, 11, 12, 13, 14, 15, 16) |
                               __builtin_shufflevector(Lanes{}, pool[v + 1], 0, 0, 0, 0, 0, 0, 0, 0,
                                                       0, 0, 0, 0, 0, 0, 0, 16);
            pool[v] = lane + static_cast<std::int8_t>(16 * v) >= k ? down : pool[v];
        }
    }
    rnd = local;
}

void draw_anagram(Rnd& rnd, std::string_view word, std::span<std::int16_t> arr,
                  std::span<std::int16_t> temparr, std::span<char> letters) {
    assert(word.size() <= max_letters && arr.size() == word.size() &&
           temparr.size() == word.size() + 1 && letters.size() == word.size());
    if constexpr (SIGILLO_DRAW_IN_LANES) {
        draw_in_lanes(rnd, word, arr, temparr, letters);
    } else {
        draw_from_temparr(rnd, word, arr, temparr, letters);
    }
}

}  // namespace sigillo
