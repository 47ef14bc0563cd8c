// --svg and --draw through the whole program, against a scripted console whose folders are in
// memory.

#include <gtest/gtest.h>

#include <sstream>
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

// What one run of the program leaves behind, taken from the scripted console once run_program has
// returned.
struct Outcome {
    std::string output;
    std::string errors;
    int status;
    // True once the program has asked for input, which tells a fault reported at the start from
    // one met during the dialogue.
    bool read_input;
};

// Runs the program in this process. The console gathers text over its whole life, so a second run
// on the same one returns the first run's output and errors too; most tests therefore make a new
// console for each run.
Outcome run(ScriptedConsole& con, const std::vector<const char*>& args) {
    const int status = run_program(con, system_heap(), args);
    // The console notes the size of the output at each read, so an empty list means that nothing
    // was read.
    return {con.output(), con.errors(), status, !con.output_sizes_at_reads().empty()};
}

// The dialogue without pictures for ciao mondo with seed 1 and the keys s, s, n: the form, two
// anagrams, then the end. Tests that write files compare with it to show that --svg adds nothing
// to the output.
const std::string series = form_and_question("DNMOAIC") + "s" + anagram(1, "AIDOMNC") + "s" +
                           anagram(2, "NMOIDCA") + "n\n";

TEST(SvgFiles, EachGlyphShownIsWrittenAndTheDialogueStaysAsItIs) {
    ScriptedConsole con("ssn");
    // The console and the test share one folder object, so the files can be looked at after the
    // run.
    const auto folder = con.folders["out"] = std::make_shared<MemoryFiles>();
    const Outcome r = run(con, {"--svg", "out", "-s", "1", "ciao", "mondo"});
    EXPECT_EQ(r.output, series);
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> names;
    // The comparison below depends on order: the names come sorted, the digits 1 and 2 before the
    // f of forma.
    for (const auto& [name, _] : folder->files) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"sigillo-1-AIDOMNC.svg", "sigillo-2-NMOIDCA.svg",
                                               "sigillo-forma-DNMOAIC.svg"}));
    // The expected bytes come from the same glyph and SVG functions that the program uses. This
    // checks which letters, number and seed reach a file, not the shape drawn.
    const auto svg = [](std::string_view letters, std::optional<std::int64_t> number,
                        std::optional<std::int16_t> seed) {
        return sigil::svg_of(sigil::glyph_of(letters), {letters, number, seed});
    };
    // The form is no numbered anagram, so its number is nullopt.
    EXPECT_EQ(folder->files["sigillo-forma-DNMOAIC.svg"], svg("DNMOAIC", std::nullopt, 1));
    EXPECT_EQ(folder->files["sigillo-2-NMOIDCA.svg"], svg("NMOIDCA", 2, 1));
}

TEST(SvgFiles, TheSeedFromTheClockIsInTheAnagramsFiles) {
    // Neither a phrase nor -s is given: the phrase is the first line typed, and the seed comes
    // from the clock value.
    ScriptedConsole con("abc\nsn", 22223);  // seed 1
    const auto folder = con.folders["out"] = std::make_shared<MemoryFiles>();
    EXPECT_EQ(run(con, {"--svg=out"}).status, 0);
    // The < that ends the text pins the whole number: a seed of 12 would not match.
    EXPECT_NE(folder->files["sigillo-1-ABC.svg"].find(", seme 1<"), std::string::npos);
    EXPECT_EQ(folder->files["sigillo-forma-CBA.svg"].find("seme"), std::string::npos);
}

