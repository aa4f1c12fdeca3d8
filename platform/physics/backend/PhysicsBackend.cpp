#include "platform/physics/backend/PhysicsBackend.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/core/WorldLimits.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeSink.h"
#include "platform/physics/backend/PhysicsBody.h"

namespace bv {
namespace {

constexpr float kPi = 3.14159265358979f;
// A kinematic body whose transform jumps further than this in one step is placed, not carried:
// a respawn or a level placement must not fling whatever stands on it.
constexpr float kTeleportDistance = 2.f;
// Below this the object is scaled to nothing and has no shapes (scale tweens pass through zero).
constexpr float kMinScale = 1e-4f;
// Shape placements closer than this to where they were made are not remade.
constexpr float kShapeTolerance = 1e-5f;
// Steps a static body is passed over as quiet before it sleeps: one moved every few steps stays
// awake rather than arming watches each time.
constexpr int kStepsBeforeSleep = 8;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

b2BodyType ToB2(BodyType t) {
  switch (t) {
    case BodyType::Dynamic:
      return b2_dynamicBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Static:
      break;
  }
  return b2_staticBody;
}

float WrapAngle(float a) {
  while (a > kPi) a -= 2 * kPi;
  while (a < -kPi) a += 2 * kPi;
  return a;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool InWorld(Vector2 v) { return WithinWorld(v.x) && WithinWorld(v.y); }
// The nearest value inside the world; NaN goes to 0.
float ToWorld(float v) {
  if (std::isnan(v)) return 0;
  return static_cast<float>(std::clamp(static_cast<double>(v), -kWorldLimit, kWorldLimit));
}

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// What Box2D would silently replace by a default box: too few points, duplicates, no area, a dent.
const char* CheckPolygon(const Vector2* p, int n) {
  if (n < 3) return "a polygon needs at least 3 points";
  if (n > b2_maxPolygonVertices) return "a polygon piece has more than 8 points";
  for (int i = 0; i < n; ++i)
    if (!InWorld(p[i])) return "a point is not a finite number inside the world";
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if ((p[i] - p[j]).SqrLength() < b2_linearSlop * b2_linearSlop) return "two points coincide";
  float area = 0;
  int sign = 0;
  for (int i = 0; i < n; ++i) {
    Vector2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
    area += Cross(a, b);
    float turn = Cross(b - a, c - b);
    if (std::fabs(turn) < 1e-9f) continue;  // collinear points are dropped by Box2D
    int s = turn > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return "the points are not convex";
    sign = s;
  }
  if (std::fabs(area) * 0.5f < b2_linearSlop * b2_linearSlop) return "the shape has no area";
  return nullptr;
}

class FixtureSink final : public ShapeSink {
 public:
  FixtureSink(b2Body& body, Collider& c, Vector2 at, float angle)
      : body_(body), at_(at), c_(std::cos(angle)), s_(std::sin(angle)) {
    def_.friction = std::max(0.f, c.friction);
    def_.restitution = std::max(0.f, c.bounciness);
    def_.isSensor = c.isTrigger;
    // Mass comes from the Rigidbody2D; density only spreads it over the solid shapes.
    def_.density = c.isTrigger ? 0.f : 1.f;
    def_.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  }

  void Polygon(const Vector2* points, int count) override {
    if (const char* why = CheckPolygon(points, count)) return Invalid(why);
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < count; ++i) {
      if (!InWorld(Place(points[i]))) return Invalid("a point lies outside the world");
      v[i] = ToB2(Place(points[i]));
    }
    b2PolygonShape shape;
    shape.Set(v, count);
    Create(shape);
  }
  void Circle(Vector2 center, float radius) override {
    if (!Finite(center) || !std::isfinite(radius) || radius < b2_linearSlop) return Invalid("the radius is too small");
    if (!InWorld(Place(center)) || !WithinWorld(radius)) return Invalid("the circle lies outside the world");
    b2CircleShape shape;
    shape.m_p = ToB2(Place(center));
    shape.m_radius = radius;
    Create(shape);
  }
  void Edge(Vector2 a, Vector2 b) override {
    if (!Finite(a) || !Finite(b)) return Invalid("a point is not a finite number");
    if (!InWorld(Place(a)) || !InWorld(Place(b))) return Invalid("a point lies outside the world");
    if ((b - a).SqrLength() < b2_linearSlop * b2_linearSlop) return;
    b2EdgeShape shape;
    shape.SetTwoSided(ToB2(Place(a)), ToB2(Place(b)));
    Create(shape);
  }
  void Invalid(const char* reason) override {
    if (!reason_) reason_ = reason;
  }
  const char* reason() const { return reason_; }

 private:
  Vector2 Place(Vector2 p) const { return at_ + Vector2{c_ * p.x - s_ * p.y, s_ * p.x + c_ * p.y}; }
  void Create(const b2Shape& shape) {
    def_.shape = &shape;
    body_.CreateFixture(&def_);
  }
  b2Body& body_;
  Vector2 at_;
  float c_, s_;
  b2FixtureDef def_;
  const char* reason_ = nullptr;
};

// Each physics world counts its query stamps from a start of its own, so a stamp kept from a world
// gone never matches one of a world made later at the same address.
uint64_t FreshStampStart() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(uint64_t{1} << 32);
}

}  // namespace

