// The line and key rules that every platform's console shares.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/scripted_console.h"

namespace sigillo {
namespace {

using testing::ScriptedConsole;

TEST(StreamConsole, LineRules) {
    struct Case {
        const char* name;
        std::string input;
        std::string phrase;
        std::optional<unsigned char> key;  // the key read after the line
    };
    const std::string x255(255, 'x');
    const Case cases[] = {
        {"plain", "abc\nn", "abc", 'n'},
        {"line end not stored", "abc\n\n", "abc", '\n'},
        {"empty", "\nn", "", 'n'},
        {"end of input at once", "", "", std::nullopt},
        {"end of input ends the line", "abc", "abc", std::nullopt},
        {"exactly 255", x255 + "\nn", x255, 'n'},
        {"longer line is cut", x255 + "yyyy\nn", x255, 'n'},
        {"rest of a long line is no answer", x255 + std::string(200000, 's') + "\nn", x255, 'n'},
        {"NUL ends the phrase", std::string("ab\0cd\nn", 7), "ab", 'n'},
        {"NUL first", std::string("\0abc\ns", 6), "", 's'},
        {"NUL key after the line", std::string("ab\n\0", 4), "ab", '\0'},
        {"long line without an end", std::string(100000, 'z'), std::string(255, 'z'), std::nullopt},
    };
    for (const auto& c : cases) {
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
            ScriptedConsole con(c.input, 1, chunk);
            std::array<char, 255> line;
            const std::size_t len = con.read_line("> ", line);
            EXPECT_EQ(std::string(line.data(), len), c.phrase) << c.name << ", chunk " << chunk;
            EXPECT_EQ(con.ask_key(""), c.key) << c.name << ", chunk " << chunk;
            EXPECT_TRUE(con.output().starts_with("> ")) << c.name << ", chunk " << chunk;
        }
    }
}

TEST(StreamConsole, KeyIsEchoedAsItIs) {
    ScriptedConsole con(std::string("s\0\x1b\xff", 4));
    for (const char expected : {'s', '\0', '\x1b', '\xff'}) {
        EXPECT_EQ(con.ask_key("?"), static_cast<unsigned char>(expected));
    }
    EXPECT_EQ(con.ask_key("?"), std::nullopt);
    EXPECT_EQ(con.ask_key("?"), std::nullopt);  // the end stays the end
    EXPECT_EQ(con.output(), std::string("?s?\0?\x1b?\xff??", 10));
}

// The echo is put straight into the buffer. Where the key was read with the one before it, so
// that nothing went out before it, the echo may find the buffer full, or fill it: nothing is lost
// and the buffer is never overrun. The scripted console's buffer holds 64 KiB.
TEST(StreamConsole, EchoAtTheBuffersEnd) {
    struct Case {
        std::size_t text;    // what is written between the keys
        std::size_t drains;  // writes out, each of a full buffer but the last
    };
    for (const Case c : {Case{64 * 1024 - 3, 1}, Case{64 * 1024 - 2, 2}, Case{64 * 1024 - 1, 2}}) {
        ScriptedConsole con("st");
        EXPECT_EQ(con.ask_key(""), 's');
        const std::string text(c.text, 'a');
        con.write(text);
        EXPECT_EQ(con.ask_key("?"), 't');
        EXPECT_EQ(con.output(), "s" + text + "?t") << c.text;
        EXPECT_EQ(con.drains(), c.drains) << c.text;
    }
}

TEST(StreamConsole, TextLargerThanTheBufferGoesOutWhole) {
    ScriptedConsole con("");
    const std::string big(200000, 'b');
    con.write("a");
    con.write(big);
    con.write("c");
    EXPECT_EQ(con.output(), "a" + big + "c");
}

// An empty view may have no data at all, as the echo of a key that shows nothing; the sanitizer
// build catches it being handed on to a function that must not get a null pointer.
TEST(StreamConsole, EmptyTextWithoutDataWritesNothing) {
    ScriptedConsole con("");
    con.write("a");
    con.write(std::string_view{});
    con.write("b");
    EXPECT_EQ(con.output(), "ab");
}

}  // namespace
}  // namespace sigillo
