/*
 * Ties a collider's life to the physics backend: enabling attaches its shapes, disabling or
 * destroying detaches them, and Refresh does both in turn. The shapes come from the subclass's
 * BuildShapes, which writes to a ShapeSink; bounds() runs the same function into a sink that only
 * measures, so it needs no body. Being attached means that physics_ and body_ are both set, and
 * physics_ is tested first because body_ means nothing once that world is gone.
 */
#include "platform/physics/Collider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeSink.h"
#include "platform/physics/backend/PhysicsBackend.h"
#include "platform/physics/backend/PhysicsBody.h"

namespace bv {
namespace {

// World box around shapes given in a body's frame at a pose.
class BoundsSink final : public ShapeSink {
 public:
  explicit BoundsSink(const PhysicsPose& pose) : pose_(pose), c_(std::cos(pose.angle)), s_(std::sin(pose.angle)) {}
  void Polygon(const Vector2* points, int count) override {
    for (int i = 0; i < count; ++i) Add(World(points[i]), 0);
  }
  void Circle(Vector2 center, float radius) override { Add(World(center), radius); }
  void Edge(Vector2 a, Vector2 b) override {
    Add(World(a), 0);
    Add(World(b), 0);
  }
  void Invalid(const char*) override {}

  bool any = false;
  Vector2 lo{}, hi{};

 private:
  // Turns and places only; BuildShapes has already applied the scale.
  Vector2 World(Vector2 p) const { return pose_.position + Vector2{c_ * p.x - s_ * p.y, s_ * p.x + c_ * p.y}; }
  void Add(Vector2 p, float r) {
    Vector2 a = p - Vector2{r, r}, b = p + Vector2{r, r};
    // The first item sets the box outright, since growing it from the zero lo and hi would pull in
    // the world origin.
    if (!any) {
      lo = a;
      hi = b;
      any = true;
      return;
    }
    lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
    hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
  }
  PhysicsPose pose_;
  float c_, s_;
};

}  // namespace

BV_DEFINE_COMPONENT(Collider)

void Collider::Describe(TypeBuilder<Collider>& t) {
  t.Field("offset", &Collider::offset);
  t.Field("isTrigger", &Collider::isTrigger);
  t.Field("friction", &Collider::friction);
  t.Field("bounciness", &Collider::bounciness);
}

Collider::~Collider() {
  // Only reached with shapes when the disable hook never ran; leave without callbacks.
  if (body_ && physics_) physics_->backend().DetachCollider(*this, false);
}

Rigidbody2D* Collider::attachedRigidbody() const { return physics_ && body_ ? body_->rigidbody : nullptr; }

bool Collider::attached() const { return physics_ && body_; }

Bounds Collider::bounds() const {
  PhysicsPose pose = PhysicsBackend::ReadPose(transform());
  BoundsSink sink(pose);
  BuildShapes(sink, pose.scale);
  Bounds b;
  float z = transform().position().z;
  if (!sink.any) {
    b.center = {pose.position.x, pose.position.y, z};
    return b;
  }
  // A circle of radius 0.5 around (2, 1) gives lo (1.5, 0.5) and hi (2.5, 1.5), so centre (2, 1)
  // and size (1, 1).
  Vector2 c = (sink.lo + sink.hi) * 0.5f, size = sink.hi - sink.lo;
  b.center = {c.x, c.y, z};
  b.size = {size.x, size.y, 0};
  return b;
}

bool Collider::OverlapPoint(Vector2 point) const {
  if (!attached()) return false;
  // The body may carry fixtures of several colliders, so those of others are passed over.
  for (const b2Fixture* f = body_->body->GetFixtureList(); f; f = f->GetNext())
    if (PhysicsBackend::ColliderOf(f) == this && f->TestPoint({point.x, point.y})) return true;
  return false;
}

void Collider::Refresh() {
  reportedInvalid_ = false;
  if (!attached()) return;
  PhysicsBackend& backend = physics_->backend();
  backend.DetachCollider(*this, true);
  // Read after the detach, as ending contacts may run game code that disables this collider.
  if (registered_ && isActiveAndEnabled()) backend.AttachCollider(*this);
}

void Collider::OnEnable() {
  registered_ = true;
  PhysicsWorld* physics = world().Service<PhysicsWorld>();
  if (!physics) {
    if (!warnedNoPhysics_) log().Warning(type().name + " on '" + object().name() + "': no PhysicsWorld; not simulated");
    warnedNoPhysics_ = true;
    return;
  }
  physics_ = physics;
  physics->backend().AttachCollider(*this);
}

void Collider::OnDisable() {
  registered_ = false;
  // Without a live world there is nothing to detach from, so the stale pointer is just dropped.
  if (physics_)
    physics_->backend().DetachCollider(*this, true);
  else
    body_ = nullptr;
}

void Collider::OnDestroy() {
  if (physics_ && body_) physics_->backend().DetachCollider(*this, true);
}

}  // namespace bv
