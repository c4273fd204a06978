/*
 * Takes one program from the command line to an exit status. The options, the output directory and
 * the trace file are settled before the machine is built, so a refusal there runs nothing. A
 * headless frontend is made in any case, and a window that opens takes its place; only the chosen
 * one is begun and given to the machine. The run is a closure that leaves its result in status and
 * ended, which the closing messages and the return value then use.
 */
#include "frontends/launcher.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "devices/printer_models.h"
#include "frontends/capture.h"
#include "frontends/headless.h"
#include "machine/machine.h"
#ifdef TALVANE_HAVE_SDL2
#include "frontends/window.h"
#endif

namespace pc {

int launch(int argc, char** argv, const ProgramInfo& program, ProgramEntry entry) {
    std::string error;
    const std::optional<HostOptions> parsed = parse_options(argc, argv, program, error);
    if (!parsed) {
        std::fprintf(stderr, "%s: %s\n", program.name, error.c_str());
        return 2;
    }
    const HostOptions& options = *parsed;
    if (options.help) {
        std::fputs(usage_text(program).c_str(), stdout);
        return 0;
    }

    // Declared ahead of the machine and the frontends, so it is destroyed after them; the headless
    // frontend is built on a reference to it.
    std::unique_ptr<CaptureDirectory> capture;
    try {
        capture = std::make_unique<CaptureDirectory>(options.out_dir);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", program.name, failure.what());
        return 2;
    }
    std::FILE* trace = nullptr;
    if (!options.trace_file.empty()) {
        trace = std::fopen(options.trace_file.c_str(), "w");
        if (!trace) {
            std::fprintf(stderr, "%s: cannot write trace file %s: %s\n", program.name,
                         options.trace_file.c_str(), std::strerror(errno));
            return 2;
        }
    }

    Machine machine(options.machine);
    machine.printer.attach(make_printer_model(options.printer));
    machine.set_trace(trace);
    // Built even when a window is wanted, since whether one opens is known only further down. It
    // stays unbegun if the window takes over.
    HeadlessFrontend headless(*capture, {options.keys, options.quiet, true});
    Frontend* frontend = &headless;

    // A window where there is a display to show it on, headless otherwise.
#ifdef TALVANE_HAVE_SDL2
    std::unique_ptr<WindowFrontend> window;
    std::string why_headless;
    if (!options.headless) {
        window = WindowFrontend::open({program.name, options.keys, options.fast, options.quiet, options.out_dir},
                                      why_headless);
    }
#else
    const std::string why_headless = "this build has no SDL2";
    // Stands where the window pointer would, so the tests of window below compile without SDL2 and
    // take the headless path.
    const bool window = false;
#endif
    // Only an explicit --window makes a missing window an error; otherwise the run goes on
    // headless and the message below gives the reason.
    if (options.window && !window) {
        std::fprintf(stderr, "%s: --window: %s\n", program.name, why_headless.c_str());
        if (trace) std::fclose(trace);
        return 2;
    }
    if (!options.quiet && !options.headless) {
        if (window) {
            std::fprintf(stderr, "%s: showing the PC in a window (--headless saves every screen to files instead)\n",
                         program.name);
        } else {
            std::fprintf(stderr, "%s: running headless (%s); every screen goes to %s\n", program.name,
                         why_headless.c_str(), capture->directory().c_str());
        }
    }
#ifdef TALVANE_HAVE_SDL2
    if (window) {
        window->begin(machine);
        frontend = window.get();
    }
#endif
    if (frontend == &headless) headless.begin(machine);
    machine.set_frontend(frontend);

    int status = 0;
    std::string ended = "to the end";
    auto run_program = [&] {
        try {
            MachineScope scope(machine);
            // A stop is an ordinary end: it is caught here, inside the scope, so the frontend is
            // still told and the capture still finished. Any other standard exception, from the
            // program or from that finishing work, goes to the outer handler and makes the status
            // 1.
            try {
                entry();
            } catch (const ProgramStopped& stopped) {
                status = stopped.exit_status;
                ended = "stopped early";
            }
            frontend->program_ended(machine);
            capture->finish(machine, program.name, ended);
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "%s: %s\n", program.name, failure.what());
            status = 1;
        }
    };
#ifdef TALVANE_HAVE_SDL2
    // The window shows on this thread while the program runs on its own.
    if (window) {
        window->run(run_program);
    } else {
        run_program();
    }
#else
    run_program();
#endif
    // Buffered trace text may reach the disk only at fclose, so a full disk can first show here.
    // Such a failure replaces the status the program left.
    if (trace && std::fclose(trace) != 0) {
        std::fprintf(stderr, "%s: cannot write trace file %s\n", program.name, options.trace_file.c_str());
        status = 1;
    }
    // A run with a non-zero status gets no summary; its status, or the error already printed,
    // speaks for it.
    if (status == 0 && !options.quiet) {
#ifdef TALVANE_HAVE_SDL2
        if (window) {
            std::fprintf(stderr, "%s: %s after %.1f s of virtual time; %s; capture in %s/index.html\n",
                         program.name, ended == "to the end" ? "ended" : "window closed", machine.clock.seconds(),
                         window->sound_summary().c_str(), capture->directory().c_str());
        }
#endif
        if (frontend == &headless) {
            std::fprintf(stderr, "%s: %zu screens and %.1f s of virtual time in %s/index.html\n", program.name,
                         capture->snapshots().size(), machine.clock.seconds(), capture->directory().c_str());
        }
    }
    return status;
}

}  // namespace pc