PhysicsBackend::PhysicsBackend(World& world, PhysicsWorld& owner)
    : world_(world), owner_(owner), b2_(b2Vec2(0.f, -9.81f)), queryRevision_(FreshStampStart()) {
  layerMatrix_.fill(0xFFFFFFFFu);
  b2_.SetContactListener(&contacts_);
  b2_.SetContactFilter(this);
  b2_.SetAllowSleeping(false);
  // Box2D would zero the forces of every body after each step, static ones included; only a
  // Rigidbody2D's AddForce gives any, so they are cleared after a step that had one (NoteForce).
  b2_.SetAutoClearForces(false);
  bodies_.reserve(256);
  awake_.reserve(256);
  asleep_.reserve(256);
}

PhysicsBackend::~PhysicsBackend() {
  contacts_.setMuted(true);
  b2_.SetContactListener(nullptr);
  b2_.SetContactFilter(nullptr);
}

namespace {
void AngleOf(const Quaternion& q, float& angle, bool& mirrored) {
  Vector3 r = q.Rotate({1, 0, 0});
  Vector3 u = q.Rotate({0, 1, 0});
  angle = std::atan2(-u.x, u.y);
  mirrored = r.x * u.y - r.y * u.x < 0;
}
}  // namespace

PhysicsPose PhysicsBackend::ReadPose(const Transform& t) {
  PhysicsPose pose;
  Vector3 p = t.position();
  pose.position = {p.x, p.y};
  bool mirrored = false;
  AngleOf(t.rotation(), pose.angle, mirrored);
  Vector3 s = t.lossyScale();
  pose.scale = {mirrored ? -s.x : s.x, s.y};
  return pose;
}

bool PhysicsBackend::KeptPoseHolds(const PhysicsBody& pb) { return pb.kept.stamp.Holds(); }

bool PhysicsBackend::RestsAsBefore(const PhysicsBody& pb) {
  return pb.quiet && pb.object->layer() == pb.quietLayer && KeptPoseHolds(pb);
}

bool PhysicsBackend::MovedOnly(const PhysicsBody& pb) {
  const PhysicsBody::KeptPose& kept = pb.kept;
  // The same parents, untouched, and the same bits of the object's own rotation and scale: the
  // world rotation and scale, and so the angle and the shapes' scale, come out as they did.
  if (!kept.stamp.ParentsHold()) return false;
  const Transform& t = pb.object->transform();
  const Quaternion q = t.localRotation();
  const Vector3 s = t.localScale();
  return std::memcmp(&q, &kept.ownRotation, sizeof q) == 0 && std::memcmp(&s, &kept.ownScale, sizeof s) == 0;
}

