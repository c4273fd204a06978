// A headless run maps only what it uses: libpng, zlib and the C++ runtime.
// The window (SDL2, Xlib) and the video writer (FFmpeg) load their
// libraries when they are wanted; a library linked into every program
// slows every run's start (the dynamic loader maps it and what it brings).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fresh_machine.h"

namespace {

// What the dynamic loader would map for `program`, one library a line (as ldd has it).
std::vector<std::string> mapped_by(const std::string& program) {
    std::vector<std::string> libraries;
    const std::string command = "LD_TRACE_LOADED_OBJECTS=1 '" + program + "' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return libraries;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        const std::size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        text = text.substr(start, text.find_first_of(" \t\n", start) - start);
        libraries.push_back(text.substr(text.rfind('/') + 1));
    }
    pclose(pipe);
    return libraries;
}

TEST(MappedLibraries, AProgramMapsOnlyPngZlibAndTheRuntime) {
    // Sanitizer builds add their runtimes; older C libraries keep threads and dlopen apart.
    const std::vector<std::string> allowed = {"linux-vdso", "linux-gate", "ld-linux", "libc.", "libm.", "libstdc++",
                                              "libgcc_s",   "libpng",     "libz.",    "libpthread", "libdl.",
                                              "librt.",     "libasan",    "libubsan"};
    for (const char* name : {"cgademo", "sysinfo", "prntest"}) {
        const std::vector<std::string> libraries = mapped_by(program_path(name));
        ASSERT_FALSE(libraries.empty()) << name << ": the loader listed nothing";
        for (const std::string& library : libraries) {
            bool known = false;
            for (const std::string& prefix : allowed) known = known || library.rfind(prefix, 0) == 0;
            EXPECT_TRUE(known) << name << " maps " << library;
        }
    }
}

// What `command` loads while it runs, as the dynamic loader's log has it (one "file=" line a library).
std::string loaded_while_running(const std::string& command) {
    std::string log;
    std::FILE* pipe = popen(("LD_DEBUG=files " + command + " 2>&1 >/dev/null").c_str(), "r");
    if (!pipe) return log;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) log += line;
    pclose(pipe);
    return log;
}

// qpdf is loaded for a printout alone: a run that prints no page never maps it.
TEST(MappedLibraries, OnlyARunThatPrintsLoadsQpdf) {
    const std::filesystem::path out = std::filesystem::temp_directory_path() / ("mapped-qpdf-" + std::to_string(getpid()));
    struct Run {
        const char* arguments;
        bool prints;
    };
    for (const Run& run : {Run{"prntest --printer none", false}, Run{"sysinfo", false}, Run{"prntest", true}}) {
        SCOPED_TRACE(run.arguments);
        std::filesystem::remove_all(out);
        const std::string log = loaded_while_running(program_path("") + run.arguments + " --headless --quiet --out '" +
                                                     out.string() + "'");
        ASSERT_NE(log.find("file="), std::string::npos) << "the loader logged nothing";
        const bool pdf = std::filesystem::exists(out / "printout.pdf");
        EXPECT_EQ(run.prints, std::filesystem::exists(out / "page-1.png"));
        // Where qpdf is not installed, a printing run has no PDF and loads nothing more.
        EXPECT_EQ(run.prints && pdf, log.find("file=libqpdf") != std::string::npos) << log;
    }
    std::filesystem::remove_all(out);
}

}  // namespace
