// draw_ellipse: exact rings, extents, clipping, and the guards that keep the
// arithmetic sound on flat, tiny and out-of-range ellipses.
#include <gtest/gtest.h>

#include "graphics/draw/drawing_fixture.h"
#include "graphics/draw/ellipse.h"

namespace {

struct Shape {
    int row, column, radius, a, b;
    int top, left;
    std::vector<std::string> picture;
};

class Ellipses : public DrawingTest {
protected:
    // Each ellipse, drawn alone in colour 3, writes exactly its picture.
    template <std::size_t N>
    void expect_pictures(const Shape (&shapes)[N]) {
        for (const Shape& s : shapes) {
            clear_screen();
            draw_ellipse(static_cast<std::int16_t>(s.row), static_cast<std::int16_t>(s.column),
                         static_cast<std::int16_t>(s.radius), static_cast<std::int16_t>(s.a),
                         static_cast<std::int16_t>(s.b), 3);
            EXPECT_EQ(pixels_of(3), marked(s.top, s.left, s.picture))
                << "radius " << s.radius << " " << s.a << ":" << s.b;
        }
    }
    // The pixels a picture marks with '#', its first row and column at (top, left).
    static std::set<Pixel> marked(int top, int left, const std::vector<std::string>& rows) {
        std::set<Pixel> pixels;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                if (rows[r][c] == '#') pixels.insert({top + static_cast<int>(r), left + static_cast<int>(c)});
            }
        }
        return pixels;
    }
    struct Bounds {
        int top = 999, bottom = -1, left = 999, right = -1;
        bool operator==(const Bounds&) const = default;
    };
    static Bounds bounds_of(const std::set<Pixel>& pixels) {
        Bounds b;
        for (const Pixel& p : pixels) {
            b.top = std::min(b.top, p.first);
            b.bottom = std::max(b.bottom, p.first);
            b.left = std::min(b.left, p.second);
            b.right = std::max(b.right, p.second);
        }
        return b;
    }
};

