// The harness: the machine, its frontend, the work budget, the invariants,
// and the operations both graphics builds and the utility library share.
#include "tools/fuzz/operations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "devices/printer_models.h"
#include "graphics/display/draw_state.h"
#include "graphics/display/pixels.h"
#include "graphics/display/pixels_internal.h"
#include "graphics/display/video_services.h"
#include "graphics/draw/ellipse.h"
#include "graphics/draw/fill_stack.h"
#include "graphics/draw/flood_fill.h"
#include "graphics/draw/flood_fill_internal.h"
#include "graphics/draw/lines.h"
#include "graphics/draw/lines_internal.h"
#include "graphics/draw/rotated_ellipse.h"
#include "graphics/sound/effects.h"
#include "graphics/sound/effects_internal.h"
#include "graphics/sound/keyboard.h"
#include "graphics/sound/tones.h"
#include "graphics/sound/tones_internal.h"
#include "graphics/text/bios_text.h"
#include "graphics/text/large_fonts.h"
#include "graphics/text/scaled_chars.h"
#include "graphics/text/scaled_chars_internal.h"
#include "graphics/turtle/turtle.h"
#include "machine/machine.h"
#include "tables/video_modes.h"
#include "utility/base_services.h"
#include "utility/daisy_wheel.h"
#include "utility/equipment.h"
#include "utility/graphics_printer.h"
#include "utility/video_state.h"

namespace fuzz {

std::uint8_t Arguments::byte() {
    if (position_ >= size_) throw InputEnded{};
    return data_[position_++];
}

std::uint16_t Arguments::word() {
    const std::uint8_t low = byte();
    const std::uint8_t high = byte();
    return static_cast<std::uint16_t>(low | (high << 8));
}

const char* Arguments::text() {
    const std::size_t length = word() % sizeof text_;
    std::size_t i = 0;
    for (; i < length && i + 1 < sizeof text_; ++i) text_[i] = static_cast<char>(word() & 0xFF);
    text_[i] = '\0';
    return text_;
}

namespace {

// One work unit is this many cycles of the virtual clock (about ten video
// memory accesses or forty port accesses), or one busy wait; a call costs
// one more and a key sixteen. The frontend is asked every ten units.
constexpr std::uint64_t cycles_per_unit = 400;
constexpr std::uint64_t units_per_poll = 10;
// An input may spend a few units for every byte it has: short inputs stay
// quick, and a long one can still build up a screen worth checking.
constexpr std::uint64_t base_budget = 500;
constexpr std::uint64_t budget_per_byte = 16;
// Rendering a band of a printed sheet: a pass over its pixels, and a unit a
// note drawn over them. Each strike lays its glyph's ink as it is made.
constexpr std::uint64_t sheet_units = 50;
constexpr std::uint64_t units_per_strike = 4;
// What a run may pile up in the machine's records before it counts as spent;
// nothing takes printed sheets here, so their ink counts too.
constexpr std::size_t record_budget = 1u << 21;
constexpr int inked_bands_budget = 64;  // some 15 MB

// Thrown by the frontend when the input's work budget is used up.
struct BudgetSpent {};

std::string first_broken;
bool sheet_rendered = false;  // a sheet is rendered at most once an input: it is costly

// The paper of the printer attached, if any.
const pc::Paper* attached_paper() {
    const pc::PrinterModel* model = pc::current_machine().printer.model();
    return model ? &model->paper() : nullptr;
}

// Answers key waits from the input and keeps the work budget.
class FuzzFrontend : public pc::Frontend {
public:
    FuzzFrontend(Arguments& input, std::uint64_t budget) : input_(input), budget_(budget) {}

    void key_wanted(pc::Machine& machine) override {
        charge(16);
        machine.keyboard.push(input_.word());
    }

    void time_passed(pc::Machine& machine) override {
        if (machine.clock.cycles() < last_cycles_) broken("the clock went backwards inside a call");
        charge(1 + (machine.clock.cycles() - last_cycles_) / cycles_per_unit);
        last_cycles_ = machine.clock.cycles();
        if (const pc::PrinterModel* printer = machine.printer.model()) {
            const pc::Paper& paper = printer->paper();
            charge((paper.strikes_made() - last_strikes_) * units_per_strike);
            last_strikes_ = paper.strikes_made();
            if (paper.bands_inked() > inked_bands_budget) throw BudgetSpent{};
        }
        for (FillStack* stack : {&flood_fill_stack(), &stroke_fill_stack()}) {
            if (stack->depth > FillStack::capacity) broken("a fill stack grew past its area");
        }
        if (machine.speaker.events().size() > record_budget || machine.printer.bytes().size() > record_budget ||
            machine.console.size() > record_budget) {
            throw BudgetSpent{};
        }
        if (!first_broken.empty()) throw BudgetSpent{};  // a broken invariant ends the input here
    }