// A glyph drawn another way than the wheel has that way in its file's name and its description,
// so that one folder holds both; the guide is in the file alone. The dialogue stays as it is.
TEST(SvgFiles, TheMethodIsInTheNamesAndTheGuideInTheFiles) {
    // The options cover the defaults, long and short spellings, a value after = or as the next
    // argument, and -gmCER, which joins -g to -m and its value, a beginning of cerchio in
    // capitals.
    const struct {
        std::vector<const char*> options;
        sigil::Drawing drawing;
        // What the method adds to a file's name, hyphen included; the wheel adds nothing.
        std::string_view suffix;
    } cases[] = {
        {{}, {}, ""},
        {{"-m", "ruota", "-g"}, {sigil::Method::wheel, true}, ""},
        {{"--method=sole"}, {sigil::Method::sun, false}, "-sole"},
        {{"-gmCER"}, {sigil::Method::circle, true}, "-cerchio"},
        {{"--method", "saturno", "--guide"}, {sigil::Method::saturn, true}, "-saturno"},
    };
    // One folder for all the cases, so that a name shared by two methods would show as a _2 file.
    const auto folder = std::make_shared<MemoryFiles>();
    for (const auto& c : cases) {
        ScriptedConsole con("ssn");
        con.folders["out"] = folder;
        std::vector<const char*> args = {"--svg", "out", "-s", "1", "ciao", "mondo"};
        // The options go after the words of the phrase, so this also needs them to be accepted
        // there.
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome r = run(con, args);
        EXPECT_EQ(r.output, series) << c.suffix;
        EXPECT_EQ(r.status, 0) << c.suffix;
        const std::string name = "sigillo-2-NMOIDCA" + std::string(c.suffix);
        // The same file asked of glyph_file directly: its stem carries neither the extension nor a
        // _2, which come in only when the file is stored.
        const GlyphFile file = glyph_file("NMOIDCA", 2, 1, c.drawing);
        EXPECT_EQ(file.stem, name);
        EXPECT_EQ(file.svg, sigil::svg_of(sigil::glyph_of("NMOIDCA", c.drawing),
                                          {"NMOIDCA", 2, std::int16_t{1}}));
        // The first two cases are both on the wheel and share a name. The plain run takes
        // sigillo-2-NMOIDCA.svg, so the guided one after it gets sigillo-2-NMOIDCA_2.svg. The
        // order of the cases matters here.
        const std::string& written =
            folder->files[name + (c.drawing.guide && c.suffix.empty() ? "_2.svg" : ".svg")];
        EXPECT_EQ(written, file.svg) << name;
        // The description names the method only when it is not the wheel; substr(1) drops the
        // hyphen, so -sole gives "metodo sole".
        const std::string desc = c.suffix.empty()
                                     ? "<desc>Anagramma NMOIDCA, possibilita' 2, seme 1</desc>"
                                     : "<desc>Anagramma NMOIDCA, possibilita' 2, seme 1, metodo " +
                                           std::string(c.suffix.substr(1)) + "</desc>";
        EXPECT_NE(written.find(desc), std::string::npos) << written;
        // Only a drawing with the guide holds text with a font, so this word shows whether the
        // guide is there.
        EXPECT_EQ(written.find("font-family") != std::string::npos, c.drawing.guide) << name;
        EXPECT_EQ(glyph_file("DNMOAIC", std::nullopt, 1, c.drawing).stem,
                  "sigillo-forma-DNMOAIC" + std::string(c.suffix));
        // With no letters the stem leaves out their part and its hyphen as well.
        EXPECT_EQ(glyph_file("", std::nullopt, std::nullopt, c.drawing).stem,
                  "sigillo-forma" + std::string(c.suffix));
    }
    // Five runs of three files each, none written over another.
    EXPECT_EQ(folder->files.size(), 15u);
}

TEST(SvgFiles, ABadMethodIsToldWithEveryMethodAndNothingIsAsked) {
    // Only m is ambiguous, as it begins both marte and mercurio.
    for (const char* method : {"xyz", "m", ""}) {
        ScriptedConsole con("ciao\nsn");
        // The console has no folder named out, yet the method is the only fault told.
        const Outcome r = run(con, {"--svg=out", "-m", method});
        EXPECT_EQ(r.output, "");
        EXPECT_EQ(r.errors, std::string("sigillo: metodo ") +
                                (method == std::string_view("m") ? "ambiguo" : "sconosciuto") +
                                ": '" + method +
                                "'\nMetodi: ruota, cerchio, saturno, giove, marte, sole, venere, "
                                "mercurio, luna.\nProvare 'sigillo --help' per ulteriori "
                                "informazioni.\n");
        // A wrong option ends with status 2, where a folder that cannot be used gives 1.
        EXPECT_EQ(r.status, 2);
        EXPECT_FALSE(r.read_input);
    }
}

