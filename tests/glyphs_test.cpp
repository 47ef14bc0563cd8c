// --svg and --draw through the whole program, against a scripted console whose folders are in
// memory.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "sigil/glyph.h"
#include "sigil/picture.h"
#include "sigil/svg.h"
#include "tests/scripted_console.h"
#include "tests/transcript.h"

namespace sigillo {
namespace {

using testing::anagram;
using testing::form_and_question;
using testing::MemoryFiles;
using testing::ScriptedConsole;

struct Outcome {
    std::string output;
    std::string errors;
    int status;
    bool read_input;
};

Outcome run(ScriptedConsole& con, const std::vector<const char*>& args) {
    const int status = run_program(con, system_heap(), args);
    return {con.output(), con.errors(), status, !con.output_sizes_at_reads().empty()};
}

const std::string series = form_and_question("DNMOAIC") + "s" + anagram(1, "AIDOMNC") + "s" +
                           anagram(2, "NMOIDCA") + "n\n";

TEST(SvgFiles, EachGlyphShownIsWrittenAndTheDialogueStaysAsItIs) {
    ScriptedConsole con("ssn");
    const auto folder = con.folders["out"] = std::make_shared<MemoryFiles>();
    const Outcome r = run(con, {"--svg", "out", "-s", "1", "ciao", "mondo"});
    EXPECT_EQ(r.output, series);
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> names;
    for (const auto& [name, _] : folder->files) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"sigillo-1-AIDOMNC.svg", "sigillo-2-NMOIDCA.svg",
                                               "sigillo-forma-DNMOAIC.svg"}));
    const auto svg = [](std::string_view letters, std::optional<std::int64_t> number,
                        std::optional<std::int16_t> seed) {
        return sigil::svg_of(sigil::glyph_of(letters), {letters, number, seed});
    };
    EXPECT_EQ(folder->files["sigillo-forma-DNMOAIC.svg"], svg("DNMOAIC", std::nullopt, 1));
    EXPECT_EQ(folder->files["sigillo-2-NMOIDCA.svg"], svg("NMOIDCA", 2, 1));
}

TEST(SvgFiles, TheSeedFromTheClockIsInTheAnagramsFiles) {
    ScriptedConsole con("abc\nsn", 22223);  // seed 1
    const auto folder = con.folders["out"] = std::make_shared<MemoryFiles>();
    EXPECT_EQ(run(con, {"--svg=out"}).status, 0);
    EXPECT_NE(folder->files["sigillo-1-ABC.svg"].find(", seme 1<"), std::string::npos);
    EXPECT_EQ(folder->files["sigillo-forma-CBA.svg"].find("seme"), std::string::npos);
}

TEST(SvgFiles, AnotherRunIntoTheSameFolderKeepsEveryEarlierFile) {
    const auto folder = std::make_shared<MemoryFiles>();
    for (int runs = 0; runs < 3; ++runs) {
        ScriptedConsole con("ssn");
        con.folders["out"] = folder;
        EXPECT_EQ(run(con, {"--svg", "out", "-s", "1", "ciao", "mondo"}).status, 0);
    }
    EXPECT_EQ(folder->files.size(), 9u);
    for (const char* name : {"sigillo-1-AIDOMNC.svg", "sigillo-1-AIDOMNC_2.svg",
                             "sigillo-1-AIDOMNC_3.svg", "sigillo-forma-DNMOAIC_3.svg"}) {
        EXPECT_TRUE(folder->files.contains(name)) << name;
    }
}

TEST(SvgFiles, AFolderThatCannotBeWrittenIsToldBeforeAnythingIsAsked) {
    ScriptedConsole con("ciao\nsn");
    con.folders["ro"] = std::make_shared<MemoryFiles>();
    con.folders["ro"]->writable = false;
    for (const char* folder : {"missing", "ro"}) {
        const Outcome r = run(con, {"--svg", folder});
        EXPECT_EQ(r.status, 1) << folder;
        EXPECT_EQ(r.output, "") << folder;
        EXPECT_FALSE(r.read_input) << folder;
    }
    EXPECT_EQ(con.errors(),
              "sigillo: la cartella non esiste: 'missing'\n"
              "sigillo: nella cartella non si puo' scrivere: 'ro'\n");
}

