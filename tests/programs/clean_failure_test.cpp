// Every program fails cleanly: bad host input exits 2 with one line before
// anything runs; a write error during the capture is reported and exits
// non-zero; SIGINT, SIGTERM and SIGHUP stop a run promptly with every file complete.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "support/program_run.h"

// Runs the programs as child processes and checks how they end and what they leave on disk. The
// exit status separates the outcomes: 2 for input refused before the run, 1 for a write error met
// during it, 128 plus the signal number for a stopped run. Most tests go through run_program; the
// signal test spawns its program itself, because it needs the process id while the program is
// still running, and passes environ on to it. The refused-run test removes display variables from
// this process, so whatever runs later in the same process lacks them too.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Filled once, before main starts the tests, and shared by the refusal test's loop over programs.
const std::vector<std::string> programs = listed_programs();

TEST(CleanFailure, BadHostInputExitsTwoWithOneLineAndRunsNothing) {
    // A regular file used as a parent path: creating a directory beneath it fails.
    const fs::path blocker = scratch_dir("bad-input-blocker");
    { std::ofstream(blocker.string()) << "a file, not a directory"; }
    const fs::path out = scratch_dir("bad-input-out");
    struct Case {
        std::string arguments;
        std::string message;
    };
    // Several cases sit just outside a range or format: 0x10000 is one more than 16 bits hold, 256
    // one more than a byte, 86401 s one second more than a day, and 1985 had no 29 February. The
    // values are shell text, so '' passes an empty argument and printf makes real control
    // characters.
    const Case cases[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"stray", "unknown option 'stray'"},
        {"-x", "unknown option '-x'"},
        {"--out", "--out needs a value"},
        {"--out ''", "--out needs a directory"},
        {"--keys", "--keys needs a value"},
        {"--keys space,nokey", "unknown key name 'nokey'"},
        {"--keys a,,b", "unknown key name ''"},
        {"--keys 0x10000", "unknown key name '0x10000'"},
        {"--keys 0xZZ", "unknown key name '0xZZ'"},
        {"--trace", "--trace needs a value"},
        {"--trace ''", "--trace needs a file name"},
        {"--printer", "--printer needs a value"},
        {"--printer laser", "is not ibm, daisy or none"},
        {"--equipment", "--equipment needs a value"},
        {"--equipment 0x10000", "is not a 16-bit number"},
        {"--equipment lots", "is not a 16-bit number"},
        {"--memory -1", "is not a size in kilobytes"},
        {"--memory 65536", "is not a size in kilobytes"},
        {"--memory 0x", "is not a size in kilobytes"},
        {"--model 256", "is not a byte"},
        {"--model", "--model needs a value"},
        {"--keys 2.5:space", "'2.5' is not a time in seconds"},
        {"--keys 1s:a,0.5s:b", "'0.5s:b' is earlier than the key before it"},
        {"--keys 86401s:a", "'86401s' is not a time in seconds"},
        {"--keys 1.2345s:a", "'1.2345s' is not a time in seconds"},
        {"--keys 1s:nokey", "unknown key name 'nokey'"},
        {"--poll-wait", "--poll-wait needs a value"},
        {"--poll-wait 1s", "'1s' is not a time in seconds"},
        {"--poll-wait -1", "'-1' is not a time in seconds"},
        {"--clock", "--clock needs a value"},
        {"--clock yesterday", "'yesterday' is not now or a date and time"},
        {"--clock 1979-12-31T23:59:59", "is not now or a date and time from 1980 to 2099"},
        {"--clock 1985-02-29", "is not now or a date"},
        {"--clock 1984-03-01T24:00:00", "is not now or a date"},
        {"--clock 1984-03-01T09:30", "is not now or a date"},
        {"--headless --window", "exclude each other"},
        // Control characters in an argument are shown escaped, keeping the one line.
        {"\"$(printf 'bad\nname')\"", "unknown option 'bad\\nname'"},
        {"--keys \"$(printf 'a,\033')\"", "unknown key name '\\x1b'"},
        {"--printer \"$(printf 'ibm\r')\"", "'ibm\\r' is not ibm"},
        {"--out " + quoted(blocker / "sub"), "cannot create output directory"},
        {"--out /proc/version/sub", "cannot create output directory"},
        {"--trace /nonexistent-dir/trace.txt", "cannot write trace file"},
        {"--trace " + quoted(fs::temp_directory_path()), "cannot write trace file"},
    };
    // With an empty list the loops below would run nothing and the test would pass without
    // checking a program.
    ASSERT_FALSE(programs.empty()) << "no programs in bin/programs.txt";
    for (const std::string& program : programs) {
        for (const Case& c : cases) {
            // The trace and output cases name their own paths; the rest would
            // write to `out` if they ran.
            const bool own_out = c.arguments.find("--out") != std::string::npos;
            // A case with its own --out gets no second one, and the case text comes last, so that
            // an option without its value really ends the command line.
            const std::string arguments = "--headless " + (own_out ? "" : "--out " + quoted(out) + " ") + c.arguments;
            const ProgramResult result = run_program(program, arguments);
            const std::string what = std::string(program) + " " + arguments + ": " + result.output;
            EXPECT_EQ(result.status, 2) << what;
            EXPECT_NE(result.output.find(std::string(program) + ": "), std::string::npos) << what;
            EXPECT_NE(result.output.find(c.message), std::string::npos) << what;
            // One newline means one line of message: a usage text after it, or a raw newline
            // echoed from the bad argument, would make the count larger.
            EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << what;
            // The directory is shared by the programs and cases, so an index left by a run that
            // should have been refused shows up here at once.
            EXPECT_FALSE(fs::exists(out / "index.html")) << what;
        }
    }
    fs::remove(blocker);
    fs::remove_all(out);
}

