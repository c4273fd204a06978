// web_frontend.h - the virtual PC in a web page (compiled to WebAssembly).
//
// Shows the screen on the page's canvas (the very frame the headless capture
// saves), hands the speaker's samples to the page's WebAudio worklet, takes
// the page's key presses as keyboard BIOS key words, and shows console text
// and printed pages beside the screen. The virtual clock is paced to the
// audio clock (to the wall clock while the page cannot play sound), at the
// PC's pace or twice it; `fast` runs as fast as the page can, silent. The
// page may pause the run (the virtual clock stops) and change its speed.
//
// The page runs on one thread. Wherever the program would wait - for a key,
// for the sound to be played, while paused - the frontend sleeps (Asyncify
// unwinds the program's stack to the browser and rewinds it when a timer
// fires or the page's awaited event comes), so the page keeps drawing and
// taking keys while the program runs. The screen is drawn at most once per
// display frame: when the page says one is due.
//
// The page's side is page.js; the two meet in the functions declared in
// web_bridge.h.
//
//   WebFrontend web({keys, WebSpeed::fast});
//   web.begin(machine);
//   machine.set_frontend(&web);
//   ... run the program ...; web.program_ended(machine) is called by the machine
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/monitor.h"
#include "devices/speaker_audio.h"
#include "frontends/keys/key_feed.h"
#include "frontends/keys/shift_flags.h"
#include "frontends/live/pacing.h"
#include "machine/frontend.h"

namespace pc {

// How fast the run goes: paced to the PC's own speed, twice it, or as fast
// as the page can (silent). The page sends the number.
enum class WebSpeed : int { pc_pace = 0, double_pace = 1, fast = 2 };

struct WebSettings {
    std::vector<std::uint16_t> keys;  // pressed one per wait for a key, before real ones
    WebSpeed speed = WebSpeed::pc_pace;
    Monitor monitor = Monitor::rgb;   // what the screen is shown on (monitor.h)
    bool crt = false;                 // scan lines and a glow
};

// What the page's status line reads while a program runs.
struct WebActivity {
    double seconds = 0.0;     // virtual time since the program started
    bool sounding = false;    // the timer's output reaches the speaker
    bool printing = false;    // bytes reached the printer since the last look
};

class WebFrontend : public Frontend, private PacingHost {
public:
    explicit WebFrontend(WebSettings settings);

    // Shows the machine's first screen; has the machine call back often
    // enough to keep the page drawing and the sound fed.
    void begin(Machine& machine);

    void key_wanted(Machine& machine) override;
    void key_polled(Machine& machine) override;  // keys typed meanwhile reach a polling program at once
    void console_output(Machine& machine, std::uint8_t byte) override;
    void time_passed(Machine& machine) override;
    void program_ended(Machine& machine) override;

    // A key word the page's key press gave; kept until the program takes it.
    void key_typed(std::uint16_t word);
    // The shift and lock keys as a key press or release left them: 40:17
    // follows at the program's next call of the frontend.
    void shifts_held(const HeldShifts& held);
    // The page asks the program to stop: it does at its next call of the frontend.
    void request_stop();
    // The page pauses or resumes the run; the program stands still at its
    // next call of the frontend until resumed (or stopped).
    void set_paused(bool paused);
    // Takes effect at the program's next call of the frontend.
    void set_speed(WebSpeed speed);
    // The monitor the page chose, and the CRT look on or off: the screen is
    // shown on it at once.
    void set_monitor(Monitor monitor, bool crt);
    // What the program does now; `printing` since the last call.
    WebActivity activity();
    double seconds() const;

    // The frontend the page's key presses go to while a program runs.
    static WebFrontend* running();

private:
    void check_in(Machine& machine);
    void apply_speed(Machine& machine);
    void stand_still_while_paused(Machine& machine);
    void stop_if_wanted(Machine& machine);
    bool fast() const { return settings_.speed == WebSpeed::fast; }
    void take_typed_keys(Machine& machine);
    void show_screen(const Machine& machine);
    void flush_console();
    void play_sound(const Machine& machine);
    double now_ms() override;
    void nap(Machine& machine, double milliseconds) override;
    std::int64_t sound_queued() override;
    void sleep(Machine& machine, int milliseconds);
    void show_sheet(int number, const std::vector<std::uint32_t>& pixels);
    void show_finished_sheets(Machine& machine);
    void show_printout(Machine& machine);

    WebSettings settings_;
    KeyFeed feed_;
    std::uint8_t shift_flags_ = 0;  // as the page's last key event left them
    ShiftFlagsAt4017 shift_flags_at_4017_;
    std::size_t key_waits_ = 0;
    bool stop_wanted_ = false;
    bool paused_ = false;
    WebSpeed wanted_speed_ = WebSpeed::pc_pace;
    const Machine* machine_ = nullptr;  // while the program runs
    std::size_t printer_bytes_seen_ = 0;

    // The screen as last shown, to skip unchanged frames.
    std::vector<std::uint8_t> shown_;
    std::vector<std::uint8_t> rgba_;
    double last_yield_ms_ = 0.0;
    std::uint32_t check_ins_ = 0;

    std::string console_;  // bytes not yet handed to the page

    SpeakerSynth synth_;
    std::vector<std::int16_t> block_;
    ClockPacer pacer_;
};

}  // namespace pc
