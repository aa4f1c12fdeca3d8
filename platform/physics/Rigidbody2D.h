#pragma once
// A 2D physics body for its object; the object's colliders become its shapes. Dynamic bodies move
// by gravity, forces, impulses and velocity and write their pose back to the transform after each
// physics step. Kinematic bodies follow their transform (a tween, a path, MovePosition): each step
// they get the velocity that carries them to it, so whatever stands on them is carried along.
// Static bodies stay where the transform puts them.
//
// The settings below are read again before every physics step, so writing them at run time works.
// Changing bodyType through SetBodyType acts at once.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Liveness.h"
#include "platform/core/Vector.h"

namespace bv {

class PhysicsBackend;
class PhysicsWorld;
struct PhysicsBody;

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };
// Force: acts over the next physics step (velocity change = force × step ÷ mass).
// Impulse: acts at once (velocity change = impulse ÷ mass).
enum class ForceMode { Force = 0, Impulse = 1 };

class Rigidbody2D : public Component {
  BV_COMPONENT(Rigidbody2D)

 public:
  ~Rigidbody2D() override;

  BodyType bodyType = BodyType::Dynamic;
  float mass = 1;
  float gravityScale = 1;
  float linearDamping = 0;
  float angularDamping = 0.05f;
  bool fixedRotation = true;  // characters stay upright

  // Switching to static discards the velocity, so static and back to dynamic leaves the body at rest.
  void SetBodyType(BodyType type);
  BodyType GetBodyType() const { return bodyType; }

  // For a kinematic body this includes the motion that follows its transform.
  Vector2 velocity() const;
  void setVelocity(Vector2 v);
  float angularVelocity() const;  // degrees per second
  void setAngularVelocity(float degreesPerSecond);

  void AddForce(Vector2 force, ForceMode mode = ForceMode::Force);
  void AddImpulse(Vector2 impulse) { AddForce(impulse, ForceMode::Impulse); }

  // World position of the body (the object's pivot).
  Vector2 position() const;
  // Moves body and transform now, keeping the velocity.
  void setPosition(Vector2 p);
  // Moves the transform; the body follows in the next step (kinematic: carrying riders).
  void MovePosition(Vector2 p);
  float rotation() const;  // degrees about z
  void setRotation(float degrees);

  // True while the body exists in a physics world.
  bool simulated() const;
  bool IsAwake() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsBackend;
  Ref<PhysicsWorld> physics_;
  PhysicsBody* body_ = nullptr;  // valid while physics_ is alive
  Vector2 pendingVelocity_{};    // set before the body existed
  // The part of a kinematic body's velocity that follows its transform; not kept on a type switch.
  Vector2 followVelocity_{};
  float followAngular_ = 0;
  bool warnedNoPhysics_ = false;
  float reportedMass_ = 1;
};

// "bodyType": "Dynamic" | "Kinematic" | "Static" (any case), or 0, 1, 2.
template <>
struct FieldCodec<BodyType> {
  static bool Read(BodyType& out, const nlohmann::json& j, BindContext& ctx);
  static nlohmann::json Write(const BodyType& v);
};

}  // namespace bv
