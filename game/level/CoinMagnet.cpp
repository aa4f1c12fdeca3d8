#include "game/level/CoinMagnet.h"

#include <algorithm>
#include <cmath>

#include "game/level/Coin.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace bv {

BV_DEFINE_COMPONENT(CoinMagnet)

void CoinMagnet::Describe(TypeBuilder<CoinMagnet>& t) {
  t.Field("radius", &CoinMagnet::radius);
  t.Field("speed", &CoinMagnet::speed);
  t.Field("acceleration", &CoinMagnet::acceleration);
  t.Field("targetHeight", &CoinMagnet::targetHeight);
}

void CoinMagnet::Start() {
  physics_ = world().Service<PhysicsWorld>();
  // Coins are pickups, never the solid world nor the character: leaving those layers out spares
  // the exact shape test of every tile under the circle and of the character's own capsule,
  // nearly all the query would otherwise find.
  for (const char* name : {"Ground", "Player"})
    if (const int layer = world().layers().NameToLayer(name); layer >= 0) searched_.bits &= ~(1u << layer);
}

// Coins caught when the magnet goes off stay where they are, still collectable.
void CoinMagnet::OnDisable() { caughtCount_ = 0; }

void CoinMagnet::FixedUpdate() {
  if (!physics_) return;
  const Vector3 p = transform().position();
  std::array<Collider*, 32> found{};
  const int n = physics_->OverlapCircleAll({p.x, p.y + targetHeight}, radius, found, searched_, QueryTriggers::Collide);
  for (int i = 0; i < n; ++i)
    if (found[i]->enabled())
      if (Coin* coin = found[i]->object().GetComponent<Coin>()) Catch(*coin);
}

void CoinMagnet::Catch(Coin& coin) {
  for (int i = 0; i < caughtCount_; ++i)
    if (caught_[i].coin.get() == &coin) return;
  if (caughtCount_ == kMaxCaught) return;
  caught_[caughtCount_++] = {Ref<Coin>(&coin), speed};
}

void CoinMagnet::Update() {
  const float dt = time().deltaTime();
  const Vector3 p = transform().position();
  const Vector3 target{p.x, p.y + targetHeight, 0};
  int kept = 0;
  for (int i = 0; i < caughtCount_; ++i) {
    Caught c = caught_[i];
    Coin* coin = c.coin.get();
    if (!coin || !coin->object().activeInHierarchy()) continue;  // picked up
    Transform& t = coin->transform();
    const Vector3 from = t.position();
    const Vector3 to{target.x - from.x, target.y - from.y, 0};
    const float distance = std::sqrt(to.x * to.x + to.y * to.y);
    const float step = std::min(distance, c.speed * dt);
    if (distance > 1e-6f) t.setPosition({from.x + to.x / distance * step, from.y + to.y / distance * step, from.z});
    c.speed += acceleration * dt;
    caught_[kept++] = c;
  }
  caughtCount_ = kept;
}

}  // namespace bv
