#pragma once
// What is made of each glyph the dialogue shows, besides its letters: its picture under them
// (--draw) and its SVG file in a folder (--svg). The dialogue only says what it shows; how a
// glyph is drawn is the sigil core's.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/folder.h"
#if SIGILLO_DRAWING
#include "sigil/glyph.h"
#endif

namespace sigillo {

class Glyphs {
public:
    virtual ~Glyphs() = default;
    // Called right after the simplified form's line.
    virtual void form_shown(std::string_view form) = 0;
    // Called right after an anagram's letters, before its question.
    virtual void anagram_shown(std::int64_t number, std::string_view letters,
                               std::int16_t seed) = 0;
    // Called once the dialogue has ended with `status`. Returns the program's status: 1 when a
    // file was not written, else `status`.
    virtual int dialogue_ended(int status) = 0;
};

#if SIGILLO_DRAWING
// A glyph's SVG file: the stem of its name, to which ".svg" is added, and its bytes. Named by
// the anagram's number, or "forma" for the simplified form (`number` nothing), its letters and
// its method where that is not the wheel: "sigillo-3-NIMCAOD-sole". The page draws its glyphs
// again through this when their drawing changes.
struct GlyphFile {
    std::string stem;
    std::string svg;
};
GlyphFile glyph_file(std::string_view letters, std::optional<std::int64_t> number,
                     std::optional<std::int16_t> seed, sigil::Drawing drawing);

// Draws each glyph on `con` when `draw`, indented under its letters, in the script that the
// console shows, fitted to its screen at a terminal and 40 × 20 cells elsewhere, or says in one
// line why it cannot; and writes its glyph_file into `folder`, when there is one. Both are
// drawn as `drawing` says, the picture without the guide.
// A file that cannot be written is told on standard error, naming it within `folder_path`, and
// the dialogue goes on; at its end, where standard error is a terminal, one line there tells how
// many files went into the folder. `seed` is the series' seed when it is known before the series
// begins.
std::unique_ptr<Glyphs> glyph_output(Console& con, bool draw, sigil::Drawing drawing,
                                     std::unique_ptr<Folder> folder, std::string_view folder_path,
                                     std::optional<std::int16_t> seed);
#endif

}  // namespace sigillo
