#pragma once
// Drags its content rectangle inside the viewport (its own rectangle unless one is set), on the
// enabled axes, clamped so that content larger than the viewport never leaves a gap and smaller
// content stays at the top (vertical) or left (horizontal). No inertia.
//
// UiSystem hands it a pointer that went down anywhere below it once that pointer has moved
// dragThreshold output pixels; a button that was pressed by it is released without a click.
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"
#include "platform/core/Vector.h"

namespace bv {

class UiRect;

class ScrollRect : public Component {
  BV_COMPONENT(ScrollRect)
 public:
  Ref<UiRect> content;
  Ref<UiRect> viewport;
  bool horizontal = false;
  bool vertical = true;
  float dragThreshold = 10;

  void BeginDrag(Vector2 screenPoint);
  void Drag(Vector2 screenPoint);
  void EndDrag();
  bool dragging() const { return dragging_; }

  // Moves the content by delta canvas units (y up), then clamps it.
  void ScrollBy(Vector2 delta);

 private:
  UiRect* View();
  bool dragging_ = false;
  Vector2 last_;
};

}  // namespace bv
