#include "frontends/launch/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pc {

bool take_closed_standard_descriptors() {
    bool output_closed = false;
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        // open() gives the lowest free descriptor: this one, the lower ones being open.
        const int taken = ::open("/dev/null", O_RDONLY);
        if (taken >= 0 && taken != descriptor) {
            ::dup2(taken, descriptor);
            ::close(taken);
        }
        if (descriptor == 1) output_closed = true;
    }
    return output_closed;
}

}  // namespace pc
