// The program's launch in a web page: the page passes host options as the
// program's arguments (those that mean something here: --fast, --keys,
// --printer and the machine's identity), the program runs once on a fresh
// machine, and the page is told how it ended.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "devices/printer_models.h"
#include "frontends/web/dom_keys.h"
#include "frontends/launch/options.h"
#include "frontends/launch/run.h"
#include "frontends/web/web_bridge.h"
#include "frontends/web/web_frontend.h"
#include "machine/machine.h"
#include "pc/launch.h"

namespace pc {

int launch(int argc, char** argv, const ProgramInfo& program, ProgramEntry entry) {
    std::string error;
    const std::optional<HostOptions> options = parse_options(argc, argv, program, error);
    if (options && (options->headless || options->window || !options->trace_file.empty() ||
                    !options->video_file.empty())) {
        error = "--headless, --window, --trace and --video mean nothing in a web page (it records with its own button)";
    }
    if (!options || !error.empty()) {
        std::fprintf(stderr, "%s: %s\n", program.name, error.c_str());
        web::run_ended(2, 0.0, error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(usage_text(program).c_str(), stdout);
        web::run_ended(0, 0.0, "help");
        return 0;
    }

    MachineConfig config = options->machine;
    config.start = start_moment(*options, true);
    Machine machine(config);
    machine.printer.attach(make_printer_model(options->printer));
    WebFrontend web(
        {key_words(options->keys), options->fast ? WebSpeed::fast : WebSpeed::pc_pace, options->monitor, options->crt});
    web.begin(machine);
    machine.set_frontend(&web);

    const RunOutcome outcome = run_program(machine, web, entry);
    web::run_ended(outcome.status, outcome.seconds, describe(outcome).c_str());
    return outcome.status;
}

}  // namespace pc

// Called by the page.
extern "C" {

// A keydown event: its key and code, and the modifiers as bits (1 Shift,
// 2 Ctrl, 4 Alt, 8 Caps Lock, 16 Num Lock). Returns 1 when the PC took the
// key (the page then keeps it from the browser), 0 otherwise.
EMSCRIPTEN_KEEPALIVE int talvane_key_down(const char* key, const char* code, int modifiers) {
    pc::WebFrontend* web = pc::WebFrontend::running();
    if (!web) return 0;
    pc::DomKeyEvent event{key, code};
    event.shift = (modifiers & 1) != 0;
    event.ctrl = (modifiers & 2) != 0;
    event.alt = (modifiers & 4) != 0;
    event.caps_lock = (modifiers & 8) != 0;
    event.num_lock = (modifiers & 16) != 0;
    const std::optional<std::uint16_t> word = pc::bios_key_word(event);
    if (!word) return 0;
    web->key_typed(*word);
    return 1;
}

// The shift and lock keys after a keydown or keyup event, as bits: 1 Shift,
// 2 Ctrl, 4 Alt, 8 Caps Lock, 16 Num Lock, 32 Scroll Lock, 64 the left Shift
// held, 128 the right Shift held (Shift alone, with neither known, counts as
// the left one).
EMSCRIPTEN_KEEPALIVE void talvane_shifts_held(int bits) {
    pc::WebFrontend* web = pc::WebFrontend::running();
    if (!web) return;
    pc::HeldShifts held;
    held.left_shift = (bits & 64) != 0 || (bits & (1 | 64 | 128)) == 1;
    held.right_shift = (bits & 128) != 0;
    held.ctrl = (bits & 2) != 0;
    held.alt = (bits & 4) != 0;
    held.caps_lock = (bits & 8) != 0;
    held.num_lock = (bits & 16) != 0;
    held.scroll_lock = (bits & 32) != 0;
    web->shifts_held(held);
}

// Stops the running program at its next call of the frontend.
EMSCRIPTEN_KEEPALIVE void talvane_stop() {
    if (pc::WebFrontend* web = pc::WebFrontend::running()) web->request_stop();
}

// Pauses (1) or resumes (0) the running program.
EMSCRIPTEN_KEEPALIVE void talvane_pause(int paused) {
    if (pc::WebFrontend* web = pc::WebFrontend::running()) web->set_paused(paused != 0);
}

// 0 at the PC's pace, 1 twice it, 2 as fast as the page can (silent).
EMSCRIPTEN_KEEPALIVE void talvane_set_speed(int speed) {
    if (speed < 0 || speed > 2) return;
    if (pc::WebFrontend* web = pc::WebFrontend::running()) web->set_speed(static_cast<pc::WebSpeed>(speed));
}

// The monitor the screen is shown on, by name ("rgb", "composite", "green",
// "amber", "white"), and the CRT look (1) or not (0). Returns 0 for a name
// that is none of them.
EMSCRIPTEN_KEEPALIVE int talvane_set_monitor(const char* name, int crt) {
    const std::optional<pc::Monitor> monitor = pc::monitor_named(name);
    if (!monitor) return 0;
    if (pc::WebFrontend* web = pc::WebFrontend::running()) web->set_monitor(*monitor, crt != 0);
    return 1;
}

// What the running program does, for the page's status line: its virtual
// time in seconds, negative when no program runs.
EMSCRIPTEN_KEEPALIVE double talvane_seconds() {
    pc::WebFrontend* web = pc::WebFrontend::running();
    return web ? web->seconds() : -1.0;
}

// Bits: 1 the speaker sounds, 2 bytes reached the printer since the last call.
EMSCRIPTEN_KEEPALIVE int talvane_activity() {
    pc::WebFrontend* web = pc::WebFrontend::running();
    if (!web) return 0;
    const pc::WebActivity now = web->activity();
    return (now.sounding ? 1 : 0) | (now.printing ? 2 : 0);
}

}  // extern "C"
