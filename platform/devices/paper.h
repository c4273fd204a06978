// paper.h - the paper a printer model strikes its characters onto.
//
// The paper is one continuous form of 8.5 x 11 inch sheets. A model strikes
// glyphs (8 x 8 dots, bit 7 leftmost, as in the ROM character set) at
// positions in inches from the left edge and from the top of the first sheet;
// each impression lays ink over what is there, so a place struck twice comes
// out darker. Notes are the person's annotations in the margin (red, not
// ink), in a hand small enough for the margin; the log holds lines of text
// about the job (what the printer could not print).
//
// Ink is laid on each sheet as it is struck, so the paper holds a sheet's
// light, not the list of its impressions. render_sheet() gives a sheet as
// pixels at 144 dots per inch; the sheets that count are those up to the last
// one with ink or a note, so blank paper gives none. A note is made once at
// a place: the reader marks a bell rung there twice with one "BEL".
//
// A model whose paper only goes on, or goes back no further than it says,
// tells how far it has gone (settled_above); the sheets that nothing can
// reach any more are then taken from the paper rendered
// (take_finished_sheet), so that a long printout keeps only the sheets at
// the printer. Sheets keep their numbers from the first. The log keeps its
// first log_limit lines and then says that it stops.
//
//   Paper paper(0.75);
//   paper.strike({'A', glyph_rows('A'), 1.0, 0.5, 1.0 / 80, 1.0 / 72, Pen::dots});
//   paper.render_sheet(0);   // 1224 x 1584 pixels
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "devices/imprint.h"

namespace pc {

// The ROM character set's glyph for `code`.
GlyphRows glyph_rows(std::uint8_t code);

// One impression.
struct Strike {
    std::uint8_t code;    // the character struck, for reading the paper back
    GlyphRows rows;       // its dots, top row first
    double x, y;          // top-left of the glyph's 8 x 8 cell, inches
    double column_pitch;  // inches between dot columns
    double row_pitch;     // inches between dot rows
    Pen pen;
};

// A sheet that left the printer, rendered as render_sheet has it.
// Held as the colours it has and which of them each pixel is, a row like the
// one above kept once (most of a sheet is bare paper); or, with more than
// 256 colours, as the colours of its pixels.
struct FinishedSheet {
    int number;  // from 0
    std::vector<std::uint32_t> palette;  // 0xRRGGBB, in the order they first come, row by row
    std::vector<std::uint8_t> rows;      // palette numbers, pixel_width a row, each row unlike the one before
    std::vector<std::uint32_t> row_at;   // which of those rows each row of the sheet is; empty with pixels
    std::vector<std::uint32_t> pixels;   // 0xRRGGBB, when there are too many colours for a palette

    // Every pixel's colour, as render_sheet has them.
    std::vector<std::uint32_t> colours() const;
};

struct MarginNote {
    double x, y;       // top-left, inches
    std::string text;  // small letters of the ROM character set, 1/112 inch a dot
};

class Paper {
public:
    static constexpr double sheet_width = 8.5;   // inches
    static constexpr double sheet_height = 11.0;
    static constexpr int dots_per_inch = 144;
    static constexpr int pixel_width = 1224;     // 8.5 inches
    static constexpr int pixel_height = 1584;    // 11 inches
    static constexpr int box_of_forms = 10000;   // sheets; the paper runs out after them
    static constexpr std::size_t log_limit = 200;      // lines
    static constexpr std::size_t strikes_kept = 65536;  // the latest strikes, for reading back
    static constexpr int band_rows = 16;  // a sheet's ink is kept in bands of rows, each once inked
    static_assert(pixel_height % band_rows == 0);

    // `ink` is how much light one impression takes away, 0 to 1: a fabric
    // ribbon a little less than a carbon film one.
    explicit Paper(double ink);

    void strike(const Strike& strike);
    void note(double x, double y, std::string text);
    void log(std::string line);

    // The latest strikes (at least the last strikes_kept) and the notes, on
    // the sheets not yet taken.
    const std::vector<Strike>& strikes() const { return strikes_; }
    const std::vector<MarginNote>& notes() const { return notes_; }
    const std::vector<std::string>& log_lines() const { return log_; }
    // Every strike made, for telling the work done.
    std::uint64_t strikes_made() const { return strikes_made_; }

