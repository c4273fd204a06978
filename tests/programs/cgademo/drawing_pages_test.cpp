// The demonstration's picture pages, drawn on a fresh machine and read back
// pixel by pixel: what each page must show, the night sky's stars from the
// pseudo-random sequence, and the title emblem staying inside its region.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "graphics/display/draw_state.h"
#include "graphics/display/pixels.h"
#include "graphics/display/video_services.h"
#include "graphics/turtle/turtle.h"
#include "palette.h"
#include "programs/cgademo/cgademo.h"
#include "support/fresh_machine.h"

namespace {

using Pixel = std::pair<int, int>;

std::uint16_t pixel(int row, int column) {
    return read_pixel(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column));
}

class DrawingPages : public FreshMachine {
protected:
    void SetUp() override {
        DrawState = {};
        TurtleState = {};
    }
    struct Expect {
        int row, column;
        std::uint16_t colour;
    };
    // The sequence's fresh page: mode 4 and a background colour.
    static void fresh_page(std::int16_t background) {
        set_video_mode(4);
        set_background(background);
    }
    static void expect_pixels(const std::vector<Expect>& expected) {
        for (const Expect& e : expected) EXPECT_EQ(pixel(e.row, e.column), e.colour) << e.row << "," << e.column;
    }
};

TEST_F(DrawingPages, Primitives) {
    fresh_page(1);
    primitives_page();
    expect_pixels({
        {20, 10, 0}, {20, 12, 1}, {20, 14, 2}, {20, 16, 3}, {20, 18, 0}, {20, 48, 3}, {20, 50, 0},  // the dots
        {50, 20, 1}, {80, 50, 1}, {52, 22, 0}, {54, 24, 2}, {76, 46, 2},                           // rectangle and box
        {50, 80, 2}, {51, 81, 1}, {79, 109, 1},                                                    // bordered box
        {50, 140, 3}, {51, 141, 3}, {52, 142, 1}, {78, 168, 1},                                    // double box
        {16, 240, 3}, {15, 240, 0}, {114, 240, 3}, {115, 240, 0}, {65, 240, 2}, {65, 190, 3},      // the disc
        {120, 20, 1}, {190, 300, 1}, {190, 20, 2}, {120, 300, 2}, {155, 20, 3}, {155, 300, 3},     // the lines
    });
}

TEST_F(DrawingPages, Ellipses) {
    fresh_page(9);
    ellipse_page();
    expect_pixels({
        {100, 160, 3}, {100, 163, 3}, {100, 165, 0},  // nucleus
        {100, 228, 2}, {100, 92, 2}, {32, 160, 2},    // the ring between the circles
        {100, 230, 1}, {100, 226, 1}, {100, 231, 0},  // the circles themselves
        {125, 160, 2}, {75, 160, 2}, {100, 210, 2},   // the unrotated orbits' ends
    });
}

// The hexagon ends up closed, so the last fill (colour 1) stays inside it and
// paints over the pentagon's colour-3 outline.
TEST_F(DrawingPages, Turtle) {
    set_palette(0, 5, 8);
    turtle_page();
    expect_pixels({
        {90, 160, 3}, {110, 160, 3},  // the two triangles
        {40, 160, 2},                 // the pentagon
        {182, 160, 1}, {100, 80, 1},  // inside the hexagon, around the pentagon
        {190, 160, 0}, {5, 5, 0}, {100, 20, 0}, {100, 300, 0},
    });
    // Colour 3 is left only in the triangles, rows 57-143 around the centre.
    for (int row = 0; row < 200; ++row) {
        for (int column = 0; column < 320; ++column) {
            if (pixel(row, column) != 3) continue;
            EXPECT_TRUE(row >= 57 && row <= 143 && column >= 130 && column <= 190) << row << "," << column;
        }
    }
    EXPECT_EQ(TurtleState.pen_colour, 0);
}

// Screens as they stood when each mode set was about to clear them.
class ScreensAtModeSets : public TestFrontend {
public:
    std::vector<std::vector<std::uint16_t>> screens;
    void before_mode_set(pc::Machine& machine) override {
        TestFrontend::before_mode_set(machine);
        std::vector<std::uint16_t> screen;
        for (int row = 0; row < 200; ++row) {
            for (int column = 0; column < 320; ++column) screen.push_back(pixel(row, column));
        }
        screens.push_back(std::move(screen));
    }
};

// The generator of the stars, from its start: state 1, each call
// state * 22695477 + 1, giving bits 16-30.
struct Stars {
    std::uint32_t state = 1;
    std::uint16_t next() {
        state = state * 22695477u + 1u;
        return static_cast<std::uint16_t>((state >> 16) & 0x7FFF);
    }
};

