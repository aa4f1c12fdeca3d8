#pragma once
// The world system that plays every Animator and ClipPlayer once a frame, in the animation phase
// (after tweens, before late updates). Players register themselves with the world's Animation
// when first enabled, so the system must be added to the world before content is loaded.
#include <vector>

#include "platform/core/WorldSystem.h"

namespace bv {

class Animator;
class ClipPlayer;

class Animation final : public WorldSystem {
 public:
  Animation();
  ~Animation() override;
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  // Advances every active and enabled player that has started, by the frame's scaled time or,
  // for updateMode unscaled, its real time.
  void OnAnimation(World& world) override;

  // Internal: called by the players themselves.
  void Register(Animator& animator);
  void Unregister(Animator& animator);
  void Register(ClipPlayer& player);
  void Unregister(ClipPlayer& player);

 private:
  void Compact();
  std::vector<Animator*> animators_;  // registration order; nullptr: gone, swept after the pass
  std::vector<ClipPlayer*> players_;
  bool dirty_ = false;
};

}  // namespace bv
