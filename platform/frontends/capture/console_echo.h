// console_echo.h - the console text a program writes, echoed to the host's stdout.
//
// DOS ends each line with CR LF; a host terminal and files take LF alone, so a
// CR right before an LF is dropped (a lone CR still goes out). BEL has already
// sounded through the speaker and is not echoed. finish() ends an unfinished
// last line, as the DOS prompt starts on a line of its own.
//
//   ConsoleEcho echo(stdout);
//   echo.put('\r'); echo.put('\n');   // writes "\n"
#pragma once

#include <cstdint>
#include <cstdio>

namespace pc {

class ConsoleEcho {
public:
    explicit ConsoleEcho(std::FILE* out) : out_(out) {}

    void put(std::uint8_t byte);
    void finish();
    // The errno of the first write that failed (a closed pipe's EPIPE), 0 if none.
    int error() const { return error_; }

private:
    void write(int byte);

    std::FILE* out_;
    int error_ = 0;
    bool held_carriage_return_ = false;  // waits to see whether LF follows
    bool line_open_ = false;             // the last line written has no line end yet
};

}  // namespace pc
