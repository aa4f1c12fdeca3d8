/*
 * Counts touching fixture contacts per collider pair while Box2D steps, then turns the counts into
 * component callbacks. The reports only adjust the count and note the geometry of the first touch;
 * the public Deliver chooses an event for each live pair, and the private one hands it to both
 * colliders. Callbacks can come back in through Forget, so while depth_ is above zero pairs are
 * only marked dead, and the outermost call erases them.
 */
#include "platform/physics/backend/ContactLedger.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/backend/PhysicsBackend.h"

namespace bv {
namespace {
Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
}  // namespace

ContactLedger::ContactLedger() { pairs_.reserve(512); }

void ContactLedger::DropGone() {
  for (auto& p : pairs_)
    if (!p.refA || !p.refB) p.dead = true;
  if (depth_ == 0) Compact();
}

// Expects the lower physics id first. Dead pairs are skipped, so colliders that meet again get a
// new pair. The pointer holds until pairs_ grows or is compacted.
ContactLedger::ContactPair* ContactLedger::FindPair(const Collider* a, const Collider* b) {
  for (auto& p : pairs_)
    if (!p.dead && p.a == a && p.b == b) return &p;
  return nullptr;
}

void ContactLedger::BeginContact(b2Contact* contact) {
  if (muted_) return;
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider* a = PhysicsBackend::ColliderOf(fa);
  Collider* b = PhysicsBackend::ColliderOf(fb);
  if (!a || !b || a == b) return;
  // Box2D may report the two fixtures in either order; sorting by id makes both orders find one
  // pair.
  bool flipped = PhysicsBackend::IdOf(*a) > PhysicsBackend::IdOf(*b);
  if (flipped) std::swap(a, b);
  ContactPair* p = FindPair(a, b);
  if (!p) {
    pairs_.emplace_back();
    p = &pairs_.back();
    p->a = a;
    p->b = b;
    p->refA = a;
    p->refB = b;
    p->trigger = fa->IsSensor() || fb->IsSensor();
  }
  // Only the first touch records geometry: a capsule's second and third fixtures just raise the
  // count. An entered pair that falls to zero and is touched again within a step gets no new
  // Enter.
  if (p->touching++ == 0 && !p->entered) {
    p->began = true;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = contact->GetManifold()->pointCount;
    Vector2 point = FromB2(fa->GetBody()->GetPosition());
    if (n > 0) {
      point = FromB2(wm.points[0]);
      if (n > 1) point = (point + FromB2(wm.points[1])) * 0.5f;
    }
    Vector2 normal = FromB2(wm.normal);
    Vector2 va = FromB2(fa->GetBody()->GetLinearVelocity());
    Vector2 vb = FromB2(fb->GetBody()->GetLinearVelocity());
    p->point = point;
    // Box2D's normal runs from fixture A to B, so a swapped pair negates it to run from p->a to
    // p->b.
    p->normal = flipped ? -normal : normal;
    p->relativeVelocity = flipped ? va - vb : vb - va;
  }
}

void ContactLedger::EndContact(b2Contact* contact) {
  if (muted_) return;
  Collider* a = PhysicsBackend::ColliderOf(contact->GetFixtureA());
  Collider* b = PhysicsBackend::ColliderOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  if (PhysicsBackend::IdOf(*a) > PhysicsBackend::IdOf(*b)) std::swap(a, b);
  if (ContactPair* p = FindPair(a, b); p && p->touching > 0) --p->touching;
}

void ContactLedger::Deliver() {
  // Decide every pair's event from the state the step left, before any callback can change it:
  // a body switched to static in a callback ends contacts that the next step may begin again.
  for (auto& p : pairs_) {
    if (p.dead) continue;
    // Count 2 and not entered gives Enter; count 0 with began set, a touch that came and went
    // within one step, gives EnterExit. Only triggers get Stay.
    if (p.touching > 0)
      p.pending = !p.entered ? Pending::Enter : p.trigger ? Pending::Stay : Pending::None;
    else
      p.pending = p.entered ? Pending::Exit : p.began ? Pending::EnterExit : Pending::Drop;
    p.began = false;
  }
  ++depth_;
  const size_t n = pairs_.size();  // no pair is added outside a step
  for (size_t i = 0; i < n; ++i) {
    ContactPair& p = pairs_[i];
    if (p.dead) continue;
    Pending what = p.pending;
    p.pending = Pending::None;
    switch (what) {
      case Pending::None:
        break;
      case Pending::Drop:
        p.dead = true;
        break;
      case Pending::Enter:
      case Pending::Stay:
        Deliver(p, what);
        break;
      case Pending::Exit:
        // Marked first, so a Forget from the callback cannot send a second Exit.
        p.dead = true;
        Deliver(p, Pending::Exit);
        break;
      case Pending::EnterExit:
        Deliver(p, Pending::Enter);
        // The Enter callback may have removed a collider, and Forget has then already ended the
        // pair.
        if (p.dead) break;
        p.dead = true;
        Deliver(p, Pending::Exit);
        break;
    }
  }
  if (--depth_ == 0) Compact();
}

void ContactLedger::Forget(const Collider& c, bool deliverExits) {
  ++depth_;
  for (size_t i = 0; i < pairs_.size(); ++i) {
    ContactPair& p = pairs_[i];
    if (p.dead || (p.a != &c && p.b != &c)) continue;
    p.dead = true;  // first, so a callback that removes the other collider finds nothing to end
    if (deliverExits && p.entered) Deliver(p, Pending::Exit);
  }
  if (--depth_ == 0) Compact();
}

void ContactLedger::Deliver(ContactPair& p, Pending what) {
  bool exit = what == Pending::Exit;
  // Set before the callbacks, so that a Forget from inside one sees an entered pair and can send
  // its Exit.
  if (what == Pending::Enter) p.entered = true;
  if (exit) p.entered = false;
  // An Exit runs on a pair already marked dead, so for it only the Refs count.
  auto alive = [&] { return (exit || !p.dead) && p.refA && p.refB; };
  if (!alive()) return;
  // The trigger's own object hears first.
  Collider* first = p.a;
  Collider* second = p.b;
  if (p.trigger && !first->isTrigger && second->isTrigger) std::swap(first, second);
  auto notify = [&](Collider& self, Collider& other) {
    uint8_t side = &self == p.a ? 1 : 2;
    if (what == Pending::Enter) p.toldEnter |= side;
    if (exit && !(p.toldEnter & side)) return;  // its Enter was cut short
    Collision collision;
    if (!p.trigger) {
      bool selfIsA = side == 1;
      collision.collider = &other;
      collision.otherCollider = &self;
      collision.rigidbody = other.attachedRigidbody();
      collision.point = p.point;
      // Each side gets the normal pointing from the other toward itself, and the velocity as other
      // minus self: with a at 3 and b at 0, a reads -3 and b reads 3.
      collision.normal = selfIsA ? -p.normal : p.normal;
      collision.relativeVelocity = selfIsA ? p.relativeVelocity : -p.relativeVelocity;
    }
    const auto& comps = self.object().components();
    for (size_t i = 0; i < comps.size(); ++i) {  // by index: a callback may add components
      if (!alive()) return;
      Component* k = comps[i].get();
      if (k->destroyed()) continue;
      if (p.trigger) {
        if (what == Pending::Enter)
          k->OnTriggerEnter(other);
        else if (what == Pending::Stay)
          k->OnTriggerStay(other);
        else
          k->OnTriggerExit(other);
      } else {
        if (what == Pending::Enter)
          k->OnCollisionEnter(collision);
        else
          k->OnCollisionExit(collision);
      }
    }
  };
  notify(*first, *second);
  if (alive()) notify(*second, *first);
  if (exit) p.toldEnter = 0;
}

void ContactLedger::Compact() {
  std::erase_if(pairs_, [](const ContactPair& p) { return p.dead; });
}

}  // namespace bv