// Every file of a capture directory with its bytes.
std::map<std::string, std::string> capture_files(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename().string()] = file_bytes(entry.path());
    return files;
}

TEST(CleanFailure, ARefusedRunLeavesTheEarlierCaptureAsItWas) {
    const fs::path out = scratch_dir("refused-out");
    ASSERT_EQ(run_program("prntest", "--headless --quiet --out " + quoted(out)).status, 0);
    const std::map<std::string, std::string> earlier = capture_files(out);
    // Makes sure there is sound, a printed page and a snapshot to lose; otherwise the comparisons
    // below could pass on an almost empty directory.
    ASSERT_TRUE(earlier.count("sound.wav") && earlier.count("page-1.png") && earlier.count("001-exit.png"));

    // No display for --window to find (the SDL video driver chosen by hand would be one).
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
    for (const char* arguments : {"--window", "--trace /nonexistent-dir/trace.txt", "--headless --bogus"}) {
        const ProgramResult result = run_program("prntest", std::string(arguments) + " --out " + quoted(out));
        EXPECT_EQ(result.status, 2) << arguments << ": " << result.output;
        // A run clears old snapshots and pages from its directory as it starts, so a refusal has
        // to come before that clearing. The maps are compared inside EXPECT_TRUE to keep whole
        // files out of the failure message.
        EXPECT_TRUE(capture_files(out) == earlier) << arguments << " changed the earlier capture";
    }
    // Nor is a trace file emptied by a run refused for another reason.
    const fs::path trace = out.string() + "-trace.txt";
    // The trace path itself is writable in both runs; they are refused for the display or the
    // output directory. Opening the trace for writing before those checks would already have
    // emptied it.
    for (const std::string& arguments : {"--window --out " + quoted(out), std::string("--headless --out /proc/version/sub")}) {
        { std::ofstream(trace) << "an earlier trace"; }
        const ProgramResult result = run_program("prntest", arguments + " --trace " + quoted(trace));
        EXPECT_EQ(result.status, 2) << arguments << ": " << result.output;
        EXPECT_EQ(file_bytes(trace), "an earlier trace") << arguments;
    }
    fs::remove(trace);
}

// A capture directory prepared so that one file of the run cannot be written.
struct WriteError {
    const char* program;
    const char* blocked;  // the file made unwritable ("" for the trace and stdout cases)
    const char* extra;    // more arguments
    // Where run_program sends standard output; "" in the cases that do not redirect it.
    const char* stdout_to;
    // Text expected in the program's output: the failing file's name or the start of the
    // complaint.
    const char* message;
};

