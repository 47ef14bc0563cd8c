#pragma once
// The golden files, in tests/golden/: the drawing's, made here by the sigil core, and the DOS
// build's help, which its transcripts under DOSBox are compared with. The tests that compare
// them and the tool that makes them again (sigillo_make_golden, run by the target `golden`)
// read the same table.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/options.h"
#include "sigil/glyph.h"
#include "sigil/picture.h"
#include "sigil/svg.h"
#include "tests/scripted_console.h"

namespace sigillo::testing {

struct GoldenFile {
    std::string name;
    std::string bytes;
};

inline std::vector<GoldenFile> golden_files() {
    using namespace sigil;
    const struct {
        const char* name;
        std::string_view letters;
        std::optional<std::int64_t> number;
        std::optional<std::int16_t> seed;
    } glyphs[] = {
        {"empty-form", "", {}, {}},
        {"one-letter", "A", 1, -5},
        {"two-letters", "AO", 2, 3},
        {"ciao-mondo-form", "DNMOAIC", {}, {}},
        {"ciao-mondo-1", "AIDOMNC", 1, 1},
        {"all-36", "ZYXWVUTSRQPONMLKJIHGFEDCBA9876543210", 7, 22221},
    };
    std::vector<GoldenFile> files;
    for (const auto& g : glyphs) {
        const Glyph glyph = glyph_of(g.letters);
        const std::string name = g.name;
        files.push_back({name + ".svg", svg_of(glyph, {g.letters, g.number, g.seed})});
        files.push_back({name + ".braille", braille_of(glyph, picture_rows)});
        files.push_back({name + ".halfblocks", half_blocks_of(glyph, picture_rows)});
    }
    // Both pictures at the least size a terminal is given.
    const Glyph ciao = glyph_of("AIDOMNC");
    files.push_back({"ciao-mondo-1-4-rows.braille", braille_of(ciao, 4)});
    files.push_back({"ciao-mondo-1-4-rows.halfblocks", half_blocks_of(ciao, 4)});
    ScriptedConsole dos("");
    write_help(dos, false, LineInput::dos_console, Charset::cp437);
    files.push_back({"help-dos.txt", dos.output()});
    return files;
}

}  // namespace sigillo::testing