    // Sheets from the first up to the last that holds ink or a note (0:
    // nothing printed), those taken included.
    int sheet_count() const {
        lay_pending();
        return sheet_count_;
    }
    // The first sheet still on the paper (the number of sheets taken).
    int first_held_sheet() const { return taken_; }
    // How many sheets the paper holds ink of, and in how many bands of
    // band_rows x pixel_width pixels.
    int sheets_inked() const {
        lay_pending();
        return static_cast<int>(inked_.size());
    }
    int bands_inked() const;

    // No strike or note to come lies above `y` inches down the paper: the
    // sheets wholly above it are finished.
    void settled_above(double y);
    // The job is over: every sheet is finished.
    void settle_all() { finished_ = box_of_forms; }
    // The first finished sheet not yet taken, rendered, if there is one; its
    // ink, strikes and notes are let go of. A blank finished sheet waits until
    // a later sheet has ink, as only then does it count.
    std::optional<FinishedSheet> take_finished_sheet();

    // Sheet `sheet` (from 0) as 0xRRGGBB pixels, pixel_width x pixel_height;
    // a sheet already taken comes out bare.
    std::vector<std::uint32_t> render_sheet(int sheet) const;
    // Rows first_row to first_row + rows - 1 of it (within the sheet), as render_sheet has them.
    std::vector<std::uint32_t> render_rows(int sheet, int first_row, int rows) const;
    // The sheet as take_finished_sheet gives it.
    FinishedSheet render_finished(int sheet) const;

private:
    // The light left on one sheet's pixels, 1 where it is bare, a band of
    // rows at a time (an empty band is bare). A sheet's ink comes in few
    // lights, so each pixel holds the number of its shade, a light the sheet
    // has (0: bare paper), and each shade knows the shade a strike makes of
    // it: the very product of floats laying the light itself would give.
    // Past 256 shades the sheet holds each pixel's light instead (wide).
    struct InkedSheet {
        explicit InkedSheet(int sheet);

        int number;
        std::vector<std::vector<std::uint8_t>> shades;  // by band
        std::vector<float> lights{1.0f};                // of each shade
        // The shade a strike covering 0 to 16 samples makes of each shade; -1 not yet known.
        std::vector<std::array<std::int16_t, Imprint::samples_per_pixel + 1>> after;
        std::vector<std::vector<float>> wide;  // by band, once the shades ran out

        // The shade a strike of `samples` makes of `shade`, `kept` being what such a strike
        // leaves of the light; -1 when no shade is left for it.
        int shade_after(int shade, std::uint8_t samples, const std::array<float, Imprint::samples_per_pixel + 1>& kept);
        void widen();
        bool band_inked(std::size_t band) const { return wide.empty() ? !shades[band].empty() : !wide[band].empty(); }
        std::size_t bands() const { return wide.empty() ? shades.size() : wide.size(); }
    };
    // A strike's ink on one sheet, still to be laid: its imprint at the
    // whole pixel (x, y) of the sheet.
    struct Pending {
        ImprintKey key;
        int sheet, x, y;
    };
    // Strikes wait until this many, or until the paper is read.
    static constexpr std::size_t pending_limit = 512;

    void count_sheets_to(double bottom);
    void lay_pending() const;
    bool lay(const Imprint& imprint, int x, int y, int sheet) const;
    void render_into(int sheet, int first_row, int rows, std::uint32_t* pixels) const;
    const InkedSheet* inked(int sheet) const;

    double ink_;
    std::array<float, Imprint::samples_per_pixel + 1> light_kept_;  // what one strike leaves of the light, by the samples it covers
    // Ink is laid a batch of strikes at a time (their impressions worked out
    // side by side), and always before anything of the paper is read: what
    // is read is as if every strike were laid as it came.
    mutable std::vector<Pending> pending_;
    mutable std::vector<InkedSheet> inked_;  // the sheets not yet taken that ink has reached
    mutable Imprints imprints_;
    std::vector<Strike> strikes_;
    std::vector<MarginNote> notes_;
    std::set<std::tuple<double, double, std::string>> noted_;  // where the notes held are
    std::vector<std::string> log_;
    mutable int sheet_count_ = 0;
    int finished_ = 0;  // sheets nothing more can reach
    int taken_ = 0;
    std::uint64_t strikes_made_ = 0;
};

}  // namespace pc
