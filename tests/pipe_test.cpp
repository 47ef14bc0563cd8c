// The real program, with its standard streams on pipes, files and nothing at all; it may be
// another build, as testing::program_under_test() says.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/process.h"
#include "tests/transcript.h"

namespace sigillo {
namespace {

using testing::anagram;
using testing::form_and_question;
using testing::launch;
using testing::Launch;
using testing::opening;
using testing::Outcome;
using testing::Stdout;
using testing::usage_error;

const std::string& program = testing::program_under_test();

// The text as the program writes it, with its platform's line ends.
std::string text(std::string_view lf) {
    return testing::with_line_ends(lf);
}

const std::string ciao = text(opening("DNMOAIC"));

Outcome run(std::string input) {
    return launch(program, {.input = std::move(input)});
}

TEST(Pipes, Transcripts) {
    struct Case {
        const char* name;
        std::string input;
        std::string output;
    };
    const Case cases[] = {
        {"no", "ciao mondo\nn", ciao + text("n\n")},
        {"enter", "ciao mondo\n\n", ciao + text("\n\n")},
        {"end of input at the phrase", "", text(opening("") + "\n")},
        {"end of input at the anagram question", "ciao mondo\n", ciao + text("\n")},
        {"long line, then answers", std::string(5000, 'o') + "\nn", text(opening("O") + "n\n")},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.input);
        EXPECT_EQ(r.out, c.output) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
        EXPECT_EQ(r.status, 0) << c.name;
    }
}

TEST(Pipes, SeriesOfAnagramsEndingAtEndOfInput) {
    const Outcome r = run("abc\nsss");
    EXPECT_EQ(r.status, 0);
    // The seed the clock gave is told only at a terminal.
    EXPECT_EQ(r.err, "");
    std::string expected = text(opening("CBA") + "s");
    // The letters depend on the clock: each anagram's are taken from the output after its header's
    // tab, and must be some arrangement of CBA; the whole output is compared at the end.
    for (const long long number : {1, 2, 3}) {
        const std::size_t tab = r.out.find('\t', expected.size());
        ASSERT_NE(tab, std::string::npos) << r.out;
        const std::string letters = r.out.substr(tab + 1, 3);
        std::string sorted = letters;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, "ABC");
        expected += text(anagram(number, letters)) + (number == 3 ? "" : "s");
    }
    EXPECT_EQ(r.out, expected + text("\n"));
}

// Where the console reads UTF-8, a letter beyond ASCII is one answer, a no, echoed whole, so that
// the transcript is valid UTF-8; a byte of none is one answer, echoed as it is. A code page's
// console echoes each byte, its glyph.
TEST(Pipes, AnswerBeyondAsciiIsOneKeyEchoedWhole) {
    if (testing::with_line_ends("\n") == "\r\n") GTEST_SKIP() << "a code page's console";
    const std::string series = text(opening("OAIC") + "s" + anagram(1, "ICOA"));
    const struct {
        const char* name;
        std::string answers;
        std::string echoed;
    } cases[] = {
        {"a letter", "s\xc3\xac\n", "\xc3\xac\n"},
        {"a letter of four bytes", "s\xf0\x9f\x9a\x80s", "\xf0\x9f\x9a\x80\n"},
        {"a letter cut short", "s\xc3s", "\xc3\n"},
        {"a byte of none", "s\xff\xa0", "\xff\n"},
        {"an overlong form", "s\xe0\x81\x81", "\xe0\n"},
        {"a letter cut short by a byte of none", "s\xf2\x9e\x9e\xff", "\xf2\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = launch(program, {.input = "ciao\n" + c.answers, .args = {"-s1"}});
        EXPECT_EQ(r.out, series + c.echoed) << c.name;
        EXPECT_EQ(r.status, 0) << c.name;
    }
}

TEST(Pipes, ClosedInputIsEndOfInput) {
    const Outcome r = launch(program, {.input = std::nullopt});
    EXPECT_EQ(r.out, text(opening("") + "\n"));
    EXPECT_EQ(r.status, 0);
}

TEST(Pipes, FailedOutputIsReportedWithStatusOne) {
    for (const Stdout out : {Stdout::closed, Stdout::full}) {
        const Outcome r = launch(program, {.input = "ciao mondo\nsssn", .out = out});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, text("sigillo: impossibile scrivere sullo standard output\n"));
    }
}

TEST(Pipes, ReaderGoingAwayEndsTheProgramQuietly) {
    const Outcome r = launch(
        program, {.input = "ciao mondo\n" + std::string(1 << 20, 's'), .read_at_most = 1000});
    EXPECT_TRUE(r.signal == SIGPIPE || r.status == 1) << r.status << " " << r.signal;
    EXPECT_EQ(r.err, "");
}

TEST(Pipes, CommandLine) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        std::string out;  // what standard output begins with; empty: all of it
        std::string err;
        int status;
    };
    const std::string series = form_and_question("DNMOAIC") + "s" + anagram(1, "AIDOMNC") + "s" +
                               anagram(2, "NMOIDCA") + "s" + anagram(3, "NIMCAOD") + "n\n";
    const Case cases[] = {
        {"help", {"--help"}, "ciao\nn", "Uso: sigillo [OPZIONE]... [FRASE...]\n", "", 0},
        {"version", {"-V"}, "ciao\nn", "sigillo " SIGILLO_VERSION "\n", "", 0},
        {"unknown option",
         {"ciao", "--bogus"},
         "ciao\nn",
         "",
         usage_error("opzione sconosciuta", "--bogus"),
         2},
        {"seed without its value",
         {"-s"},
         "ciao\nn",
         "",
         usage_error("l'opzione richiede un valore", "-s"),
         2},
        {"seed out of range",
         {"--seed=40000"},
         "ciao\nn",
         "",
         usage_error("il seme deve essere un intero da -32768 a 32767", "40000"),
         2},
        {"seed and phrase in words", {"-s", "1", "ciao", "mondo"}, "sssn", series, "", 0},
        {"phrase with a dash", {"--", "-ciao"}, "n", form_and_question("OAIC") + "n\n", "", 0},
    };
    for (const auto& c : cases) {
        const Outcome r = launch(program, {.input = c.input, .args = c.args});
        EXPECT_TRUE(c.out.empty() ? r.out.empty() : r.out.starts_with(text(c.out)))
            << c.name << ": " << r.out;
        EXPECT_EQ(r.err, text(c.err)) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
    }
}

}  // namespace
}  // namespace sigillo