TEST(CleanFailure, AWriteErrorDuringTheCaptureIsReportedAndFailsTheRun) {
    // /dev/full can be opened, but each write to it fails for lack of space. The trace case
    // therefore gets past the check that refuses an unwritable path with status 2, and fails only
    // once the run is writing.
    const WriteError cases[] = {
        {"cgademo", "console.txt", "", "", "cannot write"},
        {"cgademo", "sound.wav", "", "", "cannot write"},
        {"cgademo", "index.html", "", "", "cannot write"},
        {"cgademo", "002-key.png", "", "", "002-key.png"},
        {"tandemo", "003-key.bin", "", "", "003-key.bin"},
        {"prntest", "lpt1.prn", "", "", "lpt1.prn"},
        {"daisytest", "page-1.png", "", "", "page-1.png"},
        {"sysinfo", "001-exit.json", "", "", "001-exit.json"},
        {"cgademo", "", "--trace /dev/full", "", "cannot write trace file /dev/full"},
        {"sysinfo", "", "", "/dev/full", "cannot write standard output"},
    };
    for (const WriteError& c : cases) {
        const fs::path out = scratch_dir(std::string("write-error-") + c.program);
        fs::create_directories(out);
        const std::string blocked = c.blocked;
        // Snapshots and printed pages of an earlier run are cleared from the
        // directory at the start, so their names are blocked by a directory;
        // the other files by a link to a full disk.
        const fs::path extension = fs::path(blocked).extension();
        if (blocked.empty()) {
        } else if (extension == ".png" || extension == ".bin" || extension == ".json") {
            // The inner directory keeps the blocking one from being empty, so a plain remove at
            // the start of the run cannot take it away, and a directory cannot be opened as a file
            // to write.
            fs::create_directories(out / blocked / "in-the-way");
        } else {
            fs::create_symlink("/dev/full", out / blocked);
        }
        const ProgramResult result =
            run_program(c.program, "--headless --quiet --out " + quoted(out) + " " + c.extra, c.stdout_to);
        const std::string what = std::string(c.program) + " with " + (blocked.empty() ? c.extra : blocked) +
                                 (*c.stdout_to ? " and stdout to /dev/full" : "") + ": " + result.output;
        EXPECT_EQ(result.status, 1) << what;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << what;
        // A blocked index is a link to /dev/full, which reads as NUL bytes without end, so it must
        // not be read back. In the other cases the index has to be finished in spite of the
        // failure.
        if (blocked != "index.html") {
            const std::string index = file_bytes(out / "index.html");
            EXPECT_NE(index.find("</html>"), std::string::npos) << what;
            if (!blocked.empty()) {
                EXPECT_NE(index.find(blocked), std::string::npos) << "the index names the failure: " << what;
            }
        }
        fs::remove_all(out);
    }
}

// ---- Signals ----------------------------------------------------------------

std::uint32_t little32(const std::string& bytes, std::size_t at) {
    // Each byte goes through uint8_t so that values from 80h up are not sign-extended, and the top
    // byte is widened to unsigned before its shift by 24. Bytes 24 08 00 00 in hex give 24h + 800h
    // = 2084. The caller must make sure that at + 3 lies inside the string.
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint8_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
}

// A PNG whose signature opens it and whose IEND chunk closes it.
bool complete_png(const std::string& bytes) {
    static const std::string signature = "\x89PNG\r\n\x1A\n";
    // The length is given because the text begins with NUL bytes, at which a plain C string would
    // end: 4 bytes of zero length, 4 of chunk type and 4 of checksum make 12.
    static const std::string end = std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    // The size test comes first: with fewer than 12 bytes the subtraction for the tail's position
    // would wrap round.
    return bytes.size() > signature.size() + end.size() && bytes.compare(0, signature.size(), signature) == 0 &&
           bytes.compare(bytes.size() - end.size(), end.size(), end) == 0;
}

struct SignalCase {
    int signal_number;
    // 128 plus the signal number, as shells report it: SIGINT is 2 and gives 130, SIGTERM 15 gives
    // 143, SIGHUP 1 gives 129.
    int status;
    const char* ended;
};

