#pragma once
// Total system memory as SDL reports it.
#include "platform/device/SystemMemory.h"

namespace bv {

class SdlSystemMemory final : public SystemMemory {
 public:
  int totalMegabytes() const override;
};

}  // namespace bv
