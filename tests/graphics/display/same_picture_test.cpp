// One table of small scenes, drawn with colours 0-3 on a cleared screen, that
// both builds must draw pixel for pixel alike: everything above the pixel
// layer is the same code, and on a cleared screen the Tandy build's
// exclusive-or plot gives the plotted colour. Each scene is summed up by its
// count of pixels of each colour and a position-weighted checksum.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "graphics/draw/drawing_fixture.h"
#include "graphics/draw/ellipse.h"
#include "graphics/draw/flood_fill.h"
#include "graphics/draw/lines.h"
#include "graphics/draw/rotated_ellipse.h"
#include "graphics/text/large_fonts.h"
#include "graphics/text/scaled_chars.h"
#include "graphics/text/scaled_chars_internal.h"
#include "graphics/turtle/turtle.h"

namespace {

struct Signature {
    std::array<int, 4> counts;  // pixels of colours 0, 1, 2, 3
    std::uint32_t checksum;     // sum of colour x (320 x row + column + 1), mod 2^32

    bool operator==(const Signature&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Signature& s) {
    return out << "{{" << s.counts[0] << ", " << s.counts[1] << ", " << s.counts[2] << ", " << s.counts[3]
               << "}, 0x" << std::hex << s.checksum << std::dec << "u}";
}

struct Scene {
    const char* name;
    void (*draw)();
    Signature expected;
};

void lines_and_boxes() {
    draw_line(10, 10, 190, 300, 1);
    draw_line(190, 20, 15, 310, 2);
    draw_line(100, 0, 100, 319, 3);
    draw_rectangle(20, 40, 60, 90, 3);
    draw_filled_box(70, 200, 30, 150, 2);
}

void ellipses_and_fills() {
    draw_ellipse(100, 160, 60, 1, 1, 3);
    draw_ellipse(100, 160, 40, 3, 5, 1);
    flood_fill(100, 160, 2, 1);
    flood_fill(100, 110, 1, 3);
    draw_ellipse(20, 20, 30, 1, 2, 2);  // partly off the screen: clipped
}

void rotated_ellipses() {
    draw_rotated_ellipse(100, 160, 0, 50, 25, 1);
    draw_rotated_ellipse(100, 160, 48, 25, 50, 2);
    draw_rotated_ellipse(60, 80, 30, 40, 10, 3);
}

void outlined_boxes() {
    draw_bordered_box(50, 80, 80, 110, 2, 1);
    draw_double_box(50, 140, 80, 170, 3, 1);
}

void display_fonts() {
    draw_fancy_char('T', 10, 9, 3);
    draw_script_char('a', 10, 40, 2);
    draw_hollow_char('A', 10, 70, 1);
}

void scaled_characters() {
    draw_rom_char('P', 50, 79, 2, 2, 3);
    draw_scaled_char('X', 100, 60, 3, 3, 1, 0);
    draw_scaled_char('2', 100, 90, 2, 2, 2, 1);
    draw_stroke_glyph('A', 140, 200, 2, 2, 1, 2);
}

void turtle_square() {
    turtle_color(2);
    turtle_right(45);
    for (int i = 0; i < 4; ++i) {
        turtle_forward(60);
        turtle_right(90);
    }
    flood_fill(80, 180, 3, 2);
}

// The expected signatures were taken from the CGA build and hold for both.
const Scene scenes[] = {
    {"lines and boxes", lines_and_boxes, {{60833, 286, 2381, 500}, 0x7fab079u}},
    {"ellipses and fills", ellipses_and_fills, {{52595, 7184, 3885, 336}, 0x1e4f476au}},
    {"rotated ellipses", rotated_ellipses, {{63415, 219, 214, 152}, 0x1c42c09u}},
    {"outlined boxes", outlined_boxes, {{62078, 1570, 120, 232}, 0x320563cu}},
    {"display fonts", display_fonts, {{63765, 100, 33, 102}, 0x2e09bau}},
    {"scaled characters", scaled_characters, {{63252, 296, 344, 108}, 0x32383feu}},
    {"turtle square", turtle_square, {{60343, 0, 171, 3486}, 0x14932037u}},
};

class SamePicture : public DrawingTest {
protected:
    static Signature signature() {
        Signature s{};
        for (int row = 0; row < 200; ++row) {
            for (int column = 0; column < 320; ++column) {
                const std::uint16_t colour = pixel(row, column);
                if (colour > 3) {
                    ADD_FAILURE() << "colour " << colour << " at " << row << "," << column;
                    continue;
                }
                ++s.counts[colour];
                s.checksum += colour * static_cast<std::uint32_t>(320 * row + column + 1);
            }
        }
        return s;
    }
};

TEST_F(SamePicture, EverySceneDrawsAlikeInBothBuilds) {
    for (const Scene& scene : scenes) {
        SetUp();
        scene.draw();
        EXPECT_EQ(signature(), scene.expected) << scene.name;
    }
}

}  // namespace
