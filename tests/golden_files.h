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
        Method method = Method::wheel;
        bool guided = false;  // its SVG with the guide too, as name-guida.svg
    } glyphs[] = {
        {"empty-form", "", {}, {}, Method::wheel, true},
        {"one-letter", "A", 1, -5},
        {"two-letters", "AO", 2, 3},
        {"ciao-mondo-form", "DNMOAIC", {}, {}},
        {"ciao-mondo-1", "AIDOMNC", 1, 1, Method::wheel, true},
        {"all-36", "ZYXWVUTSRQPONMLKJIHGFEDCBA9876543210", 7, 22221},
        {"ciao-mondo-3-cerchio", "NIMCAOD", 3, 1, Method::circle, true},
        {"ciao-mondo-3-sole", "NIMCAOD", 3, 1, Method::sun, true},
        {"ciao-mondo-3-saturno", "NIMCAOD", 3, 1, Method::saturn, true},
        // I and R share a cell, and so do E and N: each pair is one point with a repeat mark.
        {"sirena-saturno", "SIRENA", 1, 4, Method::saturn, true},
        // The centre of an odd square, where the bar is level.
        {"centre-saturno", "E", 1, 4, Method::saturn},
    };
    std::vector<GoldenFile> files;
    for (const auto& g : glyphs) {
        const Glyph glyph = glyph_of(g.letters, {g.method, false});
        const std::string name = g.name;
        files.push_back({name + ".svg", svg_of(glyph, {g.letters, g.number, g.seed})});
        files.push_back({name + ".braille", braille_of(glyph, picture_rows)});
        files.push_back({name + ".halfblocks", half_blocks_of(glyph, picture_rows)});
        if (!g.guided) continue;
        files.push_back({name + "-guida.svg", svg_of(glyph_of(g.letters, {g.method, true}),
                                                     {g.letters, g.number, g.seed})});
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
