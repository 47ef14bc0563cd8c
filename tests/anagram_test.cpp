#include "dialogue/anagram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sigillo {
namespace {

// Every way of drawing, each test run once per way this machine has.
class DrawAnagram : public testing::TestWithParam<DrawWay> {
protected:
    void SetUp() override {
        if (!can_draw(GetParam())) GTEST_SKIP() << "this machine cannot draw this way";
    }
    std::vector<std::string> series(std::string_view word, std::int16_t seed, int count) const;
};

std::vector<std::string> DrawAnagram::series(std::string_view word, std::int16_t seed,
                                             int count) const {
    Rnd rnd;
    rnd.rnd_seed(seed);
    std::vector<std::int16_t> arr(word.size());
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        std::string anagram(word.size(), '?');
        draw_anagram(GetParam(), rnd, word, arr, anagram);
        // The letters are those at the positions.
        for (std::size_t j = 0; j < word.size(); ++j) {
            EXPECT_EQ(anagram[j], word[static_cast<std::size_t>(arr[j])]);
        }
        out.push_back(anagram);
    }
    return out;
}

TEST_P(DrawAnagram, KnownSeries) {
    using Strings = std::vector<std::string>;
    EXPECT_EQ(series("CBA", 1, 4), (Strings{"ABC", "BAC", "BCA", "CAB"}));
    EXPECT_EQ(series("DNMOAIC", 1, 3), (Strings{"AIDOMNC", "NMOIDCA", "NIMCAOD"}));
    EXPECT_EQ(series("A", 1, 2), (Strings{"A", "A"}));
    EXPECT_EQ(series("", 1, 2), (Strings{"", ""}));
}

TEST_P(DrawAnagram, IsAPermutationOfTheLongestWord) {
    const std::string word = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string sorted_word = word;
    std::sort(sorted_word.begin(), sorted_word.end());
    for (auto anagram : series(word, -1, 1000)) {
        std::sort(anagram.begin(), anagram.end());
        ASSERT_EQ(anagram, sorted_word);
    }
}

TEST_P(DrawAnagram, DrawsOncePerLetter) {
    // The last draw of each anagram always yields 0, yet it still steps the random source.
    Rnd drawn, counted;
    drawn.rnd_seed(5);
    counted.rnd_seed(5);
    std::vector<std::int16_t> arr(7);
    std::string letters(7, '?');
    draw_anagram(GetParam(), drawn, "ABCDEFG", arr, letters);
    for (int i = 0; i < 7; ++i) counted.rnd_below(1);
    EXPECT_EQ(drawn.rnd_below(1000), counted.rnd_below(1000));
}

// The draw as it is defined: a pool of the positions not yet drawn, in increasing order; draw i
// takes index rnd_below(n - i) out of it and shifts the entries above it down.
std::string drawn_from_pool(Rnd& rnd, std::string_view word) {
    std::vector<std::size_t> pool(word.size());
    for (std::size_t p = 0; p < pool.size(); ++p) pool[p] = p;
    std::string letters;
    while (!pool.empty()) {
        const auto k = rnd.rnd_below(static_cast<std::uint16_t>(pool.size()));
        letters += word[pool[k]];
        pool.erase(pool.begin() + k);
    }
    return letters;
}

TEST_P(DrawAnagram, DrawsAsThePoolDoesForEveryLength) {
    const std::string_view longest = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (std::size_t length = 0; length <= longest.size(); ++length) {
        const std::string_view word = longest.substr(0, length);
        for (const std::int16_t seed :
             std::initializer_list<std::int16_t>{0, 1, -1, 12345, -22221, 32767, -32768}) {
            Rnd pool_rnd;
            pool_rnd.rnd_seed(seed);
            std::vector<std::string> expected;
            for (int i = 0; i < 50; ++i) expected.push_back(drawn_from_pool(pool_rnd, word));
            ASSERT_EQ(series(word, seed, 50), expected) << "length " << length << ", seed " << seed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, DrawAnagram,
                         testing::Values(DrawWay::pool, DrawWay::ranks, DrawWay::bits),
                         [](const testing::TestParamInfo<DrawWay>& way) {
                             switch (way.param) {
                                 case DrawWay::pool:
                                     return "pool";
                                 case DrawWay::ranks:
                                     return "ranks";
                                 case DrawWay::bits:
                                     return "bits";
                             }
                             return "unknown";
                         });

TEST(QuickestDraw, DrawsAsTheRanks) {
    Rnd quickest, ranks;
    quickest.rnd_seed(7);
    ranks.rnd_seed(7);
    const std::string_view word = "ZYXWVUTSRQPONMLKJIHGFEDCBA9876543210";
    std::vector<std::int16_t> arr(word.size());
    std::string a(word.size(), '?'), b(word.size(), '?');
    for (int i = 0; i < 100; ++i) {
        draw_anagram(quickest, word, arr, a);
        draw_anagram(DrawWay::ranks, ranks, word, arr, b);
        ASSERT_EQ(a, b);
    }
}

}  // namespace
}  // namespace sigillo
