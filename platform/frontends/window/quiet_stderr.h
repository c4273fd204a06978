// quiet_stderr.h - keeps the host libraries' own messages off the terminal.
//
// The sound and display libraries print to standard error while they look
// for devices (ALSA's "cannot find card '0'", a missing runtime directory);
// none of that is the user's business, and the window says in one line of its
// own what it found. While a QuietStderr lives, file descriptor 2 goes to
// /dev/null. Use it only around such library calls, while no other thread of
// ours may write to standard error.
//
//   { QuietStderr quiet; SDL_InitSubSystem(SDL_INIT_AUDIO); }
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace pc {

class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(2);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace pc
