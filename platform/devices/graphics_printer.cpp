#include "devices/graphics_printer.h"

#include <algorithm>
#include <cstdio>

namespace pc {

namespace {

constexpr double fabric_ribbon_ink = 0.78;
constexpr double dot_row_pitch = 1.0 / 72;  // the print wires are 1/72 inch apart
constexpr std::size_t most_horizontal_tabs = 28;
constexpr std::size_t most_vertical_tabs = 64;

bool printable(std::uint8_t code) { return (code >= 0x20 && code < 0x7F) || code >= 0x80; }

}  // namespace

GraphicsPrinter::GraphicsPrinter() : paper_(fabric_ribbon_ink) {
    for (int column = 8; column < 140; column += 8) tab_columns_.push_back(column);
}

int GraphicsPrinter::character_width() const {
    int width = compressed_ && !emphasized_ ? compressed_width : pica_width;
    if (wide_line_ || wide_) width *= 2;
    return width;
}

void GraphicsPrinter::receive(std::uint8_t byte) {
    if (image_columns_left_ > 0) {
        --image_columns_left_;
        print_columns(byte);
        return;
    }
    if (until_nul_) {
        if (byte != 0) parameters_.push_back(byte);
        // The list ends with NUL, or when the printer has taken as many stops as it keeps.
        if (byte == 0 || parameters_.size() == parameters_wanted_) {
            until_nul_ = false;
            parameters_wanted_ = 0;
            finish_command();
        }
        return;
    }
    if (parameters_wanted_ > 0) {
        parameters_.push_back(byte);
        if (parameters_.size() == parameters_wanted_) {
            parameters_wanted_ = 0;
            finish_command();
        }
        return;
    }
    if (escape_) {
        escape_ = false;
        escape_command(byte);
        return;
    }
    switch (byte) {
        case 0x07: {
            const int page = y_ / page_length_ + 1;
            const int line = (y_ % page_length_) / default_line_spacing + 1;
            char text[96];
            std::snprintf(text, sizeof text, "bell: the buzzer sounded at page %d, line %d", page, line);
            paper_.log(text);
            paper_.note(left_edge + line_width / double(across_per_inch) + 0.03,
                        top_of_form + y_ / double(down_per_inch), "BEL");
            break;
        }
        case 0x08: x_ = std::max(0, x_ - character_width()); break;
        case 0x09: horizontal_tab(); break;
        case 0x0A:
        case 0x0B: feed(line_spacing_); break;  // with no vertical tab stops kept, VT feeds a line
        case 0x0C:
            end_line();
            move_paper((y_ / page_length_ + 1) * page_length_);
            x_ = 0;
            break;
        case 0x0D:
            end_line();
            x_ = 0;
            if (auto_line_feed_) move_paper(y_ + line_spacing_);
            break;
        case 0x0E: wide_line_ = true; break;
        case 0x0F: compressed_ = true; break;
        case 0x12: compressed_ = false; break;
        case 0x14: wide_line_ = false; break;
        case 0x18:
            buffer_.clear();
            x_ = 0;
            break;
        case 0x1B: escape_ = true; break;
        default:
            if (printable(byte)) print_character(byte);
            break;  // other control codes have no meaning to this printer
    }
}

void GraphicsPrinter::print_character(std::uint8_t code) {
    if (x_ + character_width() > line_width) feed(line_spacing_);  // a full line prints and feeds
    const int width = character_width();
    const bool small = script_ != 0;
    hold({code, glyph_rows(code), x_, width / 8.0 / across_per_inch, small ? dot_row_pitch / 2 : dot_row_pitch,
          script_ == 2 ? 12 : 0, emphasized_, double_strike_, underline_});
    x_ += width;
}

void GraphicsPrinter::print_columns(std::uint8_t column) {
    if (x_ + image_step_ > line_width) return;  // past the end of the line: lost
    GlyphRows rows{};
    for (std::size_t r = 0; r < 8; ++r) rows[r] = (column & (0x80 >> r)) ? 0x80 : 0x00;
    hold({0, rows, x_, image_step_ / double(across_per_inch), dot_row_pitch, 0, false, false, false});
    x_ += image_step_;
}

// Backspaces can fill a line without end: a buffer that is full prints what
// it holds where it stands, as the line would have at its end.
void GraphicsPrinter::hold(const Buffered& held) {
    if (buffer_.size() >= line_buffer_size) strike_buffer();
    buffer_.push_back(held);
}

void GraphicsPrinter::end_line() {
    strike_buffer();
    wide_line_ = false;
}

void GraphicsPrinter::strike_buffer() {
    const double line_top = top_of_form + y_ / double(down_per_inch);
    for (const Buffered& b : buffer_) {
        const double x = left_edge + b.x / double(across_per_inch);
        const double y = line_top + b.drop / double(down_per_inch);
        // Emphasized strikes each dot again half a dot to the right; double
        // strike prints the line again a hair lower.
        for (int pass_down = 0; pass_down <= (b.double_strike ? 1 : 0); ++pass_down) {
            for (int pass_across = 0; pass_across <= (b.emphasized ? 1 : 0); ++pass_across) {
                const double px = x + pass_across / double(across_per_inch);
                const double py = y + pass_down / double(down_per_inch);
                paper_.strike({b.code, b.rows, px, py, b.column_pitch, b.row_pitch, Pen::dots});
                if (b.underline) {
                    // The ninth wire, below the character cell.
                    paper_.strike({'_', GlyphRows{0xFF}, px, py + 8 * b.row_pitch, b.column_pitch, b.row_pitch,
                                   Pen::dots});
                }
            }
        }
    }
    buffer_.clear();
}

void GraphicsPrinter::feed(int amount) {
    end_line();
    move_paper(y_ + amount);
    x_ = 0;
}

// The paper only goes forward, and stops where the box of forms ends. Nothing
// is struck above the line the head is at (end_line works out the same sum),
// so the sheets above it are finished.
void GraphicsPrinter::move_paper(int to) {
    const int end_of_paper =
        static_cast<int>((Paper::box_of_forms * Paper::sheet_height - top_of_form) * down_per_inch);
    y_ = std::clamp(to, y_, end_of_paper);
    paper_.settled_above(top_of_form + y_ / double(down_per_inch));
}

void GraphicsPrinter::horizontal_tab() {
    const int width = character_width();
    for (int column : tab_columns_) {
        const int stop = column * width;
        if (stop > x_) {
            if (stop < line_width) x_ = stop;
            return;
        }
    }
}

void GraphicsPrinter::escape_command(std::uint8_t code) {
    command_ = code;
    parameters_.clear();
    switch (code) {
        case 'E': emphasized_ = true; break;
        case 'F': emphasized_ = false; break;
        case 'G': double_strike_ = true; break;
        case 'H': double_strike_ = false; break;
        case '0': line_spacing_ = 27; break;  // 1/8 inch
        case '1': line_spacing_ = 21; break;  // 7/72 inch
        case '2': line_spacing_ = stored_spacing_; break;
        case 'T': script_ = 0; break;
        // Character sets, paper-end sensing, print direction, skip-over-perforation off:
        // nothing that changes the page.
        case '6': case '7': case '8': case '9': case '<': case 'O': break;
        case 'A': case '3': case 'J': case 'C': case 'N': case 'U': case 'W': case '-': case 'S': case '5':
            parameters_wanted_ = 1;
            break;
        case 'K': case 'L': case 'Y': case 'Z': parameters_wanted_ = 2; break;
        case 'B':
        case 'D':
            until_nul_ = true;
            parameters_wanted_ = code == 'D' ? most_horizontal_tabs : most_vertical_tabs;
            break;
        default: unknown("ESC", code); break;
    }
}

void GraphicsPrinter::finish_command() {
    const std::uint8_t n = parameters_.empty() ? 0 : parameters_[0];
    switch (command_) {
        case 'A': stored_spacing_ = n * 3; break;  // n/72 inch
        case '3': line_spacing_ = n; break;
        case 'J':  // the buffer prints and the paper moves n/216 inch; no carriage return
            end_line();
            move_paper(y_ + n);
            break;
        case 'C':
            if (parameters_.size() == 1 && n == 0) {  // ESC C 0 m: m inches
                parameters_wanted_ = 2;
                return;
            }
            {
                // A page of no length would leave form feed nowhere to go: kept as it was.
                const int length = parameters_.size() == 2 ? parameters_[1] * down_per_inch : n * line_spacing_;
                if (length > 0) {
                    page_length_ = length;
                } else {
                    paper_.log("ESC C asked for a page of no length: the page length is unchanged");
                }
            }
            break;
        case 'W': wide_ = (n & 1) != 0; break;
        case '-': underline_ = (n & 1) != 0; break;
        case 'S': script_ = (n & 1) ? 2 : 1; break;
        case '5': auto_line_feed_ = (n & 1) != 0; break;
        case 'K': case 'L': case 'Y': case 'Z':
            image_columns_left_ = parameters_[0] + 256 * parameters_[1];
            image_step_ = command_ == 'K' ? 4 : command_ == 'Z' ? 1 : 2;  // 60, 120 or 240 dots an inch
            break;
        case 'D': {
            // Stops in character columns, rising; a value not beyond the one before ends the list.
            tab_columns_.clear();
            for (std::uint8_t column : parameters_) {
                if (!tab_columns_.empty() && column <= tab_columns_.back()) break;
                tab_columns_.push_back(column);
            }
            break;
        }
        default: break;  // N, U, B: skipping perforations, direction, vertical tabs: not modelled
    }
    parameters_.clear();
}

void GraphicsPrinter::unknown(const char* what, std::uint8_t code) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %02Xh is not a code of this printer: ignored", what, code);
    paper_.log(text);
}

const Paper& GraphicsPrinter::finish() {
    if (!buffer_.empty()) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "%zu characters were still in the line buffer at the end (no CR, LF or FF): not printed",
                      buffer_.size());
        paper_.log(text);
        buffer_.clear();
    }
    paper_.settle_all();
    return paper_;
}

}  // namespace pc
