#include "console/charset.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/char_width_table.h"
#include "console/charset_table.h"
#include "console/utf8.h"

namespace sigillo {
namespace {

std::string name_of(Charset charset) {
    return std::to_string(static_cast<int>(charset));
}

// Both tables come from one copy of the Unicode Character Database.
static_assert(charset_unicode_version == unicode_version);

TEST(LatinBase, Letters) {
    const struct {
        char32_t c;
        char base;  // 0: none
    } cases[] = {
        {U'À', 'A'},
        {U'ÿ', 'y'},
        {U'Ÿ', 'Y'},  // the ends of Latin-1 and its last letter
        {U'ő', 'o'},
        {U'Ő', 'O'},
        {U'ř', 'r'},  // beyond Latin-1
        {U'Ǻ', 'A'},
        {U'ǻ', 'a'},  // decomposed twice: A with a ring, then an acute
        {U'ệ', 'e'},
        {U'Ỹ', 'Y'},  // Vietnamese
        {U'ǰ', 'j'},
        {U'ẖ', 'h'},  // runs of one letter, lower case only
        {0x212A, 'K'},
        {0x212B, 'A'},  // the Kelvin and angstrom signs
        {U'ł', 0},
        {U'ø', 0},
        {U'ß', 0},
        {U'æ', 0},
        {U'ı', 0},  // no decomposition
        {U'×', 0},
        {U'÷', 0},
        {0xBF, 0},
        {0x17F, 0},  // signs, and the long s: not
                     // canonical
        {U'ǅ', 0},
        {0x1D400, 0},  // compatibility decompositions
        {U'ά', 0},
        {U'ї', 0},
        {U'a', 0},
        {0, 0},  // Greek, Cyrillic, ASCII
    };
    for (const auto& c : cases) {
        EXPECT_EQ(latin_base(c.c), c.base) << std::hex << static_cast<unsigned>(c.c);
    }
}

TEST(CodePageChar, Pages) {
    EXPECT_EQ(code_page_char(Charset::cp437, 0x8A), U'è');
    EXPECT_EQ(code_page_char(Charset::cp437, 0xDB), U'█');
    EXPECT_EQ(code_page_char(Charset::cp850, 0xD4), U'È');
    EXPECT_EQ(code_page_char(Charset::cp1252, 0x80), U'€');
    EXPECT_EQ(code_page_char(Charset::cp1252, 0x8A), U'Š');
    EXPECT_EQ(code_page_char(Charset::cp1252, 0xE8), U'è');
    EXPECT_EQ(code_page_char(Charset::cp1252, 0x81), 0u);  // undefined there
    EXPECT_EQ(code_page_char(Charset::utf8, 0xE8), 0u);
    EXPECT_EQ(code_page_char(Charset::other, 0xE8), 0u);
    EXPECT_EQ(code_page_char(Charset::cp437, 'a'), 0u);
}

TEST(InCharset, Texts) {
    const struct {
        Charset charset;
        std::string text;
        std::string shown;
    } cases[] = {
        {Charset::utf8, "c'è più È", "c'è più È"},
        {Charset::cp437, "c'è più", "c'\x8A pi\x97"},
        {Charset::cp437, "È perché", "E' perch\x82"},  // 437 has no capital E with a grave
        {Charset::cp850, "È perché", "\xD4 perch\x82"},
        {Charset::cp1252, "È perché €", "\xC8 perch\xE9 \x80"},
        {Charset::other, "c'è più È così", "c'e' piu' E' cosi'"},
        {Charset::other, "€ ł", "? ?"},  // no letter to stand for them
        {Charset::cp437, "ascii\t\n", "ascii\t\n"},
        {Charset::cp437, "\xC3", "?"},  // no valid UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(in_charset(c.text, c.charset), c.shown) << name_of(c.charset) << ": " << c.text;
    }
}

// Control bytes and broken UTF-8 never reach the console, and printable text stays as it is.
TEST(VisibleName, Escapes) {
    const struct {
        Charset charset;
        std::string name;
        std::string shown;
    } cases[] = {
        {Charset::utf8, "--x\x1b[2J\x1b]0;pwned\a", "--x\\x1b[2J\\x1b]0;pwned\\x07"},
        {Charset::utf8, "/x\nsigillo: 3 file scritti", "/x\\nsigillo: 3 file scritti"},
        {Charset::utf8, "a\tb\rc\x7f", "a\\tb\\rc\\x7f"},
        {Charset::utf8, std::string("a\0b", 3), "a\\x00b"},
        {Charset::utf8, "glifi è già Dvořák ☃ C:\\x", "glifi è già Dvořák ☃ C:\\x"},
        {Charset::utf8,
         "\xC2\x9B"
         "2J",
         "\\xc2\\x9b2J"},  // CSI as an 8-bit control
        {Charset::utf8,
         "\x9B"
         "2J",
         "\\x9b2J"},                                         // and as a byte alone
        {Charset::utf8, "caff\xE8", "caff\\xe8"},            // Latin-1, not UTF-8
        {Charset::utf8, "\xC3", "\\xc3"},                    // cut short
        {Charset::utf8, "\xE0\x80\xAF", "\\xe0\\x80\\xaf"},  // overlong
        {Charset::utf8, "\xED\xA0\x80", "\\xed\\xa0\\x80"},  // a surrogate
        {Charset::cp437, "caff\x8A\x1b[2J\x9B", "caff\x8A\\x1b[2J\x9B"},
        {Charset::cp850, "\xD4\n", "\xD4\\n"},
        {Charset::cp1252, "\xE8\x81\x9B", "\xE8\\x81\x9B"},  // 0x81 is undefined in 1252
        {Charset::other, "\xE8\x1b", "\xE8\\x1b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(visible_name(c.name, c.charset), c.shown)
            << name_of(c.charset) << ": " << ::testing::PrintToString(c.name);
    }
}

// Whatever the bytes, what is shown holds no control byte, and in UTF-8 only valid characters
// and no 8-bit control: every string of up to three bytes, from a set that covers each kind of
// byte a form can begin or break with.
TEST(VisibleName, NothingItShowsCanDriveTheTerminal) {
    const std::string bytes = {'\0',   '\a',   '\n',   0x1B,   'a',    '\\',   0x7F,
                               '\x80', '\x9B', '\xA0', '\xBF', '\xC0', '\xC2', '\xE0',
                               '\xED', '\xF0', '\xF4', '\xF5', '\xFF'};
    std::vector<std::string> names = {""};
    for (int length = 0; length < 3; ++length) {
        const std::size_t shorter = names.size();
        for (std::size_t i = 0; i < shorter; ++i) {
            for (const char b : bytes) names.push_back(names[i] + b);
        }
    }
    for (const Charset charset : {Charset::utf8, Charset::cp437, Charset::cp1252, Charset::other}) {
        for (const std::string& name : names) {
            const std::string shown = visible_name(name, charset);
            const std::string what = name_of(charset) + ": " + ::testing::PrintToString(name);
            for (std::string_view rest = shown; !rest.empty();) {
                const auto b = static_cast<unsigned char>(rest.front());
                ASSERT_TRUE(b >= 0x20 && b != 0x7F) << what;
                if (charset != Charset::utf8) {
                    ASSERT_TRUE(b < 0x80 || code_page_char(charset, b) != 0 ||
                                charset == Charset::other)
                        << what;
                    rest.remove_prefix(1);
                    continue;
                }
                const Utf8Char c = decode_utf8(rest);
                ASSERT_TRUE(c.length > 0 && (c.code < 0x80 || c.code >= 0xA0)) << what;
                rest.remove_prefix(c.length);
            }
        }
    }
}

}  // namespace
}  // namespace sigillo
