#include "pc/launch.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "devices/printer_models.h"
#include "frontends/capture/capture.h"
#include "frontends/capture/headless.h"
#include "frontends/launch/options.h"
#include "frontends/launch/run.h"
#include "frontends/window/window_opener.h"
#include "machine/machine.h"
#include "tables/beam.h"

namespace pc {

namespace {

// SIGINT and SIGTERM stop the program at its next access to the machine; the
// capture is then finished as far as the program got. A second signal of
// the same kind ends the process at once.
extern "C" void stop_on_signal(int signal_number) {
    Machine::request_stop(128 + signal_number);
    std::signal(signal_number, SIG_DFL);
}

void stop_on_signals() {
    struct sigaction action {};
    action.sa_handler = stop_on_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // Standard output closed early (a pipe into `head`): the write fails and
    // is reported at the end instead of killing the run mid-capture.
    std::signal(SIGPIPE, SIG_IGN);
}


// What a run printed, in a few words for the window ("1 page and printout.pdf").
std::string printed_note(const CaptureDirectory& capture) {
    std::size_t pages = 0;
    bool pdf = false;
    for (const std::string& name : capture.printed()) {
        if (name.rfind("page-", 0) == 0) ++pages;
        if (name == "printout.pdf") pdf = true;
    }
    std::string note = std::to_string(pages) + (pages == 1 ? " page" : " pages");
    if (pdf) note += " and printout.pdf";
    return note;
}

}  // namespace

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

    // Whatever can refuse the run is settled before the capture directory is
    // opened: opening it clears the capture of an earlier run.
    std::unique_ptr<CaptureDirectory> capture;
    std::FILE* trace = nullptr;
    if (!options.trace_file.empty()) {
        trace = std::fopen(options.trace_file.c_str(), "w");
        if (!trace) {
            std::fprintf(stderr, "%s: cannot write trace file %s: %s\n", program.name,
                         options.trace_file.c_str(), std::strerror(errno));
            return 2;
        }
    }

