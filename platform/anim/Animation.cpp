#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"

namespace bv {

template <typename Player>
void Animation::Roster<Player>::Add(Player& p) {
  p.slot_ = entries_.size();
  entries_.push_back({&p, true});
}

template <typename Player>
void Animation::Roster<Player>::Remove(Player& p) {
  entries_[p.slot_].player = nullptr;
}

template <typename Player>
void Animation::Roster<Player>::Compact() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.player; }),
                 entries_.end());
  for (size_t i = 0; i < entries_.size(); ++i) entries_[i].player->slot_ = i;
}

template <typename Player>
void Animation::Roster<Player>::Detach() {
  for (const Entry& e : entries_)
    if (e.player) e.player->system_ = nullptr;
}

template <typename Player>
template <typename Fn>
void Animation::Roster<Player>::ForEachLive(Fn&& fn) {
  // Events may enable, create or destroy players: new ones wait for the next frame (they have
  // not started yet anyway), gone ones read as nullptr until the sweep. Indices, not iterators:
  // a registration may grow the list.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    const Entry& e = entries_[i];
    if (e.player && e.live) fn(*e.player);
  }
}

Animation::Animation() = default;

Animation::~Animation() {
  animators_.Detach();
  players_.Detach();
}

void Animation::Register(Animator& animator) { animators_.Add(animator); }
void Animation::Register(ClipPlayer& player) { players_.Add(player); }
void Animation::SetLive(Animator& animator, bool live) { animators_.SetLive(animator, live); }
void Animation::SetLive(ClipPlayer& player, bool live) { players_.SetLive(player, live); }

void Animation::Unregister(Animator& animator) {
  animators_.Remove(animator);
  dirty_ = true;
}

void Animation::Unregister(ClipPlayer& player) {
  players_.Remove(player);
  dirty_ = true;
}

void Animation::OnAnimation(World& world) {
  const Time& time = world.time();
  const float scaled = time.deltaTime();
  // Real time is cut like the scaled clock, so a stall does not skip a whole animation.
  const float unscaled = std::min(time.unscaledDeltaTime(), time.maximumDeltaTime());
  auto tick = [&](auto& p) {
    if (p.started() && p.isActiveAndEnabled())
      p.Tick(p.updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
  };
  animators_.ForEachLive(tick);
  players_.ForEachLive(tick);
  if (dirty_) {
    dirty_ = false;
    animators_.Compact();
    players_.Compact();
  }
}

}  // namespace bv
