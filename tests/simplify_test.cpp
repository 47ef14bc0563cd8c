#include "dialogue/simplify.h"

#include <gtest/gtest.h>

#include <string>

namespace sigillo {
namespace {

TEST(SimplifyPhrase, Cases) {
    struct Case {
        std::string phrase;
        std::string form;
    };
    const Case cases[] = {
        {"ciao mondo", "DNMOAIC"},
        {"Aa bB 12 21 !?", "21BA"},
        {"", ""},
        {"   \t !?.,;:-", ""},
        {"aaaa", "A"},
        {"a\tb", "BA"},
        {"caff\x8A", "FAC"},             // an accented letter of code page 437
        {"caff\xC3\xA8", "FAC"},         // the same letter in UTF-8
        {std::string("a\0b", 3), "BA"},  // a NUL is skipped like any control byte
        {"@[`{/:", ""},                  // the bytes around A-Z, a-z and 0-9
        {"the quick brown fox jumps over the lazy dog 0123456789",
         "9876543210GDYZALVSPMJXFNWORBKCIUQEHT"},
    };
    for (const auto& c : cases) EXPECT_EQ(simplify_phrase(c.phrase).view(), c.form) << c.phrase;
}

TEST(SimplifyPhrase, EveryByteValue) {
    std::string all;
    for (int b = 255; b >= 0; --b) all.push_back(static_cast<char>(b));
    // Going down, z to a are met first and 9 to 0 next; A to Z only repeat them.
    EXPECT_EQ(simplify_phrase(all).view(), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

}  // namespace
}  // namespace sigillo
