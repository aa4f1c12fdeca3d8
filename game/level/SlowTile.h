#pragma once
// Goo that slows the character's run while it is inside: the run speed it had on entering is
// captured at the first step of the stay, the slowed speed written on every step, and the
// captured one given back on leaving.
//
// Tiles laid edge to edge overlap the character at once. The second tile of such a pair must not
// capture the speed the first has already slowed, or leaving both would keep the character slow
// for good; so a tile entered while another holds the speed takes that tile's captured speed.
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class SlowTile : public Component {
  BV_COMPONENT(SlowTile)

 public:
  float slowDownMultiplier = 0.5f;
  float defaultSpeed = 0;
  bool once = false;

  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  // The tile whose stay captured the character's own speed, while that stay lasts.
  inline static Ref<SlowTile> holder_;
};

}  // namespace bv
