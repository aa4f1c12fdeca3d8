#pragma once
// What the character's magnet object does while it is switched on: coins within `radius` of the
// character fly to it and are picked up by touching it, as if it had run through them. A coin
// once caught keeps flying even when it was caught at the edge of the circle.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Liveness.h"

namespace bv {

class Coin;
class PhysicsWorld;

class CoinMagnet : public Component {
  BV_COMPONENT(CoinMagnet)

 public:
  float radius = 5.0f;
  // Flight speed in units/s when caught; it grows by `acceleration` each second of flight so a
  // coin never trails behind a running character.
  float speed = 10.0f;
  float acceleration = 40.0f;
  // The point coins fly to, above the object's origin (the character's feet): its middle.
  float targetHeight = 0.9f;

  void Start() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;

  int caughtCount() const { return caughtCount_; }

 private:
  struct Caught {
    Ref<Coin> coin;
    float speed = 0;
  };
  static constexpr int kMaxCaught = 64;
  void Catch(Coin& coin);

  PhysicsWorld* physics_ = nullptr;
  LayerMask searched_ = LayerMask::Everything();
  std::array<Caught, kMaxCaught> caught_{};
  int caughtCount_ = 0;
};

}  // namespace bv
