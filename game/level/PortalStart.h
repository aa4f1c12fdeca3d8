#pragma once
// The level's start: when the level content starts it becomes the first respawn point and puts
// the player character there. Runs after LevelManager's start, which takes the character.
#include "platform/core/Component.h"
#include "platform/core/Liveness.h"

namespace bv {

class PortalStart : public Component {
  BV_COMPONENT(PortalStart)

 public:
  Ref<SceneObject> portalPoint;

  void Start() override;
};

}  // namespace bv
