// stroke_font.cpp - the outline capitals drawn by draw_stroke_char.
//
// Each character is a list of records on a grid of x 0 to 15 and y 0 to 16
// (y downward), ended by stroke_end:
//
//   u(x, y)  move the pen to the point without drawing
//   d(x, y)  draw a line from the previous point to this one
//   f(x, y)  flood the area around the point in the fill colour
//
// The pen starts at the character's origin (0, 0), so a list that opens with
// d() draws its first line from there. Every outline is closed. A fill comes
// after all the lines that enclose its area, and its point has at least one
// pixel of room at factor 1; where a narrow stroke pinches shut at factor 1
// (two outline lines on neighbouring pixels), each piece gets a fill of its own.
//
// Only !, ", #, ( and A to T have strokes; every other code is empty.
#include <cstddef>
#include <cstdint>

#include "graphics/text/font_tables.h"

namespace stroke_records {
// Never defined: a point off the grid in a constant list stops the build here.
void point_is_off_the_grid();
}  // namespace stroke_records

namespace {

struct StrokeRecord {
    std::uint8_t command;
    std::uint8_t x;
    std::uint8_t y;
};

constexpr StrokeRecord record(std::uint8_t command, int x, int y) {
    if (x < 0 || x > 15 || y < 0 || y > 16) stroke_records::point_is_off_the_grid();
    return {command, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
}

constexpr StrokeRecord u(int x, int y) { return record(stroke_move, x, y); }
constexpr StrokeRecord d(int x, int y) { return record(stroke_draw, x, y); }
constexpr StrokeRecord f(int x, int y) { return record(stroke_fill_at, x, y); }

// A list as draw_stroke_char reads it: 3 bytes a record, then stroke_end.
template <std::size_t N>
struct StrokeList {
    std::uint8_t bytes[3 * N + 1];
};

template <std::size_t N>
constexpr StrokeList<N> strokes(const StrokeRecord (&records)[N]) {
    StrokeList<N> list{};
    for (std::size_t i = 0; i < N; ++i) {
        list.bytes[3 * i] = records[i].command;
        list.bytes[3 * i + 1] = records[i].x;
        list.bytes[3 * i + 2] = records[i].y;
    }
    list.bytes[3 * N] = stroke_end;
    return list;
}

constexpr std::uint8_t no_strokes[] = {stroke_end};

// "!": a wedge tapering downward and a square dot.
constexpr auto exclamation_mark = strokes({
    u(4, 0), d(8, 0), d(7, 12), d(5, 12), d(4, 0), f(6, 4),
    u(5, 14), d(7, 14), d(7, 16), d(5, 16), d(5, 14), f(6, 15),
});

// '"': two small wedges.
constexpr auto double_quote = strokes({
    u(2, 0), d(5, 0), d(4, 5), d(3, 5), d(2, 0), f(3, 2),
    u(8, 0), d(11, 0), d(10, 5), d(9, 5), d(8, 0), f(9, 2),
});

// "#": two upright bars crossed by two level bars, the square between them open.
constexpr auto number_sign = strokes({
    u(4, 1), d(6, 1), d(6, 4), d(9, 4), d(9, 1), d(11, 1), d(11, 4), d(14, 4),
    d(14, 6), d(11, 6), d(11, 10), d(14, 10), d(14, 12), d(11, 12), d(11, 15),
    d(9, 15), d(9, 12), d(6, 12), d(6, 15), d(4, 15), d(4, 12), d(1, 12),
    d(1, 10), d(4, 10), d(4, 6), d(1, 6), d(1, 4), d(4, 4), d(4, 1),
    u(6, 6), d(9, 6), d(9, 10), d(6, 10), d(6, 6),
    f(5, 2),
});

// "(": a crescent, thickest at the middle.
constexpr auto left_parenthesis = strokes({
    u(8, 0), d(11, 0), d(8, 3), d(7, 6), d(7, 10), d(8, 13), d(11, 16),
    d(8, 16), d(5, 13), d(4, 10), d(4, 6), d(5, 3), d(8, 0),
    f(5, 8),
});

// "A": two legs meeting at a flat apex, a crossbar, a triangular counter.
constexpr auto letter_a = strokes({
    u(6, 0), d(8, 0), d(13, 14), d(14, 14), d(14, 16), d(9, 16), d(9, 14),
    d(10, 14), d(9, 12), d(5, 12), d(4, 14), d(5, 14), d(5, 16), d(0, 16),
    d(0, 14), d(1, 14), d(6, 0),
    u(7, 4), d(9, 10), d(5, 10), d(7, 4),
    f(7, 2),
});

// "B": a stem with two bowls, the lower one wider.
constexpr auto letter_b = strokes({
    d(9, 0), d(11, 1), d(12, 2), d(12, 6), d(10, 8), d(12, 9), d(13, 11),
    d(13, 14), d(11, 16), d(0, 16), d(0, 14), d(1, 14), d(1, 2), d(0, 2),
    d(0, 0),
    u(3, 2), d(8, 2), d(9, 3), d(9, 6), d(8, 7), d(3, 7), d(3, 2),
    u(3, 9), d(9, 9), d(10, 10), d(10, 13), d(9, 14), d(3, 14), d(3, 9),
    f(2, 8),
});

// "C": an open bowl with a beak at the top right.
constexpr auto letter_c = strokes({
    u(5, 0), d(10, 0), d(12, 1), d(13, 0), d(14, 0), d(14, 6), d(12, 6),
    d(11, 4), d(10, 3), d(8, 2), d(6, 2), d(5, 3), d(4, 4), d(3, 6), d(3, 10),
    d(4, 12), d(5, 13), d(6, 14), d(9, 14), d(11, 13), d(12, 11), d(14, 11),
    d(14, 13), d(13, 14), d(11, 15), d(9, 16), d(5, 16), d(3, 15), d(1, 13),
    d(0, 11), d(0, 5), d(1, 3), d(3, 1), d(5, 0),
    f(1, 8), f(12, 13),
});

// "D": a stem and one round bowl.
constexpr auto letter_d = strokes({
    d(8, 0), d(10, 1), d(12, 2), d(13, 4), d(14, 6), d(14, 10), d(13, 12),
    d(12, 14), d(10, 15), d(8, 16), d(0, 16), d(0, 14), d(1, 14), d(1, 2),
    d(0, 2), d(0, 0),
    u(3, 2), d(8, 2), d(9, 3), d(10, 4), d(11, 6), d(11, 10), d(10, 12),
    d(9, 13), d(8, 14), d(3, 14), d(3, 2),
    f(2, 8),
});

// "E": a stem, three arms, serifs on the arms' ends.
constexpr auto letter_e = strokes({
    d(12, 0), d(12, 4), d(10, 4), d(10, 2), d(3, 2), d(3, 7), d(7, 7), d(7, 6),
    d(9, 6), d(9, 10), d(7, 10), d(7, 9), d(3, 9), d(3, 14), d(11, 14),
    d(11, 11), d(13, 11), d(13, 16), d(0, 16), d(0, 14), d(1, 14), d(1, 2),
    d(0, 2), d(0, 0),
    f(2, 8),
});

// "F": the E without its bottom arm, on a foot serif.
constexpr auto letter_f = strokes({
    d(12, 0), d(12, 4), d(10, 4), d(10, 2), d(3, 2), d(3, 7), d(7, 7), d(7, 6),
    d(9, 6), d(9, 10), d(7, 10), d(7, 9), d(3, 9), d(3, 14), d(5, 14),
    d(5, 16), d(0, 16), d(0, 14), d(1, 14), d(1, 2), d(0, 2), d(0, 0),
    f(2, 8),
});

// "G": the C with a spur and a serif at the lower right.
constexpr auto letter_g = strokes({
    u(5, 0), d(10, 0), d(12, 1), d(13, 0), d(14, 0), d(14, 6), d(12, 6),
    d(11, 4), d(10, 3), d(8, 2), d(6, 2), d(5, 3), d(4, 4), d(3, 6), d(3, 10),
    d(4, 12), d(5, 13), d(6, 14), d(9, 14), d(11, 13), d(11, 11), d(9, 11),
    d(9, 9), d(15, 9), d(15, 11), d(14, 11), d(14, 14), d(13, 15), d(11, 16),
    d(5, 16), d(3, 15), d(1, 13), d(0, 11), d(0, 5), d(1, 3), d(3, 1), d(5, 0),
    f(1, 8),
});

// "H": two stems and a crossbar.
constexpr auto letter_h = strokes({
    d(4, 0), d(4, 2), d(3, 2), d(3, 7), d(10, 7), d(10, 2), d(9, 2), d(9, 0),
    d(13, 0), d(13, 2), d(12, 2), d(12, 14), d(13, 14), d(13, 16), d(9, 16),
    d(9, 14), d(10, 14), d(10, 9), d(3, 9), d(3, 14), d(4, 14), d(4, 16),
    d(0, 16), d(0, 14), d(1, 14), d(1, 2), d(0, 2), d(0, 0),
    f(2, 8),
});

// "I": a stem between two slab serifs.
constexpr auto letter_i = strokes({
    d(6, 0), d(6, 2), d(4, 2), d(4, 14), d(6, 14), d(6, 16), d(0, 16),
    d(0, 14), d(2, 14), d(2, 2), d(0, 2), d(0, 0),
    f(3, 8),
});

// "J": a stem under a serif, hooked to the left with a round end.
constexpr auto letter_j = strokes({
    u(6, 0), d(14, 0), d(14, 2), d(12, 2), d(12, 12), d(11, 15), d(9, 16),
    d(5, 16), d(2, 15), d(1, 13), d(1, 11), d(2, 10), d(4, 10), d(5, 11),
    d(5, 13), d(6, 14), d(8, 14), d(9, 13), d(10, 11), d(10, 2), d(6, 2),
    d(6, 0),
    f(11, 8),
});

// "K": a stem, an arm up to the right and a leg down to the right.
constexpr auto letter_k = strokes({
    d(4, 0), d(4, 2), d(3, 2), d(3, 8), d(10, 2), d(9, 2), d(9, 0), d(14, 0),
    d(14, 2), d(13, 2), d(8, 7), d(13, 14), d(14, 14), d(14, 16), d(9, 16),
    d(9, 14), d(10, 14), d(6, 9), d(3, 11), d(3, 14), d(4, 14), d(4, 16),
    d(0, 16), d(0, 14), d(1, 14), d(1, 2), d(0, 2), d(0, 0),
    f(2, 8),
});

// "L": a stem under a serif and a foot with a raised end.
constexpr auto letter_l = strokes({
    d(4, 0), d(4, 2), d(3, 2), d(3, 14), d(12, 14), d(12, 16), d(1, 16),
    d(1, 2), d(0, 2), d(0, 0),
    f(2, 2),
});

// "M": two stems joined by a V that reaches the baseline.
constexpr auto letter_m = strokes({
    u(4, 0), d(8, 9), d(11, 0), d(15, 0), d(15, 2), d(14, 2), d(14, 14),
    d(15, 14), d(15, 16), d(10, 16), d(10, 14), d(12, 14), d(12, 5), d(8, 16),
    d(7, 16), d(3, 5), d(3, 14), d(4, 14), d(4, 16), d(0, 16), d(0, 14),
    d(1, 14), d(1, 2), d(0, 2), d(0, 0), d(4, 0),
    f(2, 8),
});

// "N": two stems and a diagonal from the top left to the bottom right.
constexpr auto letter_n = strokes({
    u(4, 0), d(11, 11), d(11, 2), d(10, 2), d(10, 0), d(14, 0), d(14, 2),
    d(13, 2), d(13, 16), d(11, 16), d(3, 4), d(3, 14), d(4, 14), d(4, 16),
    d(0, 16), d(0, 14), d(1, 14), d(1, 2), d(0, 2), d(0, 0), d(4, 0),
    f(2, 8),
});

// "O": an oval ring, thicker at the sides.
constexpr auto letter_o = strokes({
    u(5, 0), d(9, 0), d(11, 1), d(13, 3), d(14, 5), d(14, 11), d(13, 13),
    d(11, 15), d(9, 16), d(5, 16), d(3, 15), d(1, 13), d(0, 11), d(0, 5),
    d(1, 3), d(3, 1), d(5, 0),
    u(6, 2), d(8, 2), d(9, 3), d(10, 4), d(11, 6), d(11, 10), d(10, 12),
    d(9, 13), d(8, 14), d(6, 14), d(5, 13), d(4, 12), d(3, 10), d(3, 6),
    d(4, 4), d(5, 3), d(6, 2),
    f(1, 8),
});

// "P": a stem and one bowl at the top.
constexpr auto letter_p = strokes({
    d(10, 0), d(12, 1), d(13, 3), d(13, 6), d(12, 8), d(10, 9), d(3, 9),
    d(3, 14), d(4, 14), d(4, 16), d(0, 16), d(0, 14), d(1, 14), d(1, 2),
    d(0, 2), d(0, 0),
    u(3, 2), d(9, 2), d(10, 3), d(10, 6), d(9, 7), d(3, 7), d(3, 2),
    f(2, 8),
});

// "Q": the O with a tail sweeping out at the lower right.
constexpr auto letter_q = strokes({
    u(5, 0), d(9, 0), d(11, 1), d(13, 3), d(14, 5), d(14, 11), d(13, 13),
    d(15, 15), d(15, 16), d(12, 16), d(11, 15), d(9, 16), d(5, 16), d(3, 15),
    d(1, 13), d(0, 11), d(0, 5), d(1, 3), d(3, 1), d(5, 0),
    u(6, 2), d(8, 2), d(9, 3), d(10, 4), d(11, 6), d(11, 10), d(10, 12),
    d(6, 9), d(5, 10), d(8, 14), d(6, 14), d(5, 13), d(4, 12), d(3, 10),
    d(3, 6), d(4, 4), d(5, 3), d(6, 2),
    f(1, 8),
});

// "R": the P with a leg from the bowl down to the right.
constexpr auto letter_r = strokes({
    d(10, 0), d(12, 1), d(13, 3), d(13, 6), d(12, 8), d(9, 9), d(12, 14),
    d(14, 14), d(14, 16), d(10, 16), d(6, 9), d(3, 9), d(3, 14), d(4, 14),
    d(4, 16), d(0, 16), d(0, 14), d(1, 14), d(1, 2), d(0, 2), d(0, 0),
    u(3, 2), d(9, 2), d(10, 3), d(10, 6), d(9, 7), d(3, 7), d(3, 2),
    f(2, 8),
});

// "S": a spine between two arcs, a serif on each end.
constexpr auto letter_s = strokes({
    u(5, 0), d(10, 0), d(13, 1), d(13, 5), d(11, 5), d(10, 3), d(8, 2),
    d(5, 2), d(4, 3), d(3, 4), d(4, 6), d(6, 7), d(10, 8), d(12, 9), d(13, 10),
    d(14, 12), d(13, 15), d(11, 16), d(4, 16), d(1, 15), d(1, 11), d(3, 11),
    d(4, 13), d(6, 14), d(9, 14), d(10, 13), d(11, 12), d(10, 11), d(8, 10),
    d(4, 9), d(2, 8), d(1, 7), d(0, 5), d(1, 2), d(3, 1), d(5, 0),
    f(7, 1), f(2, 5),
});

// "T": a bar with serifs hanging from both ends, on a centred stem.
constexpr auto letter_t = strokes({
    d(12, 0), d(12, 4), d(10, 4), d(10, 2), d(7, 2), d(7, 14), d(9, 14),
    d(9, 16), d(3, 16), d(3, 14), d(5, 14), d(5, 2), d(2, 2), d(2, 4), d(0, 4),
    d(0, 0),
    f(6, 8),
});

}  // namespace

constinit const std::uint8_t* const stroke_font[stroke_codes] = {
    // 0 to 31: control codes.
    no_strokes, no_strokes, no_strokes, no_strokes, no_strokes, no_strokes,
    no_strokes, no_strokes, no_strokes, no_strokes, no_strokes, no_strokes,
    no_strokes, no_strokes, no_strokes, no_strokes, no_strokes, no_strokes,
    no_strokes, no_strokes, no_strokes, no_strokes, no_strokes, no_strokes,
    no_strokes, no_strokes, no_strokes, no_strokes, no_strokes, no_strokes,
    no_strokes, no_strokes,
    // 32 to 39: space ! " # $ % & '
    no_strokes, exclamation_mark.bytes, double_quote.bytes, number_sign.bytes,
    no_strokes, no_strokes, no_strokes, no_strokes,
    // 40 to 47: ( ) * + , - . /
    left_parenthesis.bytes, no_strokes, no_strokes, no_strokes, no_strokes,
    no_strokes, no_strokes, no_strokes,
    // 48 to 57: the digits.
    no_strokes, no_strokes, no_strokes, no_strokes, no_strokes, no_strokes,
    no_strokes, no_strokes, no_strokes, no_strokes,
    // 58 to 64: : ; < = > ? @
    no_strokes, no_strokes, no_strokes, no_strokes, no_strokes, no_strokes,
    no_strokes,
    // 65 to 84: A to T.
    letter_a.bytes, letter_b.bytes, letter_c.bytes, letter_d.bytes,
    letter_e.bytes, letter_f.bytes, letter_g.bytes, letter_h.bytes,
    letter_i.bytes, letter_j.bytes, letter_k.bytes, letter_l.bytes,
    letter_m.bytes, letter_n.bytes, letter_o.bytes, letter_p.bytes,
    letter_q.bytes, letter_r.bytes, letter_s.bytes, letter_t.bytes,
    // 85 to 90: U to Z.
    no_strokes, no_strokes, no_strokes, no_strokes, no_strokes, no_strokes,
};
