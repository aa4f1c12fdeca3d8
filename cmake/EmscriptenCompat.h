#pragma once
// Included first in every file of the browser build: what Emscripten's libc++ 13 lacks of the
// C++20 library the game uses, filled from the compiler's builtins. Coroutines have their own
// header, platform/core/Coroutine.h.
#include <bit>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
