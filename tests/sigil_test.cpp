// The drawing of a glyph: the wheel, the circle, the planets' squares and the frame against
// their check values, the glyph's geometry, the guide, its pictures at every size, and golden
// SVG files and pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sigil/glyph.h"
#include "sigil/guide.h"
#include "sigil/picture.h"
#include "sigil/svg.h"
#include "tests/golden_files.h"
#include "tests/source_file.h"

namespace sigillo::sigil {
namespace {

// In the order of the symbols' numbers, which start at 1: A is 1, Z 26, 0 is 27 and 9 is 36. The
// tests rely on this order when they read symbols[n - 1] for number n.
constexpr std::string_view symbols = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The centre is (100, 100) and y grows downward: A lies 30 above it and 7 lies 55 to its left. The
// values are rounded to a tenth, hence the tolerance of half a tenth.
TEST(Wheel, CheckValues) {
    const struct {
        char symbol;
        double x, y;
    } cases[] = {
        {'A', 100.0, 70.0}, {'O', 100.0, 130.0}, {'0', 117.0, 47.7}, {'7', 45.0, 100.0},
        {'B', 113.3, 16.0}, {'D', 160.1, 39.9},  {'N', 86.7, 184.0}, {'Z', 86.7, 16.0},
    };
    for (const auto& c : cases) {
        const auto p = position(c.symbol);
        ASSERT_TRUE(p) << c.symbol;
        EXPECT_NEAR(p->x, c.x, 0.05) << c.symbol;
        EXPECT_NEAR(p->y, c.y, 0.05) << c.symbol;
    }
    // Anything but a capital letter or a digit has no position. The byte \xe8 is negative where
    // char is signed, so a lookup has to cope with that too.
    for (const char other : {'a', ' ', '-', '\0', '\xe8'}) EXPECT_FALSE(position(other)) << other;
}

TEST(Wheel, NoTwoSymbolsShareAnAngleAndTheNearestAre25Point4Apart) {
    std::set<long> angles;
    double nearest = 1000;
    for (const char a : symbols) {
        const Point p = *position(a);
        // The angle runs clockwise from the top, in tenths of a degree, rounded so that the set
        // compares whole numbers: A gives 0, and 7 at (45, 100) gives atan2(-55, 0), which is
        // -900.
        angles.insert(std::lround(std::atan2(p.x - 100, 100 - p.y) * 1800 / std::acos(-1.0)));
        for (const char b : symbols) {
            // A symbol is not measured against itself, as that distance of 0 would become the
            // least.
            if (a != b) nearest = std::min(nearest, distance(p, *position(b)));
        }
    }
    EXPECT_EQ(angles.size(), symbols.size());
    EXPECT_NEAR(nearest, 25.4, 0.05);
    EXPECT_NEAR(distance(*position('U'), *position('6')), 25.4, 0.05);
}

TEST(Methods, SymbolsAreNumberedLettersFirst) {
    for (std::size_t n = 1; n <= symbol_count; ++n) {
        EXPECT_EQ(symbol_number(symbols[n - 1]), n);
        EXPECT_EQ(symbol_of(n), symbols[n - 1]);
    }
    // These stand just outside the ranges A to Z and 0 to 9 in ASCII, or far from them. Numbers
    // start at 1, which leaves 0 free to mean that the character is no symbol.
    for (const char other : {'a', 'z', '@', '[', '/', ':', '\0', '\xc1'}) {
        EXPECT_EQ(symbol_number(other), 0u) << other;
    }
}

// Each square is magic: every row, column and both diagonals give the sum that the tables name,
// and each number from 1 to k² stands once; so no mistyped number passes.
TEST(Methods, TheSevenSquaresAreMagic) {
    // The sum follows from the order k as k(k² + 1) / 2, since the numbers 1 to k² are shared out
    // evenly among k rows: 3 * 10 / 2 = 15 for Saturn and 9 * 82 / 2 = 369 for the Moon.
    const struct {
        Method method;
        std::size_t order;
        unsigned sum;
    } cases[] = {
        {Method::saturn, 3, 15}, {Method::jupiter, 4, 34}, {Method::mars, 5, 65},
        {Method::sun, 6, 111},   {Method::venus, 7, 175},  {Method::mercury, 8, 260},
        {Method::moon, 9, 369},
    };
    for (const auto& c : cases) {
        const std::optional<Square> square = square_of(c.method);
        ASSERT_TRUE(square) << name_of(c.method);
        ASSERT_EQ(square->order, c.order) << name_of(c.method);
        const std::size_t k = c.order;
        ASSERT_EQ(square->numbers.size(), k * k) << name_of(c.method);
        // A set drops duplicates and is sorted. So k² members, the least of them 1 and the
        // greatest k², leave no choice but each number from 1 to k² once.
        std::set<unsigned> seen(square->numbers.begin(), square->numbers.end());
        EXPECT_EQ(seen.size(), k * k) << name_of(c.method);
        EXPECT_EQ(*seen.begin(), 1u) << name_of(c.method);
        EXPECT_EQ(*seen.rbegin(), k * k) << name_of(c.method);
        // The numbers are stored row by row from the top, so the cell in row 1, column 2 of a
        // square of order 3 is numbers[5].
        const auto at = [&](std::size_t row, std::size_t column) -> unsigned {
            return square->numbers[row * k + column];
        };
        unsigned diagonal = 0, anti_diagonal = 0;
        for (std::size_t i = 0; i < k; ++i) {
            // One pass adds up row i and column i, as at(j, i) swaps the two indices. The second
            // diagonal starts in the last column: for order 3 it is at(0, 2), at(1, 1), at(2, 0).
            unsigned row = 0, column = 0;
            for (std::size_t j = 0; j < k; ++j) {
                row += at(i, j);
                column += at(j, i);
            }
            EXPECT_EQ(row, c.sum) << name_of(c.method) << " row " << i;
            EXPECT_EQ(column, c.sum) << name_of(c.method) << " column " << i;
            diagonal += at(i, i);
            anti_diagonal += at(i, k - 1 - i);
        }
        EXPECT_EQ(diagonal, c.sum) << name_of(c.method);
        EXPECT_EQ(anti_diagonal, c.sum) << name_of(c.method);
    }
    EXPECT_FALSE(square_of(Method::wheel));
    EXPECT_FALSE(square_of(Method::circle));
}

// On the circle the symbols stand 10 degrees apart, clockwise from A at the top: J, the tenth, is
// at 90 degrees, so at (185, 100). On a square a number above k² is brought down by k² until it
// fits: on Saturn J is 10 - 9 = 1 and S is 19 - 18 = 1, so both share the cell of A.
TEST(Methods, CheckValues) {
    const struct {
        Method method;
        std::string_view symbols;  // all at one point
        double x, y;
    } cases[] = {
        {Method::wheel, "A", 100.0, 70.0},
        {Method::circle, "A", 100.0, 15.0},
        {Method::circle, "J", 185.0, 100.0},
        {Method::circle, "S", 100.0, 185.0},
        {Method::circle, "Z", 20.1, 129.1},
        {Method::circle, "0", 16.3, 114.8},
        {Method::circle, "9", 85.2, 16.3},
        {Method::sun, "A", 166.7, 33.3},
        {Method::sun, "Z", 140.0, 140.0},
        {Method::sun, "0", 86.7, 60.0},
        {Method::sun, "9", 33.3, 166.7},
        // The old reduction of the letters to 1 to 9.
        {Method::saturn, "AJS", 100.0, 153.3},
        {Method::saturn, "IR09", 100.0, 46.7},
        {Method::saturn, "ENW", 100.0, 100.0},
        {Method::jupiter, "AQ", 160.0, 40.0},
        {Method::mars, "M", 100.0, 100.0},
        {Method::venus, "Y", 100.0, 100.0},
        {Method::mercury, "A", 170.0, 30.0},
        {Method::moon, "A", 100.0, 117.8},
    };
    for (const auto& c : cases) {
        for (const char symbol : c.symbols) {
            const auto p = position(symbol, c.method);
            ASSERT_TRUE(p) << name_of(c.method) << " " << symbol;
            EXPECT_NEAR(p->x, c.x, 0.05) << name_of(c.method) << " " << symbol;
            EXPECT_NEAR(p->y, c.y, 0.05) << name_of(c.method) << " " << symbol;
        }
    }
}

// On the wheel, the circle and the Sun every symbol has a place of its own; on every square a
// symbol stands at the centre of the cell that holds its number, brought within k².
TEST(Methods, EverySymbolHasItsPlace) {
    for (const Method method : methods) {
        std::set<std::pair<double, double>> places;
        for (const char symbol : symbols) {
            const auto p = position(symbol, method);
            ASSERT_TRUE(p) << name_of(method) << " " << symbol;
            // The circle of radius 85 around (100, 100) reaches furthest, from 15 to 185; the
            // squares' cells lie within 20 to 180. The 1e-9 allows for rounding.
            EXPECT_GE(std::min(p->x, p->y), 15 - 1e-9) << name_of(method) << " " << symbol;
            EXPECT_LE(std::max(p->x, p->y), 185 + 1e-9) << name_of(method) << " " << symbol;
            places.insert({p->x, p->y});
        }
        for (const char other : {'a', ' ', '\0'}) EXPECT_FALSE(position(other, method));
        const std::optional<Square> square = square_of(method);
        const std::size_t cells = square ? square->order * square->order : symbol_count;
        // Saturn gives 9 places, Jupiter 16 and Mars 25; from the Sun's 36 cells on, each symbol
        // has its own. The set compares doubles exactly, so symbols that share a cell must get
        // identical coordinates, or the count would come out too high.
        EXPECT_EQ(places.size(), std::min(cells, symbol_count)) << name_of(method);
        if (!square) continue;
        // A square is 160 wide at every order and starts at 20, so only the size of its cells
        // changes: 53.3 for Saturn, 17.8 for the Moon.
        const double side = 160.0 / static_cast<double>(square->order);
        for (std::size_t cell = 0; cell < cells; ++cell) {
            const Point p = square->cell_centre(cell);
            // The remainder gives the column, the quotient the row, and 0.5 moves from the cell's
            // corner to its centre. Cell 7 of Saturn is column 1, row 2, with its centre at (100,
            // 153.3).
            EXPECT_NEAR(p.x, 20 + (static_cast<double>(cell % square->order) + 0.5) * side, 1e-9);
            EXPECT_NEAR(p.y, 20 + (static_cast<double>(cell / square->order) + 0.5) * side, 1e-9);
            // Steps through the numbers that come down to this cell's: on Saturn the cell of 1
            // takes 1, 10, 19 and 28, which are A, J, S and the digit 1. A cell whose number is
            // above 36, as on Venus, Mercury and the Moon, holds no symbol and the loop does not
            // run.
            for (std::size_t n = square->numbers[cell]; n <= symbol_count; n += cells) {
                const Point q = *position(symbols[n - 1], method);
                EXPECT_EQ(distance(p, q), 0) << name_of(method) << " " << symbols[n - 1];
            }
        }
    }
}

TEST(Glyph, Geometry) {
    const Glyph empty = glyph_of("");
    EXPECT_EQ(empty.letters, 0u);

    // One letter: the circle, and a bar across the line from the wheel's centre.
    const Glyph one = glyph_of("A");
    EXPECT_EQ(one.path_size, 0u);
    EXPECT_NEAR(distance(one.bar.from, one.bar.to), 16, 1e-9);
    // A is straight above the centre, so a bar across that line is level: both ends are at y 70,
    // and their middle is at x 100.
    EXPECT_NEAR(one.bar.from.y, 70, 1e-9);
    EXPECT_NEAR(one.bar.to.y, 70, 1e-9);
    EXPECT_NEAR((one.bar.from.x + one.bar.to.x) / 2, 100, 1e-9);

    const Glyph three = glyph_of("AOB");
    const Point a = *position('A'), o = *position('O'), b = *position('B');
    EXPECT_NEAR(three.start.x, a.x, 1e-9);
    ASSERT_EQ(three.path_size, 3u);
    // The path leaves from the circle's edge, toward the second point.
    EXPECT_NEAR(distance(three.path[0], a), three.radius, 1e-9);
    // Together with the line before, this puts the path's start on the segment itself: its
    // distances to A and to O add up to the whole distance between them, which holds for no point
    // beside the segment.
    EXPECT_NEAR(distance(three.path[0], o), distance(a, o) - three.radius, 1e-9);
    EXPECT_NEAR(distance(three.path[2], b), 0, 1e-9);
    // The bar is centred on the last point, across the last segment.
    const Point mid = {(three.bar.from.x + three.bar.to.x) / 2,
                       (three.bar.from.y + three.bar.to.y) / 2};
    EXPECT_NEAR(distance(mid, b), 0, 1e-9);
    // Marks are sized for a side of 200 and shrink with the frame. Here the points span about 114
    // units down, the side is 114 / 0.8, about 142.4, and the bar is about 11.4 long.
    EXPECT_NEAR(distance(three.bar.from, three.bar.to), 16 * three.frame.side / 200, 1e-9);
    // The dot product of the bar and the segment from O to B is 0 only when they are at a right
    // angle, as neither has length 0.
    const double dot = (three.bar.to.x - three.bar.from.x) * (b.x - o.x) +
                       (three.bar.to.y - three.bar.from.y) * (b.y - o.y);
    EXPECT_NEAR(dot, 0, 1e-9);
}

// Each symbol once, the letters backward and then the digits backward; it is the longest form
// these tests draw.
constexpr std::string_view all_36 = "ZYXWVUTSRQPONMLKJIHGFEDCBA9876543210";

// Letters that follow one another in one cell are one point of the path, with a repeat mark of
// half the start mark's radius; letters that come back to a cell later are points again.
TEST(Glyph, LettersSharingACellOnSaturn) {
    // The points are named after the numbers in their cells, not after the letters that are
    // passed.
    const Point one = *position('A', Method::saturn), nine = *position('I', Method::saturn),
                five = *position('E', Method::saturn), two = *position('B', Method::saturn);
    // SIRENA comes down to 1, 9, 9, 5, 5, 1: the runs make four points, and the two runs longer
    // than one letter each leave a mark. AJSIB starts with a run of three, which still leaves a
    // single mark. In ABJ the letters A and J share a cell but B stands between them, so it has no
    // mark.
    const struct {
        std::string_view letters;
        std::vector<Point> points;  // the path's, the first at the start circle's centre
        std::vector<Point> repeats;
    } cases[] = {
        // S and A are 1, I and R 9, E and N 5.
        {"SIRENA", {one, nine, five, one}, {nine, five}},
        {"AJSIB", {one, nine, two}, {one}},
        {"BIR09", {two, nine}, {nine}},
        {"ABJ", {one, two, one}, {}},
        {"ABJS", {one, two, one}, {one}},
    };
    for (const auto& c : cases) {
        const Glyph glyph = glyph_of(c.letters, {Method::saturn, false});
        EXPECT_EQ(glyph.letters, c.letters.size()) << c.letters;
        ASSERT_EQ(glyph.path_size, c.points.size()) << c.letters;
        EXPECT_NEAR(distance(glyph.start, c.points[0]), 0, 1e-9) << c.letters;
        // Starts at 1 because path[0] is not at the first letter's point but on the edge of the
        // start circle; its distance from that point is checked separately below.
        for (std::size_t i = 1; i < c.points.size(); ++i) {
            EXPECT_NEAR(distance(glyph.path[i], c.points[i]), 0, 1e-9) << c.letters << i;
        }
        EXPECT_NEAR(distance(glyph.path[0], c.points[0]), glyph.radius, 1e-9) << c.letters;
        // The scale of the marks: at a side of 200 the start mark has a radius of 5 and a repeat
        // mark one of 2.5.
        const double f = glyph.frame.side / 200;
        EXPECT_NEAR(glyph.radius, 5 * f, 1e-9) << c.letters;
        EXPECT_NEAR(glyph.repeat, 2.5 * f, 1e-9) << c.letters;
        ASSERT_EQ(glyph.repeat_count, c.repeats.size()) << c.letters;
        for (std::size_t i = 0; i < c.repeats.size(); ++i) {
            EXPECT_NEAR(distance(glyph.repeats[i], c.repeats[i]), 0, 1e-9) << c.letters << i;
        }
        const Point mid = {(glyph.bar.from.x + glyph.bar.to.x) / 2,
                           (glyph.bar.from.y + glyph.bar.to.y) / 2};
        EXPECT_NEAR(distance(mid, c.points.back()), 0, 1e-9) << c.letters;
    }
}

// A form whose letters all fall in one cell is drawn as that one letter; one letter at an odd
// square's centre has a level bar.
TEST(Glyph, OneCellIsOneLetter) {
    // The bar lies across the line from the centre to the point. For A on the Sun that line is a
    // diagonal, so each end is 8 / √2, about 5.66, away from the point in both x and y. A point at
    // the centre itself gives no such line, so its level bar is a case of its own. The ends are
    // compared in order, from with from and to with to.
    const struct {
        std::string_view letters;
        Method method;
        Segment bar;
    } cases[] = {
        {"E", Method::saturn, {{92, 100}, {108, 100}}},
        {"ENW", Method::saturn, {{92, 100}, {108, 100}}},
        {"M", Method::mars, {{92, 100}, {108, 100}}},
        {"Y", Method::venus, {{92, 100}, {108, 100}}},
        {"AJS", Method::saturn, {{92, 153.3}, {108, 153.3}}},
        {"A", Method::sun, {{172.32, 39.0}, {160.99, 27.68}}},
    };
    for (const auto& c : cases) {
        const Glyph glyph = glyph_of(c.letters, {c.method, false});
        const Glyph one = glyph_of(c.letters.substr(0, 1), {c.method, false});
        EXPECT_EQ(glyph.path_size, 0u) << c.letters;
        EXPECT_EQ(glyph.repeat_count, 0u) << c.letters;
        // A single point has a frame of 40. The stroke scales with it, 3 * 40 / 200 = 0.6, but the
        // circle keeps its whole radius of 5 where scaling would make it 1.
        EXPECT_NEAR(glyph.frame.side, 40, 1e-9) << c.letters;
        EXPECT_NEAR(glyph.stroke, 0.6, 1e-9) << c.letters;
        EXPECT_NEAR(glyph.radius, 5, 1e-9) << c.letters;
        // Both drawings get the same empty text, so the SVGs can differ only in what is drawn.
        EXPECT_EQ(svg_of(glyph, {"", {}, {}}), svg_of(one, {"", {}, {}})) << c.letters;
        EXPECT_NEAR(distance(glyph.bar.from, c.bar.from), 0, 0.05) << c.letters;
        EXPECT_NEAR(distance(glyph.bar.to, c.bar.to), 0, 0.05) << c.letters;
    }
}

// With the guide the frame is the whole construction, and the marks and the stroke are at their
// whole size; the points do not move.
TEST(Glyph, WithTheGuideTheFrameIsTheCanvas) {
    for (const Method method : methods) {
        for (const std::string_view letters :
             {std::string_view(""), std::string_view("A"), std::string_view("AO"),
              std::string_view("AIDOMNC"), std::string_view("SIRENA"), all_36}) {
            const Glyph plain = glyph_of(letters, {method, false});
            const Glyph guided = glyph_of(letters, {method, true});
            const std::string name = std::string(name_of(method)) + " " + std::string(letters);
            EXPECT_EQ(guided.frame.corner.x, 0) << name;
            EXPECT_EQ(guided.frame.corner.y, 0) << name;
            EXPECT_EQ(guided.frame.side, 200) << name;
            EXPECT_NEAR(guided.stroke, 3, 1e-9) << name;
            EXPECT_NEAR(guided.radius, 5, 1e-9) << name;
            EXPECT_NEAR(guided.repeat, 2.5, 1e-9) << name;
            EXPECT_EQ(guided.path_size, plain.path_size) << name;
            EXPECT_EQ(guided.repeat_count, plain.repeat_count) << name;
            EXPECT_NEAR(distance(guided.start, plain.start), 0, 1e-9) << name;
            // path[0] is left out: it lies on the edge of the start circle, whose radius is 5 with
            // the guide and often smaller without it, so that point does move.
            for (std::size_t i = 1; i < plain.path_size; ++i) {
                EXPECT_NEAR(distance(guided.path[i], plain.path[i]), 0, 1e-9) << name;
            }
            // A form without letters has no bar to measure.
            if (letters.empty()) continue;
            EXPECT_NEAR(distance(guided.bar.from, guided.bar.to), 16, 1e-9) << name;
        }
    }
}

TEST(Guide, DrawsTheConstruction) {
    for (const Method method : methods) {
        const Guide guide = guide_of(method);
        const std::optional<Square> square = square_of(method);
        const std::string name(name_of(method));
        if (!square) {
            // The wheel has three rings, of radius 30, 55 and 85, and the circle only the
            // outermost. Both label the symbols themselves, in the order of their numbers.
            const std::vector<double> rings =
                method == Method::wheel ? std::vector<double>{30, 55, 85} : std::vector<double>{85};
            EXPECT_EQ(guide.rings, rings) << name;
            EXPECT_TRUE(guide.lines.empty()) << name;
            EXPECT_EQ(guide.text_size, 7) << name;
            ASSERT_EQ(guide.labels.size(), symbol_count) << name;
            for (std::size_t i = 0; i < symbol_count; ++i) {
                EXPECT_EQ(guide.labels[i].text, std::string(1, symbols[i])) << name;
                EXPECT_NEAR(distance(guide.labels[i].at, *position(symbols[i], method)), 0, 1e-9)
                    << name;
            }
            continue;
        }
        const std::size_t k = square->order;
        const double side = 160.0 / static_cast<double>(k);
        EXPECT_TRUE(guide.rings.empty()) << name;
        EXPECT_NEAR(guide.text_size, side * 0.35, 1e-9) << name;
        // k + 1 lines each way, from edge to edge of the square, 20 to 180.
        std::set<long> across, down;
        ASSERT_EQ(guide.lines.size(), 2 * (k + 1)) << name;
        for (const auto& line : guide.lines) {
            // A line is either level or upright. A level one runs from x 20 to 180 and is told
            // apart by its y; an upright one runs from y 20 to 180 and is told apart by its x.
            // That coordinate is kept in hundredths, as a whole number.
            const bool level = line.from.y == line.to.y;
            EXPECT_TRUE(level || line.from.x == line.to.x) << name;
            EXPECT_NEAR(level ? line.from.x : line.from.y, 20, 1e-9) << name;
            EXPECT_NEAR(level ? line.to.x : line.to.y, 180, 1e-9) << name;
            (level ? across : down).insert(std::lround((level ? line.from.y : line.from.x) * 100));
        }
        // Equal sets of k + 1 positions, with 2(k + 1) lines in all, mean that no line is drawn
        // twice or left out. Jupiter has 20, 60, 100, 140 and 180 in both directions.
        EXPECT_EQ(across, down) << name;
        EXPECT_EQ(across.size(), k + 1) << name;
        ASSERT_EQ(guide.labels.size(), k * k) << name;
        for (std::size_t cell = 0; cell < k * k; ++cell) {
            // A square's cells are labelled with their numbers, not with letters, as several
            // letters may share one cell.
            EXPECT_EQ(guide.labels[cell].text, std::to_string(square->numbers[cell])) << name;
            EXPECT_NEAR(distance(guide.labels[cell].at, square->cell_centre(cell)), 0, 1e-9);
        }
    }
}

// The frame fits the letters' points, and the marks and the stroke scale with it.
TEST(Frame, CheckValues) {
    // The side is the larger extent of the points divided by 0.8, but at least 60, and the frame
    // is centred on their box. AO spans 60, so the side is 75, the corner 100 - 37.5 = 62.5 and
    // the radius 5 * 75 / 200 = 1.875. ZB spans about 26.6, which would give 33, so 60 applies;
    // centred on y 16, its corner is at -14, outside the canvas.
    const struct {
        std::string_view letters;
        double x, y, side;  // the frame
        double radius, bar, stroke;
    } cases[] = {
        // The whole canvas, and nothing drawn.
        {"", 0, 0, 200, 5, 16, 3},
        // One letter: its marks at their whole size, in a square of 40 around its point.
        {"A", 80, 50, 40, 5, 16, 0.6},
        // The points span 60 units down.
        {"AO", 62.5, 62.5, 75, 1.875, 6, 1.125},
        // From x 86.7 to 160.1 and y 24.3 to 184.0: about the whole wheel.
        {"AIDOMNC", 23.6, 4.3, 199.6, 4.99, 15.97, 2.994},
        // Two points close together: the least frame, of 60.
        {"ZB", 70, -14, 60, 1.5, 4.8, 0.9},
    };
    for (const auto& c : cases) {
        const Glyph glyph = glyph_of(c.letters);
        EXPECT_NEAR(glyph.frame.corner.x, c.x, 0.05) << c.letters;
        EXPECT_NEAR(glyph.frame.corner.y, c.y, 0.05) << c.letters;
        EXPECT_NEAR(glyph.frame.side, c.side, 0.05) << c.letters;
        EXPECT_NEAR(glyph.radius, c.radius, 0.005) << c.letters;
        EXPECT_NEAR(glyph.stroke, c.stroke, 0.005) << c.letters;
        // The empty form has no bar, and a form of one letter has no path, so each is measured
        // only where it exists.
        if (glyph.letters > 0) {
            EXPECT_NEAR(distance(glyph.bar.from, glyph.bar.to), c.bar, 0.01) << c.letters;
        }
        if (glyph.path_size > 0) {
            EXPECT_NEAR(distance(glyph.path[0], glyph.start), glyph.radius, 1e-9) << c.letters;
        }
    }
}

// Every mark, with half the stroke, stands at least a tenth of the side minus 9.5 / 200 of it
// inside the frame, and the letters' box is at the frame's centre.
TEST(Frame, HoldsEveryMarkWithItsMarginAndCentresTheLetters) {
    std::string letters = "0ABEIZ";  // on all three rings
    std::vector<std::string> cases = {"A", "Y", "AO", "ZB", "U6", std::string(all_36)};
    // next_permutation stops after the last order in sorting sequence, so it reaches all 720 only
    // because the string starts sorted. The first two letters of each order also give every
    // ordered pair of the six.
    do {
        cases.push_back(letters.substr(0, 2));
        cases.push_back(letters);
    } while (std::next_permutation(letters.begin(), letters.end()));
    for (const std::string& c : cases) {
        const Glyph glyph = glyph_of(c);
        const Frame& f = glyph.frame;
        // At a side of 200 a bar reaches 8 from its point and half the stroke adds 1.5, together
        // 9.5. The points stay a tenth of the side from the edge, so 0.1 - 9.5 / 200, or 0.0525 of
        // it, must remain free. One letter has its point 20 from each edge of its frame of 40, and
        // 20 - 9.5 remains.
        const double margin = c.size() == 1 ? 20 - 9.5 : f.side * (0.1 - 9.5 / 200);
        // True when a disc of radius reach around p lies within the frame less its margin.
        const auto inside = [&](Point p, double reach) {
            return p.x - reach >= f.corner.x + margin - 1e-9 &&
                   p.x + reach <= f.corner.x + f.side - margin + 1e-9 &&
                   p.y - reach >= f.corner.y + margin - 1e-9 &&
                   p.y + reach <= f.corner.y + f.side - margin + 1e-9;
        };
        const double half_stroke = glyph.stroke / 2;
        EXPECT_TRUE(inside(glyph.start, glyph.radius + half_stroke)) << c;
        EXPECT_TRUE(inside(glyph.bar.from, half_stroke)) << c;
        EXPECT_TRUE(inside(glyph.bar.to, half_stroke)) << c;
        Point low = *position(c[0]), high = low;
        for (const char symbol : c) {
            const Point p = *position(symbol);
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
        EXPECT_NEAR(f.corner.x + f.side / 2, (low.x + high.x) / 2, 1e-9) << c;
        EXPECT_NEAR(f.corner.y + f.side / 2, (low.y + high.y) / 2, 1e-9) << c;
        // One letter is left out, as its frame of 40 does not follow from the extent, which is 0.
        if (c.size() > 1) {
            const double extent = std::max(high.x - low.x, high.y - low.y);
            EXPECT_NEAR(f.side, std::max(60.0, extent / 0.8), 1e-9) << c;
            EXPECT_NEAR(glyph.stroke / f.side, 3.0 / 200, 1e-12) << c;
        }
    }
}

TEST(Svg, TheViewIsTheFrameAndTheMarksAreScaled) {
    const auto svg = [](std::string_view letters) {
        return svg_of(glyph_of(letters), {letters, std::nullopt, std::nullopt});
    };
    // Numbers are written with one decimal, so the radius 1.875 appears as 1.9 and the stroke
    // 1.125 as 1.1. The path of AO starts at the circle's lower edge, 70 + 1.875, written 71.9.
    // The parts are matched as text, so the order of a bar's ends counts: right to left for A,
    // left to right for AO.
    const struct {
        std::string_view letters;
        std::vector<std::string_view> parts;
    } cases[] = {
        {"", {"viewBox=\"0.0 0.0 200.0 200.0\""}},
        {"A",
         {"viewBox=\"80.0 50.0 40.0 40.0\"", "stroke-width=\"0.6\"", "r=\"5.0\"",
          "<path d=\"M108.0 70.0 L92.0 70.0\"/>"}},
        {"AO",
         {"viewBox=\"62.5 62.5 75.0 75.0\"", "stroke-width=\"1.1\"", "r=\"1.9\"",
          "<path d=\"M100.0 71.9 L100.0 130.0\"/>", "<path d=\"M97.0 130.0 L103.0 130.0\"/>"}},
    };
    for (const auto& c : cases) {
        const std::string text = svg(c.letters);
        for (const std::string_view part : c.parts) {
            EXPECT_NE(text.find(part), std::string::npos) << c.letters << ": " << part << "\n"
                                                          << text;
        }
    }
}

// The comparison is byte for byte, so a change in rounding or spacing fails as surely as a change
// in the drawing.
TEST(GoldenFiles, AreAsTheProgramMakesThem) {
    for (const auto& file : testing::golden_files()) {
        EXPECT_EQ(file.bytes, testing::source_file("tests/golden/" + file.name))
            << file.name << " differs: remake the golden files with the target golden, and look";
    }
}

// Each line of a picture: how many cells it takes.
std::vector<std::ptrdiff_t> cells_by_row(const std::string& picture, int cell_bytes) {
    std::vector<std::ptrdiff_t> rows;
    std::istringstream lines(picture);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_FALSE(line.ends_with(' '));
        const auto blanks = std::count(line.begin(), line.end(), ' ');
        // A blank is one byte and any other cell takes cell_bytes. A braille line with 2 blanks
        // and 3 characters has 11 bytes: 2 + 9 / 3 = 5 cells.
        rows.push_back(blanks + (std::ssize(line) - blanks) / cell_bytes);
    }
    return rows;
}

TEST(Picture, TakesItsRowsAndTwiceAsManyColumnsAtEverySize) {
    for (const std::string_view letters : std::array{std::string_view("A"), std::string_view("AO"),
                                                     std::string_view("AIDOMNC"), all_36}) {
        const Glyph glyph = glyph_of(letters);
        for (const int rows : {1, 2, 3, 4, 7, 17, 19, 20, 21, 33, 64}) {
            for (const auto& [picture, cell_bytes] : {std::pair{braille_of(glyph, rows), 3},
                                                      std::pair{half_blocks_of(glyph, rows), 1}}) {
                const std::vector<std::ptrdiff_t> cells = cells_by_row(picture, cell_bytes);
                EXPECT_EQ(cells.size(), static_cast<std::size_t>(rows)) << letters << rows;
                // Trailing blanks are not written, so a row may be shorter than twice the number
                // of rows, but never longer.
                for (const std::ptrdiff_t n : cells) EXPECT_LE(n, 2 * rows) << letters << rows;
                EXPECT_GT(*std::max_element(cells.begin(), cells.end()), 0) << letters << rows;
            }
        }
    }
}

// The braille dots of a picture, as rows of 0 and 1.
std::vector<std::string> dots_of(const std::string& picture, int rows) {
    // A braille cell is 2 dots wide and 4 high, so a picture of 2 * rows columns has 4 * rows dots
    // each way. All dots start as 0, and blanks leave them so.
    std::vector<std::string> dots(static_cast<std::size_t>(4 * rows),
                                  std::string(static_cast<std::size_t>(4 * rows), '0'));
    std::istringstream lines(picture);
    int row = 0;
    for (std::string line; std::getline(lines, line); ++row) {
        int column = 0;
        for (std::size_t i = 0; i < line.size(); ++column) {
            if (line[i] == ' ') {
                ++i;
                continue;
            }
            // The braille patterns run from U+2800 to U+28FF, and the lowest 8 bits say which dots
            // are set. UTF-8 puts the upper two of these at the end of the second byte and the
            // other six in the third: E2 A3 BF gives 3 << 6 | 0x3F = 0xFF, all eight dots.
            const unsigned cell = (static_cast<unsigned char>(line[i + 1]) & 0x03u) << 6 |
                                  (static_cast<unsigned char>(line[i + 2]) & 0x3Fu);
            // Indexed by column, then by row. The bottom row has the two highest bits, out of
            // sequence with the three rows above it.
            const unsigned bits[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
            for (int dx = 0; dx < 2; ++dx) {
                for (int dy = 0; dy < 4; ++dy) {
                    if (cell & bits[dx][dy]) {
                        dots[static_cast<std::size_t>(4 * row + dy)]
                            [static_cast<std::size_t>(2 * column + dx)] = '1';
                    }
                }
            }
            i += 3;
        }
    }
    return dots;
}

// The picture shows the frame: the glyph is centred in it and fills it to its margin, whatever
// part of the wheel its letters take, and nothing reaches the picture's edge.
TEST(Picture, TheGlyphFillsItsFrame) {
    const struct {
        std::string_view letters;
        double fill;  // how much of the side the larger extent of the ink takes
    } cases[] = {
        {"AIDOMNC", 0.8}, {"AO", 0.8}, {"DF", 0.45}, {"A", 0.4}, {all_36, 0.8},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> dots =
            dots_of(braille_of(glyph_of(c.letters), picture_rows), picture_rows);
        // The lows start above and the highs below any dot's index, so the first dot found sets
        // all four.
        int low_x = 80, high_x = -1, low_y = 80, high_y = -1;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 80; ++x) {
                if (dots[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '0') continue;
                low_x = std::min(low_x, x), high_x = std::max(high_x, x);
                low_y = std::min(low_y, y), high_y = std::max(high_y, y);
            }
        }
        EXPECT_GT(low_x, 0) << c.letters;
        EXPECT_GT(low_y, 0) << c.letters;
        EXPECT_LT(high_x, 79) << c.letters;
        EXPECT_LT(high_y, 79) << c.letters;
        // Dots 0 and 79 mirror each other, so the first and last inked dot of a centred glyph add
        // up to 79, as 24 and 55 do. The tolerance allows for marks that reach further on one side
        // than on the other.
        EXPECT_NEAR(low_x + high_x, 79, 3) << c.letters;
        EXPECT_NEAR(low_y + high_y, 79, 3) << c.letters;
        // Both end dots count, hence the 1. The bar of A is 16 long in a frame of 40, which is 0.4
        // of 80, or 32 dots: from 24 to 55.
        const int extent = std::max(high_x - low_x, high_y - low_y) + 1;
        EXPECT_NEAR(extent, c.fill * 80, 5) << c.letters;
    }
}

TEST(Glyph, EachOrderOfSixLettersIsItsOwnGlyph) {
    std::string letters = "0ABEIZ";  // on all three rings
    // Equal drawings would fall together in a set, so 720 members, which is 6!, mean that no two
    // orders look alike.
    std::set<std::string> svgs, pictures, half_blocks;
    do {
        const Glyph glyph = glyph_of(letters);
        // The letters are not passed on to the SVG, as they could make two texts differ where the
        // drawings are the same.
        svgs.insert(svg_of(glyph, {"", std::nullopt, std::nullopt}));
        pictures.insert(braille_of(glyph, picture_rows));
        half_blocks.insert(half_blocks_of(glyph, picture_rows));
    } while (std::next_permutation(letters.begin(), letters.end()));
    EXPECT_EQ(svgs.size(), 720u);
    EXPECT_EQ(pictures.size(), 720u);
    EXPECT_EQ(half_blocks.size(), 720u);
}

}  // namespace
}  // namespace sigillo::sigil
