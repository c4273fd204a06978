// graphics_printer.h - a dot-matrix printer that takes the IBM Graphics printer's codes.
//
// Characters gather in a line buffer and reach the paper when the line ends:
// CR, LF, VT, FF, or a full line (80 characters at 10 per inch), which also
// feeds the paper. A line feed prints the buffer, so the next text starts at
// the left again. The buffer holds line_buffer_size characters and image
// columns (backspaces let a line hold more): a full one prints what it holds
// where the line stands. The print modes:
//
//   SO / DC4        double width, SO for the rest of the line; ESC W n for good
//   SI / DC2        compressed, 17.1 characters per inch (emphasized overrules it)
//   ESC E / ESC F   emphasized: each dot struck again 1/240 inch to the right
//   ESC G / ESC H   double strike: the line struck again 1/216 inch lower
//   ESC - n         underline; ESC S n / ESC T superscript, subscript
//
// and BS (back one character, the next one overprints), HT (stops every 8
// columns, or those of ESC D), CAN (drops the line buffer), BEL (a red note in
// the right margin and a line in the log), line spacing (ESC 0, 1, 2, 3 n,
// A n), page length (ESC C), and bit-image graphics (ESC K, L, Y, Z).
// Characters 20h-7Eh and 80h-FFh print from the PC's character set.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "devices/paper.h"
#include "devices/printer.h"

namespace pc {

class GraphicsPrinter : public PrinterModel {
public:
    // Horizontal positions count 1/240 inch, vertical ones 1/216 inch.
    static constexpr int across_per_inch = 240;
    static constexpr int down_per_inch = 216;
    static constexpr int pica_width = 24;        // 10 characters per inch
    static constexpr int compressed_width = 14;  // 17.1 characters per inch
    static constexpr int line_width = 8 * across_per_inch;  // 80 columns of pica
    static constexpr int default_line_spacing = 36;         // 1/6 inch
    static constexpr int default_page_length = 66 * default_line_spacing;  // 11 inches
    static constexpr std::size_t line_buffer_size = 4096;
    // Where column 0 and the first line lie on the sheet, in inches.
    static constexpr double left_edge = 0.25;
    static constexpr double top_of_form = 0.5;

    GraphicsPrinter();

    void receive(std::uint8_t byte) override;
    const Paper& finish() override;
    std::optional<FinishedSheet> take_finished_sheet() override { return paper_.take_finished_sheet(); }

    const Paper& paper() const override { return paper_; }
    int head_position() const { return x_; }   // 1/240 inch from column 0
    int paper_position() const { return y_; }  // 1/216 inch from the first line

private:
    // A character (or a column of bit-image dots) waiting in the line buffer.
    struct Buffered {
        std::uint8_t code;
        GlyphRows rows;
        int x;
        double column_pitch;  // inches
        double row_pitch;
        int drop;             // 1/216 inch below the line: subscripts
        bool emphasized;
        bool double_strike;
        bool underline;
    };

    int character_width() const;
    void print_character(std::uint8_t code);
    void print_columns(std::uint8_t column);
    void hold(const Buffered& held);  // into the buffer; a full buffer prints first
    void strike_buffer();            // the buffer to the paper, where the line stands
    void end_line();                 // the buffer to the paper, and the line's settings end
    void feed(int amount);           // the buffer to the paper, then the paper on
    void move_paper(int to);
    void horizontal_tab();
    void escape_command(std::uint8_t code);
    void finish_command();
    void unknown(const char* what, std::uint8_t code);

    Paper paper_;
    std::vector<Buffered> buffer_;
    int x_ = 0;
    int y_ = 0;
    int line_spacing_ = default_line_spacing;
    int stored_spacing_ = default_line_spacing;  // ESC A, started by ESC 2
    int page_length_ = default_page_length;
    bool wide_line_ = false;
    bool wide_ = false;
    bool compressed_ = false;
    bool emphasized_ = false;
    bool double_strike_ = false;
    bool underline_ = false;
    int script_ = 0;  // 0 none, 1 superscript, 2 subscript
    bool auto_line_feed_ = false;
    std::vector<int> tab_columns_;

    // Escape sequences in progress.
    bool escape_ = false;
    std::uint8_t command_ = 0;
    std::vector<std::uint8_t> parameters_;
    std::size_t parameters_wanted_ = 0;
    bool until_nul_ = false;
    int image_columns_left_ = 0;
    int image_step_ = 0;  // 1/240 inch between columns of the image in progress
};

}  // namespace pc
