#pragma once
// A transform and the parents above it, each with its change count when kept. Whatever a reader
// derived from those transforms alone (a world position, rotation or scale, a local position that
// a world write stores) still stands while Holds: every count is the same as then.
//
// A change of parent counts as a change of the child, and no two transforms ever show the same
// count (each counts from a start of its own), so while a level's count holds it is the same
// transform as kept and the level kept above it is still its parent (and alive). Holds therefore
// follows no parent pointer, and reads a kept transform only once the level below it has vouched
// for it; ParentsHold vouches for the first parent by its address, as the transform's parent now.
// The transform itself must be alive whenever Holds or ParentsHold is asked; the rest follows.
#include <array>
#include <cstdint>

#include "platform/core/Transform.h"

namespace bv {

class ChainStamp {
 public:
  // Levels kept, the transform itself among them; a deeper chain is not kept and never holds.
  static constexpr int kLevels = 8;

  // Takes t and its parents as they are now. False (nothing kept) when the chain is too deep.
  bool Keep(const Transform& t) {
    int depth = 0;
    for (const Transform* at = &t; at; at = at->parent(), ++depth) {
      if (depth == kLevels) {
        depth_ = -1;
        return false;
      }
      chain_[static_cast<size_t>(depth)] = {at, at->changes()};
    }
    depth_ = depth;
    return true;
  }
  void Forget() { depth_ = -1; }
  bool kept() const { return depth_ > 0; }

  // Nothing on the chain was written since Keep, nor moved to another parent.
  bool Holds() const { return depth_ > 0 && HoldFrom(0); }
  // The transform itself may have been written, but it has the parent kept, and nothing above it
  // was written: what derives from the parents alone still stands.
  bool ParentsHold() const {
    if (depth_ <= 0) return false;
    const Transform* parent = depth_ > 1 ? chain_[1].transform : nullptr;
    return chain_[0].transform->parent() == parent && HoldFrom(1);
  }
  // Takes in the writes of the transform itself since Keep, for a reader that knows the parents
  // hold (it asked, or wrote only the transform itself since Keep). Nothing kept: stays so.
  void KeepOwn() {
    if (depth_ > 0) chain_[0].changes = chain_[0].transform->changes();
  }

  // The transforms kept, from the transform itself up: level(0) .. level(depth() - 1).
  int depth() const { return depth_ > 0 ? depth_ : 0; }
  const Transform& level(int i) const { return *chain_[static_cast<size_t>(i)].transform; }

 private:
  bool HoldFrom(int first) const {
    for (int i = first; i < depth_; ++i) {
      const Level& level = chain_[static_cast<size_t>(i)];
      if (level.transform->changes() != level.changes) return false;
    }
    return true;
  }

  struct Level {
    const Transform* transform;
    uint64_t changes;
  };
  int depth_ = -1;  // levels kept; -1: nothing
  std::array<Level, kLevels> chain_{};
};

}  // namespace bv
