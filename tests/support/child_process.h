// child_process.h - a program started in the background, for tests that act
// on it while it runs (press keys, close its window, send it a signal).
//
//   Child run({program_path("cgademo"), "--window"}, {"DISPLAY=:5"}, dir / "run.txt");
//   run.signal(SIGINT);
//   EXPECT_EQ(run.wait(5s), 130) << run.output();
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/program_run.h"

extern char** environ;

// Asks a helper process (an X server, a window manager) to end, and kills
// it if it has not ended within `grace`: a server stuck on a loaded host
// must not hold the test process until its time limit.
inline void stop_process(pid_t& pid, std::chrono::milliseconds grace = std::chrono::seconds(5)) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid = -1;
}

// A program started in the background, its stdout and stderr to a file (or
// stderr to a file of its own).
class Child {
public:
    // `environment` entries NAME=VALUE replace or add; NAME= alone removes.
    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
          const std::filesystem::path& output, const std::filesystem::path& errors = {})
        : output_(output) {
        std::vector<std::string> env;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            bool replaced = false;
            for (const std::string& change : environment) {
                if (text.compare(0, change.find('=') + 1, change, 0, change.find('=') + 1) == 0) replaced = true;
            }
            if (!replaced) env.push_back(text);
        }
        for (const std::string& change : environment) {
            if (change.back() != '=') env.push_back(change);
        }
        pid_ = fork();
        if (pid_ == 0) {
            std::FILE* out = std::fopen(output.c_str(), "w");
            if (out) {
                dup2(fileno(out), 1);
                dup2(fileno(out), 2);
            }
            std::FILE* err = errors.empty() ? nullptr : std::fopen(errors.c_str(), "w");
            if (err) dup2(fileno(err), 2);
            std::vector<char*> argv, envp;
            for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            for (const std::string& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
            envp.push_back(nullptr);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
    }
    ~Child() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The exit status once it has ended, waiting at most `limit`.
    std::optional<int> wait(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!status_) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return status_;
    }
    std::string output() const { return file_bytes(output_); }
    void signal(int number) const { kill(pid_, number); }

private:
    std::filesystem::path output_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};
