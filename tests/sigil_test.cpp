// The drawing of a glyph: the wheel against its check values, the glyph's geometry, and golden
// SVG files and pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "sigil/glyph.h"
#include "sigil/picture.h"
#include "sigil/svg.h"

namespace sigillo::sigil {
namespace {

constexpr std::string_view symbols = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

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
    for (const char other : {'a', ' ', '-', '\0', '\xe8'}) EXPECT_FALSE(position(other)) << other;
}

TEST(Wheel, NoTwoSymbolsShareAnAngleAndTheNearestAre25Point4Apart) {
    std::set<long> angles;
    double nearest = 1000;
    for (const char a : symbols) {
        const Point p = *position(a);
        angles.insert(std::lround(std::atan2(p.x - 100, 100 - p.y) * 1800 / std::acos(-1.0)));
        for (const char b : symbols) {
            if (a != b) nearest = std::min(nearest, distance(p, *position(b)));
        }
    }
    EXPECT_EQ(angles.size(), symbols.size());
    EXPECT_NEAR(nearest, 25.4, 0.05);
    EXPECT_NEAR(distance(*position('U'), *position('6')), 25.4, 0.05);
}

TEST(Glyph, Geometry) {
    const Glyph empty = glyph_of("");
    EXPECT_EQ(empty.letters, 0u);

    // One letter: the circle, and a bar across the line from the wheel's centre.
    const Glyph one = glyph_of("A");
    EXPECT_EQ(one.path_size, 0u);
    EXPECT_NEAR(distance(one.bar.from, one.bar.to), 16, 1e-9);
    EXPECT_NEAR(one.bar.from.y, 70, 1e-9);
    EXPECT_NEAR(one.bar.to.y, 70, 1e-9);
    EXPECT_NEAR((one.bar.from.x + one.bar.to.x) / 2, 100, 1e-9);

    const Glyph three = glyph_of("AOB");
    const Point a = *position('A'), o = *position('O'), b = *position('B');
    EXPECT_NEAR(three.start.x, a.x, 1e-9);
    ASSERT_EQ(three.path_size, 3u);
    // The path leaves from the circle's edge, toward the second point.
    EXPECT_NEAR(distance(three.path[0], a), 5, 1e-9);
    EXPECT_NEAR(distance(three.path[0], o), distance(a, o) - 5, 1e-9);
    EXPECT_NEAR(distance(three.path[2], b), 0, 1e-9);
    // The bar is centred on the last point, across the last segment.
    const Point mid = {(three.bar.from.x + three.bar.to.x) / 2,
                       (three.bar.from.y + three.bar.to.y) / 2};
    EXPECT_NEAR(distance(mid, b), 0, 1e-9);
    EXPECT_NEAR(distance(three.bar.from, three.bar.to), 16, 1e-9);
    const double dot = (three.bar.to.x - three.bar.from.x) * (b.x - o.x) +
                       (three.bar.to.y - three.bar.from.y) * (b.y - o.y);
    EXPECT_NEAR(dot, 0, 1e-9);
}

std::string golden(const std::string& name) {
    std::ifstream in(std::string(SIGILLO_GOLDEN) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Glyph, GoldenFiles) {
    const struct {
        const char* name;
        std::string_view letters;
        std::optional<std::int64_t> number;
        std::optional<std::int16_t> seed;
    } cases[] = {
        {"empty-form", "", {}, {}},
        {"one-letter", "A", 1, -5},
        {"ciao-mondo-form", "DNMOAIC", {}, {}},
        {"ciao-mondo-1", "AIDOMNC", 1, 1},
        {"all-36", "ZYXWVUTSRQPONMLKJIHGFEDCBA9876543210", 7, 22221},
    };
    for (const auto& c : cases) {
        const Glyph glyph = glyph_of(c.letters);
        const std::string name = c.name;
        EXPECT_EQ(svg_of(glyph, {c.letters, c.number, c.seed}), golden(name + ".svg")) << name;
        EXPECT_EQ(braille_of(glyph), golden(name + ".braille")) << name;
    }
    EXPECT_EQ(half_blocks_of(glyph_of("AIDOMNC")), golden("ciao-mondo-1.halfblocks"));
}

TEST(Glyph, PicturesStayWithin40By20Cells) {
    for (const std::string_view letters :
         {"A", "AIDOMNC", "ZYXWVUTSRQPONMLKJIHGFEDCBA9876543210"}) {
        const Glyph glyph = glyph_of(letters);
        for (const auto& [picture, cell_bytes] :
             {std::pair{braille_of(glyph), 3}, std::pair{half_blocks_of(glyph), 1}}) {
            std::istringstream lines(picture);
            int rows = 0;
            for (std::string line; std::getline(lines, line); ++rows) {
                const auto blanks = std::count(line.begin(), line.end(), ' ');
                const auto cells = blanks + (static_cast<long>(line.size()) - blanks) / cell_bytes;
                EXPECT_LE(cells, picture_columns) << letters;
                EXPECT_FALSE(line.ends_with(' ')) << letters;
            }
            EXPECT_EQ(rows, picture_rows) << letters;
        }
    }
}

TEST(Glyph, EachOrderOfSixLettersIsItsOwnGlyph) {
    std::string letters = "0ABEIZ";  // on all three rings
    std::set<std::string> svgs, pictures, half_blocks;
    do {
        const Glyph glyph = glyph_of(letters);
        svgs.insert(svg_of(glyph, {"", std::nullopt, std::nullopt}));
        pictures.insert(braille_of(glyph));
        half_blocks.insert(half_blocks_of(glyph));
    } while (std::next_permutation(letters.begin(), letters.end()));
    EXPECT_EQ(svgs.size(), 720u);
    EXPECT_EQ(pictures.size(), 720u);
    EXPECT_EQ(half_blocks.size(), 720u);
}

}  // namespace
}  // namespace sigillo::sigil
