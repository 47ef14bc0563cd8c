// The real program against input and surroundings meant to break it: a huge line, NUL bytes,
// random answers, and a reader that quits while SIGPIPE is ignored.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>

#include "tests/process.h"
#include "tests/transcript.h"

namespace sigillo {
namespace {

using testing::anagram;
using testing::launch;
using testing::Launch;
using testing::opening;
using testing::Outcome;

const std::string program = SIGILLO_PROGRAM;

bool is_yes(char answer) {
    return answer == 's' || answer == 'S';
}

// The whole output for a one-letter form: anagrams while the answer is s or S; the first other
// answer is echoed and followed by a line end, and the answers after it are never read.
std::string one_letter_dialogue(const std::string& answers) {
    std::string out = opening("A");
    long long number = 0;
    for (const char answer : answers) {
        out += answer;
        if (!is_yes(answer)) break;
        out += anagram(++number, "A");
    }
    return out + "\n";
}

TEST(Hostile, HugeLineIsCutAndReadInMemoryIndependentOfItsLength) {
    std::size_t peak[2] = {};
    const std::size_t sizes[2] = {std::size_t{1} << 20, std::size_t{50} << 20};
    for (int i = 0; i < 2; ++i) {
        // Past the 255 kept bytes, the line is all s: none of it may count as a letter of the
        // phrase or as an answer.
        std::string input(sizes[i], 's');
        input.replace(0, 255, 255, 'a');
        input += "\ns";
        // The memory is taken once the whole line is read, with the program waiting for a key.
        const Outcome r = launch(program, {.input = std::move(input), .measure_at = "(s/n) ? : "});
        EXPECT_EQ(r.out, opening("A") + "s" + anagram(1, "A") + "\n") << sizes[i];
        EXPECT_EQ(r.err, "") << sizes[i];
        EXPECT_EQ(r.status, 0) << sizes[i];
        ASSERT_GT(r.peak_rss, 0u) << sizes[i];
        peak[i] = r.peak_rss;
    }
    EXPECT_LE(peak[1], peak[0] + (std::size_t{1} << 20)) << peak[0] << " then " << peak[1];
}

TEST(Hostile, NulBytes) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string input;
        std::string output;
    };
    const Case cases[] = {
        {"in the line", "ab\0cd\nn"s, opening("BA") + "n\n"},
        {"first in the line, and as the answer", "\0abc\n\0"s, opening("") + "\0\n"s},
        {"among the answers of a series", "a\0b\nsS\0s"s, one_letter_dialogue("sS\0s"s)},
    };
    for (const auto& c : cases) {
        const Outcome r = launch(program, {.input = c.input});
        EXPECT_EQ(r.out, c.output) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
        EXPECT_EQ(r.status, 0) << c.name;
    }
}

TEST(Hostile, MegabyteOfRandomAnswers) {
    // From a fixed seed, so that a failure can be repeated. Each answer is s or S in the first
    // `yes_run` bytes, and any byte at all after them.
    std::mt19937 gen(20240229);
    std::uniform_int_distribution<int> any_byte(0, 255);
    std::bernoulli_distribution capital;
    for (const std::size_t yes_run : {std::size_t{0}, std::size_t{100000}}) {
        std::string answers(std::size_t{1} << 20, '\0');
        for (std::size_t i = 0; i < answers.size(); ++i) {
            answers[i] =
                i < yes_run ? (capital(gen) ? 'S' : 's') : static_cast<char>(any_byte(gen));
        }
        const Outcome r = launch(program, {.input = "a\n" + answers});
        // Megabytes of output: told by where it goes wrong rather than printed whole.
        const std::string expected = one_letter_dialogue(answers);
        const auto [at, _] =
            std::mismatch(r.out.begin(), r.out.end(), expected.begin(), expected.end());
        EXPECT_TRUE(r.out == expected)
            << "after " << yes_run << " yes, the output of " << r.out.size()
            << " bytes differs from byte " << at - r.out.begin() << " of " << expected.size();
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

TEST(Hostile, ReaderGoingAwayWithSigpipeIgnoredEndsTheProgramQuietly) {
    const Outcome r = launch(program, {.input = "ciao mondo\n" + std::string(1 << 20, 's'),
                                       .read_at_most = 1000,
                                       .sigpipe_ignored = true});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace sigillo
