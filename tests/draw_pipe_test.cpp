// --draw through a pipe: the real program draws each glyph 40 × 20 cells, under its letters, as
// the golden pictures are; in braille, or in half blocks in the Windows build, whose console
// shows a code page.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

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

}  // namespace
}  // namespace sigillo
