/*
 * Fires arrows on a repeating timer. Start arms it through StartArrows, and each tick runs
 * GenerateArrow, which copies the prefab and then gives the copy its direction, speed and force.
 * Setup errors that would recur on every shot stop the timer from within the shot.
 */
#include "game/level/ArrowsTile.h"

#include "game/level/PushBackArrow.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bv {

BV_DEFINE_COMPONENT(ArrowsTile)

void ArrowsTile::Describe(TypeBuilder<ArrowsTile>& t) {
  t.Field("pushBackArrow", &ArrowsTile::pushBackArrow)
      .Field("arrowPosition", &ArrowsTile::arrowPosition)
      .Field("timeForNextArrow", &ArrowsTile::timeForNextArrow)
      .Field("moveSpeed", &ArrowsTile::moveSpeed)
      .Field("pushBackForce", &ArrowsTile::pushBackForce);
  t.Operation("StartArrows", &ArrowsTile::StartArrows)
      .Operation("GenerateArrow", &ArrowsTile::GenerateArrow)
      .Operation("StopArrows", &ArrowsTile::StopArrows);
}

void ArrowsTile::Start() { StartArrows(); }

void ArrowsTile::StartArrows() { InvokeRepeating("GenerateArrow", kFirstShotDelay, timeForNextArrow); }

void ArrowsTile::StopArrows() { CancelInvoke(); }

void ArrowsTile::GenerateArrow() {
  const Transform& from = arrowPosition ? arrowPosition->transform() : transform();
  auto* content = world().Service<ContentLibrary>();
  if (!content || !pushBackArrow) {
    // Nothing would ever fire; say so once rather than every shot.
    log().Error("ArrowsTile on '" + object().name() +
                "': " + (content ? "no arrow prefab (pushBackArrow)" : "no content library to copy the arrow with"));
    StopArrows();
    return;
  }
  SceneObject* copy = content->Instantiate(world(), pushBackArrow, nullptr, from.position());
  // Only this shot is lost: the timer keeps running and the next tick tries again.
  if (!copy) return;  // the library has logged why
  PushBackArrow* arrow = copy->GetComponent<PushBackArrow>();
  if (!arrow) {
    log().Error("ArrowsTile on '" + object().name() + "': " + pushBackArrow.path() +
                " has no PushBackArrow on its root");
    // The copy is already in the scene and would stay there with nothing to drive it. Later copies
    // come from the same prefab, so the timer stops as well.
    world().DestroyImmediate(copy);
    StopArrows();
    return;
  }
  copy->transform().setRotation(Quaternion::Identity());
  Vector3 right = from.right();
  const float length = right.Length();
  // Scales the axis to length 1 and flips it: (2, 0, 0) has length 2, is multiplied by -0.5 and
  // becomes (-1, 0, 0). A near-zero axis gives a zero direction, avoiding the division.
  arrow->moveDirection = length > 0.00001f ? right * (-1 / length) : Vector3{};
  arrow->moveSpeed = moveSpeed;
  arrow->pushBackForce = pushBackForce;
}

}  // namespace bv
