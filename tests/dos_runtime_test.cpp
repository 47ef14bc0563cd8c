// The parts of the DOS layer that touch no DOS: its heap's arena, its command line, its clock and
// its 64-bit division.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/dos/arena.h"
#include "platform/dos/calendar.h"
#include "platform/dos/command_tail.h"
#include "platform/dos/division.h"

namespace sigillo {
namespace {

// Gives plain buffers and numbers to the arena, the command line splitter, the calendar and the
// division, and compares what comes back with values written out here or, for the division, with
// the host's own operators. The arena's tests share this fixture, which lays a new Arena over a
// room of 1024 bytes for each test; the room is declared first because members are built in that
// order. The other tests share no state.
class ArenaTest : public testing::Test {
protected:
    alignas(std::max_align_t) std::array<std::byte, 1024> room_;
    Arena arena_{room_};

    bool zeroed(const void* block, std::size_t size) {
        const auto* bytes = static_cast<const std::byte*>(block);
        return std::all_of(bytes, bytes + size, [](std::byte b) { return b == std::byte{0}; });
    }
};

TEST_F(ArenaTest, BlocksAreZeroedAlignedAndApart) {
    auto* a = static_cast<char*>(arena_.obtain(10));
    auto* b = static_cast<char*>(arena_.obtain(100));
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(zeroed(a, 10));
    EXPECT_TRUE(zeroed(b, 100));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % alignof(std::max_align_t), 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(std::max_align_t), 0u);
    // Either block may lie first; they only must not overlap.
    EXPECT_TRUE(b >= a + 10 || a >= b + 100);
    // A block given back comes again zeroed, though it was written.
    std::fill(a, a + 10, 'x');
    arena_.release(a);
    auto* again = static_cast<char*>(arena_.obtain(10));
    // Getting the same address back is what gives the next check its worth: these very bytes held
    // 'x'.
    EXPECT_EQ(again, a);
    EXPECT_TRUE(zeroed(again, 10));
}

TEST_F(ArenaTest, RefusesWhatTheRoomCannotHoldAndTakesItBackWhenGiven) {
    // A block as large as the whole room is refused, so not all of the 1024 bytes can go to
    // blocks.
    EXPECT_EQ(arena_.obtain(room_.size()), nullptr);
    // A size this large would wrap round to a small one if anything were added to it before the
    // comparison.
    EXPECT_EQ(arena_.obtain(SIZE_MAX), nullptr);
    void* half = arena_.obtain(room_.size() / 2);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(arena_.obtain(room_.size() / 2), nullptr);
    void* small = arena_.obtain(16);
    ASSERT_NE(small, nullptr);
    // Given back in either order, the room is whole again.
    arena_.release(half);
    // Only the 16-byte block is still out, yet 576 bytes do not fit: the free space lies in pieces
    // on its two sides.
    EXPECT_EQ(arena_.obtain(room_.size() / 2 + 64), nullptr);
    arena_.release(small);
    // This succeeds only if the freed pieces are joined into one again, since the first half alone
    // gives 512 bytes.
    EXPECT_NE(arena_.obtain(room_.size() / 2 + 64), nullptr);
}

TEST_F(ArenaTest, ReleasingNothingDoesNothing) {
    void* a = arena_.obtain(8);
    arena_.release(nullptr);
    // The first block is still held, so its address must not be handed out a second time.
    EXPECT_NE(arena_.obtain(8), a);
}

// Blanks and tabs part the words, except within quotes. The quotes themselves vanish and may stand
// inside a word, an empty pair is an empty word, and a quote left open runs to the end.
TEST(CommandTail, Words) {
    const struct {
        std::string tail;
        std::vector<std::string> words;
    } cases[] = {
        {"", {}},
        {"   \t ", {}},
        {" --seed 5 ciao mondo", {"--seed", "5", "ciao", "mondo"}},
        {"ciao\t \tmondo  ", {"ciao", "mondo"}},
        {" \"ciao  mondo\" x", {"ciao  mondo", "x"}},
        {" a\"b c\"d", {"ab cd"}},
        {" \"\" x", {"", "x"}},
        {" \"open quote", {"open quote"}},
        {"x", {"x"}},
    };
    for (const auto& c : cases) {
        // The splitter gets a writable copy closed by a zero byte, as the strings of the table are
        // const.
        std::vector<char> tail(c.tail.begin(), c.tail.end());
        tail.push_back('\0');
        std::array<char*, 8> words{};
        const std::size_t count = split_command_tail(tail, words);
        EXPECT_EQ(std::vector<std::string>(words.begin(), words.begin() + count), c.words)
            << c.tail;
    }
}

TEST(CommandTail, WordsBeyondTheRoomAreDropped) {
    std::string text = " a b c d";
    std::vector<char> tail(text.begin(), text.end());
    tail.push_back('\0');
    std::array<char*, 3> words{};
    // The count is of the words stored, 3, and not of the 4 in the text.
    ASSERT_EQ(split_command_tail(tail, words), 3u);
    EXPECT_STREQ(words[2], "c");
}

// The two dates of 2000 are 43200 seconds apart, the twelve hours from noon of the leap day to
// midnight. The case of 2038 is 2 to the 31st, one more than a signed 32-bit count holds.
TEST(Calendar, SecondsAsTimeCountsThem) {
    const struct {
        int year, month, day, hour, minute, second;
        std::int64_t seconds;
    } cases[] = {
        {1970, 1, 1, 0, 0, 0, 0},
        {1980, 1, 1, 0, 0, 0, 315532800},  // DOS's first day
        {2000, 2, 29, 12, 0, 0, 951825600},
        {2000, 3, 1, 0, 0, 0, 951868800},
        {2038, 1, 19, 3, 14, 8, 2147483648},
        {2099, 12, 31, 23, 59, 59, 4102444799},  // the last second DOS's date can hold
        {2026, 12, 22, 20, 36, 37, 1797971797},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(seconds_since_1970(c.year, c.month, c.day, c.hour, c.minute, c.second), c.seconds)
            << c.year << '-' << c.month << '-' << c.day;
    }
}

TEST(Division, AsTheProcessorDividesIt) {
    constexpr std::uint64_t max = UINT64_MAX;
    constexpr std::uint64_t bit32 = std::uint64_t{1} << 32;
    constexpr std::uint64_t bit63 = std::uint64_t{1} << 63;
    // The divisors crowd round 32 and 64 bits, where a division made of smaller steps carries. For
    // example, 5 * 2^32 - 1 by 2^32 gives 4, with the largest remainder possible, 2^32 - 1.
    const std::uint64_t cases[][2] = {
        {0, 1},           {max, 1},
        {max, 10},        {1000000000000000007, 100},
        {max, bit32 - 1}, {max, bit32},
        {max, bit32 + 1}, {bit32 * 5 - 1, bit32},
        {max, bit63},     {max - 1, bit63 + 1},
        {max, max},       {max - 1, max},
        {bit63, max},     {12345, 67890},
    };
    for (const auto& [n, d] : cases) {
        const Division q = divide(n, d);
        EXPECT_EQ(q.quotient, n / d) << n << " / " << d;
        EXPECT_EQ(q.remainder, n % d) << n << " % " << d;
    }
    // Divisors of every width, against dividends of every width.
    std::mt19937_64 random(14);
    for (int i = 0; i < 2000; ++i) {
        // The shift by 0 to 63 varies the width; unshifted numbers would nearly all be close to 64
        // bits long.
        const std::uint64_t n = random() >> (random() % 64);
        // The shift can leave 0, and setting the lowest bit keeps the divisor from it.
        const std::uint64_t d = (random() >> (random() % 64)) | 1;
        const Division q = divide(n, d);
        ASSERT_EQ(q.quotient, n / d) << n << " / " << d;
        ASSERT_EQ(q.remainder, n % d) << n << " % " << d;
    }
}

}  // namespace
}  // namespace sigillo
