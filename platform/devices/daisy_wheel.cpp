#include "devices/daisy_wheel.h"

#include <algorithm>
#include <cstdio>

namespace pc {

namespace {

constexpr double carbon_ribbon_ink = 0.84;
// The type of a 10-pitch wheel: a character cell 1/10 inch wide, capitals
// seven dot rows of 1/72 inch tall.
constexpr double type_column_pitch = 1.0 / 80;
constexpr double type_row_pitch = 1.0 / 72;

// Rounds toward minus infinity, for form positions above the form's top.
int floor_divide(int value, int divisor) {
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

DaisyWheel::DaisyWheel() : paper_(carbon_ribbon_ink) {}

void DaisyWheel::reset() {
    hmi_ = default_hmi;
    vmi_ = default_vmi;
    left_margin_ = 0;
    form_length_ = default_form_lines * default_vmi;
    underline_ = bold_ = shadow_ = backward_ = false;
    tab_stops_.clear();
    x_ = 0;
}

void DaisyWheel::receive(std::uint8_t byte) {
    switch (escape_) {
        case Escape::code:
            escape_ = Escape::none;
            escape_command(byte);
            return;
        case Escape::after_cr:
            escape_ = Escape::none;
            if (byte == 'P') {
                reset();
            } else {
                ignored("ESC CR followed by", byte);
            }
            return;
        case Escape::parameter:
            escape_ = Escape::none;
            parameter(byte);
            return;
        case Escape::none: break;
    }
    switch (byte) {
        case 0x07: {
            char text[80];
            std::snprintf(text, sizeof text, "bell: the printer's bell rang %.2f inches down the paper",
                          top_of_form + y_ / double(down_per_inch));
            paper_.log(text);
            paper_.note(0.5, top_of_form + y_ / double(down_per_inch), "BEL");
            break;
        }
        case 0x08: move_carriage(backward_ ? hmi_ : -hmi_); break;
        case 0x09: tab(); break;
        case 0x0A: move_paper(y_ + vmi_); break;
        case 0x0C: {
            const int into_form = y_ - form_top_;
            move_paper(form_top_ + (floor_divide(into_form, form_length_) + 1) * form_length_);
            break;
        }
        case 0x0D: x_ = left_margin_; break;
        case 0x1B: escape_ = Escape::code; break;
        default:
            if (byte >= 0x20 && byte < 0x7F) {
                strike_character(byte);
            } else {
                ignored("byte", byte);
            }
            break;
    }
}

void DaisyWheel::strike_character(std::uint8_t code) {
    const double x = left_edge + x_ / double(across_per_inch);
    const double y = top_of_form + y_ / double(down_per_inch);
    // Shadow strikes again 1/120 inch on; bold twice more.
    const int strikes = bold_ ? 3 : shadow_ ? 2 : 1;
    for (int i = 0; i < strikes; ++i) {
        const double px = x + i / double(across_per_inch);
        if (code != ' ') {
            paper_.strike({code, glyph_rows(code), px, y, type_column_pitch, type_row_pitch, Pen::smooth});
        }
        if (underline_) {
            paper_.strike({'_', glyph_rows('_'), px, y, type_column_pitch, type_row_pitch, Pen::smooth});
        }
    }
    move_carriage(backward_ ? -hmi_ : hmi_);
}

// The paper rolls back no further than its top edge, nor more than a sheet's
// length behind the farthest it has been fed: beyond that it has folded into
// the stack behind the printer. It goes on only as far as the box of forms
// reaches. Nothing is struck above the farthest the paper can come back to,
// so the sheets above that are finished.
void DaisyWheel::move_paper(int to) {
    const int top_edge = static_cast<int>(-top_of_form * down_per_inch);
    const int end_of_paper =
        static_cast<int>((Paper::box_of_forms * Paper::sheet_height - top_of_form) * down_per_inch);
    const int furthest_back = std::max(top_edge, farthest_ - reverse_reach);
    if (to < furthest_back && furthest_back > top_edge) {
        paper_.log("reverse feed: the paper comes back no more than 11 inches from the farthest it was fed");
    }
    y_ = std::clamp(to, furthest_back, end_of_paper);
    farthest_ = std::max(farthest_, y_);
    paper_.settled_above(top_of_form + (farthest_ - reverse_reach) / double(down_per_inch));
}

// The carriage stops at the ends of its travel.
void DaisyWheel::move_carriage(int amount) { x_ = std::clamp(x_ + amount, 0, carriage_width); }

void DaisyWheel::tab() {
    if (backward_) {
        for (auto stop = tab_stops_.rbegin(); stop != tab_stops_.rend(); ++stop) {
            if (*stop < x_) {
                x_ = *stop;
                return;
            }
        }
        return;
    }
    for (int stop : tab_stops_) {
        if (stop > x_) {
            x_ = stop;
            return;
        }
    }
    // No stop ahead: the carriage stays.
}

void DaisyWheel::escape_command(std::uint8_t code) {
    switch (code) {
        case 0x0D: escape_ = Escape::after_cr; break;
        case 'E': underline_ = true; break;
        case 'R': underline_ = false; break;
        case 'O': bold_ = true; break;
        case 'W': shadow_ = true; break;
        case '&': bold_ = shadow_ = false; break;
        case '9': left_margin_ = x_; break;
        case 'C': left_margin_ = 0; break;  // clears the margins
        case '1':
            if (!std::binary_search(tab_stops_.begin(), tab_stops_.end(), x_)) {
                tab_stops_.insert(std::upper_bound(tab_stops_.begin(), tab_stops_.end(), x_), x_);
            }
            break;
        case '2': tab_stops_.clear(); break;
        case '8': tab_stops_.erase(std::remove(tab_stops_.begin(), tab_stops_.end(), x_), tab_stops_.end()); break;
        case 'S': hmi_ = default_hmi; break;
        case 0x0A: move_paper(y_ - vmi_); break;
        case 'D': move_paper(y_ - vmi_ / 2); break;
        case 'U': move_paper(y_ + vmi_ / 2); break;
        case '5': backward_ = false; break;
        case '6': backward_ = true; break;
        // Automatic backward printing only saves the carriage a journey, and
        // there is no sheet feeder to answer ESC EM: the page is the same.
        case '/': case '\\': case 0x19: break;
        case 0x0C: case 0x1F: case 0x1E:
            command_ = code;
            escape_ = Escape::parameter;
            break;
        default: ignored("ESC", code); break;
    }
}

void DaisyWheel::parameter(std::uint8_t n) {
    switch (command_) {
        case 0x0C:
            // The form starts at the current line. A form of no lines would
            // leave form feed nowhere to go: the length stays as it was.
            if (n == 0 || vmi_ == 0) {
                paper_.log("ESC FF 0: a form of no lines; the form length is unchanged");
                break;
            }
            form_length_ = n * vmi_;
            form_top_ = y_;
            break;
        case 0x1F: hmi_ = n; break;
        case 0x1E: vmi_ = n; break;
        default: break;
    }
}

void DaisyWheel::ignored(const char* what, std::uint8_t code) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %02Xh is not a code of this printer: ignored", what, code);
    paper_.log(text);
}

const Paper& DaisyWheel::finish() {
    paper_.settle_all();
    return paper_;
}

}  // namespace pc