// Exact pictures, each the complete set of pixels written. The tall 3:1
// ellipse's row-17 and row-23 pixels at columns 19 and 21 come from the last
// group, written with column offset -1; so do the radius-6 circle's pixels
// beside the top and bottom points.
TEST_F(Ellipses, ExactPictures) {
    const Shape shapes[] = {
        {10, 10, 2, 1, 1, 8, 8, {".###.", "#...#", "#...#", "#...#", ".###."}},
        {10, 10, 3, 1, 1, 7, 7, {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}},
        {20, 20, 3, 3, 1, 16, 17,
         {"..###..", ".##.##.", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", ".##.##.", "..###.."}},
        {20, 20, 3, 1, 3, 18, 17, {"..###..", ".#...#.", "#.....#", ".#...#.", "..###.."}},
        {100, 160, 6, 1, 1, 94, 154,
         {".....###.....", "...###.###...", "..#.......#..", ".#.........#.", "#...........#", "#...........#",
          "#...........#", "#...........#", "#...........#", ".#.........#.", "..#.......#..", "...###.###...",
          ".....###....."}},
    };
    expect_pictures(shapes);
}

TEST_F(Ellipses, Extents) {
    struct Case {
        int row, column, radius, a, b;
        Bounds bounds;
        std::size_t pixels;  // 0: not checked
    };
    const Case cases[] = {
        {100, 160, 30, 3, 5, {77, 123, 130, 190}, 0},
        {100, 160, 70, 1, 1, {30, 170, 90, 230}, 0},
        {65, 240, 50, 1, 1, {16, 114, 190, 290}, 0},  // the primitives page's disc
        // Tall: the first phase's slope term is 0 for a while and V falls smoothly.
        {100, 160, 150, 10, 1, {0, 199, 10, 310}, 400},
    };
    for (const Case& c : cases) {
        clear_screen();
        draw_ellipse(static_cast<std::int16_t>(c.row), static_cast<std::int16_t>(c.column),
                     static_cast<std::int16_t>(c.radius), static_cast<std::int16_t>(c.a),
                     static_cast<std::int16_t>(c.b), 1);
        const std::set<Pixel> drawn = lit_pixels();
        EXPECT_EQ(bounds_of(drawn), c.bounds) << "radius " << c.radius << " " << c.a << ":" << c.b;
        if (c.pixels) {
            EXPECT_EQ(drawn.size(), c.pixels);
        }
    }
}

TEST_F(Ellipses, LeavesItsWorkingValuesInDrawState) {
    draw_ellipse(100, 160, 30, 3, 5, 2);
    EXPECT_EQ(DrawState.current_colour, 2);
    EXPECT_EQ(DrawState.centre_row, 100);
    EXPECT_EQ(DrawState.centre_col, 160);
    EXPECT_EQ(DrawState.radius, 30);
    EXPECT_EQ(DrawState.aspect_a, 600);   // 3 x 1000 / 5
    EXPECT_EQ(DrawState.aspect_b, 1666);  // 5 x 1000 / 3, truncated
}

// Points off the screen are dropped one by one: the circle at the left edge
// is exactly the right half of the same circle drawn in the middle.
TEST_F(Ellipses, ClipsPointByPoint) {
    draw_ellipse(100, 160, 70, 1, 1, 3);
    std::set<Pixel> right_half;
    for (const Pixel& p : lit_pixels()) {
        if (p.second >= 160) right_half.insert({p.first, p.second - 160});
    }
    clear_screen();
    draw_ellipse(100, 0, 70, 1, 1, 3);
    EXPECT_EQ(lit_pixels(), right_half);

    clear_screen();
    draw_ellipse(190, 300, 40, 1, 1, 3);  // mostly off the bottom right corner
    for (const Pixel& p : lit_pixels()) EXPECT_TRUE(p.first >= 150 && p.second >= 260) << p.first << "," << p.second;
}

// Flat ellipses whose column offset reaches 0 in the first phase, where the
// slope term would divide by 0 (or by -1, overflowing): the quarter ends on
// the vertical axis and the outline is closed.
TEST_F(Ellipses, FlatEllipsesEndOnTheVerticalAxis) {
    const Shape shapes[] = {
        {100, 160, 2, 1, 4, 99, 158, {".###.", "#...#", ".###."}},
        {100, 160, 2, 1, 7, 99, 158, {".###.", "#...#", ".###."}},
        {100, 160, 4, 1, 4, 98, 156, {"..#####..", ".#.....#.", "#.......#", ".#.....#.", "..#####.."}},
        {100, 160, 8, 1, 9, 97, 152,
         {".....#######.....", "..###.......###..", ".#.............#.", "#...............#",
          ".#.............#.", "..###.......###..", ".....#######....."}},
        {100, 160, 0, 1, 1, 100, 160, {"#"}},  // radius 0: the centre point
    };
    expect_pictures(shapes);
}

// The second phase's gap filling stops at row offset 0; counted down as an
// unsigned number it would paint the whole of columns 159 and 161.
TEST_F(Ellipses, GapFillingStopsAtOffsetZero) {
    const Shape shapes[] = {
        {100, 160, 1, 1, 1, 99, 159, {".#.", "#.#", ".#."}},
        {100, 160, 1, 4, 1, 98, 159, {"#.#", ".#.", "#.#", ".#.", "#.#"}},
    };
    expect_pictures(shapes);
}

// Aspects outside the limits would divide by zero or give ratios beyond 16
// bits: nothing is drawn. A slope term beyond 16 bits (radius 5, 1:20) just
// ends the first phase.
TEST_F(Ellipses, ArgumentsOutsideTheLimitsDrawNothing) {
    const int cases[][3] = {{10, 0, 1}, {10, 1, 0}, {10, 0, 0}, {10, -2, 3}, {-5, 1, 1}, {10, 40, 1}, {10, 1, 33}};
    for (const auto& c : cases) {
        clear_screen();
        draw_ellipse(100, 160, static_cast<std::int16_t>(c[0]), static_cast<std::int16_t>(c[1]),
                     static_cast<std::int16_t>(c[2]), 3);
        EXPECT_TRUE(lit_pixels().empty()) << "radius " << c[0] << " " << c[1] << ":" << c[2];
        EXPECT_EQ(DrawState.current_colour, 3);
    }
    clear_screen();
    draw_ellipse(100, 160, 5, 1, 20, 3);
    EXPECT_EQ(bounds_of(lit_pixels()), (Bounds{98, 102, 155, 165}));
}

}  // namespace