    void charge(std::uint64_t units) {
        work_ += units;
        if (work_ > budget_) throw BudgetSpent{};
    }

private:
    Arguments& input_;
    std::uint64_t budget_;
    std::uint64_t work_ = 0;
    std::uint64_t last_cycles_ = 0;
    std::uint64_t last_strikes_ = 0;
};

// The frontend of the input being run, which keeps its budget.
FuzzFrontend* running_frontend = nullptr;

void charge_work(std::uint64_t units) {
    if (running_frontend) running_frontend->charge(units);
}

// Library state as a program starts with it.
void reset_library_state() {
    DrawState = DrawStateRecord{};
    TurtleState = TurtleStateRecord{};
    sound_from = sound_to = noise_seed = 0;
    flood_fill_stack().depth = 0;
    stroke_fill_stack().depth = 0;
    equip_diskette = equip_game = equip_printers = equip_serial = equip_video = equip_drives = equip_ram = 0;
    video_page = video_columns = video_mode = 0;
}

// The checks after a call that returned.
class Invariants {
public:
    Invariants() = default;

    void after_call(const pc::Machine& machine, bool call_returned) {
        if (machine.clock.cycles() < cycles_) broken("the clock went backwards");
        cycles_ = machine.clock.cycles();
        const FillStack& flood = flood_fill_stack();
        const FillStack& stroke = stroke_fill_stack();
        if (flood.depth > FillStack::capacity || stroke.depth > FillStack::capacity) {
            broken("a fill stack grew past its area");
        }
        if (call_returned && (flood.depth != 0 || stroke.depth != 0)) broken("a fill left seeds on its stack");
        if ((&flood == &stroke) != build::shared_fill_stack) broken("the fill stacks are not the build's areas");

        const auto& events = machine.speaker.events();
        for (; events_checked_ < events.size(); ++events_checked_) {
            const auto& event = events[events_checked_];
            if (event.cycle < last_event_cycle_) broken("the speaker's timeline is out of time order");
            if (event.divisor < 1 || event.divisor > 65536) broken("the timer holds a count it cannot hold");
            last_event_cycle_ = event.cycle;
        }

        pc::ModeInfo mode{};
        if (!pc::mode_info(machine.video.kind(), machine.video.mode, mode)) {
            broken("the adapter is in a mode the BIOS does not know");
        }
        // Any active page is the BIOS's to take, as the IBM BIOS does (no
        // check against the mode); what it may not do is write outside the
        // video buffer, which the RAM and buffer checks below catch.
        if (machine.keyboard.size() > 1) broken("keys piled up in the keyboard buffer");
    }

