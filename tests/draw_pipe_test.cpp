// --draw through a pipe: the real program draws each glyph 40 × 20 cells, under its letters, as
// the golden pictures are; in braille, or in half blocks in the Windows build, whose console
// shows a code page. The method changes the pictures alone.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/process.h"
#include "tests/source_file.h"
#include "tests/transcript.h"

namespace sigillo {
namespace {

// A golden picture with each line after the letters' tab.
std::string indented_golden(const std::string& name) {
    std::istringstream in(testing::source_file("tests/golden/" + name));
    EXPECT_FALSE(in.str().empty()) << name;
    std::string out;
    for (std::string line; std::getline(in, line);) out += "\t" + line + "\n";
    return out;
}

TEST(Pipes, DrawnPicturesAreTheGoldenOnesUnderTheirLetters) {
    const bool windows = testing::with_line_ends("\n") == "\r\n";
    const std::string script = windows ? ".halfblocks" : ".braille";
    const testing::Outcome r =
        testing::launch(testing::program_under_test(),
                        {.input = "sn", .args = {"--draw", "--seed", "1", "ciao", "mondo"}});
    EXPECT_EQ(r.out,
              testing::with_line_ends(
                  "\nForma semplificata : DNMOAIC\n" + indented_golden("ciao-mondo-form" + script) +
                  "\nVuoi vedere degli anagrammi (S/N) ? : s\n\nPossibilita' 1\n\n\tAIDOMNC\n" +
                  indented_golden("ciao-mondo-1" + script) + "\n\nAncora (s/n) ? : n\n"));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// The output without the pictures' lines: those after a tab that hold no letter or digit.
std::string without_pictures(const std::string& out) {
    std::istringstream in(out);
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        const bool picture =
            line.starts_with('\t') &&
            line.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") == std::string::npos;
        if (!picture) kept += line + "\n";
    }
    return kept;
}

TEST(Pipes, AMethodOrTheGuideChangesNothingButThePictures) {
    const std::vector<std::string> phrase = {"--seed", "1", "ciao", "mondo"};
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.end(), phrase.begin(), phrase.end());
        return testing::launch(testing::program_under_test(), {.input = "sssn", .args = args});
    };
    const testing::Outcome plain = run({}), drawn = run({"--draw"});
    for (const char* method :
         {"ruota", "cerchio", "SATURNO", "gi", "marte", "so", "venere", "mercurio", "l"}) {
        const testing::Outcome r = run({"--method", method});
        EXPECT_EQ(r.out, plain.out) << method;
        EXPECT_EQ(r.err, "") << method;
        EXPECT_EQ(r.status, 0) << method;
        const testing::Outcome guided = run({"-g", "-m", method});
        EXPECT_EQ(guided.out, plain.out) << method;
        const testing::Outcome pictures = run({"--draw", "-m", method});
        EXPECT_EQ(without_pictures(pictures.out), without_pictures(drawn.out)) << method;
        EXPECT_EQ(pictures.status, 0) << method;
    }
    // The third anagram on the Sun is the golden picture.
    const bool windows = testing::with_line_ends("\n") == "\r\n";
    const std::string sun = run({"--draw", "--method=sole"}).out;
    EXPECT_NE(
        sun.find(testing::with_line_ends(
            "\tNIMCAOD\n" + indented_golden("ciao-mondo-3-sole" +
                                            std::string(windows ? ".halfblocks" : ".braille")))),
        std::string::npos);
    EXPECT_NE(sun, drawn.out);
}

}  // namespace
}  // namespace sigillo
