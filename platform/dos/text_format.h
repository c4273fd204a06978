// text_format.h - printf-style formatting for the DOS platform's console.
//
// format_text() formats like std::printf and hands each byte of the result to
// a sink, in order; it returns the number of bytes produced. Freestanding and
// free of 64-bit division (the DOS build links no compiler runtime), so it
// also builds for the host, where its output is checked against the host's
// printf.
//
// Conversions: %d %i %u %x %X %o %c %s %f %F %%, with the flags - + space # 0,
// a width and a precision (either may be *), and the length modifiers hh h l
// (int and long are both 32-bit in the DOS build). %f is exact: the decimal
// expansion of the double's binary value, rounded half to even at the
// precision, as the host's printf does. Anything else is copied as written.
#pragma once

#include <cstdarg>
#include <cstdint>

namespace pc::dos {

using ByteSink = void (*)(char byte, void* context);

int format_text(ByteSink sink, void* context, const char* format, std::va_list args);

}  // namespace pc::dos
