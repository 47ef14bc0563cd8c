#include "dialogue/glyphs.h"

#include <string>

#include "dialogue/texts.h"
#include "sigil/glyph.h"
#include "sigil/picture.h"
#include "sigil/svg.h"

namespace sigillo {

namespace {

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
        if (draw_) con_.write(picture(glyph));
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
        if (con_.errors_at_terminal()) con_.complain(texts::files_written(written_, folder_path_));
        return failed_ ? 1 : status;
    }

private:
    std::string picture(const sigil::Glyph& glyph) const {
        return con_.shows_unicode() ? sigil::braille_of(glyph) : sigil::half_blocks_of(glyph);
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
        con_.complain(texts::complaint(texts::fault(*saved.fault), path + saved.name));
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
