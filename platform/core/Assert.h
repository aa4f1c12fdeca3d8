#pragma once
// BV_ASSERT(condition, message): a programmer error, a thing the code around it can never mean
// to happen (a hook missing that every caller must give, a call in a state the class rules
// out). A failure prints "file:line: assertion failed: condition: message" to stderr and
// aborts, so a test or a debugger stops at the cause instead of at a later symptom.
//
// Active where BRENVOLT_ASSERTS is defined: Debug and sanitizer builds, and any build
// configured with -DBRENVOLT_ASSERTS=ON. Elsewhere the condition is not evaluated at all, so it
// must have no side effects; code that has to stay safe in a release build keeps its own guard
// after the assertion.
//
// Never for outside input: bad content names the file and the place, stored values and SDK
// answers fall back to a safe default with one log line (platform/core/README.md).
#include <cstdio>
#include <cstdlib>

namespace bv::core_detail {

[[noreturn]] inline void AssertionFailed(const char* file, int line, const char* condition, const char* message) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s: %s\n", file, line, condition, message);
  std::fflush(stderr);
  std::abort();
}

}  // namespace bv::core_detail

#if defined(BRENVOLT_ASSERTS)
#define BV_ASSERT(condition, message)                                                              \
  do {                                                                                             \
    if (!(condition)) ::bv::core_detail::AssertionFailed(__FILE__, __LINE__, #condition, message); \
  } while (false)
#else
// Still parsed, so an assertion cannot rot in builds without them, but never evaluated.
#define BV_ASSERT(condition, message) \
  do {                                \
    (void)sizeof(!(condition));       \
    (void)sizeof(message);            \
  } while (false)
#endif
