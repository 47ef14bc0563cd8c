#include "random/rnd.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace sigillo {
namespace {

std::vector<unsigned> twelve_below_ten(Rnd& rnd) {
    std::vector<unsigned> out;
    for (int i = 0; i < 12; ++i) out.push_back(rnd.rnd_below(10));
    return out;
}

struct Vector {
    std::optional<std::int16_t> seed;  // none: the state the program starts with
    std::vector<unsigned> expected;
};

TEST(Rnd, ReproducesKnownSequences) {
    const Vector vectors[] = {
        {0, {0, 8, 3, 4, 9, 2, 0, 7, 5, 8, 3, 6}},
        {1, {7, 7, 1, 5, 6, 1, 5, 1, 2, 2, 5, 3}},
        {-1, {2, 5, 7, 9, 8, 9, 8, 6, 4, 0, 1, 0}},
        {std::nullopt, {3, 8, 3, 6, 9, 0, 2, 8, 7, 6, 0, 6}},
        {23, {3, 8, 3, 6, 9, 0, 2, 8, 7, 6, 0, 6}},
    };
    for (const auto& v : vectors) {
        Rnd rnd;
        if (v.seed) {
            EXPECT_EQ(rnd.rnd_seed(*v.seed), 0);
        }
        EXPECT_EQ(twelve_below_ten(rnd), v.expected) << "seed " << (v.seed ? *v.seed : -99999);
    }
}

TEST(Rnd, StateWords) {
    struct Case {
        std::optional<std::int16_t> seed;  // none: the state the program starts with
        int steps;
        std::uint16_t w0, w1;
    };
    // A step stores the low half of (w0 * 65536 + w1) * 0xCDADA + 0xCFEED into w0 and the high
    // half into w1.
    const Case cases[] = {
        {std::nullopt, 0, 23, 0},
        {-1, 0, 0xFFFF, 0},
        {0, 1, 0xFEED, 0x000C},
        {1, 1, 0xFEED, 0xDAE6},
    };
    for (const auto& c : cases) {
        Rnd rnd;
        if (c.seed) rnd.rnd_seed(*c.seed);
        for (int i = 0; i < c.steps; ++i) rnd.rnd_below(2);
        EXPECT_EQ(rnd.rnd_w0(), c.w0) << "seed " << (c.seed ? *c.seed : -99999);
        EXPECT_EQ(rnd.rnd_w1(), c.w1) << "seed " << (c.seed ? *c.seed : -99999);
    }
}

TEST(Rnd, SeedClearsHistory) {
    Rnd rnd;
    rnd.rnd_seed(1);
    const auto first = twelve_below_ten(rnd);
    rnd.rnd_seed(1);
    EXPECT_EQ(twelve_below_ten(rnd), first);
}

// The multiplier is even, so the first step drops the seed's top bit: N and N - 32768 give one
// series, as the manual says.
TEST(Rnd, SeedsThatDifferBy32768GiveTheSameIndices) {
    for (const int n : {0, 1, 12345, 32767}) {
        Rnd high;
        Rnd low;
        high.rnd_seed(static_cast<std::int16_t>(n));
        low.rnd_seed(static_cast<std::int16_t>(n - 32768));
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(high.rnd_below(36), low.rnd_below(36)) << n;
    }
}

TEST(Rnd, BoundsZeroAndOneGiveZeroButStillStep) {
    for (const std::uint16_t bound : {std::uint16_t{0}, std::uint16_t{1}}) {
        Rnd rnd;
        rnd.rnd_seed(1);
        EXPECT_EQ(rnd.rnd_below(bound), 0);
        // The first draw of seed 1 was spent, so the next one is the second of its sequence.
        EXPECT_EQ(rnd.rnd_below(10), 7);
        EXPECT_EQ(rnd.rnd_below(10), 1);
    }
}

TEST(Rnd, StaysBelowTheLargestBound) {
    Rnd rnd;
    for (int i = 0; i < 100000; ++i) EXPECT_LT(rnd.rnd_below(65535), 65535);
}

}  // namespace
}  // namespace sigillo
