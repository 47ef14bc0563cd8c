#include "dialogue/anagram.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace sigillo {

namespace {

// Sixteen signed bytes, which GCC and Clang hold in one vector register and work on at once.
using Lanes = std::int8_t __attribute__((vector_size(16)));
using Halves = std::uint64_t __attribute__((vector_size(16)));
constexpr std::size_t vectors = (max_letters + sizeof(Lanes) - 1) / sizeof(Lanes);

// The pool as the draw defines it: the positions not yet drawn, in increasing order, an entry
// taken out by shifting down those above it. Where the vector lanes below are not a machine's
// own, each vector operation is a loop over 16 lanes, and the shift of some 18 entries a draw
// costs less.
void draw_with_pool(Rnd& rnd, std::string_view word, std::int16_t* arr, char* letters) {
    const std::size_t wordlen = word.size();
    std::array<std::uint8_t, max_letters> pool;
    for (std::size_t p = 0; p < wordlen; ++p) pool[p] = static_cast<std::uint8_t>(p);
    Rnd source = rnd;
    for (std::size_t i = 0; i < wordlen; ++i) {
        const std::size_t remaining = wordlen - i;
        const std::size_t k = source.rnd_below(static_cast<std::uint16_t>(remaining));
        const std::size_t p = pool[k];
        std::copy(pool.begin() + k + 1, pool.begin() + remaining, pool.begin() + k);
        arr[i] = static_cast<std::int16_t>(p);
        letters[i] = word[p];
    }
    rnd = source;
}

// The pool is not kept as a list: lane p holds position p's rank among the positions not yet
// drawn, which is its index in the pool. Taking index k out of the pool and shifting down the
// entries above it is then, for every lane at once, this: the lane of rank k is drawn, and every
// rank above k drops by one. So a draw costs a few vector operations, where the shift costs up
// to 35 moves. A drawn lane holds its draw's number minus 128, below every rank, so no later
// draw moves it; a lane past the word holds 127, which no rank ever reaches.
void draw_with_ranks(Rnd& rnd, std::string_view word, std::int16_t* arr, char* letters) {
    const std::size_t wordlen = word.size();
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

#if defined(__x86_64__)
// The pool as a word: bit p is set while position p is not yet drawn, so pool index k is the
// k-th set bit from the lowest. BMI2's pdep deposits a lone bit k into exactly that bit, and the
// draw is then a few scalar instructions, none of them on the random source's chain of steps.
// The longest word, 36 letters, fits the word.
static_assert(max_letters < 64);

__attribute__((target("bmi,bmi2"))) void draw_with_bits(Rnd& rnd, std::string_view word,
                                                        std::int16_t* arr, char* letters) {
    const std::size_t wordlen = word.size();
    std::uint64_t pool = (std::uint64_t{1} << wordlen) - 1;
    Rnd source = rnd;  // in a register, as in draw_with_ranks
    std::int16_t* position = arr;
    char* letter = letters;
    // Counted down in the type rnd_below takes, which spares a conversion at every draw; and
    // unrolled by four, so that the loop ends on a branch taken eight times before it falls
    // through, which the CPU predicted at every address tried. Rolled, the series' time moved by
    // a tenth with the loop's address alone.
#pragma GCC unroll 4
    for (auto remaining = static_cast<std::uint16_t>(wordlen); remaining > 0; --remaining) {
        const std::uint64_t k = source.rnd_below(remaining);
        const std::uint64_t drawn = _pdep_u64(std::uint64_t{1} << k, pool);
        pool ^= drawn;
        const auto p = static_cast<std::size_t>(_tzcnt_u64(drawn));
        *position++ = static_cast<std::int16_t>(p);
        *letter++ = word[p];
    }
    rnd = source;
}

bool has_bits() {
    // Asked before main too (for `quickest` below), perhaps before the runtime's own start-up
    // has looked at the CPU; looking again is harmless.
    __builtin_cpu_init();
    return __builtin_cpu_supports("bmi2");
}

// AMD's cores before Zen 3 (families 15h and 17h) have BMI2, but run pdep in microcode, much
// slower than the ranks.
bool has_quick_bits() {
    return has_bits() && !__builtin_cpu_is("amdfam15h") && !__builtin_cpu_is("amdfam17h");
}
#else
bool has_bits() {
    return false;
}
bool has_quick_bits() {
    return false;
}
#endif

// The draw of each way, which writes word.size() entries into arr and letters. Given pointers,
// not spans, so that every argument travels in a register.
using Draw = void (*)(Rnd& rnd, std::string_view word, std::int16_t* arr, char* letters);

Draw draw_of(DrawWay way) {
    switch (way) {
        case DrawWay::pool:
            return draw_with_pool;
        case DrawWay::ranks:
            return draw_with_ranks;
        case DrawWay::bits:
#if defined(__x86_64__)
            return draw_with_bits;
#else
            break;  // can_draw refuses it
#endif
    }
    return nullptr;
}

// Chosen once, before main, and then called straight: with a guarded static the draw's entry
// saved and restored six registers around every call. No code that runs before main draws.
// SIGILLO_VECTOR_UNITS is the build's word on whether the machine has vector registers.
const Draw quickest = draw_of(has_quick_bits()       ? DrawWay::bits
                              : SIGILLO_VECTOR_UNITS ? DrawWay::ranks
                                                     : DrawWay::pool);

// What every draw asks of its arguments; asserted, so unused where asserts are off.
[[maybe_unused]] bool fits(std::string_view word, std::span<std::int16_t> arr,
                           std::span<char> letters) {
    return word.size() <= max_letters && arr.size() == word.size() && letters.size() == word.size();
}

}  // namespace

bool can_draw(DrawWay way) {
    return way != DrawWay::bits || has_bits();
}

void draw_anagram(DrawWay way, Rnd& rnd, std::string_view word, std::span<std::int16_t> arr,
                  std::span<char> letters) {
    assert(fits(word, arr, letters) && can_draw(way));
    draw_of(way)(rnd, word, arr.data(), letters.data());
}

void draw_anagram(Rnd& rnd, std::string_view word, std::span<std::int16_t> arr,
                  std::span<char> letters) {
    assert(fits(word, arr, letters));
    quickest(rnd, word, arr.data(), letters.data());
}

}  // namespace sigillo
