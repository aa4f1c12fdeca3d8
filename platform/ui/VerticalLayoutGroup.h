#pragma once
// Children stacked top to bottom (see LinearLayoutGroup).
#include "platform/ui/LinearLayoutGroup.h"

namespace bv {

class VerticalLayoutGroup : public LinearLayoutGroup {
  BV_COMPONENT(VerticalLayoutGroup)
 protected:
  bool horizontal() const override { return false; }
};

}  // namespace bv
