#pragma once
// A glyph as a standalone SVG file: no external resource, 100 mm square, its view the glyph's
// frame; title first, then a description that says how to have the glyph again, its method
// among it, and the drawing in straight segments only, over the guide when it is asked for. It
// is black on a transparent ground, and light where the viewer asks for a dark scheme.
// Numbers have one decimal and no locale, so the same glyph always gives the same bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sigil/glyph.h"

namespace sigillo::sigil {

// What the file says of its glyph.
struct Caption {
    std::string_view letters;
    std::optional<std::int64_t> number;  // the anagram's; nothing for the simplified form
    std::optional<std::int16_t> seed;    // the series' seed, when it is known
};

std::string svg_of(const Glyph& glyph, const Caption& caption);

}  // namespace sigillo::sigil
