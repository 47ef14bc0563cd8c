#include "console/key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sigillo {
namespace {

// Splits `typed` into keys the way the terminal reader does.
std::vector<std::string> keys(const std::string& typed) {
    std::vector<std::string> out;
    std::vector<unsigned char> key;
    for (const char c : typed) {
        const auto b = static_cast<unsigned char>(c);
        if (!key.empty() && !key_takes(key, b)) {
            out.emplace_back(key.begin(), key.end());
            key.clear();
        }
        key.push_back(b);
    }
    if (!key.empty()) out.emplace_back(key.begin(), key.end());
    return out;
}

TEST(Key, BytesMakeKeys) {
    using Keys = std::vector<std::string>;
    const struct {
        std::string typed;
        Keys keys;
    } cases[] = {
        {"sn", {"s", "n"}},
        {"\x1b[As", {"\x1b[A", "s"}},
        {"\x1b[1;5Cs", {"\x1b[1;5C", "s"}},
        {"\x1b[15~s", {"\x1b[15~", "s"}},
        {"\x1bOPs", {"\x1bOP", "s"}},
        {"\x1b[[As", {"\x1b[[A", "s"}},
        {"\x1bss", {"\x1bs", "s"}},
        {"\x1b\x1b[As", {"\x1b\x1b[A", "s"}},
        {"\xc3\xa8s", {"\xc3\xa8", "s"}},
        {"\xe2\x82\xac\xf0\x9f\x98\x80s", {"\xe2\x82\xac", "\xf0\x9f\x98\x80", "s"}},
        {"\xc3s", {"\xc3", "s"}},                // a lead byte without its continuation
        {"\xa8s", {"\xa8", "s"}},                // a stray continuation byte
        {"\x1b[\x01s", {"\x1b[", "\x01", "s"}},  // a control byte cuts a sequence short
    };
    for (const auto& c : cases) EXPECT_EQ(keys(c.typed), c.keys) << c.typed;
}

TEST(Key, OpenOnlyWhileItCanGoOn) {
    for (const std::string open : {"\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\x1b[[", "\x1b\x1b",
                                   "\xc3", "\xe2\x82", "\xf0\x9f\x98"}) {
        EXPECT_TRUE(key_open(std::vector<unsigned char>(open.begin(), open.end()))) << open;
    }
    for (const std::string closed : {"s", "\r", "\x04", "\x1b[A", "\x1b[15~", "\x1bOP", "\x1b[[A",
                                     "\x1bs", "\xc3\xa8", "\xa8", "\xff"}) {
        EXPECT_FALSE(key_open(std::vector<unsigned char>(closed.begin(), closed.end()))) << closed;
    }
}

TEST(Key, EndlessSequenceIsCut) {
    const std::string endless = "\x1b[" + std::string(100, '1');
    EXPECT_EQ(keys(endless).front().size(), key_max);
}

TEST(Key, Echo) {
    const struct {
        std::string key;
        std::string echo;
    } cases[] = {
        {"s", "s"},
        {"~", "~"},
        {" ", " "},
        {"\r", "\n"},
        {"\n", "\n"},
        {"\t", ""},
        {"\x7f", ""},
        {"\x04", ""},
        {std::string(1, '\0'), ""},
        {"\x1b", ""},
        {"\x1b[A", ""},
        {"\x1bs", ""},
        {"\xc3\xa8", "\xc3\xa8"},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        {"\xc3", ""},
        {"\xa8", ""},
        {"\xff", ""},
        {"\xc2\x9b", ""},  // U+009B, the C1 control that starts a sequence
        {"\xc2\xa0", "\xc2\xa0"},
    };
    for (const auto& c : cases) {
        const std::vector<unsigned char> key(c.key.begin(), c.key.end());
        EXPECT_EQ(key_echo(key), c.echo) << c.key;
    }
}

TEST(Key, CodePageEcho) {
    const struct {
        std::string key;  // one byte
        std::string echo;
    } cases[] = {
        {"s", "s"},       {"~", "~"},
        {" ", " "},       {"\r", "\n"},
        {"\n", ""},       {"\t", ""},
        {"\x7f", ""},     {std::string(1, '\0'), ""},  // an extended key's first byte
        {"\x1b", ""},     {"\x1a", ""},
        {"\x8a", "\x8a"},  // e grave in code page 437, shown by its glyph
        {"\xff", "\xff"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(code_page_echo(static_cast<unsigned char>(c.key[0])), c.echo) << c.key;
    }
}

}  // namespace
}  // namespace sigillo
