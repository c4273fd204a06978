#include "frontends/web/web_frontend.h"

#include <emscripten.h>

#include "devices/display.h"
#include "frontends/web/web_bridge.h"
#include "machine/machine.h"

namespace pc {

namespace {

// How often the machine calls back while the program works (5 ms of virtual
// time), and how often a fast run lets the page breathe (and draw).
constexpr std::uint64_t poll_cycles = static_cast<std::uint64_t>(cpu_hz / 200);
constexpr double fast_yield_ms = 30.0;

// Sound kept queued ahead of the worklet: what the page's timers may be late
// by, at the least, plus what the worklet takes at a time; and the page's
// timers, which fire no sooner than a few milliseconds.
constexpr PacingSettings pacing{audio_sample_rate / 1000 * 80, 4.0, 20.0};

WebFrontend* running_frontend = nullptr;

// 0xRRGGBB pixels as the canvas's RGBA bytes.
void to_rgba(const std::vector<std::uint32_t>& pixels, std::vector<std::uint8_t>& rgba) {
    rgba.resize(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t rgb = pixels[i];
        rgba[i * 4] = static_cast<std::uint8_t>(rgb >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(rgb >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(rgb);
        rgba[i * 4 + 3] = 0xFF;
    }
}

}  // namespace

WebFrontend::WebFrontend(WebSettings settings)
    : settings_(std::move(settings)), feed_(settings_.keys), pacer_(*this, pacing) {}

WebFrontend* WebFrontend::running() { return running_frontend; }

void WebFrontend::begin(Machine& machine) {
    running_frontend = this;
    machine_ = &machine;
    wanted_speed_ = settings_.speed;
    pacer_.set_rate(settings_.speed == WebSpeed::double_pace ? 2.0 : 1.0);
    machine.set_poll_interval(poll_cycles);
    show_screen(machine);
    pacer_.restart(machine);
    last_yield_ms_ = emscripten_get_now();
}

void WebFrontend::key_typed(std::uint16_t word) { feed_.typed(word); }

void WebFrontend::shifts_held(const HeldShifts& held) { shift_flags_ = bios_shift_flags(held); }

void WebFrontend::request_stop() { stop_wanted_ = true; }

void WebFrontend::set_paused(bool paused) { paused_ = paused; }

void WebFrontend::set_speed(WebSpeed speed) { wanted_speed_ = speed; }

void WebFrontend::set_monitor(Monitor monitor, bool crt) {
    settings_.monitor = monitor;
    settings_.crt = crt;
    shown_.clear();
    if (machine_) show_screen(*machine_);
}

double WebFrontend::seconds() const { return machine_ ? machine_->clock.seconds() : 0.0; }

WebActivity WebFrontend::activity() {
    WebActivity now;
    if (!machine_) return now;
    now.seconds = machine_->clock.seconds();
    now.sounding = (machine_->speaker.port61() & 0x03) == 0x03;
    const std::size_t bytes = machine_->printer.bytes().size();
    now.printing = bytes != printer_bytes_seen_;
    printer_bytes_seen_ = bytes;
    return now;
}

// Where the program meets the page: stops when asked to, stands still while
// paused, takes the keys typed, hands over console text and the screen (when
// the page has a display frame for it), and in a fast run lets the page run
// now and then.
void WebFrontend::check_in(Machine& machine) {
    if (paused_) stand_still_while_paused(machine);
    if (wanted_speed_ != settings_.speed) apply_speed(machine);
    take_typed_keys(machine);
    flush_console();
    show_finished_sheets(machine);
    if (web::frame_due()) show_screen(machine);
    // The page's clock is read now and then: a check-in comes every few microseconds.
    if (fast() && ++check_ins_ % 16 == 0 && emscripten_get_now() - last_yield_ms_ >= fast_yield_ms) {
        web::breathe();
        last_yield_ms_ = emscripten_get_now();
        stop_if_wanted(machine);
    }
}

void WebFrontend::stop_if_wanted(Machine& machine) {
    machine.stop_if_requested();
    if (stop_wanted_) throw ProgramStopped{0};
}

// The program stands still, and with it the virtual clock, until the page
// resumes; the pacing then starts afresh from that moment.
void WebFrontend::stand_still_while_paused(Machine& machine) {
    show_screen(machine);
    if (!fast()) play_sound(machine);
    while (paused_) {
        web::wait_for_page();
        stop_if_wanted(machine);
    }
    last_yield_ms_ = emscripten_get_now();
    pacer_.restart(machine);
}

// A run that leaves the fast speed goes on from the present: the sound it
// made while fast was not played, and is not played late.
void WebFrontend::apply_speed(Machine& machine) {
    if (fast() && wanted_speed_ != WebSpeed::fast) {
        block_.clear();
        synth_.render(machine.speaker.events(), machine.clock.cycles(), block_);
        block_.clear();
    }
    settings_.speed = wanted_speed_;
    pacer_.set_rate(settings_.speed == WebSpeed::double_pace ? 2.0 : 1.0);
    pacer_.restart(machine);
}

void WebFrontend::take_typed_keys(Machine& machine) {
    stop_if_wanted(machine);
    shift_flags_at_4017_.follow(machine, shift_flags_);
    feed_.deliver_typed(machine.keyboard);
}

// Lets the page run for `milliseconds` (its timers may make it longer).
void WebFrontend::sleep(Machine& machine, int milliseconds) {
    emscripten_sleep(static_cast<unsigned>(milliseconds));
    last_yield_ms_ = emscripten_get_now();
    stop_if_wanted(machine);
}

void WebFrontend::show_screen(const Machine& machine) {
    // The screen as a person sees it: the buffer and what decides its colours.
    const VideoAdapter& video = machine.video;
    std::vector<std::uint8_t> now(video.buffer(), video.buffer() + video.buffer_size());
    now.push_back(video.mode);
    now.push_back(video.colour_select);
    now.insert(now.end(), video.palette.begin(), video.palette.end());
    now.push_back(video.display_page);
    now.push_back(video.mode_control);  // its colour-burst bit, for the composite monitor
    if (now == shown_) return;
    shown_.swap(now);
    Frame shown = render_monitor(video, video.display_page, settings_.monitor);
    if (settings_.crt) shown = crt_look(shown);
    to_rgba(shown.pixels, rgba_);
    web::show_frame(rgba_.data(), Frame::width, Frame::height);
}

void WebFrontend::flush_console() {
    if (console_.empty()) return;
    web::console(console_.data(), static_cast<int>(console_.size()));
    console_.clear();
}

void WebFrontend::key_polled(Machine& machine) { take_typed_keys(machine); }

// The program waits for a key: the next scripted one, or one the page
// hands over (the page wakes the program the moment one comes). The virtual
// clock stands still meanwhile, as in every run of the machine; the worklet
// plays silence and the pacing resumes from the moment the key comes.
void WebFrontend::key_wanted(Machine& machine) {
    check_in(machine);
    if (!fast()) play_sound(machine);
    if (!machine.keyboard.empty()) return;  // typed while the program worked
    if (feed_.deliver_scripted(machine.keyboard)) return;
    show_screen(machine);
    web::key_wait(static_cast<int>(key_waits_++), machine.clock.seconds());
    while (!feed_.any_typed()) {
        web::wait_for_page();
        stop_if_wanted(machine);
    }
    last_yield_ms_ = emscripten_get_now();
    take_typed_keys(machine);
    web::key_taken();
    pacer_.restart(machine);
}

void WebFrontend::console_output(Machine&, std::uint8_t byte) { console_.push_back(static_cast<char>(byte)); }

void WebFrontend::time_passed(Machine& machine) {
    check_in(machine);
    if (fast()) return;
    play_sound(machine);
    pacer_.pace(machine);
    // Paused while the sound played down: the clock moves no further.
    if (paused_) stand_still_while_paused(machine);
}

void WebFrontend::program_ended(Machine& machine) {
    flush_console();
    show_screen(machine);
    if (!fast()) {
        block_.clear();
        synth_.finish(machine.speaker.events(), machine.clock.cycles(), block_);
        if (!block_.empty()) web::play(block_.data(), static_cast<int>(block_.size()));
    }
    show_printout(machine);
    running_frontend = nullptr;
    machine_ = nullptr;
}

// Every sample the timeline has settled up to the clock, handed over in
// order: together they are the run's sound exactly as a headless run's
// sound.wav holds it.
void WebFrontend::play_sound(const Machine& machine) {
    block_.clear();
    synth_.render(machine.speaker.events(), machine.clock.cycles(), block_);
    if (!block_.empty()) web::play(block_.data(), static_cast<int>(block_.size()));
}

double WebFrontend::now_ms() { return emscripten_get_now(); }

void WebFrontend::nap(Machine& machine, double milliseconds) { sleep(machine, static_cast<int>(milliseconds)); }

// While the page cannot play sound (before a person has clicked, or with
// the worklet stalled) it answers negative, and the wall clock paces.
std::int64_t WebFrontend::sound_queued() { return web::audio_queued(); }

void WebFrontend::show_sheet(int number, const std::vector<std::uint32_t>& pixels) {
    to_rgba(pixels, rgba_);
    web::printed_page(number, rgba_.data(), Paper::pixel_width, Paper::pixel_height);
}

// Sheets are shown as they leave the printer, so that the paper keeps only
// those still in it.
void WebFrontend::show_finished_sheets(Machine& machine) {
    if (PrinterModel* model = machine.printer.model()) {
        while (const std::optional<FinishedSheet> sheet = model->take_finished_sheet()) show_sheet(sheet->number, sheet->colours());
    }
}

void WebFrontend::show_printout(Machine& machine) {
    PrinterModel* model = machine.printer.model();
    if (!model) return;
    const Paper& paper = model->finish();  // every sheet finished: all are taken
    show_finished_sheets(machine);
    std::string log;
    for (const std::string& line : paper.log_lines()) log += line + "\n";
    if (!log.empty()) web::printer_log(log.c_str());
}

}  // namespace pc
