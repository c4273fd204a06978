// measured_run - runs a program and says how long it took and how much
// memory it held at most.
//
//   build/benchmarks/measured_run FILE PROGRAM [ARGUMENTS...]
//
// Writes "SECONDS KILOBYTES" to FILE: the wall time from starting the
// program to its end, and its peak resident memory. Exits with the
// program's status (128 + N for signal N). whole_run.py runs each program
// through it, because the peak a process is told of a child it started
// includes its own memory from before the child's exec (Linux carries the
// figure over), so the one starting it must be small; and so that the
// times leave out the starter's own start.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
    if (argc < 3 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(argc < 3 ? stderr : stdout, "usage: measured_run FILE PROGRAM [ARGUMENTS...]\n");
        return argc < 3 ? 2 : 0;
    }
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "measured_run: cannot start %s: %s\n", argv[2], std::strerror(errno));
        return 1;
    }
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::fprintf(stderr, "measured_run: cannot run %s: %s\n", argv[2], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::fprintf(stderr, "measured_run: lost %s: %s\n", argv[2], std::strerror(errno));
            return 1;
        }
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double seconds = static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e9;
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out || std::fprintf(out, "%.9f %ld\n", seconds, usage.ru_maxrss) < 0 || std::fclose(out) != 0) {
        std::fprintf(stderr, "measured_run: cannot write %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
