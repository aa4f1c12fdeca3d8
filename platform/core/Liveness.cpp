#include "platform/core/Liveness.h"

#include "platform/core/Assert.h"

namespace bv {

std::vector<uint32_t>& Liveness::FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}

LifeId Liveness::Acquire() {
  auto& g = Generations();
  auto& free = FreeSlots();
  if (!free.empty()) {
    uint32_t slot = free.back();
    free.pop_back();
    return {slot, g[slot]};
  }
  g.push_back(1);
  return {static_cast<uint32_t>(g.size() - 1), 1};
}

void Liveness::Release(LifeId id) {
  auto& g = Generations();
  // Living::MarkDead releases once; a second release would free a slot someone else now holds.
  BV_ASSERT(IsAlive(id), "releasing a slot that is not live");
  if (id.slot == 0 || id.slot >= g.size() || g[id.slot] != id.generation) return;
  // Generation 0 is never live; skip it when the counter wraps.
  if (++g[id.slot] == 0) g[id.slot] = 1;
  FreeSlots().push_back(id.slot);
}

}  // namespace bv
