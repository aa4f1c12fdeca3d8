#pragma once
// Places the children of its object instead of their anchors: the active children with a
// UiRect that does not ignore layout, in sibling order. A child's own size is its sizeDelta.
// UiSystem calls Arrange after it has placed the group's own rectangle and before it goes
// down into the children.
#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/ui/RectPadding.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UiRect.h"

namespace bv {

class LayoutGroup : public Component {
  BV_COMPONENT(LayoutGroup)
 public:
  RectPadding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Sets the driven rectangles of the children inside self (canvas units).
  virtual void Arrange(const CanvasRect& self) = 0;
  // The size that holds every child with padding and spacing (ContentSizeFitter); self is the
  // rectangle the anchors give (a flexible grid fills its width).
  virtual Vector2 PreferredSize(const CanvasRect& self) = 0;

  // Calls fn(UiRect&) for each laid-out child in order.
  template <typename Fn>
  void ForEachChild(Fn&& fn) const {
    for (SceneObject* child : object().children()) {
      if (!child->activeInHierarchy()) continue;
      UiRect* r = child->GetComponent<UiRect>();
      if (r && !r->ignoreLayout) fn(*r);
    }
  }

 protected:
  CanvasRect Inner(const CanvasRect& self) const {
    return {self.x + padding.left, self.y + padding.bottom, self.width - padding.left - padding.right,
            self.height - padding.top - padding.bottom};
  }
};

}  // namespace bv
