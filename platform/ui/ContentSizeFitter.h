#pragma once
// Sizes its object's rectangle to the preferred size of the layout group on the same object
// (a scroll view's content that grows with its items), keeping the pivot in place.
#include "platform/core/Component.h"

namespace bv {

class ContentSizeFitter : public Component {
  BV_COMPONENT(ContentSizeFitter)
 public:
  bool horizontalFit = false;
  bool verticalFit = true;
};

}  // namespace bv