PhysicsPose PhysicsBackend::ReadPose(PhysicsBody& pb) {
  PhysicsBody::KeptPose& kept = pb.kept;
  PhysicsPose pose;
  if (KeptPoseHolds(pb)) {
    pose.position = kept.position;
    pose.angle = kept.angle;
    pose.scale = kept.scale;
    return pose;
  }
  pb.quiet = false;  // it was quiet for the pose it kept
  if (MovedOnly(pb)) {
    const Vector3 p = pb.object->transform().position();
    kept.stamp.KeepOwn();
    kept.position = {p.x, p.y};
    pose.position = kept.position;
    pose.angle = kept.angle;
    pose.scale = kept.scale;
    return pose;
  }
  // Too deep to keep: worked out every time.
  if (!kept.stamp.Keep(pb.object->transform())) return ComputePose(pb);
  pose = ComputePose(pb);
  kept.ownRotation = pb.object->transform().localRotation();
  kept.ownScale = pb.object->transform().localScale();
  kept.position = pose.position;
  kept.angle = pose.angle;
  kept.scale = pose.scale;
  return pose;
}

PhysicsPose PhysicsBackend::ComputePose(PhysicsBody& pb) {
  const Transform& t = pb.object->transform();
  PhysicsPose pose;
  Vector3 p = t.position();
  pose.position = {p.x, p.y};
  Quaternion q = t.rotation();
  const Quaternion& seen = pb.seenRotation;
  if (q.x != seen.x || q.y != seen.y || q.z != seen.z || q.w != seen.w) {
    pb.seenRotation = q;
    AngleOf(q, pb.seenAngle, pb.seenMirrored);
  }
  pose.angle = pb.seenAngle;
  Vector3 s = t.lossyScale();
  pose.scale = {pb.seenMirrored ? -s.x : s.x, s.y};
  return pose;
}

uint32_t PhysicsBackend::IdOf(const Collider& c) { return c.physicsId_; }

uint64_t PhysicsBackend::QueryStamp(LayerMask mask) const {
  // Sleepers only change through a watched write (pending until the next step looks), a change of
  // shapes, or by waking or falling asleep, each of which counts; bodies awake may move in any
  // step, so a collider of the mask on one of them leaves nothing to vouch for.
  if (wakeCheck_ || rebuildAwake_) return 0;
  for (const PhysicsBody* pb : awake_) {
    if (!pb->objectRef) return 0;
    for (const Collider* c : pb->colliders)
      if (mask.Contains(c->object().layer())) return 0;
  }
  return queryRevision_;
}

bool PhysicsBackend::Accepts(const b2Fixture* f, LayerMask mask, QueryTriggers triggers) const {
  if (triggers == QueryTriggers::Ignore && f->IsSensor()) return false;
  const Collider* c = ColliderOf(f);
  return c && mask.Contains(c->object().layer());
}

// ---- bodies and shapes ----

void PhysicsBackend::KeepInWorld(PhysicsBody& pb, PhysicsPose& pose, const SceneObject& object) {
  if (InWorld(pose.position) && std::isfinite(pose.angle)) return;
  pose.position = {ToWorld(pose.position.x), ToWorld(pose.position.y)};
  if (!std::isfinite(pose.angle)) pose.angle = 0;
  if (pb.body) {
    pb.body->SetLinearVelocity(b2Vec2(0, 0));
    pb.body->SetAngularVelocity(0);
  }
  if (!pb.leftWorld) world_.log().Warning("PhysicsWorld: '" + object.name() + "' left the world; stopped at its edge");
  pb.leftWorld = true;
}

PhysicsBody* PhysicsBackend::CreateBody(SceneObject& object, BodyType type, Rigidbody2D* rb) {
  auto made = std::make_unique<PhysicsBody>();
  PhysicsPose pose = ReadPose(object.transform());
  KeepInWorld(*made, pose, object);
  b2BodyDef def;
  def.type = ToB2(type);
  def.position = ToB2(pose.position);
  def.angle = pose.angle;
  auto pb = std::move(made);
  pb->body = b2_.CreateBody(&def);
  pb->object = &object;
  pb->objectRef = &object;
  pb->rigidbody = rb;
  pb->syncedPosition = pose.position;
  pb->syncedAngle = pose.angle;
  pb->applied.type = type;
  pb->seenRotation = object.transform().rotation();
  AngleOf(pb->seenRotation, pb->seenAngle, pb->seenMirrored);
  bodies_.push_back(std::move(pb));
  awake_.push_back(bodies_.back().get());  // the newest comes last in creation order
  ++queryRevision_;
  return bodies_.back().get();
}

