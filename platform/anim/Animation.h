#pragma once
// The world system that plays every Animator and ClipPlayer once a frame, in the animation phase
// (after tweens, before late updates). Players register themselves with the world's Animation
// when first enabled, so the system must be added to the world before content is loaded.
#include <cstddef>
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

  // Internal: called by the players themselves. Register on the first enable, SetLive on every
  // enable and disable after it.
  void Register(Animator& animator);
  void Unregister(Animator& animator);
  void SetLive(Animator& animator, bool live);
  void Register(ClipPlayer& player);
  void Unregister(ClipPlayer& player);
  void SetLive(ClipPlayer& player, bool live);

 private:
  // The players of one kind in registration order. A level keeps most of its players switched
  // off (far coins), so each entry says whether its player has been disabled since its last
  // enable: the pass skips those without reaching into the player and its object. Every change
  // to isActiveAndEnabled() reaches the player as OnEnable or OnDisable before the pass can see
  // it (an enable held back by a content batch is delivered when the batch commits, and no pass
  // runs inside a batch), so a player the flag skips is one the pass would have skipped.
  template <typename Player>
  class Roster {
   public:
    Roster() { entries_.reserve(64); }
    void Add(Player& p);
    void Remove(Player& p);  // nullptr until Compact, so a pass in progress keeps its indices
    void SetLive(Player& p, bool live) { entries_[p.slot_].live = live; }
    void Compact();
    void Detach();  // the system goes before its players
    template <typename Fn>
    void ForEachLive(Fn&& fn);

   private:
    struct Entry {
      Player* player = nullptr;
      bool live = false;
    };
    std::vector<Entry> entries_;
  };

  Roster<Animator> animators_;
  Roster<ClipPlayer> players_;
  bool dirty_ = false;
};

}  // namespace bv
