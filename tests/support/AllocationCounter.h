#pragma once
// Counts heap allocations made on this thread while a scope is open, for tests that a
// per-frame or per-step path allocates nothing. The test binary replaces operator new once.
#include <cstddef>

namespace bv::test {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;
  size_t count() const;
  static bool available();  // false in sanitizer builds, where counting is off

 private:
  size_t start_;
};

}  // namespace bv::test
