/*
 * Replaces the global operator new and delete so that plain and array allocations raise a
 * per-thread tally while at least one counter is open on that thread. A counter remembers the
 * tally at its start and reports the difference, so nested counters each measure their own span.
 */
#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local size_t allocations = 0;
thread_local int openCounters = 0;
}  // namespace

// GCC says __SANITIZE_ADDRESS__; clang 14 only answers __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define BV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BV_ADDRESS_SANITIZER 1
#endif
#endif

// Sanitizer builds bring their own allocator; counting is only wired into the plain build.
#if !defined(BV_ADDRESS_SANITIZER)
namespace {
void* Allocate(size_t size) {
  if (openCounters > 0) ++allocations;
  // malloc(0) may return null, which would look like running out of memory here, so a zero-byte
  // request asks for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#endif

namespace bv::test {

AllocationCounter::AllocationCounter() : start_(allocations) { ++openCounters; }
AllocationCounter::~AllocationCounter() { --openCounters; }
size_t AllocationCounter::count() const { return allocations - start_; }

bool AllocationCounter::available() {
#if defined(BV_ADDRESS_SANITIZER)
  return false;
#else
  return true;
#endif
}

}  // namespace bv::test
