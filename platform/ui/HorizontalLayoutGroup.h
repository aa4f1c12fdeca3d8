#pragma once
// Children side by side, left to right (see LinearLayoutGroup).
#include "platform/ui/LinearLayoutGroup.h"

namespace bv {

class HorizontalLayoutGroup : public LinearLayoutGroup {
  BV_COMPONENT(HorizontalLayoutGroup)
 protected:
  bool horizontal() const override { return true; }
};

}  // namespace bv
