/*
 * Flies an arrow along a fixed direction and pushes the character on the first touch. Start
 * schedules the removal by age, while a hit starts Impact, which hides the sprite and schedules a
 * removal of its own.
 */
#include "game/level/PushBackArrow.h"

#include <cmath>

#include "game/player/PlayerMovement.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"

namespace bv {

BV_DEFINE_COMPONENT(PushBackArrow)

void PushBackArrow::Describe(TypeBuilder<PushBackArrow>& t) {
  t.Field("moveDirection", &PushBackArrow::moveDirection)
      .Field("moveSpeed", &PushBackArrow::moveSpeed)
      .Field("pushBackForce", &PushBackArrow::pushBackForce)
      .Field("visual", &PushBackArrow::visual);
  t.Operation("DestroyObject", &PushBackArrow::DestroyObject);
}

void PushBackArrow::Start() {
  Invoke("DestroyObject", kLifetime);
  if (visual && (moveDirection.x != 0 || moveDirection.y != 0)) {
    // Converts radians to degrees: direction (0, 1) gives 90 about z, while (-1, 0) gives 180 and
    // takes the turn about y.
    const float degrees = std::atan2(moveDirection.y, moveDirection.x) * 57.2957795f;
    // Straight left is a half turn about y rather than about z, so the fletching stays on top.
    visual->transform().setLocalEulerAngles(std::fabs(degrees) > 179.9f ? Vector3{0, 180, 0} : Vector3{0, 0, degrees});
  }
}

void PushBackArrow::FixedUpdate() { transform().Translate(moveDirection * moveSpeed); }

void PushBackArrow::OnTriggerEnter(Collider& other) {
  PlayerMovement* player = other.object().GetComponent<PlayerMovement>();
  if (!player || once) return;
  const float length = moveDirection.Length();
  // Dividing by the length makes the push independent of how long moveDirection is: (-2, 0) with a
  // force of 6 gives (-6, 0). The flight stride, in contrast, does grow with that length.
  const Vector3 force = length > 0.00001f ? moveDirection * (pushBackForce / length) : Vector3{};
  player->PushBackForce(force);
  once = true;
  StartRoutine(Impact(player));
}

Routine PushBackArrow::Impact(Ref<PlayerMovement>) {
  co_await WaitSeconds(kHideDelay);
  SceneObject& root = visual ? *visual : object();
  if (auto* sprite = root.GetComponentInChildren<SpriteRenderer>(true)) sprite->setEnabled(false);
  Invoke("DestroyObject", kRemoveAfterHide);
}

void PushBackArrow::DestroyObject() { world().Destroy(&object()); }

}  // namespace bv
