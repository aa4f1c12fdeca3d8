#pragma once
// Test grounds only: the keys 1 to 9 put the character at the matching station point, so an input
// script can go straight to the element it exercises. The reviver's respawn point and the camera
// go along, so a death at a station comes back there and the view does not glide across the map.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace bv {

class CameraController;
class PlayerMovement;

class ArenaStations : public Component {
  BV_COMPONENT(ArenaStations)

 public:
  Ref<PlayerMovement> player;
  std::vector<Ref<SceneObject>> stations;  // key 1 is the first
  Ref<SceneObject> respawnPoint;
  Ref<CameraController> cameraController;

  void Update() override;
  void GoTo(int index);
};

}  // namespace bv