void PhysicsBackend::DestroyBody(PhysicsBody* pb) {
  ++queryRevision_;
  b2_.DestroyBody(pb->body);  // ends its touching contacts through EndContact
  std::vector<PhysicsBody*>& list = pb->asleep ? asleep_ : awake_;
  if (auto at = std::find(list.begin(), list.end(), pb); at != list.end()) list.erase(at);
  auto it = std::find_if(bodies_.begin(), bodies_.end(), [pb](const auto& p) { return p.get() == pb; });
  if (it != bodies_.end()) bodies_.erase(it);
}

PhysicsBackend::ShapeFrame PhysicsBackend::FrameOf(const Collider& c, const PhysicsBody& pb,
                                                   const PhysicsPose& bodyPose) {
  if (&c.object() == pb.object) return {{}, 0, bodyPose.scale};
  PhysicsPose own = ReadPose(c.transform());
  Vector2 d = own.position - bodyPose.position;
  float cs = std::cos(-bodyPose.angle), sn = std::sin(-bodyPose.angle);
  return {{cs * d.x - sn * d.y, sn * d.x + cs * d.y}, WrapAngle(own.angle - bodyPose.angle), own.scale};
}

Rigidbody2D* PhysicsBackend::NearestBody(const Collider& c) const {
  for (const SceneObject* o = &c.object(); o; o = o->parent())
    if (Rigidbody2D* rb = o->GetComponent<Rigidbody2D>(); rb && rb->body_ && rb->physics_.get() == &owner_) return rb;
  return nullptr;
}

void PhysicsBackend::BuildFixtures(Collider& c, PhysicsBody& pb) {
  pb.quiet = false;
  ++queryRevision_;
  Wake(pb);
  ShapeFrame frame = FrameOf(c, pb, ReadPose(pb));
  c.builtLayer_ = c.object().layer();
  c.builtAt_ = frame.at;
  c.builtAngle_ = frame.angle;
  c.builtScale_ = frame.scale;
  Vector2 s = frame.scale;
  if (std::fabs(s.x) < kMinScale || std::fabs(s.y) < kMinScale) return;
  FixtureSink sink(*pb.body, c, frame.at, frame.angle);
  c.BuildShapes(sink, s);
  if (sink.reason() && !c.reportedInvalid_) {
    c.reportedInvalid_ = true;
    c.log().Error(c.type().name + " on '" + c.object().name() + "': " + sink.reason() + "; that shape is left out");
  }
}

void PhysicsBackend::DestroyFixtures(Collider& c, PhysicsBody& pb) {
  pb.quiet = false;
  ++queryRevision_;
  Wake(pb);
  for (b2Fixture* f = pb.body->GetFixtureList(); f;) {
    b2Fixture* next = f->GetNext();
    if (ColliderOf(f) == &c) pb.body->DestroyFixture(f);
    f = next;
  }
}

void PhysicsBackend::ApplyMass(PhysicsBody& pb) {
  if (!pb.rigidbody) return;
  if (pb.body->GetType() != b2_dynamicBody) {
    // Box2D gives static and kinematic bodies no mass; SetBodyType applies it when the body turns
    // dynamic. Taken as applied, so the steps do not come back for it.
    pb.applied.mass = pb.rigidbody->mass;
    return;
  }
  Rigidbody2D& rb = *pb.rigidbody;
  float m = rb.mass;
  if (!(m > 0) || !std::isfinite(m)) {
    if (rb.reportedMass_ != m && !(std::isnan(m) && std::isnan(rb.reportedMass_)))
      rb.log().Error("Rigidbody2D on '" + rb.object().name() + "': mass must be a positive number; using 1");
    rb.reportedMass_ = m;
    m = 1;
  }
  pb.body->ResetMassData();
  b2MassData md;
  pb.body->GetMassData(&md);
  if (md.mass > 0) {
    md.I *= m / md.mass;
  } else {
    md.center.SetZero();
    md.I = 0;
  }
  md.mass = m;
  pb.body->SetMassData(&md);
  pb.applied.mass = rb.mass;
}

