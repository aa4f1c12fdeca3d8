#pragma once
// Demo: makes a copy of a prefab every `interval` seconds with a repeating delayed call, `count`
// times, then says so after a one-off delayed call.
#include "platform/content/PrefabRef.h"
#include "platform/core/Component.h"

namespace bv {

class Spawner : public Component {
  BV_COMPONENT(Spawner)
 public:
  PrefabRef prefab;
  float interval = 0.5f;
  int count = 3;
  Vector3 offset{};

  int spawned = 0;

  void Start() override;
  void Spawn();
  void Finish();
};

}  // namespace bv
