#pragma once
// A press or release of a named on-screen button that arrived as input (scripts, recordings)
// rather than as a pointer over the button; the interface layer routes it to the button.
#include <string_view>

namespace bv {

struct ScreenButtonEvent {
  bool pressed = false;
  std::string_view name;  // owned by Input, valid for its lifetime
};

}  // namespace bv
