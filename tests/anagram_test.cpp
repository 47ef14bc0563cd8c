#include "dialogue/anagram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sigillo {
namespace {

constexpr std::string_view longest = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

Rnd seeded(std::int16_t seed) {
    Rnd rnd;
    rnd.rnd_seed(seed);
    return rnd;
}

// Every form of the draw, and the one the build chose.
const struct Form {
    Draw* draw;
    const char* name;
} forms[] = {{draw_from_temparr, "from temparr"},
             {draw_in_lanes, "in lanes"},
             {draw_anagram, "the build's"}};

// `count` anagrams of `word`, drawn from `rnd` by `draw`, with arrays of just the sizes the
// dialogue obtains; each anagram's letters must be those at its positions.
std::vector<std::string> series(Draw* draw, std::string_view word, Rnd rnd, int count) {
    std::vector<std::int16_t> arr(word.size());
    std::vector<std::int16_t> temparr(word.size() + 1);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        std::string anagram(word.size(), '?');
        draw(rnd, word, arr, temparr, anagram);
        for (std::size_t j = 0; j < word.size(); ++j) {
            EXPECT_EQ(anagram[j], word[static_cast<std::size_t>(arr[j])])
                << word << " letter " << j;
        }
        out.push_back(anagram);
    }
    return out;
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

TEST(Anagrams, KnownSeries) {
    using Strings = std::vector<std::string>;
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        EXPECT_EQ(series(form.draw, "CBA", seeded(1), 4), (Strings{"ABC", "BAC", "BCA", "CAB"}));
        EXPECT_EQ(series(form.draw, "DNMOAIC", seeded(1), 3),
                  (Strings{"AIDOMNC", "NMOIDCA", "NIMCAOD"}));
        EXPECT_EQ(series(form.draw, "A", seeded(1), 2), (Strings{"A", "A"}));
        EXPECT_EQ(series(form.draw, "", seeded(1), 2), (Strings{"", ""}));
    }
}

TEST(Anagrams, IsAPermutationOfTheLongestWord) {
    std::string sorted_word(longest);
    std::sort(sorted_word.begin(), sorted_word.end());
    for (const Form& form : forms) {
        for (auto anagram : series(form.draw, longest, seeded(-1), 1000)) {
            std::sort(anagram.begin(), anagram.end());
            ASSERT_EQ(anagram, sorted_word) << form.name;
        }
    }
}

TEST(Anagrams, StepTheSourceOncePerLetter) {
    // The last draw of each anagram always yields 0, yet it still steps the random source.
    for (const Form& form : forms) {
        for (const std::string_view word : {"", "A", "ABCDEFG"}) {
            Rnd drawn = seeded(5);
            Rnd stepped = seeded(5);
            std::vector<std::int16_t> arr(word.size());
            std::vector<std::int16_t> temparr(word.size() + 1);
            std::string letters(word.size(), '?');
            form.draw(drawn, word, arr, temparr, letters);
            for (std::size_t i = 0; i < word.size(); ++i) stepped.rnd_below(1);
            EXPECT_EQ(drawn.rnd_w0(), stepped.rnd_w0()) << form.name << " " << word;
            EXPECT_EQ(drawn.rnd_w1(), stepped.rnd_w1()) << form.name << " " << word;
        }
    }
}

TEST(Anagrams, DrawAsThePoolDoesForEveryLength) {
    for (std::size_t length = 0; length <= longest.size(); ++length) {
        const std::string_view word = longest.substr(0, length);
        for (const std::int16_t seed :
             std::initializer_list<std::int16_t>{0, 1, -1, 12345, -22221, 32767, -32768}) {
            Rnd pool_rnd = seeded(seed);
            std::vector<std::string> expected;
            for (int i = 0; i < 50; ++i) expected.push_back(drawn_from_pool(pool_rnd, word));
            for (const Form& form : forms) {
                ASSERT_EQ(series(form.draw, word, seeded(seed), 50), expected)
                    << form.name << ", length " << length << ", seed " << seed;
            }
        }
    }
}

}  // namespace
}  // namespace sigillo
