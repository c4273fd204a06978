// program_run.h - running a built program as a person would, for whole-program tests.
//
//   const fs::path out = scratch_dir("title");
//   const ProgramResult result = run_program("cgademo", "--headless --quiet --out " + quoted(out));
//   EXPECT_EQ(result.status, 0) << result.output;
//
// The arguments go through the shell: a path among them is given quoted().
// The output is standard output and standard error together; the status is
// the exit status, or 128 + the signal's number when a signal ended it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/fresh_machine.h"

// `text` as one word of the shell, whatever it holds (spaces, quotes, $).
inline std::string quoted(const std::string& text) {
    std::string word = "'";
    for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}
inline std::string quoted(const std::filesystem::path& path) { return quoted(path.string()); }

struct ProgramResult {
    int status = -1;
    std::string output;
};

// `stdout_to`, when given, takes the program's standard output instead
// (its standard error is still read); without `with_stderr` standard error
// is dropped and the output is standard output alone.
inline ProgramResult run_program(const std::string& program, const std::string& arguments,
                                 const std::string& stdout_to = "", bool with_stderr = true) {
    const std::string command = quoted(program_path(program)) + " " + arguments +
                                (with_stderr ? " 2>&1" : " 2>/dev/null") +
                                (stdout_to.empty() ? "" : " >" + quoted(stdout_to)) + " </dev/null";
    ProgramResult result;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int status = pclose(pipe);
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.status = 128 + WTERMSIG(status);
    return result;
}

// A path of the test's own under the system's temporary folder, not yet
// there; whatever the test leaves there is removed when the test process ends.
inline std::filesystem::path scratch_dir(const std::string& name) {
    struct Made {
        std::vector<std::filesystem::path> paths;
        ~Made() {
            std::error_code ignored;
            for (const auto& path : paths) std::filesystem::remove_all(path, ignored);
        }
    };
    static Made made;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("talvane-test-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    made.paths.push_back(dir);
    return dir;
}

inline std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The project's programs, as the build lists them in bin/programs.txt (the
// first column of each line).
inline std::vector<std::string> listed_programs() {
    std::ifstream list(program_path("programs.txt"));
    std::vector<std::string> names;
    for (std::string line; std::getline(list, line);) {
        if (!line.empty()) names.push_back(line.substr(0, line.find('\t')));
    }
    return names;
}