void PhysicsBackend::AttachRigidbody(Rigidbody2D& rb) {
  if (rb.body_) return;
  PhysicsBody* pb = CreateBody(rb.object(), rb.bodyType, &rb);
  rb.body_ = pb;
  b2Body* b = pb->body;
  b->SetGravityScale(rb.gravityScale);
  b->SetLinearDamping(std::max(0.f, rb.linearDamping));
  b->SetAngularDamping(std::max(0.f, rb.angularDamping));
  b->SetFixedRotation(rb.fixedRotation);
  pb->applied.gravityScale = rb.gravityScale;
  pb->applied.linearDamping = rb.linearDamping;
  pb->applied.angularDamping = rb.angularDamping;
  pb->applied.fixedRotation = rb.fixedRotation;
  // Colliders of the object and of its children without a nearer body move over to this one.
  std::vector<Collider*> colliders;
  rb.object().GetComponentsInChildren<Collider>(colliders);
  for (Collider* c : colliders) {
    if (!c->registered_ || c->physics_.get() != &owner_ || NearestBody(*c) != &rb || c->body_ == pb) continue;
    if (PhysicsBody* old = c->body_) {
      c->body_ = nullptr;
      std::erase(old->colliders, c);
      if (old->rigidbody) {
        DestroyFixtures(*c, *old);
        ApplyMass(*old);
      } else {
        DestroyBody(old);
      }
    }
    c->body_ = pb;
    pb->colliders.push_back(c);
    BuildFixtures(*c, *pb);
  }
  ApplyMass(*pb);
  if (rb.pendingVelocity_.SqrLength() > 0) b->SetLinearVelocity(ToB2(rb.pendingVelocity_));
  rb.pendingVelocity_ = {};
}

void PhysicsBackend::DetachRigidbody(Rigidbody2D& rb) {
  PhysicsBody* pb = rb.body_;
  if (!pb) return;
  rb.body_ = nullptr;
  rb.followVelocity_ = {};
  rb.followAngular_ = 0;
  std::vector<Collider*> colliders = std::move(pb->colliders);
  for (Collider* c : colliders) c->body_ = nullptr;
  DestroyBody(pb);
  // Colliders that stay behind join a body further up, or become static bodies of their own.
  for (Collider* c : colliders)
    if (c->registered_ && c->isActiveAndEnabled() && !c->object().destroyed()) AttachCollider(*c);
}

void PhysicsBackend::AttachCollider(Collider& c) {
  if (c.body_) return;
  if (c.physicsId_ == 0) c.physicsId_ = nextColliderId_++;
  Rigidbody2D* rb = NearestBody(c);
  PhysicsBody* pb = rb ? rb->body_ : CreateBody(c.object(), BodyType::Static, nullptr);
  c.body_ = pb;
  pb->colliders.push_back(&c);
  BuildFixtures(c, *pb);
  ApplyMass(*pb);
}

void PhysicsBackend::DetachCollider(Collider& c, bool deliverExits) {
  if (PhysicsBody* pb = c.body_) {
    c.body_ = nullptr;
    auto& list = pb->colliders;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    if (!pb->rigidbody) {
      DestroyBody(pb);
    } else {
      DestroyFixtures(c, *pb);
      ApplyMass(*pb);
    }
  }
  contacts_.Forget(c, deliverExits);
}

void PhysicsBackend::SetBodyType(Rigidbody2D& rb, BodyType type) {
  rb.bodyType = type;
  PhysicsBody* pb = rb.body_;
  BV_ASSERT(pb, "SetBodyType is for simulated bodies; Rigidbody2D keeps the type of the others");
  if (!pb) return;
  b2Body* b = pb->body;
  pb->applied.type = type;
  if (b->GetType() == ToB2(type)) return;
  if (b->GetType() == b2_kinematicBody) {
    // The transform-following part of the velocity belongs to the kinematic state only.
    b->SetLinearVelocity(b->GetLinearVelocity() - ToB2(rb.followVelocity_));
    b->SetAngularVelocity(b->GetAngularVelocity() - rb.followAngular_);
  }
  rb.followVelocity_ = {};
  rb.followAngular_ = 0;
  b->SetType(ToB2(type));  // ends the body's contacts at once; they begin again next step if still touching
  ApplyMass(*pb);
  if (type != BodyType::Static) b->SetAwake(true);
}

