// A run that ends badly still leaves an honest capture: standard descriptors
// closed, signals at awkward moments, a full disk, a folder in use or taken
// away, an output that cannot be written. Each case checks every file left:
// an index that is complete and links only what is there, no half-written file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/program_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::uint32_t little32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

bool complete_png(const std::string& bytes) {
    static const std::string signature = "\x89PNG\r\n\x1A\n";
    static const std::string end = std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    return bytes.size() > signature.size() + end.size() && bytes.compare(0, signature.size(), signature) == 0 &&
           bytes.compare(bytes.size() - end.size(), end.size(), end) == 0;
}

// The files a page links (href="..." and src="..."), those of other sites left out.
std::vector<std::string> local_links(const std::string& html) {
    std::vector<std::string> links;
    for (const std::string attribute : {"href=\"", "src=\""}) {
        for (std::size_t at = html.find(attribute); at != std::string::npos; at = html.find(attribute, at + 1)) {
            const std::size_t start = at + attribute.size();
            const std::string link = html.substr(start, html.find('"', start) - start);
            if (link.find_first_of("#:") == std::string::npos) links.push_back(link);
        }
    }
    return links;
}

// Every file of the capture is whole and every page of the index links only
// files that are there. Returns index.html.
std::string expect_honest_capture(const fs::path& out, const std::string& what) {
    const std::string index = file_bytes(out / "index.html");
    EXPECT_NE(index.find("</html>"), std::string::npos) << what << ": index.html is not complete";
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        const std::string bytes = file_bytes(entry.path());
        const fs::path extension = entry.path().extension();
        EXPECT_NE(extension, ".part") << what << ": " << name << " left half-written";
        if (extension == ".png") {
            EXPECT_TRUE(complete_png(bytes)) << what << ": " << name;
        } else if (extension == ".json") {
            EXPECT_EQ(bytes.substr(bytes.size() < 2 ? 0 : bytes.size() - 2), "}\n") << what << ": " << name;
        } else if (extension == ".bin") {
            EXPECT_TRUE(bytes.size() == 16384 || bytes.size() == 32768) << what << ": " << name;
        }
        if (extension == ".html") {
            EXPECT_NE(bytes.find("</html>"), std::string::npos) << what << ": " << name;
            for (const std::string& link : local_links(bytes)) {
                EXPECT_TRUE(fs::exists(out / link)) << what << ": " << name << " links " << link << ", not there";
            }
        }
        if (name == "sound.wav" && bytes.size() < 44) {
            ADD_FAILURE() << what << ": sound.wav has no whole header";
        } else if (name == "sound.wav") {
            EXPECT_EQ(little32(bytes, 4), bytes.size() - 8) << what << ": the WAV header's size";
            EXPECT_EQ(little32(bytes, 40), bytes.size() - 44) << what << ": the WAV header's data size";
        }
    }
    return index;
}

// A program started with chosen descriptors: each of 0, 1, 2 closed (-2),
// left as the test's (-1) or given a descriptor of the test's.
struct Started {
    pid_t pid = -1;
};

