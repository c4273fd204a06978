/*
 * Filters a program's output byte by byte on its way to a C stream; the state kept between calls
 * decides what becomes of a held CR and whether finish() still owes a line end.
 */
#include "frontends/capture/console_echo.h"

#include <cerrno>

namespace pc {

void ConsoleEcho::put(std::uint8_t byte) {
    if (held_carriage_return_) {
        held_carriage_return_ = false;
        // Of CR CR LF the first CR goes out here; the second is held in its turn and dropped at
        // the LF.
        if (byte != '\n') write('\r');
    }
    switch (byte) {
        case '\r': held_carriage_return_ = true; break;
        case 0x07: break;
        default:
            write(byte);
            line_open_ = byte != '\n';
            break;
    }
}

void ConsoleEcho::finish() {
    if (held_carriage_return_ || line_open_) write('\n');
    held_carriage_return_ = line_open_ = false;
    if (std::fflush(out_) != 0 && error_ == 0) error_ = errno;
}

void ConsoleEcho::write(int byte) {
    if (std::fputc(byte, out_) == EOF && error_ == 0) error_ = errno;
}

}  // namespace pc
