#include "dialogue/anagram.h"

#include <cassert>
#include <cstring>

namespace sigillo {

namespace {

// The draw's lanes, one byte each: lane j holds draw j's rank in a pool once it has been read,
// and `unread` before.
constexpr std::uint8_t unread = 0xC0;

#if SIGILLO_VECTOR_UNITS
// Sixteen lanes in a vector register.
using Lanes = std::int8_t __attribute__((vector_size(16)));

Lanes every(std::uint8_t lane) {
    return Lanes{} + static_cast<std::int8_t>(lane);
}
// 1 in every lane read whose rank is at or above k, 0 in every other lane; `unread` is below 0.
Lanes rises(Lanes lanes, std::uint8_t k) {
    return -(lanes > every(static_cast<std::uint8_t>(k - 1)));
}
#else
// Sixteen lanes, four to a 32-bit element, for machines without vector registers: the arithmetic
// below carries and borrows nothing from one lane into the next.
using Lanes = std::uint32_t __attribute__((vector_size(16)));

Lanes every(std::uint8_t lane) {
    return Lanes{} + lane * 0x01010101u;
}
Lanes rises(Lanes lanes, std::uint8_t k) {
    // (lane | 0x80) - k keeps its top bit where the lane is at or above k; ~lane, where it has
    // been read.
    const Lanes top = every(0x80);
    return (((lanes | top) - every(k)) & ~lanes & top) >> 7;
}
#endif

constexpr std::size_t vectors = Anagrams::lanes / sizeof(Lanes);

Lanes lanes_at(const std::uint8_t* bytes) {
    Lanes lanes;
    std::memcpy(&lanes, bytes, sizeof lanes);
    return lanes;
}

// Read from offset Anagrams::lanes - i, the lanes that pick lane i: all ones in lane i, 0 in
// every other.
constexpr auto picking = [] {
    std::array<std::uint8_t, 2 * Anagrams::lanes> bytes{};
    bytes[Anagrams::lanes] = unread;
    return bytes;
}();

// Where the loader can choose among copies, the loop is also built for AVX2, whose three-operand
// forms spare copies of the lanes: on x86-64 the series takes N% less time (bench/run.sh).
#if defined(__x86_64__) && defined(__linux__)
#define SIGILLO_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define SIGILLO_CLONES
#endif

std::uint8_t index_below(Rnd& rnd, std::size_t n) {
    return static_cast<std::uint8_t>(rnd.rnd_below(static_cast<std::uint16_t>(n)));
}

}  // namespace

Anagrams::Anagrams(Rnd rnd, std::string_view word) : rnd_(rnd), word_(word) {
    assert(word.size() <= max_letters);
    for (std::size_t j = 0; j < word.size(); ++j) {
        indices_[next_][j] = index_below(rnd_, word.size() - j);
    }
    // Reads the first anagram's positions; what it gives is no anagram's.
    std::array<std::int16_t, max_letters> arr;
    std::array<char, max_letters> letters;
    draw({arr.data(), word.size()}, {letters.data(), word.size()});
}

// Draw j takes index k_j into the pool left by draws 0 to j - 1. Read from the last draw to the
// first, the positions are found without a pool: draw j's rank in the pool before draw i, i < j,
// is its rank in the pool after draw i, plus one if that is at or above k_i. So as draw i is
// read, lane i becomes k_i and every lane past it at or above k_i moves up by one. Three
// anagrams are worked on in the one loop: this one's letters are given, the next one's positions
// read and the one after it's indices drawn, so that the random source's steps, each waiting for
// the one before, wait for nothing else.
SIGILLO_CLONES void Anagrams::draw(std::span<std::int16_t> arr, std::span<char> letters) {
    const std::size_t wordlen = word_.size();
    assert(arr.size() == wordlen && letters.size() == wordlen);
    const std::uint8_t* const drawn = indices_[next_].data();
    next_ ^= 1;
    std::uint8_t* const ahead = indices_[next_].data();
    // Locals, which the stores of bytes below cannot alias as they could members.
    const std::string_view word = word_;
    Rnd rnd = rnd_;
    Lanes ranks[vectors];
    for (std::size_t v = 0; v < vectors; ++v) {
        ranks[v] = lanes_at(drawn + v * sizeof(Lanes)) ^ every(unread);
    }
    for (std::size_t j = 0; j < wordlen; ++j) {
        ahead[j] = index_below(rnd, wordlen - j);
        arr[j] = positions_[j];
        letters[j] = word[positions_[j]];
        const std::size_t i = wordlen - 1 - j;
        const std::uint8_t* const pick = picking.data() + lanes - i;
        // Unrolled: rolled, the series takes twice as long (bench/run.sh).
#pragma GCC unroll 4
        for (std::size_t v = 0; v < vectors; ++v) {
            ranks[v] = (ranks[v] ^ lanes_at(pick + v * sizeof(Lanes))) + rises(ranks[v], drawn[i]);
        }
    }
    rnd_ = rnd;
    std::memcpy(positions_.data(), ranks, sizeof ranks);
}

}  // namespace sigillo
