#pragma once
// Sits on the root of every level asset: remembers where the player character comes back after a
// death and puts it there when asked. The start portal and the checkpoints write lastCheckpoint.
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Liveness.h"
#include "platform/core/Vector.h"

namespace bv {

class PlayerMovement;
class PortalStart;
class PortalEnd;

class LevelManager : public Component {
  BV_COMPONENT(LevelManager)

 public:
  inline static Ref<LevelManager> instance;

  Ref<PortalStart> portalStart;
  Ref<PortalEnd> portalEnd;
  Ref<PlayerMovement> playerMovement;
  Vector3 lastCheckpoint{};

  void Awake() override;
  // Runs before the start portal's start (execution order), which respawns through playerMovement.
  void Start() override;

  // Where the run starts instead of the start portal (play from here); set by LevelLoader when
  // the level is placed, before the start portal's start reads it.
  std::optional<Vector3> launchStart;

  void SetLastCheckpoint(Vector3 position) { lastCheckpoint = position; }
  // The start portal's point, unless the run was asked to start elsewhere; the character is put there.
  void StartAt(Vector3 portalPoint);
  void RespawnAtLastCheckPoint();
};

}  // namespace bv
