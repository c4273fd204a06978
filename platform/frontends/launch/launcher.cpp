#include "pc/launch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "devices/printer_models.h"
#include "frontends/capture/capture.h"
#include "frontends/capture/headless.h"
#include "frontends/capture/output_folder.h"
#include "frontends/capture/printable.h"
#include "frontends/launch/options.h"
#include "frontends/launch/run.h"
#include "frontends/launch/standard_streams.h"
#include "frontends/launch/stop_signals.h"
#include "frontends/window/window_opener.h"
#include "machine/machine.h"
#include "tables/beam.h"

namespace pc {

namespace {

// Whether everything written to `file` reached it, and why not.
std::pair<bool, std::string> written_cleanly(std::FILE* file, bool close, int known_error = 0) {
    const bool earlier_failure = std::ferror(file) != 0;
    errno = 0;
    const bool flushed = (close ? std::fclose(file) : std::fflush(file)) == 0;
    const int error = known_error ? known_error : errno;
    return {!earlier_failure && flushed, error ? std::strerror(error) : "a write failed"};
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
    // Before anything is opened: no capture file may become standard output.
    const bool output_closed = take_closed_standard_descriptors();
    // Standard output closed early (a pipe into `head`): the write fails and
    // is reported instead of killing the run mid-capture.
    std::signal(SIGPIPE, SIG_IGN);
    // From the start: a signal before the program runs stops it at its first
    // step. Caught to the process's end, so that a late one cannot kill it
    // with a status its finished index does not give.
    StopSignals::catch_them();
    auto output_failure = [&](int known_error = 0) {
        auto [ok, reason] = written_cleanly(stdout, false, known_error);
        if (!ok && output_closed) reason = "it is closed";
        if (!ok) std::fprintf(stderr, "%s: cannot write standard output: %s\n", program.name, reason.c_str());
        return !ok;
    };
    std::string error;
    const std::optional<HostOptions> parsed = parse_options(argc, argv, program, error);
    if (!parsed) {
        std::fprintf(stderr, "%s: %s\n", program.name, error.c_str());
        return 2;
    }
    const HostOptions& options = *parsed;
    if (options.help) {
        std::fputs(usage_text(program).c_str(), stdout);
        return output_failure() ? 1 : 0;
    }

    // Whatever can refuse the run is settled before anything is written:
    // the capture of an earlier run and the trace file stay as they are.
    std::unique_ptr<CaptureDirectory> capture;
    auto refuse = [&](const std::string& why) {
        std::fprintf(stderr, "%s: %s\n", program.name, why.c_str());
        return 2;
    };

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
    if (options.window && !window) return refuse("--window: " + why_headless);
    std::optional<OutputFolder> folder;
    try {
        folder.emplace(options.out_dir);
    } catch (const std::exception& failure) {
        return refuse(std::string(failure.what()) + " (--out DIR chooses another folder)");
    }
    // Opened without truncating: a file there is emptied only once the run goes ahead.
    std::FILE* trace = nullptr;
    if (!options.trace_file.empty()) {
        const int descriptor = ::open(options.trace_file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        trace = descriptor < 0 ? nullptr : ::fdopen(descriptor, "w");
        if (!trace) {
            const std::string why = std::strerror(errno);
            if (descriptor >= 0) ::close(descriptor);
            return refuse("cannot write trace file " + printable(options.trace_file) + ": " + why);
        }
    }
    std::unique_ptr<VideoFile> video;
    if (!options.video_file.empty()) {
        try {
            video = std::make_unique<VideoFile>(options.video_file, options.monitor);
        } catch (const std::exception& failure) {
            if (trace) std::fclose(trace);
            return refuse(std::string("--video: ") + failure.what());
        }
    }
    try {
        struct stat status {};
        const bool regular = trace && ::fstat(::fileno(trace), &status) == 0 && S_ISREG(status.st_mode);
        if (regular && ::ftruncate(::fileno(trace), 0) != 0) {
            throw std::runtime_error("cannot write trace file " + printable(options.trace_file) + ": " +
                                     std::strerror(errno));
        }
        capture = std::make_unique<CaptureDirectory>(std::move(*folder), options.monitor, program.name);
    } catch (const std::exception& failure) {
        if (trace) std::fclose(trace);
        std::fprintf(stderr, "%s: %s\n", program.name, failure.what());
        return 1;
    }
    if (video) capture->record_video(std::move(video));
    capture->set_max_snapshots(options.max_snapshots);
    capture->set_cut_short([] {
        const char* signal_name = StopSignals::cutting();
        return std::string(signal_name ? signal_name : "");
    });
    const std::string shown_out = printable(capture->directory());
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
                         why_headless.c_str(), shown_out.c_str());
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
    std::string said;  // the failure said last, not said twice
    auto say_failure = [&](const std::string& failure) {
        if (failure != said) std::fprintf(stderr, "%s: %s\n", program.name, failure.c_str());
        said = failure;
    };
    auto run_and_finish = [&] {
        outcome = run_program(machine, capturing, entry);
        // From here a signal cuts the finish short: the program did not wait for one.
        if (outcome.end == RunEnd::to_the_end || outcome.end == RunEnd::exited) StopSignals::program_ended();
        if (outcome.stopped_by_signal() && !options.quiet) {
            std::fprintf(stderr, "%s: %s; finishing the capture\n", program.name, describe(outcome).c_str());
        }
        if (window && outcome.end != RunEnd::failed) {
            if (window->display_lost()) {
                outcome.end = RunEnd::display_lost;
                // A failure (status 1), said also with --quiet.
                std::fprintf(stderr, "%s: the display went away; finishing the capture\n", program.name);
            } else if (window->window_destroyed()) {
                outcome.end = RunEnd::window_destroyed;
                if (!options.quiet) {
                    std::fprintf(stderr, "%s: another program destroyed the window; finishing the capture\n",
                                 program.name);
                }
            }
        }
        // A file of the capture could not be written: the run stops there, said at once.
        if (outcome.end == RunEnd::failed) say_failure(outcome.failure);
        try {
            capture->finish(machine, program.name, describe(outcome));
            if (window && !capture->printed().empty()) {
                window->note_when_finished(printed_note(*capture), capture->directory());
            }
        } catch (const std::exception& failure) {
            // One line tells the user; the index lists any further failures.
            if (said.empty()) say_failure(failure.what());
            outcome.status = 1;
        }
    };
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
    // A signal the capture met as it was finished (after the program ended)
    // ends the run as a stop; one after the index was written finds nothing left to stop.
    if (outcome.status == 0 && !capture->noticed_stop().empty()) {
        outcome.status = 128 + StopSignals::first();
        if (!options.quiet) {
            const char* cut = StopSignals::cutting();
            std::fprintf(stderr, "%s: %s came as the capture was finished%s; see %s/index.html\n", program.name,
                         StopSignals::name(StopSignals::first()), cut ? " and cut it short" : "", shown_out.c_str());
        }
    }
    // A write error anywhere in the trace or in the console text echoed to
    // standard output fails the run as a capture file's would.
    if (trace) {
        const auto [ok, reason] = written_cleanly(trace, true);
        if (!ok) {
            std::fprintf(stderr, "%s: cannot write trace file %s: %s\n", program.name,
                         printable(options.trace_file).c_str(), reason.c_str());
            if (outcome.status == 0) outcome.status = 1;
        }
    }
    if (output_failure(headless.echo_error()) && outcome.status == 0) outcome.status = 1;
    if (outcome.status == 0 && !options.quiet) {
        if (window) {
            std::fprintf(stderr, "%s: %s after %.1f s of virtual time; %s; capture in %s/index.html\n",
                         program.name,
                         outcome.end == RunEnd::to_the_end || outcome.end == RunEnd::exited ? "ended" : "window closed",
                         machine.clock.seconds(), window->sound_summary().c_str(), shown_out.c_str());
        }
        if (frontend == &headless) {
            const std::size_t screens = capture->snapshots().size();
            std::fprintf(stderr, "%s: %zu %s and %.1f s of virtual time in %s/index.html\n", program.name, screens,
                         screens == 1 ? "screen" : "screens", machine.clock.seconds(), shown_out.c_str());
        }
    }
    return outcome.status;
}

}  // namespace pc
