#pragma once
// Receives the shapes of one collider in its body's frame, with the object's scale already applied.
// The physics back end turns them into fixtures; bounds and outlines use the same description.
#include "platform/core/Vector.h"

namespace bv {

class ShapeSink {
 public:
  // Convex, 3 to 8 points, either winding.
  virtual void Polygon(const Vector2* points, int count) = 0;
  virtual void Circle(Vector2 center, float radius) = 0;
  // A two-sided segment.
  virtual void Edge(Vector2 a, Vector2 b) = 0;
  // The collider's settings cannot make a valid shape; the message says why.
  virtual void Invalid(const char* reason) = 0;

 protected:
  ~ShapeSink() = default;
};

}  // namespace bv
