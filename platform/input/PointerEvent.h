#pragma once
// One pointer event in screen pixels (origin top left, y downwards, as the window reports them).
// The mouse is always pointer kMousePointerId; each finger gets a small id from 0 while it is down.
// No pointer ever has the id -999, which the touch widgets use for "no pointer".
#include <cstdint>

#include "platform/core/Vector.h"

namespace bv {

inline constexpr int kMousePointerId = -1;

enum class PointerEventType : uint8_t { Down, Up, Move };

struct PointerEvent {
  PointerEventType type = PointerEventType::Move;
  int pointerId = kMousePointerId;
  Vector2 position;
};

}  // namespace bv
