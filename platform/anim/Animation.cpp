#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"

namespace bv {

Animation::Animation() {
  animators_.reserve(64);
  players_.reserve(64);
}

Animation::~Animation() {
  for (Animator* a : animators_)
    if (a) a->system_ = nullptr;
  for (ClipPlayer* p : players_)
    if (p) p->system_ = nullptr;
}

void Animation::Register(Animator& animator) { animators_.push_back(&animator); }
void Animation::Register(ClipPlayer& player) { players_.push_back(&player); }

void Animation::Unregister(Animator& animator) {
  std::replace(animators_.begin(), animators_.end(), &animator, static_cast<Animator*>(nullptr));
  dirty_ = true;
}

void Animation::Unregister(ClipPlayer& player) {
  std::replace(players_.begin(), players_.end(), &player, static_cast<ClipPlayer*>(nullptr));
  dirty_ = true;
}

void Animation::OnAnimation(World& world) {
  const Time& time = world.time();
  const float scaled = time.deltaTime();
  // Real time is cut like the scaled clock, so a stall does not skip a whole animation.
  const float unscaled = std::min(time.unscaledDeltaTime(), time.maximumDeltaTime());
  // Events may enable, create or destroy players: new ones wait for the next frame (they have
  // not started yet anyway), gone ones read as nullptr until the sweep below.
  const size_t animators = animators_.size();
  for (size_t i = 0; i < animators; ++i) {
    Animator* a = animators_[i];
    if (a && a->started() && a->isActiveAndEnabled())
      a->Tick(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
  }
  const size_t players = players_.size();
  for (size_t i = 0; i < players; ++i) {
    ClipPlayer* p = players_[i];
    if (p && p->started() && p->isActiveAndEnabled())
      p->Tick(p->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
  }
  if (dirty_) Compact();
}

void Animation::Compact() {
  dirty_ = false;
  animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
  players_.erase(std::remove(players_.begin(), players_.end(), nullptr), players_.end());
}

}  // namespace bv
