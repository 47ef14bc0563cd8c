/*
 * Writes a glyph as SVG text in one pass, from the header to the closing tag. svg_of appends every
 * part to a single Writer, whose calls chain and whose number() gives coordinates and sizes their
 * one-decimal form. The order of the calls is the order of the file, and so of painting: the guide
 * goes in before the glyph's group and lies under it. The style sheet finds the groups by their
 * colour attributes, so the colours in the groups and in the selectors must be changed together.
 */
#include "sigil/svg.h"

#include <array>
#include <charconv>

#include "sigil/guide.h"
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
        // The longest 64-bit value, with its sign, takes 20 characters, so 24 are enough and
        // to_chars cannot run out of room.
        std::array<char, 24> digits;
        out_.append(digits.data(), std::to_chars(digits.data(), digits.data() + 24, value).ptr);
        return *this;
    }
    // With one decimal, rounded half away from zero.
    Writer& number(double value) {
        // Working in whole tenths makes the carry come out right: 9.96 becomes 100 tenths and is
        // written 10.0.
        const std::int64_t tenths = rounded(value * 10);
        // The sign is written apart because the whole part may be 0 and would lose it: -0.44 is -4
        // tenths, written -0.4. A value that rounds to zero, such as -0.04, gets no sign.
        if (tenths < 0) text("-");
        const std::int64_t magnitude = tenths < 0 ? -tenths : tenths;
        integer(magnitude / 10).text(".").integer(magnitude % 10);
        return *this;
    }
    Writer& point(Point p) { return number(p.x).text(" ").number(p.y); }
    // ` name="value"`, the value a number.
    Writer& attribute(std::string_view name, double value) {
        return text(" ").text(name).text("=\"").number(value).text("\"");
    }
    Writer& circle(Point at, double radius) {
        return text("<circle")
            .attribute("cx", at.x)
            .attribute("cy", at.y)
            .attribute("r", radius)
            .text("/>\n");
    }
    // Moves the text out, so it must be the last call on the writer.
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

// Black on any ground for a renderer that knows no media queries; light where the viewer asks
// for a dark scheme. The selectors are the groups' own colours, so the groups need no names,
// and reach only the file's own groups: a page that takes the drawing into its own document
// keeps its own colours for it.
constexpr std::string_view style =
    "<style>@media (prefers-color-scheme: dark) {:root > [stroke=\"#000\"] {stroke: #eee} "
    ":root > [stroke=\"#999\"] {stroke: #bbb} :root > [fill=\"#999\"] {fill: #bbb}}</style>\n";

void write_guide(Writer& w, const Guide& guide) {
    // The group must stay a direct child of the svg element, since the style's selectors match
    // only the root's children.
    w.text("<g fill=\"none\" stroke=\"#999\" stroke-width=\"0.5\">\n");
    for (const double radius : guide.rings) {
        w.circle(centre, radius);
    }
    for (const Guide::Line& line : guide.lines) {
        w.text("<line").attribute("x1", line.from.x).attribute("y1", line.from.y);
        w.attribute("x2", line.to.x).attribute("y2", line.to.y).text("/>\n");
    }
    w.text("</g>\n<g fill=\"#999\" font-family=\"sans-serif\"")
        .attribute("font-size", guide.text_size);
    w.text(" text-anchor=\"middle\" dominant-baseline=\"central\">\n");
    for (const Label& label : guide.labels) {
        w.text("<text").attribute("x", label.at.x).attribute("y", label.at.y).text(">");
        w.text(label.text).text("</text>\n");
    }
    w.text("</g>\n");
}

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
    // Without an anagram number the glyph is described as the simplified form.
    if (caption.number) {
        w.text("Anagramma ").text(caption.letters).text(", possibilita' ");
        w.integer(*caption.number);
    } else {
        w.text("Forma semplificata ").text(caption.letters);
    }
    if (caption.seed) w.text(", seme ").integer(*caption.seed);
    const Method method = glyph.drawing.method;
    // The wheel is the default method and goes unnamed, so a description without a method means
    // the wheel.
    if (method != Method::wheel) w.text(", metodo ").text(name_of(method));
    w.text("</desc>\n").text(style);
    if (glyph.drawing.guide) write_guide(w, guide_of(method));
    // A glyph without letters still gives a complete file, with title, description, style and the
    // guide if asked for.
    if (glyph.letters > 0) {
        w.text("<g fill=\"none\" stroke=\"#000\" stroke-width=\"").number(glyph.stroke);
        w.text("\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n");
        w.circle(glyph.start, glyph.radius);
        for (const Point p : glyph.repeat_points()) w.circle(p, glyph.repeat);
        // A single point has no path, and an M without coordinates would not be a valid one.
        if (glyph.path_size > 0) {
            w.text("<path d=\"M");
            // Empty for the first point, which follows the M directly, then " L" for each later
            // one: M10.0 20.0 L30.0 40.0.
            const char* command = "";
            for (const Point p : glyph.path_points()) {
                w.text(command).point(p);
                command = " L";
            }
            w.text("\"/>\n");
        }
        // The bar is a path of its own, outside the check above, so a glyph of a single point has
        // it too.
        w.text("<path d=\"M").point(glyph.bar.from).text(" L").point(glyph.bar.to);
        w.text("\"/>\n</g>\n");
    }
    w.text("</svg>\n");
    return w.take();
}

}  // namespace sigillo::sigil