// The stars of one picture that land in a stretch of sky the scene leaves
// empty (rows 0-80, columns 165-250), with the colour the last one there gave.
std::vector<std::pair<Pixel, std::uint16_t>> stars_in_clear_sky(Stars& stars) {
    std::vector<std::pair<Pixel, std::uint16_t>> found;
    for (int i = 0; i < 121; ++i) {
        const std::uint16_t colour = stars.next() / 8192, column = stars.next() / 103, row = stars.next() / 165;
        if (row > 80 || column < 165 || column > 250) continue;
        std::erase_if(found, [&](const auto& star) { return star.first == Pixel{row, column}; });
        found.push_back({{row, column}, colour});
    }
    return found;
}

// Three pictures, each with the next 363 numbers of the one sequence, and
// nothing else in that stretch of sky.
TEST_F(DrawingPages, NightPicturesTakeTheirStarsFromOneSequence) {
    ScreensAtModeSets screens;
    machine.set_frontend(&screens);
    palette_page();
    // The screens cleared by the second, third and fourth mode sets held
    // pictures one and two and the third's empty screen; the last is on show.
    ASSERT_EQ(screens.screens.size(), 4u);
    std::vector<std::uint16_t> last;
    for (int row = 0; row < 200; ++row) {
        for (int column = 0; column < 320; ++column) last.push_back(pixel(row, column));
    }
    const std::vector<std::uint16_t>* pictures[3] = {&screens.screens[1], &screens.screens[2], &last};

    Stars stars;
    for (int picture = 0; picture < 3; ++picture) {
        const auto& screen = *pictures[picture];
        const auto at = [&](int row, int column) { return screen[static_cast<std::size_t>(row) * 320 + column]; };
        std::set<Pixel> lit;
        for (int row = 0; row <= 80; ++row) {
            for (int column = 165; column <= 250; ++column) {
                if (at(row, column) != 0) lit.insert({row, column});
            }
        }
        std::set<Pixel> expected;
        for (const auto& [where, colour] : stars_in_clear_sky(stars)) {
            EXPECT_EQ(at(where.first, where.second), colour) << "picture " << picture;
            if (colour != 0) expected.insert(where);
        }
        EXPECT_EQ(lit, expected) << "picture " << picture;
        EXPECT_FALSE(expected.empty());
        // And the scene: the moon, the ground, the house wall, the cloud.
        EXPECT_EQ(at(50, 270), 3);
        EXPECT_EQ(at(190, 10), 1);
        EXPECT_EQ(at(135, 110), 3);
        EXPECT_EQ(at(50, 100), 2);
        EXPECT_EQ(at(170, 90), 2);  // the door
    }
    EXPECT_EQ(machine.video.mode, 4);
    EXPECT_EQ(machine.video.colour_select, 0x00);  // colour set 0 on black
}

// The emblem keeps to rows 66-198 and columns 100-266, its fills leak
// nowhere and leave no background holes inside it, and it uses its colours.
TEST_F(DrawingPages, TitleEmblemStaysInItsRegion) {
    fresh_page(1);
    title_picture();
    int counts[4] = {};
    for (int row = 0; row < 200; ++row) {
        for (int column = 0; column < 320; ++column) {
            const std::uint16_t colour = pixel(row, column);
            const bool inside = row >= 66 && row <= 198 && column >= 100 && column <= 266;
            if (!inside) {
                ASSERT_EQ(colour, 0) << row << "," << column;
            }
            ++counts[colour];
        }
    }
    EXPECT_GT(counts[3], 5000);  // a solid figure
    EXPECT_GT(counts[2], 200);   // strokes and two filled leaves
    EXPECT_EQ(counts[1], 20);    // the eye: a radius-2 ring and its inside, less the glint

    // Every background pixel of the region is reachable from the region's edge.
    std::set<Pixel> reached;
    std::vector<Pixel> todo;
    for (int row = 65; row <= 199; ++row) {
        for (int column = 99; column <= 267; ++column) {
            const bool edge = row == 65 || row == 199 || column == 99 || column == 267;
            if (edge && pixel(row, column) == 0) {
                reached.insert({row, column});
                todo.push_back({row, column});
            }
        }
    }
    while (!todo.empty()) {
        const auto [row, column] = todo.back();
        todo.pop_back();
        for (const Pixel& next : {Pixel{row + 1, column}, Pixel{row - 1, column}, Pixel{row, column + 1},
                                  Pixel{row, column - 1}}) {
            if (next.first < 65 || next.first > 199 || next.second < 99 || next.second > 267) continue;
            if (pixel(next.first, next.second) != 0 || !reached.insert(next).second) continue;
            todo.push_back(next);
        }
    }
    EXPECT_EQ(reached.size(), static_cast<std::size_t>(counts[0] - (64000 - 135 * 169)));
}

}  // namespace
