// Extended grapheme clusters: Unicode's own conformance file, read both ways, invalid UTF-8,
// and the columns a terminal gives whole clusters.

#include "console/grapheme.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/char_width_table.h"
#include "console/grapheme_table.h"
#include "tests/utf8_text.h"

namespace sigillo {
namespace {

using Boundaries = std::vector<std::size_t>;

// Every boundary of `text`, from its start to its end, as next_cluster finds them.
Boundaries forwards(std::string_view text) {
    Boundaries found{0};
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = next_cluster(text, at);
        if (next <= at) return found;  // no progress: the comparison shows it
        found.push_back(at = next);
    }
    return found;
}

// The same, as previous_cluster finds them from the end.
Boundaries backwards(std::string_view text) {
    Boundaries found{text.size()};
    for (std::size_t at = text.size(); at > 0;) {
        const std::size_t previous = previous_cluster(text, at);
        if (previous >= at) return found;
        found.insert(found.begin(), at = previous);
    }
    return found;
}

TEST(Grapheme, SameVersionAsTheWidths) {
    EXPECT_EQ(grapheme_break::unicode_version, unicode_version);
}

TEST(Grapheme, UnicodeConformanceFile) {
    const std::string path = SIGILLO_UNICODE_DATA "/auxiliary/GraphemeBreakTest.txt";
    std::ifstream file(path);
    if (!file) {
        const char* ci = std::getenv("CI");
        if (ci != nullptr && std::string_view(ci) == "true") FAIL() << path << " is missing";
        GTEST_SKIP() << path
                     << " is missing (Debian: unicode-data), so the clusters are not "
                        "checked against Unicode's own cases";
    }
    int cases = 0;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string text;
        Boundaries expected;
        for (std::string field; fields >> field;) {
            if (field == "\xC3\xB7") {  // ÷
                expected.push_back(text.size());
            } else if (field != "\xC3\x97") {  // ×
                text += testing::utf8(static_cast<char32_t>(std::stoul(field, nullptr, 16)));
            }
        }
        if (text.empty()) continue;
        ++cases;
        EXPECT_EQ(forwards(text), expected) << path << ":" << number;
        EXPECT_EQ(backwards(text), expected) << path << ":" << number;
    }
    EXPECT_GT(cases, 0) << path << " holds no case";
}

// Each invalid byte is a cluster of its own, which nothing joins on either side; valid characters
// around it break as they would next to a control.
TEST(Grapheme, InvalidBytesAreClustersOfTheirOwn) {
    const struct {
        std::string_view text;
        Boundaries boundaries;
    } cases[] = {
        {"", {0}},
        {"\xFF", {0, 1}},
        {"a\x80", {0, 1, 2}},
        {"\xC3", {0, 1}},                                    // a form cut short at the end
        {"\xC3z", {0, 1, 2}},                                // and before a character
        {"\xE2\x82", {0, 1, 2}},                             // two of three bytes
        {"\xE2\x82\xC3\xA9", {0, 1, 2, 4}},                  // then a whole é
        {"\xC0\xAF", {0, 1, 2}},                             // overlong
        {"\xED\xA0\x80", {0, 1, 2, 3}},                      // a surrogate
        {"\xF4\x90\x80\x80", {0, 1, 2, 3, 4}},               // past U+10FFFF
        {"\x80\xCC\x81", {0, 1, 3}},                         // an accent after it begins a cluster
        {"e\xCC\x81\x80\xCC\x81", {0, 3, 4, 6}},             // é, the byte, the accent
        {"\xD8\x80\xFF", {0, 2, 3}},                         // a prepended mark does not take it
        {"\xF0\x9F\x98\x80\xBF", {0, 4, 5}},                 // an emoji, then a stray continuation
        {"\xE2\x80\x8D\x80\xF0\x9F\x98\x80", {0, 3, 4, 8}},  // U+200D, the byte, an emoji
    };
    for (const auto& c : cases) {
        EXPECT_EQ(forwards(c.text), c.boundaries) << ::testing::PrintToString(c.text);
        EXPECT_EQ(backwards(c.text), c.boundaries) << ::testing::PrintToString(c.text);
    }
}

TEST(Grapheme, EndsOfTheText) {
    EXPECT_EQ(next_cluster("", 0), 0u);
    EXPECT_EQ(next_cluster("ab", 2), 2u);
    EXPECT_EQ(next_cluster("ab", 5), 2u);
    EXPECT_EQ(previous_cluster("", 0), 0u);
    EXPECT_EQ(previous_cluster("ab", 0), 0u);
}

