/*
 * Starts a climb when an object with a PlayerMovement enters, then disarms the area's own
 * collider. Awake must have found that collider, or entries are ignored. The climb itself is run
 * by PlayerMovement, which is handed the end point and the collider.
 */
#include "game/player/ClimbTriggerStart.h"

#include "game/player/PlayerMovement.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace bv {

BV_DEFINE_COMPONENT(ClimbTriggerStart)

void ClimbTriggerStart::Describe(TypeBuilder<ClimbTriggerStart>& t) {
  t.Field("endTransform", &ClimbTriggerStart::endTransform);
}

void ClimbTriggerStart::Awake() { trigger = GetComponent<Collider>(); }

void ClimbTriggerStart::OnTriggerEnter(Collider& other) {
  // Only the area's own trigger starts a climb, and only while it is armed.
  if (!trigger || !trigger->enabled()) return;
  PlayerMovement* movement = other.object().GetComponent<PlayerMovement>();
  if (!movement) return;
  playerMovement = movement;
  log().Info("ClimbStart >> TriggerIn");
  const float h = other.bounds().size.y;
  const float endY = endTransform ? endTransform->transform().position().y : transform().position().y;
  // The end lies one collider height below the marker: a marker at y 10 and a character 2 high
  // give 8. Keeping the character's x makes the path vertical.
  const Vector3 endPos{movement->transform().position().x, endY - h, 0};
  movement->StartClimbingUp(endPos, trigger.get());
  trigger->setEnabled(false);
}

}  // namespace bv