TEST(SvgFiles, AWriteThatFailsIsToldByTheNameItFailedAndEndsWithStatusOne) {
    // The second run into the same folder, which fills after one more file: the names that
    // failed are the _2 ones.
    const auto folder = std::make_shared<MemoryFiles>();
    for (const std::size_t room : {std::size_t{3}, std::size_t{1}}) {
        folder->room = room;
        ScriptedConsole con("ssn");
        con.folders["full/"] = folder;
        const Outcome r = run(con, {"--svg", "full/", "-s", "1", "ciao", "mondo"});
        EXPECT_EQ(r.output, series);
        if (room == 3) {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.errors, "");
            continue;
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.errors,
                  "sigillo: spazio esaurito sul disco, file non scritto: "
                  "'full/sigillo-1-AIDOMNC_2.svg'\n"
                  "sigillo: spazio esaurito sul disco, file non scritto: "
                  "'full/sigillo-2-NMOIDCA_2.svg'\n");
    }
    EXPECT_EQ(folder->files.size(), 4u);
    EXPECT_TRUE(folder->files.contains("sigillo-forma-DNMOAIC_2.svg"));
}

TEST(SvgFiles, AtATerminalOneLineAfterTheDialogueTellsHowManyFilesWentIntoTheFolder) {
    struct Case {
        const char* name;
        bool errors_tty;
        std::size_t room;
        std::string errors;
        int status;
    };
    const std::string full = "sigillo: spazio esaurito sul disco, file non scritto: 'out/";
    const Case cases[] = {
        {"at a pipe", false, 9, "", 0},
        {"every file", true, 9, "sigillo: 3 file scritti nella cartella 'out'\n", 0},
        {"one file", true, 1,
         full + "sigillo-1-AIDOMNC.svg'\n" + full + "sigillo-2-NMOIDCA.svg'\n" +
             "sigillo: 1 file scritto nella cartella 'out'\n",
         1},
        {"none", true, 0,
         full + "sigillo-forma-DNMOAIC.svg'\n" + full + "sigillo-1-AIDOMNC.svg'\n" + full +
             "sigillo-2-NMOIDCA.svg'\n" + "sigillo: nessun file scritto nella cartella 'out'\n",
         1},
    };
    for (const auto& c : cases) {
        ScriptedConsole con("ssn");
        con.errors_tty = c.errors_tty;
        con.folders["out"] = std::make_shared<MemoryFiles>();
        con.folders["out"]->room = c.room;
        const Outcome r = run(con, {"--svg", "out", "-s", "1", "ciao", "mondo"});
        EXPECT_EQ(r.output, series) << c.name;
        EXPECT_EQ(r.errors, c.errors) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
    }
    // Without --svg there is nothing to tell.
    ScriptedConsole con("sn");
    con.errors_tty = true;
    const Outcome r = run(con, {"--draw", "-s1", "ciao"});
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.status, 0);
}

TEST(Draw, EachGlyphIsDrawnUnderItsLetters) {
    for (const bool unicode : {true, false}) {
        ScriptedConsole con("sn");
        con.unicode = unicode;
        const Outcome r = run(con, {"--draw", "-s1", "ciao", "mondo"});
        const auto picture = [unicode](std::string_view letters) {
            const sigil::Glyph glyph = sigil::glyph_of(letters);
            return unicode ? sigil::braille_of(glyph) : sigil::half_blocks_of(glyph);
        };
        const std::string expected = "\nForma semplificata : DNMOAIC\n" + picture("DNMOAIC") +
                                     "\nVuoi vedere degli anagrammi (S/N) ? : s" +
                                     "\n\nPossibilita' 1\n\n\tAIDOMNC\n" + picture("AIDOMNC") +
                                     "\n\nAncora (s/n) ? : n\n";
        EXPECT_EQ(r.output, expected) << unicode;
        EXPECT_EQ(r.status, 0);
    }
}

TEST(Draw, NothingIsDrawnForAnEmptyForm) {
    ScriptedConsole con("!?\nsn");
    const Outcome r = run(con, {"--draw"});
    EXPECT_EQ(r.output, testing::opening("") + "s" + anagram(1, "") + "n\n");
}

}  // namespace
}  // namespace sigillo
