// A headless run maps only what it uses: libpng, zlib and the C++ runtime.
// The window (SDL2, Xlib) and the video writer (FFmpeg) load their
// libraries when they are wanted; a library linked into every program
// slows every run's start (the dynamic loader maps it and what it brings).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

}  // namespace
