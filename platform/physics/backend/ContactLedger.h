#pragma once
// Back end only (includes Box2D): the ledger of contacts between colliders, from Box2D's begin
// and end reports to the callbacks components hear.
//
// Box2D reports contacts per fixture and in the middle of its step, where no component may run
// (a callback that moved or destroyed a body would pull the world from under the solver), and
// a capsule touches with up to three fixtures at once. So during the step the reports are only
// counted, per collider pair; after it, Deliver decides every pair's event (Enter, Stay, Exit)
// from the state the step left and hands them out in first-touch order. Shapes remade inside a
// step begin again before delivery, so they never read as an exit and a re-entry. A collider
// that leaves (disabled, destroyed, rebuilt by Refresh) is forgotten at once with Forget, while
// both sides can still be read.
//
// Pairs hold plain pointers next to Refs: a pointer is followed only while both Refs read as
// alive, and pairs whose side is gone are dropped without callbacks.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/core/Liveness.h"
#include "platform/core/Vector.h"

namespace bv {

class Collider;

class ContactLedger final : public b2ContactListener {
 public:
  ContactLedger();
  ContactLedger(const ContactLedger&) = delete;
  ContactLedger& operator=(const ContactLedger&) = delete;

  // Box2D's reports during a step (and when bodies or fixtures are destroyed); ignored while muted.
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  // While the backend drops what is left of an unloaded scene, its reports are not contacts.
  void setMuted(bool muted) { muted_ = muted; }

  // After a step: every pair's event, to the components of both colliders.
  void Deliver();
  // Ends the collider's pairs now; with deliverExits the entered ones report their Exit.
  void Forget(const Collider& c, bool deliverExits);
  // After a scene unload: pairs with a side gone end without callbacks.
  void DropGone();
  // True while callbacks run (a physics step asked for now is refused).
  bool delivering() const { return depth_ > 0; }

 private:
  enum class Pending : uint8_t { None, Enter, Stay, Exit, EnterExit, Drop };
  // All contacts between two colliders (a capsule touches with up to three fixtures) as one pair.
  struct ContactPair {
    Collider* a = nullptr;  // lower physics id
    Collider* b = nullptr;
    Ref<Collider> refA, refB;
    int touching = 0;  // touching fixture contacts
    bool trigger = false;
    bool entered = false;   // Enter delivered, Exit not yet
    uint8_t toldEnter = 0;  // sides (1: a, 2: b) whose components heard Enter; only they hear Exit
    bool began = false;     // first touch since the last delivery
    bool dead = false;
    Pending pending = Pending::None;
    Vector2 point{}, normal{}, relativeVelocity{};  // normal from a to b; velocity of b minus a
  };

  ContactPair* FindPair(const Collider* a, const Collider* b);
  void Deliver(ContactPair& p, Pending what);
  // Dead pairs leave only when no delivery is running, so indices stay valid during one.
  void Compact();

  std::vector<ContactPair> pairs_;  // first-touch order
  int depth_ = 0;                   // nested deliveries running
  bool muted_ = false;
};

}  // namespace bv