Started start(const std::string& program, const std::vector<std::string>& arguments, int in, int out, int err) {
    const std::string path = program_path(program);
    std::vector<std::string> words{path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int given[] = {in, out, err};
    for (int descriptor = 0; descriptor < 3; ++descriptor) {
        if (given[descriptor] == -2) posix_spawn_file_actions_addclose(&actions, descriptor);
        if (given[descriptor] >= 0) posix_spawn_file_actions_adddup2(&actions, given[descriptor], descriptor);
    }
    Started started;
    EXPECT_EQ(posix_spawn(&started.pid, path.c_str(), &actions, nullptr, argv.data(), environ), 0) << path;
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

// The exit status (128 + N for signal N), or -1 after killing it at the time limit.
int wait_for(pid_t pid, std::chrono::seconds limit = 30s) {
    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - started > limit) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(10ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool wait_until(const std::function<bool()>& done, std::chrono::seconds limit = 20s) {
    const auto started = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - started > limit) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

int open_log(const fs::path& path) { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); }

// A pipe whose buffer is full: a program writing to it blocks until the test reads.
struct FullPipe {
    int read_end = -1, write_end = -1;
    FullPipe() {
        int ends[2];
        EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
        read_end = ends[0];
        write_end = ends[1];
        const int flags = fcntl(write_end, F_GETFL);
        fcntl(write_end, F_SETFL, flags | O_NONBLOCK);
        const std::string filler(4096, '.');
        while (::write(write_end, filler.data(), filler.size()) > 0) {}
        while (::write(write_end, ".", 1) > 0) {}
        fcntl(write_end, F_SETFL, flags);
    }
    ~FullPipe() {
        if (read_end >= 0) ::close(read_end);
        if (write_end >= 0) ::close(write_end);
    }
    // Everything the program wrote, once it has closed its end.
    std::string drain() {
        ::close(write_end);
        write_end = -1;
        std::string text;
        char buffer[65536];
        ssize_t count;
        while ((count = ::read(read_end, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(count));
        const std::size_t start = text.find_first_not_of('.');
        return start == std::string::npos ? "" : text.substr(start);
    }
};

// The process is blocked writing to a pipe.
bool blocked_in_pipe_write(pid_t pid) {
    const std::string wchan = file_bytes("/proc/" + std::to_string(pid) + "/wchan");
    return wchan.find("pipe_write") != std::string::npos || wchan.find("pipe_wait") != std::string::npos;
}

// Signal `signal_number` has been delivered to (or is no longer waiting for) the process.
bool delivered(pid_t pid, int signal_number) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::uint64_t bit = std::uint64_t{1} << (signal_number - 1);
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("ShdPnd:", 0) == 0 || line.rfind("SigPnd:", 0) == 0) {
            if (std::stoull(line.substr(7), nullptr, 16) & bit) return false;
        }
    }
    return true;
}

// ---- Descriptors -------------------------------------------------------------

TEST(CaptureFaults, ClosedStandardDescriptorsNeverBecomeACaptureFile) {
    struct Case {
        bool close_input, close_error;
        bool trace;
    };
    for (const Case c : {Case{false, false, false}, Case{false, false, true}, Case{true, true, false}}) {
        const fs::path out = scratch_dir("closed-descriptors");
        const fs::path log = out.string() + ".log";
        const fs::path trace = out.string() + ".trace";
        std::vector<std::string> arguments{"--headless", "--out", out.string()};
        if (c.trace) arguments.insert(arguments.end(), {"--trace", trace.string()});
        const int log_file = open_log(log);
        const int status = wait_for(start("sysinfo", arguments, c.close_input ? -2 : -1, -2, c.close_error ? -2 : log_file).pid);
        ::close(log_file);
        const std::string what = std::string("stdin ") + (c.close_input ? "closed" : "open") +
                                 (c.trace ? ", --trace" : "") + (c.close_error ? ", stderr closed" : "");
        EXPECT_EQ(status, 1) << what << ": the console text had nowhere to go";
        if (!c.close_error) {
            EXPECT_NE(file_bytes(log).find("sysinfo: cannot write standard output: it is closed"), std::string::npos)
                << what << ": " << file_bytes(log);
        }
        expect_honest_capture(out, what);
        const std::string console = file_bytes(out / "console.txt");
        ASSERT_GT(console.size(), 20u) << what;
        const std::string some_text = console.substr(0, 20);
        for (const fs::path& file : {out / "sound.wav", out / "001-exit.bin", trace}) {
            if (fs::exists(file)) {
                EXPECT_EQ(file_bytes(file).find(some_text), std::string::npos) << what << ": in " << file;
            }
        }
        fs::remove_all(out);
        fs::remove(log);
        fs::remove(trace);
    }
}

TEST(CaptureFaults, AnOutputThatCannotBeWrittenIsSaidWithItsReason) {
    // A pipe nobody reads any more, and a full device, for the console text and for --help.
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    ::close(ends[0]);
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    struct Case {
        const char* arguments;
        int output;
        const char* message;
    };
    const fs::path out = scratch_dir("unwritable-output");
    const Case cases[] = {
        {"--headless", ends[1], "cannot write standard output: Broken pipe"},
        {"--headless", full, "cannot write standard output: No space left on device"},
        {"--help", ends[1], "cannot write standard output: Broken pipe"},
        {"--help", full, "cannot write standard output: No space left on device"},
    };
    for (const Case& c : cases) {
        const fs::path log = out.string() + ".log";
        const int log_file = open_log(log);
        const int status = wait_for(start("sysinfo", {c.arguments, "--quiet", "--out", out.string()}, -1, c.output, log_file).pid);
        ::close(log_file);
        const std::string what = std::string(c.arguments) + " into " + (c.output == full ? "/dev/full" : "a closed pipe");
        EXPECT_EQ(status, 1) << what;
        EXPECT_EQ(file_bytes(log), std::string("sysinfo: ") + c.message + "\n") << what;
        fs::remove(log);
    }
    ::close(ends[1]);
    ::close(full);
}

// ---- Signals -----------------------------------------------------------------

// The capture of an earlier run into `out`, stopped by SIGTERM after its first screen.
void earlier_capture(const fs::path& out) {
    const Started run = start("long_run_program", {"--headless", "--quiet", "--out", out.string()}, -1, -1, -1);
    ASSERT_TRUE(wait_until([&] { return fs::exists(out / "001-key.json"); }));
    kill(run.pid, SIGTERM);
    ASSERT_EQ(wait_for(run.pid), 143);
    ASSERT_TRUE(fs::exists(out / "002-exit.png"));
}

TEST(CaptureFaults, ARunKilledOutrightLeavesNothingOfTheEarlierRun) {
    const fs::path out = scratch_dir("killed");
    earlier_capture(out);
    const Started run = start("long_run_program", {"--headless", "--quiet", "--out", out.string()}, -1, -1, -1);
    ASSERT_TRUE(wait_until([&] { return fs::exists(out / "001-key.json"); }));
    std::this_thread::sleep_for(300ms);
    kill(run.pid, SIGKILL);
    EXPECT_EQ(wait_for(run.pid), 128 + SIGKILL);
    const std::string index = expect_honest_capture(out, "killed");
    EXPECT_NE(index.find("This run has not finished"), std::string::npos) << index;
    EXPECT_EQ(index.find("screens; run"), std::string::npos) << "the earlier run's index: " << index;
    EXPECT_FALSE(fs::exists(out / "002-exit.png")) << "the earlier run's last screen";
    EXPECT_GT(fs::file_size(out / "sound.wav"), 44u) << "the sound so far";
}

// A video takes its name only once it is whole: while it is being written,
// and after SIGKILL, there is only NAME.part; a run stopped by SIGTERM
// finishes it under its name.
TEST(CaptureFaults, AVideoTakesItsNameOnlyWhenWhole) {
    const struct {
        int signal_number;
        int status;
        bool named;
    } cases[] = {{SIGKILL, 128 + SIGKILL, false}, {SIGTERM, 143, true}};
    for (const auto& c : cases) {
        const fs::path out = scratch_dir("video-" + std::to_string(c.signal_number));
        const fs::path video = out / "run.mkv";
        const Started run = start("long_run_program",
                                  {"--headless", "--quiet", "--out", out.string(), "--video", video.string()}, -1, -1, -1);
        if (!wait_until([&] { return fs::exists(out / "001-key.json"); })) {
            if (wait_for(run.pid) == 2) GTEST_SKIP() << "this build has no FFmpeg";
            FAIL() << "no first screen";
        }
        EXPECT_FALSE(fs::exists(video)) << "named while it is being written";
        EXPECT_TRUE(fs::exists(out / "run.mkv.part"));
        kill(run.pid, c.signal_number);
        EXPECT_EQ(wait_for(run.pid), c.status);
        EXPECT_EQ(fs::exists(video), c.named) << c.signal_number;
        if (c.named) {
            EXPECT_FALSE(fs::exists(out / "run.mkv.part"));
        }
    }
}

TEST(CaptureFaults, SighupStopsARunAsSigtermDoes) {
    const fs::path out = scratch_dir("sighup");
    const Started run = start("long_run_program", {"--headless", "--quiet", "--out", out.string()}, -1, -1, -1);
    ASSERT_TRUE(wait_until([&] { return fs::exists(out / "001-key.json"); }));
    kill(run.pid, SIGHUP);
    EXPECT_EQ(wait_for(run.pid), 129);
    EXPECT_NE(expect_honest_capture(out, "SIGHUP").find("run stopped by SIGHUP at "), std::string::npos);
}

// The second SIGTERM of GNU timeout (to the process, then to its group)
// comes while the capture is being finished: it is let be. The run is held
// at the message it writes just before finishing (its stderr a full pipe),
// so the second signal always comes then.
TEST(CaptureFaults, ARepeatedSigtermWhileFinishingKeepsTheCapture) {
    const fs::path out = scratch_dir("second-sigterm");
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    const Started run = start("long_run_program", {"--headless", "--out", out.string()}, -1, -1, ends[1]);
    ASSERT_TRUE(wait_until([&] { return fs::exists(out / "001-key.json"); }));
    std::this_thread::sleep_for(100ms);
    // Fill the pipe: the next message blocks the run.
    const int flags = fcntl(ends[1], F_GETFL);
    fcntl(ends[1], F_SETFL, flags | O_NONBLOCK);
    while (::write(ends[1], ".", 1) > 0) {}
    fcntl(ends[1], F_SETFL, flags);
    kill(run.pid, SIGTERM);
    ASSERT_TRUE(wait_until([&] { return delivered(run.pid, SIGTERM) && blocked_in_pipe_write(run.pid); }));
    kill(run.pid, SIGTERM);
    ASSERT_TRUE(wait_until([&] { return delivered(run.pid, SIGTERM); }));
    ::close(ends[1]);
    std::string output;
    std::thread reader([&] {
        char buffer[65536];
        ssize_t count;
        while ((count = ::read(ends[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(count));
    });
    const int status = wait_for(run.pid);
    reader.join();
    ::close(ends[0]);
    EXPECT_EQ(status, 143);
    const std::string index = expect_honest_capture(out, "a second SIGTERM");
    EXPECT_NE(index.find("run stopped by SIGTERM at "), std::string::npos) << index;
    EXPECT_TRUE(fs::exists(out / "002-exit.png"));
}

// A signal after the program ended on its own, while its pages are written:
// the pages stop there, and the index and the exit status say so. The run is
// held at its exit snapshot's message (stderr a full pipe).
TEST(CaptureFaults, ASignalAfterTheProgramEndedCutsItsPagesShort) {
    for (const int signal_number : {SIGINT, SIGTERM}) {
        const fs::path out = scratch_dir("signal-after-end");
        FullPipe messages;
        const Started run = start("prntest", {"--headless", "--out", out.string()}, -1, -1, messages.write_end);
        ASSERT_TRUE(wait_until([&] { return blocked_in_pipe_write(run.pid); }));
        kill(run.pid, signal_number);
        ASSERT_TRUE(wait_until([&] { return delivered(run.pid, signal_number); }));
        std::string output;
        std::thread reader([&] { output = messages.drain(); });
        const int status = wait_for(run.pid);
        reader.join();
        const std::string name = signal_number == SIGINT ? "SIGINT" : "SIGTERM";
        EXPECT_EQ(status, 128 + signal_number) << name;
        EXPECT_NE(output.find("prntest: " + name + " came as the capture was finished and cut it short"),
                  std::string::npos)
            << output;
        const std::string index = expect_honest_capture(out, name);
        EXPECT_NE(index.find("The capture was cut short by " + name), std::string::npos) << index;
        EXPECT_FALSE(fs::exists(out / "page-1.png")) << output << index;
        fs::remove_all(out);
    }
}

// ---- Snapshots -----------------------------------------------------------------

TEST(CaptureFaults, AProgramWaitingForKeysOverAndOverSavesItsScreenOnce) {
    const fs::path out = scratch_dir("key-loop");
    const Started run = start("long_run_program", {"--headless", "--quiet", "--keys", "k", "--out", out.string()}, -1, -1, -1);
    ASSERT_TRUE(wait_until([&] { return fs::exists(out / "001-key.json"); }));
    std::this_thread::sleep_for(1s);
    kill(run.pid, SIGTERM);
    EXPECT_EQ(wait_for(run.pid), 143);
    const std::string index = expect_honest_capture(out, "key loop");
    std::set<std::string> snapshots;
    for (const auto& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() == ".json") snapshots.insert(entry.path().stem().string());
    }
    // The first wait (for "k"), then the same screen at every wait after it, and the end.
    EXPECT_EQ(snapshots, (std::set<std::string>{"001-key", "002-exit"}));
    const std::size_t caption = index.find("001-key &mdash; key at ");
    const std::string said = "s, mode 4; the same screen ";
    const std::size_t repeats = caption == std::string::npos ? caption : index.find(said, caption);
    ASSERT_NE(repeats, std::string::npos) << index;
    EXPECT_GT(std::stoul(index.substr(repeats + said.size())), 10u) << index.substr(caption, 200);
}

TEST(CaptureFaults, PastTheLimitSnapshotsStopAndTheIndexSaysWhere) {
    const fs::path out = scratch_dir("limit");
    const ProgramResult result = run_program("cgademo", "--headless --max-snapshots 5 --out " + quoted(out));
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("the limit of 5 screens is reached at "), std::string::npos) << result.output;
    const std::string index = expect_honest_capture(out, "limit");
    EXPECT_NE(index.find("5 screens; run to the end."), std::string::npos) << index;
    EXPECT_NE(index.find("The limit of 5 screens was reached at "), std::string::npos) << index;
    EXPECT_NE(index.find("later screens were not saved"), std::string::npos) << index;
    EXPECT_TRUE(fs::exists(out / "005-key.png"));
    EXPECT_FALSE(fs::exists(out / "006-key.png"));
    EXPECT_FALSE(fs::exists(out / "006-mode.png"));
}

// ---- The folder ------------------------------------------------------------------

TEST(CaptureFaults, ASecondRunIntoTheSameFolderIsRefused) {
    const fs::path out = scratch_dir("in-use");
    const Started first = start("long_run_program", {"--headless", "--quiet", "--out", out.string()}, -1, -1, -1);
    ASSERT_TRUE(wait_until([&] { return fs::exists(out / "001-key.json"); }));
    const ProgramResult second = run_program("sysinfo", "--headless --out " + quoted(out));
    EXPECT_EQ(second.status, 2) << second.output;
    EXPECT_EQ(second.output, "sysinfo: output directory " + out.string() +
                                 " is in use by another run (--out DIR chooses another folder)\n");
    kill(first.pid, SIGTERM);
    EXPECT_EQ(wait_for(first.pid), 143);
    EXPECT_FALSE(fs::exists(out / "001-exit.json")) << "sysinfo's screen";
    expect_honest_capture(out, "in use");
}

TEST(CaptureFaults, AFolderRemovedOrReplacedMidRunStopsItWithAMessage) {
    for (const bool remade : {false, true}) {
        const fs::path out = scratch_dir("taken-away");
        const fs::path log = out.string() + ".log";
        const int log_file = open_log(log);
        const Started run = start("long_run_program", {"--headless", "--quiet", "--out", out.string()}, -1, -1, log_file);
        ::close(log_file);
        ASSERT_TRUE(wait_until([&] { return fs::exists(out / "001-key.json"); }));
        std::this_thread::sleep_for(300ms);  // the first screen's files all written
        fs::remove_all(out);
        if (remade) fs::create_directories(out);
        const int status = wait_for(run.pid);
        const std::string output = file_bytes(log);
        EXPECT_EQ(status, 1) << output;
        EXPECT_EQ(output, "long_run_program: output directory " + out.string() + " was removed during the run\n");
        if (remade) {
            EXPECT_FALSE(fs::exists(out / "index.html")) << "an index there would speak of files it lacks";
        }
        fs::remove_all(out);
        fs::remove(log);
    }
}

TEST(CaptureFaults, AnOutFolderWithAControlCharacterKeepsEachMessageOnItsLine) {
    const fs::path out = scratch_dir("line\nbreak");
    const ProgramResult result = run_program("sysinfo", "--headless --out " + quoted(out), "/dev/null");
    EXPECT_EQ(result.status, 0) << result.output;
    std::string shown = out.string();
    shown.replace(shown.find('\n'), 1, "\\n");
    EXPECT_NE(result.output.find(shown + "/001-exit.png  exit at"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("time in " + shown + "/index.html\n"), std::string::npos) << result.output;
}

// ---- A full disk -------------------------------------------------------------------

// A small file system of its own (tmpfs) at `at`, in a mount namespace of
// this test process's own; false where mounting is not allowed.
bool small_disk(const fs::path& at, const std::string& size) {
    static const bool own_namespace =
        unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!own_namespace) return false;
    fs::create_directories(at);
    return mount("none", at.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
}

TEST(CaptureFaults, AFullDiskIsSaidAtOnceAndLeavesAnHonestCapture) {
    struct Case {
        const char* program;
        const char* size;
        bool stops_mid_run;  // the disk fills while the program runs (not as the capture is finished)
    };
    // Too small for the index's room, for the first screens, for the sound
    // (which would otherwise take the last bytes), and for the printed pages.
    // The sound is made on a thread of its own, which may meet the full disk
    // only after a short run's end: the 2m case may say either.
    for (const Case c : {Case{"cgademo", "16k", true}, Case{"cgademo", "64k", true}, Case{"cgademo", "300k", true},
                         Case{"cgademo", "2m", false}, Case{"prntest", "80k", false}, Case{"daisytest", "120k", false}}) {
        const fs::path disk = scratch_dir(std::string("full-disk-") + c.program + "-" + c.size);
        if (!small_disk(disk, c.size)) GTEST_SKIP() << "no small file system can be mounted here";
        const fs::path out = disk / "out";
        const ProgramResult result = run_program(c.program, "--headless --quiet --out " + quoted(out), "/dev/null");
        const std::string what = std::string(c.program) + " on " + c.size + ": " + result.output;
        EXPECT_EQ(result.status, 1) << what;
        EXPECT_EQ(result.output.find("libpng"), std::string::npos) << what;
        if (!fs::exists(out / "index.html")) {
            // Refused before anything: not even the room for the index was there.
            EXPECT_NE(result.output.find(out.string() + "/index.html: No space left on device\n"), std::string::npos)
                << what;
            EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << what;
            EXPECT_TRUE(fs::is_empty(out)) << what;
            umount(disk.c_str());
            continue;
        }
        // One line says the disk is full, when it fills (not at the end of a long run).
        EXPECT_NE(result.output.find(": No space left on device\n"), std::string::npos) << what;
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << what;
        const std::string index = expect_honest_capture(out, what);
        EXPECT_NE(index.find("No space left on device"), std::string::npos) << what << index;
        if (c.stops_mid_run) {
            EXPECT_NE(index.find("; run stopped at "), std::string::npos) << what << index;
        }
        EXPECT_FALSE(fs::exists(out / ".index-room")) << what;
        umount(disk.c_str());
    }
}

}  // namespace