    std::unique_ptr<VideoFile> video;
    if (!options.video_file.empty()) {
        try {
            video = std::make_unique<VideoFile>(options.video_file, options.monitor);
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "%s: --video: %s\n", program.name, failure.what());
            if (trace) std::fclose(trace);
            return 2;
        }
    }

    // A window where there is a display to show it on, headless otherwise.
    std::unique_ptr<OpenWindow> window;
    std::string why_headless;
    if (!options.headless) {
        WindowSettings settings{program.name, key_words(options.keys), options.fast, options.quiet, options.exit_at_end,
                                options.out_dir,
                                [&capture](const std::string& name) { capture->screenshots().add(name); },
                                options.monitor, options.crt};
        window = open_window(settings, why_headless);
    }
    if (options.window && !window) {
        std::fprintf(stderr, "%s: --window: %s\n", program.name, why_headless.c_str());
        if (trace) std::fclose(trace);
        return 2;
    }
    try {
        capture = std::make_unique<CaptureDirectory>(options.out_dir, options.monitor);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s (--out DIR chooses another folder)\n", program.name, failure.what());
        if (trace) std::fclose(trace);
        return 2;
    }
    if (video) capture->record_video(std::move(video));
    MachineConfig config = options.machine;
    config.start = start_moment(options, static_cast<bool>(window));
    Machine machine(config);
    machine.printer.attach(make_printer_model(options.printer));
    machine.set_trace(trace);
    HeadlessFrontend headless(*capture, {options.keys, options.poll_wait_cycles, options.quiet, true});
    Frontend* frontend = &headless;

    if (!options.quiet && !options.headless) {
        if (window) {
            std::fprintf(stderr, "%s: showing the PC in a window (--headless saves every screen to files instead)\n",
                         program.name);
        } else {
            std::fprintf(stderr, "%s: running headless (%s); every screen goes to %s\n", program.name,
                         why_headless.c_str(), capture->directory().c_str());
        }
    }
    if (window) {
        window->begin(machine);
        frontend = window.get();
    }
    if (frontend == &headless) {
        headless.begin(machine);
        // Now and then the capture takes what the run made, also from a
        // program that never waits; a video, every frame.
        machine.set_poll_interval(options.video_file.empty() ? static_cast<std::uint64_t>(cpu_hz / 10)
                                                             : beam::cycles_per_frame);
    }
    // The headless frontend saves the last screen itself; the capture keeps
    // the one a window showed.
    CapturingFrontend capturing(*frontend, *capture, frontend != &headless);
    machine.set_frontend(&capturing);

    RunOutcome outcome;
    auto run_and_finish = [&] {
        outcome = run_program(machine, capturing, entry);
        if (outcome.stopped_by_signal() && !options.quiet) {
            std::fprintf(stderr, "%s: %s; finishing the capture\n", program.name, describe(outcome).c_str());
        }
        if (window && outcome.end != RunEnd::failed) {
            if (window->display_lost()) {
                outcome.end = RunEnd::display_lost;
                if (!options.quiet) {
                    std::fprintf(stderr, "%s: the display went away; finishing the capture\n", program.name);
                }
            } else if (window->window_destroyed()) {
                outcome.end = RunEnd::window_destroyed;
                if (!options.quiet) {
                    std::fprintf(stderr, "%s: another program destroyed the window; finishing the capture\n",
                                 program.name);
                }
            }
        }
        if (outcome.end == RunEnd::failed) {
            // A snapshot could not be written: the run stops there.
            std::fprintf(stderr, "%s: %s\n", program.name, outcome.failure.c_str());
        }
        try {
            capture->finish(machine, program.name, describe(outcome));
            if (window && !capture->printed().empty()) window->note_when_finished(printed_note(*capture), capture->directory());
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "%s: %s\n", program.name, failure.what());
            outcome.status = 1;
        }
    };
    stop_on_signals();
    // The window shows on this thread while the program runs on its own.
    if (window) {
        window->run(run_and_finish);
        // Screenshots taken while the ended program's last screen showed.
        try {
            capture->update_index();
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "%s: %s\n", program.name, failure.what());
            if (outcome.status == 0) outcome.status = 1;
        }
    } else {
        run_and_finish();
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    // A write error anywhere in the trace or in the console text echoed to
    // standard output fails the run as a capture file's would.
    auto closed_cleanly = [](std::FILE* file, bool close) {
        const bool earlier_failure = std::ferror(file) != 0;
        errno = 0;
        const bool flushed = (close ? std::fclose(file) : std::fflush(file)) == 0;
        return std::make_pair(!earlier_failure && flushed, std::string(errno ? std::strerror(errno) : "a write failed"));
    };
    if (trace) {
        const auto [ok, reason] = closed_cleanly(trace, true);
        if (!ok) {
            std::fprintf(stderr, "%s: cannot write trace file %s: %s\n", program.name, options.trace_file.c_str(),
                         reason.c_str());
            if (outcome.status == 0) outcome.status = 1;
        }
    }
    if (const auto [ok, reason] = closed_cleanly(stdout, false); !ok) {
        std::fprintf(stderr, "%s: cannot write standard output: %s\n", program.name, reason.c_str());
        if (outcome.status == 0) outcome.status = 1;
    }
    if (outcome.status == 0 && !options.quiet) {
        if (window) {
            std::fprintf(stderr, "%s: %s after %.1f s of virtual time; %s; capture in %s/index.html\n",
                         program.name,
                         outcome.end == RunEnd::to_the_end || outcome.end == RunEnd::exited ? "ended" : "window closed",
                         machine.clock.seconds(), window->sound_summary().c_str(), capture->directory().c_str());
        }
        if (frontend == &headless) {
            const std::size_t screens = capture->snapshots().size();
            std::fprintf(stderr, "%s: %zu %s and %.1f s of virtual time in %s/index.html\n", program.name, screens,
                         screens == 1 ? "screen" : "screens", machine.clock.seconds(), capture->directory().c_str());
        }
    }
    return outcome.status;
}

}  // namespace pc
