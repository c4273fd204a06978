#include "real_mode.h"

namespace pc::dos {

namespace {

// INT n takes its number as an immediate, so each interrupt has its own copy.
// BP, DS and ES are kept around the call: some BIOSes lose BP in int 10h. DS
// is the register set's for the call (the program's own when it gives 0); it
// is pushed first, while the stack still is where the compiler addresses it.
template <std::uint8_t number>
void raise(const Registers& in, Registers& out) {
    std::uint32_t ax = in.ax.x, bx = in.bx.x, cx = in.cx.x, dx = in.dx.x, si = in.si.x, di = in.di.x;
    const std::uint16_t ds = in.ds != 0 ? in.ds : program_segment();
    bool carry, zero;
    asm volatile(
        "pushw %[ds]\n\t"
        "pushl %%ebp\n\t"
        "pushw %%ds\n\t"
        "pushw %%es\n\t"
        "movw 8(%%esp), %%bp\n\t"
        "movw %%bp, %%ds\n\t"
        "int %[number]\n\t"
        "popw %%es\n\t"
        "popw %%ds\n\t"
        "popl %%ebp\n\t"
        "leal 2(%%esp), %%esp\n\t"  // the DS pushed first; LEA leaves the flags as the INT left them
        "cld"
        : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "+S"(si), "+D"(di), "=@ccc"(carry), "=@ccz"(zero)
        : [number] "i"(number), [ds] "m"(ds)
        : "memory");
    out.ax.x = static_cast<std::uint16_t>(ax);
    out.bx.x = static_cast<std::uint16_t>(bx);
    out.cx.x = static_cast<std::uint16_t>(cx);
    out.dx.x = static_cast<std::uint16_t>(dx);
    out.si.x = static_cast<std::uint16_t>(si);
    out.di.x = static_cast<std::uint16_t>(di);
    out.ds = in.ds;
    out.carry = carry ? 1 : 0;
    out.zero = zero ? 1 : 0;
}

}  // namespace

void raise_interrupt(std::uint8_t number, const Registers& in, Registers& out) {
    switch (number) {
        case 0x10: raise<0x10>(in, out); break;
        case 0x11: raise<0x11>(in, out); break;
        case 0x12: raise<0x12>(in, out); break;
        case 0x16: raise<0x16>(in, out); break;
        case 0x17: raise<0x17>(in, out); break;
        case 0x1A: raise<0x1A>(in, out); break;
        case 0x21: raise<0x21>(in, out); break;
        default:
            out = in;
            out.carry = 1;
            out.zero = 0;
            break;
    }
}

}  // namespace pc::dos
