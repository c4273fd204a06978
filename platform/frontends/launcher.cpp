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
    HeadlessFrontend headless(*capture, {options.keys, options.quiet, true});
    headless.begin(machine);
    machine.set_frontend(&headless);

    int status = 0;
    std::string ended = "to the end";
    try {
        MachineScope scope(machine);
        try {
            entry();
        } catch (const ProgramStopped& stopped) {
            status = stopped.exit_status;
            ended = "stopped early";
        }
        headless.program_ended(machine);
        capture->finish(machine, program.name, ended);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", program.name, failure.what());
        status = 1;
    }
    if (trace && std::fclose(trace) != 0) {
        std::fprintf(stderr, "%s: cannot write trace file %s\n", program.name, options.trace_file.c_str());
        status = 1;
    }
    if (status == 0 && !options.quiet) {
        std::fprintf(stderr, "%s: %zu screens and %.1f s of virtual time in %s/index.html\n", program.name,
                     capture->snapshots().size(), machine.clock.seconds(), capture->directory().c_str());
    }
    return status;
}

}  // namespace pc
