#pragma once
// The C++20 coroutine library types under their standard names. Emscripten's libc++ 13 has no
// <coroutine> yet: it ships the same types in <experimental/coroutine>, in std::experimental,
// and its clang accepts them there. Everything that needs coroutine types includes this header.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
// Its clang (14) finds the types through the names below yet warns at every coroutine that the
// experimental ones are going away; they are what this library has.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
