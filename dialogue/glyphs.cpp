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

// The drawing numbers the symbols, the simplified form knows them by its alphabet: each symbol
// of a form has its number, its own, and a glyph holds as many letters as a form.
static_assert(sigil::symbol_count == max_letters);
static_assert(std::all_of(symbols.begin(), symbols.end(), [](char symbol) {
    const std::size_t number = sigil::symbol_number(symbol);
    return number != 0 && sigil::symbol_of(number) == symbol;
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
// file; at a terminal as many as it holds with the lines around it, and with no row wrapped, so
// that a large screen shows a finer picture, up to the most a picture has; 0 when that is too
// few.
int picture_rows_on(const std::optional<Cells>& screen) {
    if (!screen) return sigil::picture_rows;
    const int rows = std::min({sigil::most_picture_rows, screen->rows - lines_besides,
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
    GlyphOutput(Console& con, bool draw, sigil::Drawing drawing, std::unique_ptr<Folder> folder,
                std::string_view folder_path, std::optional<std::int16_t> seed)
        : con_(con),
          draw_(draw),
          drawing_(drawing),
          folder_(std::move(folder)),
          folder_path_(folder_path),
          seed_(seed) {}

    void form_shown(std::string_view form) override {
        if (draw_ && !form.empty()) con_.write(picture(form));
        save(form, std::nullopt, seed_);
    }

    void anagram_shown(std::int64_t number, std::string_view letters, std::int16_t seed) override {
        // The letters' line is still open; an empty glyph draws nothing, not even its end.
        if (draw_ && !letters.empty()) {
            con_.write("\n");
            con_.write(picture(letters));
        }
        save(letters, number, seed);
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
    std::string picture(std::string_view letters) const {
        const PictureRoom room = con_.picture_room();
        if (room.script == Script::none) {
            return indented(in_charset(texts::picture_not_shown, con_.charset()));
        }
        const int rows = picture_rows_on(room.screen);
        if (rows == 0) return indented(in_charset(texts::picture_too_small, con_.charset()));
        const sigil::Glyph glyph = sigil::glyph_of(letters, {drawing_.method, false});
        return indented(room.script == Script::braille ? sigil::braille_of(glyph, rows)
                                                       : sigil::half_blocks_of(glyph, rows));
    }

    void save(std::string_view letters, std::optional<std::int64_t> number,
              std::optional<std::int16_t> seed) {
        if (!folder_) return;
        const GlyphFile file = glyph_file(letters, number, seed, drawing_);
        const Folder::Saved saved = folder_->save(file.stem, ".svg", file.svg);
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
    sigil::Drawing drawing_;
    std::unique_ptr<Folder> folder_;
    std::string_view folder_path_;
    std::optional<std::int16_t> seed_;
    std::int64_t written_ = 0;
    bool failed_ = false;
};

}  // namespace

// Named so that a person finds a glyph by its number and its letters, and one folder holds a
// glyph drawn in several ways.
GlyphFile glyph_file(std::string_view letters, std::optional<std::int64_t> number,
                     std::optional<std::int16_t> seed, sigil::Drawing drawing) {
    GlyphFile file{"sigillo-" + (number ? std::to_string(*number) : std::string("forma")),
                   sigil::svg_of(sigil::glyph_of(letters, drawing), {letters, number, seed})};
    if (!letters.empty()) file.stem.append("-").append(letters);
    if (drawing.method != sigil::Method::wheel) {
        file.stem.append("-").append(sigil::name_of(drawing.method));
    }
    return file;
}

std::unique_ptr<Glyphs> glyph_output(Console& con, bool draw, sigil::Drawing drawing,
                                     std::unique_ptr<Folder> folder, std::string_view folder_path,
                                     std::optional<std::int16_t> seed) {
    return std::make_unique<GlyphOutput>(con, draw, drawing, std::move(folder), folder_path, seed);
}

}  // namespace sigillo