void PhysicsBackend::Reshape(Collider& c, PhysicsBody& pb, const PhysicsPose& bodyPose) {
  ShapeFrame f = FrameOf(c, pb, bodyPose);
  // A child's placement is recomputed from two transforms each step; rounding is not a move.
  auto near = [](float a, float b) { return std::fabs(a - b) <= kShapeTolerance; };
  bool placed = near(f.at.x, c.builtAt_.x) && near(f.at.y, c.builtAt_.y) && near(f.angle, c.builtAngle_);
  if (placed && f.scale == c.builtScale_) return;
  bool flipOnly = placed && std::fabs(f.scale.x) == std::fabs(c.builtScale_.x) && f.scale.y == c.builtScale_.y;
  if (flipOnly && c.MirrorSymmetric()) {
    c.builtScale_ = f.scale;
    return;
  }
  // Remade within the step: contacts of the new shapes begin again before delivery, so nothing
  // reads as an exit and a re-entry.
  DestroyFixtures(c, pb);
  BuildFixtures(c, pb);
  ApplyMass(pb);
}

void PhysicsBackend::ApplySettings(PhysicsBody& pb) {
  Rigidbody2D& rb = *pb.rigidbody;
  b2Body* b = pb.body;
  auto& a = pb.applied;
  if (rb.bodyType != a.type) SetBodyType(rb, rb.bodyType);
  if (rb.gravityScale != a.gravityScale) b->SetGravityScale(a.gravityScale = rb.gravityScale);
  if (rb.linearDamping != a.linearDamping) b->SetLinearDamping(std::max(0.f, a.linearDamping = rb.linearDamping));
  if (rb.angularDamping != a.angularDamping) b->SetAngularDamping(std::max(0.f, a.angularDamping = rb.angularDamping));
  if (rb.fixedRotation != a.fixedRotation) {
    b->SetFixedRotation(a.fixedRotation = rb.fixedRotation);
    ApplyMass(pb);
  } else if (rb.mass != a.mass && !(std::isnan(rb.mass) && std::isnan(a.mass))) {
    ApplyMass(pb);
  }
}

// ---- layers ----

void PhysicsBackend::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  auto set = [&](int row, int bit) {
    if (collide)
      layerMatrix_[row] |= 1u << bit;
    else
      layerMatrix_[row] &= ~(1u << bit);
  };
  set(a, b);
  set(b, a);
  for (b2Body* body = b2_.GetBodyList(); body; body = body->GetNext())
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

bool PhysicsBackend::LayerCollides(int a, int b) const {
  if (a < 0 || a >= 32) a = 0;
  if (b < 0 || b >= 32) b = 0;
  return (layerMatrix_[a] >> b) & 1u;
}

bool PhysicsBackend::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  const Collider* ca = ColliderOf(a);
  const Collider* cb = ColliderOf(b);
  return ca && cb && LayerCollides(ca->object().layer(), cb->object().layer());
}

// ---- the step ----

void PhysicsBackend::SyncTransforms() {
  for (auto& owned : bodies_) {
    PhysicsBody& pb = *owned;
    if (!pb.objectRef || pb.body->GetType() == b2_kinematicBody) continue;
    PhysicsPose pose = ReadPose(pb);
    if (pose.position == pb.syncedPosition && pose.angle == pb.syncedAngle) continue;
    KeepInWorld(pb, pose, *pb.object);
    pb.body->SetTransform(ToB2(pose.position), pose.angle);
    pb.body->SetAwake(true);
    pb.syncedPosition = pose.position;
    pb.syncedAngle = pose.angle;
  }
}

void PhysicsBackend::FollowTransform(PhysicsBody& pb, const PhysicsPose& pose, float dt) {
  b2Body* b = pb.body;
  Rigidbody2D& rb = *pb.rigidbody;
  Vector2 own = FromB2(b->GetLinearVelocity()) - rb.followVelocity_;
  float ownAngular = b->GetAngularVelocity() - rb.followAngular_;
  Vector2 d = pose.position - FromB2(b->GetPosition());
  float da = WrapAngle(pose.angle - b->GetAngle());
  if (d.Length() > kTeleportDistance || !Finite(d)) {
    b->SetTransform(ToB2(pose.position), pose.angle);
    rb.followVelocity_ = {};
    rb.followAngular_ = 0;
  } else {
    rb.followVelocity_ = d / dt;
    rb.followAngular_ = da / dt;
  }
  b->SetLinearVelocity(ToB2(own + rb.followVelocity_));
  b->SetAngularVelocity(ownAngular + rb.followAngular_);
  pb.syncedPosition = pose.position;
  pb.syncedAngle = pose.angle;
}

