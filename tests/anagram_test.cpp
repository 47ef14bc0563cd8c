#include "dialogue/anagram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sigillo {
namespace {

std::vector<std::string> series(std::string_view word, std::int16_t seed, int count) {
    Rnd rnd;
    rnd.rnd_seed(seed);
    std::vector<std::int16_t> arr(word.size());
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        std::string anagram(word.size(), '?');
        draw_anagram(rnd, word, arr, anagram);
        // The letters are those at the positions.
        for (std::size_t j = 0; j < word.size(); ++j) {
            EXPECT_EQ(anagram[j], word[static_cast<std::size_t>(arr[j])]);
        }
        out.push_back(anagram);
    }
    return out;
}

TEST(DrawAnagram, KnownSeries) {
    using Strings = std::vector<std::string>;
    EXPECT_EQ(series("CBA", 1, 4), (Strings{"ABC", "BAC", "BCA", "CAB"}));
    EXPECT_EQ(series("DNMOAIC", 1, 3), (Strings{"AIDOMNC", "NMOIDCA", "NIMCAOD"}));
    EXPECT_EQ(series("A", 1, 2), (Strings{"A", "A"}));
    EXPECT_EQ(series("", 1, 2), (Strings{"", ""}));
}

TEST(DrawAnagram, IsAPermutationOfTheLongestWord) {
    const std::string word = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string sorted_word = word;
    std::sort(sorted_word.begin(), sorted_word.end());
    for (auto anagram : series(word, -1, 1000)) {
        std::sort(anagram.begin(), anagram.end());
        ASSERT_EQ(anagram, sorted_word);
    }
}

TEST(DrawAnagram, DrawsOncePerLetter) {
    // The last draw of each anagram always yields 0, yet it still steps the random source.
    Rnd drawn, counted;
    drawn.rnd_seed(5);
    counted.rnd_seed(5);
    std::vector<std::int16_t> arr(7);
    std::string letters(7, '?');
    draw_anagram(drawn, "ABCDEFG", arr, letters);
    for (int i = 0; i < 7; ++i) counted.rnd_below(1);
    EXPECT_EQ(drawn.rnd_below(1000), counted.rnd_below(1000));
}

}  // namespace
}  // namespace sigillo
