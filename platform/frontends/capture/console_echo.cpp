#include "frontends/capture/console_echo.h"

namespace pc {

void ConsoleEcho::put(std::uint8_t byte) {
    if (held_carriage_return_) {
        held_carriage_return_ = false;
        if (byte != '\n') std::fputc('\r', out_);
    }
    switch (byte) {
        case '\r': held_carriage_return_ = true; break;
        case 0x07: break;
        default:
            std::fputc(byte, out_);
            line_open_ = byte != '\n';
            break;
    }
}

void ConsoleEcho::finish() {
    if (held_carriage_return_ || line_open_) std::fputc('\n', out_);
    held_carriage_return_ = line_open_ = false;
    std::fflush(out_);
}

}  // namespace pc