// Text made of the pieces that the rules look back over, and broken forms among them, has the
// same boundaries read either way, and each is a boundary of its characters.
TEST(Grapheme, BothWaysAgreeOnMixedText) {
    const std::string_view pieces[] = {"a",
                                       "\r",
                                       "\n",
                                       "\xCC\x81",
                                       "\xE2\x80\x8D",
                                       "\xF0\x9F\x87\xAE",
                                       "\xF0\x9F\x98\x80",
                                       "\xE2\x98\x83",
                                       "\xEF\xB8\x8F",
                                       "\xF0\x9F\x8F\xBD",
                                       "\xE1\x84\x80",
                                       "\xE1\x85\xA1",
                                       "\xE1\x86\xA8",
                                       "\xEA\xB0\x80",
                                       "\xEA\xB0\x81",
                                       "\xD8\x80",
                                       "\xE0\xA4\xBE",
                                       "\x80",
                                       "\xC3",
                                       "\xE2\x82",
                                       "\xF0\x9F\x98",
                                       "\xFF"};
    std::mt19937 random(29);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (auto n = random() % 12; n > 0; --n) text += pieces[random() % std::size(pieces)];
        const Boundaries found = forwards(text);
        ASSERT_EQ(found.back(), text.size()) << ::testing::PrintToString(text);
        ASSERT_EQ(backwards(text), found) << ::testing::PrintToString(text);
    }
}

// Each sample is one cluster, of so many columns.
TEST(Grapheme, ClusterWidths) {
    const struct {
        std::string_view cluster;
        int columns;
        const char* what;
    } cases[] = {
        {"a", 1, "a letter"},
        {"e\xCC\x81", 1, "e with a combining acute accent"},
        {"a\xCC\x81\xCC\xA3", 1, "a with two marks"},
        {"\xCC\x81", 0, "an accent alone"},
        {"\xE2\x80\x8D", 0, "U+200D alone"},
        {"\xE6\x97\xA5", 2, "a CJK ideograph"},
        {"\xE6\x97\xA5\xCC\x81", 2, "an ideograph with a mark"},
        {"\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", 2, "Hangul in jamo, L V T"},
        {"\xED\x95\x9C", 2, "a Hangul syllable"},
        {"\xE0\xA4\x95\xE0\xA4\xBE", 2, "Devanagari ka and its vowel sign, a column each"},
        {"\xF0\x9F\x87\xAE\xF0\x9F\x87\xB9", 2, "a flag"},
        {"\xF0\x9F\x87\xAE", 1, "a regional indicator alone"},
        {"\xF0\x9F\x87\xAE\xF0\x9F\x87\xB9\xE0\xA4\xBE", 3,
         "a flag and a vowel sign, a column each, as terminals lay them out"},
        {"\xF0\x9F\x98\x80", 2, "an emoji"},
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 2, "an emoji with a skin tone"},
        {"\xE2\x98\x9D\xF0\x9F\x8F\xBD", 2, "a text pictograph with a skin tone"},
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 2,
         "a family joined by U+200D"},
        {"\xF0\x9F\x8F\xB3\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x8C\x88", 2, "the rainbow flag"},
        {"\xE2\x9D\xA4\xE2\x80\x8D\xF0\x9F\x94\xA5", 2, "a text pictograph joined to an emoji"},
        {"\xE2\x9D\xA4", 1, "a text pictograph alone"},
        {"\xE2\x9D\xA4\xEF\xB8\x8F", 2, "a text pictograph shown as emoji by U+FE0F"},
        {"\xE2\x8C\x9A\xEF\xB8\x8E", 2, "an emoji asked for as text, still wide at terminals"},
        {"1\xEF\xB8\x8F\xE2\x83\xA3", 2, "a keycap"},
        {"#\xEF\xB8\x8F", 2, "a keycap's base shown as emoji"},
        {"a\xEF\xB8\x8F", 1, "U+FE0F after a letter, which it does not change"},
        {"\x80", 1, "an invalid byte"},
        {"", 0, "nothing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cluster_width(c.cluster), c.columns) << c.what;
        EXPECT_EQ(next_cluster(c.cluster, 0), c.cluster.size()) << c.what << " is one cluster";
    }
}

}  // namespace
}  // namespace sigillo
