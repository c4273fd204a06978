// std_bit_cast.h - std::bit_cast where the standard library lacks it.
//
// The web build's libc++ (13) has <bit> without bit_cast; the compiler has
// the builtin the library's own would use. Included before every source of
// the web build, so the libraries compile unchanged.
#pragma once

#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>

namespace std {

template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif
