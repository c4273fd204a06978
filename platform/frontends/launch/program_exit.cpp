#include "frontends/launch/program_exit.h"

#include <csetjmp>

#include "machine/frontend.h"

namespace {

// Where exit() goes back to while a program runs on this thread. A jump, not
// an exception: exit() is declared never to throw, and like exit() the jump
// leaves the program's frames as they are (the programs hold nothing that
// needs undoing: no allocation, no destructors).
thread_local std::jmp_buf* exit_point = nullptr;
thread_local int exit_status = 0;

}  // namespace

extern "C" [[noreturn]] void __real_exit(int status);

extern "C" [[noreturn]] void __wrap_exit(int status) {
    if (exit_point) {
        exit_status = status;
        std::longjmp(*exit_point, 1);
    }
    __real_exit(status);
}

namespace pc {

namespace {

// The jump lands in this frame, which holds nothing a jump could skip.
bool returned_normally(ProgramEntry entry, std::jmp_buf& point) {
    if (setjmp(point) != 0) return false;
    entry();
    return true;
}

}  // namespace

std::optional<int> run_until_exit(ProgramEntry entry) {
    std::jmp_buf point;
    std::jmp_buf* const outer = exit_point;
    exit_point = &point;
    try {
        const bool returned = returned_normally(entry, point);
        exit_point = outer;
        if (returned) return std::nullopt;
        return exit_status;
    } catch (const ProgramExited& exited) {
        exit_point = outer;
        return exited.exit_status;
    } catch (...) {
        exit_point = outer;
        throw;
    }
}

}  // namespace pc
