// Imprints kept and reused come out as those worked out afresh: struck
// again at the same place, or a hair away, or far enough away that the
// samples near the pen's edge decide otherwise.
#include <gtest/gtest.h>

#include <string>

#include "devices/imprint.h"
#include "devices/paper.h"

namespace {

using pc::Imprint;
using pc::ImprintKey;
using pc::Imprints;
using pc::Pen;

bool same(const Imprint& a, const Imprint& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height && a.samples == b.samples;
}

TEST(Imprints, KeptImprintsAreThoseWorkedOutAfresh) {
    struct Case {
        const char* what;
        Pen pen;
        double column_pitch, row_pitch;  // pixels
    };
    const Case cases[] = {
        {"print wires", Pen::dots, 1.8, 2.0},
        {"wires drawn out sideways", Pen::dots, 3.6, 2.0},
        {"typeface", Pen::smooth, 1.2, 3.0},
    };
    // Apart by rounding, by less than the samples' margins, and by more.
    const double nudges[] = {0.0, 3e-14, -2e-9, 1e-6, -4e-4, 3e-3, 0.011};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Imprints kept;
        for (const char code : std::string("AgW%")) {
            for (int step = 0; step < 16; ++step) {
                for (const double nudge : nudges) {
                    const double x = step / 16.0 + 0.01, y = 0.3 + nudge;
                    const ImprintKey key{pc::glyph_rows(static_cast<std::uint8_t>(code)), c.pen, x + nudge, y, c.column_pitch, c.row_pitch};
                    Imprints afresh;
                    const Imprint expected = afresh.of(key);
                    ASSERT_TRUE(same(kept.of(key), expected)) << code << " at " << x << " nudged " << nudge;
                }
            }
        }
    }
}

// A dot whose edge runs through a sample: moved by less than a millionth of
// a pixel, the sample goes in or out, and the dot kept from before is not
// the one asked for.
TEST(Imprints, ADotAtASampleIsWorkedOutAgainWhenMovedAHair) {
    const pc::GlyphRows dot = {0x80, 0, 0, 0, 0, 0, 0, 0};
    Imprints kept;
    // Radius 1.1 (a round dot at this pitch), centre (x + 0.75, 1.125): the
    // sample at (2.125, 1.125) lies on the edge. The places are a few tenths
    // of a millionth apart, as near as glyphs and strokes are looked for.
    const double edge = 0.275, hair = 2e-7;
    for (const double x : {edge, edge + hair, edge - hair, edge + hair}) {
        const ImprintKey key{dot, Pen::dots, x, 0.125, 1.5, 2.0};
        Imprints afresh;
        EXPECT_TRUE(same(kept.of(key), afresh.of(key))) << "at " << x;
    }
    Imprints right, left;
    EXPECT_FALSE(same(right.of({dot, Pen::dots, edge + hair, 0.125, 1.5, 2.0}), left.of({dot, Pen::dots, edge - hair, 0.125, 1.5, 2.0})))
        << "the two sides of the edge differ";
}

}  // namespace
