#pragma once
// A call made while the object is not in a state to take it (a pool used before InitPool). It is
// a programming error, not bad content, so it is thrown rather than logged.
#include <stdexcept>
#include <string>

namespace bv {

class InvalidOperationError : public std::logic_error {
 public:
  explicit InvalidOperationError(const std::string& message) : std::logic_error(message) {}
};

}  // namespace bv
