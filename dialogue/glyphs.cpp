#include "dialogue/glyphs.h"

#include <algorithm>
#include <string>

#include "dialogue/symbols.h"
#include "dialogue/texts.h"
#include "sigil/glyph.h"
#include "sigil/picture.h"
#include "sigil/svg.h"

namespace sigillo {

namespace {

// The drawing knows the symbols by the rings of its wheel, the simplified form by its alphabet:
// each symbol of a form stands on one ring, and a glyph holds as many letters as a form.
static_assert(sigil::max_letters == max_letters);
static_assert(std::all_of(symbols.begin(), symbols.end(), [](char symbol) {
    const auto& rings = sigil::ring_symbols;
    return std::count_if(rings.begin(), rings.end(), [symbol](std::string_view ring) {
               return ring.find(symbol) != ring.npos;
           }) == 1;
}));

// Each line of a picture starts with the tab that the anagram's letters stand after, so that
// it stands under them.
constexpr std::string_view indent = "\t";
// The columns a row needs besides its cells: the tab's 8, and the last column, which some
// terminals wrap at once when it is written.
constexpr int columns_besides = 9;
// The lines that stand on the screen with an anagram's picture: its number with a blank line
// above and below, its letters, and under the picture two blank lines and the next question.
constexpr int lines_besides = 7;
// Below this, a picture shows too little of its glyph to be of use.
constexpr int least_rows = 4;

// How many cells down a picture on `screen` takes, twice as many across: 40 × 20 in a pipe or a
// file; at a terminal as many as it holds with the lines around it, and with no row wrapped; 0
// when that is too few.
int picture_rows_on(const std::optional<Cells>& screen) {
    if (!screen) return sigil::picture_rows;
    const int rows = std::min({sigil::picture_rows, screen->rows - lines_besides,
                               (screen->columns - columns_besides) / 2});
    return rows < least_rows ? 0 : rows;
}

std::string indented(std::string_view lines) {
    std::string out;
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n') + 1;
        out.append(indent).append(lines.substr(0, end));
        lines.remove_prefix(end);
    }
    return out;
}

class GlyphOutput final : public Glyphs {
public:
    GlyphOutput(Console& con, bool draw, std::unique_ptr<Folder> folder,
                std::string_view folder_path, std::optional<std::int16_t> seed)
        : con_(con),
          draw_(draw),
          folder_(std::move(folder)),
          folder_path_(folder_path),
          seed_(seed) {}

    void form_shown(std::string_view form) override {
        const sigil::Glyph glyph = sigil::glyph_of(form);
        if (draw_ && !form.empty()) con_.write(picture(glyph));
        save("sigillo-forma", form, glyph, {form, std::nullopt, seed_});
    }

    void anagram_shown(std::int64_t number, std::string_view letters, std::int16_t seed) override {
        const sigil::Glyph glyph = sigil::glyph_of(letters);
        // The letters' line is still open; an empty glyph draws nothing, not even its end.
        if (draw_ && !letters.empty()) {
            con_.write("\n");
            con_.write(picture(glyph));
        }
        save("sigillo-" + std::to_string(number), letters, glyph, {letters, number, seed});
    }

    int dialogue_ended(int status) override {
        if (!folder_) return status;
        if (con_.errors_at_terminal()) {
            con_.complain(
                texts::files_written(written_, folder_path_, folder_->made(), con_.charset()));
        }
        return failed_ ? 1 : status;
    }

private:
    // The picture as the console can show it now, or the line that says why it cannot.
    std::string picture(const sigil::Glyph& glyph) const {
        const PictureRoom room = con_.picture_room();
        if (room.script == Script::none) {
            return indented(in_charset(texts::picture_not_shown, con_.charset()));
        }
        const int rows = picture_rows_on(room.screen);
        if (rows == 0) return indented(in_charset(texts::picture_too_small, con_.charset()));
        return indented(room.script == Script::braille ? sigil::braille_of(glyph, rows)
                                                       : sigil::half_blocks_of(glyph, rows));
    }

    // Named so that a person finds a glyph by its number and its letters.
    void save(std::string stem, std::string_view letters, const sigil::Glyph& glyph,
              const sigil::Caption& caption) {
        if (!folder_) return;
        if (!letters.empty()) stem.append("-").append(letters);
        const Folder::Saved saved = folder_->save(stem, ".svg", sigil::svg_of(glyph, caption));
        if (!saved.fault) {
            ++written_;
            return;
        }
        failed_ = true;
        std::string path(folder_path_);
        if (!path.ends_with('/')) path += '/';
        con_.complain(
            texts::complaint(texts::fault(*saved.fault), path + saved.name, con_.charset()));
    }

    Console& con_;
    bool draw_;
    std::unique_ptr<Folder> folder_;
    std::string_view folder_path_;
    std::optional<std::int16_t> seed_;
    std::int64_t written_ = 0;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<Glyphs> glyph_output(Console& con, bool draw, std::unique_ptr<Folder> folder,
                                     std::string_view folder_path,
                                     std::optional<std::int16_t> seed) {
    return std::make_unique<GlyphOutput>(con, draw, std::move(folder), folder_path, seed);
}

}  // namespace sigillo