TEST(SvgFiles, AnotherRunIntoTheSameFolderKeepsEveryEarlierFile) {
    const auto folder = std::make_shared<MemoryFiles>();
    for (int runs = 0; runs < 3; ++runs) {
        ScriptedConsole con("ssn");
        con.folders["out"] = folder;
        EXPECT_EQ(run(con, {"--svg", "out", "-s", "1", "ciao", "mondo"}).status, 0);
    }
    // Three runs of three files: each name is there plain, with _2 and with _3.
    EXPECT_EQ(folder->files.size(), 9u);
    for (const char* name : {"sigillo-1-AIDOMNC.svg", "sigillo-1-AIDOMNC_2.svg",
                             "sigillo-1-AIDOMNC_3.svg", "sigillo-forma-DNMOAIC_3.svg"}) {
        EXPECT_TRUE(folder->files.contains(name)) << name;
    }
}

TEST(SvgFiles, AFolderThatCannotBeWrittenIsToldBeforeAnythingIsAsked) {
    // One console serves both runs, as neither reads any input. Its errors add up, so they are
    // compared once, after the loop.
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
              "sigillo: nella cartella non si può scrivere: 'ro'\n");
}

TEST(SvgFiles, AWriteThatFailsIsToldByTheNameItFailedAndEndsWithStatusOne) {
    // The second run into the same folder, which fills after one more file: the names that
    // failed are the _2 ones.
    const auto folder = std::make_shared<MemoryFiles>();
    for (const std::size_t room : {std::size_t{3}, std::size_t{1}}) {
        // Room is how many more files the folder takes, not how many it holds: the second run
        // finds three there and still adds one.
        folder->room = room;
        ScriptedConsole con("ssn");
        // The name is given with its slash, and the messages must not double it.
        con.folders["full/"] = folder;
        const Outcome r = run(con, {"--svg", "full/", "-s", "1", "ciao", "mondo"});
        // A failed write does not cut the dialogue short: both anagrams are still shown.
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
    // Three files from the first run and the form's from the second.
    EXPECT_EQ(folder->files.size(), 4u);
    EXPECT_TRUE(folder->files.contains("sigillo-forma-DNMOAIC_2.svg"));
}

TEST(SvgFiles, AtATerminalOneLineAfterTheDialogueTellsHowManyFilesWentIntoTheFolder) {
    struct Case {
        const char* name;
        // The closing line is written only when standard error is a terminal; messages about
        // failed writes do not depend on it.
        bool errors_tty;
        std::size_t room;
        std::string errors;
        int status;
        bool made = false;  // the folder was made when it was opened
    };
    // The start shared by the messages of failed writes. In the case "none" the form's message has
    // no newline before it, while those of the anagrams do.
    const std::string full = "sigillo: spazio esaurito sul disco, file non scritto: 'out/";
    // At a terminal a message begins a line of its own: after an anagram's letters, whose line
    // is still open, it ends that line first.
    const Case cases[] = {
        {"at a pipe", false, 9, "", 0},
        {"every file", true, 9, "sigillo: 3 file scritti nella cartella 'out'\n", 0},
        {"one file", true, 1,
         "\n" + full + "sigillo-1-AIDOMNC.svg'\n\n" + full + "sigillo-2-NMOIDCA.svg'\n" +
             "sigillo: 1 file scritto nella cartella 'out'\n",
         1},
        {"none", true, 0,
         full + "sigillo-forma-DNMOAIC.svg'\n\n" + full + "sigillo-1-AIDOMNC.svg'\n\n" + full +
             "sigillo-2-NMOIDCA.svg'\n" + "sigillo: nessun file scritto nella cartella 'out'\n",
         1},
        {"made", true, 9, "sigillo: 3 file scritti nella cartella 'out', appena creata\n", 0, true},
        {"made, at a pipe", false, 9, "", 0, true},
    };
    for (const auto& c : cases) {
        ScriptedConsole con("ssn");
        con.errors_tty = c.errors_tty;
        con.folders["out"] = std::make_shared<MemoryFiles>();
        con.folders["out"]->room = c.room;
        con.folders["out"]->made = c.made;
        const Outcome r = run(con, {"--svg", "out", "-s", "1", "ciao", "mondo"});
        EXPECT_EQ(r.output, series) << c.name;
        EXPECT_EQ(r.errors, c.errors) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
    }
    // Without --svg there is nothing to tell.
    ScriptedConsole con("sn");
    // Standard error is a terminal here, so only the lack of --svg keeps the closing line away.
    con.errors_tty = true;
    const Outcome r = run(con, {"--draw", "-s1", "ciao"});
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.status, 0);
}

