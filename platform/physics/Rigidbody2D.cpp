/*
 * Gives callers a component view of a Box2D body that the physics back end creates and destroys.
 * Enabling attaches the component, which sets body_; while physics_ and body_ are both set, calls
 * act on the Box2D body, and otherwise they fall back to the transform or stored fields, or do
 * nothing. Callers use degrees, Box2D radians. setPosition and setRotation write the transform
 * first, then the body and its synced pose.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/WorldLimits.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/backend/PhysicsBackend.h"
#include "platform/physics/backend/PhysicsBody.h"

namespace bv {
namespace {
constexpr float kDegrees = 57.2957795f;
}

bool FieldCodec<BodyType>::Read(BodyType& out, const nlohmann::json& j, BindContext& ctx) {
  if (j.is_number_integer()) {
    int v = j.get<int>();
    if (v < 0 || v > 2) {
      ctx.Error("bodyType must be 0 (Dynamic), 1 (Kinematic) or 2 (Static), found " + std::to_string(v));
      return false;
    }
    out = static_cast<BodyType>(v);
    return true;
  }
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (s == "dynamic")
      out = BodyType::Dynamic;
    else if (s == "kinematic")
      out = BodyType::Kinematic;
    else if (s == "static")
      out = BodyType::Static;
    else {
      ctx.Error("bodyType must be \"Dynamic\", \"Kinematic\" or \"Static\", found \"" + j.get<std::string>() + "\"");
      return false;
    }
    return true;
  }
  ctx.Error(std::string("expected a body type name, found ") + j.type_name());
  return false;
}

nlohmann::json FieldCodec<BodyType>::Write(const BodyType& v) {
  switch (v) {
    case BodyType::Dynamic:
      return "Dynamic";
    case BodyType::Kinematic:
      return "Kinematic";
    case BodyType::Static:
      break;
  }
  return "Static";
}

BV_DEFINE_COMPONENT(Rigidbody2D)

void Rigidbody2D::Describe(TypeBuilder<Rigidbody2D>& t) {
  t.Field("bodyType", &Rigidbody2D::bodyType);
  t.Field("mass", &Rigidbody2D::mass);
  t.Field("gravityScale", &Rigidbody2D::gravityScale);
  t.Field("linearDamping", &Rigidbody2D::linearDamping);
  t.Field("angularDamping", &Rigidbody2D::angularDamping);
  t.Field("fixedRotation", &Rigidbody2D::fixedRotation);
}

Rigidbody2D::~Rigidbody2D() {
  if (body_ && physics_) physics_->backend().DetachRigidbody(*this);
}

void Rigidbody2D::OnEnable() {
  PhysicsWorld* physics = world().Service<PhysicsWorld>();
  if (!physics) {
    if (!warnedNoPhysics_) log().Warning("Rigidbody2D on '" + object().name() + "': no PhysicsWorld; not simulated");
    warnedNoPhysics_ = true;
    return;
  }
  // Set before attaching: the back end hands colliders over only to a body whose physics_ is its
  // own world.
  physics_ = physics;
  physics->backend().AttachRigidbody(*this);
}

// The Box2D body's velocity is not saved, so enabling again starts from rest unless setVelocity is
// called in between.
void Rigidbody2D::OnDisable() {
  if (physics_)
    physics_->backend().DetachRigidbody(*this);
  else
    body_ = nullptr;
}

bool Rigidbody2D::simulated() const { return physics_ && body_; }

void Rigidbody2D::SetBodyType(BodyType type) {
  if (simulated())
    physics_->backend().SetBodyType(*this, type);
  else
    bodyType = type;
  // A velocity stored before the body exists would otherwise outlive the static phase and be
  // applied on attaching as dynamic.
  if (type == BodyType::Static) pendingVelocity_ = {};
}

Vector2 Rigidbody2D::velocity() const {
  if (!simulated()) return pendingVelocity_;
  b2Vec2 v = body_->body->GetLinearVelocity();
  return {v.x, v.y};
}

namespace {
// Velocities and forces are held inside the world's bound too: Box2D integrates them into
// positions, and a finite but enormous one puts a body at infinity in one step.
float Bounded(float v) { return static_cast<float>(std::clamp(static_cast<double>(v), -kWorldLimit, kWorldLimit)); }
Vector2 Bounded(Vector2 v) { return {Bounded(v.x), Bounded(v.y)}; }
}  // namespace

// A NaN or infinite component drops the whole call and the old velocity stays. If following the
// transform gives a kinematic body 2, setting 3 hands Box2D 5.
void Rigidbody2D::setVelocity(Vector2 v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return;
  v = Bounded(v);
  if (!simulated()) {
    pendingVelocity_ = bodyType == BodyType::Static ? Vector2{} : v;
    return;
  }
  // A kinematic body keeps following its transform on top of the velocity it is given.
  body_->body->SetLinearVelocity(b2Vec2(v.x + followVelocity_.x, v.y + followVelocity_.y));
}

float Rigidbody2D::angularVelocity() const { return simulated() ? body_->body->GetAngularVelocity() * kDegrees : 0; }

// Without a body the value is dropped, not stored as setVelocity does. followAngular_ is already
// in radians, so only the argument is converted: 90 becomes about 1.571.
void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (simulated() && std::isfinite(degreesPerSecond))
    body_->body->SetAngularVelocity(Bounded(degreesPerSecond) / kDegrees + followAngular_);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode mode) {
  if (!simulated() || !std::isfinite(force.x) || !std::isfinite(force.y)) return;
  force = Bounded(force);
  b2Vec2 f(force.x, force.y);
  if (mode == ForceMode::Impulse)
    body_->body->ApplyLinearImpulseToCenter(f, true);
  else if (body_->body->GetType() == b2_dynamicBody) {
    body_->body->ApplyForceToCenter(f, true);
    // Automatic force clearing is off in the back end; without this note the force would act again
    // in later steps.
    physics_->backend().NoteForce();
  }
}

Vector2 Rigidbody2D::position() const {
  if (!simulated()) {
    Vector3 p = transform().position();
    return {p.x, p.y};
  }
  b2Vec2 p = body_->body->GetPosition();
  return {p.x, p.y};
}

void Rigidbody2D::setPosition(Vector2 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  Vector3 cur = transform().position();
  transform().setPosition({p.x, p.y, cur.z});
  // Beyond the world the next step stops the body at its edge, and says so.
  if (!simulated() || !WithinWorld(p.x) || !WithinWorld(p.y)) return;
  b2Body* b = body_->body;
  b->SetTransform(b2Vec2(p.x, p.y), b->GetAngle());
  b->SetAwake(true);
  // Recorded as read back from the transform, since rounding through parents may make it differ
  // from p; a mismatch would have the next step place the body again.
  PhysicsPose pose = PhysicsBackend::ReadPose(transform());
  body_->syncedPosition = pose.position;
}

// Only a kinematic body gets a velocity from the gap: 0.1 units in a 0.02 s step gives 5 units per
// second, and a jump over 2 units is placed instead. A dynamic body is placed outright.
void Rigidbody2D::MovePosition(Vector2 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  Vector3 cur = transform().position();
  transform().setPosition({p.x, p.y, cur.z});
}

// Box2D's angle keeps adding up past a full turn, while the transform's stays within 180 either
// way.
float Rigidbody2D::rotation() const {
  if (simulated()) return body_->body->GetAngle() * kDegrees;
  return PhysicsBackend::ReadPose(transform()).angle * kDegrees;
}

void Rigidbody2D::setRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  degrees = Bounded(degrees);
  float now = PhysicsBackend::ReadPose(transform()).angle * kDegrees;
  // Turns by the difference about world z, so a tilt about other axes is kept: going from 30 to 90
  // turns by 60.
  transform().setRotation(Quaternion::AngleAxis(degrees - now, {0, 0, 1}) * transform().rotation());
  if (!simulated()) return;
  b2Body* b = body_->body;
  // The body takes the transform's angle, not the argument: setRotation(270) leaves it near -90.
  PhysicsPose pose = PhysicsBackend::ReadPose(transform());
  b->SetTransform(b->GetPosition(), pose.angle);
  b->SetAwake(true);
  body_->syncedAngle = pose.angle;
}

bool Rigidbody2D::IsAwake() const { return simulated() && body_->body->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (simulated()) body_->body->SetAwake(true);
}

}  // namespace bv