    void at_end(const pc::Machine& machine) {
        after_call(machine, false);
        if (const pc::Paper* paper = attached_paper(); paper && paper->sheet_count() > pc::Paper::box_of_forms) {
            broken("the printer used more paper than a box of forms");
        }
        // The machine counts the program's stores that reached RAM (ROM and
        // empty sockets keep nothing); the BIOS keeps its own data area.
        if (machine.ram_writes() != 0) {
            char where[64];
            std::snprintf(where, sizeof where, "a write reached RAM at %05Xh", static_cast<unsigned>(machine.first_ram_write()));
            broken(where);
        }
        // The CGA's 16 KB repeats through the window; the adapter's store
        // beyond it is never touched.
        static const std::uint8_t untouched[pc::VideoAdapter::max_buffer] = {};
        const std::size_t used = machine.video.buffer_size();
        if (std::memcmp(machine.video.buffer() + used, untouched, pc::VideoAdapter::max_buffer - used) != 0) {
            broken("video memory was written outside the adapter's buffer");
        }
    }

private:
    std::vector<std::uint8_t> vectors_, rom_;  // the interrupt vectors and the ROM as the machine started
    std::uint64_t cycles_ = 0;
    std::size_t events_checked_ = 0;
    std::uint64_t last_event_cycle_ = 0;
};

// ---- Keeping unbounded work inside the budget -------------------------------

// Rows (or columns) a span covers as the line and block routines count them:
// the 16-bit difference from the end that compares lower as unsigned.
std::uint32_t span_of(std::int16_t a, std::int16_t b) {
    const auto ua = static_cast<std::uint16_t>(a), ub = static_cast<std::uint16_t>(b);
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(ua < ub ? ub - ua : ua - ub)) + 1;
}

constexpr std::uint64_t pixel_limit = 1u << 16;

// Brings the far corner of a block within 128 of the near one when the block
// would paint more than the limit.
void narrow_block(std::int16_t row1, std::int16_t col1, std::int16_t& row2, std::int16_t& col2) {
    if (static_cast<std::uint64_t>(span_of(row1, row2)) * span_of(col1, col2) <= pixel_limit) return;
    row2 = static_cast<std::int16_t>(row1 + static_cast<std::int8_t>(row2 - row1));
    col2 = static_cast<std::int16_t>(col1 + static_cast<std::int8_t>(col2 - col1));
}

// The outlined boxes' interiors are plotted column by column with signed
// bounds; their outlines are four to eight lines.
std::uint64_t interior_of(std::int16_t row1, std::int16_t col1, std::int16_t row2, std::int16_t col2, int inset) {
    const auto c0 = static_cast<std::int16_t>(col1 + inset), c1 = static_cast<std::int16_t>(col2 - (inset - 1));
    const auto r0 = static_cast<std::int16_t>(row1 + inset), r1 = static_cast<std::int16_t>(row2 - (inset - 1));
    const std::int32_t columns = c1 > c0 ? c1 - c0 : 0, rows = r1 > r0 ? r1 - r0 : 0;
    return static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(rows);
}

void narrow_box(std::int16_t row1, std::int16_t col1, std::int16_t& row2, std::int16_t& col2, int inset) {
    const std::uint64_t outline = 4ull * (span_of(row1, row2) + span_of(col1, col2));
    if (interior_of(row1, col1, row2, col2, inset) + outline <= pixel_limit) return;
    row2 = static_cast<std::int16_t>(row1 + static_cast<std::int8_t>(row2 - row1));
    col2 = static_cast<std::int16_t>(col1 + static_cast<std::int8_t>(col2 - col1));
}

// 64 dots of dot_width x dot_height each.
void narrow_dots(std::int16_t& width, std::int16_t& height) {
    if (width < 1 || height < 1) return;
    if (std::uint64_t{64} * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= pixel_limit) return;
    width = static_cast<std::int16_t>(1 + (width - 1) % 32);
    height = static_cast<std::int16_t>(1 + (height - 1) % 32);
}

constexpr std::uint16_t step_limit = 4096;

// A loop count where 0 means 65536: at most step_limit.
std::uint16_t narrow_count(std::uint16_t count) {
    if (count != 0 && count <= step_limit) return count;
    return static_cast<std::uint16_t>(1 + count % step_limit);
}

// The frequencies sweep visits, counted as it counts them.
std::uint32_t sweep_steps(std::uint16_t start, std::uint16_t end) {
    const bool up = static_cast<std::int16_t>(start) <= static_cast<std::int16_t>(end);
    return static_cast<std::uint16_t>(up ? end - start : start - end) + 1u;
}

void narrow_sweep(std::uint16_t start, std::uint16_t& end) {
    if (sweep_steps(start, end) <= step_limit) return;
    end = static_cast<std::uint16_t>(start + static_cast<std::int16_t>(end - start) % static_cast<int>(step_limit));
    if (sweep_steps(start, end) > step_limit) end = start;
}

// ---- Result checks ----------------------------------------------------------

void expect_colour(std::uint16_t colour, const char* operation) {
    if (colour > build::highest_colour) broken(std::string(operation) + " gave a colour the build does not have");
}

void expect_unit(double value, const char* operation) {
    if (!(value >= -1.0 && value <= 1.0)) broken(std::string(operation) + " gave a value outside -1 to 1");
}

void expect_byte(std::int16_t value, const char* what) {
    if (value < 0 || value > 255) broken(std::string(what) + " is not a byte");
}

// The bytes past the 8000 a screen uses in each 8 KB bank: on both layouts
// no on-screen pixel lies there, so the clipped operations never change them.
class BankGaps {
public:
    BankGaps() { copy(before_); }
    void expect_unchanged(const char* operation) {
        std::uint8_t after[sizeof before_];
        copy(after);
        if (std::memcmp(before_, after, sizeof after) != 0) {
            broken(std::string(operation) + " drew outside the screen it clips to");
        }
    }

private:
    static constexpr std::size_t banks = pc::VideoAdapter::max_buffer / 0x2000, gap = 0x2000 - 8000;
    static void copy(std::uint8_t (&to)[banks * gap]) {
        const std::uint8_t* buffer = pc::current_machine().video.buffer();
        for (std::size_t bank = 0; bank < banks; ++bank) std::memcpy(to + bank * gap, buffer + bank * 0x2000 + 8000, gap);
    }
    std::uint8_t before_[banks * gap];
};

// A single pixel written through the pixel layer: on the screen, exactly its
// own byte may change and it then reads back as the colour (when the colour
// is one the build has); off the screen (clip_plot) nothing changes.
void expect_one_pixel(std::int16_t row, std::int16_t column, bool clipped, void (*write)(std::int16_t, std::int16_t),
                      const char* operation) {
    const pc::Machine& machine = pc::current_machine();
    const std::size_t size = machine.video.buffer_size();
    std::uint8_t before[pc::VideoAdapter::max_buffer];
    std::memcpy(before, machine.video.buffer(), size);
    write(row, column);
    const bool on_screen = row >= 0 && row <= 199 && column >= 0 && column <= 319;
    if (!on_screen && !clipped) return;  // the caller's limit: it lands somewhere in the buffer
    const std::size_t own = on_screen ? build::pixel_byte(row, column) & (size - 1) : size;
    // Every byte but the pixel's own (none off the screen) as it was.
    const std::uint8_t* after = machine.video.buffer();
    const std::size_t until = std::min(own, size);
    const bool others_kept = std::memcmp(before, after, until) == 0 &&
                             (own >= size || std::memcmp(before + own + 1, after + own + 1, size - own - 1) == 0);
    if (!others_kept) {
        broken(std::string(operation) + (on_screen ? " changed another pixel's byte" : " drew off the screen"));
        return;
    }
    const std::uint16_t colour = DrawState.current_colour;
    if (on_screen && colour <= build::highest_colour && machine.video.kind() == (build::tandy ? pc::VideoKind::tandy : pc::VideoKind::cga) &&
        fetch_pixel(row, column) != colour) {
        broken(std::string(operation) + " did not leave the pixel in the current colour");
    }
}

// ---- The shared operations ---------------------------------------------------

using A = Arguments;

// DrawState's span fields, for the internal routines that read them.
void set_span(A& a) {
    DrawState.row_from = a.i16();
    DrawState.col_from = a.i16();
    DrawState.row_to = a.i16();
    DrawState.col_to = a.i16();
}

const Operation shared_operations[] = {
    // Pixel layer.
    {"plot", 0, [](A& a) { const auto r = a.i16(), c = a.i16(), k = a.i16(); plot(r, c, k); }},
    {"read_pixel", 0, [](A& a) { const auto r = a.i16(), c = a.i16(); expect_colour(read_pixel(r, c), "read_pixel"); }},
    {"write_pixel", 0,
     [](A& a) {
         const auto r = a.i16(), c = a.i16();
         DrawState.current_colour = a.word();  // what the public operations would have stored
         expect_one_pixel(r, c, false, write_pixel, "write_pixel");
     }},
    {"fetch_pixel", 0, [](A& a) { const auto r = a.i16(), c = a.i16(); expect_colour(fetch_pixel(r, c), "fetch_pixel"); }},
    {"clip_plot", 0,
     [](A& a) {
         const auto r = a.i16(), c = a.i16();
         DrawState.current_colour = a.word();  // what the public operations would have stored
         expect_one_pixel(r, c, true, clip_plot, "clip_plot");
     }},
    {"set_current_colour", 0, [](A& a) { DrawState.current_colour = a.word(); }},
    {"set_fill_colour", 0, [](A& a) { DrawState.fill_colour = a.word(); }},

    // Video services.
    {"set_video_mode", 0, [](A& a) { set_video_mode(a.i16()); }},
    {"set_cursor_shape", 0, [](A& a) { const auto s = a.i16(), e = a.i16(); set_cursor_shape(s, e); }},
    {"set_cursor", 0, [](A& a) { const auto r = a.i16(), c = a.i16(); set_cursor(r, c); }},
    {"get_cursor", 0,
     [](A&) {
         std::int16_t row = -1, column = -1;
         get_cursor(&row, &column);
         expect_byte(row, "get_cursor's row");
         expect_byte(column, "get_cursor's column");
     }},
    {"read_light_pen", 0,
     [](A&) {
         std::int16_t r = 0, c = 0, pr = 0, pc_ = 0;
         read_light_pen(&r, &c, &pr, &pc_);
     }},
    {"write_char_attr", 0, [](A& a) { const auto ch = a.i16(), at = a.i16(), x = a.i16(); write_char_attr(ch, at, x); }},
    {"write_char", 0, [](A& a) { const auto ch = a.i16(), k = a.i16(); write_char(ch, k); }},
    {"set_background", 0, [](A& a) { set_background(a.i16()); }},
    {"write_teletype", 100, [](A& a) { const auto ch = a.i16(), k = a.i16(); write_teletype(ch, k); }},
    {"set_palette_register", 0, [](A& a) { const auto r = a.i16(), v = a.i16(); set_palette_register(r, v); }},

    // Lines and boxes.
    {"draw_line", 0,
     [](A& a) { const auto r1 = a.i16(), c1 = a.i16(), r2 = a.i16(), c2 = a.i16(), k = a.i16(); draw_line(r1, c1, r2, c2, k); }},
    {"draw_filled_box", 0,
     [](A& a) {
         auto r1 = a.i16(), c1 = a.i16(), r2 = a.i16(), c2 = a.i16();
         const auto k = a.i16();
         narrow_block(r1, c1, r2, c2);
         draw_filled_box(r1, c1, r2, c2, k);
     }},
    {"draw_rectangle", 0,
     [](A& a) {
         const auto r1 = a.i16(), c1 = a.i16(), r2 = a.i16(), c2 = a.i16(), k = a.i16();
         draw_rectangle(r1, c1, r2, c2, k);
     }},
    {"draw_bordered_box", 0,
     [](A& a) {
         auto r1 = a.i16(), c1 = a.i16(), r2 = a.i16(), c2 = a.i16();
         const auto b = a.i16(), i = a.i16();
         narrow_box(r1, c1, r2, c2, 1);
         draw_bordered_box(r1, c1, r2, c2, b, i);
     }},
    {"draw_double_box", 0,
     [](A& a) {
         auto r1 = a.i16(), c1 = a.i16(), r2 = a.i16(), c2 = a.i16();
         const auto b = a.i16(), i = a.i16();
         narrow_box(r1, c1, r2, c2, 2);
         draw_double_box(r1, c1, r2, c2, b, i);
     }},
    {"trace_line", 0,
     [](A& a) { const auto r1 = a.i16(), c1 = a.i16(), r2 = a.i16(), c2 = a.i16(); trace_line(r1, c1, r2, c2); }},
    {"fill_rows", 0,
     [](A& a) {
         set_span(a);
         narrow_block(DrawState.row_from, DrawState.col_from, DrawState.row_to, DrawState.col_to);
         fill_rows();
     }},

    // Ellipses and fills.
    {"draw_ellipse", 20,
     [](A& a) {
         const auto r = a.i16(), c = a.i16(), radius = a.i16(), aa = a.i16(), bb = a.i16(), k = a.i16();
         BankGaps gaps;
         draw_ellipse(r, c, radius, aa, bb, k);
         gaps.expect_unchanged("draw_ellipse");
     }},
    {"flood_fill", 0,
     [](A& a) { const auto r = a.i16(), c = a.i16(), f = a.i16(), b = a.i16(); flood_fill(r, c, f, b); }},
    {"stroke_fill", 0, [](A& a) { const auto r = a.i16(), c = a.i16(); stroke_fill(r, c); }},
    {"draw_rotated_ellipse", 0,
     [](A& a) {
         const auto r = a.i16(), c = a.i16(), angle = a.i16(), aa = a.i16(), bb = a.i16(), k = a.i16();
         draw_rotated_ellipse(r, c, angle, aa, bb, k);
     }},

    // Text and characters.
    {"print_at", 2,
     [](A& a) {
         const auto r = a.i16(), c = a.i16(), f = a.i16(), b = a.i16();
         print_at(r, c, f, b, a.text());
     }},
    {"print_at_cursor", 2, [](A& a) { const auto f = a.i16(), b = a.i16(); print_at_cursor(f, b, a.text()); }},
    {"draw_hollow_char", 0,
     [](A& a) { const auto ch = a.i16(), t = a.i16(), l = a.i16(), k = a.i16(); draw_hollow_char(ch, t, l, k); }},
    {"draw_script_char", 0,
     [](A& a) { const auto ch = a.i16(), t = a.i16(), l = a.i16(), k = a.i16(); draw_script_char(ch, t, l, k); }},
    {"draw_fancy_char", 0,
     [](A& a) { const auto ch = a.i16(), t = a.i16(), l = a.i16(), k = a.i16(); draw_fancy_char(ch, t, l, k); }},
    {"draw_rom_char", 0,
     [](A& a) {
         const auto ch = a.i16(), t = a.i16(), l = a.i16();
         auto w = a.i16(), h = a.i16();
         const auto k = a.i16();
         narrow_dots(w, h);
         draw_rom_char(ch, t, l, w, h, k);
     }},
    {"draw_scaled_char", 0,
     [](A& a) {
         const auto ch = a.i16(), t = a.i16(), l = a.i16();
         auto w = a.i16(), h = a.i16();
         const auto k = a.i16(), font = a.i16();
         narrow_dots(w, h);
         draw_scaled_char(ch, t, l, w, h, k, font);
     }},
    {"draw_stroke_glyph", 0,
     [](A& a) {
         const auto ch = a.i16(), r = a.i16(), c = a.i16(), h = a.i16(), v = a.i16();
         const auto k = a.word(), f = a.word();
         draw_stroke_glyph(ch, r, c, h, v, k, f);
     }},

    // Turtle.
    {"sin_degrees", 0, [](A& a) { expect_unit(sin_degrees(a.i16()), "sin_degrees"); }},
    {"cos_degrees", 0, [](A& a) { expect_unit(cos_degrees(a.i16()), "cos_degrees"); }},
    {"turtle_color", 0, [](A& a) { turtle_color(a.i16()); }},
    {"turtle_pen_up", 0, [](A&) { turtle_pen_up(); }},
    {"turtle_pen_down", 0, [](A&) { turtle_pen_down(); }},
    {"turtle_right", 0, [](A& a) { turtle_right(a.i16()); }},
    {"turtle_left", 0, [](A& a) { turtle_left(a.i16()); }},
    {"turtle_place", 0, [](A& a) { const auto r = a.i16(), c = a.i16(); turtle_place(r, c); }},
    {"turtle_forward", 0, [](A& a) { turtle_forward(a.i16()); }},

    // Tones, delays, notes and effects.
    {"set_tone_mode", 0, [](A&) { set_tone_mode(); }},
    {"hz_to_divisor", 0,
     [](A& a) {
         const std::uint16_t hz = a.word();
         if (hz_to_divisor(hz) == 0) broken("hz_to_divisor gave 0 (the timer would sound 18 Hz)");
     }},
    {"set_divisor", 0, [](A& a) { set_divisor(a.word()); }},
    {"speaker_on", 0, [](A&) { speaker_on(); }},
    {"speaker_off", 0, [](A&) { speaker_off(); }},
    {"busy_wait", 0, [](A& a) { busy_wait(a.word()); }},
    {"tone", 0, [](A& a) { const auto hz = a.word(), u = a.word(); tone(hz, u); }},
    {"play_tone", 0, [](A& a) { const auto hz = a.word(), u = a.word(); play_tone(hz, u); }},
    {"delay", 0, [](A& a) { delay(a.word()); }},
    {"play_note", 0, [](A& a) { const auto n = a.i16(), o = a.i16(); play_note(n, o, a.word()); }},
    {"sweep", 0,
     [](A& a) {
         auto start = a.word(), end = a.word();
         const auto pause = a.word();
         narrow_sweep(start, end);
         sweep(start, end, pause);
     }},
    {"siren", 0, [](A&) { siren(); }},
    {"noise", 0, [](A& a) { const auto lo = a.word(), hi = a.word(); noise(lo, hi, narrow_count(a.word())); }},
    {"noise_bursts", 0, [](A&) { noise_bursts(); }},
    {"chirp", 0, [](A& a) { const auto d = a.word(); chirp(d, narrow_count(a.word())); }},
    {"noise_next", 0, [](A&) { noise_next(); }},
    {"scale_random", 0,
     [](A& a) {
         sound_from = a.word();
         sound_to = a.word();
         scale_random(a.word());
     }},
    {"get_key", 0, [](A&) { get_key(); }},

    // The utility library: base services.
    {"printer_out", 0, [](A& a) { expect_byte(printer_out(a.i16()), "printer_out's status"); }},
    {"get_equipment", 0, [](A&) { get_equipment(); }},
    {"get_memory_size", 0, [](A&) { get_memory_size(); }},
    {"key_peek", 0, [](A&) { key_peek(); }},
    {"key_read", 0, [](A&) { key_read(); }},
    {"read_console_key", 0, [](A&) { expect_byte(read_console_key(), "read_console_key"); }},
    {"get_model_byte", 0, [](A&) { get_model_byte(); }},
    {"clear_screen", 0, [](A&) { clear_screen(); }},
    {"beep", 0, [](A&) { beep(); }},

    // Graphics-printer control.
    {"print_string", 0, [](A& a) { print_string(a.text()); }},
    {"wide_on", 0, [](A&) { wide_on(); }},
    {"wide_off", 0, [](A&) { wide_off(); }},
    {"double_strike_on", 0, [](A&) { double_strike_on(); }},
    {"double_strike_off", 0, [](A&) { double_strike_off(); }},
    {"emphasized_on", 0, [](A&) { emphasized_on(); }},
    {"emphasized_off", 0, [](A&) { emphasized_off(); }},
    {"printer_bell", 0, [](A&) { printer_bell(); }},
    {"compressed_on", 0, [](A&) { compressed_on(); }},
    {"compressed_off", 0, [](A&) { compressed_off(); }},
    {"form_feed", 0, [](A&) { form_feed(); }},
    {"carriage_return", 0, [](A&) { carriage_return(); }},
    {"line_feed", 0, [](A&) { line_feed(); }},
    {"cancel_line", 0, [](A&) { cancel_line(); }},
    {"send_escape", 0, [](A&) { send_escape(); }},
    {"backspace", 0, [](A&) { backspace(); }},
    {"horizontal_tab", 0, [](A&) { horizontal_tab(); }},

    // Daisy-wheel control.
    {"daisy_reset", 0, [](A&) { daisy_reset(); }},
    {"daisy_underline_on", 0, [](A&) { daisy_underline_on(); }},
    {"daisy_underline_off", 0, [](A&) { daisy_underline_off(); }},
    {"daisy_bold_on", 0, [](A&) { daisy_bold_on(); }},
    {"daisy_shadow_on", 0, [](A&) { daisy_shadow_on(); }},
    {"daisy_bold_shadow_off", 0, [](A&) { daisy_bold_shadow_off(); }},
    {"daisy_left_margin", 0, [](A&) { daisy_left_margin(); }},
    {"daisy_page_length", 0, [](A& a) { daisy_page_length(a.i16()); }},
    {"daisy_tab", 0, [](A&) { daisy_tab(); }},
    {"daisy_set_tab", 0, [](A&) { daisy_set_tab(); }},
    {"daisy_clear_tabs", 0, [](A&) { daisy_clear_tabs(); }},
    {"daisy_clear_tab", 0, [](A&) { daisy_clear_tab(); }},
    {"daisy_cr", 0, [](A&) { daisy_cr(); }},
    {"daisy_print_eight", 0, [](A&) { daisy_print_eight(); }},
    {"daisy_set_hmi", 0, [](A& a) { daisy_set_hmi(a.i16()); }},
    {"daisy_reset_hmi", 0, [](A&) { daisy_reset_hmi(); }},
    {"daisy_clear_tab_stop", 0, [](A&) { daisy_clear_tab_stop(); }},
    {"daisy_lf", 0, [](A&) { daisy_lf(); }},
    {"daisy_form_feed", 0, [](A&) { daisy_form_feed(); }},
    {"daisy_reverse_lf", 0, [](A&) { daisy_reverse_lf(); }},
    {"daisy_set_vmi", 0, [](A& a) { daisy_set_vmi(a.i16()); }},
    {"daisy_half_up", 0, [](A&) { daisy_half_up(); }},
    {"daisy_half_down", 0, [](A&) { daisy_half_down(); }},
    {"daisy_esc_em", 0, [](A&) { daisy_esc_em(); }},
    {"daisy_forward_print", 0, [](A&) { daisy_forward_print(); }},
    {"daisy_backward_print", 0, [](A&) { daisy_backward_print(); }},
    {"daisy_auto_backward_on", 0, [](A&) { daisy_auto_backward_on(); }},
    {"daisy_auto_backward_off", 0, [](A&) { daisy_auto_backward_off(); }},

    // What the printer laid out, rendered as a page is for its PNG: a band
    // of rows of it (the whole sheet's work for every impression in the band,
    // at a sliver of the whole sheet's cost).
    {"render_printed_sheet", 0,
     [](A& a) {
         const std::uint16_t which = a.word();
         const std::uint16_t band = a.word();
         const pc::Paper* paper = attached_paper();
         if (!paper || sheet_rendered) return;
         const int sheets = paper->sheet_count();
         if (sheets > pc::Paper::box_of_forms) broken("the printer used more paper than a box of forms");
         if (sheets == 0) return;  // nothing inked: the capture writes no page
         sheet_rendered = true;
         charge_work(sheet_units + paper->notes().size());
         // The band through one impression, so that it draws something.
         constexpr int band_rows = 16;
         int sheet = which % sheets, first_row = band % (pc::Paper::pixel_height / band_rows) * band_rows;
         if (!paper->strikes().empty()) {
             const pc::Strike& strike = paper->strikes()[band % paper->strikes().size()];
             const double row = strike.y / pc::Paper::sheet_height;
             if (row >= 0 && row < sheets) {
                 sheet = static_cast<int>(row);
                 first_row = static_cast<int>((row - sheet) * pc::Paper::pixel_height);
             }
         }
         const std::vector<std::uint32_t> pixels = paper->render_rows(sheet, first_row, band_rows);
         const auto rows = static_cast<std::size_t>(std::min(band_rows, pc::Paper::pixel_height - std::clamp(first_row, 0, pc::Paper::pixel_height)));
         if (pixels.size() != static_cast<std::size_t>(pc::Paper::pixel_width) * rows) {
             broken("a rendered band of a sheet is not the band's size");
         }
     }},

    // Equipment and video state.
    {"decode_equipment", 0, [](A&) { decode_equipment(); }},
    {"read_memory_size", 0, [](A&) { read_memory_size(); }},
    {"get_video_state", 0, [](A&) { get_video_state(); }},
    {"select_video_mode", 0, [](A& a) { select_video_mode(a.i16()); }},
    {"set_active_page", 0, [](A& a) { set_active_page(a.i16()); }},
    {"set_video_variables", 0,
     [](A& a) {
         video_mode = a.i16();
         video_columns = a.i16();
         video_page = a.i16();
     }},
    {"get_cursor_pos", 0,
     [](A& a) {
         std::int16_t row = -1, column = -1;
         get_cursor_pos(&row, &column, a.i16());
         expect_byte(row, "get_cursor_pos's row");
         expect_byte(column, "get_cursor_pos's column");
     }},
    {"set_cursor_pos", 0, [](A& a) { const auto r = a.i16(), c = a.i16(); set_cursor_pos(r, c, a.i16()); }},
    {"get_cursor_shape", 0,
     [](A& a) {
         std::int16_t start = -1, end = -1;
         get_cursor_shape(&start, &end, a.i16());
         expect_byte(start, "get_cursor_shape's start line");
         expect_byte(end, "get_cursor_shape's end line");
     }},
};

std::vector<Operation> all_operations() {
    std::vector<Operation> list(std::begin(shared_operations), std::end(shared_operations));
    for (const Operation& operation : build::operations()) list.push_back(operation);
    return list;
}

bool tracing() {
    static const bool on = std::getenv("FUZZ_TRACE") != nullptr;
    return on;
}

}  // namespace