// Each line of a picture after the letters' tab.
std::string indented(const std::string& picture) {
    // getline drops each newline and the loop puts it back, so the result ends in a newline even
    // if the picture does not; an empty picture stays empty.
    std::string out;
    std::istringstream lines(picture);
    for (std::string line; std::getline(lines, line);) out += "\t" + line + "\n";
    return out;
}

// The dialogue of ciao mondo with seed 1 and one anagram, with `form` and `first` in place of
// the pictures.
std::string ciao_mondo(const std::string& form, const std::string& first) {
    // Both arguments must end with their own newline, as indented leaves them, or the blank lines
    // around the pictures would be lost.
    return "\nForma semplificata : DNMOAIC\n" + form + "\nVuoi vedere degli anagrammi (S/N) ? : s" +
           "\n\nPossibilita' 1\n\n\tAIDOMNC\n" + first + "\n\nAncora (s/n) ? : n\n";
}

TEST(Draw, EachGlyphIsDrawnUnderItsLettersIn40By20CellsInAPipe) {
    for (const Script script : {Script::braille, Script::half_blocks}) {
        ScriptedConsole con("sn");
        // nullopt stands for output that has no screen size, as in a pipe.
        con.room = {script, std::nullopt};
        const Outcome r = run(con, {"--draw", "-s1", "ciao", "mondo"});
        // The expected picture comes from the program's own drawing functions, so this checks its
        // size and place, not its dots.
        const auto picture = [script](std::string_view letters) {
            const sigil::Glyph glyph = sigil::glyph_of(letters);
            return indented(script == Script::braille ? sigil::braille_of(glyph, 20)
                                                      : sigil::half_blocks_of(glyph, 20));
        };
        EXPECT_EQ(r.output, ciao_mondo(picture("DNMOAIC"), picture("AIDOMNC")));
        EXPECT_EQ(r.status, 0);
    }
}

// The screen's lines that a text takes on a terminal of `columns`, a tab to the next multiple
// of 8: each line wrapped before the last column, which some terminals wrap at once when it is
// written, so that nothing that fits here wraps on any terminal.
std::vector<std::string> screen_lines(std::string_view text, int columns) {
    // There is a line from the start, and each newline opens another, so text ending in a newline
    // gives an empty last line.
    std::vector<std::string> lines(1);
    // Counts screen columns, not bytes: the later bytes of a UTF-8 character leave it as it is.
    int column = 0;
    for (const char c : text) {
        if (c == '\n') {
            lines.emplace_back();
            column = 0;
            continue;
        }
        // A tab at column 0 takes 8 columns, at column 3 it takes 5.
        const int width = c == '\t' ? 8 - column % 8 : 1;
        // On 80 columns a plain letter at column 78 stays, and one at column 79 goes to the next
        // line.
        if (column + width >= columns) {
            lines.emplace_back();
            column = 0;
        }
        lines.back().append(c == '\t' ? std::string(static_cast<std::size_t>(width), ' ')
                                      : std::string(1, c));
        // A braille cell takes one column for its three bytes.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) column += width;
    }
    return lines;
}

