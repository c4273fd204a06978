// The night picture in sixteen colours on a black page: stars, the house,
// the tree, the cloud and the moon. plot combines by exclusive-or in this
// build, so the trunk's knots and the moon's craters show other colours
// than the ones plotted (8 on the brown trunk gives 14, 8 on the light grey
// moon gives 15, 15 there gives 8).
#include "graphics/display/pixels.h"
#include "graphics/draw/ellipse.h"
#include "graphics/draw/flood_fill.h"
#include "graphics/draw/lines.h"
#include "graphics/sound/tones.h"
#include "programs/common/random.h"
#include "programs/tandemo/tandemo.h"

namespace {

struct Line {
    std::int16_t row1, col1, row2, col2;
};
struct Point {
    std::int16_t row, column, colour;
};
struct Ellipse {
    std::int16_t row, column, radius, aspect_a, aspect_b;
};

void draw_lines(const Line* lines, int count, std::int16_t colour) {
    for (int i = 0; i < count; ++i) draw_line(lines[i].row1, lines[i].col1, lines[i].row2, lines[i].col2, colour);
}

void plot_points(const Point* points, int count) {
    for (int i = 0; i < count; ++i) plot(points[i].row, points[i].column, points[i].colour);
}

// Each ellipse of a list outlined and filled solid in one colour.
void solid_ellipses(const Ellipse* ellipses, int count, std::int16_t colour) {
    for (int i = 0; i < count; ++i) {
        draw_ellipse(ellipses[i].row, ellipses[i].column, ellipses[i].radius, ellipses[i].aspect_a,
                     ellipses[i].aspect_b, colour);
        flood_fill(ellipses[i].row, ellipses[i].column, colour, colour);
    }
}

constexpr Line house_outline[] = {
    {150, 50, 120, 110}, {120, 110, 152, 160}, {140, 70, 180, 70},   {140, 140, 180, 140}, {180, 70, 180, 140},
    {160, 80, 180, 80},  {160, 95, 180, 95},   {160, 80, 160, 95},   {150, 110, 170, 110}, {150, 120, 170, 120},
    {150, 130, 170, 130}, {150, 110, 150, 130}, {160, 110, 160, 130}, {170, 110, 170, 130},
};

constexpr Line siding[] = {
    {130, 100, 130, 120}, {161, 75, 161, 79}, {155, 86, 155, 97},   {165, 100, 165, 107},
    {161, 72, 161, 78},   {142, 70, 142, 93}, {147, 100, 147, 116},
};

constexpr Line chimney[] = {
    {114, 124, 128, 124}, {114, 136, 136, 136}, {114, 124, 114, 136}, {128, 124, 136, 136},
};

constexpr Line bricks[] = {
    {116, 125, 116, 135}, {118, 125, 118, 135}, {120, 125, 120, 135}, {122, 125, 122, 135},
    {124, 125, 124, 135}, {126, 125, 126, 135}, {128, 125, 128, 135}, {130, 128, 130, 135},
    {132, 132, 132, 135}, {134, 134, 134, 135}, {116, 130, 118, 130}, {118, 133, 120, 133},
    {118, 127, 120, 127}, {120, 130, 122, 130}, {122, 127, 124, 127}, {122, 133, 124, 133},
    {124, 130, 126, 130}, {126, 127, 128, 127}, {126, 133, 128, 133}, {128, 130, 130, 130},
    {130, 133, 132, 133}, {132, 130, 134, 130},
};

constexpr Line roots[] = {
    {168, 190, 172, 188}, {172, 188, 180, 177}, {168, 210, 172, 212}, {172, 212, 180, 223}, {180, 177, 180, 223},
};

constexpr Line root_shadows[] = {
    {174, 190, 178, 183}, {172, 212, 178, 213}, {174, 198, 178, 190}, {176, 203, 178, 207},
};

constexpr Point knots[] = {{168, 205, 8}, {171, 203, 8}, {168, 193, 8}, {172, 195, 8}};

constexpr Ellipse crown[] = {
    {135, 216, 10, 1, 2}, {105, 180, 9, 1, 1}, {128, 180, 9, 1, 3},
    {125, 228, 5, 1, 2},  {104, 200, 10, 1, 3},
};

constexpr Line branches[] = {{110, 190, 117, 200}, {120, 180, 128, 197}};

constexpr Ellipse cloud[] = {
    {74, 100, 10, 1, 1}, {62, 130, 12, 1, 2}, {72, 70, 9, 1, 2},   {32, 58, 8, 1, 2},  {20, 68, 22, 1, 2},
    {35, 130, 12, 1, 2}, {21, 95, 10, 1, 2},  {33, 125, 7, 1, 2},  {50, 100, 41, 3, 7},
};

constexpr Line bark[] = {
    {150, 194, 167, 194}, {142, 197, 153, 197}, {165, 195, 174, 195}, {147, 200, 153, 200},
    {150, 205, 164, 205}, {153, 201, 164, 201}, {163, 202, 172, 202},
};

constexpr Point craters[] = {
    {52, 273, 8},  {43, 260, 8},  {52, 262, 8},  {53, 262, 8},  {52, 261, 8},  {53, 273, 8},  {40, 270, 8},
    {60, 268, 8},  {45, 281, 8},  {45, 282, 8},  {44, 281, 8},  {44, 272, 15}, {43, 272, 15}, {43, 271, 15},
    {47, 265, 15}, {46, 265, 15}, {46, 264, 15}, {53, 272, 15}, {54, 276, 15},
};

template <typename T, std::size_t N>
constexpr int count_of(const T (&)[N]) {
    return static_cast<int>(N);
}

}  // namespace

