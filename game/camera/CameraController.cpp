#include "game/camera/CameraController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/camera/SmoothDamp.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace bv {

BV_DEFINE_COMPONENT(CameraController)
void CameraController::Describe(TypeBuilder<CameraController>& t) {
  t.Field("playerTarget", &CameraController::playerTarget);
  t.Field("cameraSettings", &CameraController::cameraSettings);
  t.Field("finalOffset", &CameraController::finalOffset);
  t.Field("dampTime", &CameraController::dampTime);
  t.Field("minHeight", &CameraController::minHeight);
  t.Field("maxCamSize", &CameraController::maxCamSize);
  t.Field("minCamSize", &CameraController::minCamSize);
  t.Field("isFollow", &CameraController::isFollow);
  t.Field("velocity", &CameraController::velocity);
  t.Field("verticalDeadZone", &CameraController::verticalDeadZone);
  t.Field("lookAhead", &CameraController::lookAhead);
  t.Field("lookAheadSpeed", &CameraController::lookAheadSpeed);
  t.Field("feetLowest", &CameraController::feetLowest);
  t.Field("headHighest", &CameraController::headHighest);
  t.Field("targetHeight", &CameraController::targetHeight);
  t.Field("groundProbe", &CameraController::groundProbe);
  t.Field("groundProbeDepth", &CameraController::groundProbeDepth);
  t.Field("groundMask", &CameraController::groundMask);
}

void CameraController::Awake() { cam = GetComponent<Camera>(); }

void CameraController::Start() {
  ApplyCameraSettings(cameraSettings);
  isFollow = true;
}

void CameraController::LateUpdate() {
  // The shake of the last frame comes off first (back to the very position it was added to), so
  // the smoothing only ever sees the steady path.
  if (shaken_) {
    transform().setPosition(shakeBase_);
    shaken_ = false;
  }
  SceneObject* target = playerTarget.get();
  if (target && isFollow) {
    // The lookup is only redone when its answer can have changed: a kept controller stays the
    // target's first live one, since components are only ever appended and never come back.
    const PlayerMovement* kept = movement.get();
    if (!kept || kept->destroyed() || &kept->object() != target) movement = target->GetComponent<PlayerMovement>();
    cameraSettings = SetCameraSettings(target->transform().position());
    ApplyCameraSettings(cameraSettings);
  }
  ApplyShake();
}

void CameraController::Shake(float amplitude, float seconds) {
  if (!(amplitude > 0) || !(seconds > 0)) return;
  shakeAmplitude_ = amplitude;
  shakeLength_ = seconds;
  shakeLeft_ = seconds;
}

// Two sines of unrelated rates, fading linearly: a wobble that looks random but draws nothing
// from the world's random numbers, which the game's own draws depend on.
void CameraController::ApplyShake() {
  if (shakeLeft_ <= 0) return;
  shakeLeft_ -= time().deltaTime();
  if (shakeLeft_ <= 0) return;
  const float t = shakeLength_ - shakeLeft_;
  const float fade = shakeAmplitude_ * shakeLeft_ / shakeLength_;
  shakeBase_ = transform().position();
  shaken_ = true;
  transform().setPosition(shakeBase_ + Vector3{fade * std::sin(t * 71.f), fade * 0.8f * std::sin(t * 53.f + 1.3f), 0});
}

CameraSettings CameraController::SetCameraSettings(Vector3 playerPos) {
  const float size0 = cam ? cam->orthographicSize : cameraSettings.cameraSize;
  const Vector3 goal{playerPos.x + finalOffset.x + Lead(),
                     std::min(GroundReference(playerPos.y) + finalOffset.y, LowestViewCentre(playerPos, size0)),
                     finalOffset.z + kDepth};
  CameraSettings next;
  next.cameraPosition = SmoothDamp(transform().position(), goal, velocity, dampTime,
                                   std::numeric_limits<float>::infinity(), time().deltaTime());

  const float wanted = ZoomIn() ? maxCamSize : minCamSize;
  const float size = cam ? cam->orthographicSize : cameraSettings.cameraSize;
  if (std::fabs(wanted - size) <= kSizeStep)
    next.cameraSize = wanted;
  else
    next.cameraSize = wanted >= size ? size + kSizeStep : size - kSizeStep;

  // The screen bounds, feet last: a view too small for both keeps the ground in sight.
  float& y = next.cameraPosition.y;
  const float view = 2 * next.cameraSize;
  if (headHighest < 1) {
    const float lowest = playerPos.y + targetHeight + next.cameraSize - headHighest * view;
    if (y < lowest) {
      y = lowest;
      velocity.y = 0;
    }
  }
  if (feetLowest > 0) {
    const float highest = playerPos.y + next.cameraSize - feetLowest * view;
    if (y > highest) {
      y = highest;
      velocity.y = 0;
    }
  }
  if (y < minHeight) {
    y = minHeight;
    velocity.y = 0;
  }
  return next;
}

