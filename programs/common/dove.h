// dove.h - the title emblem both demonstrations draw: a dove in flight
// carrying an olive twig, in the colours each program gives it.
//
//   draw_dove({3, 2, 1, 3, false});   // cgademo: 41 lines
//   draw_dove({15, 8, 9, 7, true});   // tandemo: 42 lines, with a tucked foot
//
// It lies in rows 66-198, columns 100-266: 41 lines (42 with the foot),
// three fills making the body and wings solid, two olive leaves (rotated
// ellipses at 42 and 72 degrees, each filled), and the eye (a circle of
// radius 2, filled) with a glint plotted at its centre.
#pragma once

#include <cstdint>

struct DoveColours {
    std::int16_t outline;  // the outline, and the fills that make the figure solid
    std::int16_t stroke;   // feathers, wing roots, the twig and its leaves
    std::int16_t eye;
    std::int16_t glint;    // plotted at the eye's centre
    bool foot;             // one more outline line: a foot tucked under the belly
};

void draw_dove(const DoveColours& colours);
