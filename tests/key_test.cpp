/*
 * Checks how typed bytes become keys and what is shown for each one. Tables of byte samples go
 * through split_keys for the cutting, and through KeySplitter byte by byte for whether a key can
 * still grow. The same kind of valid and broken UTF-8 forms are then given to decode_utf8 and to
 * key_echo, with single bytes for code_page_echo. The cases share no state: each sample is split,
 * decoded or echoed by a call of its own.
 */
#include "console/key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sigillo {
namespace {

// The span borrows the string's storage, so the string must outlive every use of it. The cast
// keeps bytes from 0x80 up as 128 to 255 where char is signed.
std::span<const unsigned char> bytes_of(const std::string& s) {
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

// Each key is copied inside the callback, so the list stays good after split_keys returns and its
// spans are gone.
std::vector<std::string> keys(const std::string& typed) {
    std::vector<std::string> out;
    split_keys(bytes_of(typed), [&](std::span<const unsigned char> key) {
        out.emplace_back(key.begin(), key.end());
    });
    return out;
}

// What is kept of a longer key.
std::string cut(const std::string& key) {
    // A key no longer than key_max comes back whole, and the expected lists follow key_max if it
    // changes.
    return key.substr(0, key_max);
}

// Whole lists are compared, so a key split in two, joined to the next or lost fails the case. The
// plain letters after a sequence show where it ended: were "\x1b[1;5C" cut before its C, that C
// would turn up as a key of its own.
TEST(Key, BytesMakeKeys) {
    using Keys = std::vector<std::string>;
    // These hold 43, 10003 and 5005 bytes. Bytes past key_max are dropped but still belong to the
    // key: if they leaked out, the digits and letters would arrive as typed answers.
    const std::string csi_40 = "\x1b[" + std::string(40, '7') + "~";
    const std::string csi_10000 = "\x1b[" + std::string(10000, '1') + "~";
    const std::string osc_long = "\x1b]2;" + std::string(5000, 't') + "\x07";
    // Some literals are broken in two because a hex escape takes every hex digit after it: "\x07a"
    // would be the single byte 0x7A, a z, not BEL and an a. In the string opened by C2 9D, the 9C
    // inside C5 9C is part of a letter, and only C2 9C ends it.
    const struct {
        std::string typed;
        Keys keys;
    } cases[] = {
        {"sn", {"s", "n"}},
        {"\x1b[As", {"\x1b[A", "s"}},
        {"\x1b[1;5Cs", {"\x1b[1;5C", "s"}},
        {"\x1b[15~s", {"\x1b[15~", "s"}},
        {"\x1b[?1;2cs", {"\x1b[?1;2c", "s"}},  // a reply, with intermediate and private bytes
        {"\x1b[1 qs", {"\x1b[1 q", "s"}},
        {"\x1bOPs", {"\x1bOP", "s"}},
        {"\x1b[[As", {"\x1b[[A", "s"}},
        {"\x1bss", {"\x1bs", "s"}},
        {"\x1b\x1b[As", {"\x1b\x1b[A", "s"}},
        {"\x1b\xc3\xa8s", {"\x1b\xc3\xa8", "s"}},  // Alt with a UTF-8 letter
        {"\x1b(Bs", {"\x1b(B", "s"}},
        // Mouse reports: the X10 encoding's three bytes, whatever they are, and the newer one.
        {"\x1b[M !!s", {"\x1b[M !!", "s"}},
        {"\x1b[M\xe0\x1b\x9bs", {"\x1b[M\xe0\x1b\x9b", "s"}},
        {"\x1b[<0;3;4Ms", {"\x1b[<0;3;4M", "s"}},
        {"\x1b[200~a\x1b[201~", {"\x1b[200~", "a", "\x1b[201~"}},  // a bracketed paste
        // Sequences longer than a key keeps: all of them is one key.
        {csi_40 + "abc", {cut(csi_40), "a", "b", "c"}},
        {csi_10000 + "abc", {cut(csi_10000), "a", "b", "c"}},
        {osc_long + "a", {cut(osc_long), "a"}},
        // The strings, up to ST or BEL, whatever they hold.
        {"\x1b]11;rgb:ffff/0000/0000\x1b\\abc",
         {"\x1b]11;rgb:ffff/0000/0000\x1b\\", "a", "b", "c"}},
        {"\x1b]11;rgb:ffff/0000/0000\x07"
         "a",
         {"\x1b]11;rgb:ffff/0000/0000\x07", "a"}},
        {"\x1bP1$r0m\x1b\\abc", {"\x1bP1$r0m\x1b\\", "a", "b", "c"}},
        {"\x1bXsos\x1b\\a", {"\x1bXsos\x1b\\", "a"}},
        {"\x1b^pm\x1b\\a", {"\x1b^pm\x1b\\", "a"}},
        {"\x1b_apc\r\n\x1b\\a", {"\x1b_apc\r\n\x1b\\", "a"}},
        {"\x1b]0;caff\xc3\xa8\x1bx\x07"
         "a",
         {"\x1b]0;caff\xc3\xa8\x1bx\x07", "a"}},
        // The 8-bit forms, as one byte and in UTF-8.
        {"\x9b"
         "1;2Ra",
         {"\x9b"
          "1;2R",
          "a"}},
        {"\x8fPa", {"\x8fP", "a"}},
        {"\x9d"
         "0;t\x9c"
         "a",
         {"\x9d"
          "0;t\x9c",
          "a"}},
        {"\x90q\x1b\\a", {"\x90q\x1b\\", "a"}},
        {"\x1b[A\x9b"
         "Ba",
         {"\x1b[A",
          "\x9b"
          "B",
          "a"}},
        {"\xc2\x9b"
         "1;2Ra",
         {"\xc2\x9b"
          "1;2R",
          "a"}},
        {"\xc2\x9d"
         "0;\xc5\x9c\xc2\x9c"
         "a",
         {"\xc2\x9d"
          "0;\xc5\x9c\xc2\x9c",
          "a"}},
        {"\xc2\x85s", {"\xc2\x85", "s"}},
        // UTF-8 letters, and each byte that is not part of a valid one.
        {"\xc3\xa8s", {"\xc3\xa8", "s"}},
        {"\xe2\x82\xac\xf0\x9f\x98\x80s", {"\xe2\x82\xac", "\xf0\x9f\x98\x80", "s"}},
        {"\xf4\x8f\xbf\xbf", {"\xf4\x8f\xbf\xbf"}},
        {"\xc3s", {"\xc3", "s"}},                          // a lead byte without its continuation
        {"\xa8s", {"\xa8", "s"}},                          // a stray continuation byte
        {"\xe0\x81\x81s", {"\xe0", "\x81", "\x81", "s"}},  // overlong
        {"\xc0\xaf", {"\xc0", "\xaf"}},                    // overlong
        {"\xed\xa0\x80s", {"\xed", "\xa0", "\x80", "s"}},  // a surrogate
        {"\xf4\x90\x80\x80s", {"\xf4", "\x90", "\x80", "\x80", "s"}},  // past U+10FFFF
        {"\xc3\xa8\x9b"
         "As",
         {"\xc3\xa8", "\x9b", "A", "s"}},  // after UTF-8, no control
        {"\xff\xfe", {"\xff", "\xfe"}},
        {"\x1b[\x01s", {"\x1b[", "\x01", "s"}},  // a control byte cuts a sequence short
        {"\x1bO\rs", {"\x1bO", "\r", "s"}},
    };
    for (const auto& c : cases) EXPECT_EQ(keys(c.typed), c.keys) << c.typed;
}

TEST(Key, OpenOnlyWhileItCanGoOn) {
    // Gives the first byte to begin and the others to take, each of which must be accepted as part
    // of the same key. The sample must not be empty. The check is an EXPECT because an ASSERT
    // returns without a value, which a lambda returning the splitter cannot do.
    const auto after = [](const std::string& bytes) {
        KeySplitter splitter;
        splitter.begin(static_cast<unsigned char>(bytes[0]));
        for (std::size_t i = 1; i < bytes.size(); ++i) {
            EXPECT_TRUE(splitter.take(static_cast<unsigned char>(bytes[i]))) << bytes;
        }
        return splitter;
    };
    // Each sample stops where more bytes may belong to it. "\x1b[M" still waits for the three
    // bytes of a mouse report, and the last ESC of "\x1b]x\x1b" may be the first half of ST.
    for (const std::string open :
         {"\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\x1b[[", "\x1b\x1b", "\x1b(", "\x1b[M", "\x1b[M !",
          "\x1b]11;rgb", "\x1bP1$r", "\x1b]x\x1b", "\x9b",
          "\x9b"
          "1",
          "\xc2\x9b",
          "\xc2\x9d"
          "t\xc2",
          "\xc3", "\xe2\x82", "\xf0\x9f\x98"}) {
        EXPECT_TRUE(after(open).open()) << open;
    }
    // Complete keys, including bytes such as A8 and FF that can begin nothing. C2 85 is closed
    // although C2 9B above is open, as U+0085 starts no sequence.
    for (const std::string closed : {"s", "\r", "\x04", "\x1b[A", "\x1b[15~", "\x1bOP", "\x1b[[A",
                                     "\x1bs", "\x1b(B", "\x1b]0;t\x07", "\x1b]0;t\x1b\\",
                                     "\x9d"
                                     "t\x9c",
                                     "\xc2\x85", "\xc3\xa8", "\xa8", "\xff"}) {
        EXPECT_FALSE(after(closed).open()) << closed;
    }
}

// Length 0 means that no valid character starts the text. C3 A8 gives 3 * 64 + 0x28 = 0xE8, and
// the x after it is left alone. E0 81 81 would come to 0x41, an A in three bytes, and is refused
// as overlong.
TEST(Key, DecodesUtf8) {
    const struct {
        std::string text;
        char32_t code;
        std::size_t length;
    } cases[] = {
        {"A", U'A', 1},
        {"\xc3\xa8x", 0xE8, 2},
        {"\xe2\x82\xac", 0x20AC, 3},
        {"\xf0\x9f\x9a\x80", 0x1F680, 4},
        {"\xf4\x8f\xbf\xbf", 0x10FFFF, 4},
        {"", 0, 0},
        {"\xc3", 0, 0},
        {"\xe2\x82", 0, 0},
        {"\xa8", 0, 0},
        {"\xc0\xaf", 0, 0},
        {"\xe0\x81\x81", 0, 0},
        {"\xf0\x80\x80\x80", 0, 0},
        {"\xed\xa0\x80", 0, 0},
        {"\xf4\x90\x80\x80", 0, 0},
        {"\xf8\x88\x80\x80\x80", 0, 0},
    };
    for (const auto& c : cases) {
        const Utf8Char decoded = decode_utf8(c.text);
        EXPECT_EQ(decoded.length, c.length) << c.text;
        // The code is compared only when something was decoded; what it holds at length 0 is left
        // open.
        if (c.length > 0) {
            EXPECT_EQ(decoded.code, c.code) << c.text;
        }
    }
}

TEST(Key, Echo) {
    // The NUL key is built with a count, since a string made from "\0" would be empty. U+009B
    // gives no echo while U+00A0, just past the C1 controls, is echoed as it is.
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
        {"\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"\xc0\xaf", ""},
        {"\xe0\x81\x81", ""},
        {"\xed\xa0\x80", ""},
        {"\xf4\x90\x80\x80", ""},
        {"\x9b"
         "1;2R",
         ""},
    };
    for (const auto& c : cases) {
        const std::vector<unsigned char> key(c.key.begin(), c.key.end());
        EXPECT_EQ(key_echo(key), c.echo) << c.key;
    }
}

// Unlike key_echo, a line feed gives nothing here, and only a carriage return ends the line. Bytes
// from 0x80 up are characters by themselves, so 8A and FF are echoed though neither is valid UTF-8
// alone.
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
        // Only the first byte is passed, so a longer sample would have the rest ignored.
        EXPECT_EQ(code_page_echo(static_cast<unsigned char>(c.key[0])), c.echo) << c.key;
    }
}

}  // namespace
}  // namespace sigillo
