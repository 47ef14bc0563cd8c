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

// With the accents counted, every accented letter in UTF-8, in either case, is its base letter;
// other letters beyond ASCII are still skipped.
TEST(SimplifyPhrase, AccentsInUtf8) {
    const struct {
        std::string letters;
        char base;
    } folded[] = {
        {"àáâäãåÀÁÂÄÃÅ", 'A'}, {"èéêëÈÉÊË", 'E'}, {"ìíîïÌÍÎÏ", 'I'}, {"òóôöõÒÓÔÖÕ", 'O'},
        {"ùúûüÙÚÛÜ", 'U'},     {"çÇ", 'C'},       {"ñÑ", 'N'},       {"ýÿÝŸ", 'Y'},
    };
    for (const auto& f : folded) {
        EXPECT_EQ(simplify_phrase(f.letters, Charset::utf8).view(), std::string(1, f.base))
            << f.letters;
        EXPECT_EQ(simplify_phrase(f.letters).view(), "") << f.letters;
    }
    const struct {
        std::string phrase;
        std::string form;
    } cases[] = {
        {"perché è già più", "UAIGHCREP"},
        {"caffè", "EFAC"},
        {"caffe\u0301", "EFAC"},  // the accent as a combining mark of its own
        {"øæßðþıœłđħŧ€", ""},     // letters beyond ASCII without a decomposition
        {"\xC3", ""},             // a lead byte cut off at the end
        {"\xC3z\xA0", "Z"},       // a lead byte without its continuation
        {"a\xCC\x81\xCC\x81"
         "b",
         "BA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(simplify_phrase(c.phrase, Charset::utf8).view(), c.form) << c.phrase;
    }
}

// Every Latin letter whose canonical decomposition begins with a letter A-Z folds, so precomposed
// and decomposed text give one form; without the option only the decomposed letters' bases
// count, which are plain ASCII.
TEST(SimplifyPhrase, AccentsByDecomposition) {
    const struct {
        std::string precomposed;
        std::string decomposed;
        std::string form;        // of either, with the accents counted
        std::string form_plain;  // of the precomposed, without
    } cases[] = {
        {"Erdős", "Erdo\u030Bs", "SODRE", "SDRE"},
        {"Dvořák", "Dvor\u030Ca\u0301k", "KAROVD", "KOVD"},
        {"Łódź", "Ło\u0301dz\u0301", "ZDO", "D"},  // Ł has no decomposition
        {"Việt Nam", "Vie\u0323\u0302t Nam", "MANTEIV", "MANTIV"},
        {"ǺŞŢ", "A\u030A\u0301S\u0327T\u0327", "TSA", ""},
        {"ąčęšž", "a\u0328c\u030Ce\u0328s\u030Cz\u030C", "ZSECA", ""},
        {"Ångström", "A\u030Angstro\u0308m", "MORTSGNA", "MRTSGN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(simplify_phrase(c.precomposed, Charset::utf8).view(), c.form) << c.precomposed;
        EXPECT_EQ(simplify_phrase(c.decomposed, Charset::utf8).view(), c.form) << c.decomposed;
        EXPECT_EQ(simplify_phrase(c.decomposed).view(), c.form) << c.decomposed;
        EXPECT_EQ(simplify_phrase(c.precomposed).view(), c.form_plain) << c.precomposed;
    }
}

// In a code page, each accented letter is one byte of its own.
TEST(SimplifyPhrase, AccentsInCodePages) {
    const struct {
        Charset charset;
        std::string letters;  // one per base letter, in the order of `bases`
        std::string bases;
        std::string skipped;  // letters and signs that are not folded
    } cases[] = {
        {Charset::cp437, "\x85\x8A\x8D\x95\x97\x87\xA4\x98", "AEIOUCNY", "\x9B\xE1\x91\x92\xB7"},
        {Charset::cp437, "\x8E\x90\x8C\x99\x9A\x80\xA5", "AEIOUCN", "\xD4\xED"},
        {Charset::cp850, "\xB7\xD4\xDE\xE3\xEB\x80\xA5\xED", "AEIOUCNY", "\x9B\x9D\xE1\xD0"},
        {Charset::cp850, "\xC6\x89\xD8\xE4\x81\x87\xA4\xEC", "AEIOUCNY", "\xE7\xE8"},
        {Charset::cp1252, "\xE0\xC8\xCC\xF5\xDC\xE7\xD1\x9F", "AEIOUCNY", "\xD8\xDF\xE6\x80\x8C"},
        {Charset::cp1252, "\x8A\x9E", "SZ", "\x81\x9D"},  // S and z with a caron; undefined
        {Charset::other, "", "", "\x85\x8A\xE0\xC8"},
    };
    for (const auto& c : cases) {
        std::string expected(c.bases.rbegin(), c.bases.rend());
        const std::string name = std::to_string(static_cast<int>(c.charset));
        EXPECT_EQ(simplify_phrase(c.letters + c.skipped, c.charset).view(), expected) << name;
    }
}

}  // namespace
}  // namespace sigillo
