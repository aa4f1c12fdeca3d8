#include "game/sandbox/ArenaStations.h"

#include "game/camera/CameraController.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"

namespace bv {

BV_DEFINE_COMPONENT(ArenaStations)

void ArenaStations::Describe(TypeBuilder<ArenaStations>& t) {
  t.Field("player", &ArenaStations::player)
      .Field("stations", &ArenaStations::stations)
      .Field("respawnPoint", &ArenaStations::respawnPoint)
      .Field("cameraController", &ArenaStations::cameraController);
}

void ArenaStations::Update() {
  const Input* input = world().Service<Input>();
  if (!input) return;
  static constexpr Key kDigits[] = {Key::Alpha1, Key::Alpha2, Key::Alpha3, Key::Alpha4, Key::Alpha5,
                                    Key::Alpha6, Key::Alpha7, Key::Alpha8, Key::Alpha9};
  for (int i = 0; i < 9; ++i)
    if (input->GetKeyDown(kDigits[i])) GoTo(i);
}

void ArenaStations::GoTo(int index) {
  PlayerMovement* p = player.get();
  if (!p || index < 0 || index >= static_cast<int>(stations.size()) || !stations[static_cast<size_t>(index)]) return;
  const Vector3 at = stations[static_cast<size_t>(index)]->transform().position();
  if (Rigidbody2D* body = p->rigidBody.get()) {
    body->setPosition(at.xy());
    body->setVelocity({0, 0});
  } else {
    p->transform().setPosition(at);
  }
  // The fall watch measures from the last ground: start it afresh at the station.
  p->lastGroundPosition = at;
  if (respawnPoint) respawnPoint->transform().setPosition(at);
  if (CameraController* camera = cameraController.get()) {
    const Vector3 c = camera->transform().position();
    camera->transform().setPosition({at.x + camera->finalOffset.x, at.y + camera->finalOffset.y, c.z});
    camera->velocity = {};
  }
  log().Info("station " + std::to_string(index + 1));
}

}  // namespace bv
