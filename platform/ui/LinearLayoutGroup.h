#pragma once
// A row (horizontal) or a column (vertical) of children with spacing between them; the block is
// placed in the padded rectangle by childAlignment. childForceExpand* shares the main axis out
// equally / stretches the cross axis to the full padded size.
#include "platform/ui/LayoutGroup.h"

namespace bv {

class LinearLayoutGroup : public LayoutGroup {
  BV_COMPONENT(LinearLayoutGroup)
 public:
  float spacing = 0;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  void Arrange(const CanvasRect& self) override;
  Vector2 PreferredSize(const CanvasRect& self) override;

 protected:
  virtual bool horizontal() const = 0;
};

}  // namespace bv
