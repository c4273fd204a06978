#include "frontends/web/web_frontend.h"

#include <emscripten.h>


#include "devices/display.h"
#include "frontends/web/web_bridge.h"
#include "machine/machine.h"

namespace pc {

namespace {

// How often the machine calls back while the program works (5 ms of virtual
// time), how often the page draws, and how often a fast run lets the page
// breathe.
constexpr std::uint64_t poll_cycles = static_cast<std::uint64_t>(cpu_hz / 200);
constexpr double frame_interval_ms = 1000.0 / 60.0;
constexpr double fast_yield_ms = 30.0;

// Sound kept queued ahead of the worklet: what the page's timers may be late
// by, at the least, plus what the worklet takes at a time; and the page's
// timers, which fire no sooner than a few milliseconds.
constexpr PacingSettings pacing{audio_sample_rate / 1000 * 80, 4.0, 20.0};

WebFrontend* running_frontend = nullptr;

}  // namespace

WebFrontend::WebFrontend(WebSettings settings)
    : settings_(std::move(settings)), feed_(settings_.keys), pacer_(*this, pacing) {}

WebFrontend* WebFrontend::running() { return running_frontend; }

void WebFrontend::begin(Machine& machine) {
    running_frontend = this;
    machine.set_poll_interval(poll_cycles);
    show_screen(machine);
    pacer_.restart(machine);
    last_yield_ms_ = emscripten_get_now();
}

void WebFrontend::key_typed(std::uint16_t word) { feed_.typed(word); }

void WebFrontend::request_stop() { stop_wanted_ = true; }

// Where the program meets the page: stops when asked to, takes the keys
// typed, hands over console text and the screen, and in a fast run lets the
// page run now and then.
void WebFrontend::check_in(Machine& machine) {
    take_typed_keys(machine);
    flush_console();
    show_finished_sheets(machine);
    const double now = emscripten_get_now();
    if (now >= next_frame_ms_) show_screen(machine);
    if (settings_.fast && now - last_yield_ms_ >= fast_yield_ms) sleep(machine, 0);
}

void WebFrontend::take_typed_keys(Machine& machine) {
    machine.stop_if_requested();
    if (stop_wanted_) throw ProgramStopped{0};
    feed_.deliver_typed(machine.keyboard);
}

// Lets the page run for `milliseconds` (its timers may make it longer).
void WebFrontend::sleep(Machine& machine, int milliseconds) {
    emscripten_sleep(static_cast<unsigned>(milliseconds));
    last_yield_ms_ = emscripten_get_now();
    machine.stop_if_requested();
    if (stop_wanted_) throw ProgramStopped{0};
}

void WebFrontend::show_screen(const Machine& machine) {
    next_frame_ms_ = emscripten_get_now() + frame_interval_ms;
    // The screen as a person sees it: the buffer and what decides its colours.
    const VideoAdapter& video = machine.video;
    std::vector<std::uint8_t> now(video.buffer(), video.buffer() + video.buffer_size());
    now.push_back(video.mode);
    now.push_back(video.colour_select);
    now.insert(now.end(), video.palette.begin(), video.palette.end());
    now.push_back(video.display_page);
    if (now == shown_) return;
    shown_.swap(now);
    const Frame frame = render_screen(video, video.display_page);
    rgba_.resize(frame.pixels.size() * 4);
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        const std::uint32_t rgb = frame.pixels[i];
        rgba_[i * 4] = static_cast<std::uint8_t>(rgb >> 16);
        rgba_[i * 4 + 1] = static_cast<std::uint8_t>(rgb >> 8);
        rgba_[i * 4 + 2] = static_cast<std::uint8_t>(rgb);
        rgba_[i * 4 + 3] = 0xFF;
    }
    web::show_frame(rgba_.data(), Frame::width, Frame::height);
}

void WebFrontend::flush_console() {
    if (console_.empty()) return;
    web::console(console_.data(), static_cast<int>(console_.size()));
    console_.clear();
}

void WebFrontend::key_polled(Machine& machine) { take_typed_keys(machine); }

// The program waits for a key: the next scripted one, or one the page
// hands over. The virtual clock stands still meanwhile, as in every run of
// the machine; the worklet plays silence and the pacing resumes from the
// moment the key comes.
void WebFrontend::key_wanted(Machine& machine) {
    check_in(machine);
    show_screen(machine);
    if (!settings_.fast) play_sound(machine);
    if (!machine.keyboard.empty()) return;  // typed while the program worked
    if (feed_.deliver_scripted(machine.keyboard)) return;
    web::key_wait(static_cast<int>(key_waits_++), machine.clock.seconds());
    while (!feed_.any_typed()) sleep(machine, 10);
    take_typed_keys(machine);
    web::key_taken();
    pacer_.restart(machine);
}

void WebFrontend::console_output(Machine&, std::uint8_t byte) { console_.push_back(static_cast<char>(byte)); }

void WebFrontend::time_passed(Machine& machine) {
    check_in(machine);
    if (settings_.fast) return;
    play_sound(machine);
    pacer_.pace(machine);
}

void WebFrontend::program_ended(Machine& machine) {
    flush_console();
    show_screen(machine);
    if (!settings_.fast) {
        block_.clear();
        synth_.finish(machine.speaker.events(), machine.clock.cycles(), block_);
        if (!block_.empty()) web::play(block_.data(), static_cast<int>(block_.size()));
    }
    show_printout(machine);
    running_frontend = nullptr;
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
    rgba_.resize(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        rgba_[i * 4] = static_cast<std::uint8_t>(pixels[i] >> 16);
        rgba_[i * 4 + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
        rgba_[i * 4 + 2] = static_cast<std::uint8_t>(pixels[i]);
        rgba_[i * 4 + 3] = 0xFF;
    }
    web::printed_page(number, rgba_.data(), Paper::pixel_width, Paper::pixel_height);
}

// Sheets are shown as they leave the printer, so that the paper keeps only
// those still in it.
void WebFrontend::show_finished_sheets(Machine& machine) {
    if (PrinterModel* model = machine.printer.model()) {
        while (const std::optional<FinishedSheet> sheet = model->take_finished_sheet()) show_sheet(sheet->number, sheet->pixels);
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
