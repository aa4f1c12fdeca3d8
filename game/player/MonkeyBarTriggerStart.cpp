/*
 * Carries a character along a bar from point to point. OnTriggerStay picks the side and starts a
 * routine that brings the character under the first point; after that, each SendNextPosition call
 * hands PlayerMovement one further point until the list runs out. count is shared by both
 * directions, which works because the trigger is disarmed while a run is under way.
 */
#include "game/player/MonkeyBarTriggerStart.h"

#include "game/player/PlayerMovement.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweener.h"

namespace bv {

BV_DEFINE_COMPONENT(MonkeyBarTriggerStart)

void MonkeyBarTriggerStart::Describe(TypeBuilder<MonkeyBarTriggerStart>& t) {
  t.Field("positionsFromLeft", &MonkeyBarTriggerStart::positionsFromLeft)
      .Field("positionsFromRight", &MonkeyBarTriggerStart::positionsFromRight);
}

void MonkeyBarTriggerStart::Awake() { trigger = GetComponent<Collider>(); }

void MonkeyBarTriggerStart::Start() {
  auto positions = [](const std::vector<Ref<SceneObject>>& markers, std::vector<Vector3>& out) {
    out.clear();
    // Unset markers are dropped, so indexes count only the set ones. The positions are copied once
    // at Start, and markers moved later have no effect.
    for (const Ref<SceneObject>& m : markers)
      if (m) out.push_back(m->transform().position());
  };
  positions(positionsFromLeft, leftVectors);
  positions(positionsFromRight, rightVectors);
}

void MonkeyBarTriggerStart::OnTriggerStay(Collider& other) {
  if (!trigger || !trigger->enabled()) return;
  PlayerMovement* movement = other.object().GetComponent<PlayerMovement>();
  if (!movement) return;
  playerMovement = movement;
  if (movement->isMonkeybarTravelling) return;
  // Touching the trigger is not enough: the character's bar point itself must lie inside. That may
  // happen some time after entry, which is why this is checked on every stay and not once on
  // entering.
  if (!movement->monekeyBarPoint || !trigger->OverlapPoint(movement->monekeyBarPoint->transform().position().xy()))
    return;
  log().Info("MonkeyBarStart >> TriggerIn");
  // The sign gives the side: a character at x 3 and a bar at 5 give -2, so the run starts from the
  // left.
  const float dx = movement->transform().position().x - transform().position().x;
  if (dx > 0) {
    movement->barMovingFromLeft = false;
    movement->barMovingFromRight = true;
    StartRoutine(StartMovingFromRight(movement->transform()));
  } else if (dx < 0) {
    movement->barMovingFromLeft = true;
    movement->barMovingFromRight = false;
    StartRoutine(StartMovingFromLeft(movement->transform()));
  } else {
    return;  // exactly at the bar's x: no side to start from yet
  }
  // Without this the next stay call could start a second routine during the first one's wait. The
  // exact-centre case returns earlier and leaves the trigger armed, so a later stay can still
  // choose a side.
  trigger->setEnabled(false);
}

Routine MonkeyBarTriggerStart::StartMovingFromLeft(Transform& playerTransform) {
  return StartMoving(&playerTransform.object(), &leftVectors, true);
}

Routine MonkeyBarTriggerStart::StartMovingFromRight(Transform& playerTransform) {
  return StartMoving(&playerTransform.object(), &rightVectors, false);
}

// The player is held as a Ref because the object may be destroyed during the wait; it is tested
// again afterwards. The points are passed by address and belong to this component.
Routine MonkeyBarTriggerStart::StartMoving(Ref<SceneObject> player, const std::vector<Vector3>* points, bool fromLeft) {
  // A bar without points of this side has nowhere to carry the character: end the run at once.
  if (player && !points->empty()) {
    Vector3 p = player->transform().position();
    if (Tweener* tweener = world().Service<Tweener>()) tweener->MoveTo(*player, {points->front().x, p.y, 0}, 0.8f);
  }
  // Longer than the 0.8 second approach, so the character is in place before the next point is
  // sent.
  co_await WaitSeconds(1);
  if (!player) co_return;
  if (fromLeft)
    SendNextPositionFromLeft(player->transform());
  else
    SendNextPositionFromRight(player->transform());
}

void MonkeyBarTriggerStart::SendNextPositionFromLeft(Transform& playerTransform) {
  SendNextPosition(playerTransform, leftVectors);
}

void MonkeyBarTriggerStart::SendNextPositionFromRight(Transform& playerTransform) {
  SendNextPosition(playerTransform, rightVectors);
}

void MonkeyBarTriggerStart::SendNextPosition(Transform& playerTransform, const std::vector<Vector3>& points) {
  if (!playerMovement) return;
  // Raised before use because StartMoving has already used point 0. With three points the calls
  // give index 1, then 2, then 3, which is past the end: count returns to 0 for the next run and
  // the travel stops. An empty list stops on the first call.
  count += 1;
  if (count < static_cast<int>(points.size())) {
    const float y = playerTransform.position().y;
    playerMovement->StartMonkeybarTravelling({points[static_cast<size_t>(count)].x, y, 0}, this);
  } else {
    count = 0;
    playerMovement->StopMonkeyBarTravelling(trigger.get());
  }
}

}  // namespace bv
