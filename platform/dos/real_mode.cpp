#include "real_mode.h"

namespace pc::dos {

namespace {

// INT n takes its number as an immediate, so each interrupt has its own copy.
// BP, DS and ES are kept around the call: some BIOSes lose BP in int 10h.
template <std::uint8_t number>
void raise(const Registers& in, Registers& out) {
    std::uint32_t ax = in.ax.x, bx = in.bx.x, cx = in.cx.x, dx = in.dx.x, si = in.si.x, di = in.di.x;
    bool carry;
    asm volatile(
        "pushl %%ebp\n\t"
        "pushw %%ds\n\t"
        "pushw %%es\n\t"
        "int %[number]\n\t"
        "popw %%es\n\t"
        "popw %%ds\n\t"
        "popl %%ebp\n\t"
        "cld"
        : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "+S"(si), "+D"(di), "=@ccc"(carry)
        : [number] "i"(number)
        : "memory");
    out.ax.x = static_cast<std::uint16_t>(ax);
    out.bx.x = static_cast<std::uint16_t>(bx);
    out.cx.x = static_cast<std::uint16_t>(cx);
    out.dx.x = static_cast<std::uint16_t>(dx);
    out.si.x = static_cast<std::uint16_t>(si);
    out.di.x = static_cast<std::uint16_t>(di);
    out.carry = carry ? 1 : 0;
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
            break;
    }
}

}  // namespace pc::dos