TEST(CleanFailure, SigintAndSigtermStopAHeadlessRunWithEveryFileComplete) {
    const SignalCase cases[] = {{SIGINT, 130, "stopped by SIGINT"}, {SIGTERM, 143, "stopped by SIGTERM"},
                                {SIGHUP, 129, "stopped by SIGHUP"}};
    for (const SignalCase& c : cases) {
        const fs::path out = scratch_dir("signal-" + std::to_string(c.signal_number));
        // Beside the capture directory, not in it, so the walk over the capture meets only the
        // run's own files.
        const fs::path log = out.string() + ".log";
        const std::string program = program_path("long_run_program");
        const std::string out_text = out.string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Must follow the open: descriptor 2 becomes a copy of the new descriptor 1, and both
        // share one file position, so neither stream overwrites the other.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--headless"),
                        const_cast<char*>("--out"), const_cast<char*>(out_text.c_str()), nullptr};
        pid_t pid = 0;
        // Started without a shell, so pid is the program itself and the signal reaches it
        // directly.
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0) << program;
        posix_spawn_file_actions_destroy(&actions);

        // Once the key snapshot is written, the program is in its endless loop.
        const auto started = std::chrono::steady_clock::now();
        // Running out of the 20 s is not reported here; the signal is sent all the same and the
        // checks on the files decide.
        while (!fs::exists(out / "001-key.json") &&
               std::chrono::steady_clock::now() - started < std::chrono::seconds(20)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_EQ(kill(pid, c.signal_number), 0);
        const auto signalled = std::chrono::steady_clock::now();
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs and its pid once it has
        // ended, which also collects the status.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() - signalled > std::chrono::seconds(10)) {
                // SIGKILL cannot be caught, so the blocking wait after it ends and leaves no
                // zombie behind.
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                FAIL() << "no stop within 10 s of the signal";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const std::string output = file_bytes(log);
        // The program has to catch the signal and exit by itself. Death by the signal's default
        // action would show as 130 in a shell too, but WIFEXITED is false for it.
        ASSERT_TRUE(WIFEXITED(status)) << output;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << output;
        EXPECT_NE(output.find(c.ended), std::string::npos) << output;

        // The index says where the run stopped; every file it names is whole.
        const std::string index = file_bytes(out / "index.html");
        EXPECT_NE(index.find(c.ended), std::string::npos) << index;
        EXPECT_NE(index.find("</html>"), std::string::npos);
        EXPECT_NE(file_bytes(out / "console.txt").find("waiting\r\n"), std::string::npos);
        int pngs = 0;
        for (const auto& entry : fs::directory_iterator(out)) {
            const std::string name = entry.path().filename().string();
            const std::string bytes = file_bytes(entry.path());
            if (entry.path().extension() == ".png") {
                ++pngs;
                EXPECT_TRUE(complete_png(bytes)) << name;
                EXPECT_NE(index.find(name), std::string::npos) << name;
            } else if (entry.path().extension() == ".json") {
                // The closing brace and newline come last, so a file cut off part way fails here.
                EXPECT_EQ(bytes.substr(bytes.size() - 2), "}\n") << name;
            } else if (entry.path().extension() == ".bin") {
                EXPECT_EQ(bytes.size(), 16384u) << name;
            }
        }
        EXPECT_EQ(pngs, 2) << "the key snapshot and the exit snapshot";
        const std::string wav = file_bytes(out / "sound.wav");
        ASSERT_GT(wav.size(), 44u);
        EXPECT_EQ(wav.compare(0, 4, "RIFF"), 0);
        // The RIFF size at byte 4 counts what follows the first 8 bytes, and the data size at byte
        // 40 what follows the 44-byte header. Both depend on the final length, so they match only
        // if the header was settled when the run was stopped.
        EXPECT_EQ(little32(wav, 4), wav.size() - 8);
        EXPECT_EQ(little32(wav, 40), wav.size() - 44);
        // 2 * 44100 / 10 is 8820 bytes, a tenth of a second of two-byte samples at 44100 a second.
        EXPECT_GT(wav.size(), 44u + 2 * 44100 / 10) << "the tone of the run's first moments is there";
        fs::remove_all(out);
        fs::remove(log);
    }
}

}  // namespace
