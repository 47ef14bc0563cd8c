#pragma once
// The guide: the construction of a method, drawn faintly under a glyph so that one can see which
// letter stands where. The wheel's three rings and the circle's one, each with its letters, or a
// square's grid with the number in each cell.

#include <string>
#include <vector>

#include "sigil/method.h"

namespace sigillo::sigil {

// A text centred on its point.
struct Label {
    Point at;
    std::string text;
};

struct Guide {
    std::vector<double> rings;  // the radii of circles about the canvas's centre
    // The grid's lines: k + 1 across and as many down, each from its one edge to the other.
    struct Line {
        Point from;
        Point to;
    };
    std::vector<Line> lines;
    std::vector<Label> labels;
    double text_size = 0;  // the labels' height
};

// 7 units high on the wheel and the circle, a cell's side × 0.35 in a square.
Guide guide_of(Method method);

}  // namespace sigillo::sigil
