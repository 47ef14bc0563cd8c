#include "dialogue/anagram.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstring>

namespace sigillo {

namespace {

// Sixteen signed bytes, which GCC and Clang hold in one vector register and work on at once.
using Lanes = std::int8_t __attribute__((vector_size(16)));
using Halves = std::uint64_t __attribute__((vector_size(16)));
constexpr std::size_t vectors = (max_letters + sizeof(Lanes) - 1) / sizeof(Lanes);

}  // namespace

// The pool is not kept as a list: lane p holds position p's rank among the positions not yet
// drawn, which is its index in the pool. Taking index k out of the pool and shifting down the
// entries above it is then, for every lane at once, this: the lane of rank k is drawn, and every
// rank above k drops by one. So a draw costs a few vector operations, where the shift costs up
// to 35 moves. A drawn lane holds its draw's number minus 128, below every rank, so no later
// draw moves it; a lane past the word holds 127, which no rank ever reaches.
void draw_anagram(Rnd& rnd, std::string_view word, std::span<std::int16_t> arr,
                  std::span<char> letters) {
    const std::size_t wordlen = word.size();
    assert(wordlen <= max_letters && arr.size() == wordlen && letters.size() == wordlen);
    std::array<Lanes, vectors> lanes;
    Lanes position = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (Lanes& rank : lanes) {
        rank = position | ((position >= static_cast<std::int8_t>(wordlen)) & 127);
        position += static_cast<std::int8_t>(sizeof(Lanes));
    }
    Lanes mark = Lanes{} + std::int8_t{-128};
    // The random source is stepped in a copy of its own, which stays in a register: stepped in
    // place, its state would make a round trip through memory at every draw, on the one chain
    // of steps that each wait for the last.
    Rnd source = rnd;
    for (std::size_t remaining = wordlen; remaining > 0; --remaining) {
        const auto k =
            static_cast<std::int8_t>(source.rnd_below(static_cast<std::uint16_t>(remaining)));
        const Lanes drawn = mark ^ k;  // turns the lane of rank k into the mark
        for (Lanes& rank : lanes) rank = (rank + (rank > k)) ^ ((rank == k) & drawn);
        mark += 1;
    }
    rnd = source;
    // Read out eight lanes at a time through general registers: single bytes read back from a
    // vector just stored would wait for the store. Each lane names the draw that took its position.
    std::size_t p = 0;
    const auto take_eight = [&](std::uint64_t eight) {
        for (std::size_t j = 0; j < 8 && p < wordlen; ++j, ++p) {
            // Lane j is byte j of the half in memory order.
            const std::size_t shift =
                std::endian::native == std::endian::little ? 8 * j : 56 - 8 * j;
            const std::size_t draw = ((eight >> shift) & 0xFF) ^ 0x80;
            arr[draw] = static_cast<std::int16_t>(p);
            letters[draw] = word[p];
        }
    };
    // Unrolled, so that the lanes stay in registers.
#pragma GCC unroll 3
    for (const Lanes rank : lanes) {
        Halves halves;
        std::memcpy(&halves, &rank, sizeof halves);
        take_eight(halves[0]);
        take_eight(halves[1]);
    }
}

}  // namespace sigillo
