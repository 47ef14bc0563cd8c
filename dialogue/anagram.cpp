#include "dialogue/anagram.h"

#include <cassert>
#include <cstring>

namespace sigillo {

namespace {

// The draw's lanes, one byte each: lane j holds draw j's index marked unread until the draw is
// read, then its rank in a pool; reading it flips the bits of `read_mark`. The helpers are always
// inlined: as calls, at -Os as the page is built, they made the page's draw 2.5 times as slow
// (bench/README.md).
constexpr std::uint8_t read_mark = 0xC0;
#define SIGILLO_LANES [[gnu::always_inline]] inline

#if SIGILLO_VECTOR_UNITS
// Sixteen lanes in a vector register, each step working on all of them and reading lane i in
// all of them. An unread lane is below 0, a lane read its rank.
using Lanes = std::int8_t __attribute__((vector_size(16)));
constexpr std::uint8_t unread_mark = 0xC0;
// Unrolled: rolled, the series took twice as long (bench/README.md).
#define SIGILLO_UNROLLED _Pragma("GCC unroll 4")
constexpr std::size_t first_vector(std::size_t) {
    return 0;
}
constexpr std::size_t past_marked(std::size_t) {
    return Anagrams::lanes / sizeof(Lanes);
}
constexpr std::size_t past_used(std::size_t) {
    return Anagrams::lanes / sizeof(Lanes);
}

SIGILLO_LANES Lanes every(std::uint8_t lane) {
    return Lanes{} + static_cast<std::int8_t>(lane);
}
// 1 in every lane read whose rank is at or above k, 0 in every other lane.
SIGILLO_LANES Lanes rises(Lanes lanes, std::uint8_t k) {
    return -(lanes > every(static_cast<std::uint8_t>(k - 1)));
}
#else
// Four lanes to a 32-bit word, for machines without vector registers, each step working only on
// the words that hold lanes i to the word's last, where lanes change. An unread lane is its index
// + 0x40, a lane read its rank + 0x80, so its difference with an index keeps its top bit where it
// is read and at or above the index, and borrows nothing from the lane above. Lane i is read in
// its word alone: worth only 4% of the DOS series, but without it the series took 3% longer than
// by the pool shift it replaced (bench/README.md).
using Lanes = std::uint32_t;
constexpr std::uint8_t unread_mark = 0x40;
// Not unrolled: on DOS, unrolled, the series took 8% (36 letters) to 17% (10) longer
// (bench/README.md).
#define SIGILLO_UNROLLED
constexpr std::size_t first_vector(std::size_t i) {
    return i / sizeof(Lanes);
}
constexpr std::size_t past_marked(std::size_t i) {
    return i / sizeof(Lanes) + 1;
}
constexpr std::size_t past_used(std::size_t wordlen) {
    return (wordlen + sizeof(Lanes) - 1) / sizeof(Lanes);
}

SIGILLO_LANES Lanes every(std::uint8_t lane) {
    return lane * 0x01010101u;
}
SIGILLO_LANES Lanes rises(Lanes lanes, std::uint8_t k) {
    return ((lanes - every(k)) >> 7) & every(1);
}
#endif

// The builtin, which a freestanding build (DOS) does not call out for: with a call for each,
// the DOS series took 60% longer (bench/README.md).
SIGILLO_LANES Lanes lanes_at(const std::uint8_t* bytes) {
    Lanes lanes;
    __builtin_memcpy(&lanes, bytes, sizeof lanes);
    return lanes;
}

constexpr std::size_t vectors = Anagrams::lanes / sizeof(Lanes);

// Read from offset Anagrams::lanes - i, the lanes that read lane i: `read_mark` in lane i, 0 in
// every other.
constexpr auto reading = [] {
    std::array<std::uint8_t, 2 * Anagrams::lanes> bytes{};
    bytes[Anagrams::lanes] = read_mark;
    return bytes;
}();

// Where the loader can choose among copies, the loop is also built for AVX2: on this kind of
// x86-64, the series takes 10% less time (bench/README.md). GCC's copies only: clang's need
// every call to see them.
#if defined(__x86_64__) && defined(__linux__) && !defined(__clang__)
#define SIGILLO_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define SIGILLO_CLONES
#endif

std::uint8_t index_below(Rnd& rnd, std::size_t n) {
    return static_cast<std::uint8_t>(rnd.rnd_below(static_cast<std::uint16_t>(n)));
}

}  // namespace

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
        ranks[v] = lanes_at(drawn + v * sizeof(Lanes)) ^ every(unread_mark);
    }
    for (std::size_t j = 0; j < wordlen; ++j) {
        ahead[j] = index_below(rnd, wordlen - j);
        const std::size_t p = positions_[j] & 0x3Fu;  // what `read_mark` leaves of the marks
        arr[j] = static_cast<std::int16_t>(p);
        letters[j] = word[p];
        const std::size_t i = wordlen - 1 - j;
        const std::uint8_t* const read = reading.data() + lanes - i;
        SIGILLO_UNROLLED
        for (std::size_t v = first_vector(i); v < past_marked(i); ++v) {
            ranks[v] = (ranks[v] ^ lanes_at(read + v * sizeof(Lanes))) + rises(ranks[v], drawn[i]);
        }
        for (std::size_t v = past_marked(i); v < past_used(wordlen); ++v) {
            ranks[v] += rises(ranks[v], drawn[i]);
        }
    }
    rnd_ = rnd;
    std::memcpy(positions_.data(), ranks, sizeof ranks);
}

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

}  // namespace sigillo
