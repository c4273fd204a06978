#include "frontends/web/web_frontend.h"

#include <emscripten.h>

#include <algorithm>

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
// by, at the least, plus what the worklet takes at a time.
constexpr int cushion_samples = audio_sample_rate / 1000 * 80;
constexpr int shortest_nap_ms = 4, longest_nap_ms = 20;
// A worklet that takes nothing for this long has stopped; the wall clock
// paces instead. Behind the wall clock by more than this, the pacing starts afresh.
constexpr double stalled_sound_ms = 500.0;
constexpr double most_behind_ms = 250.0;

// The keyboard buffer holds 15 keys; the BIOS drops what comes beyond.
constexpr std::size_t keyboard_buffer_keys = 15;

WebFrontend* running_frontend = nullptr;

}  // namespace

WebFrontend::WebFrontend(WebSettings settings) : settings_(std::move(settings)) {}

WebFrontend* WebFrontend::running() { return running_frontend; }

void WebFrontend::begin(Machine& machine) {
    running_frontend = this;
    machine.set_poll_interval(poll_cycles);
    show_screen(machine);
    restart_pacing(machine);
    last_yield_ms_ = emscripten_get_now();
}

void WebFrontend::key_typed(std::uint16_t word) {
    if (typed_.size() < keyboard_buffer_keys) typed_.push_back(word);
}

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
    while (!typed_.empty()) {
        if (machine.keyboard.size() < keyboard_buffer_keys) machine.keyboard.push(typed_.front());
        typed_.pop_front();
    }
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

// The program waits for a key: the next scripted one, or one the page
// hands over. The virtual clock stands still meanwhile, as in every run of
// the machine; the worklet plays silence and the pacing resumes from the
// moment the key comes.
void WebFrontend::key_wanted(Machine& machine) {
    check_in(machine);
    show_screen(machine);
    if (!settings_.fast) play_sound(machine);
    if (!machine.keyboard.empty()) return;  // typed while the program worked
    if (next_key_ < settings_.keys.size()) {
        machine.keyboard.push(settings_.keys[next_key_++]);
        return;
    }
    web::key_wait(static_cast<int>(key_waits_++), machine.clock.seconds());
    while (typed_.empty()) sleep(machine, 10);
    take_typed_keys(machine);
    web::key_taken();
    restart_pacing(machine);
}

void WebFrontend::console_output(Machine&, std::uint8_t byte) { console_.push_back(static_cast<char>(byte)); }

void WebFrontend::time_passed(Machine& machine) {
    check_in(machine);
    if (settings_.fast) return;
    play_sound(machine);
    pace(machine);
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

void WebFrontend::restart_pacing(const Machine& machine) {
    wall_anchor_ms_ = emscripten_get_now();
    cycle_anchor_ = machine.clock.cycles();
    sound_progress_ms_ = wall_anchor_ms_;
    sound_queued_ = -1;
}

// The worklet's clock paces the program: it waits until what is queued has
// been played down to the cushion. While the page plays no sound (it may not
// before a person has clicked, or the worklet stalled), the wall clock paces.
void WebFrontend::pace(Machine& machine) {
    int queued = pace_by_sound_ ? web::audio_queued() : -1;
    if (queued < 0) {
        pace_to_wall_clock(machine);
        return;
    }
    while (queued > cushion_samples) {
        const double now = emscripten_get_now();
        if (queued < sound_queued_ || sound_queued_ < 0) {
            sound_progress_ms_ = now;
        } else if (now - sound_progress_ms_ > stalled_sound_ms) {
            pace_by_sound_ = false;
            restart_pacing(machine);
            return;
        }
        sound_queued_ = queued;
        const int ahead_ms = (queued - cushion_samples) / static_cast<int>(audio_sample_rate / 1000);
        sleep(machine, std::clamp(ahead_ms, shortest_nap_ms, longest_nap_ms));
        queued = web::audio_queued();
        if (queued < 0) return;
    }
    sound_queued_ = queued;
    wall_anchor_ms_ = emscripten_get_now();
    cycle_anchor_ = machine.clock.cycles();
}

void WebFrontend::pace_to_wall_clock(Machine& machine) {
    const double due =
        wall_anchor_ms_ + static_cast<double>(machine.clock.cycles() - cycle_anchor_) / cpu_hz * 1000.0;
    double now = emscripten_get_now();
    if (now - due > most_behind_ms) {
        restart_pacing(machine);
        return;
    }
    while (now < due) {
        sleep(machine, std::clamp(static_cast<int>(due - now), shortest_nap_ms, longest_nap_ms));
        now = emscripten_get_now();
    }
}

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
