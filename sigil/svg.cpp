#include "sigil/svg.h"

#include <array>
#include <charconv>

#include "sigil/trig.h"

namespace sigillo::sigil {

namespace {

class Writer {
public:
    Writer& text(std::string_view s) {
        out_ += s;
        return *this;
    }
    Writer& integer(std::int64_t value) {
        std::array<char, 24> digits;
        out_.append(digits.data(), std::to_chars(digits.data(), digits.data() + 24, value).ptr);
        return *this;
    }
    // With one decimal, rounded half away from zero.
    Writer& number(double value) {
        const std::int64_t tenths = rounded(value * 10);
        if (tenths < 0) text("-");
        const std::int64_t magnitude = tenths < 0 ? -tenths : tenths;
        integer(magnitude / 10).text(".").integer(magnitude % 10);
        return *this;
    }
    Writer& point(Point p) { return number(p.x).text(" ").number(p.y); }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

}  // namespace

std::string svg_of(const Glyph& glyph, const Caption& caption) {
    Writer w;
    w.text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    w.text("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100mm\" height=\"100mm\" ");
    const Frame& frame = glyph.frame;
    w.text("viewBox=\"").point(frame.corner).text(" ").number(frame.side).text(" ");
    w.number(frame.side).text("\">\n");
    w.text("<title>Sigillo ").text(caption.letters).text("</title>\n");
    w.text("<desc>");
    if (caption.number) {
        w.text("Anagramma ").text(caption.letters).text(", possibilita' ");
        w.integer(*caption.number);
    } else {
        w.text("Forma semplificata ").text(caption.letters);
    }
    if (caption.seed) w.text(", seme ").integer(*caption.seed);
    w.text("</desc>\n");
    if (glyph.letters > 0) {
        w.text("<g fill=\"none\" stroke=\"#000\" stroke-width=\"").number(glyph.stroke);
        w.text("\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n");
        w.text("<circle cx=\"").number(glyph.start.x).text("\" cy=\"").number(glyph.start.y);
        w.text("\" r=\"").number(glyph.radius).text("\"/>\n");
        if (glyph.path_size > 0) {
            w.text("<path d=\"M");
            const char* command = "";
            for (const Point p : glyph.path_points()) {
                w.text(command).point(p);
                command = " L";
            }
            w.text("\"/>\n");
        }
        w.text("<path d=\"M").point(glyph.bar.from).text(" L").point(glyph.bar.to);
        w.text("\"/>\n</g>\n");
    }
    w.text("</svg>\n");
    return w.take();
}

}  // namespace sigillo::sigil
