// draw_rotated_ellipse: the points of the unrotated and the 48-degree
// ellipse, the quantised angle, the reduction of angles outside 0-95.
#include <gtest/gtest.h>

#include "graphics/draw/drawing_fixture.h"
#include "graphics/draw/rotated_ellipse.h"

namespace {

class RotatedEllipse : public DrawingTest {
protected:
    std::set<Pixel> drawn(int angle, int a, int b) {
        clear_screen();
        draw_rotated_ellipse(100, 160, static_cast<std::int16_t>(angle), static_cast<std::int16_t>(a),
                             static_cast<std::int16_t>(b), 3);
        return lit_pixels();
    }
};

// At angle 0 the ends are the centre plus offsets rounded to the nearest
// pixel, so the four quarters mirror each other exactly.
TEST_F(RotatedEllipse, UnrotatedPassesThroughItsRoundedPoints) {
    const std::set<Pixel> pixels = drawn(0, 50, 25);
    const Pixel lower_right[] = {{125, 160}, {125, 165}, {124, 170}, {124, 175}, {123, 180}, {122, 185},
                                 {120, 189}, {119, 193}, {117, 197}, {115, 200}, {113, 203}, {110, 206},
                                 {108, 208}, {105, 209}, {103, 210}, {100, 210}};
    for (const Pixel& p : lower_right) {
        const int mirror_row = 200 - p.first, mirror_col = 320 - p.second;
        EXPECT_TRUE(pixels.count(p)) << p.first << "," << p.second;
        EXPECT_TRUE(pixels.count({mirror_row, p.second})) << mirror_row << "," << p.second;
        EXPECT_TRUE(pixels.count({p.first, mirror_col})) << p.first << "," << mirror_col;
        EXPECT_TRUE(pixels.count({mirror_row, mirror_col})) << mirror_row << "," << mirror_col;
    }
    for (const Pixel& p : pixels) {
        EXPECT_TRUE(p.first >= 75 && p.first <= 125 && p.second >= 110 && p.second <= 210);
    }
}

// Turned by 48 degrees the quarters are no longer exact mirror images: the
// (A, B) quarter starts at (116, 179), the (-A, B) quarter one pixel away.
TEST_F(RotatedEllipse, TurnedBy48Degrees) {
    const std::set<Pixel> pixels = drawn(48, 50, 25);
    for (const Pixel& p : {Pixel{116, 179}, Pixel{63, 194}, Pixel{83, 142}, Pixel{63, 193}, Pixel{117, 178}}) {
        EXPECT_TRUE(pixels.count(p)) << p.first << "," << p.second;
    }
    // Counter-clockwise: the long axis runs up to the right, so the topmost
    // pixels lie right of the centre and the bottom ones left of it.
    int top = 200, bottom = 0;
    for (const Pixel& p : pixels) {
        top = std::min(top, p.first);
        bottom = std::max(bottom, p.first);
    }
    EXPECT_EQ(top, 59);
    EXPECT_EQ(bottom, 141);
    for (const Pixel& p : pixels) {
        if (p.first == top) {
            EXPECT_GT(p.second, 170);
        }
        if (p.first == bottom) {
            EXPECT_LT(p.second, 150);
        }
    }
}

TEST_F(RotatedEllipse, AnglesRoundDownToMultiplesOfSix) {
    const std::set<Pixel> at_0 = drawn(0, 50, 25);
    const std::set<Pixel> at_48 = drawn(48, 50, 25);
    EXPECT_NE(at_0, at_48);
    for (int angle = 1; angle <= 5; ++angle) EXPECT_EQ(drawn(angle, 50, 25), at_0) << angle;
    for (int angle = 49; angle <= 53; ++angle) EXPECT_EQ(drawn(angle, 50, 25), at_48) << angle;
    EXPECT_EQ(drawn(90, 25, 50), drawn(95, 25, 50));
}

// Outside 0-95 the angle is reduced first: modulo 180, and a turn by 90 + t
// is the turn by t with the half-axes exchanged.
TEST_F(RotatedEllipse, AnglesOutsideTheTableAreReduced) {
    const std::set<Pixel> at_48 = drawn(48, 50, 25);
    EXPECT_EQ(drawn(228, 50, 25), at_48);
    EXPECT_EQ(drawn(-132, 50, 25), at_48);
    EXPECT_EQ(drawn(138, 25, 50), at_48);
    EXPECT_EQ(drawn(96, 25, 50), drawn(6, 50, 25));
    for (const int angle : {32767, -32768, 179, 180, -1}) {
        for (const Pixel& p : drawn(angle, 40, 20)) {
            EXPECT_TRUE(std::abs(p.first - 100) <= 41 && std::abs(p.second - 160) <= 41) << angle;
        }
    }
}

TEST_F(RotatedEllipse, DegenerateAndRepeated) {
    EXPECT_EQ(drawn(30, 0, 0), (std::set<Pixel>{{100, 160}}));

    drawn(48, 25, 50);
    const auto once = screen_pixels();
    draw_rotated_ellipse(100, 160, 48, 25, 50, 3);
    EXPECT_EQ(screen_pixels(), once);
}

}  // namespace