bool PhysicsBackend::WatchChain(const PhysicsBody& pb) {
  // Only a chain kept whole can be watched; every transform on it must tell us of its next write.
  const ChainStamp& stamp = pb.kept.stamp;
  if (!stamp.kept()) return false;
  for (int i = 0; i < stamp.depth(); ++i)
    if (!stamp.level(i).WatchNextWrite(*this)) return false;
  return true;
}

bool PhysicsBackend::FallAsleep(PhysicsBody& pb) {
  if (!WatchChain(pb)) return false;
  pb.asleep = true;
  asleep_.push_back(&pb);
  ++queryRevision_;
  return true;
}

void PhysicsBackend::Wake(PhysicsBody& pb) {
  pb.quietSteps = 0;
  if (!pb.asleep) return;
  pb.asleep = false;
  std::erase(asleep_, &pb);
  rebuildAwake_ = true;
  ++queryRevision_;
}

void PhysicsBackend::RebuildAwake() {
  rebuildAwake_ = false;
  awake_.clear();
  for (auto& owned : bodies_)
    if (!owned->asleep) awake_.push_back(owned.get());
}

void PhysicsBackend::WakeChanged() {
  wakeCheck_ = false;
  // A write spends the watch of the transform written, which other sleepers may share: those
  // that stay asleep watch their chains again.
  for (size_t i = 0; i < asleep_.size();) {
    PhysicsBody& pb = *asleep_[i];
    // A sleeper whose object is gone without telling waits for the scene unload to drop it.
    const bool holds = !pb.objectRef || (RestsAsBefore(pb) && WatchChain(pb));
    if (holds) {
      ++i;
      continue;
    }
    pb.asleep = false;
    pb.quietSteps = 0;
    asleep_[i] = asleep_.back();
    asleep_.pop_back();
    rebuildAwake_ = true;
    ++queryRevision_;
  }
}

void PhysicsBackend::SyncBeforeStep(float dt) {
  if (wakeCheck_) WakeChanged();
  if (rebuildAwake_) RebuildAwake();
  size_t kept = 0;  // awake_ is compacted as bodies fall asleep
  for (size_t i = 0; i < awake_.size(); ++i) {
    PhysicsBody& pb = *awake_[i];
    awake_[kept++] = &pb;
    if (!pb.objectRef) continue;
    if (RestsAsBefore(pb)) {
      if (++pb.quietSteps >= kStepsBeforeSleep && FallAsleep(pb)) --kept;
      continue;
    }
    pb.quietSteps = 0;
    PhysicsPose pose = ReadPose(pb);
    const bool inWorld = InWorld(pose.position) && std::isfinite(pose.angle);
    if (!inWorld) KeepInWorld(pb, pose, *pb.object);
    bool ownShapes = true;
    for (Collider* c : pb.colliders) {
      // A collider on the body's own object, built at its origin at this scale, stays as it is
      // (Reshape would find the same); anything else goes through Reshape.
      const bool settled = &c->object() == pb.object && pose.scale == c->builtScale_ && c->builtAt_.x == 0 &&
                           c->builtAt_.y == 0 && c->builtAngle_ == 0;
      if (!settled) Reshape(*c, pb, pose);
      if (&c->object() != pb.object) ownShapes = false;
      if (c->builtLayer_ != c->object().layer()) {
        c->builtLayer_ = c->object().layer();
        for (b2Fixture* f = pb.body->GetFixtureList(); f; f = f->GetNext())
          if (ColliderOf(f) == c) f->Refilter();
      }
    }
    if (pb.rigidbody) ApplySettings(pb);
    if (pb.body->GetType() == b2_kinematicBody) {
      FollowTransform(pb, pose, dt);
    } else if (pose.position != pb.syncedPosition || pose.angle != pb.syncedAngle) {
      pb.body->SetTransform(ToB2(pose.position), pose.angle);
      pb.body->SetAwake(true);
      pb.syncedPosition = pose.position;
      pb.syncedAngle = pose.angle;
    }
    if (!pb.rigidbody && inWorld && ownShapes) {
      // Reshape may have rebuilt shapes (clearing quiet); what it left is built for this pose.
      pb.quiet = true;
      pb.quietLayer = pb.object->layer();
      for (Collider* c : pb.colliders)
        if (c->builtScale_ != pose.scale || c->builtAt_.x != 0 || c->builtAt_.y != 0 || c->builtAngle_ != 0 ||
            c->builtLayer_ != pb.quietLayer)
          pb.quiet = false;
    }
  }
  awake_.resize(kept);
}

