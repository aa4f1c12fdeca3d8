/*
 * Maps one finger's position inside a rectangle to a direction and keeps a thumb graphic in step.
 * Awake fixes the rectangle's bounds, so later changes to the position or size do not reach
 * ComputeInput. The first press claims the stick, and drags or releases from other pointers are
 * ignored. Callers poll GetDirection for the eased value, while Update only moves the graphic
 * home.
 */
#include "game/player/Thumbstick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"

namespace bv {

BV_DEFINE_COMPONENT(Thumbstick)

void Thumbstick::Describe(TypeBuilder<Thumbstick>& t) {
  t.Field("smoothing", &Thumbstick::smoothing);
  t.Field("thumbImage", &Thumbstick::thumbImage);
  t.Field("deadZone", &Thumbstick::deadZone);
  t.Field("size", &Thumbstick::size);
}

void Thumbstick::Awake() {
  pointerID = kNoPointer;
  direction = {0, 0};
  Vector3 p = transform().position();
  center = {p.x, p.y};
  minX = center.x - size.x / 2;
  maxX = center.x + size.x / 2;
  minY = center.y - size.y / 2;
  maxY = center.y + size.y / 2;
}

void Thumbstick::OnPointerDown(const PointerEvent& event) {
  if (pointerID != kNoPointer) return;
  pointerID = event.pointerId;
  ComputeInput(event.position);
}

void Thumbstick::OnDrag(const PointerEvent& event) {
  if (event.pointerId != pointerID) return;
  ComputeInput(event.position);
}

void Thumbstick::OnPointerUp(const PointerEvent& event) {
  if (event.pointerId != pointerID) return;
  pointerID = kNoPointer;
  direction = {0, 0};
}

float Thumbstick::ApplyDeadZone(float v, float deadZone) {
  float a = std::fabs(v);
  if (a < deadZone) return 0;
  // A dead zone of 1 would divide 0 by 0 at the rim; the formula tends to v there.
  if (deadZone >= 1) return v;
  // Rises from 0 at the edge of the zone, with no jump, to 1 at the rim: with a zone of 0.25, 0.5
  // gives 0.5 × 0.25 / 0.75, about 0.17.
  return v * (a - deadZone) / (1 - deadZone);
}

void Thumbstick::ComputeInput(Vector2 p) {
  // A finger outside the rectangle counts as being on its rim, which keeps the result within [-1,
  // 1].
  p.x = std::clamp(p.x, minX, maxX);
  p.y = std::clamp(p.y, minY, maxY);
  if (SceneObject* thumb = thumbImage.get()) {
    thumb->transform().setPosition({p.x, p.y, 0});
    thumbImageMoving = true;
  }
  // A rectangle with no extent on an axis would divide by zero.
  Vector2 n{maxX > minX ? (p.x - minX) / (maxX - minX) * 2 - 1 : 0.f,
            maxY > minY ? (p.y - minY) / (maxY - minY) * 2 - 1 : 0.f};
  direction = {ApplyDeadZone(n.x, deadZone), ApplyDeadZone(n.y, deadZone)};
}

// Each call moves the value, so the easing depends on how often it is polled. With smoothing 0.5,
// going from (0, 0) to (1, 0) takes two calls.
Vector2 Thumbstick::GetDirection() {
  Vector2 d = direction - smoothDirection;
  float distance = d.Length();
  float step = std::max(smoothing, 0.f);  // a negative step would push it away from the target
  if (distance == 0 || distance <= step)
    smoothDirection = direction;
  else
    smoothDirection += d * (step / distance);
  return smoothDirection;
}

void Thumbstick::Update() {
  if (pointerID != kNoPointer || !thumbImageMoving) return;
  SceneObject* thumb = thumbImage.get();
  if (!thumb) {
    thumbImageMoving = false;
    return;
  }
  Vector3 target{center.x, center.y, 0};
  float t = std::clamp(time().deltaTime() * smoothing, 0.f, 1.f);
  Vector3 next = Vector3::Lerp(thumb->transform().position(), target, t);
  // The interpolation covers a fraction of the remaining gap, so a snap is needed to end the
  // glide.
  if (Vector3::Distance(next, target) < 0.1f) {
    next = target;
    thumbImageMoving = false;
  }
  thumb->transform().setPosition(next);
}

}  // namespace bv