void colour_set_page() {
    fresh_page(0);

    // Stars: colour from the first value, column from the second, row from the third.
    for (int i = 0; i < 151; ++i) {
        const std::int16_t a = random_number();
        const std::int16_t b = random_number();
        const std::int16_t c = random_number();
        plot(static_cast<std::int16_t>(c / 165), static_cast<std::int16_t>(b / 103), static_cast<std::int16_t>(a / 2048));
    }

    // Ground.
    draw_line(180, 0, 180, 319, 1);
    flood_fill(183, 10, 2, 1);

    // House, window panes and wall, siding.
    draw_lines(house_outline, count_of(house_outline), 1);
    flood_fill(155, 115, 14, 1);
    flood_fill(155, 125, 14, 1);
    flood_fill(165, 115, 14, 1);
    flood_fill(165, 125, 14, 1);
    flood_fill(130, 110, 3, 1);
    draw_lines(siding, count_of(siding), 11);

    // Door and its knob: the knob's fill starts on the brown door, which is open.
    flood_fill(170, 90, 6, 1);
    draw_ellipse(170, 90, 2, 1, 1, 8);
    flood_fill(170, 90, 8, 8);

    // Chimney and bricks.
    draw_lines(chimney, count_of(chimney), 4);
    flood_fill(120, 130, 4, 4);
    draw_lines(bricks, count_of(bricks), 8);

    // Tree trunk and roots.
    draw_filled_box(140, 190, 180, 210, 6);
    draw_lines(roots, count_of(roots), 6);
    flood_fill(178, 185, 6, 6);
    flood_fill(178, 215, 6, 6);
    draw_lines(root_shadows, count_of(root_shadows), 8);

    // Trunk details: two knot holes and four knots.
    draw_ellipse(150, 190, 3, 3, 1, 6);
    flood_fill(150, 189, 6, 6);
    draw_ellipse(160, 210, 3, 1, 3, 6);
    flood_fill(160, 211, 6, 6);
    plot_points(knots, count_of(knots));

    // Tree crown; the last and largest ellipse is filled from a row above its centre.
    solid_ellipses(crown, count_of(crown), 2);
    draw_ellipse(117, 200, 30, 3, 5, 2);
    flood_fill(116, 200, 2, 2);
    draw_lines(branches, count_of(branches), 10);

    // Cloud, bark, moon and craters.
    solid_ellipses(cloud, count_of(cloud), 8);
    draw_lines(bark, count_of(bark), 8);
    draw_ellipse(50, 270, 15, 1, 1, 7);
    flood_fill(50, 270, 7, 7);
    plot_points(craters, count_of(craters));

    delay(2000);
}