void PhysicsBackend::WriteBack(PhysicsBody& pb) {
  Transform& t = pb.object->transform();
  b2Body* b = pb.body;
  Vector3 cur = t.position();
  b2Vec2 p = b->GetPosition();
  if (cur.x != p.x || cur.y != p.y) t.setPosition({p.x, p.y, cur.z});
  if (!b->IsFixedRotation()) {
    float delta = WrapAngle(b->GetAngle() - ReadPose(pb).angle);
    if (delta != 0) t.setRotation(Quaternion::AngleAxis(delta * 180.f / kPi, {0, 0, 1}) * t.rotation());
  }
  PhysicsPose back = ReadPose(pb);
  pb.syncedPosition = back.position;
  pb.syncedAngle = back.angle;
}

void PhysicsBackend::SyncAfterStep() {
  for (PhysicsBody* each : awake_) {  // sleepers are static bodies of colliders alone
    PhysicsBody& pb = *each;
    // Colliders alone make a static body, which only a sync before the step places, always
    // inside the world: the step leaves it where it was.
    if (!pb.rigidbody || !pb.objectRef) continue;
    b2Body* b = pb.body;
    // A body the step carried beyond the world stops at its edge, before Box2D sees it again.
    if (const Vector2 at = FromB2(b->GetPosition()); !InWorld(at)) {
      PhysicsPose pose{at, b->GetAngle()};
      KeepInWorld(pb, pose, *pb.object);
      b->SetTransform(ToB2(pose.position), pose.angle);
    }
    switch (b->GetType()) {
      case b2_dynamicBody:
        if (b->IsAwake()) WriteBack(pb);
        break;
      case b2_kinematicBody: {
        // Only a velocity of its own moves a kinematic body away from its transform.
        Rigidbody2D& rb = *pb.rigidbody;
        Vector2 own = FromB2(b->GetLinearVelocity()) - rb.followVelocity_;
        float ownAngular = b->GetAngularVelocity() - rb.followAngular_;
        if (own.SqrLength() > 0 || ownAngular != 0) WriteBack(pb);
        break;
      }
      case b2_staticBody:
        break;
    }
  }
}

void PhysicsBackend::Step(float dt) {
  if (stepping_ || contacts_.delivering()) {
    world_.log().Error("PhysicsWorld: a physics step was asked for inside a physics step; skipped");
    return;
  }
  if (!(dt > 0) || !std::isfinite(dt)) return;
  stepping_ = true;
  SyncBeforeStep(dt);
  b2_.Step(dt, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
  if (forcesToClear_) {
    b2_.ClearForces();
    forcesToClear_ = false;
  }
  SyncAfterStep();
  stepping_ = false;
  contacts_.Deliver();
}

void PhysicsBackend::OnSceneUnloaded() {
  // Components leave through their disable hooks; anything still here belongs to objects that
  // are gone, so drop it without reading them.
  contacts_.setMuted(true);
  ++queryRevision_;
  for (size_t i = 0; i < bodies_.size();) {
    if (bodies_[i]->objectRef) {
      ++i;
      continue;
    }
    b2_.DestroyBody(bodies_[i]->body);
    bodies_.erase(bodies_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  asleep_.clear();
  for (auto& owned : bodies_)
    if (owned->asleep) asleep_.push_back(owned.get());
  RebuildAwake();
  contacts_.setMuted(false);
  contacts_.DropGone();
}

}  // namespace bv