// The height the view centres on before the offset: the last ground while the character is within
// the dead zone above it, else the character itself.
float CameraController::GroundReference(float playerY) const {
  const PlayerMovement* m = movement.get();
  if (verticalDeadZone <= 0 || !m || m->isDead) return playerY;
  const float ground = m->lastGroundPosition.y;
  if (playerY < ground) return playerY;
  if (playerY > ground + verticalDeadZone) return playerY - verticalDeadZone;
  return ground;
}

// A view centre low enough to show the ground found ahead with a little margin; infinity when
// nothing ahead needs it. The probes start from the last ground (or the character, when it has
// dropped below it), so a hop over the edge or a step down keeps the drop in view.
float CameraController::LowestViewCentre(Vector3 playerPos, float size) const {
  constexpr float kNone = std::numeric_limits<float>::infinity();
  const PlayerMovement* m = movement.get();
  const PhysicsWorld* physics = world().Service<PhysicsWorld>();
  if (groundProbe <= 0 || !m || !physics || m->isDead) return kNone;
  const float ground = std::min(m->lastGroundPosition.y, playerPos.y);
  constexpr float kAbove = 0.5f, kMargin = 0.3f;
  const float facing = m->direction < 0 ? -1.f : 1.f;
  float lowest = kNone;
  const float aheads[2] = {groundProbe * 0.5f, groundProbe};
  for (size_t i = 0; i < probes_.size(); ++i) {
    const Vector2 from{playerPos.x + facing * aheads[i], ground + kAbove};
    const std::optional<float> hitY = probes_[i].Ask(*physics, from, groundProbeDepth + kAbove, groundMask);
    lowest = std::min(lowest, hitY.value_or(ground - groundProbeDepth));
  }
  return lowest - kMargin + size;
}

std::optional<float> CameraController::Probe::Ask(const PhysicsWorld& physics, Vector2 from, float length,
                                                  LayerMask mask) {
  // Only a repeated question looks the stamp up: a running character asks a new one every frame,
  // and its first repeat is cast once more, now with the stamp to keep.
  const bool repeated = &physics == physics_ && BitEqual(from, from_) && BitEqual(length, length_) && mask == mask_;
  const uint64_t stamp = repeated ? physics.QueryStamp(mask) : 0;
  if (stamp != 0 && stamp == stamp_) return hitY_;
  const RaycastHit hit = physics.Raycast(from, {0, -1}, length, mask);
  hitY_ = hit ? std::optional<float>(hit.point.y) : std::nullopt;
  physics_ = &physics;
  stamp_ = stamp;
  from_ = from;
  length_ = length;
  mask_ = mask;
  return hitY_;
}

float CameraController::Lead() {
  if (lookAhead == 0) return 0;
  const PlayerMovement* m = movement.get();
  const float wanted = lookAhead * static_cast<float>(m && m->direction < 0 ? -1 : 1);
  if (!leadStarted_) {
    leadStarted_ = true;
    lead_ = wanted;
  }
  const float step = lookAheadSpeed * time().deltaTime();
  if (std::fabs(wanted - lead_) <= step)
    lead_ = wanted;
  else
    lead_ += wanted > lead_ ? step : -step;
  return lead_;
}

void CameraController::ApplyCameraSettings(CameraSettings settings) {
  transform().setPosition(settings.cameraPosition);
  if (Camera* c = cam.get()) c->orthographicSize = settings.cameraSize;
}

bool CameraController::ZoomIn() const {
  const PlayerMovement* m = movement.get();
  return m && m->zoomIn;
}

}  // namespace bv