TEST(Draw, AtATerminalThePictureFitsTheScreen) {
    // The heights follow the smaller of rows - 7 and (columns - 9) / 2, at most 1024, with no
    // picture below 4. A picture is twice as many cells wide as high; the 9 are the tab's 8
    // columns and the last one, left free. So 120 x 40 gives min(33, 55) = 33, 300 x 200 gives
    // min(193, 145) = 145, and 80 x 10 gives 3, too small.
    const struct {
        int columns, rows;
        int picture_rows;  // 0: the line that it is too small
    } cases[] = {
        {120, 40, 33}, {200, 60, 53}, {300, 200, 145}, {65535, 65535, 1024},
        {80, 24, 17},  {40, 30, 15},  {80, 11, 4},     {17, 40, 4},
        {80, 10, 0},   {16, 40, 0},   {20, 10, 0},     {1, 1, 0},
    };
    for (const auto& c : cases) {
        const std::string at = std::to_string(c.columns) + " x " + std::to_string(c.rows);
        for (const Script script : {Script::braille, Script::half_blocks}) {
            ScriptedConsole con("sn");
            con.room = {script, Cells{c.columns, c.rows}};
            const Outcome r = run(con, {"--draw", "-s1", "ciao", "mondo"});
            const auto picture = [&](std::string_view letters) {
                if (c.picture_rows == 0) {
                    return std::string("\tIl terminale è troppo piccolo per il disegno\n");
                }
                const sigil::Glyph glyph = sigil::glyph_of(letters);
                return indented(script == Script::braille
                                    ? sigil::braille_of(glyph, c.picture_rows)
                                    : sigil::half_blocks_of(glyph, c.picture_rows));
            };
            EXPECT_EQ(r.output, ciao_mondo(picture("DNMOAIC"), picture("AIDOMNC"))) << at;
            if (c.picture_rows == 0 || script == Script::half_blocks) continue;
            // From the blank line above the anagram's number to its question, all on one
            // screen, and the picture's rows never wrapped.
            const std::string_view shown = r.output;
            // The 6 steps over the text searched for, newline included. The last match is the
            // answer s, as the final question is answered n.
            const std::size_t from = shown.rfind("? : s\n") + 6, to = shown.rfind("Ancora");
            const std::vector<std::string> lines =
                screen_lines(shown.substr(from, to - from), c.columns);
            // The part holds 4 newlines before the picture, one for each of its rows and 2 after,
            // which makes its rows + 7 lines; the empty last one stands for the question's own. A
            // picture of 33 rows fills a screen of 40 exactly.
            EXPECT_LE(static_cast<int>(lines.size()), c.rows) << at;
            // One more than the rows, for the empty line after the last newline.
            EXPECT_EQ(screen_lines(picture("AIDOMNC"), c.columns).size(),
                      static_cast<std::size_t>(c.picture_rows + 1))
                << at;
        }
    }
}

// --draw on another method: the pictures are its glyphs', without the guide, and the rest of
// the dialogue stays as on the wheel.
TEST(Draw, ThePictureFollowsTheMethodAndLeavesTheGuideOut) {
    // The first pass gives --draw twice, which changes nothing; the second adds the guide. Both
    // expect the same picture.
    for (const char* guide : {"--draw", "--guide"}) {
        ScriptedConsole con("sn");
        con.room = {Script::braille, std::nullopt};
        const Outcome r = run(con, {"--draw", guide, "-m", "sole", "-s1", "ciao", "mondo"});
        const auto picture = [](std::string_view letters) {
            return indented(
                sigil::braille_of(sigil::glyph_of(letters, {sigil::Method::sun, false}), 20));
        };
        EXPECT_EQ(r.output, ciao_mondo(picture("DNMOAIC"), picture("AIDOMNC"))) << guide;
    }
}

// In the console's own letters: such a console is most often a Windows one at a code page of
// its own.
TEST(Draw, AConsoleWithoutAScriptForPicturesSaysSoInTheirPlace) {
    const struct {
        Charset letters;
        std::string can;  // "può" as it shows it
    } charsets[] = {{Charset::utf8, "può"}, {Charset::cp1252, "pu\xF2"}, {Charset::other, "puo'"}};
    for (const auto& c : charsets) {
        // The message is the same with and without a screen size: the lack of a script counts
        // first.
        for (const std::optional<Cells> screen :
             {std::optional<Cells>(), std::optional(Cells{80, 24})}) {
            ScriptedConsole con("sn");
            con.room = {Script::none, screen};
            con.letters = c.letters;
            const Outcome r = run(con, {"--draw", "-s1", "ciao", "mondo"});
            const std::string line = "\tLa console non " + c.can + " mostrare il disegno\n";
            EXPECT_EQ(r.output, ciao_mondo(line, line)) << c.can;
        }
    }
}

TEST(Draw, NothingIsDrawnOrSaidForAnEmptyForm) {
    // With letters to draw, the second room would be too small and the third would have no script.
    // Neither message may appear here.
    for (const PictureRoom room :
         {PictureRoom{Script::braille, std::nullopt}, PictureRoom{Script::braille, Cells{10, 10}},
          PictureRoom{Script::none, std::nullopt}}) {
        // The phrase is typed and holds no letters, so the form is empty; s and n then answer the
        // questions as usual.
        ScriptedConsole con("!?\nsn");
        con.room = room;
        const Outcome r = run(con, {"--draw"});
        EXPECT_EQ(r.output, testing::opening("") + "s" + anagram(1, "") + "n\n");
    }
}

}  // namespace
}  // namespace sigillo