void broken(const std::string& what) {
    if (first_broken.empty()) first_broken = what;
}

std::span<const Operation> operations() {
    static const std::vector<Operation> list = all_operations();
    return list;
}

std::string run_operations(const std::uint8_t* data, std::size_t size, std::size_t max_calls) {
    constexpr std::size_t header_size = 6;
    if (size < header_size) return "";
    first_broken.clear();
    sheet_rendered = false;
    reset_library_state();

    // The header: adapter (the build's own or the other), printer, equipment
    // word, memory size, model byte.
    pc::MachineConfig config;
    const bool other_adapter = data[0] & 1;
    config.video = build::tandy != other_adapter ? pc::VideoKind::tandy : pc::VideoKind::cga;
    const pc::PrinterKind printers[4] = {pc::PrinterKind::none, pc::PrinterKind::ibm, pc::PrinterKind::daisy,
                                         pc::PrinterKind::ibm};
    const pc::PrinterKind printer = printers[(data[0] >> 1) & 3];
    config.equipment = static_cast<std::uint16_t>(data[1] | (data[2] << 8));
    config.memory_kb = static_cast<std::uint16_t>(data[3] | (data[4] << 8));
    config.model_byte = data[5];

    Arguments input(data + header_size, size - header_size);
    pc::Machine machine(config);
    machine.printer.attach(pc::make_printer_model(printer));
    FuzzFrontend frontend(input, base_budget + budget_per_byte * size);
    running_frontend = &frontend;
    machine.set_frontend(&frontend);
    machine.set_poll_interval(cycles_per_unit * units_per_poll);
    pc::MachineScope scope(machine);
    Invariants invariants;

    const std::span<const Operation> list = operations();
    // The call under way, named only if something broke.
    const char* last_name = nullptr;
    std::size_t last_at = 0;
    try {
        for (std::size_t calls = 0; calls < max_calls; ++calls) {
            const Operation& operation = list[input.byte() % list.size()];
            const std::size_t at = input.position() - 1 + header_size;
            last_name = operation.name;
            last_at = at;
            if (tracing()) std::fprintf(stderr, "%s (input byte %zu)\n", last_name, last_at);
            frontend.charge(1 + operation.extra_work);
            operation.call(input);
            invariants.after_call(machine, true);
            if (!first_broken.empty()) break;
        }
    } catch (const InputEnded&) {
    } catch (const BudgetSpent&) {
    } catch (const pc::ProgramStopped&) {
    }
    invariants.at_end(machine);
    running_frontend = nullptr;
    if (first_broken.empty()) return "";
    return first_broken + ", after " +
           (last_name ? std::string(last_name) + " (input byte " + std::to_string(last_at) + ")" : "the machine's start");
}

}  // namespace fuzz
